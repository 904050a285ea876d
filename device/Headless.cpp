/*
 * Drives the simulated device for tests: it rebuilds the shared DeviceState, sets clock and frame
 * limit, and turns pen, key and focus events into window messages. Events are posted to the main
 * window's queue, not handled on the spot, so they take effect once the program fetches its
 * messages. Reset is the usual start of a test and also settles which state folder is used, which
 * must happen before the registry is read. A private folder made on the way is removed by an exit
 * handler.
 */
#include "device/Headless.h"

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

#include "device/DeviceState.h"
#include "device/InputScript.h"
#include "device/InstanceLock.h"
#include "device/Window.h"

namespace device::headless {

namespace {

// Allocated once and never freed, so that no destructor at exit can take the string away from
// RemovePrivateFolder. Empty means there is no folder for this process to remove.
std::string& PrivateFolder()
{
    static std::string* folder = new std::string;
    return *folder;
}

// The private folder goes when the process ends, with whatever the device and the tests left in it.
void RemovePrivateFolder()
{
    const std::string& folder = PrivateFolder();
    if (folder.empty())
        return;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlink((folder + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

// mkdtemp fills in the pattern's X characters in place, so afterwards pattern is the real path. On
// failure the current folder is used instead and neither recorded nor registered, so it is not
// removed at exit.
std::string MakePrivateFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/zv-device-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return ".";
    PrivateFolder() = pattern;
    std::atexit(RemovePrivateFolder);
    return pattern;
}

// The point is given as the player sees the picture and is converted with the current view
// rotation's state before it is packed into the message.
void PostPen(uint32_t message, uintptr_t buttons, int32_t x, int32_t y)
{
    DeviceState& state = State();
    WindowHandle window = MainWindowOf(state);
    if (window == nullptr)
        return;
    int32_t sx = 0;
    int32_t sy = 0;
    PictureToScreenPoint(state, x, y, sx, sy);
    PostMessage(window, message, buttons, PackPoint(sx, sy));
}

void PostToMain(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (WindowHandle window = MainWindowOf(State()))
        PostMessage(window, message, wParam, lParam);
}

}  // namespace

void Reset(const DeviceSetup& setup)
{
    DeviceState& state = State();
    if (!state.stateFolderChosen) {
        state.stateFolder = MakePrivateFolder();
        state.stateFolderChosen = true;
    }
    // The loop ends because DestroyWindow takes the window out of the list. The queue is cleared
    // only afterwards, so messages posted during the destruction go as well.
    while (!state.windows.empty())
        DestroyWindow(state.windows.back().get());
    state.foreignWindows.clear();
    state.classes.clear();
    state.queue.clear();
    state.quitPending = false;
    state.quitCode = 0;
    state.capture = nullptr;
    state.setup = setup;
    // One bad side replaces both: 480 x 0 becomes 240 x 320. This comes before PrepareScreen,
    // which works from the corrected setup.
    if (state.setup.screenWidth <= 0 || state.setup.screenHeight <= 0) {
        state.setup.screenWidth = 240;
        state.setup.screenHeight = 320;
    }
    state.simulatedTick = 0;
    state.presentedFrames = 0;
    state.frameLimit = 0;
    state.frameLimitReached = false;
    state.script.clear();
    state.scriptNext = 0;
    state.viewRotation = ViewRotation::Upright;
    state.displayOpen = false;
    state.displaySuspended = false;
    state.inputOpen = false;
    state.drawing = false;
    PrepareScreen(state);
    state.memoryOverridden = false;
    state.idleTimerResets = 0;
    state.lastFullScreenFlags = 0;
    state.messageBoxLines.clear();
    ResetModules();
    ResetEvents();
    ReloadRegistry();
}

// Marking the folder as chosen keeps a later Reset from making a private one. The registry is read
// again because it lives in this folder.
void SetStateFolder(const std::string& hostFolder)
{
    DeviceState& state = State();
    state.stateFolder = hostFolder;
    state.stateFolderChosen = true;
    ReloadRegistry();
}

std::string StateFolder()
{
    return State().stateFolder;
}

// A forked child inherits the exit handler too; with the recorded name cleared, the handler
// returns without touching the parent's folder.
void RestartFromEnvironment()
{
    // A private folder made before a fork belongs to the parent: the child must not remove it.
    PrivateFolder().clear();
    RestartStateFromEnvironment();
    ResetModules();
    ResetEvents();
    ReloadRegistry();
}

void SetTickCount(uint32_t tick)
{
    State().simulatedTick = tick;
}

void AdvanceClock(uint32_t milliseconds)
{
    State().simulatedTick += milliseconds;
}

void SetFrameLimit(uint32_t frames)
{
    DeviceState& state = State();
    state.frameLimit = frames;
    // The limit counts from the last reset, not from this call: after 5 presented frames a limit
    // of 3 is reached at once, a limit of 8 is not, and 0 clears the mark.
    state.frameLimitReached = frames != 0 && state.presentedFrames >= frames;
}

void PenDown(int32_t x, int32_t y)
{
    PostPen(MessageLeftButtonDown, MouseLeftButton, x, y);
}
// The move is posted with the left button held, so it reads as a drag; PenUp posts no button, as
// the pen has left the screen by then.
void PenMove(int32_t x, int32_t y)
{
    PostPen(MessageMouseMove, MouseLeftButton, x, y);
}
void PenUp(int32_t x, int32_t y)
{
    PostPen(MessageLeftButtonUp, 0, x, y);
}

void KeyDown(uint16_t code, bool repeat)
{
    PostToMain(MessageKeyDown, code, repeat ? KeyRepeatBit : 0);
}
void KeyUp(uint16_t code)
{
    PostToMain(MessageKeyUp, code, 0);
}
void RightButton(bool down)
{
    PostToMain(down ? MessageRightButtonDown : MessageRightButtonUp, 0, 0);
}
void FocusLost()
{
    PostToMain(MessageFocusLost, 0, 0);
}
void FocusGained()
{
    PostToMain(MessageFocusGained, 0, 0);
}
void CloseButton()
{
    PostToMain(MessageClose, 0, 0);
}

// Parses into a local list first, so a script that does not read leaves the current one and its
// position untouched.
bool LoadInputScript(std::string_view text, std::string& error)
{
    DeviceState& state = State();
    std::vector<ScriptEvent> events;
    if (!ParseInputScript(text, events, error))
        return false;
    state.script = std::move(events);
    state.scriptNext = 0;
    return true;
}

// The given status stays in force until Reset clears the override mark.
void SetMemoryStatus(const MemoryStatus& status)
{
    DeviceState& state = State();
    state.memory = status;
    state.memoryOverridden = true;
}

}  // namespace device::headless
