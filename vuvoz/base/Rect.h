#pragma once

// The small integer geometry under every drawing routine and the toolkit's layout: points, sizes,
// rectangles, the clipping of rects, spans, lines and blit pairs against bounds, placement by
// alignment flags, and a segment-against-circle test. Pure arithmetic; nothing allocates. Edges are
// computed in 64 bits so that rects near the i32 limits clip without overflow.

#include <climits>
#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int32_t w = 0;
    int32_t h = 0;

    constexpr bool operator==(const Size&) const = default;
};

// Values of the wide arithmetic below, saturated into an i32.
constexpr int32_t Clamp32(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// {x, y, w, h}; the right column x + w - 1 and the bottom row y + h - 1 are inside the rect. A rect
// whose w or h is 0 is empty.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    constexpr bool operator==(const Rect&) const = default;

    Rect& Set(int32_t nx, int32_t ny, int32_t nw, int32_t nh)
    {
        x = nx;
        y = ny;
        w = nw;
        h = nh;
        return *this;
    }
    // A negative n shrinks.
    Rect& Inflate(int32_t n) { return InflateSides(n, n, n, n); }
    Rect& Deflate(int32_t n) { return DeflateSides(n, n, n, n); }
    Rect& InflateSides(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        x = Clamp32(int64_t(x) - l);
        y = Clamp32(int64_t(y) - t);
        w = Clamp32(int64_t(w) + l + r);
        h = Clamp32(int64_t(h) + t + b);
        return *this;
    }
    Rect& DeflateSides(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        return InflateSides(Clamp32(-int64_t(l)), Clamp32(-int64_t(t)), Clamp32(-int64_t(r)), Clamp32(-int64_t(b)));
    }

    // Last column and row inside (edges of rects near the i32 limits saturate).
    constexpr int32_t Right() const { return Clamp32(int64_t(x) + w - 1); }
    constexpr int32_t Bottom() const { return Clamp32(int64_t(y) + h - 1); }
    constexpr bool IsEmpty() const { return w <= 0 || h <= 0; }
    constexpr Point Origin() const { return Point{x, y}; }
    constexpr Size GetSize() const { return Size{w, h}; }
};

// The library's "none" values. A point is compared with InvalidPoint on both coordinates, a rect with
// NullRect on all four fields; one field off makes an ordinary value.
inline constexpr Point InvalidPoint{32767, 32767};
inline constexpr Size InvalidSize{65535, 65535};
inline constexpr Rect NullRect{32767, 32767, 65535, 65535};

// Placement bits of PlaceRect; an axis with neither of its bits is centred; left beats right and top
// beats bottom when both are set.
enum AlignFlags : uint32_t {
    AlignNone = 0,
    AlignTop = 1,
    AlignRight = 2,
    AlignBottom = 4,
    AlignLeft = 8,
};

// True and out = a ∩ b when they share a pixel; false and out untouched otherwise.
bool IntersectRect(Rect& out, const Rect& a, const Rect& b);
bool RectsIntersect(const Rect& a, const Rect& b);
// Cuts rect to bounds; true when something remains.
bool ClipRect(Rect& rect, const Rect& bounds);
// Brings a source rect and the place of its top-left corner in the destination (dst.x, dst.y) to the
// visible part; on true both rects have the same size and pixel (i, j) of src lands on (i, j) of dst.
// srcBounds are the whole source image (only their w and h count).
bool ClipBlitRects(Rect& dst, const Rect& dstBounds, Rect& src, const Rect& srcBounds);
// Row span {x0, y} .. x1 clamped into the rect; true when the clamped ends differ.
bool ClipRowSpan(Point& start, int32_t& x1, const Rect& rect);
// Column span {x, y0} .. y1 clamped into the rect; true when the clamped ends differ.
bool ClipColumnSpan(Point& start, int32_t& y1, const Rect& rect);
// Moves the point into the rect; always true.
bool ClampPointToRect(Point& point, const Rect& rect);
// Region-code clipping of the segment p0-p1 to the rect's inclusive edges; true when part remains.
bool ClipLine(Point& p0, Point& p1, const Rect& rect);
// The size placed in the area {ax, ay, aw, ah} by the alignment flags; it may stick out of the area.
void PlaceRect(Rect& out, Size size, int32_t ax, int32_t ay, int32_t aw, int32_t ah, uint32_t flags);
// True when the segment p0-p1 comes closer than r to the centre; points on the circle do not count.
bool SegmentHitsCircle(int32_t cx, int32_t cy, int32_t r, Point p0, Point p1);
