/*
 * Checks the stream records for resource amounts, creature stacks and item lists, both as exact
 * bytes and as values read back. The layout tests write into a MemoryStream, compare its bytes,
 * then rewind it and read, since writing leaves the position at the end. The last test starts from
 * byte arrays that stop too early and checks what the readers leave in their targets.
 */
#include "game/model/files/GameStreamRecords.h"
#include "tests/support/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Stand-ins with the fields the records name, as the game's own types have them.
struct TestStack {
    int32_t type = -1;
    int32_t count = 0;
};
struct TestItem {
    int32_t kind = 0;
    uint32_t subType = 0;
    int32_t amount = 0;
    bool operator==(const TestItem&) const = default;
};

}  // namespace

TEST(GameStreamRecords, ResourceSetIsSevenAmountsInOrder)
{
    // 1000 is 0x03E8, so E8 comes first; -3 is 0xFFFFFFFD at offset 2 * 4 = 8. The last amount has
    // four different bytes, so a wrong byte order shows.
    const std::array<int32_t, 7> set = {1000, 2, -3, 4, 5, 6, 0x01020304};
    MemoryStream stream;
    WriteResourceSet(stream, set);
    const std::vector<uint8_t> bytes = Bytes(stream);
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{0xE8, 0x03, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12)),
              (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 24, bytes.end())), (std::vector<uint8_t>{4, 3, 2, 1}));

    stream.Rewind();
    std::array<int32_t, 7> back{};
    ReadResourceSet(stream, back);
    EXPECT_EQ(back, set);
}

TEST(GameStreamRecords, CreatureStackKeepsTheEmptyMarker)
{
    MemoryStream stream;
    WriteCreatureStack(stream, TestStack{-1, 0});
    WriteCreatureStack(stream, TestStack{44, 70000});
    // Six bytes a stack, two for the type and four for the count: 70000 is 0x00011170, more than
    // 16 bits could hold.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0, 0x2C, 0x00, 0x70, 0x11, 0x01, 0x00}));

    stream.Rewind();
    // Filled with 3 so that -1 and 0 must come from the stream; FF FF has to come back as -1, not
    // 65535.
    TestStack empty{3, 3}, full;
    ReadCreatureStack(stream, empty);
    ReadCreatureStack(stream, full);
    EXPECT_EQ(empty.type, -1);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(full.type, 44);
    EXPECT_EQ(full.count, 70000);
}

TEST(GameStreamRecords, ItemListLayoutAndRoundTrip)
{
    const std::vector<TestItem> items = {{3, 10, 20}, {1, 5, 0}};
    MemoryStream stream;
    EXPECT_TRUE(WriteItemList(stream, items));
    // A 16-bit count, then nine bytes an item (kind 1, subType 4, amount 4): 2 + 2 * 9 = 20.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{2, 0, 3, 10, 0, 0, 0, 20, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0}));

    stream.Rewind();
    // The old item must be replaced, not added to.
    std::vector<TestItem> back = {{9, 9, 9}};
    EXPECT_TRUE(ReadItemList(stream, back));
    EXPECT_EQ(back, items);

    // Only the kind's low byte is stored; it comes back as 0-255.
    MemoryStream wide;
    WriteItemList(wide, std::vector<TestItem>{{0x1FF, 0xFFFFFFFF, -1}});
    wide.Rewind();
    ReadItemList(wide, back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, 255);
    EXPECT_EQ(back[0].subType, 0xFFFFFFFFu);
    EXPECT_EQ(back[0].amount, -1);
}

TEST(GameStreamRecords, RecordsCutShortLeaveTheirValuesAndFail)
{
    {
        // One byte short of a stack: the type is whole, yet it must not be stored alone.
        const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
        MemoryStream stream = Over(five);
        TestStack s{4, 4};
        ReadCreatureStack(stream, s);
        EXPECT_EQ(s.type, 4);
        EXPECT_EQ(s.count, 4);
        EXPECT_TRUE(stream.Failed());
    }
    {
        // One byte short of 28, so six whole amounts are there and still none is stored.
        const std::vector<uint8_t> bytes(27, 1);
        MemoryStream stream = Over(bytes);
        std::array<int32_t, 7> set = {7, 7, 7, 7, 7, 7, 7};
        ReadResourceSet(stream, set);
        EXPECT_EQ(set, (std::array<int32_t, 7>{7, 7, 7, 7, 7, 7, 7}));
        EXPECT_TRUE(stream.Failed());
    }
    {
        // Two items promised, one and a half there.
        const std::vector<uint8_t> bytes = {2, 0, 3, 10, 0, 0, 0, 20, 0, 0, 0, 1, 5};
        MemoryStream stream = Over(bytes);
        std::vector<TestItem> list = {{1, 1, 1}};
        EXPECT_FALSE(ReadItemList(stream, list));
        // Unlike the two records above, a failed list read empties its target: neither the old
        // item nor the first whole one stays.
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(stream.Failed());
    }
}
