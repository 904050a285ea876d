#include "device/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace device {

namespace {

SdlCalls calls;

// The library's soname, as its package installs it.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

bool Load()
{
    // Kept open for the program's life: SDL's own threads (the sound card's) run in it until exit.
    void* library = dlopen(SdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s cannot be opened: %s\n", SdlLibraryName, dlerror());
        return false;
    }
    SdlCalls found;
    bool complete = true;
#define ZV_SDL_CALL_FIND(name)                                                                                         \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, "SDL_" #name));                                 \
    if (found.name == nullptr) {                                                                                       \
        std::fprintf(stderr, "%s lacks SDL_%s\n", SdlLibraryName, #name);                                              \
        complete = false;                                                                                              \
    }
    ZV_SDL_CALLS(ZV_SDL_CALL_FIND)
    ZV_SDL_CALL_FIND(GetWindowWMInfo)
#undef ZV_SDL_CALL_FIND
    if (!complete)
        return false;
    calls = found;
    // The end signals are the program's own (device/EndSignals.h), taken as a close of the window whether
    // or not SDL's video is open.
    calls.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return true;
}

}  // namespace

bool OpenSdl()
{
    static const bool loaded = Load();
    return loaded;
}

bool SdlOpened()
{
    // The calls are set all together, and only when the library was opened whole.
    return calls.WasInit != nullptr;
}

const SdlCalls& Sdl()
{
    return calls;
}

}  // namespace device
