// The castle selection dialog: an occupied castle keeps the confirm button disabled and ignores a double
// tap, six castles are reached with the scroll bar, Cancel and a quit choose nothing, and the dialogs
// object answers the castle's index (or -1) through the spells' seam.
#include <memory>
#include <string>
#include <vector>

#include "device/Window.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/armies/CastleSelectDialog.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/widgets/GameScrollBar.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Runs the castle selection dialog on a small world and drives it with taps from inside its own
// frame loop. A test builds its castles with MakeCastles, registers a step with h.After and only
// then opens the dialog, because the modal call returns after the dialog has ended and the step is
// what ends it. The vector castles owns the objects and list holds plain pointers in the same
// order, so one index names the same castle in both and in the dialog's answer.
class CastleSelectTest : public DialogFixture {
protected:
    CastleSelectTest() : services(ModelServices{&world})
    {
        EXPECT_TRUE(world.Reset(30, 10));
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x)
                world.SetCell(x, y, 0xFFFF3333u);
        player = world.CreatePlayer(0, 3, 1, Player::KindHuman);
        castleTemplate.race = 2;
        castleTemplate.size = 2;
    }
    // This body runs before the members are destroyed, so the world is cleared while the castles,
    // templates and services still exist.
    ~CastleSelectTest() override { world.Clear(); }

    // occupied is the index of the castle that gets a visiting hero and must be below count; -1
    // leaves them all free. Castle i stands at x = 2 + 3 * i, so castle 5 is at 17, inside the 30
    // cells of the map.
    void MakeCastles(int count, int occupied)
    {
        for (int i = 0; i < count; ++i) {
            castles.push_back(
                std::make_unique<Castle>(castleTemplate, MapPoint{2 + 3 * i, 4}, String::Format(u"Keep %d", i), false));
            // The pointer stays valid when castles grows, since the vector moves the unique_ptr
            // and not the Castle.
            list.push_back(castles.back().get());
        }
        if (occupied >= 0) {
            auto hero = std::make_unique<Hero>(heroTemplate);
            hero->SetName(String(u"Aldric"));
            // The hero is put on the castle's own cell, which makes him its visitor; the assert
            // below confirms it. A failing assert leaves only this helper, not the test that
            // called it.
            EXPECT_TRUE(world.AddHero(hero, *player, MapPoint{2 + 3 * occupied, 4}, 0, false));
            ASSERT_NE(castles[static_cast<size_t>(occupied)]->VisitingHero(), nullptr);
        }
    }
    // shownRow counts from the top visible row, not from the first castle. Rows are 26 pixels high
    // and 13 reaches the middle, so row 4 is tapped at r.y + 117.
    Point RowPoint(CastleSelectDialog& dialog, int32_t shownRow)
    {
        const Rect r = dialog.List()->AbsoluteRect();
        return Point{r.x + 40, r.y + 26 * shownRow + 13};
    }
    void TapAt(Point p) { h.Tap(p.x, p.y); }

    World world;
    // Declared after world because it is built with the world's address, and so it is also
    // destroyed first.
    ScopedServices services;
    Player* player = nullptr;
    CastleTemplate castleTemplate;
    HeroTemplate heroTemplate;
    std::vector<std::unique_ptr<Castle>> castles;
    std::vector<Castle*> list;
};

TEST_F(CastleSelectTest, OccupiedCastleCannotBeChosen)
{
    MakeCastles(2, 0);
    CastleSelectDialog dialog(&h.Dispatcher(), list, 3, UiTextString(UiTextId::SelectDestination), UiTextId::Retreat);
    h.After(3, [&] {
        // The first row is selected at once: occupied, so the confirm button stays dead.
        EXPECT_EQ(dialog.List()->Selection(), 0);
        EXPECT_FALSE(dialog.ConfirmButton()->IsSelfEnabled());
        Snapshot();
        TapAt(RowPoint(dialog, 0));
        TapAt(RowPoint(dialog, 0));
        EXPECT_EQ(dialog.Result(), DialogRunning);
        const Rect confirm = dialog.ConfirmButton()->AbsoluteRect();
        h.Tap(confirm.x + 5, confirm.y + 5);
        EXPECT_EQ(dialog.Result(), DialogRunning);
        // The first tap selects the free castle and enables the button; the second completes the
        // double tap that ends the dialog.
        TapAt(RowPoint(dialog, 1));
        EXPECT_TRUE(dialog.ConfirmButton()->IsSelfEnabled());
        TapAt(RowPoint(dialog, 1));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(dialog.ChosenCastle(), castles[1].get());
    EXPECT_EQ(dialog.ChosenIndex(), 1);
}

TEST_F(CastleSelectTest, SixCastlesScrollToTheLast)
{
    MakeCastles(6, -1);
    CastleSelectDialog dialog(&h.Dispatcher(), list, 3, UiTextString(UiTextId::SelectDestination), UiTextId::Ok);
    h.After(3, [&] {
        GameScrollBar* bar = static_cast<GameScrollBar*>(dialog.FindChild(CastleSelectDialog::ScrollBarId));
        ASSERT_NE(bar, nullptr);
        // Six rows with five shown leave a single scroll step, so one tap on the arrow reaches the
        // end.
        EXPECT_EQ(bar->Total(), 6);
        EXPECT_EQ(bar->Page(), 5);
        const Rect r = bar->AbsoluteRect();
        h.Tap(r.x + 7, r.y + r.h - 5);  // the down arrow
        EXPECT_EQ(dialog.List()->TopIndex(), 1);
        h.Step(1);
        Snapshot();
        // With TopIndex at 1, shown row 4 is castle 1 + 4 = 5.
        TapAt(RowPoint(dialog, 4));
        EXPECT_EQ(dialog.List()->Selection(), 5);
        const Rect confirm = dialog.ConfirmButton()->AbsoluteRect();
        h.Tap(confirm.x + 5, confirm.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(dialog.ChosenIndex(), 5);
}

TEST_F(CastleSelectTest, EveryCastleOccupiedLeavesOnlyCancel)
{
    MakeCastles(1, 0);
    CastleSelectDialog dialog(&h.Dispatcher(), list, 3, UiTextString(UiTextId::SelectDestination), UiTextId::Surrender);
    h.After(3, [&] {
        EXPECT_FALSE(dialog.ConfirmButton()->IsSelfEnabled());
        const Rect cancel = dialog.FindChild(DialogCancel)->AbsoluteRect();
        h.Tap(cancel.x + 5, cancel.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_EQ(dialog.ChosenCastle(), nullptr);
    EXPECT_EQ(dialog.ChosenIndex(), -1);
}

struct SeamRow {
    const char* name;
    bool quit;
    int32_t expected;
};

class CastleSelectSeam : public CastleSelectTest, public ::testing::WithParamInterface<SeamRow> { };

TEST_P(CastleSelectSeam, AnswersTheIndexOrMinusOne)
{
    const SeamRow& row = GetParam();
    MakeCastles(3, 0);
    GameDialogs dialogs(h.Dispatcher());
    dialogs.Install();
    h.After(3, [&] {
        // SelectCastle creates the dialog itself, so the test has to fetch it from the dispatcher.
        auto* dialog = dynamic_cast<CastleSelectDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->FrameColour(), -1);  // the castles here have no owner
        if (row.quit) {
            device::PostQuitMessage(0);
            return;
        }
        // Three castles need no scrolling, so shown row 2 is index 2, and only castle 0 is
        // occupied.
        TapAt(RowPoint(*dialog, 2));
        TapAt(RowPoint(*dialog, 2));
    });
    EXPECT_EQ(Installed<SpellDialogs>().SelectCastle(list, UiTextString(UiTextId::SelectDestination),
                                                     UiTextString(UiTextId::Ok)),
              row.expected);
    dialogs.Uninstall();
}

INSTANTIATE_TEST_SUITE_P(CastleSelect, CastleSelectSeam,
                         ::testing::Values(SeamRow{"DoubleTapChooses", false, 2},
                                           SeamRow{"QuitChoosesNothing", true, -1}),
                         [](const ::testing::TestParamInfo<SeamRow>& info) { return std::string(info.param.name); });

}  // namespace
