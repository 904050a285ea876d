/*
 * Enlarges an RGB 565 picture by whole factors straight into a window's pixel memory, and maps
 * window points back to picture pixels. PlacePicture picks the factor and margins, and the same
 * placement should go to both drawing and point mapping, or clicks land on the wrong pixel.
 * DrawScaledPicture walks the window from top to bottom, blackening margins and handing each
 * picture row to DrawRow once. DrawPictureRows uses the same row code with a placement of factor
 * 1.
 */
#include "device/PictureScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace device {

namespace {

uint32_t WindowColour(uint16_t pixel, const WindowPixels& window)
{
    const uint32_t r5 = (pixel >> 11) & 0x1F;
    const uint32_t g6 = (pixel >> 5) & 0x3F;
    const uint32_t b5 = pixel & 0x1F;
    // The top bits are repeated in the freed low bits so that full intensity stays full: 31
    // becomes 248 + 7 = 255, where a plain shift would stop at 248.
    const uint32_t r = (r5 << 3) | (r5 >> 2);
    const uint32_t g = (g6 << 2) | (g6 >> 4);
    const uint32_t b = (b5 << 3) | (b5 >> 2);
    // With losses 3, 2, 3 and shifts 11, 5, 0 this gives back the 565 pixel it started from.
    return ((r >> window.redLoss) << window.redShift) | ((g >> window.greenLoss) << window.greenShift) |
        ((b >> window.blueLoss) << window.blueShift);
}

void PutPixel(uint8_t* at, uint32_t colour, int32_t bytes)
{
    // The host's byte order, as the window's pixels hold a whole pixel in one word.
    if (bytes == 4) {
        std::memcpy(at, &colour, 4);
    } else if (bytes == 2) {
        const auto half = static_cast<uint16_t>(colour);
        std::memcpy(at, &half, 2);
    } else {
        // Three-byte pixels go low byte first: 0x112233 is stored as 33 22 11.
        at[0] = static_cast<uint8_t>(colour);
        at[1] = static_cast<uint8_t>(colour >> 8);
        at[2] = static_cast<uint8_t>(colour >> 16);
    }
}

// One picture row into window row y and the factor - 1 rows under it.
void DrawRow(const uint16_t* source, int32_t sourceWidth, int32_t y, const PicturePlacement& placement,
             const WindowPixels& window)
{
    const int32_t bytes = window.bytesPerPixel;
    uint8_t* row = window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch;
    // Clipped at the window's right edge, which may cut a block: 3 pixels at factor 2 in a window
    // 5 wide give 5 columns, and the last run is 1 instead of 2.
    const int32_t columns = std::min(sourceWidth * placement.factor, window.width - placement.left);
    uint8_t* at = row + static_cast<std::ptrdiff_t>(placement.left) * bytes;
    for (int32_t x = 0; x < columns; x += placement.factor) {
        const uint32_t colour = WindowColour(source[x / placement.factor], window);
        const int32_t run = std::min(placement.factor, columns - x);
        for (int32_t i = 0; i < run; ++i, at += bytes)
            PutPixel(at, colour, bytes);
    }
    // columns is negative when the picture starts right of the window; unclamped, it would turn
    // into a huge size.
    const size_t drawn = static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(bytes);
    const int32_t rows = std::min(placement.factor, window.height - y);
    // The rows below are copies of the finished one, which saves converting each pixel again.
    // Fewer are made when the window ends inside the block.
    for (int32_t i = 1; i < rows; ++i)
        std::memcpy(row + static_cast<std::ptrdiff_t>(i) * window.pitch + placement.left * bytes,
                    row + placement.left * bytes, drawn);
}

void Blacken(const WindowPixels& window, int32_t y, int32_t x, int32_t count)
{
    // A margin may be empty, and a negative count cast to size_t would clear memory far past the
    // row.
    if (count <= 0)
        return;
    std::memset(window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch +
                    static_cast<std::ptrdiff_t>(x) * window.bytesPerPixel,
                0, static_cast<size_t>(count) * static_cast<size_t>(window.bytesPerPixel));
}

}  // namespace

PicturePlacement PlacePicture(int32_t pictureWidth, int32_t pictureHeight, int32_t windowWidth, int32_t windowHeight)
{
    PicturePlacement placement;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return placement;
    // A 240x320 picture in an 800x700 window gets min(3, 2) = 2, left (800 - 480) / 2 = 160 and
    // top (700 - 640) / 2 = 30. In a smaller window the division gives 0, so the factor is raised
    // to 1 and negative margins are held at 0.
    placement.factor = std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
    placement.left = std::max(0, (windowWidth - pictureWidth * placement.factor) / 2);
    placement.top = std::max(0, (windowHeight - pictureHeight * placement.factor) / 2);
    return placement;
}

void DrawScaledPicture(const headless::Picture& picture, const PicturePlacement& placement, const WindowPixels& window)
{
    if (window.pixels == nullptr || window.width <= 0 || window.height <= 0 || window.bytesPerPixel < 2 ||
        window.bytesPerPixel > 4 || placement.factor < 1)
        return;
    const int32_t shownHeight = std::min(picture.height * placement.factor, window.height - placement.top);
    const int32_t shownWidth = std::min(picture.width * placement.factor, window.width - placement.left);
    for (int32_t y = 0; y < window.height; ++y) {
        const bool inside = y >= placement.top && y < placement.top + shownHeight;
        if (!inside) {
            Blacken(window, y, 0, window.width);
            continue;
        }
        Blacken(window, y, 0, placement.left);
        Blacken(window, y, placement.left + shownWidth, window.width - placement.left - shownWidth);
        const int32_t pictureRow = (y - placement.top) / placement.factor;
        // DrawRow fills the whole block of rows, so it runs only on the first: with top 30 and
        // factor 2, the call at row 30 also covers row 31.
        if ((y - placement.top) % placement.factor == 0)
            DrawRow(picture.pixels.data() + static_cast<size_t>(pictureRow) * picture.width, picture.width, y,
                    placement, window);
    }
}

void DrawPictureRows(const headless::Picture& picture, int32_t first, int32_t count, const WindowPixels& window)
{
    if (window.pixels == nullptr || window.width <= 0 || window.bytesPerPixel < 2 || window.bytesPerPixel > 4 ||
        first < 0 || picture.width <= 0)
        return;
    // Negative when first lies past the picture's end, and then the loop draws nothing.
    const int32_t rows = std::min({count, window.height, picture.height - first});
    const PicturePlacement unscaled;
    for (int32_t y = 0; y < rows; ++y)
        DrawRow(picture.pixels.data() + static_cast<size_t>(first + y) * picture.width, picture.width, y, unscaled,
                window);
}

void WindowToPicturePoint(const PicturePlacement& placement, int32_t pictureWidth, int32_t pictureHeight,
                          int32_t windowX, int32_t windowY, int32_t& pictureX, int32_t& pictureY)
{
    const int32_t factor = std::max(1, placement.factor);
    const auto onPicture = [factor](int32_t at, int32_t start, int32_t size) {
        const int32_t offset = at - start;
        // With start 30, factor 2 and size 320, point 35 gives 2 and point 700 gives 335, held to
        // 319. A point before the picture gives -1, held to 0.
        const int32_t pixel = offset < 0 ? -1 : offset / factor;
        // For an empty picture the upper bound stays 0, since std::clamp needs its bounds in
        // order.
        return std::clamp(pixel, 0, std::max(0, size - 1));
    };
    pictureX = onPicture(windowX, placement.left, pictureWidth);
    pictureY = onPicture(windowY, placement.top, pictureHeight);
}

}  // namespace device
