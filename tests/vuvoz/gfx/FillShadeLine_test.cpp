// Fills, shades, gradients, lines, frames and triangles checked on pixels.
#include "tests/vuvoz/gfx/DrawTestSupport.h"

#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

using namespace drawtest;

// Draws with fills, shades, gradients, lines, frames and triangles on small surfaces of known
// content, then compares pixels with written tables or with a second drawing. Tables fix the
// rounding of the colour arithmetic and the ends of each span. Where a table would be too long, a
// clipped or reordered drawing is held against a whole one. Every test builds its own surfaces,
// but some draw several times on one, so a later count there includes what earlier calls left.
// Backgrounds are chosen so that a missed or stray pixel shows.
TEST(Fill, ColourArithmeticTable)
{
    struct Case {
        const char* what;
        uint16_t background;
        void (*draw)(Surface&);
        uint16_t expected;
    };
    // Fractions are cut, not rounded: 31 * 128 / 256 is 15.5 and gives 15, and 63 * 64 / 256 is
    // 15.75 and gives 15. The 75 darkening gives 22 from 31, the sum of a cut half and a cut
    // quarter (15 + 7), where a single 31 * 3 / 4 would give 23. Grey lifts black to (3, 7, 3),
    // and pure green ends at the same grey as white. Alpha 255 must reach the exact colour, which
    // dividing by 256 alone would miss.
    const Case cases[] = {
        {"fill opaque", Black, [](Surface& s) { Fill(s, 0x1234, 255); }, 0x1234},
        {"fill opaque, both bytes alike", Black, [](Surface& s) { Fill(s, 0x5A5A, 255); }, 0x5A5A},
        {"fill alpha 128 toward white", Black, [](Surface& s) { Fill(s, White, 128); }, MakeRgb565(15, 31, 15)},
        {"only the low byte of an alpha counts", Black, [](Surface& s) { Fill(s, White, 255 + 256); }, White},
        {"fill alpha 0 leaves it", 0x4321, [](Surface& s) { Fill(s, White, 0); }, 0x4321},
        {"fill alpha 255 toward black", White, [](Surface& s) { Fill(s, Black, 255); }, Black},
        {"fade 0x100 is black", White, [](Surface& s) { Fade(s, 0x100); }, Black},
        {"fade 255 changes nothing", White, [](Surface& s) { Fade(s, 255); }, White},
        {"fade 128 keeps about half", White, [](Surface& s) { Fade(s, 128); }, MakeRgb565(15, 31, 15)},
        {"darken 50 of white", White, [](Surface& s) { DarkenRect50(s, s.Bounds()); }, MakeRgb565(15, 31, 15)},
        {"darken 75 of white", White, [](Surface& s) { DarkenRect75(s, s.Bounds()); }, MakeRgb565(22, 46, 22)},
        {"grey of white", White, [](Surface& s) { GreyRect(s, s.Bounds()); }, MakeRgb565(18, 38, 18)},
        {"grey of black", Black, [](Surface& s) { GreyRect(s, s.Bounds()); }, MakeRgb565(3, 7, 3)},
        {"grey of pure green", MakeRgb565(0, 63, 0), [](Surface& s) { GreyRect(s, s.Bounds()); },
         MakeRgb565(15 + 3, 31 + 7, 15 + 3)},
        {"rect alpha 64 toward white", Black, [](Surface& s) { FillRect(s, s.Bounds(), White, 64); },
         MakeRgb565(7, 15, 7)},
    };
    // A fresh surface for each case keeps one operation's rounding out of the next. Checking all
    // 12 pixels also catches a fill that stops short or skips an odd one.
    for (const Case& c : cases) {
        Surface s = MakeSurface(4, 3, c.background);
        c.draw(s);
        for (uint32_t i = 0; i < s.PixelCount(); ++i)
            ASSERT_EQ(s.Pixels()[i], c.expected)
                << c.what << ": got " << Channels(s.Pixels()[i]) << ", want " << Channels(c.expected);
    }
}

TEST(Fill, RectsAreCutToTheSurface)
{
    // The expected rectangle is written by hand rather than computed, so the clipping under test
    // is not checked against a copy of itself.
    struct Case {
        Rect rect;
        Rect filled;  // empty: nothing
    };
    // A rect starting at x 20 lies just past the last column, 19, and draws nothing. The one at
    // INT32_MIN / 2 ends near 1073741823 and so covers the surface, and the last one has its right
    // edge at exactly INT32_MAX. An edge sum that wrapped would turn these into wrong rectangles.
    const Case cases[] = {
        {{-10, -10, 5, 5}, {0, 0, 0, 0}},
        {{-10, -10, 15, 15}, {0, 0, 5, 5}},
        {{18, 8, 10, 10}, {18, 8, 2, 2}},
        {{20, 0, 5, 5}, {0, 0, 0, 0}},
        {{3, 2, 0, 4}, {0, 0, 0, 0}},
        {{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX}, {0, 0, 20, 10}},
        {{INT32_MAX - 5, 0, 5, 5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // 255 asks for an opaque fill and 200 for a blended one, and both must cut the rectangle
        // alike.
        for (uint32_t alpha : {255u, 200u}) {
            Surface s = MakeSurface(20, 10, Black);
            FillRect(s, c.rect, White, alpha);
            // The darkening starts from white because halving black leaves black, which would hide
            // whether a pixel was touched.
            Surface d = MakeSurface(20, 10, White);
            DarkenRect50(d, c.rect);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 20; ++x) {
                    // With an empty filled rectangle, x < 0 + 0 fails for every column, so the
                    // same expression then demands an untouched surface.
                    const bool inside = x >= c.filled.x && x < c.filled.x + c.filled.w && y >= c.filled.y &&
                        y < c.filled.y + c.filled.h;
                    EXPECT_EQ(s.At(x, y) != Black, inside) << x << ", " << y;
                    EXPECT_EQ(d.At(x, y) != White, inside) << x << ", " << y;
                }
            }
        }
    }
}

TEST(Gradient, ThreeColumnsFromBlackToWhite)
{
    // 0x1111 is none of the three expected colours, so a column left undrawn fails the check.
    Surface s = MakeSurface(3, 1, 0x1111);
    GradientRectH(s, Rect{0, 0, 3, 1}, Black, White);
    EXPECT_EQ(s.At(0, 0), Black);
    EXPECT_EQ(s.At(1, 0), MakeRgb565(15, 31, 15));
    EXPECT_EQ(s.At(2, 0), White);
}

TEST(Gradient, ClippedGradientsShowTheUncutColours)
{
    // Red falls from 31 to 2 while green and blue rise, so the steps are tested in both directions
    // at once.
    const uint16_t from = MakeRgb565(31, 0, 4), to = MakeRgb565(2, 63, 30);
    using Gradient = void (*)(Surface&, const Rect&, uint16_t, uint16_t);
    for (const Gradient gradient : {&GradientRectH, &GradientRectV}) {
        SCOPED_TRACE(gradient == &GradientRectH ? "horizontal" : "vertical");
        Surface whole = MakeSurface(40, 40, Black);
        gradient(whole, Rect{0, 0, 40, 40}, from, to);
        Surface cut = MakeSurface(30, 30, Black);
        // Pixel (0, 0) of the cut surface is step 10 of a gradient 40 long. Starting the gradient
        // again at the clipped edge would put the start colour there and fail.
        gradient(cut, Rect{-10, -10, 40, 40}, from, to);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(cut.At(x, y), whole.At(x + 10, y + 10)) << x << ", " << y;
        if (gradient == &GradientRectV) {
            EXPECT_EQ(whole.At(5, 0), from);
            EXPECT_EQ(whole.At(5, 39), to);
        }
    }
}

TEST(Gradient, OnePixelLongGradientsTakeTheStartColour)
{
    Surface s = MakeSurface(4, 4, Black);
    // A length of one leaves no distance between start and end, so a step divided by length - 1
    // would divide by zero. The start colour is the pinned answer, down column 1 and across two
    // pixels of row 3.
    GradientRectH(s, Rect{1, 0, 1, 4}, 0x1234, 0xFFFF);
    GradientRectV(s, Rect{2, 3, 2, 1}, 0x4321, 0xFFFF);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(s.At(1, y), 0x1234);
    EXPECT_EQ(s.At(2, 3), 0x4321);
    EXPECT_EQ(s.At(3, 3), 0x4321);
    EXPECT_EQ(CountNot(s, Black), 6);
}

TEST(Gradient, RowsWiderThanTheScreenAreDrawnWhole)
{
    // Pure red cannot occur in a black-to-white gradient, so every pixel it keeps was left out.
    Surface s = MakeSurface(400, 2, 0xF800);
    GradientRectH(s, s.Bounds(), Black, White);
    EXPECT_EQ(s.At(0, 1), Black);
    EXPECT_EQ(s.At(399, 1), White);
    EXPECT_EQ(CountNot(s, 0xF800), 800);
}

TEST(Lines, SpansAndTheirPinnedEnds)
{
    // The two directions treat their ends differently: a horizontal span includes both, a vertical
    // one leaves out the larger, and equal ends draw nothing in either. A vertical end of 500 is
    // clamped to row 19 and then left out, so 17 to 500 draws rows 17 and 18 only.
    struct Case {
        const char* what;
        bool vertical;
        Point start;
        int32_t end;
        std::set<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {"vline to its own row draws nothing", true, {5, 10}, 10, {}},
        {"vline one row down draws one pixel", true, {5, 10}, 11, {{5, 10}}},
        {"vline leaves out its larger end", true, {5, 14}, 10, {{5, 10}, {5, 11}, {5, 12}, {5, 13}}},
        {"vline clamped at the bottom leaves out the last row", true, {2, 17}, 500, {{2, 17}, {2, 18}}},
        {"vline left of the surface", true, {-1, 0}, 5, {}},
        {"hline to its own column draws nothing", false, {5, 10}, 5, {}},
        {"hline one column on draws two pixels", false, {5, 10}, 6, {{5, 10}, {6, 10}}},
        {"hline reversed", false, {8, 3}, 6, {{6, 3}, {7, 3}, {8, 3}}},
        {"hline clamped at both ends", false, {-100, 0}, 1000, {}},
        {"hline wholly left", false, {-10, 2}, -1, {}},
        {"hline below the surface", false, {0, 20}, 5, {}},
        {"hline at the extremes", false, {INT32_MIN, 19}, INT32_MAX, {}},
    };
    for (const Case& c : cases) {
        Surface s = MakeSurface(12, 20, Black);
        if (c.vertical)
            VLine(s, c.start, c.end, White, 255);
        else
            HLine(s, c.start, c.end, White, 255);
        std::set<std::pair<int, int>> expected = c.pixels;
        // The full-width rows are added here instead of being listed, and they are found by the
        // text of the case. Rewording either name without changing it here leaves the expected set
        // empty.
        if (std::string(c.what) == "hline clamped at both ends")
            for (int x = 0; x < 12; ++x)
                expected.insert({x, 0});
        if (std::string(c.what) == "hline at the extremes")
            for (int x = 0; x < 12; ++x)
                expected.insert({x, 19});
        EXPECT_EQ(PixelsNot(s, Black), expected) << c.what;
    }
}

TEST(Lines, HorizontalStepsAndVerticalWeighs)
{
    // Alpha 0: the step formula leaves the pixel, the weighted formula still darkens it a step.
    Surface s = MakeSurface(8, 8, White);
    HLine(s, Point{0, 0}, 7, Black, 0);
    VLine(s, Point{0, 2}, 8, Black, 0);
    EXPECT_EQ(s.At(3, 0), White);
    EXPECT_EQ(s.At(0, 4), MakeRgb565(30, 62, 30));
    // The step from 31 toward 0 is -31 * 128 / 256, or -15.5. The expected 15 needs it to go down
    // to -16; cutting toward zero would leave 16.
    HLine(s, Point{0, 1}, 7, Black, 128);
    EXPECT_EQ(s.At(2, 1), MakeRgb565(15, 31, 15));
}

TEST(Lines, FrameRectDrawsTopCornersTwice)
{
    Surface s = MakeSurface(8, 8, Black);
    FrameRect(s, Rect{1, 1, 5, 4}, White, 255);
    std::set<std::pair<int, int>> expected;
    for (int x = 1; x <= 5; ++x) {
        expected.insert({x, 1});
        expected.insert({x, 4});
    }
    for (int y = 1; y <= 4; ++y) {
        expected.insert({1, y});
        expected.insert({5, y});
    }
    EXPECT_EQ(PixelsNot(s, Black), expected);

    Surface a = MakeSurface(8, 8, Black);
    FrameRect(a, Rect{1, 1, 5, 4}, White, 128);
    // Taken from the middle of the top row, away from the sides, so it shows one pass of the
    // horizontal line at half alpha.
    const uint16_t once = a.At(3, 1);
    // The sides leave out their larger end, so the bottom corners get only the bottom row's pass.
    EXPECT_EQ(a.At(1, 4), once) << "bottom corner: once";
    EXPECT_EQ(a.At(5, 4), once);
    EXPECT_NE(a.At(1, 1), once) << "top corner: the row and then the side";
    EXPECT_NE(a.At(5, 1), once);
    EXPECT_EQ(a.At(1, 2), Blend565(Black, White, 128)) << "the sides weigh";

    // A one-pixel frame has equal ends on every side, which draw nothing in either direction. The
    // same surface serves the two frames after it, so the count must stay 0 throughout; the last
    // one's right edge would not fit in an int32_t.
    Surface one = MakeSurface(4, 4, Black);
    FrameRect(one, Rect{1, 1, 1, 1}, White, 255);
    EXPECT_EQ(CountNot(one, Black), 0);
    FrameRect(one, Rect{-3, -3, 2, 2}, White, 255);
    EXPECT_EQ(CountNot(one, Black), 0);
    FrameRect(one, Rect{INT32_MAX - 1, 0, INT32_MAX, 3}, White, 255);
    EXPECT_EQ(CountNot(one, Black), 0);
}

TEST(Lines, BresenhamPixels)
{
    struct Case {
        Point p0, p1;
        std::set<std::pair<int, int>> pixels;
    };
    // Both ends are included, and a line from a point to itself draws that point, unlike HLine and
    // VLine. For (0, 0) to (5, 2) the exact heights are 0.4, 0.8, 1.2 and 1.6, giving rows 0, 1,
    // 1, 2. The reverse gives the same set because no height falls on a half.
    const Case cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{1, 1}, {1, 1}, {{1, 1}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {{0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    };
    for (const Case& c : cases) {
        Surface s = MakeSurface(8, 8, Black);
        Line(s, c.p0, c.p1, White);
        EXPECT_EQ(PixelsNot(s, Black), c.pixels) << c.p0.x << "," << c.p0.y << " to " << c.p1.x << "," << c.p1.y;
    }
}

TEST(Lines, ClippedLinesKeepTheWholeLinesPixels)
{
    // The line from (-100, 5) to (100, 6) climbs one row in 200 columns, around column 0. Starting
    // the error count afresh at the surface's edge would move that step. The last line stays left
    // of column 0 and must draw nothing.
    const std::pair<Point, Point> lines[] = {
        {{-7, -3}, {25, 13}},  {{-30, 40}, {40, -30}}, {{5, -50}, {9, 60}},
        {{-100, 5}, {100, 6}}, {{3, 3}, {40, 4}},      {{-5, -5}, {-1, 20}},
    };
    for (const auto& [p0, p1] : lines) {
        // The same line drawn on a big surface, with its origin moved by (200, 200).
        Surface big = MakeSurface(500, 500, Black);
        // Shifted by 200, every end lies within the 500 by 500 surface, so this drawing needs no
        // clipping and can serve as the reference.
        Line(big, Point{p0.x + 200, p0.y + 200}, Point{p1.x + 200, p1.y + 200}, White);
        Surface small = MakeSurface(16, 12, Black);
        Line(small, p0, p1, White);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(small.At(x, y), big.At(x + 200, y + 200)) << x << ", " << y;
    }
    Surface s = MakeSurface(16, 12, Black);
    // The ends are 4000000000 columns apart, more than an int32_t holds. The next line runs far
    // above the surface, so the count stays at 16.
    Line(s, Point{-2000000000, 5}, Point{2000000000, 5}, White);
    EXPECT_EQ(CountNot(s, Black), 16);
    Line(s, Point{INT32_MIN, INT32_MIN}, Point{INT32_MAX, INT32_MIN}, White);
    EXPECT_EQ(CountNot(s, Black), 16);
    Surface empty;
    // Nothing is asserted: the call only has to return on a surface that was given no size.
    Line(empty, Point{0, 0}, Point{3, 3}, White);
}

TEST(Triangles, AnyPointOrderFillsTheSameRows)
{
    const Point a{2, 1}, b{12, 6}, c{4, 11};
    Surface reference = MakeSurface(16, 16, Black);
    FillTriangle(reference, a, b, c, White);
    // Row 1 is one pixel wide and so draws nothing; the widest row reaches both sides.
    EXPECT_EQ(reference.At(2, 1), Black);
    // Row 6 is halfway down the edge from a to c, at x = 2 + 2 / 2 = 3, and is the row of b at x
    // 12. The triangle's area is 45, so more than 30 pixels is a loose floor.
    EXPECT_EQ(reference.At(3, 6), White);
    EXPECT_EQ(reference.At(11, 6), White);
    EXPECT_EQ(reference.At(13, 6), Black);
    EXPECT_GT(CountNot(reference, Black), 30);
    const Point orders[][3] = {{a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    for (const auto& o : orders) {
        Surface s = MakeSurface(16, 16, Black);
        FillTriangle(s, o[0], o[1], o[2], White);
        EXPECT_TRUE(SamePixels(s, reference));
    }
}

TEST(Triangles, PartlyOutsideAndHugeTrianglesStayOnTheSurface)
{
    Surface s = MakeSurface(10, 10, Black);
    FillTriangle(s, Point{-20, -20}, Point{30, 5}, Point{-20, 30}, White);
    EXPECT_GT(CountNot(s, Black), 50);
    Surface t = MakeSurface(10, 10, Black);
    // The corners are up to 4294967295 apart in each direction. The surface lies well inside the
    // triangle, so an empty result means the edge arithmetic has overflowed.
    FillTriangle(t, Point{INT32_MIN, INT32_MIN}, Point{INT32_MAX, 0}, Point{INT32_MIN, INT32_MAX}, White);
    EXPECT_GT(CountNot(t, Black), 0);
    Surface u = MakeSurface(10, 10, Black);
    FillTriangle(u, Point{0, 3}, Point{5, 3}, Point{9, 3}, White);
    EXPECT_EQ(CountNot(u, Black), 0) << "a flat triangle has no area";
}
