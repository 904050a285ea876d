/*
 * Puts a fog of corner points through reveals, hides, dimmings, resets, saves and loads, and
 * compares its answers with counts or grids worked out separately. The points carry a border of 16
 * on each side, so cell (x, y) rests on points x + 16 and x + 17 across, y + 16 and y + 17 down. A
 * point is unexplored, explored or in sight, and a cell is hidden or unexplored only when none of
 * its corners says otherwise. Later tests cover what must follow each change of the points: the
 * column ranges kept for rows and bands, and the passing over of a repeated reveal.
 */
#include "game/model/world/FogMap.h"

#include "vuvoz/base/SpanList.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Goes through the whole point grid, border included, so the counts expected by the tests take in
// points outside the map's own cells.
int CountPoints(const FogMap& fog, uint8_t value)
{
    int n = 0;
    const ByteGrid& points = fog.Points();
    for (int y = 0; y < points.Height(); ++y)
        for (int x = 0; x < points.Width(); ++x)
            n += points.At(x, y) == value ? 1 : 0;
    return n;
}

TEST(FogMap, NewFogIsAllUnexploredWithItsBorder)
{
    FogMap fog;
    ASSERT_TRUE(fog.Init(36, 36, true));
    // 36 cells with 16 border points on each side: 36 + 2 * 16 = 68.
    EXPECT_EQ(fog.Points().Width(), 68);
    EXPECT_EQ(fog.Points().Height(), 68);
    EXPECT_EQ(CountPoints(fog, FogMap::Unexplored), 68 * 68);
    for (int y = 0; y < 36; y += 7)
        for (int x = 0; x < 36; x += 5) {
            EXPECT_TRUE(fog.IsCellHidden(x, y));
            EXPECT_TRUE(fog.IsCellUnexplored(x, y));
        }
    FogMap bad;
    EXPECT_FALSE(bad.Init(0, 10, true));
    EXPECT_FALSE(bad.Init(10, -1, true));
}

TEST(FogMap, RadiusZeroRevealsOneCellAndSoftensItsNeighbours)
{
    FogMap fog;
    ASSERT_TRUE(fog.Init(36, 36, true));
    // Radius 0 is the centre cell alone, which puts its four corners in sight.
    fog.ApplySpans(0, 0, 0, false);
    uint8_t unexplored = 0;
    uint8_t hidden = 0;
    EXPECT_TRUE(fog.GetCellMasks(0, 0, unexplored, hidden));
    EXPECT_EQ(unexplored, 0);
    EXPECT_EQ(hidden, 0);
    // Cell (1, 0) shares its two left corners with the revealed cell, so only its right ones stay
    // set: 6 is bits 1 and 2. The call answers false here and still writes both masks.
    EXPECT_FALSE(fog.GetCellMasks(1, 0, unexplored, hidden));
    EXPECT_EQ(unexplored, 6);
    EXPECT_EQ(hidden, 6);
    // Two clear corners are enough to make (1, 0) neither hidden nor unexplored, while (2, 0)
    // touches no revealed point.
    EXPECT_FALSE(fog.IsCellHidden(1, 0));
    EXPECT_FALSE(fog.IsCellUnexplored(1, 0));
    EXPECT_TRUE(fog.IsCellHidden(2, 0));
    EXPECT_EQ(CountPoints(fog, FogMap::InSight), 4);
}

// Every corner of every cell within the disc of a radius, clipped to the grid, and nothing else.
TEST(FogMap, DiscsOfEachRadiusAtEdgesAndCorners)
{
    struct Case {
        int32_t x, y;
        int radius;
    };
    // Besides centres well inside, there are centres on the edges, centres outside the cells such
    // as (-3, 7) and (7, 20), and radii larger than the 16 by 16 map, so the spans are clipped on
    // each side.
    const Case cases[] = {{8, 8, 0},  {8, 8, 1},  {8, 8, 3},  {0, 0, 2},  {15, 15, 2}, {0, 15, 4},
                          {15, 0, 5}, {-3, 7, 4}, {7, 20, 6}, {8, 8, 17}, {0, 0, 40}};
    for (const Case& c : cases) {
        FogMap fog;
        ASSERT_TRUE(fog.Init(16, 16, true));
        fog.ApplySpans(c.x, c.y, c.radius, false);
        // The expected grid takes its spans from the same kind of disc, so this test checks where
        // the corners land and how they are clipped, not the shape of the disc.
        const SpanList disc = SpanList::MakeShape(SpanList::ShapeDisc, c.radius);
        ByteGrid expected;
        ASSERT_TRUE(expected.Init(48, 48));
        expected.Fill(0);
        for (int i = 0; i < disc.Count(); ++i)
            for (int col = disc.At(i).first; col <= disc.At(i).last; ++col)
                for (int cy = 0; cy < 2; ++cy)
                    for (int cx = 0; cx < 2; ++cx) {
                        // A cell marks the points on both its sides: centre (8, 8) with radius 0
                        // gives 24 and 25 across and down. Neighbouring cells mark shared corners
                        // twice, with the same value.
                        const int gx = c.x + col + 16 + cx;
                        const int gy = c.y + disc.At(i).row + 16 + cy;
                        if (expected.Contains(gx, gy))
                            expected.At(gx, gy) = 2;
                    }
        for (int gy = 0; gy < 48; ++gy)
            for (int gx = 0; gx < 48; ++gx)
                ASSERT_EQ(fog.PointAt(gx, gy), expected.At(gx, gy))
                    << "centre " << c.x << "," << c.y << " radius " << c.radius << " point " << gx << "," << gy;
    }
}

TEST(FogMap, FarCentresAndHugeRadiiWriteNothingOutside)
{
    FogMap fog;
    ASSERT_TRUE(fog.Init(8, 8, true));
    // At the ends of the 32-bit range, adding the radius or the border in 32 bits would overflow
    // and could land back inside the grid.
    fog.ApplySpans(INT32_MAX, INT32_MAX, 3, false);
    fog.ApplySpans(INT32_MIN, 0, 3, false);
    fog.ApplySpans(100, 100, 5, false);
    EXPECT_EQ(CountPoints(fog, FogMap::InSight), 0);
    fog.ApplySpans(4, 4, 1000, false);  // the whole grid, clipped
    // 8 + 2 * 16 = 40 points a side, so the border is revealed along with the cells.
    EXPECT_EQ(CountPoints(fog, FogMap::InSight), 40 * 40);
    EXPECT_FALSE(fog.IsCellHidden(-16, -16));  // a border cell counts as seen once revealed
    FogMap fresh;
    ASSERT_TRUE(fresh.Init(8, 8, true));
    EXPECT_TRUE(fresh.IsCellHidden(-16, -16));
    EXPECT_FALSE(fresh.IsCellHidden(-40, 3));  // no corner inside the grid: no bit is set
}

TEST(FogMap, DimmingHidesButKeepsExploredWithFogModeOnly)
{
    for (bool fogMode : {true, false}) {
        FogMap fog;
        ASSERT_TRUE(fog.Init(16, 16, fogMode));
        fog.ApplySpans(5, 5, 2, false);
        fog.DimVisible();
        EXPECT_EQ(fog.IsCellHidden(5, 5), fogMode);
        EXPECT_FALSE(fog.IsCellUnexplored(5, 5));
        // The disc of radius 2 has rows of 3, 5, 5, 5 and 3 cells, whose corners make point rows
        // of 4, 6, 6, 6, 6 and 4: 32 in all. Without fog mode they stay in sight.
        EXPECT_EQ(CountPoints(fog, FogMap::InSight), fogMode ? 0 : 32);
    }
}

TEST(FogMap, DimmingReachesEveryPointInSightWhereverItCameFrom)
{
    // Reveals far apart, at the edges, over several days, and points in sight read from a saved fog.
    FogMap fog;
    ASSERT_TRUE(fog.Init(40, 30, true));
    for (int day = 0; day < 3; ++day) {
        // The first disc lies wholly in the border, the second runs over the far corner, and the
        // third grows from radius 0 to 2. A dimming that went through the map's cells alone would
        // leave points lit.
        fog.ApplySpans(-10 + day, 2, 3, false);
        fog.ApplySpans(39, 29 - day, 5, false);
        fog.ApplySpans(20, 15, day, false);
        ASSERT_GT(CountPoints(fog, FogMap::InSight), 0);
        fog.DimVisible();
        EXPECT_EQ(CountPoints(fog, FogMap::InSight), 0) << "day " << day;
    }
    const int explored = CountPoints(fog, FogMap::Explored);
    MemoryStream saved;
    // These points come into sight without ApplySpans, so the dimming has to learn of them from
    // Load. One in three of the 72 * 62 = 4464 points is lit, which makes 1488.
    for (int64_t i = 0; i < fog.Points().CellCount(); ++i)
        saved.WriteU8(i % 3 == 0 ? FogMap::InSight : FogMap::Unexplored);
    saved.Rewind();
    ASSERT_TRUE(fog.Load(saved));
    const int lit = CountPoints(fog, FogMap::InSight);
    fog.DimVisible();
    EXPECT_EQ(CountPoints(fog, FogMap::InSight), 0);
    // The load also replaced the points explored earlier, so the explored ones are now exactly
    // those that were lit.
    EXPECT_EQ(CountPoints(fog, FogMap::Explored), lit);
    EXPECT_GT(explored, 0);
}

// Whole passes skip the cells outside a row's explored (or, with fog mode, lit) columns: every such cell
// must be unexplored (hidden), whatever reveals, hides, dimmings and loads came before.
TEST(FogMap, CellsOutsideTheKeptColumnsAreUnexploredOrHidden)
{
    constexpr int32_t W = 90;
    constexpr int32_t H = 50;
    for (bool fogMode : {false, true}) {
        FogMap first;
        FogMap loaded;
        // The check below reads through this pointer, so it can later be turned on the loaded fog.
        FogMap* current = &first;
        ASSERT_TRUE(first.Init(W, H, fogMode));
        int skipped = 0;
        // A failed ASSERT in here leaves only the lambda; the steps after the call still run.
        const auto check = [&](const char* step) {
            const FogMap& fog = *current;
            for (int32_t y = 0; y < H; ++y) {
                const FogMap::PointColumns explored = fog.ExploredCells(y);
                const FogMap::PointColumns unhidden = fog.UnhiddenCells(y);
                for (int32_t x = 0; x < W; ++x) {
                    // A range may be wider than the explored ground but not narrower: cells inside
                    // it are not checked, while one outside it with an explored corner would be
                    // missed by a whole pass.
                    if (x < explored.first || x > explored.last) {
                        ++skipped;
                        ASSERT_TRUE(fog.IsCellUnexplored(x, y)) << step << " at " << x << "," << y;
                    }
                    if (x < unhidden.first || x > unhidden.last) {
                        ASSERT_TRUE(fog.IsCellHidden(x, y)) << step << " at " << x << "," << y << " fog " << fogMode;
                    }
                    // A band's columns must enclose those of each of its rows, or a pass that goes
                    // by bands would drop cells that a row still keeps.
                    const FogMap::PointColumns band = fog.UnhiddenCellsOfBand(y >> FogMap::BandShift);
                    if (x < band.first || x > band.last) {
                        ASSERT_TRUE(x < unhidden.first || x > unhidden.last) << step << " band at " << x << "," << y;
                    }
                }
            }
        };
        check("new");
        EXPECT_EQ(skipped, W * H);  // nothing explored: no cell is read
        FogMap& fog = first;
        fog.ApplySpans(10, 10, 3, false);
        fog.ApplySpans(-2, 30, 4, false);
        fog.ApplySpans(W - 1, H - 1, 2, false);
        check("reveals at the edges");
        // The new fog alone added 4500 to the count, which would meet the bound below by itself.
        skipped = 0;
        check("again");
        // More than 3375 of the 4500 cells must fall outside the ranges. Without this bound,
        // ranges as wide as the map would pass every check above.
        EXPECT_GT(skipped, W * H * 3 / 4);  // the rows hold little explored ground
        // Rows 0-31 saw only the reveals at (10, 10) and (-2, 30): their band ends short of the far side.
        EXPECT_LT(fog.UnhiddenCellsOfBand(0).last, 20);
        // The reveal at (89, 49) falls in this band and reaches the last column.
        EXPECT_GT(fog.UnhiddenCellsOfBand(1).last, 80);
        fog.DimVisible();
        fog.ApplySpans(60, 20, 5, false);
        check("dimmed, then a reveal elsewhere");
        fog.ApplySpans(60, 20, 2, true);
        check("a hide");
        MemoryStream saved;
        ASSERT_TRUE(fog.Save(saved));
        // This fog starts as Unwritten and is asked nothing until Load has given it its points.
        ASSERT_TRUE(loaded.Init(W, H, fogMode, FogMap::Start::Unwritten));
        saved.Rewind();
        ASSERT_TRUE(loaded.Load(saved));
        current = &loaded;
        check("loaded");
        loaded.DimVisible();
        check("loaded and dimmed");
        loaded.MarkAllUnexplored();
        // The farthest cell from (45, 25) is (0, 0), about 51.5 away, so radius 60 covers the
        // whole map and the ranges must grow from nothing to full width.
        loaded.ApplySpans(45, 25, 60, false);
        check("all unexplored, then everything revealed");
    }
}

// A reveal repeated while nothing lowered a point is passed over; after a dimming, a hide, a reset or a
// load the same reveal must write again.
TEST(FogMap, ARepeatedRevealWritesAgainOnceAPointWasLowered)
{
    // An unexplored fog saved for the "loaded" case, of the same size as the fogs below so that
    // Load finds a byte for each point.
    MemoryStream saved;
    {
        FogMap blank;
        ASSERT_TRUE(blank.Init(20, 20, false));
        ASSERT_TRUE(blank.Save(saved));
    }
    struct Case {
        const char* name;
        bool fogMode;
        void (*lower)(FogMap&, MemoryStream&);
    };
    // DimVisible lowers points only in fog mode, so the first case turns it on.
    const Case cases[] = {
        {"dimmed", true, [](FogMap& fog, MemoryStream&) { fog.DimVisible(); }},
        {"hidden", false, [](FogMap& fog, MemoryStream&) { fog.ApplySpans(8, 8, 2, true); }},
        {"reset", false, [](FogMap& fog, MemoryStream&) { fog.MarkAllUnexplored(); }},
        {"loaded", false,
         [](FogMap& fog, MemoryStream& stream) {
             stream.Rewind();
             ASSERT_TRUE(fog.Load(stream));
         }},
    };
    for (const Case& c : cases) {
        FogMap fog;
        ASSERT_TRUE(fog.Init(20, 20, c.fogMode));
        fog.ApplySpans(8, 8, 3, false);
        // This is the repeat that may be passed over; whatever the fog remembers from it must be
        // dropped by the lowering that follows.
        fog.ApplySpans(8, 8, 3, false);
        const int lit = CountPoints(fog, FogMap::InSight);
        c.lower(fog, saved);
        fog.ApplySpans(8, 8, 3, false);
        // A reveal wrongly passed over leaves the centre lowered, and one written only in part
        // leaves the count short of what was lit before.
        EXPECT_EQ(fog.PointAt(8 + FogMap::Border, 8 + FogMap::Border), FogMap::InSight) << c.name;
        EXPECT_EQ(CountPoints(fog, FogMap::InSight), lit) << c.name;
        EXPECT_FALSE(fog.IsCellUnexplored(8, 8)) << c.name;
        EXPECT_FALSE(fog.IsCellHidden(8, 8)) << c.name;
    }
}

TEST(FogMap, HidingResetsCornersToUnexplored)
{
    FogMap fog;
    ASSERT_TRUE(fog.Init(16, 16, true));
    fog.ApplySpans(8, 8, 4, false);
    // With true as the last argument the spans hide. This disc covers columns 6 to 10 in row 8, so
    // (10, 8) loses all its corners, while (12, 8) rests on columns 12 and 13 and keeps those of
    // the wider reveal.
    fog.ApplySpans(8, 8, 2, true);
    EXPECT_TRUE(fog.IsCellUnexplored(8, 8));
    EXPECT_TRUE(fog.IsCellUnexplored(10, 8));
    EXPECT_FALSE(fog.IsCellHidden(12, 8));
}

TEST(FogMap, SavedPointsReadBackAndBadBytesAreRefused)
{
    FogMap fog;
    ASSERT_TRUE(fog.Init(4, 3, true));
    // The three calls leave all the values in the grid: explored from the dimmed disc, in sight
    // from the last cell, unexplored elsewhere.
    fog.ApplySpans(1, 1, 1, false);
    fog.DimVisible();
    fog.ApplySpans(3, 2, 0, false);
    MemoryStream stream;
    ASSERT_TRUE(fog.Save(stream));
    // One byte for each point and nothing more: (4 + 32) * (3 + 32) = 1260.
    EXPECT_EQ(stream.Size(), 36u * 35u);

    FogMap copy;
    ASSERT_TRUE(copy.Init(4, 3, true));
    stream.Rewind();
    ASSERT_TRUE(copy.Load(stream));
    for (int gy = 0; gy < 35; ++gy)
        for (int gx = 0; gx < 36; ++gx)
            ASSERT_EQ(copy.PointAt(gx, gy), fog.PointAt(gx, gy));

    // A value above 2 or a short stream leaves the fog as it was.
    MemoryStream bad;
    // The bad byte comes after 100 good ones, so a load that stored points as it read them would
    // already have changed the copy.
    for (uint32_t i = 0; i < 36u * 35u; ++i)
        bad.WriteU8(i == 100 ? 3 : 2);
    bad.Rewind();
    EXPECT_FALSE(copy.Load(bad));
    MemoryStream shortStream;
    // One byte of the 1260 needed. Point (0, 0) is unexplored in the copy, so a 2 stored there
    // would show below.
    shortStream.WriteU8(2);
    shortStream.Rewind();
    EXPECT_FALSE(copy.Load(shortStream));
    for (int gy = 0; gy < 35; ++gy)
        for (int gx = 0; gx < 36; ++gx)
            ASSERT_EQ(copy.PointAt(gx, gy), fog.PointAt(gx, gy));
}

// The saved points are every point as the fog holds it, after each kind of change, whichever columns a
// row has explored; a stream that cannot be written to refuses the save.
TEST(FogMap, TheSavedBytesAreEveryPointAsHeld)
{
    constexpr int32_t W = 90;
    constexpr int32_t H = 50;
    for (bool fogMode : {false, true}) {
        FogMap fog;
        FogMap loaded;
        ASSERT_TRUE(fog.Init(W, H, fogMode));
        ASSERT_TRUE(loaded.Init(W, H, fogMode, FogMap::Start::Unwritten));
        const auto check = [](const FogMap& held, const char* step) {
            MemoryStream saved;
            saved.WriteU8(7);  // the records before the fog in a save
            ASSERT_TRUE(held.Save(saved)) << step;
            const ByteGrid& points = held.Points();
            // The leading byte must survive, so Save has to write on from the stream's position.
            // 122 * 82 = 10004 points make 10005 bytes.
            ASSERT_EQ(saved.Size(), 1u + static_cast<uint32_t>(points.CellCount())) << step;
            for (size_t i = 0; i < static_cast<size_t>(points.CellCount()); ++i)
                ASSERT_EQ(saved.Data()[1 + i], points.Cells()[i]) << step << " at point " << i;
        };
        check(fog, "new");
        fog.ApplySpans(10, 10, 3, false);
        fog.ApplySpans(-2, 30, 4, false);
        // The centre (91, 49) is past the last column, 89, but the disc reaches back to column 86.
        fog.ApplySpans(W + 1, H - 1, 5, false);
        check(fog, "reveals at the edges");
        fog.DimVisible();
        fog.ApplySpans(60, 20, 5, false);
        check(fog, "dimmed, then a reveal elsewhere");
        fog.ApplySpans(60, 20, 2, true);
        check(fog, "a hide");
        MemoryStream saved;
        ASSERT_TRUE(fog.Save(saved));
        saved.Rewind();
        ASSERT_TRUE(loaded.Load(saved));
        check(loaded, "loaded");
        loaded.MarkAllUnexplored();
        check(loaded, "all unexplored");
        loaded.ApplySpans(45, 25, 60, false);
        check(loaded, "everything revealed");

        MemoryStream borrowed;
        const uint8_t bytes[4] = {};
        borrowed.Attach(bytes, sizeof bytes);
        EXPECT_FALSE(fog.Save(borrowed));
    }
}

}  // namespace
