/*
 * Builds the one DeviceState of the process from environment variables and counts the frames put
 * on the screen. The first call of State() creates it through CreateState and LoadFromEnvironment;
 * RestartStateFromEnvironment loads the same object afresh. While a frame is built NoteFrameWork
 * collects names, and NotePresentedFrame then counts the frame, writes its log line and latches
 * the frame limit. The frame log lives in a static of its own, outside DeviceState, so replacing
 * the state does not by itself close the file.
 */
#include "device/Session.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "device/DeviceState.h"
#include "device/SaveWriter.h"

namespace device {

namespace {

std::string ProgramHostFolder()
{
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ".";
    // readlink puts no terminating zero after the path, so the string is built from the returned
    // length.
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A program directly below the root, such as /game, has its only slash at 0, where the substr
    // below would give an empty folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool ParseCount(const char* text, uint32_t& value)
{
    if (text == nullptr || *text == 0)
        return false;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps, so -18446744073709551615 would come out as 1 and
    // pass the range check without the test for '-'. A number too large for 64 bits comes back as
    // the largest value and fails that check. On false, value is left untouched.
    if (*end != 0 || parsed > 0xFFFFFFFFull || text[0] == '-')
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

void SetupFromEnvironment(headless::DeviceSetup& setup)
{
    const char* screen = std::getenv("ZV_SCREEN");
    if (screen == nullptr || *screen == 0 || std::strcmp(screen, "240x320") == 0)
        return;
    if (std::strcmp(screen, "480x640") == 0) {
        setup.rawScale = 2;
    } else if (std::strcmp(screen, "320x240") == 0) {
        setup.screenWidth = 320;
        setup.screenHeight = 240;
    } else {
        std::fprintf(stderr, "ZV_SCREEN: unknown screen '%s' (240x320, 480x640 or 320x240); using 240x320\n", screen);
    }
}

void LoadScriptFromEnvironment(DeviceState& state)
{
    const char* path = std::getenv("ZV_INPUT");
    if (path == nullptr || *path == 0)
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ZV_INPUT: cannot read '%s'; no input is scripted\n", path);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    if (!ParseInputScript(text.str(), state.script, error))
        std::fprintf(stderr, "ZV_INPUT: %s: %s; no input is scripted\n", path, error.c_str());
}

// The frame log of ZV_FRAME_TIMES: the file and where the last frame left the clock and the faults.
struct FrameTimes {
    std::FILE* file = nullptr;
    std::string path;
    uint64_t lastMicros = 0;
    uint64_t lastFaults = 0;
    uint64_t lastCpuMicros = 0;
    // What the frame being built did, as NoteFrameWork named it.
    std::array<const char*, 8> kinds{};
    size_t kindCount = 0;
};

FrameTimes& TheFrameTimes()
{
    static FrameTimes times;
    return times;
}

uint64_t WallMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void CloseFrameTimes()
{
    FrameTimes& times = TheFrameTimes();
    if (times.file != nullptr)
        std::fclose(times.file);
    times.file = nullptr;
    times.path.clear();
}

// The log starts with the process: the first line's figures count from the start of the run.
void OpenFrameTimes(const std::string& path)
{
    FrameTimes& times = TheFrameTimes();
    // A restart with the same path goes on writing to the open file, which a second fopen with "w"
    // would empty. After a failed open the path stays empty, so the next call tries again.
    if (path == times.path)
        return;
    CloseFrameTimes();
    if (path.empty())
        return;
    times.file = std::fopen(path.c_str(), "w");
    if (times.file == nullptr) {
        std::fprintf(stderr, "ZV_FRAME_TIMES: cannot write '%s'\n", path.c_str());
        return;
    }
    times.path = path;
    times.kindCount = 0;
    // Only the wall clock needs a starting mark: the fault and processor counters begin at zero
    // with the process, as their marks do.
    times.lastMicros = WallMicros();
    // A static is initialised once, so the exit handler is registered once however many logs are
    // opened.
    static const bool closed = (std::atexit(CloseFrameTimes), true);
    (void)closed;
}

void LogFrameTime(uint32_t frame)
{
    FrameTimes& times = TheFrameTimes();
    if (times.file == nullptr)
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const uint64_t now = WallMicros();
    const uint64_t faults = static_cast<uint64_t>(usage.ru_minflt) + static_cast<uint64_t>(usage.ru_majflt);
    const auto micros = [](const timeval& t) {
        return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_usec);
    };
    const uint64_t cpu = micros(usage.ru_utime) + micros(usage.ru_stime);
    std::fprintf(times.file, "%u %llu %llu %ld %llu ", frame, static_cast<unsigned long long>(now - times.lastMicros),
                 static_cast<unsigned long long>(faults - times.lastFaults), usage.ru_maxrss,
                 static_cast<unsigned long long>(cpu - times.lastCpuMicros));
    for (size_t i = 0; i < times.kindCount; ++i)
        std::fprintf(times.file, i == 0 ? "%s" : "+%s", times.kinds[i]);
    std::fputs(times.kindCount == 0 ? "-\n" : "\n", times.file);
    times.kindCount = 0;
    times.lastMicros = now;
    times.lastFaults = faults;
    times.lastCpuMicros = cpu;
}

void WriteScreenshotAtExit()
{
    DeviceState& state = State();
    if (state.screenshotPath.empty())
        return;
    if (!headless::WritePng(RenderShownPicture(state), state.screenshotPath))
        std::fprintf(stderr, "ZV_SCREENSHOT: cannot write '%s'\n", state.screenshotPath.c_str());
}

void LoadFromEnvironment(DeviceState& state)
{
    const char* headlessText = std::getenv("ZV_HEADLESS");
    state.headless = headlessText != nullptr && std::strcmp(headlessText, "1") == 0;
    uint32_t frames = 0;
    const char* framesText = std::getenv("ZV_FRAMES");
    if (framesText != nullptr && *framesText != 0) {
        if (ParseCount(framesText, frames))
            state.frameLimit = frames;
        else
            std::fprintf(stderr, "ZV_FRAMES: '%s' is not a frame count; no limit\n", framesText);
    }
    if (const char* shot = std::getenv("ZV_SCREENSHOT"))
        state.screenshotPath = shot;
    if (const char* times = std::getenv("ZV_FRAME_TIMES"))
        state.frameTimesPath = times;
    uint32_t diskDelay = 0;
    const char* delayText = std::getenv("ZV_DISK_DELAY_MS");
    if (delayText != nullptr && *delayText != 0 && !ParseCount(delayText, diskDelay))
        std::fprintf(stderr, "ZV_DISK_DELAY_MS: '%s' is not a count of milliseconds; no delay\n", delayText);
    // Set even when the variable is absent or unreadable: diskDelay is then still 0, which on a
    // restart clears an earlier delay.
    FileSystem::SetStorageDelay(diskDelay);
    OpenFrameTimes(state.frameTimesPath);
    SetupFromEnvironment(state.setup);
    state.stateFolder = ProgramHostFolder();
    PrepareScreen(state);
    LoadScriptFromEnvironment(state);
}

// Runs inside the initialisation of the static in State(), so nothing called from here may call
// State() itself; that is why the loading functions take the state as a parameter.
DeviceState* CreateState()
{
    auto* state = new DeviceState;
    LoadFromEnvironment(*state);
    std::atexit(WriteScreenshotAtExit);
    return state;
}

}  // namespace

DeviceState& State()
{
    // Held by a pointer that is never deleted, so the state still exists when
    // WriteScreenshotAtExit runs.
    static DeviceState* state = CreateState();
    return *state;
}

void RestartStateFromEnvironment()
{
    DeviceState& state = State();
    // The window records are moved out before the assignment below, which would otherwise destroy
    // them. Only their owning pointers move, so the records keep their addresses, and references
    // to the state stay valid too.
    std::vector<std::unique_ptr<WindowRecord>> retired = std::move(state.retiredWindows);
    for (auto& window : state.windows)
        retired.push_back(std::move(window));
    state = DeviceState();
    state.retiredWindows = std::move(retired);
    LoadFromEnvironment(state);
}

bool IsHeadless()
{
    return State().headless;
}

bool NotePresentedFrame()
{
    DeviceState& state = State();
    ++state.presentedFrames;
    state.screenChanged = true;
    LogFrameTime(state.presentedFrames);
    // Comes after the first frame's log line, so the time this save takes is counted in the second
    // frame's figures.
    if (state.presentedFrames == 1)
        SaveRegistryHeldForTheFirstFrame();
    // A limit of 0 means none. With ZV_FRAMES=3 the third call sets the flag, and every later call
    // answers true as well.
    if (state.frameLimit != 0 && state.presentedFrames >= state.frameLimit)
        state.frameLimitReached = true;
    return state.frameLimitReached;
}

void NoteFrameWork(const char* kind)
{
    FrameTimes& times = TheFrameTimes();
    if (times.file == nullptr)
        return;
    for (size_t i = 0; i < times.kindCount; ++i)
        if (std::strcmp(times.kinds[i], kind) == 0)
            return;
    // Only the pointer is kept, until LogFrameTime empties the list. A ninth different name in one
    // frame is dropped.
    if (times.kindCount < times.kinds.size())
        times.kinds[times.kindCount++] = kind;
}

uint32_t PresentedFrameCount()
{
    return State().presentedFrames;
}

bool FrameLimitReached()
{
    return State().frameLimitReached;
}

}  // namespace device
