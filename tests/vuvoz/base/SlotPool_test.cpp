// The pool of equal slots: slots handed out apart and aligned, taken again once given back, blocks given
// back to the heap when empty (all but the last), and several threads at once.
#include "vuvoz/base/SlotPool.h"

#include "vuvoz/base/GridCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SLOT_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLOT_POOL_TEST_ASAN 1
#endif
#endif

namespace {

struct PoolRow {
    const char* name;
    size_t asked;
    size_t slotBytes;  // what the pool makes of it
};

class SlotPoolSizes : public ::testing::TestWithParam<PoolRow> { };

TEST_P(SlotPoolSizes, HandsOutDistinctAlignedSlotsOfTheRoundedSize)
{
    const PoolRow& row = GetParam();
    SlotPool pool(row.asked);
    EXPECT_EQ(pool.SlotBytes(), row.slotBytes);
    ASSERT_GT(pool.SlotsPerBlock(), 0u);
    EXPECT_LE(pool.SlotsPerBlock() * pool.SlotBytes(), SlotPool::BlockBytes);
    // Three blocks' worth and one more, each slot filled with its own byte.
    const size_t count = pool.SlotsPerBlock() * 3 + 1;
    std::vector<uint8_t*> slots;
    for (size_t i = 0; i < count; ++i) {
        auto* slot = static_cast<uint8_t*>(pool.Take());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % SlotPool::SlotAlignment, 0u);
        std::memset(slot, static_cast<int>(i & 0xFF), pool.SlotBytes());
        slots.push_back(slot);
    }
    EXPECT_EQ(pool.SlotsInUse(), count);
    EXPECT_EQ(pool.BlocksHeld(), 4u);
    // No slot overlaps another: every one still holds its own byte.
    for (size_t i = 0; i < count; ++i)
        EXPECT_TRUE(std::all_of(slots[i], slots[i] + pool.SlotBytes(),
                                [i](uint8_t b) { return b == static_cast<uint8_t>(i & 0xFF); }))
            << "slot " << i;
    std::sort(slots.begin(), slots.end());
    for (size_t i = 1; i < count; ++i)
        EXPECT_GE(slots[i] - slots[i - 1], static_cast<std::ptrdiff_t>(pool.SlotBytes()));
    for (uint8_t* slot : slots)
        pool.Give(slot);
    EXPECT_EQ(pool.SlotsInUse(), 0u);
    EXPECT_EQ(pool.BlocksHeld(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, SlotPoolSizes,
                         ::testing::Values(PoolRow{"word", 1, sizeof(void*)}, PoolRow{"guard", 56, 56},
                                           PoolRow{"odd", 57, 64}, PoolRow{"large", 4000, 4000}),
                         [](const ::testing::TestParamInfo<PoolRow>& info) { return info.param.name; });

TEST(SlotPool, ASlotGivenBackIsTakenAgainBeforeAnyNewOne)
{
    SlotPool pool(56);
    void* const first = pool.Take();
    void* const second = pool.Take();
    void* const third = pool.Take();
    pool.Give(second);
    EXPECT_EQ(pool.Take(), second);
    pool.Give(first);
    pool.Give(third);
    const std::set<void*> again = {pool.Take(), pool.Take()};
    EXPECT_EQ(again, (std::set<void*>{first, third}));
    EXPECT_EQ(pool.SlotsInUse(), 3u);
    EXPECT_EQ(pool.BlocksHeld(), 1u);
}

TEST(SlotPool, AFullBlockThatGetsASlotBackHandsItOutNext)
{
    SlotPool pool(56);
    std::vector<void*> slots;
    for (size_t i = 0; i < pool.SlotsPerBlock() + 1; ++i)
        slots.push_back(pool.Take());
    ASSERT_EQ(pool.BlocksHeld(), 2u);
    pool.Give(slots[5]);  // from the first block, which was full
    EXPECT_EQ(pool.Take(), slots[5]);
    EXPECT_EQ(pool.BlocksHeld(), 2u);
    for (void* slot : slots)
        pool.Give(slot);
    EXPECT_EQ(pool.BlocksHeld(), 1u);
}

// A burst announced takes its blocks from chunks; those that come back serve the next burst, and a
// burst too small for a chunk, or none, takes heap blocks. Slots of both kinds behave alike.
TEST(SlotPool, ABurstTakesBlocksFromChunksThatServeAgain)
{
    SlotPool pool(56);
    const size_t burst = (SlotPool::ChunkBytes / SlotPool::BlockBytes + 3) * pool.SlotsPerBlock();
    for (const size_t announced : {burst, burst, size_t{0}, size_t{10}}) {
        pool.ExpectBurst(announced);
        std::vector<uint8_t*> slots;
        for (size_t i = 0; i < burst; ++i) {
            auto* slot = static_cast<uint8_t*>(pool.Take());
            ASSERT_NE(slot, nullptr);
            std::memset(slot, static_cast<int>(i & 0xFF), pool.SlotBytes());
            slots.push_back(slot);
        }
        EXPECT_EQ(pool.BlocksHeld(), burst / pool.SlotsPerBlock());
        for (size_t i = 0; i < slots.size(); ++i)
            ASSERT_EQ(slots[i][pool.SlotBytes() - 1], static_cast<uint8_t>(i & 0xFF)) << i;
        for (uint8_t* slot : slots)
            pool.Give(slot);
        EXPECT_EQ(pool.SlotsInUse(), 0u);
        EXPECT_EQ(pool.BlocksHeld(), 1u);
    }
}

// A burst's first chunk is the spare room past a block on whole huge pages (a map's object grid), which
// that block's first write has faulted in already; once it is carved up, chunks of the pool's own follow.
// Freeing the block leaves the pool's slots as they were.
TEST(SlotPool, ABurstTakesSpareHugePageRoomBeforeChunksOfItsOwn)
{
#if !defined(__linux__)
    GTEST_SKIP() << "spare room is kept where blocks are mapped";
#endif
    constexpr size_t GridBytes = 768u * 768u * 2u;
    const GridCellsBlock grid = AllocateZeroedOnWholeHugePages(GridBytes);
    ASSERT_NE(grid.cells, nullptr);
    const auto spareStart = reinterpret_cast<uintptr_t>(grid.cells) + GridBytes;
    const uintptr_t spareEnd = reinterpret_cast<uintptr_t>(grid.cells) + HugePageBytes;
    const size_t spareBlocks = (spareEnd - spareStart) / SlotPool::BlockBytes;
    std::memset(grid.cells, 0x11, GridBytes);
    {
        SlotPool pool(56);
        const size_t burst = (spareBlocks + 2) * pool.SlotsPerBlock();
        pool.ExpectBurst(burst);
        std::vector<uint8_t*> slots;
        size_t inSpare = 0;
        for (size_t i = 0; i < burst; ++i) {
            auto* slot = static_cast<uint8_t*>(pool.Take());
            ASSERT_NE(slot, nullptr);
            const auto at = reinterpret_cast<uintptr_t>(slot);
            inSpare += at >= spareStart && at < spareEnd ? 1 : 0;
            std::memset(slot, static_cast<int>(i & 0xFF), pool.SlotBytes());
            slots.push_back(slot);
        }
        // The first slot is the grid's last huge page's, and the spare room is all used before any other.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots.front()) & ~uintptr_t{SlotPool::BlockBytes - 1}, spareStart);
        EXPECT_EQ(inSpare, spareBlocks * pool.SlotsPerBlock());
        EXPECT_EQ(TakeSpareHugePageRoom(HugePageBytes, SlotPool::BlockBytes).cells, nullptr);
        FreeGridCells(grid);
        for (size_t i = 0; i < slots.size(); ++i)
            ASSERT_EQ(slots[i][pool.SlotBytes() - 1], static_cast<uint8_t>(i & 0xFF)) << i;
        for (uint8_t* slot : slots)
            pool.Give(slot);
        EXPECT_EQ(pool.SlotsInUse(), 0u);
    }
}

TEST(SlotPool, SlotsTooLargeForABlockAreRefused)
{
    SlotPool pool(SlotPool::BlockBytes);
    EXPECT_EQ(pool.SlotsPerBlock(), 0u);
    EXPECT_EQ(pool.Take(), nullptr);
    pool.Give(nullptr);
    EXPECT_EQ(pool.BlocksHeld(), 0u);
}

// Only the sanitizer keeps what a slot's state is; the plain build trusts its callers.
TEST(SlotPoolDeathTest, ASlotGivenBackTwiceStopsTheProgramUnderTheSanitizer)
{
#if defined(SLOT_POOL_TEST_ASAN)
    SlotPool pool(56);
    void* const slot = pool.Take();
    pool.Give(slot);
    EXPECT_DEATH(pool.Give(slot), "given back twice");
#else
    GTEST_SKIP() << "the sanitizer build checks this";
#endif
}

// Slots taken and given back in a shuffled order, blocks coming and going: every slot handed out while
// another holds it would show as a changed byte.
TEST(SlotPool, ShuffledChurnNeverHandsOutASlotInUse)
{
    SlotPool pool(56);
    std::mt19937 random(7);
    std::vector<uint8_t*> live;
    uint8_t next = 1;
    std::vector<uint8_t> marks;
    for (int round = 0; round < 20000; ++round) {
        if (live.empty() || random() % 3 != 0) {
            auto* slot = static_cast<uint8_t*>(pool.Take());
            ASSERT_NE(slot, nullptr);
            std::memset(slot, next, pool.SlotBytes());
            live.push_back(slot);
            marks.push_back(next);
            next = static_cast<uint8_t>(next == 255 ? 1 : next + 1);
        } else {
            const size_t i = random() % live.size();
            ASSERT_TRUE(std::all_of(live[i], live[i] + pool.SlotBytes(), [&](uint8_t b) { return b == marks[i]; }));
            pool.Give(live[i]);
            live[i] = live.back();
            marks[i] = marks.back();
            live.pop_back();
            marks.pop_back();
        }
    }
    EXPECT_EQ(pool.SlotsInUse(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(std::all_of(live[i], live[i] + pool.SlotBytes(), [&](uint8_t b) { return b == marks[i]; }));
        pool.Give(live[i]);
    }
    EXPECT_EQ(pool.SlotsInUse(), 0u);
    EXPECT_EQ(pool.BlocksHeld(), 1u);
}

TEST(SlotPool, ThreadsTakeAndGiveAtOnce)
{
    SlotPool pool(56);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool, t] {
            std::vector<void*> mine;
            for (int round = 0; round < 2000; ++round) {
                void* slot = pool.Take();
                if (slot)
                    std::memset(slot, t, pool.SlotBytes());
                mine.push_back(slot);
                if (round % 3 == 2) {
                    pool.Give(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void* slot : mine)
                pool.Give(slot);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.SlotsInUse(), 0u);
    EXPECT_EQ(pool.BlocksHeld(), 1u);
}

}  // namespace
