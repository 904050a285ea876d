/*
 * Pins down how the sorted array, the grid and the vector searches behave at their edges: order
 * among equal keys, refused sizes, reused memory, moved-from objects, missing entries. Each test
 * builds its own containers, so no state passes between them and they can run in any order. The
 * fill tests share one templated helper, which repeats the same check for cells of one, two, three
 * and four bytes.
 */
#include "vuvoz/base/Grid.h"
#include "vuvoz/base/SortedArray.h"
#include "vuvoz/base/Vector.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

TEST(SortedArray, EqualKeysKeepTheirInsertionOrder)
{
    SortedArray<char> array;
    // Key first here, while Insert takes the value first. The three entries with key 5 arrive as
    // a, c, e and must stay in that order behind b (3) and d (4), which gives "bdace".
    const std::pair<int32_t, char> inserts[] = {{5, 'a'}, {3, 'b'}, {5, 'c'}, {4, 'd'}, {5, 'e'}};
    for (const auto& [key, value] : inserts)
        EXPECT_TRUE(array.Insert(value, key));
    std::string order;
    for (uint32_t i = 0; i < array.Size(); ++i)
        order += array.ValueAt(i);
    EXPECT_EQ(order, "bdace");
    EXPECT_EQ(array.EntryAt(0).key, 3);
    EXPECT_EQ(array.EntryAt(4).key, 5);
}

TEST(SortedArray, AKeyEqualToTheFirstGoesAfterIt)
{
    SortedArray<int> array;
    array.Insert(1, 2);
    array.Insert(2, 9);
    array.Insert(3, 2);  // equals the first key, larger keys present: after the existing 2
    array.Insert(4, -7);  // below everything: to the front
    array.Insert(5, 2);
    // The keys behind these values are -7, 2, 2, 2, 9, so the values 1, 3, 5 that share key 2
    // appear in the order they were inserted.
    const int expected[] = {4, 1, 3, 5, 2};
    ASSERT_EQ(array.Size(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(array.ValueAt(i), expected[i]) << i;
}

TEST(SortedArray, ManyKeysStaySortedAndStable)
{
    SortedArray<int> array;
    uint32_t seed = 1;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 214013u + 2531011u;
        // The remainder is 0 to 39, so keys run from -20 to 19. With 500 inserts over 40 possible
        // keys, repeats are certain. The value is the insertion number, which lets the check below
        // read the order of arrival from it.
        array.Insert(i, static_cast<int32_t>((seed >> 16) % 40) - 20);
    }
    for (uint32_t i = 1; i < array.Size(); ++i) {
        const auto& previous = array.EntryAt(i - 1);
        const auto& entry = array.EntryAt(i);
        ASSERT_LE(previous.key, entry.key);
        if (previous.key == entry.key) {
            // Strictly less, because no two inserts share a value: among equal keys a later insert
            // must stand further back.
            ASSERT_LT(previous.value, entry.value);
        }
    }
}

TEST(Grid, InitFillAndIndexing)
{
    ByteGrid grid;
    ASSERT_TRUE(grid.Init(3, 2));
    EXPECT_EQ(grid.Width(), 3);
    EXPECT_EQ(grid.Height(), 2);
    grid.Fill(7);
    grid.At(2, 1) = 9;
    EXPECT_EQ(grid.Cells()[1 * 3 + 2], 9);  // row-major
    EXPECT_EQ(grid.Get(0, 0, 0), 7);
    // Valid columns are 0 to 2, so column 3 is just outside and Get hands back its third argument
    // instead of a cell.
    EXPECT_EQ(grid.Get(3, 0, 42), 42);
    EXPECT_EQ(grid.Get(-1, 0, 42), 42);

    ByteGrid other;
    ASSERT_TRUE(other.CopyFrom(grid));
    EXPECT_EQ(other.Width(), 3);
    EXPECT_EQ(other.At(2, 1), 9);
    EXPECT_EQ(other.At(1, 1), 7);
}

namespace {

// A cell whose size is not a power of two, so its pattern does not repeat evenly within a four- or
// eight-byte word. The helper below needs the equality operator to compare cells.
struct ThreeBytes {
    uint8_t a, b, c;
    bool operator==(const ThreeBytes&) const = default;
};

// Fills a grid of each size with each value in turn and checks every cell after each fill, so that a run
// cut short, one too long or a stale cell of the value before shows.
template <class Cell>
void ExpectEveryCellFilled(std::initializer_list<Cell> values)
{
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 5}, {4, 4}, {17, 1}, {1000, 37}, {769, 768}};
    for (const auto& [width, height] : sizes) {
        Grid<Cell> grid;
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // calls for the other cell types still run.
        ASSERT_TRUE(grid.Init(width, height));
        for (const Cell& value : values) {
            grid.Fill(value);
            const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
            // Mismatches are counted and reported once per fill; an expectation per cell could
            // print 590592 failures for the 769 x 768 grid.
            size_t wrong = 0;
            for (size_t i = 0; i < count; ++i)
                wrong += grid.Cells()[i] == value ? 0 : 1;
            EXPECT_EQ(wrong, 0u) << sizeof(Cell) << "-byte cells, " << width << " x " << height;
        }
    }
}

}  // namespace

TEST(Grid, FillSetsEveryCellWhateverTheValueAndSize)
{
    // Values whose bytes are all alike and values whose bytes differ, one after the other.
    ExpectEveryCellFilled<uint8_t>({0, 0xA5, 0xFF});
    ExpectEveryCellFilled<uint16_t>({0xFFFF, 0x1234, 0, 0x00FF});
    ExpectEveryCellFilled<uint32_t>({0x0000000Fu, 0, 0x80808080u, 0xDEADBEEFu});
    ExpectEveryCellFilled<int32_t>({-1, 7, -300000});
    // The last value differs from zero only in its third byte, so a fill that looked at just the
    // first bytes would show.
    ExpectEveryCellFilled<ThreeBytes>({{1, 2, 3}, {9, 9, 9}, {0, 0, 1}});
}

TEST(Grid, BadSizesLeaveAnEmptyGrid)
{
    struct Case {
        int32_t width, height;
    };
    // The last case is 2^27 cells, a count that still fits in 32 bits, so it is refused for being
    // too large and not because the product overflows.
    const Case cases[] = {{0, 5}, {5, 0}, {-1, 4}, {4, -1}, {0x7FFFFFFF, 0x7FFFFFFF}, {1 << 14, 1 << 13}};
    for (const Case& c : cases) {
        IntGrid grid;
        // Starts from a valid 4 x 4 grid, so the checks below show that a refused Init also drops
        // the cells held before.
        ASSERT_TRUE(grid.Init(4, 4));
        EXPECT_FALSE(grid.Init(c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(grid.Width(), 0);
        EXPECT_EQ(grid.Height(), 0);
        EXPECT_FALSE(grid.HasCells());
        grid.Fill(1);  // nothing to fill, nothing written
        EXPECT_FALSE(grid.Contains(0, 0));
    }
}

// A zeroed grid is zero in every cell, also where the memory it gets back held another grid's values, and
// refuses the sizes Init refuses.
TEST(Grid, InitZeroedLeavesEveryCellZero)
{
    for (int round = 0; round < 3; ++round) {
        IntGrid filled;
        ASSERT_TRUE(filled.Init(769, 768));
        filled.Fill(-7);
        // Freed before the next grid asks for memory, so that the allocator can hand back the
        // block full of -7.
        filled.Free();
        IntGrid grid;
        // Widths 769, 768 and 767: the first request matches the freed size, the later ones are
        // slightly smaller.
        ASSERT_TRUE(grid.InitZeroed(769 - round, 768));
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                ASSERT_EQ(grid.At(x, y), 0) << x << "," << y;
        EXPECT_FALSE(grid.InitZeroed(0, 4));
        EXPECT_FALSE(grid.HasCells());
    }
}

TEST(Grid, FreeAndMove)
{
    CharGrid grid;
    ASSERT_TRUE(grid.Init(2, 2));
    grid.Fill(-3);
    CharGrid moved(std::move(grid));
    // Reading the moved-from grid is intended: a move must leave its source empty, with no size
    // and no cells.
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_FALSE(grid.HasCells());
    EXPECT_EQ(moved.At(1, 1), -3);
    moved.Free();
    EXPECT_EQ(moved.Width(), 0);
    EXPECT_EQ(moved.Cells(), nullptr);
}

namespace {
struct Entity {
    int32_t id;
};
}  // namespace

TEST(Vector, LinearSearches)
{
    Entity a{4}, b{7}, c{7};
    // The null entry stands before the first match, so the search has to step over it to reach b.
    const Vector<Entity*> entities = {&a, nullptr, &b, &c};
    EXPECT_EQ(FindEntryById(entities, 7), &b);  // first match wins
    EXPECT_EQ(FindEntryById(entities, 5), nullptr);

    EXPECT_EQ(IndexOfU16({}, 3), -1);
    EXPECT_EQ(IndexOfU16({1, 3, 3}, 3), 1);
    EXPECT_EQ(IndexOfU16({1, 3, 3}, 2), -1);

    const Vector<Pair> pairs = {{1, 2}, {2, 1}, {2, 2}};
    EXPECT_EQ(PairVector::IndexOf(pairs, Pair{2, 1}), 1);
    // 1 occurs as a first member and as a second member, but never as both in one pair, so a match
    // on one member alone is not enough.
    EXPECT_EQ(PairVector::IndexOf(pairs, Pair{1, 1}), -1);

    const Vector<KeyedRecord> records = {{5, {1, 2, 3}}, {-2, {}}};
    // The record found has an empty value, so the result tells whether the key is present, not
    // whether the record holds anything.
    EXPECT_TRUE(FindRecordByKey(records, -2));
    EXPECT_FALSE(FindRecordByKey(records, 1));
}
