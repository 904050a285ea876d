#include "game/model/world/PassGrid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every cell of the grid as At answers it, with the stored rows' bytes read straight beside it.
void ExpectCells(const PassGrid& grid, int32_t top, int32_t bottom, const std::vector<std::pair<int32_t, int32_t>>& set,
                 const char* step)
{
    for (int32_t y = 0; y < grid.Height(); ++y) {
        ASSERT_EQ(grid.RowStored(y), y >= top && y <= bottom) << step << " row " << y;
        for (int32_t x = 0; x < grid.Width(); ++x) {
            bool written = false;
            for (const auto& [sx, sy] : set)
                written |= sx == x && sy == y;
            const uint8_t expected = written ? uint8_t{7} : PassUnexplored;
            ASSERT_EQ(grid.At(x, y), expected) << step << " at " << x << "," << y;
            if (grid.RowStored(y)) {
                ASSERT_EQ(grid.Bytes().At(x, y), expected) << step << " at " << x << "," << y;
            }
        }
    }
}

// Rows outside the band answer PassUnexplored; each StoreRows widens the band over the rows asked for and
// every row between, those taken in holding PassUnexplored and the cells written before keeping theirs.
TEST(PassGrid, RowsOutsideTheBandAnswerUnexplored)
{
    PassGrid grid;
    ASSERT_TRUE(grid.Init(5, 12));
    EXPECT_EQ(grid.Width(), 5);
    EXPECT_EQ(grid.Height(), 12);
    ExpectCells(grid, 0, -1, {}, "fresh");

    struct Step {
        int32_t top;
        int32_t bottom;
        int32_t bandTop;
        int32_t bandBottom;
        const char* name;
    };
    const Step steps[] = {
        {4, 5, 4, 5, "a first band"},
        {5, 4, 4, 5, "an empty range"},
        {4, 4, 4, 5, "a row stored already"},
        {8, 9, 4, 9, "below, with the rows between"},
        {2, 2, 2, 9, "above, with the row between"},
        {-3, 0, 0, 9, "clipped at the top"},
        {11, 20, 0, 11, "clipped at the bottom"},
        {-5, -1, 0, 11, "wholly outside"},
    };
    std::vector<std::pair<int32_t, int32_t>> written;
    for (const Step& s : steps) {
        grid.StoreRows(s.top, s.bottom);
        ExpectCells(grid, s.bandTop, s.bandBottom, written, s.name);
        // A cell of the band's last row written now is kept by every later widening.
        grid.Set(1, s.bandBottom, 7);
        grid.Row(s.bandTop)[3] = 7;
        written.emplace_back(1, s.bandBottom);
        written.emplace_back(3, s.bandTop);
    }

    ASSERT_TRUE(grid.Init(5, 12));
    ExpectCells(grid, 0, -1, {}, "sized again");
    grid.StoreRows(7, 7);
    ExpectCells(grid, 7, 7, {}, "a band after sizing again");
}

TEST(PassGrid, ASizeThatCannotBeHadLeavesAnEmptyGrid)
{
    for (const auto& [width, height] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{1 << 14, 1 << 14}}) {
        PassGrid grid;
        EXPECT_FALSE(grid.Init(width, height)) << width << " x " << height;
        EXPECT_EQ(grid.Width(), 0);
        EXPECT_EQ(grid.Height(), 0);
        grid.StoreRows(0, 3);
        EXPECT_FALSE(grid.RowStored(0));
    }
}

}  // namespace
