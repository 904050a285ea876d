/*
 * Paints a surface with one colour or a two-colour gradient. Fill treats the pixels as a single
 * run, and Fade is a Fill with black at an alpha derived from the level. The rect functions clip a
 * copy of the rect, and the gradients keep the uncut one to work out where along the colour range
 * the visible part begins.
 */
#include "vuvoz/gfx/Fill.h"

#include "vuvoz/gfx/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The rect must already be clipped, because the row pointers are not checked here.
void FillRows(Surface& surface, const Rect& cut, uint16_t colour, uint32_t alpha)
{
    for (int32_t y = cut.y; y < cut.y + cut.h; ++y) {
        uint16_t* row = surface.Row(y) + cut.x;
        if ((alpha & 0xFF) == 255)
            std::fill(row, row + cut.w, colour);
        else
            BlendRow565(row, colour, alpha, uint32_t(cut.w));
    }
}

// The colour at step t of n along a gradient (n > 1, 0 <= t < n).
uint16_t GradientColour(uint16_t start, uint16_t end, int64_t t, int64_t n)
{
    // Signed 64-bit values let a channel fall as well as rise: from 31 to 0 with n = 5, step 1 is
    // 31 + (-31 / 4) = 24. The last step, n - 1, lands exactly on the end colour.
    auto channel = [t, n](int64_t a, int64_t b, int64_t top) {
        const int64_t v = a + (b - a) * t / (n - 1);
        return uint32_t(std::clamp<int64_t>(v, 0, top));
    };
    return MakeRgb565(channel(Red565(start), Red565(end), 31), channel(Green565(start), Green565(end), 63),
                      channel(Blue565(start), Blue565(end), 31));
}

}  // namespace

void Fill(Surface& surface, uint16_t colour, uint32_t alpha)
{
    uint16_t* pixels = surface.Pixels();
    const uint32_t count = surface.PixelCount();
    if (pixels == nullptr || count == 0)
        return;
    if ((alpha & 0xFF) == 255) {
        // Black and white, the usual clears, have both bytes alike: one memset, not a store per pixel.
        if ((colour >> 8) == (colour & 0xFF))
            std::memset(pixels, colour & 0xFF, size_t(count) * sizeof(uint16_t));
        else
            std::fill(pixels, pixels + count, colour);
    } else {
        BlendRow565(pixels, colour, alpha, count);
    }
}

void Fade(Surface& surface, uint32_t level)
{
    // Masking comes first so that 511 counts as 255 and leaves the surface alone, while 256 counts
    // as 0.
    level &= 0xFF;
    if (level == 255)
        return;
    // Level 100 blends toward black at alpha 155; level 0 stores black outright.
    Fill(surface, 0, level == 0 ? 255 : 255 - level);
}

void FillRect(Surface& surface, const Rect& rect, uint16_t colour, uint32_t alpha)
{
    Rect cut = rect;
    if (!ClipRect(cut, surface.Bounds()))
        return;
    FillRows(surface, cut, colour, alpha);
}

void GradientRectH(Surface& surface, const Rect& rect, uint16_t start, uint16_t end)
{
    Rect cut = rect;
    if (!ClipRect(cut, surface.Bounds()))
        return;
    const int64_t n = rect.w;
    // A length of 1 would make the divisor n - 1 zero in GradientColour.
    if (n <= 1) {
        FillRows(surface, cut, start, 255);
        return;
    }
    // One row of colours for the whole cut width, copied into every row.
    std::vector<uint16_t> colours(size_t(cut.w));
    // A rect at x = -10 of width 20 is cut to start at 0, so its visible columns take steps 10 to
    // 19 of 20.
    const int64_t first = int64_t(cut.x) - rect.x;
    for (int32_t i = 0; i < cut.w; ++i)
        colours[size_t(i)] = GradientColour(start, end, first + i, n);
    for (int32_t y = cut.y; y < cut.y + cut.h; ++y)
        std::copy(colours.begin(), colours.end(), surface.Row(y) + cut.x);
}

void GradientRectV(Surface& surface, const Rect& rect, uint16_t start, uint16_t end)
{
    Rect cut = rect;
    if (!ClipRect(cut, surface.Bounds()))
        return;
    const int64_t n = rect.h;
    if (n <= 1) {
        FillRows(surface, cut, start, 255);
        return;
    }
    const int64_t first = int64_t(cut.y) - rect.y;
    // Each row has a single colour, so it is computed once per row and no colour buffer is needed.
    for (int32_t i = 0; i < cut.h; ++i) {
        uint16_t* row = surface.Row(cut.y + i) + cut.x;
        std::fill(row, row + cut.w, GradientColour(start, end, first + i, n));
    }
}
