#pragma once

// The program's entry and its start-up routines.
//
// WinMain runs the start-up steps in their fixed order (memory, folders, settings, the application, the
// volume and gamma, fonts, sprites, sounds, the game), keeps the backlight on while the frame loop runs,
// and returns the exit code. Everything long-lived is a global (game/model/Globals.h); WinMain owns
// nothing.

#include <cstdint>

#include "device/Window.h"

// Free memory the game insists on at start-up, in megabytes.
inline constexpr uint32_t StartupFreeMemoryMegabytes = 4;

// The window title and the texts of the start-up failures.
inline constexpr char16_t WindowTitle[] = u"Zov Ured";
inline constexpr char16_t NotEnoughMemoryText[] = u"Not enough mana found!";
inline constexpr char16_t NotEnoughMemoryCaption[] = u"Startup error";
inline constexpr char16_t FontsFailedText[] = u"Unable to init text composer!";
inline constexpr char16_t SpritesFailedText[] = u"Unable to open sprite file!";
inline constexpr char16_t SoundsFailedText[] = u"Unable to open sound resources file!";
inline constexpr char16_t FolderNotWritableText[] = u"Unable to write to the program folder!";

// commandLine: the program's arguments as one wide text (may be null).
int32_t WinMain(device::InstanceHandle instance, device::InstanceHandle previousInstance, const char16_t* commandLine,
                int32_t showState);

// True when at least the given megabytes of physical memory are free, asking the shell to close other
// applications (twice at most) when they are not. A system with less than that in total fails at once.
bool EnsureFreeMemory(uint32_t megabytes);

// The device's backlight time-outs, as found at start-up. Only what could be read is remembered, and
// only what was remembered is written back.
struct BacklightTimeouts {
    uint32_t battery = 0;
    uint32_t mains = 0;
    uint32_t batteryType = 0;
    uint32_t mainsType = 0;
    bool batterySaved = false;
    bool mainsSaved = false;
};
// Remembers both time-outs and sets them to the longest the device knows, so that the screen stays lit
// while the game runs. Silent when the registry cannot be reached.
void DisableBacklightTimeout(BacklightTimeouts& saved);
// Writes back what DisableBacklightTimeout remembered.
void RestoreBacklightTimeout(const BacklightTimeouts& saved);

// The loading progress bar, drawn straight into the back buffer and presented at once; with the caption
// "Prepare for battle..." unless quiet.
void ShowLoadingProgress(uint32_t percent, bool quiet);

// Keeps pumping window messages for up to the given milliseconds, or until an input event is waiting or
// a quit message arrives (it is consumed).
void WaitWithMessagePump(int32_t milliseconds);
