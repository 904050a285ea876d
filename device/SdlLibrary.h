#pragma once

// SDL, opened at the first use of a window, a message box or the sound card rather than linked: a headless
// run (the tests, the soak, the measurements) never maps it, nor the dozens of libraries it pulls in (the
// display servers', the sound servers'), whose pages and relocations cost it megabytes and start-up time.
// Only the calls listed here are made; the types and constants are SDL's own headers'.

#include <SDL.h>

// Filled by SDL_GetWindowWMInfo; its header (SDL_syswm.h) brings the display servers' own headers along,
// so only the file that reads the answer includes it.
struct SDL_SysWMinfo;

#define ZV_SDL_CALLS(X)                                                                                                \
    X(CaptureMouse)                                                                                                    \
    X(CloseAudioDevice)                                                                                                \
    X(CreateWindow)                                                                                                    \
    X(DestroyWindow)                                                                                                   \
    X(GetCurrentVideoDriver)                                                                                           \
    X(GetDisplayUsableBounds)                                                                                          \
    X(GetError)                                                                                                        \
    X(GetMouseState)                                                                                                   \
    X(GetWindowBordersSize)                                                                                            \
    X(GetWindowDisplayIndex)                                                                                           \
    X(GetWindowID)                                                                                                     \
    X(GetWindowSize)                                                                                                   \
    X(GetWindowSurface)                                                                                                \
    X(HideWindow)                                                                                                      \
    X(InitSubSystem)                                                                                                   \
    X(LockSurface)                                                                                                     \
    X(MinimizeWindow)                                                                                                  \
    X(OpenAudioDevice)                                                                                                 \
    X(PauseAudioDevice)                                                                                                \
    X(PollEvent)                                                                                                       \
    X(QuitSubSystem)                                                                                                   \
    X(RaiseWindow)                                                                                                     \
    X(RestoreWindow)                                                                                                   \
    X(SetError)                                                                                                        \
    X(SetHint)                                                                                                         \
    X(SetWindowMinimumSize)                                                                                            \
    X(SetWindowPosition)                                                                                               \
    X(SetWindowSize)                                                                                                   \
    X(ShowMessageBox)                                                                                                  \
    X(ShowWindow)                                                                                                      \
    X(UnlockSurface)                                                                                                   \
    X(UpdateWindowSurface)                                                                                             \
    X(WasInit)

namespace device {

// SDL's calls, each named as SDL names it without its prefix.
struct SdlCalls {
#define ZV_SDL_CALL_POINTER(name) decltype(&SDL_##name) name = nullptr;
    ZV_SDL_CALLS(ZV_SDL_CALL_POINTER)
#undef ZV_SDL_CALL_POINTER
    // Which display server a window is on, and its handles there.
    SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};

// Opens the library at the first call; false, with the reason said once on the terminal, when it is not
// there or lacks a call. Every later call answers the same.
bool OpenSdl();
// Whether an earlier OpenSdl succeeded: what only a window or the sound card needs (their events) is skipped
// without opening the library.
bool SdlOpened();
// The calls, once OpenSdl has succeeded; before, every one is null.
const SdlCalls& Sdl();

}  // namespace device
