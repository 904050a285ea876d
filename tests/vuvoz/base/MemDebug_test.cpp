#include "vuvoz/base/MemDebug.h"
#include "vuvoz/base/VmArena.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemDbg, SizeClassTable)
{
    struct Case {
        size_t size;
        uint32_t cls;
    };
    const Case cases[] = {
        {0, 0},  {1, 0},   {8, 0},   {9, 1},    {16, 1},   {17, 2},       {64, 3},
        {65, 4}, {512, 6}, {513, 7}, {1023, 7}, {1024, 8}, {1u << 20, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemDbg::SizeClass(c.size), c.cls) << c.size;
}

TEST(MemDbg, CountsBlocksAndPeaks)
{
    MemDbg& dbg = MemDbg::Instance();
    EXPECT_STREQ(dbg.Name(), "vuvoz\\duv.memdbg");
    const MemDbgStats before = dbg.Stats();
    const uint32_t liveBefore = dbg.CountLiveBlocks();

    dbg.SetOrigin("Castle.cpp", 42);
    void* a = dbg.Alloc(10, 7);
    void* b = dbg.Alloc(2000, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
    std::memset(a, 0xAB, 10);
    std::memset(b, 0xCD, 2000);

    MemDbg::BlockInfo info;
    ASSERT_TRUE(dbg.Describe(a, info));
    EXPECT_STREQ(info.file, "Castle.cpp");
    EXPECT_EQ(info.line, 42);
    EXPECT_EQ(info.size, 10u);
    EXPECT_EQ(info.tag, 7u);

    EXPECT_TRUE(dbg.Free(a));
    MemDbgStats s = dbg.Stats();
    EXPECT_EQ(dbg.CountLiveBlocks(), liveBefore + 1);
    EXPECT_EQ(s.blocksInUse, before.blocksInUse + 1);
    EXPECT_EQ(s.allocations, before.allocations + 2);
    EXPECT_GE(s.blocksPeak, before.blocksInUse + 2);
    EXPECT_EQ(s.bytesTotal, before.bytesTotal + 2010);
    EXPECT_EQ(s.bytesInUse, before.bytesInUse + 2000);
    EXPECT_GE(s.bytesPeak, before.bytesInUse + 2010);
    EXPECT_EQ(s.classes[1].allocations, before.classes[1].allocations + 1);
    EXPECT_EQ(s.classes[1].inUse, before.classes[1].inUse);
    EXPECT_GE(s.classes[1].peak, before.classes[1].inUse + 1);
    EXPECT_EQ(s.classes[8].inUse, before.classes[8].inUse + 1);

    // The remaining block is still intact and described.
    ASSERT_TRUE(dbg.Describe(b, info));
    EXPECT_EQ(info.size, 2000u);
    EXPECT_TRUE(dbg.Free(b));
    EXPECT_EQ(dbg.CountLiveBlocks(), liveBefore);
    EXPECT_EQ(dbg.Stats().bytesInUse, before.bytesInUse);
}

TEST(MemDbg, UnlinksFromTheMiddleOfTheList)
{
    MemDbg& dbg = MemDbg::Instance();
    const uint32_t liveBefore = dbg.CountLiveBlocks();
    void* blocks[4];
    for (int i = 0; i < 4; ++i)
        blocks[i] = dbg.Alloc(static_cast<size_t>(i + 1) * 8, static_cast<uint32_t>(i));
    EXPECT_TRUE(dbg.Free(blocks[1]));
    EXPECT_TRUE(dbg.Free(blocks[3]));  // the list head
    EXPECT_TRUE(dbg.Free(blocks[0]));  // the oldest
    EXPECT_EQ(dbg.CountLiveBlocks(), liveBefore + 1);
    MemDbg::BlockInfo info;
    ASSERT_TRUE(dbg.Describe(blocks[2], info));
    EXPECT_EQ(info.tag, 2u);
    EXPECT_TRUE(dbg.Free(blocks[2]));
    EXPECT_EQ(dbg.CountLiveBlocks(), liveBefore);
}

// A block freed twice, or a pointer that never came from the tracker, is refused without being read.
TEST(MemDbg, RefusesWhatIsNotALiveBlock)
{
    MemDbg& dbg = MemDbg::Instance();
    const MemDbgStats before = dbg.Stats();
    void* p = dbg.Alloc(32, 0);
    EXPECT_TRUE(dbg.Free(p));
    EXPECT_FALSE(dbg.Free(p));
    int local = 0;
    EXPECT_FALSE(dbg.Free(&local));
    EXPECT_TRUE(dbg.Free(nullptr));
    MemDbgStats after = dbg.Stats();
    EXPECT_EQ(after.rejectedFrees, before.rejectedFrees + 2);
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    MemDbg::BlockInfo info;
    EXPECT_FALSE(dbg.Describe(p, info));
    MemDbgExitHook();  // only makes sure the tracker exists
    EXPECT_EQ(dbg.Stats().blocksInUse, before.blocksInUse);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_TEST_ASAN 1
#endif
#endif

// A write just below a block breaks its guard: the block is kept listed rather than unlinked through a
// header that cannot be trusted. (Under AddressSanitizer the header is poisoned and the write itself
// is the error, so there the case cannot be staged.)
TEST(MemDbg, BrokenGuardIsRefused)
{
#if defined(ZV_TEST_ASAN)
    GTEST_SKIP() << "the header is poisoned under AddressSanitizer";
#else
    MemDbg& dbg = MemDbg::Instance();
    const MemDbgStats before = dbg.Stats();
    void* p = dbg.Alloc(16, 0);
    uint32_t saved;
    std::memcpy(&saved, static_cast<char*>(p) - 4, 4);
    EXPECT_EQ(saved, MemDbg::Guard);
    std::memset(static_cast<char*>(p) - 4, 0, 4);
    EXPECT_FALSE(dbg.Free(p));
    EXPECT_EQ(dbg.Stats().rejectedFrees, before.rejectedFrees + 1);
    EXPECT_EQ(dbg.Stats().blocksInUse, before.blocksInUse + 1);
    std::memcpy(static_cast<char*>(p) - 4, &saved, 4);  // mend it so the test leaves nothing behind
    EXPECT_TRUE(dbg.Free(p));
#endif
}

TEST(MemDbg, RefusesAbsurdSizes)
{
    EXPECT_EQ(MemDbg::Instance().Alloc(SIZE_MAX, 0), nullptr);
}

// ---- VmArena ----

TEST(VmArena, ReserveCommitsNothingExtra)
{
    VmArena arena;
    EXPECT_FALSE(arena.IsValid());
    ASSERT_TRUE(arena.Reserve(1, 0));
    EXPECT_TRUE(arena.IsValid());
    EXPECT_EQ(arena.ReservedEnd() - arena.Base(), 65536u * 4);
    EXPECT_EQ(arena.CommittedEnd(), arena.Base());
    EXPECT_EQ(arena.GetTop(), arena.Base());

    VmArena sized(70000, 5000);
    ASSERT_TRUE(sized.IsValid());
    EXPECT_EQ(sized.ReservedEnd() - sized.Base(), 131072u * 4);
    EXPECT_EQ(sized.CommittedEnd() - sized.Base(), 0x8000u);  // 20,000 bytes rounded to 16 KB steps
}

TEST(VmArena, AllocAlignedAndCommitOnDemand)
{
    VmArena arena(1, 0);
    ASSERT_TRUE(arena.IsValid());
    const uintptr_t base = arena.Base();
    ASSERT_TRUE(arena.Advance(1));
    EXPECT_EQ(arena.GetTop(), base + 4);
    EXPECT_EQ(arena.CommittedEnd(), base + 0x4000);
    void* p = arena.AllocAligned(1, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p), base + 16);
    EXPECT_EQ(arena.GetTop(), base + 20);
    // Committed memory is usable and zero.
    auto* words = static_cast<uint32_t*>(p);
    EXPECT_EQ(words[0], 0u);
    words[0] = 0x12345678;

    // Crossing the committed end commits the next steps.
    void* big = arena.AllocAligned(8192, 4);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(arena.CommittedEnd(), base + 0xC000);
    static_cast<uint32_t*>(big)[8191] = 1;
    EXPECT_TRUE(arena.IsValid());

    // Past the reservation: null and the top stays.
    uintptr_t top = arena.GetTop();
    EXPECT_EQ(arena.AllocAligned(65536, 4), nullptr);
    EXPECT_EQ(arena.GetTop(), top);
    EXPECT_EQ(arena.AllocAligned(UINT64_MAX, 4), nullptr);
    EXPECT_EQ(arena.AllocAligned(1, 3), nullptr);  // not a power of two
    EXPECT_FALSE(arena.Commit(arena.ReservedEnd() + 1));
}

TEST(VmArena, TrimAndRelease)
{
    VmArena arena(1, 16384);  // 64 KB committed
    ASSERT_TRUE(arena.IsValid());
    const uintptr_t base = arena.Base();
    EXPECT_EQ(arena.CommittedEnd(), base + 0x10000);
    ASSERT_TRUE(arena.Advance(1000));  // top at base + 4,000
    arena.Trim(false);
    EXPECT_EQ(arena.CommittedEnd(), base + 0x4000);
    EXPECT_TRUE(arena.IsValid());
    static_cast<uint32_t*>(reinterpret_cast<void*>(base))[0] = 9;  // still committed

    EXPECT_FALSE(arena.SetTop(base + 0x8000));
    EXPECT_TRUE(arena.SetTop(base + 8));
    arena.Trim(true);
    EXPECT_EQ(arena.CommittedEnd(), base);
    EXPECT_TRUE(arena.IsValid());
    // Committing again gives zeroed memory.
    ASSERT_NE(arena.AllocAligned(1, 4), nullptr);
    EXPECT_EQ(static_cast<uint32_t*>(reinterpret_cast<void*>(base))[0], 0u);

    arena.Release();
    EXPECT_EQ(arena.Base(), 0u);
    EXPECT_EQ(arena.GetTop(), 0u);
    EXPECT_FALSE(arena.IsValid());
    EXPECT_EQ(arena.AllocAligned(1, 4), nullptr);
    arena.Trim(true);  // nothing for an empty arena
    EXPECT_FALSE(arena.Reserve(0, 0));
}

}  // namespace
