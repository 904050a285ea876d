/*
 * Fetches a window's pixels by two routes, an image request to the X server and SDL's window
 * surface, and brings both to the same 8-bit channels so that one comparison serves both. The X
 * route passes through OnX11 for the calls, display and window id, then through ServerWindowSize,
 * which waits for the requests already sent. WrongPixels maps each window pixel back into the
 * picture through the placement.
 */
#include "tests/device/WindowReadBack.h"

#include <gtest/gtest.h>

#include "device/SdlLibrary.h"
#include "device/XLibrary.h"

#include <SDL_syswm.h>

#include <bit>
#include <cstring>

namespace device::test {

namespace {

struct XWindow {
    const XCalls* x = nullptr;
    Display* display = nullptr;
    ::Window window = 0;
};

bool OnX11(SDL_Window* window, XWindow& found)
{
    SDL_SysWMinfo info;
    // SDL reads the version the caller was built with from this field and refuses the request
    // without it, so it is set before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || Sdl().GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    const char* missing = "";
    found.x = OpenX(missing);
    found.display = info.info.x11.display;
    found.window = info.info.x11.window;
    return found.x != nullptr;
}

// An 8-bit channel of a pixel through its mask.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    // For an empty mask countr_zero gives the full width of the type, and a shift by that much is
    // undefined.
    if (mask == 0)
        return 0;
    // With mask 0xFF00 and pixel 0x123456 the masked part is 0x3400, and shifting it down by 8
    // gives 0x34. A 10-bit channel then loses its two lowest bits.
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const int bits = std::popcount(mask);
    return static_cast<uint32_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

bool ServerWindowSize(SDL_Window* window, int32_t& width, int32_t& height)
{
    XWindow x;
    if (!OnX11(window, x))
        return false;
    // Waits until the server has handled every request sent so far, so that a resize just asked
    // for is not missed.
    x.x->XSync(x.display, False);
    XWindowAttributes attributes{};
    if (x.x->XGetWindowAttributes(x.display, x.window, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool ReadFromServer(SDL_Window* window, ReadBack& pixels)
{
    XWindow x;
    XWindowAttributes attributes{};
    if (!OnX11(window, x) || !ServerWindowSize(window, pixels.width, pixels.height) ||
        x.x->XGetWindowAttributes(x.display, x.window, &attributes) == 0 || attributes.visual == nullptr)
        return false;
    XImage* image = x.x->XGetImage(x.display, x.window, 0, 0, static_cast<unsigned>(pixels.width),
                                   static_cast<unsigned>(pixels.height), AllPlanes, ZPixmap);
    // Width and height are already the new ones here while rgb still has its former content, so
    // pixels is not to be used after a false.
    if (image == nullptr)
        return false;
    const Visual& visual = *attributes.visual;
    pixels.rgb.clear();
    for (int32_t y = 0; y < pixels.height; ++y) {
        // From here x is the column and hides the XWindow of the same name.
        for (int32_t x = 0; x < pixels.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgb.push_back((Channel(pixel, visual.red_mask) << 16) | (Channel(pixel, visual.green_mask) << 8) |
                                 Channel(pixel, visual.blue_mask));
        }
    }
    // The image is a copy allocated on this side by Xlib, and the caller has to free it.
    XDestroyImage(image);
    return true;
}

bool ReadSurface(SDL_Window* window, ReadBack& pixels)
{
    SDL_Surface* surface = window != nullptr ? Sdl().GetWindowSurface(window) : nullptr;
    // Lock before touching the pixels; each successful lock is paired with the unlock at the end.
    // The surface belongs to the window and is not freed here.
    if (surface == nullptr || surface->format == nullptr || Sdl().LockSurface(surface) != 0)
        return false;
    const SDL_PixelFormat& format = *surface->format;
    pixels.width = surface->w;
    pixels.height = surface->h;
    pixels.rgb.clear();
    for (int32_t y = 0; y < surface->h; ++y) {
        for (int32_t x = 0; x < surface->w; ++x) {
            // Starts at zero because fewer than four bytes may be copied over it. Rows are found
            // by pitch, not by width, since they may be padded.
            uint32_t pixel = 0;
            std::memcpy(&pixel,
                        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                            static_cast<size_t>(x) * format.BytesPerPixel,
                        format.BytesPerPixel);
            pixels.rgb.push_back((Channel(pixel, format.Rmask) << 16) | (Channel(pixel, format.Gmask) << 8) |
                                 Channel(pixel, format.Bmask));
        }
    }
    Sdl().UnlockSurface(surface);
    return true;
}

uint32_t Rgb(uint16_t pixel)
{
    const uint32_t r = (pixel >> 11) & 0x1F;
    const uint32_t g = (pixel >> 5) & 0x3F;
    const uint32_t b = pixel & 0x1F;
    // Each channel's top bits are repeated in its low bits, so that full stays full: 31 gives 248
    // | 7 = 255, and a 6-bit 63 gives 252 | 3 = 255.
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

int32_t WrongPixels(const headless::Picture& picture, const PicturePlacement& placement, const ReadBack& pixels)
{
    int32_t wrong = 0;
    for (int32_t y = 0; y < pixels.height; ++y) {
        for (int32_t x = 0; x < pixels.width; ++x) {
            const int32_t px = (x - placement.left) / placement.factor;
            const int32_t py = (y - placement.top) / placement.factor;
            // The tests against left and top cannot be left to px and py, because division rounds
            // toward zero: with left 2 and factor 3, window column 1 gives (1 - 2) / 3 = 0, which
            // looks like the picture's first column.
            const bool inside = x >= placement.left && y >= placement.top && px < picture.width && py < picture.height;
            const uint32_t expected = inside ? Rgb(picture.At(px, py)) : 0;
            const uint32_t shown = pixels.rgb[static_cast<size_t>(y) * pixels.width + x];
            // The count goes up inside the condition, for each mismatch, while only the first five
            // are printed.
            if (shown != expected && ++wrong <= 5)
                ADD_FAILURE() << "window pixel " << x << ", " << y << ": " << std::hex << shown << " for " << expected;
        }
    }
    return wrong;
}

}  // namespace device::test
