/*
 * Draws one-pixel lines, rectangle outlines and filled triangles, cutting them to the surface
 * before or while pixels are written. HLine and VLine are the base: FrameRect is built from both
 * and FillTriangle from one HLine per row, while Line steps through its own pixels and tests each
 * in Plot. Sums and differences of coordinates are taken in 64 bits and brought back by Narrow, so
 * extreme points do not wrap.
 */
#include "vuvoz/gfx/Line.h"

#include "vuvoz/gfx/PixelFormat.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

int32_t Narrow(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

inline void Plot(Surface& surface, int64_t x, int64_t y, uint16_t colour)
{
    if (x >= 0 && y >= 0 && x < surface.Width() && y < surface.Height())
        surface.At(int32_t(x), int32_t(y)) = colour;
}

// Lines longer than this are first cut to the surface by region codes: walking a line of a billion pixels
// to find the few on the surface would stall the frame, and the cut line differs from the whole one by at
// most a pixel where it enters.
constexpr int64_t LongLine = 1 << 16;

}  // namespace

void HLine(Surface& surface, Point start, int32_t x1, uint16_t colour, uint32_t alpha)
{
    // ClipRowSpan adjusts both ends in place, so the row pointer and count below must be taken
    // after it.
    Point lo{std::min(start.x, x1), start.y};
    int32_t hi = std::max(start.x, x1);
    if (!ClipRowSpan(lo, hi, surface.Bounds()))
        return;
    uint16_t* row = surface.Row(lo.y) + lo.x;
    const uint32_t count = uint32_t(hi - lo.x + 1);
    // Only the low byte of alpha decides, so 511 is as opaque as 255.
    if ((alpha & 0xFF) == 255)
        std::fill(row, row + count, colour);
    else
        BlendRow565(row, colour, alpha, count);
}

void VLine(Surface& surface, Point start, int32_t y1, uint16_t colour, uint32_t alpha)
{
    Point lo{start.x, std::min(start.y, y1)};
    int32_t hi = std::max(start.y, y1);
    if (!ClipColumnSpan(lo, hi, surface.Bounds()))
        return;
    const bool opaque = (alpha & 0xFF) == 255;
    // The end is left out: from 2 to 5 draws rows 2, 3 and 4. FrameRect relies on this to leave
    // its bottom corners to the lower HLine alone.
    for (int32_t y = lo.y; y < hi; ++y) {
        uint16_t* p = &surface.At(lo.x, y);
        if (opaque)
            *p = colour;
        else
            BlendPixel565(p, colour, alpha);
    }
}

void FrameRect(Surface& surface, const Rect& rect, uint16_t colour, uint32_t alpha)
{
    // The cut copy only tells whether anything is visible. Drawing from it would put false edges
    // along the surface's border where the rect runs off it.
    Rect cut = rect;
    if (!ClipRect(cut, surface.Bounds()))
        return;
    const int32_t right = Narrow(int64_t(rect.x) + rect.w - 1);
    const int32_t bottom = Narrow(int64_t(rect.y) + rect.h - 1);
    HLine(surface, Point{rect.x, rect.y}, right, colour, alpha);
    HLine(surface, Point{rect.x, bottom}, right, colour, alpha);
    VLine(surface, Point{rect.x, rect.y}, bottom, colour, alpha);
    VLine(surface, Point{right, rect.y}, bottom, colour, alpha);
}

void Line(Surface& surface, Point p0, Point p1, uint16_t colour)
{
    if (surface.IsEmpty())
        return;
    // The clipped ends serve as a visibility test for every line, but replace the real ends only
    // for long ones; a shorter line starts at its true end so that its error term keeps the same
    // pixels.
    Point c0 = p0, c1 = p1;
    if (!ClipLine(c0, c1, surface.Bounds()))
        return;
    int64_t x = p0.x, y = p0.y;
    int64_t dx = std::abs(int64_t(p1.x) - p0.x), dy = std::abs(int64_t(p1.y) - p0.y);
    if (std::max(dx, dy) > LongLine) {
        x = c0.x;
        y = c0.y;
        dx = std::abs(int64_t(c1.x) - c0.x);
        dy = std::abs(int64_t(c1.y) - c0.y);
        p1 = c1;
    }
    const int64_t sx = p1.x > x ? 1 : (p1.x < x ? -1 : 0);
    const int64_t sy = p1.y > y ? 1 : (p1.y < y ? -1 : 0);
    Plot(surface, x, y, colour);
    if (dy <= dx) {
        // The error decides when the shorter axis steps. From (0, 0) to (5, 2) it starts at -1 and
        // runs 3, -3, 1, -5, -1, giving (1, 0), (2, 1), (3, 1), (4, 2) and (5, 2) after the first
        // point.
        int64_t error = 2 * dy - dx;
        for (int64_t i = 0; i < dx; ++i) {
            x += sx;
            if (error > 0) {
                y += sy;
                error += 2 * (dy - dx);
            } else {
                error += 2 * dy;
            }
            Plot(surface, x, y, colour);
        }
    } else {
        int64_t error = 2 * dx - dy;
        for (int64_t i = 0; i < dy; ++i) {
            y += sy;
            if (error > 0) {
                x += sx;
                error += 2 * (dx - dy);
            } else {
                error += 2 * dx;
            }
            Plot(surface, x, y, colour);
        }
    }
}

void FillTriangle(Surface& surface, Point p0, Point p1, Point p2, uint16_t colour)
{
    // Three swaps sort the points by y, so p0 to p2 is the edge that spans all rows and p1 is
    // where the other side changes edge.
    if (p1.y < p0.y)
        std::swap(p0, p1);
    if (p2.y < p1.y)
        std::swap(p1, p2);
    if (p1.y < p0.y)
        std::swap(p0, p1);

    // Integer slopes, truncated; an edge with no height has slope 0.
    auto slope = [](Point a, Point b) {
        const int64_t h = int64_t(b.y) - a.y;
        return h == 0 ? int64_t(0) : (int64_t(b.x) - a.x) / h;
    };
    const int64_t s01 = slope(p0, p1), s02 = slope(p0, p2), s12 = slope(p1, p2);
    // Each row is worked out from the edge's start, not from the row before, so skipping rows
    // above the surface changes nothing. An edge 7 across and 3 down has slope 2 and passes x
    // offsets 0, 2, 4 and 6.
    auto xAt = [](Point from, int64_t s, int64_t row) { return Narrow(from.x + s * (row - from.y)); };

    // Only the rows on the surface are visited.
    const int64_t top = std::max<int64_t>(p0.y, 0);
    const int64_t bottom = std::min<int64_t>(p2.y, int64_t(surface.Height()) - 1);
    for (int64_t row = top; row <= bottom; ++row) {
        const int32_t edge = row <= p1.y ? xAt(p0, s01, row) : xAt(p1, s12, row);
        // HLine orders its ends itself, so the middle point may lie on either side of the long
        // edge.
        HLine(surface, Point{edge, int32_t(row)}, xAt(p0, s02, row), colour, 255);
    }
}
