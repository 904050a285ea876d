/*
 * Checks the lists of row spans that describe brush-like shapes around a centre at (0, 0).
 * MakeShape turns a shape code and a radius into 2 * radius + 1 spans, ordered from row -radius to
 * row radius, and gives an empty list for input it does not accept. Small discs are compared with
 * written-out rows, large ones by their symmetry.
 */
#include "vuvoz/base/SpanList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Half-widths of rows -r..r for each radius.
struct DiscCase {
    int radius;
    std::vector<int> halfWidths;
};

TEST(SpanList, DiscsOfSmallRadiiMatchTheirRows)
{
    // Radius 2 reads as five rows, -2 to 2, where the outer two run from -1 to 1 and the inner
    // three from -2 to 2.
    const DiscCase cases[] = {
        {0, {0}},
        {1, {0, 1, 0}},
        {2, {1, 2, 2, 2, 1}},
        {3, {1, 2, 3, 3, 3, 2, 1}},
        {4, {1, 3, 3, 4, 4, 4, 3, 3, 1}},
        {5, {2, 3, 4, 5, 5, 5, 5, 5, 4, 3, 2}},
    };
    for (const DiscCase& c : cases) {
        const SpanList disc = SpanList::MakeShape(SpanList::ShapeDisc, c.radius);
        // Must stop the test on a mismatch, because the loop indexes halfWidths by the span count.
        ASSERT_EQ(disc.Count(), 2 * c.radius + 1) << c.radius;
        for (int i = 0; i < disc.Count(); ++i) {
            const Span& span = disc.At(i);
            EXPECT_EQ(span.row, i - c.radius);
            EXPECT_EQ(span.first, -c.halfWidths[static_cast<size_t>(i)]) << "radius " << c.radius << " row " << i;
            EXPECT_EQ(span.last, c.halfWidths[static_cast<size_t>(i)]) << "radius " << c.radius << " row " << i;
        }
    }
}

TEST(SpanList, LargeDiscsAreSymmetricAndWriteEveryRow)
{
    // Each row is paired with the one at the same distance from the other end: at radius 40, index
    // 0 pairs with index 80.
    for (int radius : {6, 7, 16, 40, 127}) {
        const SpanList disc = SpanList::MakeShape(SpanList::ShapeDisc, radius);
        ASSERT_EQ(disc.Count(), 2 * radius + 1);
        for (int i = 0; i < disc.Count(); ++i) {
            const Span& span = disc.At(i);
            const Span& mirror = disc.At(disc.Count() - 1 - i);
            EXPECT_EQ(span.row, i - radius);
            EXPECT_EQ(span.first, -span.last);
            EXPECT_EQ(mirror.row, -span.row);
            EXPECT_EQ(mirror.last, span.last);
            EXPECT_GE(span.last, 0);
            EXPECT_LE(span.last, radius);
        }
        EXPECT_EQ(disc.At(radius).last, radius);  // the middle row spans the whole diameter
    }
}

TEST(SpanList, SquaresHaveFullRows)
{
    const SpanList square = SpanList::MakeShape(SpanList::ShapeSquare, 3);
    ASSERT_EQ(square.Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(square.At(i), (Span{static_cast<int16_t>(i - 3), -3, 3}));
}

TEST(SpanList, UnknownShapesAndBadRadiiAreEmpty)
{
    // Neither 2 nor -1 is a shape code, and the radii lie one step outside the accepted range at
    // each end.
    EXPECT_TRUE(SpanList::MakeShape(2, 3).IsEmpty());
    EXPECT_TRUE(SpanList::MakeShape(-1, 3).IsEmpty());
    EXPECT_TRUE(SpanList::MakeShape(SpanList::ShapeDisc, -1).IsEmpty());
    EXPECT_TRUE(SpanList::MakeShape(SpanList::ShapeSquare, SpanList::MaxRadius + 1).IsEmpty());
}

TEST(SpanList, ResizeGrowsWithZeroSpansAndShrinks)
{
    // A radius of 1 gives three spans, so growing to five leaves indices 3 and 4 to be filled with
    // zeros while the old spans stay. A negative count is refused and the list keeps its size.
    SpanList list = SpanList::MakeShape(SpanList::ShapeSquare, 1);
    EXPECT_TRUE(list.Resize(5));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.At(0), (Span{-1, -1, 1}));
    EXPECT_EQ(list.At(3), (Span{0, 0, 0}));
    EXPECT_EQ(list.At(4), (Span{0, 0, 0}));
    EXPECT_TRUE(list.Resize(1));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Resize(-1));
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
