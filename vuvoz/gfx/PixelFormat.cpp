/*
 * Mixes 16-bit colours one channel at a time: a pixel is split into red, green and blue, mixed and
 * packed again. Blend565 weighs both colours with weights that add up to 255, while the row blends
 * go through StepPixel, which moves the destination part of the way to the source. No state is
 * kept and no pointer or count is checked, so each row must hold count pixels.
 */
#include "vuvoz/gfx/PixelFormat.h"

namespace {

// d + floor((s - d) x weight / 2^shift) on one channel; the shift of a negative product is arithmetic.
inline int32_t Step(int32_t d, int32_t s, int32_t weight, int shift)
{
    // The floor favours darker sources: at weight 1 and shift 8, 10 toward 0 gives -10 >> 8 = -1
    // and so 9, but 0 toward 10 gives 0 and stays.
    return d + (((s - d) * weight) >> shift);
}

inline uint16_t StepPixel(uint16_t d, uint16_t s, int32_t weight, int shift)
{
    int32_t r = Step(static_cast<int32_t>(Red565(d)), static_cast<int32_t>(Red565(s)), weight, shift);
    int32_t g = Step(static_cast<int32_t>(Green565(d)), static_cast<int32_t>(Green565(s)), weight, shift);
    int32_t b = Step(static_cast<int32_t>(Blue565(d)), static_cast<int32_t>(Blue565(s)), weight, shift);
    return MakeRgb565(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
}

}  // namespace

uint16_t Blend565(uint16_t d, uint16_t s, uint32_t alpha)
{
    uint32_t a = alpha & 0xFF;
    // Equal colours still lose a step: 31 over 31 gives 31 x 255 >> 8 = 30.
    uint32_t na = 255 - a;
    uint32_t r = (Red565(d) * na + Red565(s) * a) >> 8;
    uint32_t g = (Green565(d) * na + Green565(s) * a) >> 8;
    uint32_t b = (Blue565(d) * na + Blue565(s) * a) >> 8;
    return MakeRgb565(r, g, b);
}

void BlendPixel565(uint16_t* pixel, uint16_t colour, uint32_t alpha)
{
    *pixel = Blend565(*pixel, colour, alpha);
}

void BlendRow565(uint16_t* row, uint16_t colour, uint32_t alpha, uint32_t count)
{
    auto a = static_cast<int32_t>(alpha & 0xFF);
    if (a == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
        row[i] = StepPixel(row[i], colour, a, 8);
}

void BlendRowAlpha565(uint16_t* dst, const uint16_t* src, uint32_t alpha, uint32_t count)
{
    auto a = static_cast<int32_t>(alpha & 0xFF);
    if (a == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
        dst[i] = StepPixel(dst[i], src[i], a, 8);
}

void BlendRow4444(uint16_t* dst, const uint16_t* src, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t p = src[i];
        auto alpha = static_cast<int32_t>(p & 0x000F);
        // Through the step an alpha of 15 would weigh only 60 / 64 and fall short of the source,
        // so opaque pixels are stored outright.
        if (alpha == 15)
            dst[i] = Expand4444(p);
        else if (alpha != 0)
            dst[i] = StepPixel(dst[i], Expand4444(p), 4 * alpha, 6);
    }
}

void CopyRowMasked5551(uint16_t* dst, const uint16_t* src, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (src[i] & 1)
            dst[i] = Convert5551(src[i]);
    }
}
