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
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/prctl.h>
#endif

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

// Touching ahead moves on one small page a touch, from wherever it starts to the next page's start, never
// past the end, and leaves every byte as it was (the touched room may hold a living grid's cells).
TEST(GridCellsTouchAhead, MovesOnAPageATouchUpToTheEndAndKeepsTheBytes)
{
    struct Case {
        const char* what;
        size_t from;
        size_t end;
        size_t pages;
        size_t want;
    };
    const Case cases[] = {
        {"from a page's start, two pages", 0, 4 * SmallPage, 2, 2 * SmallPage},
        {"from inside a page: its rest is one page", 100, 4 * SmallPage, 2, 2 * SmallPage},
        {"the last byte of a page", SmallPage - 1, 4 * SmallPage, 1, SmallPage},
        {"stops at an end inside a page", 0, 2 * SmallPage + 5, 10, 2 * SmallPage + 5},
        {"the end reached exactly", 0, 3 * SmallPage, 3, 3 * SmallPage},
        {"no pages asked", SmallPage + 7, 4 * SmallPage, 0, SmallPage + 7},
        {"nothing left to touch", 4 * SmallPage, 4 * SmallPage, 5, 4 * SmallPage},
        {"an empty room", 0, 0, 5, 0},
    };
    std::vector<unsigned char> memory(6 * SmallPage);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<unsigned char>(i * 131 + i / 977);
    const std::vector<unsigned char> before = memory;
    // The room starts on a page boundary inside the buffer, as a mapped or heap block of pages does.
    const auto misalignment = reinterpret_cast<uintptr_t>(memory.data()) % SmallPage;
    unsigned char* const room = memory.data() + (misalignment == 0 ? 0 : SmallPage - misalignment);
    for (const Case& c : cases) {
        EXPECT_EQ(TouchPagesAhead(room, c.from, c.end, c.pages), c.want) << c.what;
        EXPECT_EQ(memory, before) << c.what;
    }
    // Touched ahead a few pages at a time, a room is gone through once and the touching then stops.
    size_t at = 0;
    int calls = 0;
    while (at < 4 * SmallPage + 1 && calls < 100) {
        at = TouchPagesAhead(room, at, 4 * SmallPage + 1, 2);
        ++calls;
    }
    EXPECT_EQ(at, 4 * SmallPage + 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(TouchPagesAhead(nullptr, 0, SmallPage, 1), 0u);
}

#if defined(__linux__)

// How many small pages of [start, start + bytes) are resident.
size_t ResidentPages(const void* start, size_t bytes)
{
    std::vector<unsigned char> resident((bytes + SmallPage - 1) / SmallPage);
    if (mincore(const_cast<void*>(start), bytes, resident.data()) != 0)
        return SIZE_MAX;
    return static_cast<size_t>(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
}

// The process's memory on small pages only while it lives, as on a system without huge pages.
class SmallPagesOnly {
public:
    SmallPagesOnly() : m_set(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0) { }
    ~SmallPagesOnly()
    {
        if (m_set)
            prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    }
    bool Set() const { return m_set; }

private:
    bool m_set;
};

// Where the system gives small pages, a block that comes to be written everywhere is faulted in ahead as
// its huge pages would bring it in with its first write: its own pages, then the spare room of its last
// huge page that was not lent, a frame's share a call, every byte kept. A piece lent is its taker's and
// stays untouched; a block from the heap has nothing to touch.
TEST(GridCellsTouchAhead, AMappedBlockIsFaultedInWithItsSpareRoomButNotWhatWasLent)
{
    const SmallPagesOnly smallPages;
    if (!smallPages.Set())
        GTEST_SKIP() << "huge pages cannot be turned off for this process";
    const size_t bytes = 768u * 768u * 2u;  // the largest map's object grid
    const GridCellsBlock block = AllocateZeroedOnWholeHugePages(bytes);
    ASSERT_NE(block.mappedBytes, 0u);
    auto* const cells = static_cast<unsigned char*>(block.cells);
    const size_t own = block.mappedBytes;
    const size_t spareEnd = HugePageBytes;
    ASSERT_LT(own, spareEnd);
    cells[5] = 7;
    cells[own - 1] = 9;
    constexpr size_t Unit = size_t{16} << 10;
    const GridCellsBlock lent = TakeSpareHugePageRoom(4 * Unit, Unit);
    ASSERT_EQ(lent.cells, cells + own) << "the only spare room is this block's";
    ASSERT_EQ(lent.mappedBytes, 4 * Unit);
    const size_t rest = spareEnd - own - lent.mappedBytes;
    EXPECT_EQ(ResidentPages(cells, own), 2u) << "only the pages written";

    constexpr size_t PagesACall = 64;
    size_t at = 0;
    size_t calls = 0;
    while (calls < 100 && TouchMappedCellsAhead(cells, own, at, PagesACall))
        ++calls;
    EXPECT_EQ(calls, (own + rest) / SmallPage / PagesACall + ((own + rest) / SmallPage % PagesACall != 0));
    EXPECT_EQ(at, spareEnd);
    EXPECT_FALSE(TouchMappedCellsAhead(cells, own, at, PagesACall)) << "nothing left";
    EXPECT_EQ(ResidentPages(cells, own), own / SmallPage);
    EXPECT_EQ(ResidentPages(lent.cells, lent.mappedBytes), 0u);
    EXPECT_EQ(ResidentPages(cells + own + lent.mappedBytes, rest), rest / SmallPage);
    EXPECT_EQ(cells[5], 7);
    EXPECT_EQ(cells[own - 1], 9);
    EXPECT_EQ(std::count(cells, cells + own, 0), static_cast<std::ptrdiff_t>(own - 2));
    const auto* const spare = cells + own + lent.mappedBytes;
    EXPECT_TRUE(std::all_of(spare, spare + rest, [](unsigned char b) { return b == 0; }));
    FreeGridCells(lent);
    FreeGridCells(block);

    // A mapped block with no spare room: its own pages only. A heap block: nothing, the offset kept.
    const GridCellsBlock fog = AllocateGridCells(770u * 770u, true, false);
    ASSERT_NE(fog.mappedBytes, 0u);
    at = 0;
    calls = 0;
    while (calls < 100 && TouchMappedCellsAhead(fog.cells, fog.mappedBytes, at, PagesACall))
        ++calls;
    EXPECT_EQ(at, fog.mappedBytes);
    EXPECT_EQ(ResidentPages(fog.cells, fog.mappedBytes), fog.mappedBytes / SmallPage);
    FreeGridCells(fog);
    const GridCellsBlock heap = AllocateGridCells(100, true, false);
    at = 3;
    EXPECT_FALSE(TouchMappedCellsAhead(heap.cells, heap.mappedBytes, at, PagesACall));
    EXPECT_EQ(at, 3u);
    FreeGridCells(heap);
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
        size_t wantMapped;  // the whole mapping, the spare room past the block included; 0: not rounded up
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
            // The block's own mapping ends at its last small page; the rest is spare room, lent out.
            const size_t own = (row.bytes + SmallPage - 1) / SmallPage * SmallPage;
            EXPECT_EQ(block.mappedBytes, own) << row.bytes;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.cells) % HugePageBytes, 0u) << row.bytes;
            const GridCellsBlock spare = TakeSpareHugePageRoom(HugePageBytes * 4, SmallPage);
            EXPECT_EQ(spare.cells, static_cast<void*>(bytes + own)) << row.bytes;
            EXPECT_EQ(spare.mappedBytes, row.wantMapped - own) << row.bytes;
            FreeGridCells(spare);
        } else {
            EXPECT_NE(block.mappedBytes % HugePageBytes == 0 && block.mappedBytes != 0, true) << row.bytes;
        }
#endif
        std::memset(bytes, 0x5A, row.bytes);
        EXPECT_EQ(bytes[row.bytes - 1], 0x5A);
        FreeGridCells(block);
    }
}

#if defined(__linux__)

namespace {

// Whether every byte of [at, at + bytes) is zero.
bool AllZero(const void* at, size_t bytes)
{
    const auto* const first = static_cast<const unsigned char*>(at);
    return std::all_of(first, first + bytes, [](unsigned char b) { return b == 0; });
}

// The block a map's object grid takes (768 x 768 cells of two bytes): its last huge page's rest past it.
constexpr size_t ObjectGridBytes = 768u * 768u * 2u;
constexpr size_t ObjectGridSpare = HugePageBytes - ObjectGridBytes;

}  // namespace

// The spare room past a block rounded up to whole huge pages is lent in pieces of whole units, aligned,
// at most what is asked, zero; what is left goes to the next taker, up to the huge page's end.
TEST(GridCellsSpareRoom, IsLentInWholeAlignedUnitsUpToWhatIsAsked)
{
    struct Row {
        const char* name;
        size_t most;
        size_t unit;
        size_t wantOffset;  // of the piece from the block's start
        size_t wantBytes;  // 0: no piece
        size_t wantLeft;  // the room left after it
    };
    constexpr size_t Block = size_t{16} << 10;
    constexpr size_t Quarter = size_t{256} << 10;
    const Row rows[] = {
        {"everything", HugePageBytes, Block, ObjectGridBytes, ObjectGridSpare, 0},
        {"anEighthOfTheMost", HugePageBytes / 8, Block, ObjectGridBytes, HugePageBytes / 8,
         ObjectGridSpare - HugePageBytes / 8},
        {"wholeUnitsOfTheMost", Block * 3 + 5, Block, ObjectGridBytes, Block * 3, ObjectGridSpare - Block * 3},
        {"smallPages", SmallPage * 5, SmallPage, ObjectGridBytes, SmallPage * 5, ObjectGridSpare - SmallPage * 5},
        // The block ends half way into a unit of 256 KB: the piece starts on the next boundary, and the
        // half unit before it is lent to no one.
        {"fromTheUnitsBoundary", HugePageBytes, Quarter, ObjectGridBytes + Quarter / 2, 3 * Quarter, 0},
        {"unitLargerThanTheRoom", HugePageBytes, HugePageBytes, 0, 0, ObjectGridSpare},
        {"unitNotAPowerOfTwo", HugePageBytes, SmallPage * 3, 0, 0, ObjectGridSpare},
        {"unitBelowASmallPage", HugePageBytes, SmallPage / 2, 0, 0, ObjectGridSpare},
        {"mostBelowAUnit", Block - 1, Block, 0, 0, ObjectGridSpare},
    };
    for (const Row& row : rows) {
        const GridCellsBlock block = AllocateZeroedOnWholeHugePages(ObjectGridBytes);
        ASSERT_NE(block.cells, nullptr) << row.name;
        auto* const start = static_cast<unsigned char*>(block.cells);
        const GridCellsBlock piece = TakeSpareHugePageRoom(row.most, row.unit);
        if (row.wantBytes == 0) {
            EXPECT_EQ(piece.cells, nullptr) << row.name;
            EXPECT_EQ(piece.mappedBytes, 0u) << row.name;
        } else {
            ASSERT_EQ(piece.cells, static_cast<void*>(start + row.wantOffset)) << row.name;
            EXPECT_EQ(piece.mappedBytes, row.wantBytes) << row.name;
            EXPECT_TRUE(AllZero(piece.cells, piece.mappedBytes)) << row.name;
            std::memset(piece.cells, 0x3C, piece.mappedBytes);
            std::memset(block.cells, 0x5A, ObjectGridBytes);
            EXPECT_EQ(static_cast<unsigned char*>(piece.cells)[piece.mappedBytes - 1], 0x3C) << row.name;
            EXPECT_EQ(start[ObjectGridBytes - 1], 0x5A) << row.name;
        }
        const GridCellsBlock rest = TakeSpareHugePageRoom(HugePageBytes, SmallPage);
        EXPECT_EQ(rest.mappedBytes, row.wantLeft) << row.name;
        if (row.wantLeft != 0) {
            EXPECT_EQ(rest.cells, static_cast<void*>(start + HugePageBytes - row.wantLeft)) << row.name;
            EXPECT_TRUE(AllZero(rest.cells, rest.mappedBytes)) << row.name;
            FreeGridCells(rest);
        }
        EXPECT_EQ(TakeSpareHugePageRoom(HugePageBytes, SmallPage).cells, nullptr) << row.name;
        FreeGridCells(block);
        if (piece.cells)
            FreeGridCells(piece);
    }
}

// A piece lent is its taker's: it stays whole when the block it lay past is freed, and the room not lent
// goes with the block.
TEST(GridCellsSpareRoom, APieceOutlivesItsBlockAndTheRestGoesWithIt)
{
    const GridCellsBlock block = AllocateZeroedOnWholeHugePages(ObjectGridBytes);
    ASSERT_NE(block.cells, nullptr);
    const auto start = reinterpret_cast<uintptr_t>(block.cells);
    const GridCellsBlock piece = TakeSpareHugePageRoom(ObjectGridSpare / 2, SmallPage);
    ASSERT_NE(piece.cells, nullptr);
    std::memset(piece.cells, 0x77, piece.mappedBytes);
    const uintptr_t restStart = reinterpret_cast<uintptr_t>(piece.cells) + piece.mappedBytes;
    // The block and the rest of the room are mapped before the free, and neither after it.
    EXPECT_FALSE(MappingFlags(start).empty());
    FreeGridCells(block);
    EXPECT_TRUE(MappingFlags(start).empty());
    EXPECT_TRUE(MappingFlags(restStart).empty());
    EXPECT_EQ(TakeSpareHugePageRoom(HugePageBytes, SmallPage).cells, nullptr);
    const auto* const bytes = static_cast<const unsigned char*>(piece.cells);
    EXPECT_TRUE(std::all_of(bytes, bytes + piece.mappedBytes, [](unsigned char b) { return b == 0x77; }));
    FreeGridCells(piece);
}

// Several blocks at once: a taker gets its piece from the room that holds the most.
TEST(GridCellsSpareRoom, APieceComesFromTheLargestRoom)
{
    const GridCellsBlock small = AllocateZeroedOnWholeHugePages(HugePageBytes - 8 * SmallPage);
    const GridCellsBlock large = AllocateZeroedOnWholeHugePages(ObjectGridBytes);
    ASSERT_NE(small.cells, nullptr);
    ASSERT_NE(large.cells, nullptr);
    const GridCellsBlock first = TakeSpareHugePageRoom(SmallPage * 16, SmallPage);
    EXPECT_EQ(first.cells, static_cast<unsigned char*>(large.cells) + ObjectGridBytes);
    const GridCellsBlock all = TakeSpareHugePageRoom(HugePageBytes, SmallPage);
    EXPECT_EQ(all.mappedBytes, ObjectGridSpare - SmallPage * 16);
    const GridCellsBlock last = TakeSpareHugePageRoom(HugePageBytes, SmallPage);
    EXPECT_EQ(last.cells, static_cast<unsigned char*>(small.cells) + HugePageBytes - 8 * SmallPage);
    EXPECT_EQ(last.mappedBytes, 8 * SmallPage);
    for (const GridCellsBlock& block : {first, all, last, small, large})
        FreeGridCells(block);
}

#endif
