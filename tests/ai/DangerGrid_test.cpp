#include "game/ai/DangerGrid.h"

#include <gtest/gtest.h>

namespace {

// Cells are recorded only where written: each write makes at most its own tile, every other cell reads
// NoDanger, and an emptied grid keeps its tiles' memory for the next writes.
TEST(DangerGrid, TilesAreMadeWhereCellsAreWrittenAndKeptWhenEmptied)
{
    DangerGrid grid;
    grid.Reset(200, 130);
    struct Write {
        MapPoint cell;
        uint8_t value;
    } writes[] = {{{0, 0}, 1}, {{63, 63}, 2}, {{64, 63}, 3}, {{199, 129}, 4}, {{5, 2}, 5}};
    for (const Write& w : writes) {
        uint8_t* at = grid.At(w.cell);
        ASSERT_NE(at, nullptr);
        *at = w.value;
    }
    EXPECT_EQ(grid.TilesInUse(), 3u);
    size_t recorded = 0;
    for (int32_t y = -1; y <= 130; ++y)
        for (int32_t x = -1; x <= 200; ++x)
            recorded += grid.Get({x, y}) != NoDanger ? 1 : 0;
    EXPECT_EQ(recorded, 5u);
    for (const Write& w : writes)
        EXPECT_EQ(grid.Get(w.cell), w.value);

    const uint8_t* first = grid.At({0, 0});
    grid.Empty();
    EXPECT_EQ(grid.TilesInUse(), 0u);
    for (const Write& w : writes)
        EXPECT_EQ(grid.Get(w.cell), NoDanger);
    // The first tile made again is the memory of the first one before.
    EXPECT_EQ(grid.At({70, 70}), first + (70 - 64) * 64 + (70 - 64));
    EXPECT_EQ(grid.Get({70, 70}), NoDanger);
    EXPECT_EQ(grid.Get({0, 0}), NoDanger);
}

TEST(DangerGrid, CellsOutsideTheMapAndGridsWithoutCellsReadNoDanger)
{
    DangerGrid grid;
    EXPECT_EQ(grid.Get({0, 0}), NoDanger);
    EXPECT_EQ(grid.At({0, 0}), nullptr);
    grid.Reset(10, 10);
    for (MapPoint outside : {MapPoint{-1, 0}, MapPoint{0, -1}, MapPoint{10, 0}, MapPoint{0, 10}}) {
        EXPECT_EQ(grid.At(outside), nullptr);
        EXPECT_EQ(grid.Get(outside), NoDanger);
    }
    ASSERT_NE(grid.At({9, 9}), nullptr);
    *grid.At({9, 9}) = 0;
    grid.Reset(0, 4);
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.At({0, 0}), nullptr);
    EXPECT_EQ(grid.Get({9, 9}), NoDanger);
}

}  // namespace
