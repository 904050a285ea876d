// The Game on the real frame loop: view switching (what lives, what is rebuilt, what is shown again),
// switches asked for from inside a view's own handlers, the tick, the end-game flag, the hot keys with
// the screenshot file, and the object database at Init.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameView.h"
#include "game/model/program/GameViewFactory.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "tests/programharness/ProgramHarness.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// What happened to the fake views, in order: "made 3", "on 3", "off 3", "gone 3".
// A count for each view.
struct PerView {
    // Value-initialised to zero, so a slot that was never touched compares equal to the 0 in an
    // expected table.
    std::array<int, GameViewCount> counts{};
    int& operator[](GameViewIndex index) { return counts[GameViewSlot(index)]; }
    int operator[](GameViewIndex index) const { return counts[GameViewSlot(index)]; }
};

// Shared by the factory and the views it makes, which hold it by reference and still write to it
// from their destructors, so it has to outlive the last view.
struct ViewLog {
    std::vector<std::string> events;
    PerView made;
    PerView alive;
    void Note(const char* what, GameViewIndex index)
    {
        // The number is the view's index as an integer, so the castle, index 3, leaves "made 3"
        // and later "gone 3"; the tests compare these strings literally.
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int32_t>(index)));
    }
    int Count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
};

// A game view of the tests. It paints a pattern of its own, records its updates and activations, and runs
// a scripted action from inside its handlers (a tap, the action key, its update); after the action it
// goes on using its own members, as a real handler does after asking for a switch, so that a view freed
// under its own call shows up under the address sanitizer.
class FakeView : public GameView, public AdventureScreenHooks, public WorldOverviewHooks {
public:
    // The third base argument is true for the adventure index alone. The body's `index` and `log`
    // are the parameters, which hide the members of the same names.
    FakeView(ViewDispatcher* owner, GameViewIndex index, GameViewIndex returnTo, ViewLog& log)
        : GameView(owner, returnTo, index == GameViewIndex::Adventure), index(index), log(log)
    {
        log.Note("made", index);
        ++log.made[index];
        ++log.alive[index];
    }
    ~FakeView() override
    {
        log.Note("gone", index);
        --log.alive[index];
    }

    const GameViewIndex index;
    ViewLog& log;
    int32_t state = 0;  // a screen's own state (a page, a selection)
    // What Update returns. The Game advances the World in a tick only if the map is the current
    // view and this is true.
    bool allowWorld = true;
    std::vector<int32_t> updates;
    std::function<void()> onUpdate;
    std::function<void()> onTap;
    std::function<void()> onActionKey;
    int handled = 0;  // handler calls that ran to their end
    int keysTaken = 0;
    std::vector<std::string> messages;
    MapPoint mapCentre{0, 0};
    Point mapOffset{-1, -1};
    MapPoint chosen{0, 0};

    // The time is noted before the script runs, so an update that switches away is still counted.
    // The return value is read after the script, from a view that may already have been replaced
    // as the current one.
    bool Update(int32_t elapsed) override
    {
        updates.push_back(elapsed);
        RunInside(onUpdate);
        return allowWorld;
    }
    void OnActivate(bool active) override { log.Note(active ? "on" : "off", index); }
    void OnClick(Point) override { RunInside(onTap); }
    bool OnKeyUp(int32_t key) override
    {
        // True means the key is used up here and goes no further; any other key is declined, which
        // lets it reach the Game's hot keys.
        if (key != KeyAction)
            return false;
        ++keysTaken;
        RunInside(onActionKey);
        return true;
    }
    void Draw() override
    {
        Surface& surface = *BackBuffer();
        // The colour depends on the position and on the view's index, cut to 16 bits, so pictures
        // of different views differ. Pixel (1, 0) of the castle, index 3, is 7 + 3 * 4099 = 12304,
        // while the map has 4106 there.
        for (int32_t y = 0; y < surface.Height(); ++y)
            for (int32_t x = 0; x < surface.Width(); ++x)
                surface.Row(y)[x] = static_cast<uint16_t>(x * 7 + y * 311 + static_cast<int32_t>(index) * 4099);
    }

    // The class derives from both hook interfaces whatever its index, so the index decides which
    // one it admits to; otherwise a fake castle would pass for the map.
    AdventureScreenHooks* AdventureHooks() override { return index == GameViewIndex::Adventure ? this : nullptr; }
    WorldOverviewHooks* OverviewHooks() override { return index == GameViewIndex::WorldOverview ? this : nullptr; }
    void AddMessage(const String& text) override { messages.push_back(text.ToUtf8()); }
    MapPoint MapCenterCell() const override { return mapCentre; }
    void CenterMapOn(MapPoint cell, Point offset) override
    {
        // The offset starts at {-1, -1}, a value the tests never expect from a call, so a recorded
        // {0, 0} proves that the Game did call this.
        mapCentre = cell;
        mapOffset = offset;
    }
    // A map without a renderer's animations: it draws nothing and refuses the animations, so the Game
    // takes each step at once.
    void AddMapText(const String&, MapPoint) override { }
    void EnableSidePanel(bool) override { }
    void EnableControls(Player&, bool) override { }
    void UpdateHeroButton() override { }
    void UpdateCastleButton() override { }
    bool AnimateHeroStep(Hero&) override { return false; }
    void StartCrossFade() override { }
    void StartFade(uint32_t, MapPoint) override { }
    void InvalidateTerrain() override { }
    void OnWorldReplaced() override { }
    MapPoint ChosenCell() const override { return chosen; }
    void CenterOn(MapPoint cell) override { chosen = cell; }

private:
    void RunInside(const std::function<void()>& action)
    {
        // An empty std::function throws when called, and most views have no script. The count
        // after it goes up either way, and reaching it needs `this` to be still alive.
        if (action)
            action();
        ++handled;
    }
};

// The return indices of the views, as the real screens have them; the hero screen takes the one given.
constexpr std::array<int32_t, GameViewCount> FixedReturnTo{-1, 0, 1, 1, -2, 1, 1};

GameViewIndex ViewIndex(int32_t index)
{
    return static_cast<GameViewIndex>(index);
}

class FakeViews : public GameViewFactory {
public:
    explicit FakeViews(ViewLog& log) : m_log(log) { }
    bool refuse = false;
    std::vector<std::pair<GameViewIndex, GameViewIndex>> requests;  // index, returnTo

    std::unique_ptr<GameView> CreateView(GameViewIndex index, ViewDispatcher& owner, GameViewIndex returnTo) override
    {
        // Recorded before the refusal, so `requests` counts the attempts and not the views that
        // were made.
        requests.push_back({index, returnTo});
        if (refuse)
            return nullptr;
        // The hero screen goes back to whichever view opened it, so its table entry of -2 is never
        // used. For the others the requested return is ignored: a castle, slot 3, goes back to 1,
        // the map.
        const GameViewIndex back =
            index == GameViewIndex::Hero ? returnTo : ViewIndex(FixedReturnTo[GameViewSlot(index)]);
        return std::make_unique<FakeView>(&owner, index, back, m_log);
    }

private:
    ViewLog& m_log;
};

// The settings at their defaults, in a folder of the test's own that is also the program folder.
struct TestFolder {
    std::filesystem::path path;
    TestFolder()
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test contains a slash, as in
        // "KeepAndRebuildTheirViews/BattlesAreBuiltEachTime", which would otherwise turn into a
        // nested folder.
        for (char& ch : name)
            ch = ch == '/' ? '_' : ch;
        path = std::filesystem::temp_directory_path() / ("zv-game-" + name);
        // Clears what an interrupted run may have left, since an old screenshot.bmp would upset
        // the tests that expect no such file.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        TheSettings.Load(String(u""), GamePath(path));
        ProgramFolder = GamePath(path);
    }
    ~TestFolder()
    {
        // ProgramFolder is a global that outlives the test, so it must not go on naming a folder
        // that is about to be deleted.
        ProgramFolder.Clear();
        std::filesystem::remove_all(path);
    }
    static String GamePath(const std::filesystem::path& folder)
    {
        // The closing slash is part of the folder's value here, and the folder need not exist: one
        // test uses this to point at a missing one.
        return String(device::GamePath(folder.string() + "/").c_str());
    }
};

class GameTest : public ::testing::Test {
protected:
    GameTest() { game.SetViewFactory(&views); }
    // The views go in the destructor's body, while the harness with its dispatcher, the factory
    // and the log are all still there. Left to the members' own destruction, the harness would be
    // gone before the Game.
    ~GameTest() override { game.DestroyViews(); }

    // The cast holds because FakeViews is the factory installed on this Game, and it makes nothing
    // but FakeView objects. An empty slot gives null.
    FakeView* At(GameViewIndex index) const { return static_cast<FakeView*>(game.ViewAt(index)); }
    FakeView* Current() const { return static_cast<FakeView*>(game.CurrentGameView()); }
    std::vector<std::string> TakeEvents()
    {
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly before new events go in.
        std::vector<std::string> events = std::move(log.events);
        log.events.clear();
        return events;
    }
    // The screen in front of the player: the dispatcher's main view, shown.
    bool Shows(GameViewIndex index)
    {
        // Three records have to agree: the Game's current index, the view in that slot and the
        // dispatcher's main view. An empty slot counts as not shown, even if its index is the
        // current one.
        const GameView* view = game.ViewAt(index);
        return view != nullptr && game.CurrentView() == index && h.Dispatcher().MainView() == view && view->IsVisible();
    }

    // The order of the members matters. The folder comes first, so settings and program folder are
    // set before the Game is built; the log precedes the factory that refers to it; the harness
    // comes last because it takes the Game's address.
    TestFolder folder;
    ViewLog log;
    FakeViews views{log};
    Game game;
    ProgramHarness h{&game};
};

// ---- Which views live.

struct SwitchRow {
    // One path through the views. `path` and `alive` hold view indices, while `made` has one count
    // for each slot, so a 2 in it means that the view was thrown away and built again.
    const char* name;
    std::vector<int32_t> path;
    std::vector<int32_t> alive;  // slots holding a view at the end
    std::array<int, GameViewCount> made;  // views built per slot
};

class GameSwitchPaths : public GameTest, public ::testing::WithParamInterface<SwitchRow> { };

TEST_P(GameSwitchPaths, KeepAndRebuildTheirViews)
{
    const SwitchRow& row = GetParam();
    // Each switch is asked for inside a frame, as the screens and the World ask for them.
    for (int32_t index : row.path) {
        // After(0) queues the switch and the Step below runs it, so the request comes from within
        // a running frame. The index is captured by value, since the loop variable changes with
        // each pass.
        h.After(0, [&, index] { game.SwitchView(ViewIndex(index)); });
        h.Step(1);
    }
    // A view left during a frame is kept until the next one begins, so the last switch of the path
    // needs one more frame before the counts of living views are final.
    h.Step(1);
    EXPECT_TRUE(Shows(ViewIndex(row.path.back())));
    std::vector<int32_t> alive;
    for (int32_t i = 0; i < GameViewCount; ++i) {
        if (game.ViewAt(ViewIndex(i)) != nullptr)
            alive.push_back(i);
        // Exactly the views in the slots exist: nothing lingers outside them.
        EXPECT_EQ(log.alive[ViewIndex(i)], game.ViewAt(ViewIndex(i)) != nullptr ? 1 : 0) << "slot " << i;
    }
    EXPECT_EQ(alive, row.alive);
    EXPECT_EQ(log.made.counts, row.made);
    EXPECT_EQ(game.Adventure() != nullptr, game.ViewAt(GameViewIndex::Adventure) != nullptr);
}

// Reading one row: in {1, 3, 4, 3} the map, the castle and the hero screen are built once each.
// The hero screen returns to the castle, so the castle is kept and shown again, and `made` has a
// single 1 in slot 3. In {1, 3, 4, 1, 3} the way back goes to the map instead, the kept castle is
// dropped, and slot 3 reaches 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GameSwitchPaths,
    ::testing::Values(
        SwitchRow{"CastleAndBackKeepsTheMapDropsTheCastle", {0, 1, 3, 1}, {1}, {1, 1, 0, 1, 0, 0, 0}},
        SwitchRow{"CastleKeptForTheHeroScreen", {0, 1, 3, 4}, {1, 3, 4}, {1, 1, 0, 1, 1, 0, 0}},
        SwitchRow{"CastleShownAgainAfterTheHeroScreen", {1, 3, 4, 3}, {1, 3}, {0, 1, 0, 1, 1, 0, 0}},
        SwitchRow{"MeetingShownAgainAfterTheHeroScreen", {1, 5, 4, 5}, {1, 5}, {0, 1, 0, 0, 1, 1, 0}},
        SwitchRow{"HeroScreenFromTheMapKeepsOnlyTheMap", {1, 4, 1}, {1}, {0, 1, 0, 0, 1, 0, 0}},
        // The castle waited for a hero screen that went elsewhere: it goes, and a later visit builds anew.
        SwitchRow{"CastleNotReturnedToGoes", {1, 3, 4, 1}, {1}, {0, 1, 0, 1, 1, 0, 0}},
        SwitchRow{"CastleVisitedAgainIsBuiltAgain", {1, 3, 4, 1, 3}, {1, 3}, {0, 1, 0, 2, 1, 0, 0}},
        SwitchRow{"MainMenuFromTheHeroScreenLeavesNothing", {1, 3, 4, 0}, {0}, {1, 1, 0, 1, 1, 0, 0}},
        SwitchRow{"MainMenuDestroysTheMap", {1, 2, 0}, {0}, {1, 1, 1, 0, 0, 0, 0}},
        SwitchRow{"NextGameBuildsANewMap", {0, 1, 0, 1}, {1}, {2, 2, 0, 0, 0, 0, 0}},
        SwitchRow{"BattlesAreBuiltEachTime", {1, 2, 1, 2, 1}, {1}, {0, 1, 2, 0, 0, 0, 0}},
        SwitchRow{"OverviewBuiltEachTime", {1, 6, 1, 6}, {1, 6}, {0, 1, 0, 0, 0, 0, 2}}),
    [](const ::testing::TestParamInfo<SwitchRow>& info) { return std::string(info.param.name); });

TEST_F(GameTest, SwitchToTheCurrentViewDoesNothing)
{
    game.SwitchView(GameViewIndex::Castle);
    FakeView* castle = Current();
    ASSERT_NE(castle, nullptr);
    // Throws away the events of the first switch, so that the emptiness check below speaks for the
    // second one alone.
    TakeEvents();
    game.SwitchView(GameViewIndex::Castle);
    h.Step(2);
    EXPECT_EQ(Current(), castle);
    EXPECT_TRUE(TakeEvents().empty());  // not even an activation
    EXPECT_EQ(views.requests.size(), 1u);
}

TEST_F(GameTest, IndicesOutsideTheSevenViewsDoNothing)
{
    game.SwitchView(GameViewIndex::Adventure);
    TakeEvents();
    // One below the first index, the first past the last, and one far off. Each must be turned
    // down before it is used to reach a slot.
    for (int32_t index : {-1, 7, 1000}) {
        game.SwitchView(ViewIndex(index));
        EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    }
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
}

TEST_F(GameTest, TheLeavingViewIsToldFirstAndHiddenBeforeTheNextIsShown)
{
    game.SwitchView(GameViewIndex::MainMenu);
    FakeView* menu = Current();
    game.SwitchView(GameViewIndex::Adventure);
    // The pointer can still be read because no frame has run since the switch. After the Step
    // below the menu is destroyed and `menu` must not be touched.
    EXPECT_FALSE(menu->IsVisible());  // parked until the next frame, never shown again
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"made 0", "on 0", "off 0", "made 1", "on 1"}));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    h.Step(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"gone 0"}));
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
}

TEST_F(GameTest, CastleScreenKeepsItsStateAcrossTheHeroScreen)
{
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Castle);
    FakeView* castle = Current();
    // A value that a freshly built view would not have: finding 7 again later shows that the same
    // object came back.
    castle->state = 7;
    // The castle's own button opens the hero screen; the hero screen's closes it again.
    castle->onTap = [&] { game.SwitchView(GameViewIndex::Hero); };
    h.Tap(100, 100);
    ASSERT_TRUE(Shows(GameViewIndex::Hero));
    EXPECT_EQ(Current()->ReturnTo(), GameViewIndex::Castle);
    EXPECT_EQ(views.requests.back(), (std::pair{GameViewIndex::Hero, GameViewIndex::Castle}));
    EXPECT_EQ(At(GameViewIndex::Castle), castle);
    EXPECT_FALSE(castle->IsVisible());

    // ReturnToView goes to the return index of the view named, and this hero screen was opened
    // from the castle, so the castle comes back and the hero screen is dropped.
    Current()->onTap = [&] { game.ReturnToView(GameViewIndex::Hero); };
    h.Tap(100, 100);
    h.Step(1);
    EXPECT_TRUE(Shows(GameViewIndex::Castle));
    EXPECT_EQ(Current(), castle);
    EXPECT_EQ(castle->state, 7);
    EXPECT_EQ(log.made[GameViewIndex::Castle], 1);
    EXPECT_EQ(log.alive[GameViewIndex::Hero], 0);
}

TEST_F(GameTest, AdventureScreenSurvivesOtherViewsUntilTheMainMenu)
{
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    map->state = 42;
    map->mapCentre = {12, 3};
    // Leaves the map in several ways, by castle, battle and overview, and goes through the hero
    // screen from two different openers. The map must stay the same object at each stop, also
    // while it is hidden.
    for (GameViewIndex index : {GameViewIndex::Castle, GameViewIndex::Hero, GameViewIndex::Adventure,
                                GameViewIndex::Battle, GameViewIndex::Adventure, GameViewIndex::WorldOverview,
                                GameViewIndex::Hero, GameViewIndex::WorldOverview, GameViewIndex::Adventure}) {
        game.SwitchView(index);
        h.Step(1);
        EXPECT_EQ(At(GameViewIndex::Adventure), map);
        EXPECT_EQ(game.Adventure(), static_cast<AdventureScreenHooks*>(map));
    }
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
    EXPECT_EQ(map->state, 42);
    EXPECT_EQ(log.made[GameViewIndex::Adventure], 1);

    game.SwitchView(GameViewIndex::MainMenu);
    EXPECT_EQ(game.Adventure(), nullptr);
    // The slot is emptied within the switch, but the object itself is freed at the next frame,
    // hence the Step before its count is checked.
    EXPECT_EQ(At(GameViewIndex::Adventure), nullptr);
    h.Step(1);
    EXPECT_EQ(log.alive[GameViewIndex::Adventure], 0);
    game.SwitchView(GameViewIndex::Adventure);
    EXPECT_EQ(log.made[GameViewIndex::Adventure], 2);
    // A state of 0 tells that this is a new object. Comparing addresses would not do, as the
    // allocator may hand out the old one again.
    EXPECT_EQ(Current()->state, 0);
}

TEST_F(GameTest, OverviewStartsOnTheMapCentreAndTheMapFollowsItsChoice)
{
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    map->mapCentre = {5, 6};
    game.SwitchView(GameViewIndex::WorldOverview);
    FakeView* overview = Current();
    // Going in, the Game asks the map for its centre cell and passes it to the overview. Coming
    // back, it passes the overview's chosen cell to the map with an offset of {0, 0}.
    EXPECT_EQ(overview->chosen, (MapPoint{5, 6}));
    EXPECT_EQ(map->mapOffset, (Point{-1, -1}));  // not scrolled on the way in

    overview->chosen = {9, 2};
    overview->onTap = [&] { game.ReturnToView(GameViewIndex::WorldOverview); };
    h.Tap(10, 10);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
    EXPECT_EQ(map->mapCentre, (MapPoint{9, 2}));
    EXPECT_EQ(map->mapOffset, (Point{0, 0}));
}

TEST_F(GameTest, ViewsThatCannotBeMadeLeaveTheSlotEmpty)
{
    game.SwitchView(GameViewIndex::Adventure);
    views.refuse = true;
    game.SwitchView(GameViewIndex::Castle);
    // The current index moves on even though no view could be made, so CurrentView and
    // CurrentGameView have to be read separately: an index does not promise a view.
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Castle);
    EXPECT_EQ(game.CurrentGameView(), nullptr);
    EXPECT_EQ(h.Dispatcher().MainView(), nullptr);
    h.Step(3);  // the tick finds nothing to update
    views.refuse = false;
    game.ReturnToView(GameViewIndex::Castle);  // nothing to return from
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Castle);
    game.SwitchView(GameViewIndex::Adventure);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
    // The map was kept behind the empty castle slot and is shown again, so it was built once.
    EXPECT_EQ(log.made[GameViewIndex::Adventure], 1);
}

TEST_F(GameTest, DestroyViewsLeavesNoneAndNoCurrentView)
{
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Castle);
    // At this point three views live: the map, the castle kept for the hero screen's return, and
    // the hero screen itself.
    game.SwitchView(GameViewIndex::Hero);
    game.DestroyViews();
    EXPECT_EQ(game.CurrentView(), GameViewIndex::None);
    EXPECT_EQ(game.Adventure(), nullptr);
    EXPECT_EQ(h.Dispatcher().MainView(), nullptr);
    // Outside a frame nothing is running inside a view, so all of them are freed at once, with no
    // Step in between.
    EXPECT_EQ(log.alive.counts, (std::array<int, GameViewCount>{}));
    h.Step(2);
}

TEST_F(GameTest, DestroyViewsFromInsideAnUpdateWaitsForItsEnd)
{
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    bool once = true;
    map->onUpdate = [&] {
        // exchange returns the old value and stores false, so the script acts on the first update
        // alone.
        if (!std::exchange(once, false))
            return;
        game.DestroyViews();
        EXPECT_EQ(log.alive[GameViewIndex::Adventure], 1);
        // Writes to the view after it was told to go; had DestroyViews freed it at once, this
        // would touch freed memory.
        map->state = 3;
    };
    h.Step(1);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::None);
    // Still alive after the frame that dropped it: views parked during an update are freed when
    // the following frame starts.
    EXPECT_EQ(log.alive[GameViewIndex::Adventure], 1);
    h.Step(1);
    EXPECT_EQ(log.alive[GameViewIndex::Adventure], 0);
}

// ---- Switches asked for from inside the view that goes.

TEST_F(GameTest, TapHandlerSwitchingAwayRunsToItsEndOnALiveView)
{
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Castle);
    FakeView* castle = Current();
    // Starts at a value that Count cannot return, so the 0 expected below also proves that the
    // handler ran.
    int goneDuringHandler = -1;
    castle->onTap = [&] {
        game.ReturnToView(GameViewIndex::Castle);
        goneDuringHandler = log.Count("gone 3");
        EXPECT_EQ(castle->index, GameViewIndex::Castle);
    };
    h.Tap(50, 50);
    EXPECT_EQ(goneDuringHandler, 0);
    EXPECT_EQ(log.Count("gone 3"), 1);  // freed once the dispatch was over
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
}

TEST_F(GameTest, KeyHandlerSwitchingAwayRunsToItsEndOnALiveView)
{
    // The battle is entered without a map behind it. Its return index is 1, so leaving it makes
    // the Game build the adventure screen at that moment.
    game.SwitchView(GameViewIndex::Battle);
    FakeView* battle = Current();
    battle->onActionKey = [&] {
        game.ReturnToView(GameViewIndex::Battle);
        EXPECT_EQ(log.Count("gone 2"), 0);
        EXPECT_FALSE(battle->IsVisible());
    };
    h.Press(KeyAction);
    h.Step(1);
    EXPECT_EQ(log.Count("gone 2"), 1);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
}

TEST_F(GameTest, UpdateSwitchingAwayIsFreedAtTheNextFrame)
{
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Battle);
    FakeView* battle = Current();
    bool once = true;
    battle->onUpdate = [&] {
        if (std::exchange(once, false))
            game.ReturnToView(GameViewIndex::Battle);
    };
    h.Step(1);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
    EXPECT_EQ(log.Count("gone 2"), 0);
    // Reads the battle view after it was replaced, which is allowed only because it is not freed
    // until the next Step. The 1 shows that its update ran to the end.
    EXPECT_EQ(battle->handled, 1);
    h.Step(1);
    EXPECT_EQ(log.Count("gone 2"), 1);
}

// A handler that switches and then runs a dialog: the dialog's frames go on while the handler waits, and
// the view the handler runs in must outlive them.
TEST_F(GameTest, FramesRunInsideTheSwitchingHandlerKeepItsView)
{
    game.SwitchView(GameViewIndex::Adventure);
    game.SwitchView(GameViewIndex::Castle);
    FakeView* castle = Current();
    castle->onTap = [&] {
        game.SwitchView(GameViewIndex::Adventure);
        // These frames run nested inside the tap handler. Each would normally free the parked
        // views at its start, but the castle is still on the call stack and has to be spared.
        h.Step(3);
        EXPECT_EQ(log.Count("gone 3"), 0);
        castle->state = 1;
    };
    h.Tap(50, 50);
    EXPECT_EQ(log.Count("gone 3"), 1);

    game.SwitchView(GameViewIndex::Battle);
    FakeView* battle = Current();
    bool once = true;
    battle->onUpdate = [&] {
        if (!std::exchange(once, false))
            return;
        game.SwitchView(GameViewIndex::Adventure);
        h.Step(3);  // the adventure screen's updates run in these frames
        EXPECT_EQ(log.Count("gone 2"), 0);
        battle->state = 1;
    };
    h.Step(1);
    // The nested frames are over and the outer one has finished, yet the battle view stays: the
    // update that dropped it belonged to this frame, so the next one frees it.
    EXPECT_EQ(log.Count("gone 2"), 0);
    h.Step(1);
    EXPECT_EQ(log.Count("gone 2"), 1);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
}

// ---- The tick.

// A kingdom whose turn steps are counted.
class TickedPlayer : public Player {
public:
    using Player::Player;
    // The time passed to each turn step, in order; its length tells how many ticks reached the
    // World.
    std::vector<int32_t> turnSteps;
    int Kind() const override { return KindComputer; }
    void ProcessTurn(int32_t elapsed) override { turnSteps.push_back(elapsed); }
};

class TickedComputers : public ComputerPlayers {
public:
    // Handing out TickedPlayer here is what makes the tests' static_cast of CreatePlayer's result
    // valid for computer kingdoms.
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<TickedPlayer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
};

TEST_F(GameTest, CurrentViewIsUpdatedWithTheFramesTime)
{
    game.SwitchView(GameViewIndex::Castle);
    FakeView* castle = Current();
    h.Step(4);
    // Each harness frame measures its period and the 1 ms the loop sleeps.
    const int32_t frame = Application::ElapsedToFixed(h.App().FramePeriod() + 1);
    // The round brackets matter: they build four copies of `frame`, whereas braces would make a
    // list of the two numbers 4 and `frame`.
    EXPECT_EQ(castle->updates, (std::vector<int32_t>(4, frame)));
}

// `allow` is what the shown view's Update returns, and `worldTicks` is whether the kingdom's turn
// should then move on.
struct WorldTickRow {
    const char* name;
    GameViewIndex view;
    bool allow;
    bool worldTicks;
};

class GameWorldTick : public GameTest, public ::testing::WithParamInterface<WorldTickRow> { };

TEST_P(GameWorldTick, AdvancesOnlyUnderTheMapWhenItAllows)
{
    const WorldTickRow& row = GetParam();
    TickedComputers computers;
    ModelServices services;
    services.world = &game.GetWorld();
    services.computers = &computers;
    // Has to be in place before CreatePlayer, because the computer kingdom is made through the
    // services' `computers`.
    ScopedServices installed(services);
    ASSERT_TRUE(game.GetWorld().Reset(8, 8));
    auto* player = static_cast<TickedPlayer*>(game.GetWorld().CreatePlayer(0, 0, 0, Player::KindComputer));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(game.GetWorld().Begin(0, true));

    game.SwitchView(GameViewIndex::Adventure);
    // For the map rows this asks for the current view again and does nothing. For the others the
    // map stays alive behind the shown view, so a hidden map must not let the World run either.
    game.SwitchView(row.view);
    Current()->allowWorld = row.allow;
    h.Step(3);
    EXPECT_EQ(player->turnSteps.size(), row.worldTicks ? 3u : 0u);
    if (row.worldTicks) {
        // The World gets the same times as the view: three frames give three equal entries in both
        // lists.
        EXPECT_EQ(player->turnSteps, Current()->updates);
    }
    // Empties the World while the services and `computers`, which are local to this test, still
    // exist; the Game outlives them.
    game.GetWorld().Clear();
}

// The castle and battle rows return true from Update and still expect no turn steps, so the
// permission counts for the map alone.
INSTANTIATE_TEST_SUITE_P(Table, GameWorldTick,
                         ::testing::Values(WorldTickRow{"MapAllows", GameViewIndex::Adventure, true, true},
                                           WorldTickRow{"MapHoldsBack", GameViewIndex::Adventure, false, false},
                                           WorldTickRow{"CastleShown", GameViewIndex::Castle, true, false},
                                           WorldTickRow{"BattleShown", GameViewIndex::Battle, true, false}),
                         [](const ::testing::TestParamInfo<WorldTickRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameTest, UpdateLeavingTheMapStopsTheWorldForThatFrame)
{
    TickedComputers computers;
    ModelServices services;
    services.world = &game.GetWorld();
    services.computers = &computers;
    ScopedServices installed(services);
    ASSERT_TRUE(game.GetWorld().Reset(8, 8));
    auto* player = static_cast<TickedPlayer*>(game.GetWorld().CreatePlayer(0, 0, 0, Player::KindComputer));
    ASSERT_TRUE(game.GetWorld().Begin(0, true));
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    bool once = true;
    map->onUpdate = [&] {
        // The map's Update still returns true after this switch, so the Game has to look again at
        // which view is current before it advances the World.
        if (std::exchange(once, false))
            game.SwitchView(GameViewIndex::Castle);
    };
    h.Step(1);
    EXPECT_TRUE(player->turnSteps.empty());
    game.GetWorld().Clear();
}

TEST_F(GameTest, EndGameFlagEndsTheGameInsteadOfUpdating)
{
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    h.Step(1);
    ASSERT_EQ(map->updates.size(), 1u);
    game.RequestEndGame();
    // The request only sets a flag; the game goes on existing until the next tick acts on it.
    EXPECT_TRUE(game.EndGamePending());
    h.Step(1);
    EXPECT_EQ(map->updates.size(), 1u);  // that tick did nothing else
    EXPECT_FALSE(game.EndGamePending());
    EXPECT_TRUE(Shows(GameViewIndex::MainMenu));
    EXPECT_EQ(game.Adventure(), nullptr);
    FakeView* menu = Current();
    // The tick that ends the game shows the menu but does not update it; the menu's first update
    // comes with the next frame, which also frees the old map.
    EXPECT_TRUE(menu->updates.empty());
    h.Step(1);
    EXPECT_EQ(log.alive[GameViewIndex::Adventure], 0);
    EXPECT_EQ(menu->updates.size(), 1u);
}

TEST_F(GameTest, AnEndAskedForGoesWithTheGameItWasAskedFor)
{
    // The game ended at once (a load's EndGame) after an end was asked for: the next game is not ended by
    // the old request at its first tick.
    game.SwitchView(GameViewIndex::Adventure);
    h.Step(1);
    game.RequestEndGame();
    game.EndGame(false);
    // EndGame withdraws the pending request itself. If the flag stayed set, the Step below would
    // end up in the main menu instead of updating the new map.
    EXPECT_FALSE(game.EndGamePending());
    game.SwitchView(GameViewIndex::Adventure);
    FakeView* map = Current();
    const size_t updates = map->updates.size();
    h.Step(1);
    EXPECT_TRUE(Shows(GameViewIndex::Adventure));
    EXPECT_EQ(map->updates.size(), updates + 1);
}

TEST_F(GameTest, NoViewNoTick)
{
    h.Step(3);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::None);
    EXPECT_TRUE(views.requests.empty());
}

// ---- Hot keys.

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty vector, so a missing screenshot fails at the
    // size check instead of here.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // Lowest byte first, so 54, 0, 0, 0 reads as 54. The top byte is widened before its shift,
    // because as a plain int a value of 128 or more would be shifted into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The file against the back buffer: the bitmap headers, then every pixel in 5-5-5, top row first.
void ExpectScreenshotOf(const Surface& screen, const std::vector<uint8_t>& file)
{
    const size_t pixels = static_cast<size_t>(screen.Width()) * static_cast<size_t>(screen.Height());
    // Stops this helper before any byte is read, as the indexing below has no bounds check. The 54
    // bytes are the 14 of the file header and the 40 of the info header, and each pixel takes two
    // more with no padding between rows.
    ASSERT_EQ(file.size(), 54 + 2 * pixels);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(static_cast<int32_t>(U32(file, 18)), screen.Width());
    // A negative height is how a bitmap states that its first row is the top one, so file rows and
    // screen rows can be compared with the same y.
    EXPECT_EQ(static_cast<int32_t>(U32(file, 22)), -screen.Height());
    EXPECT_EQ(U16(file, 26), 1);
    EXPECT_EQ(U16(file, 28), 16);
    int wrong = 0;
    for (int32_t y = 0; y < screen.Height(); ++y) {
        for (int32_t x = 0; x < screen.Width(); ++x) {
            const uint16_t p = screen.Row(y)[x];
            // Turns 5-6-5 into 5-5-5: the low five bits stay, the lowest bit of green is dropped,
            // and the rest moves down by one. So 0xFFFF becomes 0x7FFF, and full green, 0x07E0,
            // becomes 0x03E0.
            const uint16_t expected = static_cast<uint16_t>((p & 0x1F) | ((p & 0xFFC0) >> 1));
            // Differences are added up and checked once, so a broken file gives one failure with a
            // count and not one for each pixel.
            wrong +=
                U16(file,
                    54 + 2 * (static_cast<size_t>(y) * static_cast<size_t>(screen.Width()) + static_cast<size_t>(x))) !=
                expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct ScreenshotRow {
    const char* name;
    std::vector<int32_t> path;
    bool messageExpected;
};

class GameScreenshot : public GameTest, public ::testing::WithParamInterface<ScreenshotRow> { };

TEST_P(GameScreenshot, WritesTheBackBufferAndSaysSoOnTheMap)
{
    const ScreenshotRow& row = GetParam();
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyF2));
    for (int32_t index : row.path)
        game.SwitchView(ViewIndex(index));
    h.Step(2);
    const std::filesystem::path shot = folder.path / "screenshot.bmp";
    {
        // Puts a file in the way so that the shot must replace it completely; leftover bytes would
        // break the exact size check. The inner block closes the stream before the key is pressed.
        std::ofstream old(shot, std::ios::binary);
        old << "an older file, longer or shorter";
    }
    h.Press(KeyF2);
    ExpectScreenshotOf(h.BackBuffer(), ReadFile(shot));
    // The file shows the current view's own picture.
    EXPECT_EQ(h.Pixel(1, 0), static_cast<uint16_t>(7 + row.path.back() * 4099));
    const FakeView* map = At(GameViewIndex::Adventure);
    if (row.messageExpected) {
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->messages, (std::vector<std::string>{"#F4B4Screenshot saved..."}));
    } else {
        // In the main menu row no map was ever built, so there is no message line to write to, and
        // the file must be written all the same.
        EXPECT_EQ(map, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GameScreenshot,
                         ::testing::Values(ScreenshotRow{"OnTheMap", {1}, true},
                                           // The map lives on behind the castle: its message line gets it.
                                           ScreenshotRow{"OnTheCastle", {1, 3}, true},
                                           ScreenshotRow{"OnTheMainMenu", {0}, false}),
                         [](const ::testing::TestParamInfo<ScreenshotRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameTest, ScreenshotThatCannotBeWrittenIsNotReported)
{
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyF2));
    // Points the program folder at one that was never created. The failed shot must neither create
    // it nor announce a file that is not there.
    ProgramFolder = TestFolder::GamePath(folder.path / "missing");
    game.SwitchView(GameViewIndex::Adventure);
    h.Step(1);
    h.Press(KeyF2);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "missing"));
    EXPECT_TRUE(Current()->messages.empty());
}

TEST_F(GameTest, KeysTheViewTakesAreNoHotKeys)
{
    // The view takes the action key; bound to the screenshot, it still never reaches the game.
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyAction));
    game.SwitchView(GameViewIndex::Adventure);
    h.Press(KeyAction);
    // Shows that the key did reach the view, so the missing file below comes from the view taking
    // it and not from a press that was lost.
    EXPECT_EQ(Current()->keysTaken, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "screenshot.bmp"));
    EXPECT_TRUE(Current()->messages.empty());
}

TEST_F(GameTest, HotKeysActOnRelease)
{
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyF2));
    game.SwitchView(GameViewIndex::Adventure);
    // Both keys are held down through a whole frame, and neither the screenshot nor the suspension
    // may happen yet.
    h.KeyDown(KeyF2);
    h.KeyDown(KeyC);
    h.Step(1);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "screenshot.bmp"));
    EXPECT_FALSE(h.App().IsSuspended());
    h.KeyUp(KeyF2);
    // The file is there right after the release, with no frame in between, unlike the suspension
    // below, which needs a Step.
    EXPECT_TRUE(std::filesystem::exists(folder.path / "screenshot.bmp"));
    h.KeyUp(KeyC);
    h.Step(1);  // the window's loss of focus arrives as a message
    EXPECT_TRUE(h.App().IsSuspended());
}

// ---- The object database at Init.

class GameInit : public GameTest {
protected:
    // The fixture's members already exist here, so the Data folder can be placed inside the folder
    // of this test.
    GameInit()
    {
        std::filesystem::create_directories(folder.path / "Data");
        DataFolder = TestFolder::GamePath(folder.path / "Data");
    }
    ~GameInit() override { DataFolder.Clear(); }
    void WriteObjects(const std::vector<uint8_t>& bytes)
    {
        // The stream closes when the function returns, so the bytes are on disk before Init opens
        // the file.
        std::ofstream file(folder.path / "Data" / "objects.dat", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ObjectsFileBytes()
    {
        // The file comes from the program's own writer, so it follows the format without a byte
        // table kept here. Its two strings are the 2 expected after Init.
        GameObjectDatabase database;
        database.strings = {String(u"Credits"), String(u"Zed")};
        MemoryStream file;
        EXPECT_TRUE(WriteGameObjects(database, file));
        return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
    }
    // Installs default-made services for the test, so that a World or database found there after
    // Init was put there by Init.
    ScopedServices m_services{ModelServices{}};
};

TEST_F(GameInit, ReadsTheObjectDatabaseThenShowsTheMainMenu)
{
    WriteObjects(ObjectsFileBytes());
    EXPECT_TRUE(game.Init(String(u"--anything")));
    EXPECT_TRUE(game.DatabaseLoaded());
    EXPECT_EQ(game.Database().strings.size(), 2u);
    EXPECT_TRUE(Shows(GameViewIndex::MainMenu));
    EXPECT_TRUE(device::headless::MessageBoxLines().empty());
    // The model's code reaches the game's World and database from here on.
    EXPECT_EQ(Services().world, &game.GetWorld());
    EXPECT_EQ(Services().database, &game.Database());

    // Dropping the views also unloads the database, so the reference from Database() stays usable
    // but its contents are gone.
    game.DestroyViews();
    EXPECT_FALSE(game.DatabaseLoaded());
    EXPECT_TRUE(game.Database().strings.empty());
}

// With `write` false no file is created and `bytes` is not looked at.
struct InitFailureRow {
    const char* name;
    bool write;
    std::vector<uint8_t> bytes;
};

// The message the loader shows for the file (its own judgement of the damage).
std::string LoaderMessage(const InitFailureRow& row)
{
    // Stands for the row without a file. For the others the same reader that the program uses
    // judges the same bytes in memory, so the expected text follows the loader if its checks
    // change.
    ObjectsLoadResult result = ObjectsLoadResult::CannotOpen;
    if (row.write) {
        MemoryStream file(static_cast<uint32_t>(row.bytes.size()));
        std::memcpy(file.MutableData(), row.bytes.data(), row.bytes.size());
        file.SetSize(static_cast<uint32_t>(row.bytes.size()));
        GameObjectDatabase scratch;
        result = ReadGameObjects(file, scratch);
    }
    const char16_t* text = ObjectsLoadMessage(result);
    // ObjectsLoadMessage may have no text for a result; the expectation is then the bare prefix
    // and not a string made from null.
    return "Error: " + (text != nullptr ? String(text).ToUtf8() : std::string());
}

class GameInitFailure : public GameInit, public ::testing::WithParamInterface<InitFailureRow> { };

TEST_P(GameInitFailure, EndsStartUpWithTheLoadersMessage)
{
    const InitFailureRow& row = GetParam();
    if (row.write)
        WriteObjects(row.bytes);
    EXPECT_FALSE(game.Init(String()));
    // Compares the whole list, so a second message box would fail as well as a wrong text.
    EXPECT_EQ(device::headless::MessageBoxLines(), (std::vector<std::string>{LoaderMessage(row)}));
    EXPECT_FALSE(game.DatabaseLoaded());
    EXPECT_EQ(game.CurrentView(), GameViewIndex::None);
    // Start-up must stop before the first view is asked for, and the services must not be left
    // pointing at a database that did not load.
    EXPECT_TRUE(views.requests.empty());
    EXPECT_EQ(Services().database, nullptr);
}

// The rows give bytes and no expected result, since LoaderMessage works that out. The two written
// files differ in their first four bytes, GMAP against GOBJ, so a wrong start and a bad body are
// both covered.
INSTANTIATE_TEST_SUITE_P(
    Table, GameInitFailure,
    ::testing::Values(InitFailureRow{"Missing", false, {}},
                      InitFailureRow{"NotObjects", true, {'G', 'M', 'A', 'P', 7, 0, 1, 2}},
                      InitFailureRow{"Damaged", true, {'G', 'O', 'B', 'J', 7, 0, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const ::testing::TestParamInfo<InitFailureRow>& info) { return std::string(info.param.name); });

}  // namespace
