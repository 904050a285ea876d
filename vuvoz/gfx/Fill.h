#pragma once

// Fills and gradients of a Surface: the drawing operations that need no source image. Every one writes
// Rgb565 pixels, clips against the surface's own bounds and draws nothing when nothing of its area remains.
// Alphas are bytes (only the low 8 bits count), 255 opaque: opaque stores the colour, any other alpha steps
// the pixels toward it (BlendRow565).

#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>

// The whole surface.
void Fill(Surface& surface, uint16_t colour, uint32_t alpha);
// Darkens the whole surface toward black; only the low byte of the level counts and is the share of
// brightness that remains (0 black, 255 unchanged).
void Fade(Surface& surface, uint32_t level);
void FillRect(Surface& surface, const Rect& rect, uint16_t colour, uint32_t alpha);

// Two-colour gradients over the whole uncut rect, so a clipped gradient shows the colours of the uncut one
// where it is visible. Per channel: start + (end - start) x t / (n - 1), truncated, clamped to the channel.
// A rect one pixel long along the gradient is filled with the start colour.
void GradientRectH(Surface& surface, const Rect& rect, uint16_t start, uint16_t end);
void GradientRectV(Surface& surface, const Rect& rect, uint16_t start, uint16_t end);
