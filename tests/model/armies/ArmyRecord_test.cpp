// The army record every map and saved-game record holds: seven stacks, a damaged one refused whole.
#include <gtest/gtest.h>

#include "game/model/armies/ArmyRecord.h"
#include "tests/support/StreamTestSupport.h"

#include <string>
#include <vector>

namespace {

// The bytes of seven stacks, slot 3 holding the type and count given and the others as written.
std::vector<uint8_t> ArmyBytesWith(uint16_t type, uint32_t count)
{
    Army army;
    // The first and last slots get known stacks, so a reader that loses its place around slot 3 is
    // noticed.
    army.SetSlot(0, 4, 12);
    army.SetSlot(6, 44, 1);
    MemoryStream stream;
    WriteArmy(stream, army);
    std::vector<uint8_t> bytes = Bytes(stream);
    // A stored stack takes 6 bytes, 2 for the type and 4 for the count, so slot 3 starts at byte
    // 18.
    const size_t at = 3 * 6;
    // Both numbers are stored low byte first: type 0xFFFE becomes FE FF. Patching the bytes
    // directly allows values that no proper army would hold.
    bytes[at] = static_cast<uint8_t>(type);
    bytes[at + 1] = static_cast<uint8_t>(type >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[at + 2 + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
    return bytes;
}

// One stored slot 3 and what reading it must give. The name becomes part of the test's name, so it
// must be unique and consist of letters and digits.
struct ArmyRow {
    const char* name;
    uint16_t type;
    uint32_t count;
    bool reads;
    CreatureStack slot3;  // when it reads
};

class ArmyRecord : public ::testing::TestWithParam<ArmyRow> { };

TEST_P(ArmyRecord, ReadsWhatTheGameWritesAndRefusesTheRest)
{
    const ArmyRow& row = GetParam();
    const std::vector<uint8_t> bytes = ArmyBytesWith(row.type, row.count);
    MemoryStream stream = Over(bytes);
    Army army;
    army.SetSlot(2, 9, 9);  // what a refused record must leave
    const Army before = army;
    EXPECT_EQ(ReadArmy(stream, army), row.reads);
    // A refused record also marks the stream as failed, even though all its bytes were there.
    EXPECT_EQ(stream.Ok(), row.reads);
    if (!row.reads) {
        EXPECT_EQ(army, before);
        return;
    }
    EXPECT_EQ(stream.Position(), bytes.size());
    EXPECT_EQ(army[0], (CreatureStack{4, 12}));
    // Slot 2 held {9, 9} before the read, so this shows that an empty stored slot clears the old
    // stack.
    EXPECT_EQ(army[2], CreatureStack{});
    EXPECT_EQ(army[3], row.slot3);
    EXPECT_EQ(army[6], (CreatureStack{44, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmyRecord,
    ::testing::Values(ArmyRow{"Creature", 7, 30, true, {7, 30}},
                      ArmyRow{"LastCreature", CreatureCount - 1, 0x7FFFFFFF, true, {CreatureCount - 1, 0x7FFFFFFF}},
                      // An empty slot's stored count means nothing: it reads as {-1, 0}.
                      ArmyRow{"EmptyWithACount", 0xFFFF, 0x80000000u, true, {NoCreature, 0}},
                      ArmyRow{"PastTheCreatureTable", CreatureCount, 1, false, {}},
                      ArmyRow{"NegativeType", 0xFFFE, 1, false, {}},
                      ArmyRow{"CountPastTheI32Range", 7, 0x80000000u, false, {}}),
    [](const ::testing::TestParamInfo<ArmyRow>& info) { return std::string(info.param.name); });

TEST(ArmyRecordCut, AStreamEndingInsideTheArmyLeavesItAsItWas)
{
    const std::vector<uint8_t> bytes = ArmyBytesWith(7, 30);
    // Nothing at all, a cut inside the first stack, and a cut one byte before the end, when six
    // whole stacks could already have been read.
    for (size_t length : {size_t{0}, size_t{5}, bytes.size() - 1}) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        MemoryStream stream = Over(cut);
        Army army;
        army.SetSlot(1, 3, 3);
        const Army before = army;
        EXPECT_FALSE(ReadArmy(stream, army)) << length;
        EXPECT_TRUE(stream.Failed()) << length;
        EXPECT_EQ(army, before) << length;
    }
}

}  // namespace
