#pragma once

// One-pixel lines, rectangle outlines, lines between two points and filled triangles on a Surface.
// Everything clips to the surface: no point or rect a caller passes reaches outside it.

#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>

// Row y from min(x0, x1) to max(x0, x1), both included, after both ends are clamped into the surface. Ends
// that coincide after clamping draw nothing (so does a one-pixel line). Opaque at alpha 255, else stepped
// toward the colour (BlendRow565).
void HLine(Surface& surface, Point start, int32_t x1, uint16_t colour, uint32_t alpha);
// Column x from min(y0, y1) up to, not including, max(y0, y1) after clamping. Opaque at alpha 255, else the
// weighted blend (BlendPixel565), unlike HLine.
void VLine(Surface& surface, Point start, int32_t y1, uint16_t colour, uint32_t alpha);
// The outline of the uncut rect: its top and bottom rows by HLine, its sides by VLine (so the two top corners
// are drawn twice, which shows only below alpha 255). Nothing when no part of the rect is on the surface.
void FrameRect(Surface& surface, const Rect& rect, uint16_t colour, uint32_t alpha);
// An opaque Bresenham line with both ends drawn; the pixels outside the surface are left out, and those
// inside are the ones the whole line would have.
void Line(Surface& surface, Point p0, Point p1, uint16_t colour);
// An opaque filled triangle; the points may come in any order. Each row is one HLine between the edges.
void FillTriangle(Surface& surface, Point p0, Point p1, Point p2, uint16_t colour);
