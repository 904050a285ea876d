/*
 * Checks the rectangle helpers: resizing, overlap, clipping of rects, blits, spans and lines,
 * placement in an area, and a segment against a circle. Most tests walk a table of literal inputs
 * and results, copying each input first because the helpers change their arguments in place. Two
 * rules recur: a rect's last column is x + w - 1, and coordinates near the 32-bit limits must give
 * the right answer instead of wrapping. Where a helper reports that nothing is left, most tests do
 * not look at what it wrote.
 */
#include "vuvoz/base/Rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const Rect Screen{0, 0, 320, 240};

TEST(Rect, InPlaceChanges)
{
    // Each call below works on a copy, Rect(r), so every expectation starts from {10, 20, 30, 40}.
    // The sides are given as left, top, right, bottom: inflating by 1, 2, 3, 4 moves x to 9 and y
    // to 18, and grows w by 1 + 3 to 34 and h by 2 + 4 to 46.
    Rect r;
    EXPECT_EQ(r.Set(10, 20, 30, 40), (Rect{10, 20, 30, 40}));
    EXPECT_EQ(Rect(r).Inflate(2), (Rect{8, 18, 34, 44}));
    EXPECT_EQ(Rect(r).Inflate(-2), (Rect{12, 22, 26, 36}));
    EXPECT_EQ(Rect(r).Deflate(5), (Rect{15, 25, 20, 30}));
    EXPECT_EQ(Rect(r).InflateSides(1, 2, 3, 4), (Rect{9, 18, 34, 46}));
    EXPECT_EQ(Rect(r).DeflateSides(1, 2, 3, 4), (Rect{11, 22, 26, 34}));
    // The edges are inclusive: 10 + 30 - 1 is 39.
    EXPECT_EQ(r.Right(), 39);
    EXPECT_EQ(r.Bottom(), 59);
    // Near the i32 limits the edges saturate instead of overflowing.
    Rect edge{INT32_MAX - 1, INT32_MIN, 5, 5};
    EXPECT_EQ(edge.Right(), INT32_MAX);
    EXPECT_EQ(Rect(edge).Inflate(10).x, INT32_MAX - 11);
    EXPECT_EQ(Rect(edge).Inflate(10).y, INT32_MIN);
    // The width would be 5 + 2 * 2^31, so it stops at the largest value.
    EXPECT_EQ(Rect(edge).Deflate(INT32_MIN).w, INT32_MAX);  // deflating by a negative grows
}

TEST(Rect, NoneValues)
{
    // The "none" values are ordinary numbers, and a rect is null only when all four fields match.
    // One differing field makes it a normal rect.
    EXPECT_EQ(InvalidPoint, (Point{32767, 32767}));
    EXPECT_EQ(InvalidSize, (Size{65535, 65535}));
    EXPECT_EQ(NullRect, (Rect{32767, 32767, 65535, 65535}));
    EXPECT_NE((Rect{32767, 32767, 65535, 65534}), NullRect);
    EXPECT_NE((Point{32767, 0}), InvalidPoint);
}

TEST(Rect, IntersectAndOverlap)
{
    struct Case {
        Rect a, b;
        bool hit;
        Rect out;
    };
    // Overlap needs at least one shared cell, so rects that only touch do not count, nor does an
    // empty one. In the last row the first rect's right edge lies beyond INT32_MAX; the second
    // ends just before INT32_MAX - 2, which leaves 3 columns from INT32_MAX - 5.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},  // touching at an edge
        {{0, 0, 10, 10}, {0, 10, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true, {9, 9, 1, 1}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, {2, 2, 3, 3}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, false, {}},  // empty
        {{INT32_MAX - 5, 0, 100, 10}, {INT32_MAX - 10, 0, 8, 10}, true, {INT32_MAX - 5, 0, 3, 10}},
    };
    for (const Case& c : cases) {
        // Filled with -1 so that a write on a miss would show.
        Rect out{-1, -1, -1, -1};
        EXPECT_EQ(RectsIntersect(c.a, c.b), c.hit);
        EXPECT_EQ(IntersectRect(out, c.a, c.b), c.hit);
        if (c.hit) {
            EXPECT_EQ(out, c.out);
        } else {
            EXPECT_EQ(out, (Rect{-1, -1, -1, -1}));  // untouched
        }
    }
}

TEST(Rect, ClipRectTable)
{
    struct Case {
        Rect in;
        bool kept;
        Rect out;
    };
    // The first two rows sit on either side of the limit: a width of 5 from -5 ends at column -1
    // and is dropped, while a width of 6 keeps column 0. In the last row INT32_MIN + INT32_MAX is
    // -1, so that rect also ends left of the screen.
    const Case cases[] = {
        {{-5, 0, 5, 10}, false, {}},
        {{-5, 0, 6, 10}, true, {0, 0, 1, 10}},
        {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {{310, 230, 20, 20}, true, {310, 230, 10, 10}},
        {{320, 0, 5, 5}, false, {}},
        {{-10, -10, 400, 300}, true, {0, 0, 320, 240}},
        {{0, -3, 10, 3}, false, {}},
        {{INT32_MIN, 0, INT32_MAX, 10}, false, {}},
    };
    for (const Case& c : cases) {
        Rect r = c.in;
        EXPECT_EQ(ClipRect(r, Screen), c.kept) << c.in.x << "," << c.in.y;
        if (c.kept) {
            EXPECT_EQ(r, c.out);
        }
    }
}

TEST(Rect, ClipBlitRects)
{
    struct Case {
        int32_t x, y;
        Rect src;
        Size image;
        bool kept;
        Rect dstOut, srcOut;
    };
    // Whatever is cut from one rect must be cut from the other, or the image would shift. In the
    // first row 3 columns fall off the left, so the source starts at x 3 and 7 columns remain, and
    // only rows 238 and 239 are left of the height. In the third, 4 rows fall off the top, so the
    // source y goes from 2 to 6.
    const Case cases[] = {
        {-3, 238, {0, 0, 10, 10}, {10, 10}, true, {0, 238, 7, 2}, {3, 0, 7, 2}},
        {5, 6, {0, 0, 10, 10}, {10, 10}, true, {5, 6, 10, 10}, {0, 0, 10, 10}},
        {315, -4, {2, 2, 8, 8}, {10, 10}, true, {315, 0, 5, 4}, {2, 6, 5, 4}},
        // a source rect hanging off the image is cut to the image
        {0, 0, {-2, 5, 20, 20}, {10, 10}, true, {2, 0, 10, 5}, {0, 5, 10, 5}},
        {320, 0, {0, 0, 10, 10}, {10, 10}, false, {}, {}},
        {-10, 0, {0, 0, 10, 10}, {10, 10}, false, {}, {}},
        {0, 0, {10, 0, 5, 5}, {10, 10}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // The destination reaches from the start point to the screen's far corner, so the source
        // size is what limits the blit when it is smaller.
        Rect dst{c.x, c.y, 320 - c.x, 240 - c.y};
        Rect src = c.src;
        EXPECT_EQ(ClipBlitRects(dst, Screen, src, Rect{0, 0, c.image.w, c.image.h}), c.kept) << c.x << "," << c.y;
        if (c.kept) {
            EXPECT_EQ(dst, c.dstOut);
            EXPECT_EQ(src, c.srcOut);
        }
    }
}

TEST(Rect, ClipSpans)
{
    struct Case {
        int32_t x0, y, x1;
        bool kept;
        int32_t outX0, outX1;
    };
    // The ends are clamped to columns 0 to 319, and the span is kept only if the start is still
    // below the end. So -10..0 becomes 0..0 and is dropped, and 400..500 collapses to 319..319. A
    // row outside the screen drops the span as well.
    const Case rows[] = {
        {-10, 5, 0, false, 0, 0},    {3, 5, 3, false, 3, 3},         {3, 5, 4, true, 3, 4},
        {-10, 5, 400, true, 0, 319}, {400, 5, 500, false, 319, 319}, {3, -1, 10, false, 3, 10},
        {3, 240, 10, false, 3, 10},
    };
    for (const Case& c : rows) {
        Point start{c.x0, c.y};
        int32_t x1 = c.x1;
        EXPECT_EQ(ClipRowSpan(start, x1, Screen), c.kept);
        // The ends are compared for dropped spans too, unlike in the other clipping tests.
        EXPECT_EQ(start.x, c.outX0);
        EXPECT_EQ(x1, c.outX1);
        // The same case turned on its side.
        Point colStart{c.y, c.x0};
        int32_t y1 = c.x1;
        Rect tall{0, 0, 240, 320};
        EXPECT_EQ(ClipColumnSpan(colStart, y1, tall), c.kept);
        EXPECT_EQ(colStart.y, c.outX0);
        EXPECT_EQ(y1, c.outX1);
    }
}

TEST(Rect, ClampPoint)
{
    // Clamping lands on the last cell inside, so y becomes 239 and not 240.
    Point p{-5, 500};
    EXPECT_TRUE(ClampPointToRect(p, Screen));
    EXPECT_EQ(p, (Point{0, 239}));
    Point q{100, 100};
    ClampPointToRect(q, Screen);
    EXPECT_EQ(q, (Point{100, 100}));
}

TEST(Rect, ClipLineTable)
{
    const Rect box{0, 0, 11, 11};  // edges 0 and 10
    struct Case {
        Point p0, p1;
        bool kept;
        Point q0, q1;
    };
    // Cut ends must stay on the original line: from (-4, 2) to (4, 10) the slope is 1, so the line
    // enters at x 0 with y 6. The last row spans 2^32 - 1 columns, a difference that does not fit
    // in 32 signed bits.
    const Case cases[] = {
        {{2, 2}, {8, 8}, true, {2, 2}, {8, 8}},
        {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
        {{5, -5}, {5, 15}, true, {5, 0}, {5, 10}},
        {{-10, -10}, {20, 20}, true, {0, 0}, {10, 10}},
        {{-5, -5}, {-1, 20}, false, {}, {}},
        {{11, 0}, {20, 10}, false, {}, {}},
        {{-4, 2}, {4, 10}, true, {0, 6}, {4, 10}},
        {{-20, 30}, {30, -20}, true, {0, 10}, {10, 0}},
        {{INT32_MIN, 5}, {INT32_MAX, 5}, true, {0, 5}, {10, 5}},
    };
    for (const Case& c : cases) {
        Point p0 = c.p0, p1 = c.p1;
        EXPECT_EQ(ClipLine(p0, p1, box), c.kept) << c.p0.x << "," << c.p0.y;
        if (c.kept) {
            EXPECT_EQ(p0, c.q0);
            EXPECT_EQ(p1, c.q1);
        }
    }
}

TEST(Rect, PlaceRectTable)
{
    struct Case {
        uint32_t flags;
        Rect out;
    };
    // Left wins over right and top over bottom when both are set. With no flag the rect is
    // centred, and the expected values match half the area less half the size, each rounded down:
    // 5 - 3 = 2 across and 5 - 2 = 3 down. Halving the difference instead would give 1 and 2.
    const Case cases[] = {
        {0, {2, 3, 7, 5}},
        {AlignLeft, {0, 3, 7, 5}},
        {AlignRight, {3, 3, 7, 5}},
        {AlignRight | AlignLeft, {0, 3, 7, 5}},
        {AlignTop, {2, 0, 7, 5}},
        {AlignBottom, {2, 5, 7, 5}},
        {AlignTop | AlignBottom | AlignRight, {3, 0, 7, 5}},
    };
    for (const Case& c : cases) {
        Rect out;
        PlaceRect(out, Size{7, 5}, 0, 0, 10, 10, c.flags);
        EXPECT_EQ(out, c.out) << c.flags;
    }
    // Halving is an arithmetic shift, toward minus infinity.
    Rect out;
    // Half of -3 rounds down to -2, and taking off 1 for half the size gives -3. Rounding toward
    // zero would give -2.
    PlaceRect(out, Size{3, 3}, 0, 0, -3, -3, 0);
    EXPECT_EQ(out, (Rect{-3, -3, 3, 3}));
    // Sticking out of the area is allowed.
    PlaceRect(out, Size{20, 2}, 0, 0, 10, 10, 0);
    // Half of 10 less half of 20.
    EXPECT_EQ(out.x, -5);
}

TEST(Rect, SegmentHitsCircleTable)
{
    struct Case {
        Point p0, p1;
        bool hit;
    };
    // Circle at (0, 0) with radius 5.
    const Case cases[] = {
        {{-10, 0}, {10, 0}, true},  // through the centre
        {{-10, 4}, {10, 4}, true},  // closest 4
        {{-10, 5}, {10, 5}, false},  // tangent: on the circle does not count
        {{-10, 6}, {10, 6}, false}, {{3, 0}, {3, 0}, true},  // a point: strictly inside
        {{5, 0}, {5, 0}, false},  // a point on the circle
        {{6, 0}, {20, 0}, false},  // closest approach before p0, p0 outside
        {{4, 0}, {20, 0}, true},  // p0 inside
        {{-20, 0}, {-6, 0}, false},  // closest beyond p1
        {{-20, 0}, {-4, 0}, true},  // p1 inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentHitsCircle(0, 0, 5, c.p0, c.p1), c.hit) << c.p0.x << "," << c.p0.y << " " << c.p1.x;
}

// With 32-bit products 4AD and B^2 overflowed for coordinates of a few thousand.
TEST(Rect, SegmentHitsCircleIsExactForLargeCoordinates)
{
    // At x 50000 the segment is at y 50002.5, well within the radius of 10, while the next one
    // passes 20 away. The last two run over the whole 32-bit range, where the squared length is
    // close to 2^64 and exceeds a signed 64-bit integer.
    EXPECT_TRUE(SegmentHitsCircle(50000, 50000, 10, Point{0, 50000}, Point{100000, 50005}));
    EXPECT_FALSE(SegmentHitsCircle(50000, 50000, 10, Point{0, 50020}, Point{100000, 50020}));
    EXPECT_TRUE(SegmentHitsCircle(0, 0, 1000000, Point{INT32_MIN, 0}, Point{INT32_MAX, 0}));
    EXPECT_FALSE(SegmentHitsCircle(0, 0, 1000, Point{INT32_MIN, 2000}, Point{INT32_MAX, 2000}));
}

}  // namespace
