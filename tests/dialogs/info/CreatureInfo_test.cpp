// The creature information dialog: base values and, in brackets, the values with the hero's bonuses,
// undead morale, shots, the layout with and without abilities and dismissing, the dismissal question
// (Yes empties the slot, No or a quit keeps the dialog open), and the abilities dialog.
#include <array>
#include <string>

#include "device/Window.h"
#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/armies/Army.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

CreatureStats Stats(int32_t attack, int32_t defence, int32_t health, int32_t speed, int32_t morale, int32_t luck)
{
    // Value-initialised, so each stat not set below stays 0.
    CreatureStats stats{};
    stats[StatAttack] = attack;
    stats[StatDefence] = defence;
    // Health and speed sit at the plain indices 33 and 34; a change in the stat order must be
    // followed here too.
    stats[33] = health;
    stats[34] = speed;
    stats[StatMorale] = morale;
    stats[StatLuck] = luck;
    return stats;
}

// One case of the value table. stats holds only the hero's bonuses, the numbers added to the base
// in the brackets, while moraleModifier is handed to the dialog separately and counts into morale.
struct ValueRow {
    const char* name;
    CreatureId creature;
    CreatureStats stats;
    int32_t moraleModifier;
    // In the dialog's order: attack, defence, shots, a low-high range, health, speed, morale,
    // luck.
    std::array<const char*, 8> values;
    // Doubles as the switch for the layout: 184 means an ability row is expected, any other height
    // means none.
    int32_t contentHeight;
};

class CreatureValues : public DialogFixture, public ::testing::WithParamInterface<ValueRow> { };

TEST_P(CreatureValues, ShowBaseAndBracketedValues)
{
    const ValueRow& row = GetParam();
    CreatureStack stack{row.creature, 12};
    CreatureInfoDialog dialog(&h.Dispatcher(), 1, stack, row.stats, false, row.moraleModifier);
    // Both steps are queued before DoModal, which blocks and runs them. They may capture locals by
    // reference because DoModal returns before those go out of scope.
    h.After(3, [&] {
        const std::array<String, 8> values = dialog.ValueTexts();
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(values[i].ToUtf8(), row.values[i]) << "line " << i + 1;
        EXPECT_EQ(dialog.GetContentSize().h, row.contentHeight);
        // An ability row only for a creature with abilities; Ok alone, centred, without dismissing.
        EXPECT_EQ(dialog.FindChild(CreatureInfoDialog::AbilityRowId) != nullptr, row.contentHeight == 184);
        EXPECT_EQ(dialog.FindChild(CreatureInfoDialog::DismissId), nullptr);
        const Rect client = dialog.GetClientRect();
        // Centred: half of the 40 pixel width to the left of the middle, with the top 20 pixels
        // above the client's bottom edge.
        EXPECT_EQ(dialog.FindChild(DialogOk)->GetRect(),
                  (Rect{client.x + client.w / 2 - 20, client.y + client.h - 20, 40, 19}));
        // The values start 60 pixels under the top without abilities, 75 with: the first label's row.
        const Rect body = dialog.AbsoluteRect().Deflate(16);
        const int32_t firstLine = body.y + (row.contentHeight == 184 ? 75 : 60);
        // Together the two counts pin the row: the label colour must appear in the ten pixels from
        // firstLine and be absent from the ten just above, so a layout shifted upwards fails.
        EXPECT_GT(CountColour(Rect{body.x, firstLine, 90, 10}, 0xC61F), 5);
        EXPECT_EQ(CountColour(Rect{body.x, firstLine - 10, 90, 10}, 0xC61F), 0);
        Snapshot();
        h.PostTap(5, 5);  // a tap outside the buttons does nothing
    });
    h.After(6, [&] {
        // Checked in a later step than the tap at (5, 5), so that tap has had time to take effect
        // if it were going to.
        EXPECT_EQ(dialog.Result(), DialogRunning);
        const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 5, ok.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    // The dialog works on the caller's stack, as the dismissal test shows, so a plain Ok must
    // leave both creature and count as they were.
    EXPECT_EQ(stack, (CreatureStack{row.creature, 12}));
}

// The archer's base attack 5 with a bonus of 3 reads "5 (8)", and its morale is bonus 1 plus
// modifier 1, "+2". The skeleton has 3 plus 1 but must still show "0", while its luck bonus of 2
// is kept. Zero carries no sign.
INSTANTIATE_TEST_SUITE_P(CreatureInfo, CreatureValues,
                         ::testing::Values(ValueRow{"ArcherUnderAHero",
                                                    Archer,
                                                    Stats(3, 1, 2, 1, 1, -1),
                                                    1,
                                                    {"5 (8)", "4 (5)", "24", "2 - 3", "10 (12)", "5 (6)", "+2", "-1"},
                                                    184},
                                           // Without a hero both values agree; no shots show "-".
                                           ValueRow{"PikemanWithoutAHero",
                                                    Pikeman,
                                                    CreatureStats{},
                                                    0,
                                                    {"5 (5)", "9 (9)", "-", "3 - 4", "25 (25)", "5 (5)", "0", "0"},
                                                    169},
                                           ValueRow{"PikemanInAMixedArmy",
                                                    Pikeman,
                                                    CreatureStats{},
                                                    -1,
                                                    {"5 (5)", "9 (9)", "-", "3 - 4", "25 (25)", "5 (5)", "-1", "0"},
                                                    169},
                                           ValueRow{"UndeadMoraleIsZero",
                                                    Skeleton,
                                                    Stats(0, 0, 0, 0, 3, 2),
                                                    1,
                                                    {"3 (3)", "3 (3)", "-", "1 - 3", "4 (4)", "5 (5)", "0", "+2"},
                                                    184}),
                         [](const ::testing::TestParamInfo<ValueRow>& info) { return std::string(info.param.name); });

// How the question is ended. Quit presses no button but posts a quit message while the question is
// open.
enum class Answer {
    Yes,
    No,
    Quit
};

class CreatureDismissal : public DialogFixture, public ::testing::WithParamInterface<Answer> { };

TEST_P(CreatureDismissal, AsksAndEmptiesOnlyOnYes)
{
    const Answer answer = GetParam();
    CreatureStack stack{Pikeman, 7};
    // The flag true adds the dismiss button, which moves Ok from the centre to the right. The 3
    // must come back as the question's frame colour.
    CreatureInfoDialog dialog(&h.Dispatcher(), 3, stack, CreatureStats{}, true, 0);
    bool asked = false;
    h.After(3, [&] {
        const Rect client = dialog.GetClientRect();
        EXPECT_EQ(dialog.FindChild(CreatureInfoDialog::DismissId)->GetRect(),
                  (Rect{client.x + 5, client.y + client.h - 20, 55, 19}));
        EXPECT_EQ(dialog.FindChild(DialogOk)->GetRect(),
                  (Rect{client.x + client.w - 46, client.y + client.h - 20, 40, 19}));
        // Installed before the tap on dismiss, because the question appears only some time after
        // it. Until then the top modal is not a QuestionDialog, the cast gives null and the
        // callback returns.
        h.OnEveryFrame([&](uint32_t) {
            auto* question = dynamic_cast<QuestionDialog*>(h.Dispatcher().TopModal());
            if (question == nullptr || asked)
                return;
            // Set at once, so later frames with the same question open don't queue a second
            // answer.
            asked = true;
            EXPECT_EQ(question->Text().ToUtf8(), "Are you sure you want to dismiss this army?");
            // Creature titles lie three text ids apart, starting at 1057.
            EXPECT_EQ(question->Title().ToUtf8(), UiTextString(1057 + 3 * Pikeman).ToUtf8());
            EXPECT_EQ(question->FrameColour(), 3);
            // The pointer is captured by value: it is a local of the frame callback and is gone
            // when this step runs.
            h.After(2, [&, question] {
                if (answer == Answer::Quit) {
                    device::PostQuitMessage(0);
                    return;
                }
                const View* button = question->FindChild(answer == Answer::Yes ? DialogYes : DialogNo);
                const Rect r = button->AbsoluteRect();
                h.PostTap(r.x + 5, r.y + 5);
            });
        });
        const Rect dismiss = dialog.FindChild(CreatureInfoDialog::DismissId)->AbsoluteRect();
        h.PostTap(dismiss.x + 5, dismiss.y + 5);
    });
    // Late enough for the question to be answered. After No the dialog must still be running with
    // its stack intact, and is closed here through Ok; after Yes it must already have ended by
    // itself, or the check on the answer fails.
    h.After(20, [&] {
        h.OnEveryFrame(nullptr);
        if (dialog.Result() == DialogRunning) {
            EXPECT_NE(answer, Answer::Yes);
            EXPECT_EQ(stack, (CreatureStack{Pikeman, 7}));
            const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
            h.PostTap(ok.x + 5, ok.y + 5);
        }
    });
    // A quit in the question ends the creature's dialog as well.
    EXPECT_EQ(dialog.DoModal(), answer == Answer::Quit ? DialogRunning : DialogOk);
    // Without this the test could pass although no question ever came up.
    EXPECT_TRUE(asked);
    // Yes leaves a value-initialised stack, the same as an empty slot.
    EXPECT_EQ(stack, (answer == Answer::Yes ? CreatureStack{} : CreatureStack{Pikeman, 7}));
}

INSTANTIATE_TEST_SUITE_P(CreatureInfo, CreatureDismissal, ::testing::Values(Answer::Yes, Answer::No, Answer::Quit),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return info.param == Answer::Yes ? "Yes" : info.param == Answer::No ? "No" : "Quit";
                         });

// The Lich has three abilities: the abilities dialog is 155 wide and as high as its three texts.
TEST(CreatureAbilities, DialogOfThreeAbilities)
{
    // A plain TEST has no fixture, so the harness, the media and the dialog look are set up here,
    // before the dialog is built.
    ProgramHarness h;
    ASSERT_TRUE(LoadSampleMedia());
    ScopedGameDialogLook look;
    CreatureAbilitiesDialog dialog(&h.Dispatcher(), 32);
    int32_t texts = 0;
    // Ability texts start at id 1196, so these bits give 1198, 1203 and 1204. Each is measured
    // wrapped to 120 pixels, narrower than the 155 of the content, and the heights are added up.
    for (int bit : {2, 7, 8})
        texts += TheTextComposer.MeasureWrapped(UiTextString(1196 + bit), 120, TextStylePreset::Body).h;
    EXPECT_EQ(dialog.GetContentSize(), (Size{155, 20 + texts + 24 + 19}));
    // The bits are compared as a vector, so their ascending order counts as well.
    EXPECT_EQ(CreatureAbilityBits(32), (std::vector<uint16_t>{2, 7, 8}));
    h.After(3, [&] {
        const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
        h.PostTap(ok.x + 5, ok.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

// A tap on the ability row opens the abilities dialog over the information.
TEST_F(DialogFixture, AbilityRowOpensTheAbilitiesDialog)
{
    CreatureStack stack{32, 3};
    CreatureInfoDialog dialog(&h.Dispatcher(), 0, stack, CreatureStats{}, false, 0);
    bool opened = false;
    h.After(3, [&] {
        const Rect row = dialog.FindChild(CreatureInfoDialog::AbilityRowId)->AbsoluteRect();
        // Watches for the abilities dialog from before the tap that opens it; opened makes the
        // callback act on it only once.
        h.OnEveryFrame([&](uint32_t) {
            if (auto* abilities = dynamic_cast<CreatureAbilitiesDialog*>(h.Dispatcher().TopModal());
                abilities && !opened) {
                opened = true;
                // abilities is copied into the step because the pointer's scope ends with the if
                // statement.
                h.After(2, [&, abilities] {
                    Snapshot();
                    const Rect ok = abilities->FindChild(DialogOk)->AbsoluteRect();
                    h.PostTap(ok.x + 5, ok.y + 5);
                });
            }
        });
        h.PostTap(row.x + row.w / 2, row.y + 5);
    });
    // Ends the information dialog directly, so DoModal returns even when the row opened nothing;
    // the check on opened then reports the failure.
    h.After(20, [&] {
        h.OnEveryFrame(nullptr);
        dialog.EndDialog(DialogOk);
    });
    dialog.DoModal();
    EXPECT_TRUE(opened);
}

}  // namespace
