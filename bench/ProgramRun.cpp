#include "bench/ProgramRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The copy lives as long as the benchmark process: it goes at the process's end, so that a machine that
// runs the benchmarks again and again does not fill its temporary folder with copies of the program.
class ScratchCopy {
public:
    ScratchCopy()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        m_path = fs::temp_directory_path(error) / ("zv-bench-start-" + std::to_string(getpid()));
        fs::remove_all(m_path, error);
        fs::copy(ZV_BENCH_PROGRAM_DIR, m_path, fs::copy_options::recursive, error);
        m_made = !error && fs::exists(m_path / "zorvane");
    }
    ~ScratchCopy()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    std::string Folder() const { return m_made ? m_path.string() : std::string(); }

private:
    std::filesystem::path m_path;
    bool m_made = false;
};

}  // namespace

std::string ScratchProgramFolder()
{
    static const ScratchCopy copy;
    return copy.Folder();
}

bool RunToEnd(const std::string& folder, std::vector<std::string> arguments, const std::vector<std::string>& extra)
{
    std::vector<std::string> environment = extra;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The session as the frames it taps at: the menu's taps end at frame 40 and the map opens in the frame after;
// from frame 200 a day lasts 300 frames (a walk east planned and walked, End Turn, "Yes" should the
// reminder ask, the computer kingdom's turn and the new day), and every week's first day begins with a tap
// on its news. The hero walks away east from the computer's, who comes for heroes near his castle.
constexpr int OpenFrames = 200;
constexpr int DayFrames = 300;

std::string Session(int days)
{
    std::string script = "10 tap 160 111\n"  // main menu: "Start New Game"
                         "20 tap 140 86\n"  // the scenario list's second row, "Endless Plains"
                         "30 tap 105 203\n"  // "Ok"
                         "40 tap 105 193\n";  // "Ok" of the scenario settings: the human against the computer
    for (int day = 0; day < days; ++day) {
        const int first = OpenFrames + day * DayFrames;
        const auto tap = [&script](int frame, const char* where) {
            script += std::to_string(frame) + " tap " + where + "\n";
        };
        if (day > 0 && day % 7 == 0)
            tap(first, "160 120");  // the new week's news
        tap(first + 30, "300 117");  // a walk east planned ...
        tap(first + 40, "300 117");  // ... and walked
        tap(first + 200, "308 230");  // End Turn
        tap(first + 210, "135 135");  // "Yes": the hero may still walk
    }
    return script;
}

bool Named(const std::string& kinds, const char* kind)
{
    return ("+" + kinds + "+").find("+" + std::string(kind) + "+") != std::string::npos;
}

// The first frame of the log named each of `kinds`, in their order.
std::vector<ProgramFrame> FramesNamed(const std::string& path, const std::vector<const char*>& kinds)
{
    std::vector<ProgramFrame> found(kinds.size());
    std::ifstream log(path);
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        int64_t frame = 0;
        ProgramFrame read;
        int64_t peak = 0;
        std::string named;
        if (!(fields >> frame >> read.micros >> read.faults >> peak >> read.cpuMicros >> named))
            continue;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (found[i].micros < 0 && Named(named, kinds[i]))
                found[i] = read;
    }
    return found;
}

std::vector<ProgramFrame> Play(const std::vector<const char*>& kinds, int days)
{
    const std::string folder = ScratchProgramFolder();
    if (folder.empty())
        return std::vector<ProgramFrame>(kinds.size());
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove(fs::path(folder) / "ZorVane.cfg", error);
    for (const auto& saved : fs::directory_iterator(fs::path(folder) / "Save", error))
        fs::remove(saved.path(), error);
    const std::string session = folder + "/bench-session";
    const std::string frames = folder + "/bench-frames";
    fs::remove(frames, error);
    std::ofstream(session) << Session(days);
    // The frames of the days and a hundred more, for the last day's computer turn and new day.
    const int frameCount = OpenFrames + days * DayFrames + 100;
    if (!RunToEnd(folder, {folder + "/zorvane"},
                  {"ZV_HEADLESS=1", "ZV_FRAMES=" + std::to_string(frameCount), "ZV_INPUT=" + session,
                   "ZV_FRAME_TIMES=" + frames}))
        return std::vector<ProgramFrame>(kinds.size());
    return FramesNamed(frames, kinds);
}

}  // namespace

ProgramFrame PlayedFrameNamed(const char* kind, int days)
{
    return Play({kind}, days).front();
}

const ProgramWaits& ProgramWaitsOnTheLargestMap()
{
    static const ProgramWaits waits = [] {
        const std::vector<ProgramFrame> frames = Play({"open", "end-turn"}, 1);
        return ProgramWaits{frames[0], frames[1]};
    }();
    return waits;
}

void TimeRunsOfTheirOwn(benchmark::State& state, const std::function<ProgramFrame()>& measure, const char* failure)
{
    int64_t faults = 0;
    int64_t cpuMicros = 0;
    for (auto _ : state) {
        const ProgramFrame figures = measure();
        if (figures.micros < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(static_cast<double>(figures.micros) / 1e6);
        faults += figures.faults;
        cpuMicros += figures.cpuMicros;
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] =
        benchmark::Counter(static_cast<double>(cpuMicros) / 1e3, benchmark::Counter::kAvgIterations);
}
