#pragma once

// X11 and its rendering extension, opened when a desktop window on X11 is first drawn rather than linked, as
// SDL is (device/SdlLibrary.h): a headless run maps neither. SDL's own X11 driver already has both in the
// process, so opening them there maps nothing new. Only the calls listed here are made; the types and
// constants are the libraries' own headers', which only the files that talk to the display server include.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <optional>

struct SDL_Window;

#define ZV_X11_CALLS(X)                                                                                                \
    X(XCreateGC)                                                                                                       \
    X(XCreateImage)                                                                                                    \
    X(XCreatePixmap)                                                                                                   \
    X(XEventsQueued)                                                                                                   \
    X(XFree)                                                                                                           \
    X(XFreeGC)                                                                                                         \
    X(XFreePixmap)                                                                                                     \
    X(XGetImage)                                                                                                       \
    X(XGetWindowAttributes)                                                                                            \
    X(XPutImage)                                                                                                       \
    X(XSetErrorHandler)                                                                                                \
    X(XSetIOErrorHandler)                                                                                              \
    X(XSync)

#define ZV_XRENDER_CALLS(X)                                                                                            \
    X(XRenderComposite)                                                                                                \
    X(XRenderCreatePicture)                                                                                            \
    X(XRenderFillRectangle)                                                                                            \
    X(XRenderFindStandardFormat)                                                                                       \
    X(XRenderFindVisualFormat)                                                                                         \
    X(XRenderFreePicture)                                                                                              \
    X(XRenderQueryExtension)                                                                                           \
    X(XRenderQueryVersion)                                                                                             \
    X(XRenderSetPictureFilter)                                                                                         \
    X(XRenderSetPictureTransform)

namespace device {

// The calls, each named as its library names it.
struct XCalls {
#define ZV_X_CALL_POINTER(name) decltype(&::name) name = nullptr;
    ZV_X11_CALLS(ZV_X_CALL_POINTER)
    ZV_XRENDER_CALLS(ZV_X_CALL_POINTER)
#undef ZV_X_CALL_POINTER
    // Since Xlib 1.7, null before: what follows the loss of a connection in place of the end of the process.
    void (*XSetIOErrorExitHandler)(Display* display, void (*handler)(Display*, void*), void* data) = nullptr;
};

// Opens both libraries at the first call; null, with the reason in `whyNot`, when one is not there or
// lacks a call. Every later call answers the same.
const XCalls* OpenX(const char*& whyNot);

// The display connection and the X window under an SDL window; nothing for a window on another display
// server (or none).
struct X11Handles {
    Display* display = nullptr;
    ::Window window = 0;
};
std::optional<X11Handles> X11HandlesOf(SDL_Window* window);

}  // namespace device
