/*
 * Runs each pixel of a clipped rectangle through a small function and writes the result back in
 * place. The three effects differ only in that function, and all of them build on Half.
 */
#include "vuvoz/gfx/Shade.h"

namespace {

template <typename Shade>
void ShadeRect(Surface& surface, const Rect& rect, Shade shade)
{
    Rect cut = rect;
    if (!ClipRect(cut, surface.Bounds()))
        return;
    for (int32_t y = cut.y; y < cut.y + cut.h; ++y) {
        uint16_t* row = surface.Row(y) + cut.x;
        for (int32_t i = 0; i < cut.w; ++i)
            row[i] = shade(row[i]);
    }
}

// Each channel halved; the bit shifted in from the channel above is dropped.
inline uint32_t Half(uint32_t p)
{
    // The mask clears bits 15, 10 and 4, the top bit of each channel after the shift.
    return (p >> 1) & 0x7BEF;
}

}  // namespace

void DarkenRect50(Surface& surface, const Rect& rect)
{
    ShadeRect(surface, rect, [](uint16_t p) { return uint16_t(Half(p)); });
}

void DarkenRect75(Surface& surface, const Rect& rect)
{
    ShadeRect(surface, rect, [](uint16_t p) {
        const uint32_t h = Half(p);
        // A channel of 31 becomes 15 + 7 = 22; the sum never exceeds the original channel, so
        // nothing carries into the next.
        return uint16_t(h + Half(h));
    });
}

void GreyRect(Surface& surface, const Rect& rect)
{
    ShadeRect(surface, rect, [](uint16_t p) {
        const uint32_t k = (uint32_t(p) >> 6) & 31;
        // The factor puts k in red and blue and 2k in green. At k = 31 the halved channels are 15,
        // 31 and 15, leaving room for the lift without a carry.
        const uint32_t grey = k * 0x0841;
        return uint16_t(Half(grey) + 0x18E3);
    });
}
