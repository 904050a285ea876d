#pragma once

// The device's process-wide state, shared by the files of device/ and by nothing outside it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "device/DesktopWindow.h"
#include "device/Headless.h"
#include "device/InputScript.h"
#include "device/Memory.h"
#include "device/Screen.h"
#include "device/Window.h"

namespace device {

struct WindowClassRecord {
    std::u16string name;
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
};

}  // namespace device

struct device::WindowRecord {
    std::u16string className;
    std::u16string title;
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    bool foreign = false;  // the running window of another process: only a name
    int lockFile = -1;
    std::unique_ptr<DesktopWindow> desktop;
    bool minimized = false;
};

namespace device {

struct DeviceState {
    // The environment, read once.
    bool headless = false;
    uint32_t frameLimit = 0;
    std::string screenshotPath;
    std::string frameTimesPath;

    headless::DeviceSetup setup;
    std::string stateFolder;
    bool stateFolderChosen = false;

    // The simulated clock of a headless process.
    uint32_t simulatedTick = 0;

    // Frames and the input script.
    uint32_t presentedFrames = 0;
    bool frameLimitReached = false;
    std::vector<ScriptEvent> script;
    size_t scriptNext = 0;

    // Windows and messages.
    std::vector<WindowClassRecord> classes;
    std::vector<std::unique_ptr<WindowRecord>> windows;  // this process's windows, in creation order
    std::vector<std::unique_ptr<WindowRecord>> foreignWindows;
    // Destroyed windows are kept, emptied, for the life of the process, so that a stale handle can never
    // name a newer window that happens to be made at the same address.
    std::vector<std::unique_ptr<WindowRecord>> retiredWindows;
    std::deque<Message> queue;
    bool quitPending = false;
    int32_t quitCode = 0;
    WindowHandle capture = nullptr;
    // The display server's loss has been turned into a close of the main window.
    bool displayLossTaken = false;
    // Why the last CreateWindow of a class's first window failed, when it did for want of its lock file.
    bool lockFileRefused = false;

    // The screen: native portrait pixels at the frame buffer's resolution (metrics x raw scale, or the
    // metrics when there is no raw buffer).
    std::vector<uint16_t> screen;
    int32_t screenPixelWidth = 0;
    int32_t screenPixelHeight = 0;
    ViewRotation viewRotation = ViewRotation::Upright;
    bool screenChanged = true;

    // The display and key library.
    bool displayOpen = false;
    bool displaySuspended = false;
    bool inputOpen = false;
    bool drawing = false;
    std::vector<uint16_t> gapiStaging;  // begin-draw's buffer when it is not the screen itself

    // Stand-ins and counters.
    bool memoryOverridden = false;
    MemoryStatus memory;
    uint32_t idleTimerResets = 0;
    uint32_t lastFullScreenFlags = 0;
    std::vector<std::string> messageBoxLines;
};

// Created on first use, never destroyed (the program's own globals may use the device while they are
// destroyed at exit).
DeviceState& State();

// The state as a new process finds it, read from the environment again.
void RestartStateFromEnvironment();
// The screen memory sized for the setup; called by Reset and on first use.
void PrepareScreen(DeviceState& state);
// The screen turned as shown, at the frame buffer's resolution.
headless::Picture RenderShownPicture(const DeviceState& state);
// The size of the shown picture, at the frame buffer's resolution.
void ShownPictureSize(const DeviceState& state, int32_t& width, int32_t& height);
// The factor between the frame buffer and the screen metrics (1 without a raw buffer).
int32_t ScreenPixelScale(const DeviceState& state);

// The first window of this process, or null.
WindowHandle MainWindowOf(DeviceState& state);
// Posts the script's events that are due (their frame reached) to the first window.
void FeedInputScript(DeviceState& state);
// A direction key as the player sees it, turned into the device's key for the held device.
uint16_t TurnDirectionKey(uint16_t code, ViewRotation rotation);
// Pictures points and screen points in the metrics' space.
void PictureToScreenPoint(const DeviceState& state, int32_t x, int32_t y, int32_t& screenX, int32_t& screenY);
void ScreenToPicturePoint(const DeviceState& state, int32_t screenX, int32_t screenY, int32_t& x, int32_t& y);

// Reset of the parts that keep their own state.
void ResetModules();
void ResetEvents();
void ReloadRegistry();
// Starts the save of what the registry was given before the first frame (NotePresentedFrame calls it
// after that frame).
void SaveRegistryHeldForTheFirstFrame();

}  // namespace device
