#pragma once

// Image blits into a Surface: a whole surface or a rectangle of it at a point, opaque by the source's pixel
// format or blended at a constant alpha, a surface with a key colour, and an 8-bit IndexedImage through a
// 16-bit palette. The source comes first, the destination follows; the point is where the source's (or the
// source rect's) top-left pixel lands. Everything is clipped by ClipBlitRects, so an image partly outside
// the destination draws its visible part and one wholly outside draws nothing. The destination is always
// written as Rgb565. A surface may be blitted onto itself, overlapping or not.

#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>

// The palette key colour that BlitIndexedKeyed skips (red 30, green 0, blue 30).
inline constexpr uint16_t PaletteKeyColour = 0xF01E;

// Each row by the source's format: Rgb565 copied, Rgba4444 by its alpha nibbles, Rgba5551 by its opaque bit;
// any other format word draws nothing.
void Blit(const Surface& source, Surface& destination, Point point);
// Blended at a constant alpha by the step formula (BlendRowAlpha565), 255 included, whatever the format.
void BlitAlpha(const Surface& source, Surface& destination, Point point, uint32_t alpha);
// A rect of the source: at alpha 255 by the source's format (as Blit), else as BlitAlpha.
void BlitRect(const Surface& source, Surface& destination, const Rect& sourceRect, Point point, uint32_t alpha);
// Every source pixel other than the key colour, by the weighted blend (Blend565) at the alpha, 255 included
// (where it reads only the source: the runs between key pixels are stored without reading the destination).
void BlitKeyed(const Surface& source, Surface& destination, Point point, uint16_t key, uint32_t alpha);
// Every index other than 0 drawn as palette[index]: stored at alpha 255, weighted blend otherwise. Indices at
// or beyond the palette's size draw nothing.
void BlitIndexed(const IndexedImage& image, Surface& destination, Point point, const uint16_t* palette,
                 uint32_t paletteSize, uint32_t alpha);
// As BlitIndexed for a rect of the image, also skipping palette colours equal to PaletteKeyColour.
void BlitIndexedKeyed(const IndexedImage& image, Surface& destination, const Rect& sourceRect, Point point,
                      const uint16_t* palette, uint32_t paletteSize, uint32_t alpha);
