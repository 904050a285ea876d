// The game's screens as the program makes them: each view with its return index and keep-alive flag,
// the adventure screen's message line and map centre, the overview's chosen cell, and the Game switching
// between the real views on the frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "device/FileSystem.h"
#include "game/combat/view/BattleView.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/castle/CastleScreen.h"
#include "game/screens/hero/HeroMeetingScreen.h"
#include "game/screens/hero/HeroScreen.h"
#include "game/screens/hero/WorldOverviewScreen.h"
#include "game/screens/map/MapView.h"
#include "game/screens/menu/MainMenuScreen.h"
#include "tests/programharness/ProgramHarness.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// What one view must report after the factory has built it. The two hook flags say whether the
// view's hook accessor gives a pointer or null, not which object it gives.
struct ViewRow {
    const char* name;
    GameViewIndex index;
    GameViewIndex returnTo;
    bool keepAlive;
    bool adventureHooks;
    bool overviewHooks;
};

class ScreenFactoryViews : public ::testing::TestWithParam<ViewRow> { };

TEST_P(ScreenFactoryViews, AreBuiltWithTheirReturnIndexAndFlags)
{
    // Castle is passed as the opener for each row, so a factory that handed it on to a view with a
    // fixed return index would fail that row: only the Hero row expects Castle back.
    const ViewRow& row = GetParam();
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    ScreenFactory factory;
    // The hero screen takes the index it was opened from; the others ignore it.
    std::unique_ptr<GameView> view = factory.CreateView(row.index, h.Dispatcher(), GameViewIndex::Castle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReturnTo(), row.returnTo);
    EXPECT_EQ(view->KeepAlive(), row.keepAlive);
    EXPECT_EQ(view->AdventureHooks() != nullptr, row.adventureHooks);
    EXPECT_EQ(view->OverviewHooks() != nullptr, row.overviewHooks);
    // The factory must pass on the very dispatcher it was given, and the new view must cover the
    // whole 320x240 screen, visible and enabled, without further setup by the caller.
    EXPECT_EQ(view->Owner(), &h.Dispatcher());
    EXPECT_EQ(view->GetRect(), (Rect{0, 0, 320, 240}));
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(view->IsSelfEnabled());
}

// The lambda turns each row's name into the test's suffix. GoogleTest wants these unique and made
// of letters, digits and underscores, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFactoryViews,
    ::testing::Values(ViewRow{"MainMenu", GameViewIndex::MainMenu, GameViewIndex::None, false, false, false},
                      ViewRow{"Adventure", GameViewIndex::Adventure, GameViewIndex::MainMenu, true, true, false},
                      ViewRow{"Battle", GameViewIndex::Battle, GameViewIndex::Adventure, false, false, false},
                      ViewRow{"Castle", GameViewIndex::Castle, GameViewIndex::Adventure, false, false, false},
                      ViewRow{"Hero", GameViewIndex::Hero, GameViewIndex::Castle, false, false, false},
                      ViewRow{"Meeting", GameViewIndex::HeroMeeting, GameViewIndex::Adventure, false, false, false},
                      ViewRow{"Overview", GameViewIndex::WorldOverview, GameViewIndex::Adventure, false, false, true}),
    [](const ::testing::TestParamInfo<ViewRow>& info) { return std::string(info.param.name); });

// Each created view is a temporary that lives to the end of its statement, so the cast pointer may
// be compared with null there but not kept. The casts check the concrete class, which the table
// test above does not.
TEST(ScreenFactory, MakesTheClassOfEachIndexAndNothingElse)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    ScreenFactory factory;
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(
                  factory.CreateView(GameViewIndex::MainMenu, h.Dispatcher(), GameViewIndex::None).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<AdventureScreen*>(
                  factory.CreateView(GameViewIndex::Adventure, h.Dispatcher(), GameViewIndex::None).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<BattleView*>(factory.CreateView(GameViewIndex::Battle, h.Dispatcher(), GameViewIndex::None).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<CastleScreen*>(
                  factory.CreateView(GameViewIndex::Castle, h.Dispatcher(), GameViewIndex::None).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<HeroScreen*>(
                  factory.CreateView(GameViewIndex::Hero, h.Dispatcher(), GameViewIndex::Adventure).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<HeroMeetingScreen*>(
                  factory.CreateView(GameViewIndex::HeroMeeting, h.Dispatcher(), GameViewIndex::None).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<WorldOverviewScreen*>(
                  factory.CreateView(GameViewIndex::WorldOverview, h.Dispatcher(), GameViewIndex::None).get()),
              nullptr);
    // Indexes outside the table must give null, not some default screen.
    for (int32_t index : {-1, 7, 100})
        EXPECT_EQ(factory.CreateView(static_cast<GameViewIndex>(index), h.Dispatcher(), GameViewIndex::None), nullptr);
}

// Times are in 1/65536 s, so 2 << 16 is two seconds. The second message is added when the first is
// two seconds old, which shows that each line runs on its own clock.
TEST(AdventureScreen, MessagesStayFourSeconds)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    AdventureScreen screen(&h.Dispatcher());
    screen.AddMessage(String(u"first"));
    EXPECT_TRUE(screen.IsDirty());
    screen.Update(2 << 16);
    screen.AddMessage(String(u"second"));
    ASSERT_EQ(screen.MessageCount(), 2u);
    // Index 0 is the oldest line; when it expires the next one moves down to 0.
    EXPECT_EQ(screen.MessageAt(0), String(u"first"));
    // Brings the first line to 262143 units, one short of four seconds (262144). The two
    // single-unit updates that follow land exactly on the limit and then one past it, so the limit
    // itself still counts as shown.
    screen.Update((2 << 16) - 1);
    EXPECT_EQ(screen.MessageCount(), 2u);
    EXPECT_TRUE(screen.Update(1));  // exactly 4 s: still shown
    EXPECT_EQ(screen.MessageCount(), 2u);
    EXPECT_TRUE(screen.Update(1));  // the first line's 4 s are over; the World may go on
    ASSERT_EQ(screen.MessageCount(), 1u);
    EXPECT_EQ(screen.MessageAt(0), String(u"second"));
    // The second line was 131073 units old, so two more seconds make it 262145, one unit past the
    // limit.
    screen.Update(2 << 16);
    EXPECT_EQ(screen.MessageCount(), 0u);
}

TEST(AdventureScreen, CentresItsMapView)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    AdventureScreen screen(&h.Dispatcher());
    World world;
    ASSERT_TRUE(world.Reset(20, 10));
    ModelServices services;
    services.world = &world;
    // Declared after the world and the services it refers to, so it goes out of scope before
    // either of them.
    ScopedServices installed(services);
    // The map takes rows 15 to 218 (15 + 204 = 219), leaving 15 rows above it and 21 below.
    EXPECT_EQ(screen.Map().ViewRect(), (Rect{0, 15, 320, 204}));
    screen.CenterMapOn({17, 4}, {3, -2});
    // The screen and its map view must name the same centre cell, and the small pixel offset must
    // not change which cell that is.
    EXPECT_EQ(screen.MapCenterCell(), (MapPoint{17, 4}));
    EXPECT_EQ(screen.Map().CenterCell(), (MapPoint{17, 4}));
    // The pixel offset moves the origin by as much.
    EXPECT_EQ(
        screen.Map().Origin(),
        (Point{screen.Map().OriginForCell({17, 4}, {0, 0}).x + 3, screen.Map().OriginForCell({17, 4}, {0, 0}).y - 2}));
}

// A cell asked for and the cell the overview must settle on, for a map of 20 by 10 cells.
struct ClampRow {
    const char* name;
    MapPoint asked;
    MapPoint chosen;
};

class OverviewClamp : public ::testing::TestWithParam<ClampRow> { };

TEST_P(OverviewClamp, KeepsTheChosenCellOnTheMap)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    World world;
    ASSERT_TRUE(world.Reset(20, 10));
    ModelServices services;
    services.world = &world;
    ScopedServices installed(services);
    WorldOverviewScreen overview(&h.Dispatcher());
    // Each axis is limited by itself to 0..19 and 0..9: {20, 40} becomes {19, 9}, and {-3, -1}
    // becomes {0, 0}. The Far row uses values near the ends of the 32-bit range, where adding or
    // subtracting before the comparison could overflow.
    overview.CenterOn(GetParam().asked);
    EXPECT_EQ(overview.ChosenCell(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, OverviewClamp,
                         ::testing::Values(ClampRow{"Inside", {5, 7}, {5, 7}}, ClampRow{"Corner", {19, 9}, {19, 9}},
                                           ClampRow{"Negative", {-3, -1}, {0, 0}},
                                           ClampRow{"PastTheEdges", {20, 40}, {19, 9}},
                                           ClampRow{"Far", {-2147483647, 2147483647}, {0, 9}}),
                         [](const ::testing::TestParamInfo<ClampRow>& info) { return std::string(info.param.name); });

TEST(WorldOverviewScreen, WithoutAMapKeepsTheCellAsGiven)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    // These services have no world set, so there is no map size to limit the cell by.
    ScopedServices installed(ModelServices{});
    WorldOverviewScreen overview(&h.Dispatcher());
    overview.CenterOn({40, -5});
    EXPECT_EQ(overview.ChosenCell(), (MapPoint{40, -5}));
}

TEST(BoundScreens, KeepWhatTheyShow)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    CastleScreen castle(&h.Dispatcher());
    // HeroMeeting differs from the opener used in the factory tests, so a return index fixed
    // inside the hero screen would show up here.
    HeroScreen hero(&h.Dispatcher(), GameViewIndex::HeroMeeting);
    HeroMeetingScreen meeting(&h.Dispatcher());
    EXPECT_EQ(castle.ShownCastle(), nullptr);
    EXPECT_EQ(hero.ShownHero(), nullptr);
    EXPECT_EQ(hero.ReturnTo(), GameViewIndex::HeroMeeting);
    CastleTemplate castleTemplate;
    Castle keep(castleTemplate, {2, 3}, String(u"Keep"), false);
    HeroTemplate heroTemplate;
    // Two heroes from one template are alike in content, so the address comparisons below are what
    // tells them apart and would catch swapped slots or a copy.
    Hero first(heroTemplate);
    Hero second(heroTemplate);
    castle.SetCastle(&keep);
    hero.SetHero(&first);
    meeting.SetHeroes(&first, &second);
    EXPECT_EQ(castle.ShownCastle(), &keep);
    EXPECT_EQ(hero.ShownHero(), &first);
    EXPECT_EQ(meeting.FirstHero(), &first);
    EXPECT_EQ(meeting.OtherHero(), &second);
}

// ---- The Game with the program's own views.

class GameWithScreens : public ::testing::Test {
protected:
    // Runs once the members exist, and must come before the first SwitchView, since the game gets
    // its views from this factory.
    GameWithScreens() { game.SetViewFactory(&factory); }
    // The views are freed here, in the destructor's body, while the harness and its dispatcher
    // still exist. Members are destroyed only afterwards, in reverse order, with the harness
    // first.
    ~GameWithScreens() override { game.DestroyViews(); }
    ScreenFactory factory;
    Game game;
    // Must stay below game: members are built in declaration order, and the harness is given the
    // game's address.
    ProgramHarness h{&game};
};

TEST_F(GameWithScreens, OverviewLeftForTheMapCentresIt)
{
    World& world = game.GetWorld();
    ASSERT_TRUE(world.Reset(30, 30));
    ModelServices services;
    services.world = &world;
    ScopedServices installed(services);

    game.SwitchView(GameViewIndex::Adventure);
    // The pointer stays good through the switches below because the adventure screen is a
    // keep-alive view. The cast is unchecked and relies on the factory making an AdventureScreen
    // for this index.
    auto* map = static_cast<AdventureScreen*>(game.CurrentGameView());
    map->CenterMapOn({8, 9}, {0, 0});
    game.SwitchView(GameViewIndex::WorldOverview);
    auto* overview = static_cast<WorldOverviewScreen*>(game.CurrentGameView());
    // The overview opens on the cell the map was centred on, so the position travels both ways
    // between the two views.
    EXPECT_EQ(overview->ChosenCell(), (MapPoint{8, 9}));
    // On this 30 by 30 map {40, 2} is limited to {29, 2}, the cell the map must be centred on
    // afterwards.
    overview->CenterOn({40, 2});  // off the map: the overview keeps it on
    h.Step(1);
    // The argument is the view being left, not the one to go to: the overview's return index leads
    // to the adventure screen.
    game.ReturnToView(GameViewIndex::WorldOverview);
    h.Step(1);
    // The same object as before, not a newly built adventure screen.
    EXPECT_EQ(game.CurrentGameView(), map);
    EXPECT_EQ(map->Map().CenterCell(), (MapPoint{29, 2}));
    EXPECT_EQ(h.Dispatcher().MainView(), map);
    world.Clear();
}

TEST_F(GameWithScreens, ScreenshotIsAnnouncedOnTheMapsMessageLine)
{
    const std::string folder = ::testing::TempDir() + "zv-screens-shot/";
    std::filesystem::create_directories(folder);
    TheSettings.Load(String(u""), String(device::GamePath(folder).c_str()));
    // The screenshot is expected in this folder. ProgramFolder is global, so it is cleared again
    // at the end of the test.
    ProgramFolder = String(device::GamePath(folder).c_str());
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyF2));
    // The adventure screen is made first and kept alive under the castle screen. The key is thus
    // pressed while another view is current, and the message must still reach the map's own list,
    // where it waits for the player's return.
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Castle);
    h.Step(1);
    h.Press(KeyF2);
    // Fetched by index, since the current view at this point is the castle screen.
    auto* map = static_cast<AdventureScreen*>(game.ViewAt(GameViewIndex::Adventure));
    ASSERT_EQ(map->MessageCount(), 1u);
    EXPECT_EQ(map->MessageAt(0), String(u"#F4B4Screenshot saved..."));
    EXPECT_TRUE(std::filesystem::exists(folder + "screenshot.bmp"));
    ProgramFolder.Clear();
    std::filesystem::remove_all(folder);
}

}  // namespace
