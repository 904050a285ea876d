#include "game/model/world/MapChangeLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> LeftsSince(const MapChangeLog& log, uint64_t since, bool& known)
{
    std::vector<int32_t> lefts;
    known = log.ForEachSince(since, [&lefts](const MapCellRect& cells) {
        EXPECT_EQ(cells.right - cells.left, 2);
        EXPECT_EQ(cells.bottom - cells.top, 3);
        lefts.push_back(cells.left);
    });
    return lefts;
}

// A reader is handed the rectangles noted since it last read, in order, or told to work it all out again
// when they are not all known: too many since, a change of everything between, or a count from the future.
TEST(MapChangeLog, AReaderIsHandedWhatWasNotedSinceOrToldToStartOver)
{
    MapChangeLog log;
    const uint64_t start = log.Count();
    bool known = false;
    EXPECT_TRUE(LeftsSince(log, start, known).empty());
    EXPECT_TRUE(known);

    for (int32_t i = 0; i < 5; ++i)
        log.Note({i, 10, i + 2, 13});
    EXPECT_EQ(LeftsSince(log, start, known), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(known);
    EXPECT_EQ(LeftsSince(log, start + 3, known), (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(known);
    LeftsSince(log, log.Count() + 1, known);
    EXPECT_FALSE(known);

    const uint64_t beforeAll = log.Count();
    log.NoteAll();
    const uint64_t afterAll = log.Count();
    log.Note({7, 0, 9, 3});
    LeftsSince(log, beforeAll, known);
    EXPECT_FALSE(known);
    EXPECT_EQ(LeftsSince(log, afterAll, known), (std::vector<int32_t>{7}));
    EXPECT_TRUE(known);

    // The log keeps its last Capacity rectangles: a reader exactly that far behind gets them all, the
    // newest in the place of the oldest, and one a rectangle further behind starts over.
    const uint64_t full = log.Count();
    for (uint64_t i = 0; i < MapChangeLog::Capacity; ++i)
        log.Note({static_cast<int32_t>(i), 0, static_cast<int32_t>(i) + 2, 3});
    const std::vector<int32_t> all = LeftsSince(log, full, known);
    ASSERT_TRUE(known);
    ASSERT_EQ(all.size(), MapChangeLog::Capacity);
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), static_cast<int32_t>(MapChangeLog::Capacity) - 1);
    LeftsSince(log, full - 1, known);
    EXPECT_FALSE(known);
}

}  // namespace
