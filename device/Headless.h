#pragma once

// The device seen from an in-process test: a fresh headless device for every test, events put in as
// the desktop would, and the picture read back as the player would see it.
//
// Everything here assumes a headless process (ZV_HEADLESS=1, which the test suites set).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/Memory.h"
#include "device/Screen.h"

namespace device::headless {

// The kind of device to emulate.
struct DeviceSetup {
    int32_t screenWidth = 240;  // the screen metrics; pen coordinates are in this space
    int32_t screenHeight = 320;
    // 0: the driver offers no raw frame buffer (the display goes through begin-draw and end-draw);
    // 1: a raw frame buffer of the screen's size; 2: a raw frame buffer twice the size each way.
    int32_t rawScale = 0;
    // The display library's frame buffer uses the landscape layout (device/Gapi.h).
    bool gapiLandscapeLayout = false;
};

// Puts the device back as a new headless process finds it, with the given screen: no windows or classes,
// an empty message queue and no quit pending, no frame counted and no frame limit, no input script, the
// clock at 0, the display and key library closed and not suspended, the view upright, every library and
// export present, the system's memory status, events and counters cleared, the registry re-read from its
// file. The state folder (instance locks and the registry file) stays as chosen; a process that has not
// chosen one gets a fresh private folder of its own at the first Reset, so that tests running side by
// side do not share locks or registry.
void Reset(const DeviceSetup& setup = {});
void SetStateFolder(const std::string& hostFolder);
// Starts the device over as a new process would: the environment (ZV_HEADLESS, ZV_FRAMES, ZV_SCREENSHOT,
// ZV_INPUT, ZV_SCREEN) is read again, windows and queues are forgotten (locks held by the process before
// a fork stay with it), and the state folder is the program folder again. For a forked child that plays a
// whole run and ends with exit(): the screenshot is then written as at the end of any run.
void RestartFromEnvironment();
std::string StateFolder();

// The simulated clock.
void SetTickCount(uint32_t tick);
void AdvanceClock(uint32_t milliseconds);

// 0: no limit.
void SetFrameLimit(uint32_t frames);

// Desktop events, posted to the first window of the process (nothing happens without one). Pen points
// are logical screen coordinates as the player sees the picture; they reach the window in device screen
// coordinates, turned and scaled back as the desktop window's mouse would be.
void PenDown(int32_t x, int32_t y);
void PenMove(int32_t x, int32_t y);
void PenUp(int32_t x, int32_t y);
// A device key; repeat marks an automatic repeat of a held key.
void KeyDown(uint16_t code, bool repeat = false);
void KeyUp(uint16_t code);
void RightButton(bool down);
void FocusLost();
void FocusGained();
void CloseButton();
// Where a point of the picture lies in device screen coordinates, and back.
void PictureToScreen(int32_t x, int32_t y, int32_t& screenX, int32_t& screenY);
void ScreenToPicture(int32_t screenX, int32_t screenY, int32_t& x, int32_t& y);

// Replaces the input script (see device/InputScript.h); false with the reason when it does not read.
[[nodiscard]] bool LoadInputScript(std::string_view text, std::string& error);

// A picture of RGB565 pixels, rows of width pixels.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The device's screen as last put there by the display: portrait as built, at the frame buffer's own
// resolution (480 x 640 for a raw scale of 2).
Picture ScreenContents();
// The screen turned as the desktop window shows it: what the player sees.
Picture ShownPicture();
// An 8-bit RGB PNG; false when the file cannot be written.
[[nodiscard]] bool WritePng(const Picture& picture, const std::string& hostPath);

// Stand-ins for the system.
void SetMemoryStatus(const MemoryStatus& status);
void SetModuleHidden(const char16_t* module, bool hidden);
void SetExportHidden(const char16_t* module, const char* exportName, bool hidden);
// How many loads of the library are not yet freed.
int32_t ModuleReferences(const char16_t* module);
bool IsDisplayOpen();
bool IsDisplaySuspended();
bool IsInputOpen();
uint32_t IdleTimerResets();
uint32_t LastFullScreenFlags();
// How often the named event was set since the last Reset.
uint32_t EventSetCount(const char16_t* name);
// The "caption: text" lines of the message boxes shown since the last Reset.
std::vector<std::string> MessageBoxLines();
// Where the registry is kept.
std::string RegistryFilePath();
// The temporary each write of the registry goes through before it is renamed over the file.
std::string RegistryTemporaryPath();

}  // namespace device::headless
