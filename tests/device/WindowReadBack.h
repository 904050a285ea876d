#pragma once

// A desktop window's pixels read back for the tests: from the display server (what the player sees) or
// from the window's own pixels (SDL's surface), as 0xRRGGBB row by row; and the check that each is the
// shown picture's pixel under it at its placement, or black around it.

#include <cstdint>
#include <vector>

#include "device/Headless.h"
#include "device/PictureScaler.h"

struct SDL_Window;

namespace device::test {

struct ReadBack {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> rgb;
};

// The window's size as the X server has it once everything sent is done; false when it is not on X11.
bool ServerWindowSize(SDL_Window* window, int32_t& width, int32_t& height);
// The window's pixels as the X server holds them; false when it is not on X11 or cannot be read.
bool ReadFromServer(SDL_Window* window, ReadBack& pixels);
// The window's own pixels (SDL's surface of it); false when it has none.
bool ReadSurface(SDL_Window* window, ReadBack& pixels);

// A 565 pixel as the window shows it.
uint32_t Rgb(uint16_t pixel);
// The window pixels that are neither the picture's pixel under them nor black around it, the first few
// named as test failures.
int32_t WrongPixels(const headless::Picture& picture, const PicturePlacement& placement, const ReadBack& pixels);

}  // namespace device::test
