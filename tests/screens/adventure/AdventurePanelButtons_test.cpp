// The adventure screen's castles and its list and book buttons on the real frame loop: taps on an own
// castle select it and then open its screen, a foreign one only clears the cursor, its gate cell is walked
// to; the hero and castle lists open upwards from the pages' picture buttons and make the chosen row
// current, the menu button drops the adventure menu from the bar's right end, and the spell book casts the
// chosen adventure spell or nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/dialogs/armies/SpellBookDialog.h"
#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameView.h"
#include "game/model/program/GameViewFactory.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/map/MapView.h"
#include "game/widgets/CastleListPopup.h"
#include "game/widgets/HeroListPopup.h"
#include "game/widgets/SpellList.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/map/MapTestSupport.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The buttons' screen rectangles: the side panel runs along the bottom 21 pixels, each page 1 pixel below
// its top; the menu button ends the info bar.
constexpr Rect HeroPortrait{0, 220, 32, 20};
constexpr Rect CastlePicture{167, 220, 32, 20};
constexpr Rect SpellBookButton{117, 224, 20, 16};
constexpr Rect MenuButton{302, 0, 18, 15};
constexpr int32_t ListRowHeight = 26;

Point Inside(const Rect& r)
{
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

// Views the Game asks for, recorded; each an empty screen.
class RecordingViews : public GameViewFactory {
public:
    std::vector<GameViewIndex> made;
    std::unique_ptr<GameView> CreateView(GameViewIndex index, ViewDispatcher& owner, GameViewIndex) override
    {
        made.push_back(index);
        return std::make_unique<GameView>(&owner, GameViewIndex::Adventure, false);
    }
};

// Red with two knights and two castles, on red's turn, the screen shown.
class PanelButtons : public ::testing::Test {
protected:
    PanelButtons()
    {
        Services().feedback = &feedback;
        feedback.screen = &screen;
        second = &duel.PlaceHero(*duel.red, {6, 3});
        duel.red->SetCurrentHero(duel.redHero);
        for (int k = 0; k < 2; ++k) {
            auto castle =
                std::make_unique<Castle>(CastleShape(), MapPoint{5 + 3 * k, 6}, k == 0 ? u"Keep" : u"Hold", false);
            castles.push_back(castle.get());
            castle->SetOwner(duel.red->Colour());
            duel.world.AddCastle(std::move(castle), false);
        }
        duel.red->SetCurrentCastle(castles[0]);
        duel.RevealAll();  // with everything placed: nothing new comes into sight to stop a walk
        h.Dispatcher().SetMainView(&screen);
        screen.CenterMapOn({4, 4}, {0, 0});
        screen.EnableControls(*duel.red, true);
        screen.UpdateHeroButton();
        screen.UpdateCastleButton();
        h.OnEveryFrame([this](uint32_t) { screen.Update(1966); });
        h.Step();
    }
    // The application outlives the harness: a list left open would take the next test's first pen.
    ~PanelButtons() override
    {
        h.Dispatcher().ClosePopup();
        TheGame.DestroyViews();
        TheGame.SetViewFactory(nullptr);
    }

    const CastleTemplate& CastleShape()
    {
        shape.race = 0;
        shape.size = 1;
        shape.layoutGroup = 1;
        shape.footprint = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}};
        return shape;
    }
    // The middle of the cell's tap region on the screen.
    void TapCell(MapPoint cell)
    {
        const Point anchor = screen.Map().ScreenAnchor(cell);
        h.Tap(anchor.x + 20, anchor.y + 9);
    }
    void Tap(const Rect& r)
    {
        const Point p = Inside(r);
        h.Tap(p.x, p.y);
    }
    // A tap on a row of the open list: rows are drawn from 1 pixel below its top and hit 3 pixels lower.
    void TapRow(int32_t row)
    {
        const Rect list = h.Dispatcher().Popup()->AbsoluteRect();
        h.Tap(list.x + 40, list.y + 3 + ListRowHeight * row + ListRowHeight / 2);
    }

    CastleTemplate shape;
    DuelWorld duel;
    ScopedServices saved{Services()};
    ScreenFeedback feedback;
    ProgramHarness h;
    Hero* second = nullptr;
    std::vector<Castle*> castles;
    AdventureScreen screen{&h.Dispatcher()};
};

// Castles stand on (5, 6) and (8, 6), their gates; (x, 5) is a cell of each away from the gate.
TEST_F(PanelButtons, TapsOnAnOwnCastleSelectItAndThenOpenItsScreen)
{
    RecordingViews views;
    TheGame.SetViewFactory(&views);
    TapCell({8, 5});
    EXPECT_EQ(duel.red->CurrentCastle(), castles[1]);
    EXPECT_TRUE(views.made.empty());
    EXPECT_EQ(screen.Map().CursorCell(), InvalidMapPoint);
    EXPECT_TRUE(duel.redHero->GetPath().IsEmpty()) << "a castle tap plans no walk";
    TapCell({8, 5});
    EXPECT_EQ(views.made, (std::vector<GameViewIndex>{GameViewIndex::Castle}));
    EXPECT_FALSE(duel.redHero->IsMoving());
}

TEST_F(PanelButtons, TapsOnAForeignCastleOnlyClearTheCursor)
{
    castles[1]->SetOwner(duel.blue->Colour());
    RecordingViews views;
    TheGame.SetViewFactory(&views);
    TapCell({8, 5});
    TapCell({8, 5});
    EXPECT_EQ(duel.red->CurrentCastle(), castles[0]);
    EXPECT_TRUE(views.made.empty());
    EXPECT_EQ(screen.Map().CursorCell(), InvalidMapPoint);
    EXPECT_TRUE(duel.redHero->GetPath().IsEmpty());
}

TEST_F(PanelButtons, TheGateCellIsWalkedTo)
{
    Hero& hero = *duel.redHero;
    hero.SetTravelPoints(200);
    TapCell({8, 6});
    ASSERT_FALSE(hero.GetPath().IsEmpty());
    EXPECT_EQ(hero.GetPath().LastStep().x, 8);
    EXPECT_EQ(hero.GetPath().LastStep().y, 6);
    TapCell({8, 6});
    EXPECT_TRUE(hero.IsMoving());
    ASSERT_TRUE(h.StepUntil([&] { return !hero.IsMoving() && screen.Map().Animation() == nullptr; }));
    EXPECT_EQ(hero.Position(), (MapPoint{8, 6}));
}

TEST_F(PanelButtons, TheHeroListOpensUpwardsFromThePortraitAndTheChosenHeroBecomesCurrent)
{
    Tap(HeroPortrait);
    auto* list = dynamic_cast<HeroListPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(list, nullptr);
    const Rect r = list->AbsoluteRect();
    EXPECT_EQ(r.x, HeroPortrait.x);
    EXPECT_EQ(r.y + r.h, HeroPortrait.y);
    EXPECT_EQ(r.h, 2 * ListRowHeight + 2);
    EXPECT_FALSE(screen.Update(1966)) << "the world waits while the list is open";
    TapRow(1);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(duel.red->CurrentHero(), second);
}

TEST_F(PanelButtons, TheCastleListOpensUpwardsFromTheCastlePictureAndTheChosenCastleBecomesCurrent)
{
    Tap(CastlePicture);
    auto* list = dynamic_cast<CastleListPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(list, nullptr);
    const Rect r = list->AbsoluteRect();
    EXPECT_EQ(r.x, CastlePicture.x);
    EXPECT_EQ(r.y + r.h, CastlePicture.y);
    EXPECT_EQ(r.h, 2 * ListRowHeight + 2);
    TapRow(1);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(duel.red->CurrentCastle(), castles[1]);
}

TEST_F(PanelButtons, APenOutsideTheListClosesItAndChoosesNothing)
{
    Tap(HeroPortrait);
    ASSERT_NE(h.Dispatcher().Popup(), nullptr);
    h.Tap(300, 100);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(duel.red->CurrentHero(), duel.redHero);
}

TEST_F(PanelButtons, TheMenuButtonDropsTheAdventureMenuFromTheBarsRightEnd)
{
    Tap(MenuButton);
    auto* menu = dynamic_cast<MainMenuPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(menu, nullptr);
    const Rect r = menu->AbsoluteRect();
    EXPECT_EQ(r.x + r.w, 320);
    EXPECT_EQ(r.y, 15);
    EXPECT_EQ(r.h, 4 * MainMenuPopup::RowSize.h + 2);
}

struct BookRow {
    const char* name;
    bool cast;  // Cast, else Cancel
    int32_t casts;  // spells the book hands to the adventure spells
};

class PanelSpellBook : public PanelButtons, public ::testing::WithParamInterface<BookRow> { };

TEST_P(PanelSpellBook, CastsTheChosenAdventureSpellOrNothing)
{
    constexpr int32_t Visions = 15;  // an adventure spell
    Hero& hero = *duel.redHero;
    ASSERT_TRUE(hero.LearnSpell(Visions));
    hero.SetSpellPoints(50);
    hero.SetTravelPoints(200);
    duel.spellCasting.cost = 10;
    bool opened = false;
    int32_t chosen = -1;
    h.After(3, [&] {
        auto* book = dynamic_cast<SpellBookDialog*>(h.Dispatcher().TopModal());
        if (book == nullptr)
            return;
        opened = true;
        const Rect rows = book->Panel()->List()->AbsoluteRect();
        h.Tap(rows.x + 20, rows.y + 7);
        chosen = book->SelectedSpell();
        const Rect button =
            book->FindChild(GetParam().cast ? SpellBookDialog::CastId : SpellBookDialog::CancelId)->AbsoluteRect();
        h.Tap(button.x + 5, button.y + 5);
        book->EndDialog(DialogCancel);  // a book still open here has failed the test already
    });
    Tap(SpellBookButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(chosen, Visions);
    EXPECT_EQ(duel.spellCasting.casts, GetParam().casts);
    EXPECT_EQ(hero.SpellPoints(), 50 - 10 * GetParam().casts);
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

INSTANTIATE_TEST_SUITE_P(Table, PanelSpellBook,
                         ::testing::Values(BookRow{"Cast", true, 1}, BookRow{"Cancel", false, 0}),
                         [](const ::testing::TestParamInfo<BookRow>& info) { return std::string(info.param.name); });

}  // namespace
