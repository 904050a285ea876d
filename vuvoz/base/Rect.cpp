#include "vuvoz/base/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Wide = int64_t;

int32_t Narrow(Wide v)
{
    return static_cast<int32_t>(std::clamp<Wide>(v, INT32_MIN, INT32_MAX));
}

Wide RightOf(const Rect& r)
{
    return Wide(r.x) + r.w - 1;
}
Wide BottomOf(const Rect& r)
{
    return Wide(r.y) + r.h - 1;
}

}  // namespace

bool RectsIntersect(const Rect& a, const Rect& b)
{
    Wide ow = std::min(RightOf(a), RightOf(b)) - std::max<Wide>(a.x, b.x) + 1;
    Wide oh = std::min(BottomOf(a), BottomOf(b)) - std::max<Wide>(a.y, b.y) + 1;
    return ow > 0 && oh > 0;
}

bool IntersectRect(Rect& out, const Rect& a, const Rect& b)
{
    Wide ow = std::min(RightOf(a), RightOf(b)) - std::max<Wide>(a.x, b.x) + 1;
    Wide oh = std::min(BottomOf(a), BottomOf(b)) - std::max<Wide>(a.y, b.y) + 1;
    if (ow <= 0 || oh <= 0)
        return false;
    out = Rect{std::max(a.x, b.x), std::max(a.y, b.y), Narrow(ow), Narrow(oh)};
    return true;
}

bool ClipRect(Rect& rect, const Rect& bounds)
{
    if (rect.x < bounds.x) {
        Wide cut = Wide(bounds.x) - rect.x;
        if (cut > rect.w)
            return false;
        rect.x = bounds.x;
        rect.w = Narrow(rect.w - cut);
    }
    if (rect.y < bounds.y) {
        Wide cut = Wide(bounds.y) - rect.y;
        if (cut > rect.h)
            return false;
        rect.y = bounds.y;
        rect.h = Narrow(rect.h - cut);
    }
    if (RightOf(bounds) < RightOf(rect)) {
        Wide over = RightOf(rect) - RightOf(bounds);
        if (over > rect.w)
            return false;
        rect.w = Narrow(rect.w - over);
    }
    if (BottomOf(bounds) < BottomOf(rect)) {
        Wide over = BottomOf(rect) - BottomOf(bounds);
        if (over > rect.h)
            return false;
        rect.h = Narrow(rect.h - over);
    }
    return rect.w != 0 && rect.h != 0;
}

bool ClipBlitRects(Rect& dst, const Rect& dstBounds, Rect& src, const Rect& srcBounds)
{
    if (!RectsIntersect(dst, dstBounds) || !RectsIntersect(src, srcBounds))
        return false;
    Wide dx = dst.x, dy = dst.y, sx = src.x, sy = src.y;
    Wide w = src.w, h = src.h;
    // Source left and top.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // Source right and bottom.
    if (sx + w > srcBounds.w)
        w = Wide(srcBounds.w) - sx;
    if (sy + h > srcBounds.h)
        h = Wide(srcBounds.h) - sy;
    // Destination left and top.
    if (dx < dstBounds.x) {
        Wide d = dstBounds.x - dx;
        dx = dstBounds.x;
        w -= d;
        sx += d;
    }
    if (dy < dstBounds.y) {
        Wide d = dstBounds.y - dy;
        dy = dstBounds.y;
        h -= d;
        sy += d;
    }
    // Destination right and bottom.
    Wide dRight = Wide(dstBounds.x) + dstBounds.w;
    Wide dBottom = Wide(dstBounds.y) + dstBounds.h;
    if (dx + w > dRight)
        w = dRight - dx;
    if (dy + h > dBottom)
        h = dBottom - dy;
    // Written back even when nothing remains; callers draw nothing then.
    dst.x = Narrow(dx);
    dst.y = Narrow(dy);
    src.x = Narrow(sx);
    src.y = Narrow(sy);
    if (w <= 0 || h <= 0)
        return false;
    dst.w = src.w = Narrow(w);
    dst.h = src.h = Narrow(h);
    return true;
}

namespace {

// A span at position `at` across the axis, from a0 to a1 along it; lo..hi and acrossLo..acrossHi are
// the rect's inclusive ranges. The ends are clamped into lo..hi; true when they differ.
bool ClipSpan(int32_t at, int32_t& a0, int32_t& a1, int32_t lo, int32_t hi, int32_t acrossLo, int32_t acrossHi)
{
    if (at < acrossLo || at > acrossHi)
        return false;
    a0 = std::max(lo, std::min(a0, hi));
    a1 = std::max(lo, std::min(a1, hi));
    return a0 != a1;
}

}  // namespace

bool ClipRowSpan(Point& start, int32_t& x1, const Rect& rect)
{
    return ClipSpan(start.y, start.x, x1, rect.x, Narrow(RightOf(rect)), rect.y, Narrow(BottomOf(rect)));
}

bool ClipColumnSpan(Point& start, int32_t& y1, const Rect& rect)
{
    return ClipSpan(start.x, start.y, y1, rect.y, Narrow(BottomOf(rect)), rect.x, Narrow(RightOf(rect)));
}

bool ClampPointToRect(Point& point, const Rect& rect)
{
    point.x = std::max(rect.x, std::min(point.x, Narrow(RightOf(rect))));
    point.y = std::max(rect.y, std::min(point.y, Narrow(BottomOf(rect))));
    return true;
}

namespace {

enum : int {
    CodeBottom = 1,
    CodeTop = 2,
    CodeRight = 4,
    CodeLeft = 8
};

int RegionCode(Wide x, Wide y, Wide left, Wide right, Wide top, Wide bottom)
{
    int code = 0;
    if (x < left)
        code |= CodeLeft;
    else if (x > right)
        code |= CodeRight;
    if (y < top)
        code |= CodeTop;
    else if (y > bottom)
        code |= CodeBottom;
    return code;
}

}  // namespace

bool ClipLine(Point& p0, Point& p1, const Rect& rect)
{
    const Wide left = rect.x, right = RightOf(rect), top = rect.y, bottom = BottomOf(rect);
    Wide x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    int c0 = RegionCode(x0, y0, left, right, top, bottom);
    int c1 = RegionCode(x1, y1, left, right, top, bottom);
    // Each pass puts one point on an edge; a handful of passes always settles it, the bound only
    // guards against a degenerate rect.
    for (int pass = 0; pass < 16; ++pass) {
        if ((c0 | c1) == 0) {
            p0 = Point{Narrow(x0), Narrow(y0)};
            p1 = Point{Narrow(x1), Narrow(y1)};
            return true;
        }
        if ((c0 & c1) != 0)
            return false;
        bool first = c0 != 0;
        Wide& x = first ? x0 : x1;
        Wide& y = first ? y0 : y1;
        int code = first ? c0 : c1;
        Wide dx = x1 - x0;
        Wide dy = y1 - y0;
        // Products of two 33-bit differences fit in 64 bits. A zero divisor cannot occur: a point
        // outside an edge whose partner shares its column would share that region bit.
        if (code & CodeLeft) {
            y += dy * (left - x) / dx;
            x = left;
        } else if (code & CodeRight) {
            y += dy * (right - x) / dx;
            x = right;
        } else if (code & CodeTop) {
            x += dx * (top - y) / dy;
            y = top;
        } else {
            x += dx * (bottom - y) / dy;
            y = bottom;
        }
        int recomputed = RegionCode(x, y, left, right, top, bottom);
        (first ? c0 : c1) = recomputed;
    }
    return false;
}

void PlaceRect(Rect& out, Size size, int32_t ax, int32_t ay, int32_t aw, int32_t ah, uint32_t flags)
{
    Wide x, y;
    if (flags & AlignLeft)
        x = ax;
    else if (flags & AlignRight)
        x = Wide(ax) + aw - size.w;
    else
        x = Wide(ax) + (aw >> 1) - (size.w >> 1);
    if (flags & AlignTop)
        y = ay;
    else if (flags & AlignBottom)
        y = Wide(ay) + ah - size.h;
    else
        y = Wide(ay) + (ah >> 1) - (size.h >> 1);
    out = Rect{Narrow(x), Narrow(y), size.w, size.h};
}

namespace {

// a = p0 - centre, d = p1 - p0: A = d.d, B = 2 d.a, D = a.a - r^2.
template <typename N>
bool SegmentHits(N ax, N ay, N dx, N dy, N r)
{
    N a = dx * dx + dy * dy;
    N b = 2 * (dx * ax + dy * ay);
    N d = ax * ax + ay * ay - r * r;
    if (b > 0)
        return d < 0;  // the closest approach lies before p0
    if (-b < 2 * a)
        return 4 * a * d - b * b < 0;  // within the segment
    return a + b + d < 0;  // beyond p1
}

}  // namespace

bool SegmentHitsCircle(int32_t cx, int32_t cy, int32_t r, Point p0, Point p1)
{
    // The terms need up to 2 x 33 bits and 4AD about 4 x 33: exact in 128 bits while the differences
    // stay below 2^30 (every battle coordinate does), in long double beyond that.
    const Wide ax = Wide(p0.x) - cx, ay = Wide(p0.y) - cy;
    const Wide dx = Wide(p1.x) - p0.x, dy = Wide(p1.y) - p0.y;
    const Wide limit = Wide(1) << 30;
    bool small = std::llabs(ax) < limit && std::llabs(ay) < limit && std::llabs(dx) < limit && std::llabs(dy) < limit &&
        std::llabs(Wide(r)) < limit;
    if (small) {
        __extension__ typedef __int128 Big;
        return SegmentHits<Big>(ax, ay, dx, dy, r);
    }
    using Real = long double;
    return SegmentHits<Real>(Real(ax), Real(ay), Real(dx), Real(dy), Real(r));
}
