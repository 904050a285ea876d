// The scenario settings on a copy of a record: who starts human in a new game, flips that leave no human
// disabling Ok, a saved game shown but kept, races that step round, the open difficulty shown and written
// back as Normal, and the choices written into the record on Ok and Cancel.
#include "game/dialogs/files/ScenarioSettingsDialog.h"

#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class ScenarioSettingsTest : public DialogFixture {
protected:
    void Tap(View& view)
    {
        const Rect r = view.AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    void TapId(ScenarioSettingsDialog& dialog, int32_t id) { Tap(*dialog.FindChild(id)); }
};

TEST_F(ScenarioSettingsTest, NewGameStartsHumansByAllowedControl)
{
    struct Case {
        std::vector<int32_t> allowed;
        std::vector<int32_t> types;
        std::vector<bool> enabled;
        bool ok;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 2, 2}, {false, false, false}, false},
        {{2, 2}, {1, 2}, {true, true}, true},
        {{1, 2, 0}, {2, 2, 1}, {false, true, false}, true},
        {{0, 0}, {1, 1}, {false, false}, true},
    };
    for (const Case& c : cases) {
        ScenarioInfo info = MakeScenario(u"Map", 0, c.allowed);
        ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
        h.After(2, [&] {
            ASSERT_EQ(dialog.TypeButtons().size(), c.allowed.size());
            for (size_t i = 0; i < c.allowed.size(); ++i) {
                EXPECT_EQ(dialog.TypeButtons()[i]->Type(), c.types[i]) << "slot " << i;
                EXPECT_EQ(dialog.TypeButtons()[i]->IsSelfEnabled(), c.enabled[i]) << "slot " << i;
            }
            EXPECT_EQ(dialog.OkButton()->IsSelfEnabled(), c.ok);
            EXPECT_TRUE(dialog.DifficultyBar()->IsSelfEnabled());
            TapId(dialog, DialogCancel);
        });
        EXPECT_EQ(dialog.DoModal(), DialogCancel);
        // Cancel too writes the choices into the copy.
        for (size_t i = 0; i < c.allowed.size(); ++i)
            EXPECT_EQ(info.slots[i].control, c.types[i]);
    }
}

TEST_F(ScenarioSettingsTest, FlippingTheLastHumanAwayDisablesOk)
{
    ScenarioInfo info = MakeScenario(u"Map", 1, {2, 2});
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        // Slot columns are centred: two buttons 37 apart.
        const Rect client{dialog.AbsoluteRect().x + 16, dialog.AbsoluteRect().y + 16, 270, 169};
        EXPECT_EQ(dialog.TypeButtons()[0]->AbsoluteRect(), (Rect{client.x + 135 - 35, client.y + 105, 34, 34}));
        EXPECT_EQ(dialog.TypeButtons()[1]->AbsoluteRect(), (Rect{client.x + 135 + 2, client.y + 105, 34, 34}));
        Snapshot();
        Tap(*dialog.TypeButtons()[0]);
    });
    h.After(3, [&] {
        EXPECT_EQ(dialog.TypeButtons()[0]->Type(), 2);
        EXPECT_FALSE(dialog.OkButton()->IsSelfEnabled());
    });
    h.After(25, [&] { Tap(*dialog.TypeButtons()[0]); });  // well apart: a click, not a double click
    h.After(26, [&] {
        EXPECT_EQ(dialog.TypeButtons()[0]->Type(), 1);
        EXPECT_TRUE(dialog.OkButton()->IsSelfEnabled());
        Tap(*dialog.TypeButtons()[1]);
    });
    h.After(50, [&] { Tap(*dialog.OkButton()); });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(info.slots[0].control, 1);
    EXPECT_EQ(info.slots[1].control, 1);
}

TEST_F(ScenarioSettingsTest, SavedGameShowsItsChoicesAndKeepsThem)
{
    ScenarioInfo info = MakeScenario(u"Saved", 2, {2, 2, 1}, ScenarioInfo::KindSavedGame);
    info.slots[0].race = 6;
    info.slots[1].race = 3;
    info.slots[2].race = 6;
    info.slots[1].control = 1;
    info.difficulty = 3;
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, true);
    h.After(2, [&] {
        EXPECT_FALSE(dialog.DifficultyBar()->IsSelfEnabled());
        EXPECT_EQ(dialog.DifficultyBar()->Selected(), 3);
        const int32_t types[] = {1, 1, 2};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.TypeButtons()[i]->Type(), types[i]) << i;
            EXPECT_FALSE(dialog.TypeButtons()[i]->IsSelfEnabled()) << i;
        }
        EXPECT_TRUE(dialog.RaceButtons()[0]->IsSelfEnabled());
        EXPECT_FALSE(dialog.RaceButtons()[1]->IsSelfEnabled());
        EXPECT_TRUE(dialog.RaceButtons()[2]->IsSelfEnabled());
        Snapshot();
        // Taps on the disabled bar and type buttons change nothing.
        Tap(*dialog.TypeButtons()[0]);
        Tap(*dialog.DifficultyBar());
    });
    h.After(4, [&] { Tap(*dialog.OkButton()); });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(info.difficulty, 3);
    EXPECT_EQ(info.slots[0].control, 1);
    EXPECT_EQ(info.slots[2].control, 2);
}

TEST_F(ScenarioSettingsTest, SevenTapsBringAnOpenRaceBack)
{
    ScenarioInfo info = MakeScenario(u"Map", 0, {0, 1});
    info.slots[0].race = 6;
    info.slots[1].race = 2;
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    std::vector<int32_t> seen;
    for (int tap = 0; tap < 7; ++tap) {
        // Taps 2 frames apart: quick ones arrive as double clicks and step the race as well.
        h.After(2 + 2 * tap, [&] {
            Tap(*dialog.RaceButtons()[0]);
            Tap(*dialog.RaceButtons()[1]);
        });
        h.After(3 + 2 * tap, [&] { seen.push_back(dialog.RaceButtons()[0]->Race()); });
    }
    h.After(20, [&] {
        EXPECT_EQ(dialog.RaceButtons()[1]->Race(), 2) << "a race the map sets does not move";
        Tap(*dialog.OkButton());
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(info.slots[0].race, 6);
}

TEST_F(ScenarioSettingsTest, AnOpenDifficultyIsShownAndWrittenBackAsNormal)
{
    ScenarioInfo info = MakeScenario(u"Map", 0, {0});
    ASSERT_EQ(info.difficulty, -1);
    ScenarioSettingsDialog dialog(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        EXPECT_EQ(dialog.DifficultyBar()->Selected(), 1);
        EXPECT_EQ(dialog.DifficultyLabel()->Text(), String(u"#FCCCDifficulty Level: #FFF0Normal"));
        TapId(dialog, DialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_EQ(info.difficulty, 1);

    // Choosing another cell relabels at once and is written on Ok.
    ScenarioSettingsDialog again(&h.Dispatcher(), &info, false);
    h.After(2, [&] {
        const Rect bar = again.DifficultyBar()->AbsoluteRect();
        h.PostTap(bar.x + bar.w * 9 / 10, bar.y + bar.h / 2);
    });
    h.After(3, [&] {
        EXPECT_EQ(again.DifficultyBar()->Selected(), 4);
        EXPECT_EQ(again.DifficultyLabel()->Text(), FormatDifficulty(4));
        Tap(*again.OkButton());
    });
    EXPECT_EQ(again.DoModal(), DialogOk);
    EXPECT_EQ(info.difficulty, 4);
}

}  // namespace
