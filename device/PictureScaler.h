#pragma once

// The shown picture scaled by a whole factor into a window's own pixels, centred, with black around it,
// and the window's points back on the picture. A window of any size shows the largest whole factor that
// fits (at least 1: a window smaller than the picture shows its top-left part), so every pixel of the
// picture is a square of equal size and no smoothing or 3D stack is needed.

#include <cstdint>

#include "device/Headless.h"

namespace device {

// Where the picture lies in the window, in window pixels.
struct PicturePlacement {
    int32_t factor = 1;
    int32_t left = 0;
    int32_t top = 0;
};

PicturePlacement PlacePicture(int32_t pictureWidth, int32_t pictureHeight, int32_t windowWidth, int32_t windowHeight);

// A window's pixels: 2, 3 or 4 bytes a pixel, each channel of 8 bits shifted down by its loss and up to
// its place.
struct WindowPixels {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;
    uint8_t redShift = 16;
    uint8_t greenShift = 8;
    uint8_t blueShift = 0;
    uint8_t redLoss = 0;
    uint8_t greenLoss = 0;
    uint8_t blueLoss = 0;
};

// Draws the picture (RGB 565) at its placement, every other window pixel black.
void DrawScaledPicture(const headless::Picture& picture, const PicturePlacement& placement, const WindowPixels& window);

// Picture rows [first, first + count) unscaled into the window's rows from its top, a band of a picture
// sent on a row at a time; rows past the picture's end and columns past either's width are left alone.
void DrawPictureRows(const headless::Picture& picture, int32_t first, int32_t count, const WindowPixels& window);

// The picture's pixel under a window point, held to the picture.
void WindowToPicturePoint(const PicturePlacement& placement, int32_t pictureWidth, int32_t pictureHeight,
                          int32_t windowX, int32_t windowY, int32_t& pictureX, int32_t& pictureY);

}  // namespace device
