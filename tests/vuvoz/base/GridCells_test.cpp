// The memory under grid cells: heap blocks for small grids, huge-page mappings for large ones written
// whole, with only their whole huge pages advised.
#include "vuvoz/base/Grid.h"
#include "vuvoz/base/GridCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr size_t SmallPage = 4096;

struct BlockRow {
    const char* name;
    size_t bytes;
    bool zeroed;
    bool hugePages;
    bool wantMapped;
    bool wantHugeBoundary;
};

class GridCellsBlocks : public ::testing::TestWithParam<BlockRow> { };

TEST_P(GridCellsBlocks, GivesWritableMemoryOfTheAskedKind)
{
    const BlockRow& row = GetParam();
    const GridCellsBlock block = AllocateGridCells(row.bytes, row.zeroed, row.hugePages);
    ASSERT_NE(block.cells, nullptr);
    auto* const bytes = static_cast<unsigned char*>(block.cells);
#if defined(__linux__)
    EXPECT_EQ(block.mappedBytes != 0, row.wantMapped);
#endif
    if (row.wantHugeBoundary && block.mappedBytes != 0) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.cells) % HugePageBytes, 0u);
    }
    if (block.mappedBytes != 0) {
        EXPECT_EQ(block.mappedBytes, (row.bytes + SmallPage - 1) / SmallPage * SmallPage);
    }
    if (row.zeroed || block.mappedBytes != 0) {
        EXPECT_TRUE(std::all_of(bytes, bytes + row.bytes, [](unsigned char b) { return b == 0; }));
    }
    std::memset(bytes, 0xA5, row.bytes);
    EXPECT_EQ(bytes[row.bytes - 1], 0xA5);
    FreeGridCells(block);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridCellsBlocks,
    ::testing::Values(BlockRow{"tiny", 1, true, true, false, false},
                      BlockRow{"pageOfHeap", SmallPage, false, false, false, false},
                      BlockRow{"zeroedUnderMapping", MappedZeroBytes - 1, true, false, false, false},
                      BlockRow{"zeroedFog", 770u * 770u, true, false, true, false},
                      BlockRow{"uninitialisedUnderHuge", HugePageBytes - 1, false, true, false, false},
                      BlockRow{"zeroedUnderHuge", HugePageBytes - 1, true, true, true, false},
                      BlockRow{"largeUninitialised", HugePageBytes * 2, false, false, false, false},
                      BlockRow{"oneHugePage", HugePageBytes, false, true, true, true},
                      BlockRow{"largestMapCells", 768u * 768u * 4u, false, true, true, true},
                      BlockRow{"oddTail", HugePageBytes * 2 + 123, true, true, true, true}),
    [](const ::testing::TestParamInfo<BlockRow>& info) { return info.param.name; });

#if defined(__linux__)

// The flags of the mapping that starts at `at` in /proc/self/smaps; empty when there is none.
std::string MappingFlags(uintptr_t at)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start == at;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line + " ";
    }
    return {};
}

// The whole huge pages carry the advice and the tail does not, so a tail is never rounded up to a page
// of 2 MB the grid does not fill.
TEST(GridCellsAdvice, WholeHugePagesAreAdvisedAndTheTailIsNot)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no huge pages on this system";
    const size_t bytes = HugePageBytes + 64 * SmallPage;
    const GridCellsBlock block = AllocateGridCells(bytes, false, true);
    ASSERT_NE(block.mappedBytes, 0u);
    const auto start = reinterpret_cast<uintptr_t>(block.cells);
    EXPECT_NE(MappingFlags(start).find(" hg "), std::string::npos) << MappingFlags(start);
    const std::string tail = MappingFlags(start + HugePageBytes);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.find(" hg "), std::string::npos) << tail;
    FreeGridCells(block);
    EXPECT_TRUE(MappingFlags(start).empty());
}

#endif

// A grid on huge pages behaves as any other: written, moved, copied and freed.
TEST(GridCellsGrid, WholeGridIsWrittenMovedAndCopied)
{
    Grid<uint32_t> cells;
    ASSERT_TRUE(cells.InitWhole(768, 768));
    cells.Fill(0x01020304u);
    cells.At(767, 767) = 7;
    Grid<uint32_t> moved(static_cast<Grid<uint32_t>&&>(cells));
    EXPECT_FALSE(cells.HasCells());
    EXPECT_EQ(moved.At(767, 767), 7u);
    Grid<uint32_t> copy;
    ASSERT_TRUE(copy.CopyFrom(moved));
    EXPECT_EQ(copy.At(0, 0), 0x01020304u);
    EXPECT_EQ(copy.At(767, 767), 7u);
    moved.Free();
    EXPECT_EQ(copy.At(767, 767), 7u);
    EXPECT_FALSE(cells.InitWhole(0, 5));
    EXPECT_EQ(cells.Width(), 0);
    ASSERT_TRUE(cells.InitWhole(3, 2));
    cells.Fill(9);
    EXPECT_EQ(cells.At(2, 1), 9u);
}

}  // namespace

// A zeroed block for a grid written nearly everywhere: from half a huge page on, whole huge pages on a
// huge page's boundary; below, a zeroed block as any other.
TEST(GridCells, ZeroedOnWholeHugePagesRoundsUpFromHalfAHugePage)
{
    struct Row {
        size_t bytes;
        size_t wantMapped;  // 0: not rounded up to huge pages
    };
    const Row rows[] = {
        {1000, 0},
        {HugePageBytes / 2 - 1, 0},
        {HugePageBytes / 2, HugePageBytes},
        {768u * 768u * 2u, HugePageBytes},
        {HugePageBytes + 1, 2 * HugePageBytes},
    };
    for (const Row& row : rows) {
        const GridCellsBlock block = AllocateZeroedOnWholeHugePages(row.bytes);
        ASSERT_NE(block.cells, nullptr);
        auto* const bytes = static_cast<unsigned char*>(block.cells);
        EXPECT_TRUE(std::all_of(bytes, bytes + row.bytes, [](unsigned char b) { return b == 0; })) << row.bytes;
#if defined(__linux__)
        if (row.wantMapped != 0) {
            EXPECT_EQ(block.mappedBytes, row.wantMapped) << row.bytes;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.cells) % HugePageBytes, 0u) << row.bytes;
        } else {
            EXPECT_NE(block.mappedBytes % HugePageBytes == 0 && block.mappedBytes != 0, true) << row.bytes;
        }
#endif
        std::memset(bytes, 0x5A, row.bytes);
        EXPECT_EQ(bytes[row.bytes - 1], 0x5A);
        FreeGridCells(block);
    }
}
