// Opening a map or saved game: the choices laid over the file's header, a refused file leaving the
// running game, and every step run, the ultimate artifact's place among them.
#include <gtest/gtest.h>

#include "game/model/files/MapFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/UltimateArtifact.h"
#include "tests/support/ModelTestSupport.h"
#include "vuvoz/io/MemoryStream.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t OpenerGrassCell = 0xFFFF3333u;

// The image of a file holding the running World, as a map (kind 0) or a saved game.
std::vector<uint8_t> ImageOf(const World& world, uint16_t kind, int32_t day, uint32_t seed)
{
    ScenarioInfo header;
    header.kind = kind;
    header.seed = seed;
    header.day = day;
    header.name = u"Heath";
    header.width = world.Width();
    header.height = world.Height();
    // A map leaves the difficulty and the first turn open; a saved game names both.
    const bool saved = kind == ScenarioInfo::KindSavedGame;
    header.difficulty = saved ? 2 : ScenarioInfo::DifficultyOpen;
    header.currentPlayer = saved ? 4 : -1;
    for (int32_t colour : {1, 4}) {
        PlayerSlot slot;
        slot.colour = colour;
        slot.typeByte = PlayerSlot::AllowedEither;
        slot.control = colour == 1 ? PlayerSlot::ControlHuman : PlayerSlot::ControlComputer;
        header.slots.push_back(slot);
    }
    MemoryStream body;
    MemoryStream file;
    EXPECT_TRUE(world.SaveBody(body));
    EXPECT_TRUE(WriteScenarioFile(file, header, body));
    return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

class ScenarioOpenerTest : public ::testing::Test {
protected:
    ScenarioOpenerTest()
    {
        for (int32_t y = 0; y < m.world.Height(); ++y)
            for (int32_t x = 0; x < m.world.Width(); ++x)
                m.world.SetCell(x, y, OpenerGrassCell);
        m.AddPlayer(1, Player::KindHuman);
        m.AddPlayer(4, Player::KindComputer);
        m.world.ultimateCell = NoUltimateCell;
    }
    std::vector<uint8_t> Body() const
    {
        MemoryStream body;
        EXPECT_TRUE(m.world.SaveBody(body));
        return std::vector<uint8_t>(body.Data(), body.Data() + body.Size());
    }
    ModelWorld m;
};

struct ChoiceRow {
    const char* name;
    bool newGame;
    int32_t chosenTurn;
    size_t chosenSlots;
    int32_t wantDay;
    uint32_t wantSeed;
    int32_t wantTurn;
    int32_t wantControlOfFirst;
};

class ScenarioChoice : public ScenarioOpenerTest, public ::testing::WithParamInterface<ChoiceRow> { };

TEST_P(ScenarioChoice, LaysTheChoicesOverTheHeader)
{
    const ChoiceRow& row = GetParam();
    const std::vector<uint8_t> bytes = ImageOf(m.world, ScenarioInfo::KindSavedGame, 9, 777);
    MemoryStream image;
    image.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ScenarioOpener opener(m.world);
    ASSERT_TRUE(opener.ReadHeader(image));

    ScenarioInfo chosen;
    chosen.kind = 0;  // the file's own kind, size and texts stand
    chosen.name = u"Other";
    chosen.width = 3;
    chosen.day = 2;
    chosen.seed = 55;
    chosen.difficulty = 3;
    chosen.currentPlayer = row.chosenTurn;
    for (size_t i = 0; i < row.chosenSlots; ++i) {
        PlayerSlot slot;
        slot.colour = static_cast<int32_t>(i == 0 ? 4 : 1);
        slot.control = PlayerSlot::ControlComputer;
        chosen.slots.push_back(slot);
    }
    opener.Choose(chosen, row.newGame);
    const ScenarioInfo& info = opener.Chosen();
    EXPECT_EQ(info.kind, ScenarioInfo::KindSavedGame);
    EXPECT_EQ(info.name.ToUtf8(), "Heath");
    EXPECT_EQ(info.width, m.world.Width());
    EXPECT_EQ(info.difficulty, 3);
    EXPECT_EQ(info.day, row.wantDay);
    EXPECT_EQ(info.seed, row.wantSeed);
    EXPECT_EQ(info.currentPlayer, row.wantTurn);
    ASSERT_EQ(info.slots.size(), 2u);
    EXPECT_EQ(info.slots[0].control, row.wantControlOfFirst);
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioChoice,
                         ::testing::Values(
                             // A new game takes the chosen day, seed and turn.
                             ChoiceRow{"NewGame", true, 1, 2, 2, 55, 1, PlayerSlot::ControlComputer},
                             // A loaded game goes on with its own day and seed; its own turn unless one was chosen.
                             ChoiceRow{"LoadedWithTurnChosen", false, 1, 2, 9, 777, 1, PlayerSlot::ControlComputer},
                             ChoiceRow{"LoadedWithoutTurn", false, -1, 2, 9, 777, 4, PlayerSlot::ControlComputer},
                             // Choices made for another player list give way to the file's slots, humans first.
                             ChoiceRow{"OtherPlayerList", true, -1, 1, 2, 55, -1, PlayerSlot::ControlHuman}),
                         [](const ::testing::TestParamInfo<ChoiceRow>& info) { return std::string(info.param.name); });

TEST_F(ScenarioOpenerTest, RefusedFileLeavesTheImageAndTheRunningGame)
{
    std::vector<uint8_t> bytes = ImageOf(m.world, 0, 1, 5);
    m.world.SetDay(30);
    const std::vector<uint8_t> running = Body();
    ScenarioOpener opener(m.world);

    std::vector<uint8_t> wrongMagic = bytes;
    wrongMagic[2] ^= 0x20;
    MemoryStream image;
    image.Attach(wrongMagic.data(), static_cast<uint32_t>(wrongMagic.size()));
    EXPECT_FALSE(opener.ReadHeader(image));
    EXPECT_EQ(image.Position(), 0u);

    std::vector<uint8_t> noBody = bytes;
    image.Attach(noBody.data(), static_cast<uint32_t>(noBody.size()));
    ASSERT_TRUE(opener.ReadHeader(image));
    image.Attach(noBody.data(), image.Position());
    image.SetPosition(image.Size());
    opener.Choose(opener.Header(), true);
    EXPECT_FALSE(opener.ReadBody(image));

    std::vector<uint8_t> damaged = bytes;
    for (size_t i = damaged.size() - 40; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    image.Attach(damaged.data(), static_cast<uint32_t>(damaged.size()));
    ASSERT_TRUE(opener.ReadHeader(image));
    EXPECT_FALSE(opener.ReadBody(image));

    EXPECT_EQ(Body(), running);
    EXPECT_EQ(m.world.Day(), 30);
}

TEST_F(ScenarioOpenerTest, OpensAMapWholeWithItsUltimateArtifactBuried)
{
    const std::vector<uint8_t> bytes = ImageOf(m.world, 0, 1, 5);
    m.world.Clear();

    // Borrowed bytes are copied; an image of its own is deciphered in place: the same game either way.
    MemoryStream borrowed;
    borrowed.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(OpenScenario(m.world, borrowed));
    const std::vector<uint8_t> fromBorrowed = Body();
    EXPECT_TRUE(m.world.Contains(m.world.ultimateCell.x, m.world.ultimateCell.y));
    ASSERT_NE(m.world.CurrentPlayer(), nullptr);
    EXPECT_EQ(m.world.CurrentPlayer()->Colour(), 1);  // the human, first in the list
    EXPECT_EQ(m.world.Difficulty(), ScenarioInfo::DifficultyNormal);

    m.world.Clear();
    MemoryStream owned(static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(owned.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), 1), bytes.size());
    owned.Rewind();
    ASSERT_TRUE(OpenScenario(m.world, owned));
    EXPECT_EQ(Body(), fromBorrowed);
}

}  // namespace
