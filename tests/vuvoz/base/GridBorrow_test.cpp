// A grid that borrows its cells: it reads and writes them where they lie, never frees them, and keeps
// their lender told which grid holds them and when they are given back.

#include "vuvoz/base/Grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class CountingLender final : public Grid<uint32_t>::Lender {
public:
    void HeldBy(Grid<uint32_t>& grid) override
    {
        holder = &grid;
        ++held;
    }
    void Returned() override
    {
        holder = nullptr;
        ++returned;
    }

    Grid<uint32_t>* holder = nullptr;
    int held = 0;
    int returned = 0;
};

}  // namespace

TEST(GridBorrow, BorrowedCellsAreUsedInPlaceAndGivenBackNotFreed)
{
    std::vector<uint32_t> room(12, 5u);
    CountingLender lender;
    {
        Grid<uint32_t> grid;
        ASSERT_TRUE(grid.Borrow(4, 3, room.data(), lender));
        EXPECT_TRUE(grid.IsBorrowed());
        EXPECT_EQ(grid.Cells(), room.data());
        EXPECT_EQ(lender.holder, &grid);
        grid.At(3, 2) = 9;
        EXPECT_EQ(room[11], 9u);
        grid.Fill(7);
        EXPECT_EQ(room[0], 7u);
        EXPECT_EQ(lender.returned, 0);
    }
    // Destroyed: given back once; the vector's memory frees itself (ASan reports a free of it otherwise).
    EXPECT_EQ(lender.returned, 1);
    EXPECT_EQ(lender.holder, nullptr);
    EXPECT_EQ(room[5], 7u);

    // Free and a new Init give them back too; the grid then owns what Init gave it.
    for (const bool byInit : {false, true}) {
        Grid<uint32_t> grid;
        ASSERT_TRUE(grid.Borrow(4, 3, room.data(), lender));
        const int before = lender.returned;
        if (byInit) {
            ASSERT_TRUE(grid.Init(2, 2));
            EXPECT_FALSE(grid.IsBorrowed());
            EXPECT_NE(grid.Cells(), room.data());
        } else {
            grid.Free();
            EXPECT_FALSE(grid.HasCells());
        }
        EXPECT_EQ(lender.returned, before + 1) << byInit;
        EXPECT_EQ(lender.holder, nullptr) << byInit;
    }
}

TEST(GridBorrow, MovesAndSwapsNameTheNewHolder)
{
    std::vector<uint32_t> room(6, 1u);
    CountingLender lender;
    Grid<uint32_t> first;
    ASSERT_TRUE(first.Borrow(3, 2, room.data(), lender));
    Grid<uint32_t> second(static_cast<Grid<uint32_t>&&>(first));
    EXPECT_EQ(lender.holder, &second);
    EXPECT_FALSE(first.HasCells());
    Grid<uint32_t> owner;
    ASSERT_TRUE(owner.Init(5, 5));
    owner.Fill(3);
    std::swap(owner, second);
    EXPECT_EQ(lender.holder, &owner);
    EXPECT_EQ(owner.Cells(), room.data());
    EXPECT_EQ(second.At(4, 4), 3u);
    EXPECT_EQ(lender.returned, 0);
    // Moving owned cells onto the borrowing grid gives the borrowed ones back first.
    owner = static_cast<Grid<uint32_t>&&>(second);
    EXPECT_EQ(lender.returned, 1);
    EXPECT_EQ(lender.holder, nullptr);
    EXPECT_FALSE(owner.IsBorrowed());
    EXPECT_EQ(owner.At(4, 4), 3u);
}

TEST(GridBorrow, OwnCopiesTheCellsAndGivesThemBack)
{
    std::vector<uint32_t> room(768 * 4);
    for (size_t i = 0; i < room.size(); ++i)
        room[i] = static_cast<uint32_t>(i * 2654435761u);
    CountingLender lender;
    Grid<uint32_t> grid;
    ASSERT_TRUE(grid.Borrow(768, 4, room.data(), lender));
    ASSERT_TRUE(grid.Own());
    EXPECT_FALSE(grid.IsBorrowed());
    EXPECT_NE(grid.Cells(), room.data());
    EXPECT_EQ(lender.returned, 1);
    EXPECT_EQ(lender.holder, nullptr);
    room.assign(room.size(), 0);
    EXPECT_EQ(grid.At(767, 3), static_cast<uint32_t>((3 * 768 + 767) * 2654435761u));
    // Owning cells already, there is nothing to do.
    const uint32_t* const cells = grid.Cells();
    EXPECT_TRUE(grid.Own());
    EXPECT_EQ(grid.Cells(), cells);
    EXPECT_EQ(lender.returned, 1);
}

TEST(GridBorrow, CellsThatCannotBeBorrowedAreRefused)
{
    alignas(4) uint8_t bytes[4 * 8 + 4] = {};
    CountingLender lender;
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        void* cells;
    };
    const Case cases[] = {
        {"cells off their alignment", 2, 2, bytes + 1},
        {"cells three bytes off", 2, 2, bytes + 3},
        {"no cells", 2, 2, nullptr},
        {"no width", 0, 2, bytes},
        {"a negative height", 2, -1, bytes},
        {"more cells than any grid", 1 << 14, 1 << 13, bytes},
    };
    for (const Case& c : cases) {
        Grid<uint32_t> grid;
        ASSERT_TRUE(grid.Init(3, 3));
        EXPECT_FALSE(grid.Borrow(c.width, c.height, static_cast<uint32_t*>(c.cells), lender)) << c.what;
        EXPECT_FALSE(grid.HasCells()) << c.what;
        EXPECT_EQ(grid.Width(), 0) << c.what;
        EXPECT_EQ(lender.held, 0) << c.what;
    }
    Grid<uint32_t> grid;
    EXPECT_TRUE(grid.Borrow(2, 2, reinterpret_cast<uint32_t*>(bytes + 4), lender));
}
