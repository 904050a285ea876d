// The adventure screen driven through the real frame loop: taps that preview and walk, the long press and
// its popup, key and strip scrolling at the table's speeds on any tick length, the key modes under
// dialogs, popups and other players' turns, the end of a turn, and the panels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "device/FileSystem.h"
#include "game/media/MapSprite.h"
#include "game/model/files/SaveGame.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/PathFinder.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/adventure/InfoBar.h"
#include "game/screens/adventure/QuickInfoPopups.h"
#include "game/screens/map/MapView.h"
#include "tests/device/SaveWriterGate.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/map/MapTestSupport.h"
#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Red's knight at (2, 2) with plenty of points, the whole map seen, the screen shown and centred on the hero.
class AdventurePlay : public ::testing::Test {
protected:
    AdventurePlay()
    {
        Services().feedback = &feedback;
        feedback.screen = &screen;
        duel.RevealAll();
        duel.redHero->SetTravelPoints(200);
        h.Dispatcher().SetMainView(&screen);
        screen.CenterMapOn({4, 4}, {0, 0});
        TheSettings.SetClamped(SettingHeroSpeed, 4);
        TheSettings.SetClamped(SettingMapScroll, 2);
        // The Game's part of the frame: the screen's update with the frame's 30 ms.
        h.OnEveryFrame([this](uint32_t) { screen.Update(1966); });
        h.Step();
    }
    ~AdventurePlay() override { TheSettings.SetClamped(SettingHeroSpeed, 0); }

    // The middle of the cell's tap region on the screen.
    Point Screen(MapPoint cell) const
    {
        const Point anchor = screen.Map().ScreenAnchor(cell);
        return Point{anchor.x + 20, anchor.y + 9};
    }
    void TapCell(MapPoint cell)
    {
        const Point p = Screen(cell);
        h.Tap(p.x, p.y);
    }
    bool WalkEnds()
    {
        return h.StepUntil([&] { return !duel.redHero->IsMoving() && screen.Map().Animation() == nullptr; });
    }

    DuelWorld duel;
    ScopedServices saved{Services()};
    ScreenFeedback feedback;
    ProgramHarness h;
    AdventureScreen screen{&h.Dispatcher()};
};

TEST_F(AdventurePlay, AFirstTapPreviewsASecondOnTheSameCellWalksThere)
{
    Hero& hero = *duel.redHero;
    const Point p = Screen({6, 2});
    h.PenDown(p.x, p.y);
    EXPECT_EQ(screen.Map().CursorCell(), (MapPoint{6, 2}));
    EXPECT_EQ(screen.Map().CursorSprite(), MapSprite::CursorReachable);
    h.PenUp(p.x, p.y);
    ASSERT_FALSE(hero.GetPath().IsEmpty());
    EXPECT_EQ(hero.GetPath().LastStep().x, 6);
    EXPECT_EQ(hero.GetPath().LastStep().y, 2);
    EXPECT_FALSE(hero.IsMoving());
    const int64_t cost = hero.GetPath().TotalCost();
    TapCell({6, 2});
    EXPECT_TRUE(hero.IsMoving());
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero.Position(), (MapPoint{6, 2}));
    EXPECT_EQ(hero.TravelPoints(), 200 - cost);
    EXPECT_EQ(feedback.animated, 4);
}

// The pen's preview is the walk the tap gives the hero: the tap plans once, and the walk is the one a plan
// of its own finds. A pen that moves on previews the new cell, and the tap takes that cell's walk.
TEST_F(AdventurePlay, ATapPlansItsWalkOnceAndTakesThePreviewedWalk)
{
    Hero& hero = *duel.redHero;
    struct Case {
        MapPoint down;
        MapPoint up;
    };
    const Case cases[] = {{{6, 2}, {6, 2}}, {{5, 5}, {5, 5}}, {{8, 2}, {5, 5}}, {{3, 5}, {3, 5}}};
    for (const Case& c : cases) {
        hero.ClearPath();
        Path expected(Point{hero.Position().x, hero.Position().y});
        ASSERT_TRUE(hero.PlanPathTo(expected, c.up.x, c.up.y));
        const uint64_t before = Hero::PlanningFinder()->SearchCount();
        const Point down = Screen(c.down);
        const Point up = Screen(c.up);
        h.PenDown(down.x, down.y);
        if (!(c.up == c.down))
            h.PenMove(up.x, up.y);
        h.PenUp(up.x, up.y);
        const uint64_t plans = c.up == c.down ? 1 : 2;
        EXPECT_EQ(Hero::PlanningFinder()->SearchCount(), before + plans) << c.up.x << "," << c.up.y;
        ASSERT_EQ(hero.GetPath().steps.size(), expected.steps.size());
        for (size_t i = 0; i < expected.steps.size(); ++i) {
            EXPECT_EQ(hero.GetPath().steps[i].x, expected.steps[i].x);
            EXPECT_EQ(hero.GetPath().steps[i].y, expected.steps[i].y);
            EXPECT_EQ(hero.GetPath().steps[i].cost, expected.steps[i].cost);
        }
        EXPECT_FALSE(hero.IsMoving());
    }
}

TEST_F(AdventurePlay, TheCursorTellsTodayBeyondTodayAndNoPath)
{
    duel.redHero->SetTravelPoints(10);
    duel.world.Passability().At(9, 2) = -1;
    struct Row {
        MapPoint cell;
        SpriteId sprite;
    };
    for (const Row& row : {Row{{3, 2}, MapSprite::CursorReachable}, Row{{7, 2}, MapSprite::CursorBeyondToday},
                           Row{{9, 2}, MapSprite::CursorNoPath}}) {
        const Point p = Screen(row.cell);
        h.PenDown(p.x, p.y);
        EXPECT_EQ(screen.Map().CursorSprite(), row.sprite) << row.cell.x;
        h.PenUp(p.x, p.y);
    }
}

TEST_F(AdventurePlay, ATapOnTheHerosOwnCellChangesNothing)
{
    Hero& hero = *duel.redHero;
    TapCell({2, 2});
    EXPECT_TRUE(hero.GetPath().IsEmpty());
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_EQ(screen.Map().CursorCell(), InvalidMapPoint);
    EXPECT_EQ(hero.Position(), (MapPoint{2, 2}));
}

TEST_F(AdventurePlay, ATapDuringAWalkStopsItAtTheNextCell)
{
    Hero& hero = *duel.redHero;
    TapCell({8, 2});
    TapCell({8, 2});
    ASSERT_TRUE(hero.IsMoving());
    ASSERT_TRUE(h.StepUntil([&] { return hero.Position() == MapPoint{4, 2}; }));
    TapCell({5, 5});
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero.Position(), (MapPoint{5, 2}));
    EXPECT_FALSE(hero.GetPath().IsEmpty());  // the rest of the way is kept
}

TEST_F(AdventurePlay, HoldingThePenASecondShowsTheCellOnceAndLiftingItCloses)
{
    duel.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 5}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    const Point p = Screen({5, 5});
    h.PenDown(p.x, p.y);
    h.Step(20);  // 0.6 s
    EXPECT_EQ(screen.CellPopup(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return screen.CellPopup() != nullptr; }, 30));
    EXPECT_NE(dynamic_cast<CreaturePopup*>(screen.CellPopup()), nullptr);
    EXPECT_EQ(screen.Map().CursorCell(), InvalidMapPoint);
    EXPECT_EQ(screen.LongPressCounter(), -1);
    View* first = screen.CellPopup();
    h.Step(40);
    EXPECT_EQ(screen.CellPopup(), first);  // once
    h.PenUp(p.x, p.y);
    EXPECT_EQ(screen.CellPopup(), nullptr);
}

TEST_F(AdventurePlay, TheCellsInformationClosesWhenADialogComesOverTheScreen)
{
    duel.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 5}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    const Point p = Screen({5, 5});
    h.PenDown(p.x, p.y);
    ASSERT_TRUE(h.StepUntil([&] { return screen.CellPopup() != nullptr; }, 60));
    // A list over the screen (as a battle's or a visit's dialog would be) while the pen is still down.
    h.Dispatcher().ShowPopup(std::make_unique<TextPopup>(&h.Dispatcher(), String(u"list")), Point{100, 100},
                             Rect{0, 0, 320, 240}, 0);
    EXPECT_FALSE(screen.Update(30));
    EXPECT_EQ(screen.CellPopup(), nullptr);
    h.Dispatcher().ClosePopup();
    h.PenUp(p.x, p.y);
    h.Step();
    EXPECT_EQ(screen.CellPopup(), nullptr);
}

TEST_F(AdventurePlay, AQuickReTapStartsTheSecondCountAfresh)
{
    const Point p = Screen({5, 5});
    h.PenDown(p.x, p.y);
    h.Step(17);  // half a second
    h.PenUp(p.x, p.y);
    h.PenDown(p.x, p.y);
    // The first press's timer is gone: nothing shows half a second into the second press.
    h.Step(20);
    EXPECT_EQ(screen.CellPopup(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return screen.CellPopup() != nullptr; }, 30));
    EXPECT_NE(dynamic_cast<TextPopup*>(screen.CellPopup()), nullptr);
    h.PenUp(p.x, p.y);
}

TEST_F(AdventurePlay, HelpModeShowsTheCellAtOnceAndAKeyClosesIt)
{
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyHelpMode, KeyF3));
    h.KeyDown(KeyF3);
    EXPECT_TRUE(screen.HelpMode());
    EXPECT_FALSE(screen.Side()->IsSelfEnabled());
    const Point p = Screen({2, 2});
    h.PenDown(p.x, p.y);
    EXPECT_NE(dynamic_cast<HeroPopup*>(screen.CellPopup()), nullptr);
    h.PenUp(p.x, p.y);
    EXPECT_TRUE(duel.redHero->GetPath().IsEmpty());  // no walk in help mode
    h.KeyUp(KeyF3);
    EXPECT_FALSE(screen.HelpMode());
    EXPECT_TRUE(screen.Side()->IsSelfEnabled());
}

TEST_F(AdventurePlay, HandModeDragsTheMap)
{
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyHandMode, KeyF4));
    h.KeyDown(KeyF4);
    const Point origin = screen.Map().Origin();
    h.PenDown(150, 100);
    h.PenMove(130, 90);
    h.PenUp(130, 90);
    EXPECT_EQ(screen.Map().Origin(), (Point{origin.x + 20, origin.y + 10}));
    EXPECT_TRUE(duel.redHero->GetPath().IsEmpty());
    h.KeyUp(KeyF4);
}

// Scrolling moves by the table's speed whatever the frame's length: 250 pixels a second at setting 2.
struct TickRow {
    const char* name;
    int32_t tick;  // 16.16
    int32_t ticks;
};

class ScrollSpeed : public ::testing::TestWithParam<TickRow> { };

TEST_P(ScrollSpeed, HoldsAtAnyTickLength)
{
    const TickRow& row = GetParam();
    VisitWorld model(64, 64);
    ProgramHarness h;
    AdventureScreen screen(&h.Dispatcher());
    screen.CenterMapOn({32, 32}, {0, 0});
    TheSettings.SetClamped(SettingMapScroll, 2);
    screen.OnKeyDown(KeyArrowRight);
    const Point origin = screen.Map().Origin();
    for (int32_t i = 0; i < row.ticks; ++i)
        screen.Update(row.tick);
    const double expected = 250.0 * row.tick * row.ticks / 65536.0;
    EXPECT_NEAR(screen.Map().Origin().x - origin.x, expected, 1.0);
    EXPECT_EQ(screen.Map().Origin().y, origin.y);
    screen.OnKeyUp(KeyArrowRight);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollSpeed,
                         ::testing::Values(TickRow{"OneMillisecond", 66, 1000}, TickRow{"ThirtyMilliseconds", 1966, 33},
                                           TickRow{"WholeSecond", 65536, 1}),
                         [](const ::testing::TestParamInfo<TickRow>& info) { return std::string(info.param.name); });

TEST_F(AdventurePlay, AKeyAndTheOppositeStripCancelOnTheirAxis)
{
    h.PenDown(160, 230 - 16);  // the bottom strip scrolls down
    ASSERT_EQ(screen.PenScrollBits(), ScrollDown);
    screen.OnKeyDown(KeyArrowUp);
    const Point origin = screen.Map().Origin();
    for (int i = 0; i < 10; ++i)
        screen.Update(6554);
    EXPECT_EQ(screen.Map().Origin(), origin);
    h.PenUp(160, 230 - 16);
    EXPECT_EQ(screen.PenScrollBits(), 0);
    screen.OnKeyUp(KeyArrowUp);
}

TEST_F(AdventurePlay, KeysOnAComputersTurnLeaveTheScreenDisabled)
{
    screen.EnableControls(*duel.blue, false);
    EXPECT_FALSE(screen.IsSelfEnabled());
    EXPECT_FALSE(screen.Side()->IsVisible());
    EXPECT_TRUE(screen.Banner()->IsVisible());
    h.KeyDown(KeyArrowLeft);
    h.KeyUp(KeyArrowLeft);
    EXPECT_FALSE(screen.IsSelfEnabled());
    TapCell({6, 2});
    EXPECT_TRUE(duel.redHero->GetPath().IsEmpty());
    screen.EnableControls(*duel.red, true);
    EXPECT_TRUE(screen.IsSelfEnabled());
    EXPECT_TRUE(screen.Side()->IsVisible());
}

TEST_F(AdventurePlay, APopupOverTheScreenEndsTheKeysAndHoldsTheWorld)
{
    h.KeyDown(KeyArrowLeft);
    ASSERT_EQ(screen.KeyScrollBits(), ScrollLeft);
    h.Dispatcher().ShowPopup(std::make_unique<TextPopup>(&h.Dispatcher(), String(u"list")), Point{100, 100},
                             Rect{0, 0, 320, 240}, 0);
    EXPECT_FALSE(screen.Update(1000));
    EXPECT_EQ(screen.KeyScrollBits(), 0);
    EXPECT_TRUE(screen.IsSelfEnabled());
    const Point origin = screen.Map().Origin();
    screen.Update(1000);
    EXPECT_EQ(screen.Map().Origin(), origin);
    h.Dispatcher().ClosePopup();
    h.Step();
    EXPECT_TRUE(screen.Update(1000));
}

TEST_F(AdventurePlay, TheInfoBarCyclesBackToTheResourcesOnTheThirdTap)
{
    InfoBar& bar = *screen.TopBar();
    EXPECT_EQ(bar.Shown(), InfoBar::Resources);
    h.Tap(100, 7);
    EXPECT_EQ(bar.Shown(), InfoBar::Army);
    h.Tap(100, 7);
    EXPECT_EQ(bar.Shown(), InfoBar::Date);
    h.Tap(100, 7);
    EXPECT_EQ(bar.Shown(), InfoBar::Resources);
}

struct DateRow {
    int32_t day;
    GameDate date;
};

TEST(InfoBarDate, CountsMonthsOfFourWeeks)
{
    for (const DateRow& row : {DateRow{1, {1, 1, 1}}, DateRow{7, {1, 1, 7}}, DateRow{8, {1, 2, 1}},
                               DateRow{28, {1, 4, 7}}, DateRow{29, {2, 1, 1}}, DateRow{57, {3, 1, 1}}}) {
        const GameDate date = DateOfDay(row.day);
        EXPECT_EQ(date.month, row.date.month) << row.day;
        EXPECT_EQ(date.week, row.date.week) << row.day;
        EXPECT_EQ(date.day, row.date.day) << row.day;
    }
}

TEST(PlayerBanner, NamesThePlayerInItsColour)
{
    EXPECT_EQ(PlayerBannerText(1), String(u"#S2#F8E8Green player"));
    EXPECT_EQ(PlayerBannerText(0), String(u"#S2#FF99Red player"));
}

// ---- The end of a turn.

class EndOfTurn : public AdventurePlay {
protected:
    EndOfTurn()
    {
        // A folder of this test's own: ctest runs the tests of a suite side by side in separate processes.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
            ("zv-adventure-end-turn-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SaveFolder = String(device::GamePath(folder.string() + "/").c_str());
        TheSettings.SetClamped(SettingShowHeroReminder, 1);
    }
    ~EndOfTurn() override
    {
        // The saves are finished before their folder goes; a test that met a failed one has said so.
        std::ignore = FinishSaves();
        SaveFolder.Clear();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(EndOfTurn, AHeroWith28PointsIsRemindedOfAndNoKeepsTheTurn)
{
    duel.redHero->SetTravelPoints(28);
    duel.visitDialogs.answers.push_back(DialogNo);
    screen.EndTurn();
    ASSERT_EQ(duel.visitDialogs.questions.size(), 1u);
    EXPECT_EQ(duel.visitDialogs.questions[0], "Are you sure you want to end your turn?");
    EXPECT_EQ(duel.world.CurrentPlayer(), duel.red);
    EXPECT_FALSE(std::filesystem::exists(folder / "save08.zvs"));
}

TEST_F(EndOfTurn, YesSavesTheAutosaveAndPassesTheTurn)
{
    duel.redHero->SetTravelPoints(28);
    duel.visitDialogs.answers.push_back(DialogYes);
    screen.EndTurn();
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(folder / "save08.zvs"));
    EXPECT_NE(duel.world.CurrentPlayer(), duel.red);
}

// The End Turn does not wait for the disk: with the writer held before its first step, the turn has passed
// with nothing on the disk yet, and the slot appears whole once the writer is let go.
TEST_F(EndOfTurn, TheAutosavesDiskWaitIsLeftToTheWriter)
{
    duel.redHero->SetTravelPoints(10);
    {
        SaveWriterGate gate(0);
        screen.EndTurn();
        gate.WaitUntilHeld();
        EXPECT_NE(duel.world.CurrentPlayer(), duel.red);
        EXPECT_FALSE(std::filesystem::exists(folder / "save08.zvs"));
        EXPECT_FALSE(std::filesystem::exists(folder / "tempsave.tmp")) << "the frame writes nothing to the disk";
    }
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(folder / "save08.zvs"));
    EXPECT_FALSE(std::filesystem::exists(folder / "tempsave.tmp"));
}

TEST_F(EndOfTurn, TwentySevenPointsAskNothing)
{
    duel.redHero->SetTravelPoints(27);
    screen.EndTurn();
    EXPECT_TRUE(duel.visitDialogs.questions.empty());
    EXPECT_TRUE(FinishSaves());
    EXPECT_TRUE(std::filesystem::exists(folder / "save08.zvs"));
    EXPECT_NE(duel.world.CurrentPlayer(), duel.red);
}

TEST_F(EndOfTurn, TheEndTurnButtonEndsTheTurn)
{
    duel.redHero->SetTravelPoints(0);
    h.Tap(320 - 12, 240 - 10);
    EXPECT_NE(duel.world.CurrentPlayer(), duel.red);
}

// ---- A new game in the World's place.

TEST_F(AdventurePlay, AReplacedWorldDropsTheWalkUnsteppedAndTheScreensState)
{
    Hero& hero = *duel.redHero;
    TapCell({8, 2});
    TapCell({8, 2});
    ASSERT_NE(screen.Map().Animation(), nullptr);
    screen.AddMessage(String(u"old"));
    screen.Map().AddFloatingText(String(u"+1"), {2, 2});
    const MapPoint at = hero.Position();
    screen.OnWorldReplaced();
    EXPECT_EQ(screen.Map().Animation(), nullptr);
    EXPECT_EQ(screen.MessageCount(), 0u);
    EXPECT_TRUE(screen.Map().FloatingTexts().empty());
    EXPECT_EQ(screen.Map().CursorCell(), InvalidMapPoint);
    h.Step(30);
    EXPECT_EQ(hero.Position(), at);  // no step of the old walk is taken
}

}  // namespace
