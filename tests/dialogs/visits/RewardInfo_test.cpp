// The explanation of one reward, by its kind: which dialog opens, the title and text it shows, the
// reward's icon standing whole in it, the frame colour, and its end on a tap through the real frame loop.
// An item the rewards dialog shows as an invalid entry opens nothing.
#include <array>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/dialogs/info/LuckMoraleDialog.h"
#include "game/dialogs/visits/RewardInfo.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/program/GameServices.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Passed to ShowRewardInfo as the frame colour and looked for again in the frame drawn, so one
// constant serves both sides of the check.
constexpr int32_t Blue = 2;
constexpr uint16_t AnArtifact = 1;  // in the sample database

// The outcome expected for a row. CheckShown picks its checks by it, and the test also uses it to
// decide where to tap and whether a dialog must open at all.
enum class Shown {
    SpriteMessage,
    LuckMorale,
    Artifact,
    Creature,
    Nothing
};

struct InfoRow {
    const char* name;
    RewardItem item;
    Shown shown;
    // The spell row leaves this empty too, although its message has a title: CheckShown then takes
    // the title from the UI texts by the spell's number.
    const char* title;  // empty: not a titled message (the artifact and creature dialogs have their own)
    int32_t text;  // the explanation's text id (-1: none to check)
    uint32_t sprite;  // 0: the artifact's own icon
};

// The table is a local static, so it is built on first use and is ready whenever the suite asks
// for its rows. Where a kind has subtypes, the ids run on from a base: resource 0 has sprite 1370
// and resource 6 has 1376, while skill 0 has text 193 and sprite 125 and skill 3 has 196 and 128.
// Spell 5 gives text 1359 + 20 = 1379 and sprite 789.
const std::vector<InfoRow>& Rows()
{
    static const std::vector<InfoRow> rows = {
        {"Gold", {RewardKind::Resource, 0, 500}, Shown::SpriteMessage, "Gold", 189, 1370},
        {"Sulfur", {RewardKind::Resource, 6, 3}, Shown::SpriteMessage, "Sulfur", 189, 1376},
        {"Experience", {RewardKind::Experience, 0, 250}, Shown::SpriteMessage, "Experience", 190, 124},
        {"SpellPoints", {RewardKind::SpellPoints, 0, 5}, Shown::SpriteMessage, "Mana", 191, 121},
        {"TravelPoints", {RewardKind::TravelPoints, 0, 200}, Shown::SpriteMessage, "Travel Points", 192, 122},
        {"Knowledge", {RewardKind::PrimarySkill, 3, 2}, Shown::SpriteMessage, "Knowledge", 196, 128},
        {"AttackSkill", {RewardKind::PrimarySkill, 0, 1}, Shown::SpriteMessage, "Attack Skill", 193, 125},
        {"Spell", {RewardKind::Spell, 5, 0}, Shown::SpriteMessage, "", 1359 + 4 * 5, 784 + 5},
        {"GoodMorale", {RewardKind::Morale, 0, 2}, Shown::LuckMorale, "Morale", 200, 115},
        {"NeutralMorale", {RewardKind::Morale, 0, 0}, Shown::LuckMorale, "Morale", 201, 116},
        {"BadLuck", {RewardKind::Luck, 0, -1}, Shown::LuckMorale, "Luck", 199, 120},
        // A large amount keeps its sign.
        {"LuckOf300", {RewardKind::Luck, 0, 300}, Shown::LuckMorale, "Luck", 197, 118},
        {"Artifact", {RewardKind::Artifact, AnArtifact, 0}, Shown::Artifact, "", -1, 0},
        {"Creatures", {RewardKind::Creatures, Archer, 12}, Shown::Creature, "", -1, 861 + Archer},
        {"UnknownKind", {static_cast<RewardKind>(12), 0, 5}, Shown::Nothing, "", -1, 0},
        {"ResourceOutOfRange", {RewardKind::Resource, 9, 100}, Shown::Nothing, "", -1, 0},
        {"SkillOutOfRange", {RewardKind::PrimarySkill, 4, 1}, Shown::Nothing, "", -1, 0},
        {"ArtifactNotInTheDatabase", {RewardKind::Artifact, 999, 0}, Shown::Nothing, "", -1, 0},
    };
    return rows;
}

class RewardInfo : public DialogFixture, public ::testing::WithParamInterface<InfoRow> {
protected:
    // The body runs after the members are initialised, so the services take only the database's
    // address while it is still to be loaded. The result goes into a flag because a fatal
    // assertion cannot be used in a constructor; SetUp asserts it.
    RewardInfo() : services([this](ModelServices& s) { s.database = &database; })
    {
        const std::string data = std::string(ZV_TEST_PROGRAM_DIR) + "/Data/";
        loaded = LoadGameObjects(database, String(device::GamePath(data).c_str())) &&
            database.artifacts.Find(AnArtifact) != nullptr;
    }
    void SetUp() override
    {
        DialogFixture::SetUp();
        // A fatal failure here keeps the test body from running, so the later lookup of AnArtifact
        // can be dereferenced without a null check.
        ASSERT_TRUE(loaded) << "the sample objects.dat is not built or lacks artifact " << AnArtifact;
    }

    // What the open dialog must show for the row.
    void CheckShown(const InfoRow& row, Dialog& dialog)
    {
        const Rect rect = dialog.AbsoluteRect();
        switch (row.shown) {
        case Shown::SpriteMessage: {
            auto* message = dynamic_cast<SpriteMessageDialog*>(&dialog);
            ASSERT_NE(message, nullptr);
            // For the spell row, subtype 5, the title is UI text 1313 + 5 = 1318.
            const std::string title = row.title[0] != '\0' ? row.title : UiTextString(1313 + row.item.subType).ToUtf8();
            EXPECT_EQ(message->Title().ToUtf8(), title);
            EXPECT_EQ(message->Text().ToUtf8(), UiTextString(row.text).ToUtf8());
            EXPECT_TRUE(FramedIn(rect, Blue));
            break;
        }
        case Shown::LuckMorale: {
            auto* luckMorale = dynamic_cast<LuckMoraleDialog*>(&dialog);
            ASSERT_NE(luckMorale, nullptr);
            EXPECT_EQ(luckMorale->Title().ToUtf8(), row.title);
            EXPECT_EQ(luckMorale->Text().ToUtf8(), UiTextString(row.text).ToUtf8());
            EXPECT_TRUE(FramedIn(rect, Blue));
            break;
        }
        case Shown::Artifact:
            ASSERT_NE(dynamic_cast<ArtifactInfoDialog*>(&dialog), nullptr);
            // Shown with no hero: the neutral frame, whatever the colour asked.
            EXPECT_TRUE(FramedIn(rect, -1));
            break;
        case Shown::Creature: {
            auto* creature = dynamic_cast<CreatureInfoDialog*>(&dialog);
            ASSERT_NE(creature, nullptr);
            EXPECT_TRUE(FramedIn(rect, Blue));
            // No dismissal: Ok alone, centred at the bottom.
            EXPECT_EQ(dialog.FindChild(CreatureInfoDialog::DismissId), nullptr);
            View* ok = dialog.FindChild(DialogOk);
            ASSERT_NE(ok, nullptr);
            const Rect client = creature->GetClientRect();
            // Half the button's width of 40 is taken from the middle: in a client area 200 wide it
            // starts at 80 and ends at 120. Starting 20 above the bottom with a height of 19
            // leaves one row free below it.
            EXPECT_EQ(ok->GetRect(), (Rect{client.x + client.w / 2 - 20, client.y + client.h - 20, 40, 19}));
            // Without a hero's bonuses each value in brackets is the creature's own, and morale and luck
            // are neutral.
            const std::array<String, 8> values = creature->ValueTexts();
            for (const size_t line : {0u, 1u, 4u, 5u}) {
                const std::string text = values[line].ToUtf8();
                const size_t open = text.find(" (");
                ASSERT_NE(open, std::string::npos) << text;
                // The 3 counts the space and both brackets. In "5 (5)" the bracket part is found
                // at 1, so the first piece is one character, and the second starts at 3 and has 5
                // - 1 - 3 = 1.
                EXPECT_EQ(text.substr(0, open), text.substr(open + 2, text.size() - open - 3)) << text;
            }
            EXPECT_EQ(values[6].ToUtf8(), "0");
            EXPECT_EQ(values[7].ToUtf8(), "0");
            break;
        }
        case Shown::Nothing:
            break;
        }
        // The comparisons above prove only which strings the dialog holds; counting pixels in the
        // title and body colours proves that they were drawn.
        if (row.shown == Shown::SpriteMessage || row.shown == Shown::LuckMorale) {
            EXPECT_GT(CountColour(rect, TextStylePreset::Title.draw.colour), 20) << "no title drawn";
            EXPECT_GT(CountColour(rect, TextStylePreset::Body.draw.colour), 20) << "no text drawn";
        }
        const uint32_t sprite = row.sprite != 0 ? row.sprite : database.artifacts.Find(AnArtifact)->spriteId;
        EXPECT_GE(CountSprite(rect, sprite), 1) << "the reward's icon is not in the dialog";
    }

    // Declared before the services that are given its address, so it is constructed first and
    // destroyed last.
    GameObjectDatabase database;
    ScopedServices services;
    bool loaded = false;
};

TEST_P(RewardInfo, OpensTheDialogOfItsKindAndEndsOnATap)
{
    const InfoRow& row = GetParam();
    bool checked = false;
    // Queued before the call below, because ShowRewardInfo returns only once the dialog has ended.
    // A fatal failure inside CheckShown leaves that function alone, so the tap is still posted and
    // the dialog can close.
    h.After(3, [&] {
        auto* dialog = dynamic_cast<Dialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        CheckShown(row, *dialog);
        Snapshot();
        checked = true;
        // The creature information ends on Ok, the others on any tap.
        const View* ok = row.shown == Shown::Creature ? dialog->FindChild(DialogOk) : nullptr;
        const Rect r = ok != nullptr ? ok->AbsoluteRect() : dialog->AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    });
    // Comparing frame counts also catches a dialog that opened and closed again before the
    // callback was due, which TopModal would miss afterwards.
    const uint32_t before = h.Frame();
    ShowRewardInfo(&h.Dispatcher(), row.item, Blue);
    EXPECT_EQ(h.Dispatcher().TopModal(), nullptr);
    if (row.shown == Shown::Nothing) {
        EXPECT_EQ(h.Frame(), before) << "a dialog ran for an item with nothing to explain";
        EXPECT_FALSE(checked);
    } else {
        EXPECT_TRUE(checked);
    }
}

// The row names become test names, so each must be unique and made of characters GoogleTest
// accepts, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardInfo, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<InfoRow>& info) { return std::string(info.param.name); });

}  // namespace
