#pragma once

// Pixel formats of a Surface and the colour arithmetic that every fill, font and blit shares.
//
// Colours are Rgb565 words (red bits 11-15, green 5-10, blue 0-4); an alpha is a byte, 255 opaque, and
// only its low 8 bits count. Everything here is shifts, masks and small multiplications.
//
// Two blends with different rounding are in use, and callers pick by name:
// - the weighted blend (Blend565, BlendPixel565): out = (d x (255 - a) + s x a) >> 8 per channel. The
//   weights add up to 255, so neither end is reached exactly; callers that mean opaque store directly.
// - the step blend (BlendRow565, BlendRowAlpha565): out = d + floor((s - d) x a / 256) per channel;
//   alpha 0 leaves the destination as it is.

#include <cstdint>

// How a surface's pixels are read when it is the source of a blit. A surface drawn into is always
// written as Rgb565, whatever its format word says.
enum SurfaceFormat : int32_t {
    Rgb565 = 0,  // opaque
    Rgba4444 = 1,  // red 12-15, green 8-11, blue 4-7, alpha 0-3 (15 opaque, 0 transparent)
    Rgba5551 = 2,  // red 11-15, green 6-10, blue 1-5, bit 0 set: drawn
};

constexpr uint32_t Red565(uint16_t p)
{
    return p >> 11;
}
constexpr uint32_t Green565(uint16_t p)
{
    return (p >> 5) & 63;
}
constexpr uint32_t Blue565(uint16_t p)
{
    return p & 31;
}
// Channels out of range are masked to their width.
constexpr uint16_t MakeRgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return static_cast<uint16_t>(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
}

// An opaque Rgba4444 pixel in Rgb565: the nibbles become the top bits of each channel.
constexpr uint16_t Expand4444(uint16_t p)
{
    return static_cast<uint16_t>((p & 0xF000) | ((p & 0x0F00) >> 1) | ((p & 0x00F0) >> 3));
}
// An Rgba5551 pixel in Rgb565: green's lowest bit becomes 0, blue moves down by one.
constexpr uint16_t Convert5551(uint16_t p)
{
    return static_cast<uint16_t>((p & 0xFFC0) | ((p & 0x003E) >> 1));
}

// The weighted blend of s over d.
uint16_t Blend565(uint16_t d, uint16_t s, uint32_t alpha);
// The weighted blend at alpha 255, which no longer reads the destination (its weight is 0): each channel
// of s times 255 / 256, so every non-zero channel one step lower.
constexpr uint16_t WeighOpaque565(uint16_t s)
{
    return static_cast<uint16_t>(s - ((s & 0xF800) != 0 ? 0x0800 : 0) - ((s & 0x07E0) != 0 ? 0x0020 : 0) -
                                 ((s & 0x001F) != 0 ? 0x0001 : 0));
}
void BlendPixel565(uint16_t* pixel, uint16_t colour, uint32_t alpha);
// Every pixel of the row stepped toward the colour.
void BlendRow565(uint16_t* row, uint16_t colour, uint32_t alpha, uint32_t count);
// Every destination pixel stepped toward the source pixel at the same index.
void BlendRowAlpha565(uint16_t* dst, const uint16_t* src, uint32_t alpha, uint32_t count);
// Each Rgba4444 source pixel drawn by its own alpha nibble (A sixteenths of a step).
void BlendRow4444(uint16_t* dst, const uint16_t* src, uint32_t count);
// Each Rgba5551 source pixel with bit 0 set converted and stored; the others skipped.
void CopyRowMasked5551(uint16_t* dst, const uint16_t* src, uint32_t count);
