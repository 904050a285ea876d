// The counted id list of hero, site and building records: written whole or not at all, read only when
// every id is there and allowed.
#include <gtest/gtest.h>

#include "game/model/files/IdListRecord.h"
#include "tests/support/StreamTestSupport.h"

#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(IdListRecord, TheLongestListRoundTripsAndOneMoreIsRefusedNotCut)
{
    std::vector<uint16_t> longest(MaxIdListCount);
    // Ids that count up from 0 make a lost, doubled or moved id show in the comparison.
    std::iota(longest.begin(), longest.end(), uint16_t{0});
    MemoryStream stream;
    ASSERT_TRUE(WriteIdList(stream, longest));
    // Two bytes for the count and two for each id: 2 + 2 * 65,535 = 131,072.
    EXPECT_EQ(stream.Size(), 2 + 2 * MaxIdListCount);
    const std::vector<uint8_t> bytes = Bytes(stream);
    MemoryStream in = Over(bytes);
    std::vector<uint16_t> read;
    ASSERT_TRUE(ReadIdList(in, read));
    EXPECT_EQ(read, longest);

    // One id more than the count can hold: a list cut to 65,535 would lose an id and still load.
    std::vector<uint16_t> tooLong = longest;
    tooLong.push_back(7);
    MemoryStream refused;
    EXPECT_FALSE(WriteIdList(refused, tooLong));
    EXPECT_TRUE(refused.Failed());
    // Nothing may be written before the refusal, not even the count.
    EXPECT_EQ(refused.Size(), 0u);
}

// The check handed to ReadIdList in the rows with `checked` set: 9 passes, 10 does not.
bool BelowTen(uint16_t id)
{
    return id < 10;
}

// One case for ReadIdList: the bytes, the limit and whether BelowTen is applied, then the expected
// result. `ids` is compared only where `reads` is true.
struct ReadRow {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t maxCount;
    bool checked;
    bool reads;
    std::vector<uint16_t> ids;
};

class IdListRead : public ::testing::TestWithParam<ReadRow> { };

TEST_P(IdListRead, ReadsTheWholeListOrLeavesItAsItWas)
{
    const ReadRow& row = GetParam();
    MemoryStream stream = Over(row.bytes);
    // The 42 is in none of the rows' expected lists, so it shows whether a refused read touched
    // the target.
    std::vector<uint16_t> ids{42};
    EXPECT_EQ(ReadIdList(stream, ids, row.maxCount, row.checked ? BelowTen : nullptr), row.reads);
    EXPECT_EQ(stream.Ok(), row.reads);
    EXPECT_EQ(ids, row.reads ? row.ids : std::vector<uint16_t>{42});
}

// Counts and ids are 16-bit with the low byte first, so 0x34, 0x12 reads as 0x1234. OverTheLimit
// holds all three ids it promises, so only the limit of 2 can refuse it. In RefusedId the 9 is
// allowed and the 10 after it is not, so a reader that stored ids as it went would leave the 9
// behind.
INSTANTIATE_TEST_SUITE_P(
    Table, IdListRead,
    ::testing::Values(ReadRow{"Empty", {0, 0}, MaxIdListCount, false, true, {}},
                      ReadRow{"Two", {2, 0, 3, 0, 0x34, 0x12}, MaxIdListCount, false, true, {3, 0x1234}},
                      ReadRow{"AtTheLimit", {2, 0, 3, 0, 4, 0}, 2, false, true, {3, 4}},
                      ReadRow{"OverTheLimit", {3, 0, 3, 0, 4, 0, 5, 0}, 2, false, false, {}},
                      ReadRow{"CountBeyondTheBytes", {3, 0, 3, 0, 4, 0}, MaxIdListCount, false, false, {}},
                      ReadRow{"NoCount", {1}, MaxIdListCount, false, false, {}},
                      ReadRow{"AllowedIds", {2, 0, 9, 0, 0, 0}, MaxIdListCount, true, true, {9, 0}},
                      ReadRow{"RefusedId", {2, 0, 9, 0, 10, 0}, MaxIdListCount, true, false, {}}),
    [](const ::testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

}  // namespace
