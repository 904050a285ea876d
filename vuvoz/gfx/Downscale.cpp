/*
 * Shrinks an image by keeping one pixel of each 2^n square block or by averaging the block. Both
 * functions first limit the size to what the source can supply and the destination can hold, and
 * destination pixels beyond it keep their old values.
 */
#include "vuvoz/gfx/Downscale.h"

#include "vuvoz/gfx/PixelFormat.h"

#include <algorithm>

namespace {

// No image is 2^15 pixels wide: a larger shift would leave nothing to draw anyway.
constexpr uint32_t MaxShift = 15;

}  // namespace

void DownscaleNearest(const Surface& source, Surface& destination, uint32_t n)
{
    if (n > MaxShift || source.IsEmpty() || destination.IsEmpty())
        return;
    const int32_t step = 1 << n;
    // Columns x with x << n inside the source.
    const int32_t w = std::min(destination.Width(), (source.Width() + step - 1) >> n);
    // Rounded up, since one source row is enough: 5 rows at n = 1 give 3, read from rows 0, 2 and
    // 4.
    const int32_t h = std::min(destination.Height(), (source.Height() + step - 1) >> n);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* from = source.Row(y << n);
        uint16_t* to = destination.Row(y);
        for (int32_t x = 0; x < w; ++x)
            to[x] = from[size_t(x) << n];
    }
}

void DownscaleAverage(const Surface& source, Surface& destination, uint32_t n)
{
    if (n > MaxShift || source.IsEmpty() || destination.IsEmpty())
        return;
    const int32_t step = 1 << n;
    // Only whole blocks are averaged.
    const int32_t w = std::min(destination.Width(), source.Width() >> n);
    // Rounded down: 5 rows at n = 1 give 2, and source row 4 is not used.
    const int32_t h = std::min(destination.Height(), source.Height() >> n);
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* to = destination.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            uint64_t r = 0, g = 0, b = 0;
            for (int32_t j = 0; j < step; ++j) {
                const uint16_t* from = source.Row((y << n) + j) + (size_t(x) << n);
                for (int32_t i = 0; i < step; ++i) {
                    r += Red565(from[i]);
                    g += Green565(from[i]);
                    b += Blue565(from[i]);
                }
            }
            // A block has 2^(2n) pixels, so the shift is the division: reds 31, 31, 31 and 30 sum
            // to 123 and give 30.
            to[x] = MakeRgb565(uint32_t(r >> (2 * n)), uint32_t(g >> (2 * n)), uint32_t(b >> (2 * n)));
        }
    }
}
