/*
 * Looks up the X11 and XRender functions at run time and hands out a table of pointers to them.
 * OpenX runs Load once; Load opens both libraries and has Find fill the table, while one Opened
 * carries the table and the first reason for a failure. X11HandlesOf stands apart: it asks SDL for
 * the display and window.
 */
#include "device/XLibrary.h"

#include "device/SdlLibrary.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

#include <cstdio>

namespace device {

namespace {

// The sonames, as their packages install them.
constexpr const char* X11LibraryName = "libX11.so.6";
constexpr const char* XRenderLibraryName = "libXrender.so.1";

struct Opened {
    XCalls calls;
    bool complete = false;
    char whyNot[256] = {};
};

void* OpenLibrary(const char* name, Opened& opened)
{
    // Kept open for the program's life, as SDL keeps them.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        std::snprintf(opened.whyNot, sizeof(opened.whyNot), "%s cannot be opened: %s", name, dlerror());
    return library;
}

template <typename Call>
bool Find(void* library, const char* libraryName, const char* name, Call& call, Opened& opened)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    // The reason is written only while it is still empty, so the first missing name is the one
    // reported.
    if (call == nullptr && opened.whyNot[0] == '\0')
        std::snprintf(opened.whyNot, sizeof(opened.whyNot), "%s lacks %s", libraryName, name);
    return call != nullptr;
}

Opened Load()
{
    Opened opened;
    void* x11 = OpenLibrary(X11LibraryName, opened);
    if (x11 == nullptr)
        return opened;
    void* xrender = OpenLibrary(XRenderLibraryName, opened);
    if (xrender == nullptr)
        return opened;
    bool complete = true;
// Find stands left of the && so that each name is looked up even after an earlier one failed.
#define ZV_X11_CALL_FIND(name) complete = Find(x11, X11LibraryName, #name, opened.calls.name, opened) && complete;
#define ZV_XRENDER_CALL_FIND(name)                                                                                     \
    complete = Find(xrender, XRenderLibraryName, #name, opened.calls.name, opened) && complete;
    ZV_X11_CALLS(ZV_X11_CALL_FIND)
    ZV_XRENDER_CALLS(ZV_XRENDER_CALL_FIND)
#undef ZV_X11_CALL_FIND
#undef ZV_XRENDER_CALL_FIND
    opened.calls.XSetIOErrorExitHandler =
        reinterpret_cast<decltype(opened.calls.XSetIOErrorExitHandler)>(dlsym(x11, "XSetIOErrorExitHandler"));
    // XSetIOErrorExitHandler has no part in this result: without it the table still counts as
    // complete, so callers must check that pointer for null.
    opened.complete = complete;
    return opened;
}

}  // namespace

const XCalls* OpenX(const char*& whyNot)
{
    static const Opened opened = Load();
    // Points into the static object, so the text stays valid after the call; it is empty on
    // success.
    whyNot = opened.whyNot;
    return opened.complete ? &opened.calls : nullptr;
}

std::optional<X11Handles> X11HandlesOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || Sdl().GetWindowWMInfo == nullptr || Sdl().GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Handles{info.info.x11.display, info.info.x11.window};
}

}  // namespace device
