// The hero screen on Twin Rivers, opened from the map, the castle and the meeting: the four skill values,
// previous and next hero through the Game, the dismissal and its question, the exits, the page keys.
#include <gtest/gtest.h>

#include "device/Window.h"
#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/castle/CastleScreen.h"
#include "game/screens/hero/HeroScreen.h"
#include "game/screens/hero/HeroScreenBars.h"
#include "game/screens/hero/HeroScreenPage.h"
#include "game/screens/hero/HeroSpellPage.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/HeroListPopup.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/SpellList.h"
#include "tests/screens/hero/HeroScreensKit.h"
#include "tests/support/ModelTestSupport.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Opens the hero screen over the map or the castle of a running game, works its bars and keys, and
// checks that the player's current hero, the hero shown and the Game's current view agree. A
// choice of hero on the screen changes the player's current hero, and the same screen object is
// then bound to that hero. Tests prepare the heroes first and then call OpenFrom, so the screen
// opens on the finished state. Answers to the dismissal question are queued before the tap that
// asks it. A second, table-driven suite tries the toolbar's dismissal switch alone, on a small
// model instead of a whole game.
class HeroScreenOnTwinRivers : public TwinRiversGame {
protected:
    void SetUp() override
    {
        TwinRiversGame::SetUp();
        ASSERT_TRUE(StartTwinRivers());
        aldric = RedHero(u"Aldric");
        elowen = RedHero(u"Elowen");
        ASSERT_NE(aldric, nullptr);
        ASSERT_NE(elowen, nullptr);
        Red().SetCurrentHero(aldric);
    }
    // Opened as the map's hero button opens it.
    HeroScreen* OpenFrom(GameViewIndex view)
    {
        // A started game already stands on the map, so only another view has to be switched to
        // first. The hero screen remembers the view it was opened over and reports it through
        // ReturnTo.
        if (view != GameViewIndex::Adventure)
            TheGame.SwitchView(view);
        TheGame.SwitchView(GameViewIndex::Hero);
        h.Step(2);
        return Current<HeroScreen>();
    }
    void TapChild(View& parent, int32_t id)
    {
        View* child = parent.FindChild(id);
        // A missing child fails the test but ends only this helper; the calling test goes on.
        ASSERT_NE(child, nullptr) << "no child " << id;
        TapView(*child);
    }
    Hero* aldric = nullptr;
    Hero* elowen = nullptr;
};

TEST_F(HeroScreenOnTwinRivers, ShowsTheCurrentHerosFourSkillValues)
{
    // The values include a zero and a number of two digits, so both are compared as they are
    // drawn.
    aldric->BaseStats()[StatAttack] = 7;
    aldric->BaseStats()[StatDefence] = 12;
    aldric->BaseStats()[StatSpellPower] = 0;
    aldric->BaseStats()[StatKnowledge] = 3;
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ShownHero(), aldric);
    EXPECT_EQ(screen->ReturnTo(), GameViewIndex::Adventure);
    EXPECT_EQ(screen->CurrentPage(), HeroScreen::SkillsPageIndex);
    EXPECT_EQ(screen->Toolbar()->PageSelector()->Selected(), 0);
    Snapshot("-skills");

    // Each value box holds the hero's own value, as the game's value style writes it in such a box.
    Surface expected(Size{320, 240});
    for (int32_t skill = 0; skill < 4; ++skill) {
        // The button's index doubles as the stat's index in GetStat below, so the four buttons
        // have to follow the order of the stats.
        const PrimarySkillButton& button = *screen->SkillBar()->SkillButton(skill);
        // The buttons stack downward from y = 77 in steps of 35; the last one starts at 182 and
        // ends at 217.
        EXPECT_EQ(button.AbsoluteRect(), (Rect{1, 22 + 55 + 35 * skill, 54, 35}));
        const Rect box = button.ValueBox();
        // The expected box is drawn at the same coordinates as on the screen, so both surfaces can
        // be compared pixel by pixel without an offset.
        DrawFilledFrame(expected, box, 0x0000, 0xC404);
        // GetStat is used rather than the base set above, so bonuses count towards the expected
        // number.
        TheTextComposer.Draw(TextStyle{2, 0xFFE0, 0, TextDecoration::DropShadow}, expected, box.Origin(),
                             FormatNumber(aldric->GetStat(skill), false), box, AlignNone, Point{});
        // Inside the frame (its corners are cut and show what lies beneath).
        int differing = 0;
        for (int32_t y = box.y + 1; y < box.y + box.h - 1; ++y)
            for (int32_t x = box.x + 1; x < box.x + box.w - 1; ++x)
                differing += h.Pixel(x, y) != expected.At(x, y) ? 1 : 0;
        // The differences are counted first, so a wrong value gives one failure for its box
        // instead of one for each pixel.
        EXPECT_EQ(differing, 0) << "skill " << skill << " shows " << aldric->GetStat(skill) << " wrongly";
    }

    // The portrait stands in its sunken box.
    const uint32_t portrait = aldric->Template().pictureSpriteId;
    EXPECT_EQ(CountWholeSprite(h.BackBuffer(), Rect{4, 26, 56, 56}, portrait), 1)
        << "size " << TheSpriteManager.GetSize(portrait).w << " anchor " << TheSpriteManager.GetAnchor(portrait).x;
}

TEST_F(HeroScreenOnTwinRivers, PreviousAndNextHeroRebindThroughTheGame)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    TapChild(*screen->NavBar(), HeroNavBar::NextHeroId);
    // The player's current hero has to change too, not just the screen, or the rest of the game
    // would go on with the former hero.
    EXPECT_EQ(Red().CurrentHero(), elowen);
    EXPECT_EQ(screen->ShownHero(), elowen);
    // The hidden pages must be bound as well, since turning to a page later does not choose the
    // hero again.
    for (int32_t page = 0; page < HeroScreen::PageCount; ++page)
        EXPECT_EQ(screen->Page(page)->GetHero(), elowen);
    EXPECT_EQ(screen->SkillBar()->GetHero(), elowen);
    EXPECT_EQ(screen->NavBar()->GetHero(), elowen);
    EXPECT_EQ(screen->Toolbar()->ListButton()->GetHero(), elowen);
    TapChild(*screen->NavBar(), HeroNavBar::PrevHeroId);
    EXPECT_EQ(Red().CurrentHero(), aldric);
    EXPECT_EQ(screen->ShownHero(), aldric);
    // Both ends wrap around the kingdom's list.
    TapChild(*screen->NavBar(), HeroNavBar::PrevHeroId);
    EXPECT_EQ(screen->ShownHero(), elowen);
    // The same screen object has served all along: changing heroes rebinds it and does not open a
    // new one.
    EXPECT_EQ(Current<HeroScreen>(), screen);
}

TEST_F(HeroScreenOnTwinRivers, TheHeroButtonListsTheKingdomsHeroesAboveItAndAChoiceRebinds)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    TapView(*screen->Toolbar()->ListButton());
    auto* popup = dynamic_cast<HeroListPopup*>(h.Dispatcher().Popup());
    ASSERT_NE(popup, nullptr);
    // Opened upward from the button's corner, inside the screen.
    const Rect r = popup->AbsoluteRect();
    EXPECT_EQ(r.x, 0);
    // The popup's lower edge touches the button's upper edge, so it grows upward and does not
    // cover the button.
    EXPECT_EQ(r.y + r.h, screen->Toolbar()->ListButton()->AbsoluteRect().y);
    h.Step(1);
    Snapshot("-list");
    // Choosing Elowen's row makes her current, and the Game rebinds the screen to her.
    ASSERT_EQ(Red().HeroAt(1), elowen);
    int32_t rowY = r.y;
    // Walks down from the popup's top until RowAt reports row 1, which avoids assuming a row
    // height. If the row is never found, rowY ends at the lower edge and the assertion below stops
    // the test before a tap lands elsewhere.
    while (rowY < r.y + r.h && popup->RowAt(Point{r.x + 20, rowY}) != 1)
        ++rowY;
    ASSERT_LT(rowY, r.y + r.h);
    // Ten pixels below the row's first line, so the tap falls inside the row and not on its
    // border.
    h.Tap(r.x + 40, rowY + 10);
    h.Step(1);
    EXPECT_EQ(Red().CurrentHero(), elowen);
    EXPECT_EQ(screen->ShownHero(), elowen);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    // Opened again, a tap beside it closes it.
    h.Step(20);
    TapView(*screen->Toolbar()->ListButton());
    ASSERT_NE(h.Dispatcher().Popup(), nullptr);
    h.Tap(300, 100);
    EXPECT_EQ(h.Dispatcher().Popup(), nullptr);
    // The tap that closes the list must do nothing else, such as leaving the screen.
    EXPECT_EQ(Current<HeroScreen>(), screen);
}

TEST_F(HeroScreenOnTwinRivers, AnsweringNoOrQuittingTheDismissalKeepsTheHero)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    IconButton& dismiss = *screen->Toolbar()->DismissButton();
    // With the button disabled no question would appear, and the hero would be kept for the wrong
    // reason.
    ASSERT_TRUE(dismiss.IsEnabled());
    // Queued before the tap, so the answer is already waiting when the question opens.
    AnswerNextDialog(DialogNo);
    TapView(dismiss);
    EXPECT_FALSE(h.Dispatcher().HasModal());
    EXPECT_EQ(Red().HeroCount(), 2);
    EXPECT_TRUE(Red().HasHero(aldric));
    EXPECT_EQ(screen->ShownHero(), aldric);
    EXPECT_EQ(Current<HeroScreen>(), screen);

    // A quit while the question is open ends it with -1: nothing is dismissed either.
    h.Step(20);
    // The quit is delayed so that it arrives while the question is open and not before the tap.
    h.After(3, [] { device::PostQuitMessage(0); });
    TapView(dismiss);
    EXPECT_FALSE(h.Dispatcher().HasModal());
    EXPECT_EQ(Red().HeroCount(), 2);
    EXPECT_EQ(screen->ShownHero(), aldric);
    EXPECT_EQ(Current<HeroScreen>(), screen);
}

TEST_F(HeroScreenOnTwinRivers, YesDismissesAndShowsTheNextHeroThenLeavesWhenNoneIsLeft)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    // The question carries the hero's name and is framed in the owner's colour.
    h.After(3, [this] {
        auto* question = dynamic_cast<QuestionDialog*>(h.Dispatcher().TopModal());
        // If this is not the expected question, only the lambda is left; the failure is still
        // recorded for the test.
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Title(), String(u"Aldric"));
        EXPECT_EQ(question->Text(), String(u"Are you sure you want to dismiss this Hero?"));
        Snapshot("-question");
    });
    // The look at the question and the answer are both queued before the tap that opens it.
    AnswerNextDialog(DialogYes);
    TapView(*screen->Toolbar()->DismissButton());
    h.Step(2);
    EXPECT_EQ(Red().HeroCount(), 1);
    // From here on nothing is read through aldric; the pointer serves only to ask whether the
    // kingdom still lists him.
    EXPECT_FALSE(Red().HasHero(aldric));
    // With a hero left the screen stays open and is bound to the next one.
    ASSERT_EQ(Current<HeroScreen>(), screen);
    EXPECT_EQ(screen->ShownHero(), elowen);
    // The kingdom keeps its castle, so the last hero may go too.
    ASSERT_TRUE(screen->Toolbar()->DismissButton()->IsEnabled());

    // (A second tap within 500 ms would be a double tap, which the dismissal does not take.)
    h.Step(20);
    AnswerNextDialog(DialogYes);
    TapView(*screen->Toolbar()->DismissButton());
    h.Step(2);
    EXPECT_EQ(Red().HeroCount(), 0);
    // With no hero left there is nothing to show, so the Game goes back to the map and empties the
    // hero screen's place. The screen pointer must not be used after this.
    EXPECT_NE(Current<AdventureScreen>(), nullptr);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Hero), nullptr);
}

TEST_F(HeroScreenOnTwinRivers, FromTheCastleTheDismissalIsOffAndTheExitGoesBack)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Castle);
    ASSERT_NE(screen, nullptr);
    // Kept so that the exit can be shown to return to this very view and not to a newly made
    // castle.
    GameView* castle = TheGame.ViewAt(GameViewIndex::Castle);
    ASSERT_NE(castle, nullptr) << "the castle waits for the hero screen";
    EXPECT_EQ(screen->ReturnTo(), GameViewIndex::Castle);
    EXPECT_FALSE(screen->Toolbar()->DismissButton()->IsEnabled());
    // A disabled dismissal asks nothing.
    TapView(*screen->Toolbar()->DismissButton());
    EXPECT_FALSE(h.Dispatcher().HasModal());
    // Rebinding to another hero keeps it off.
    TapChild(*screen->NavBar(), HeroNavBar::NextHeroId);
    // The restriction comes from where the screen was opened, so it has to be passed on again with
    // each new hero.
    EXPECT_FALSE(screen->Toolbar()->DismissButton()->IsEnabled());
    TapChild(*screen->Toolbar(), HeroScreenToolbar::ExitId);
    h.Step(2);
    EXPECT_EQ(TheGame.CurrentGameView(), castle);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Hero), nullptr);
}

TEST_F(HeroScreenOnTwinRivers, FromTheMapTheExitReturnsToTheMap)
{
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    TapChild(*screen->Toolbar(), HeroScreenToolbar::ExitId);
    h.Step(2);
    EXPECT_NE(Current<AdventureScreen>(), nullptr);
    // The Game lets go of the hero screen on leaving, so the next opening starts with a new one.
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Hero), nullptr);
}

TEST_F(HeroScreenOnTwinRivers, SidewaysKeysTurnPagesWithoutWrappingUpAndDownMoveOnlyTheSpellList)
{
    // Learnt before the screen opens, so no rebinding is needed. Two spells are the fewest with
    // which a selection can move.
    elowen->LearnSpell(13);  // Slow
    elowen->LearnSpell(15);  // Visions
    Red().SetCurrentHero(elowen);
    HeroScreen* screen = OpenFrom(GameViewIndex::Adventure);
    ASSERT_NE(screen, nullptr);
    SpellBookPanel& panel = *screen->SpellPage()->Panel();
    // With fewer than two rows the later checks that the selection moves could not succeed.
    ASSERT_GE(panel.List()->ItemCount(), 2);
    const int32_t selected = panel.List()->Selection();

    h.Press(KeyArrowLeft);
    EXPECT_EQ(screen->CurrentPage(), 0) << "no wrap-around to the last page";
    // Up and down are taken on the first page but leave the spell list alone.
    EXPECT_TRUE(screen->OnKeyDown(KeyArrowDown));
    // The return value says the key was taken, even though nothing moves on this page.
    EXPECT_TRUE(screen->OnKeyDown(KeyArrowUp));
    h.Press(KeyArrowDown);
    EXPECT_EQ(panel.List()->Selection(), selected);

    h.Press(KeyArrowRight);
    EXPECT_EQ(screen->CurrentPage(), 1);
    EXPECT_EQ(screen->Toolbar()->PageSelector()->Selected(), 1);
    // Turning the page hides the old one, so two pages never show together here.
    EXPECT_FALSE(screen->Page(0)->IsVisible());
    EXPECT_TRUE(screen->Page(1)->IsVisible());
    h.Press(KeyArrowDown);
    // The equipment page leaves the spell list alone too; only on the spell page do up and down
    // reach it.
    EXPECT_EQ(panel.List()->Selection(), selected);
    h.Step(1);
    Snapshot("-equipment");

    h.Press(KeyArrowRight);
    EXPECT_EQ(screen->CurrentPage(), 2);
    h.Press(KeyArrowRight);
    EXPECT_EQ(screen->CurrentPage(), 2) << "no wrap-around to the first page";
    h.Press(KeyArrowDown);
    // Checked only for a change, so the test does not depend on the order in which the spells are
    // listed.
    EXPECT_NE(panel.List()->Selection(), selected);
    const int32_t moved = panel.List()->Selection();
    h.Press(KeyArrowUp);
    EXPECT_NE(panel.List()->Selection(), moved);
    h.Step(1);
    Snapshot("-spells");

    // Other keys are left to the Game.
    EXPECT_FALSE(screen->OnKeyDown(KeyAction));

    // A tap on the page selector shows the page but leaves the selector to the bar.
    h.Press(KeyArrowLeft);
    EXPECT_EQ(screen->CurrentPage(), 1);
    const Rect selector = screen->Toolbar()->PageSelector()->AbsoluteRect();
    // Three pages share the selector's width, so a sixth of it is the middle of the first third.
    h.Tap(selector.x + selector.w / 6, selector.y + selector.h / 2);
    EXPECT_EQ(screen->CurrentPage(), 0);
    EXPECT_EQ(screen->Toolbar()->PageSelector()->Selected(), 0);
}

}  // namespace

// ---- The dismissal's switch, whatever the kingdom holds.

namespace {

// One case: what the kingdom owns, whether the screen was opened under restriction, and whether
// dismissing should then be possible.
struct DismissRow {
    const char* name;
    int castles;
    int heroes;
    // Handed to SetHero as it is; the row names tie it to opening the screen from somewhere other
    // than the map.
    bool restricted;
    bool enabled;
};

class DismissButton : public ::testing::TestWithParam<DismissRow> { };

TEST_P(DismissButton, IsOnOnlyFromTheMapForAKingdomKeepingACastleOrAnotherHero)
{
    const DismissRow& row = GetParam();
    // The toolbar needs a dispatcher, which the harness supplies without any game being started.
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    ModelWorld model;
    Player& player = model.AddPlayer(0);
    // Ends as the last hero placed; every row has at least one, so it is set before the toolbar
    // gets it.
    Hero* shown = nullptr;
    for (int i = 0; i < row.heroes; ++i)
        shown = &model.PlaceHero(player, MapPoint{2 + i, 2});
    for (int i = 0; i < row.castles; ++i)
        player.AddCastle(std::make_unique<TestCastle>(MapPoint{8, 2 + 3 * i}, 0), false);
    // The bar's place on the real screen: 21 pixels high from y = 219, ending at the lower edge,
    // 240.
    HeroScreenToolbar toolbar(&h.Dispatcher(), nullptr, Rect{0, 219, 320, 21});
    toolbar.SetHero(shown, row.restricted);
    // Asks for the button's own switch, which is what SetHero decides.
    EXPECT_EQ(toolbar.DismissButton()->IsSelfEnabled(), row.enabled);
    EXPECT_EQ(toolbar.GetHero(), shown);
    // Without a hero nothing may be dismissed.
    toolbar.SetHero(nullptr, false);
    // The restriction is passed as false here, so the missing hero alone has to turn the button
    // off, even in rows where the kingdom owns a castle.
    EXPECT_FALSE(toolbar.DismissButton()->IsSelfEnabled());
    EXPECT_FALSE(toolbar.ListButton()->IsSelfEnabled());
}

// The rule behind the rows: enabled when not restricted and the kingdom has a castle or more than
// one hero. No castle and two heroes gives true, one castle and one hero gives true, no castle and
// one hero gives false; a restriction gives false even with a castle and two heroes.
INSTANTIATE_TEST_SUITE_P(Table, DismissButton,
                         ::testing::Values(DismissRow{"LastHeroWithoutACastle", 0, 1, false, false},
                                           DismissRow{"LastHeroWithACastle", 1, 1, false, true},
                                           DismissRow{"OneOfTwoHeroes", 0, 2, false, true},
                                           DismissRow{"FromTheCastleOrTheMeeting", 1, 2, true, false},
                                           DismissRow{"LastHeroAwayFromTheMap", 0, 1, true, false}),
                         [](const ::testing::TestParamInfo<DismissRow>& info) { return std::string(info.param.name); });

}  // namespace
