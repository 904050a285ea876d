/*
 * These tests drive a player through the events of a game and check what it owns, earns and sees
 * afterwards. Each test builds its own ModelWorld, adds players to it, hands it heroes, castles or
 * other objects, and then calls the player directly. Ownership of an object moves into the world
 * or a player through a unique_ptr, so the tests keep a raw pointer or a reference taken earlier
 * to recognise the object later. The fog tests follow a fixed order: move or change something,
 * refresh the fog or only the visible set, then read the set and its recorded changes. The last
 * test also swaps in its own services so that a setting can alter what a human sees.
 */
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "tests/support/ModelTestSupport.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include <unistd.h>

#include "game/model/program/Settings.h"

namespace {

TEST(Player, HeroSelectionWrapsAndFollowsRemovals)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    // With no heroes, stepping through them yields null and leaves the index at 0, so an index of
    // 0 does not by itself mean that there is a hero.
    EXPECT_EQ(red.NextHero(), nullptr);
    EXPECT_EQ(red.CurrentHeroIndex(), 0);
    Hero& a = m.PlaceHero(red, {1, 1});
    EXPECT_EQ(red.NextHero(), &a);
    EXPECT_EQ(red.PrevHero(), &a);
    Hero& b = m.PlaceHero(red, {2, 1}, Barbarian);
    Hero& c = m.PlaceHero(red, {3, 1}, Wizard);
    EXPECT_EQ(red.CurrentHero(), &a);  // the first stays current
    // With a, b and c at indices 0 to 2 and a current, one step back wraps to c at index 2 and one
    // step forward wraps to a again. The next step gives b, at index 1.
    EXPECT_EQ(red.PrevHero(), &c);
    EXPECT_EQ(red.NextHero(), &a);
    EXPECT_EQ(red.NextHero(), &b);
    EXPECT_EQ(red.CurrentHeroIndex(), 1);

    red.SelectHeroById(c.TemplateId());
    EXPECT_EQ(red.CurrentHero(), &c);
    // Removing a hero hands its ownership to the caller. Holding the result keeps c alive, so its
    // address can still be compared on the next line.
    std::unique_ptr<Hero> removed = red.RemoveHero(&c);
    EXPECT_EQ(removed.get(), &c);
    EXPECT_EQ(red.CurrentHero(), &a);  // the first remaining one
    red.RemoveHero(&a);
    red.RemoveHero(&b);
    EXPECT_EQ(red.CurrentHero(), nullptr);
    EXPECT_EQ(red.RemoveHero(&b), nullptr);  // not this player's any more
}

TEST(Player, AnObjectIsInExactlyOneListWhenItChangesHands)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1);
    m.PlaceHero(red, {0, 0});
    m.PlaceHero(blue, {15, 15});
    auto castle = std::make_unique<TestCastle>(MapPoint{5, 5}, NoOwner);
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), false);

    // Counts the castle in both players' lists and among the unowned ones, so a copy left behind
    // shows as 2 and a lost castle as 0. It must be called only between transfers, because a
    // castle held in `taken` is in none of the lists.
    auto holders = [&]() {
        int n = 0;
        n += red.HasCastle(castlePtr) ? 1 : 0;
        n += blue.HasCastle(castlePtr) ? 1 : 0;
        for (const auto& c : m.world.UnownedCastles())
            n += c.get() == castlePtr ? 1 : 0;
        return n;
    };
    EXPECT_EQ(holders(), 1);
    // Captured by red, then by blue, then freed when blue is vanquished.
    std::unique_ptr<Castle> taken = m.world.ReleaseUnownedCastle(castlePtr);
    // The owner is changed while the castle is out of every list, before the new player takes it,
    // so the owner field and the list that holds the castle agree again once it is added.
    castlePtr->SetOwner(0);
    red.AddCastle(std::move(taken), true);
    EXPECT_EQ(holders(), 1);
    EXPECT_EQ(red.CurrentCastle(), castlePtr);
    taken = red.RemoveCastle(castlePtr);
    EXPECT_EQ(red.CurrentCastle(), nullptr);
    castlePtr->SetOwner(1);
    blue.AddCastle(std::move(taken), false);
    EXPECT_EQ(holders(), 1);
    EXPECT_TRUE(blue.HasCastle(castlePtr));
    // Vanquished with its hero still standing: the castle goes back to the World and the hero leaves the
    // map for the pool, so nothing in the grid points at what the player owned.
    EXPECT_EQ(m.world.ObjectAt(15, 15) != nullptr, true);
    m.world.RemovePlayer(&blue);
    EXPECT_EQ(m.world.FindPlayer(1), nullptr);
    EXPECT_FALSE(red.HasCastle(castlePtr));
    // This has to be an ASSERT, since the next line indexes the list and an empty one would be
    // read out of bounds.
    ASSERT_EQ(m.world.UnownedCastles().size(), 1u);
    EXPECT_EQ(m.world.UnownedCastles()[0].get(), castlePtr);
    EXPECT_EQ(castlePtr->owner, NoOwner);
    EXPECT_EQ(m.world.ObjectAt(15, 15), nullptr);
    // This test never fills the hero pool, so the one hero counted here is the one blue had on the
    // map.
    EXPECT_EQ(m.database.heroPool.Count(), 1);
}

TEST(Player, ResourcesClampAtZeroAndSaturate)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    red.AddResource(Gold, 300);
    // The return value is the new total, not the amount that was applied: 300 - 500 would be -200,
    // so the stock stops at 0 and 0 is returned.
    EXPECT_EQ(red.AddResource(Gold, -500), 0);
    EXPECT_EQ(red.GetResource(Gold), 0);
    red.AddResource(Ore, std::numeric_limits<int32_t>::max());
    // Ore already stands at the largest int32_t, so a plain addition of 10 would overflow. The
    // total stays where it is.
    EXPECT_EQ(red.AddResource(Ore, 10), std::numeric_limits<int32_t>::max());
    // Indices outside the resource table, on either side, report 0 for both adding and reading.
    EXPECT_EQ(red.AddResource(7, 10), 0);  // no such resource
    EXPECT_EQ(red.AddResource(-1, 10), 0);
    EXPECT_EQ(red.GetResource(99), 0);
}

// The checks look at the state after each call: one day or week counted by each owned object, and
// the income added to the stock.
TEST(Player, DayRunsHeroesConstructionsCastlesThenIncome)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1});
    hero.BaseStats()[StatGoldIncome] = 250;  // the hero's own income
    red.KingdomBonus()[StatGoldIncome] = 1000;
    // Income stats are laid out in resource order from StatGoldIncome, so a resource's number is
    // its offset from there.
    red.KingdomBonus()[StatGoldIncome + static_cast<int>(Crystal)] = 2;
    auto mine = std::make_unique<TestOwnable>(MapPoint{4, 4}, 0);
    TestOwnable* minePtr = mine.get();
    // The object enters through the world but carries owner 0, and red's own NewDay must reach it
    // below.
    m.world.AddOwnableConstruction(std::move(mine), false);
    auto castle = std::make_unique<TestCastle>(MapPoint{8, 8}, 0);
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), false);

    red.NewDay();
    EXPECT_EQ(minePtr->days, 1);
    EXPECT_EQ(castlePtr->days, 1);
    // The hero's own 250 and the kingdom's 1000 are both paid, once each.
    EXPECT_EQ(red.GetResource(Gold), 1250);
    EXPECT_EQ(red.GetResource(Crystal), 2);
    // The kingdom bonus alone is now the largest int32_t. Adding the hero's 250, or the 1250
    // already in stock, would overflow, so both the sum of incomes and the stock must saturate.
    red.KingdomBonus()[StatGoldIncome] = std::numeric_limits<int32_t>::max();
    red.NewDay();
    EXPECT_EQ(red.GetResource(Gold), std::numeric_limits<int32_t>::max());  // saturates, never wraps

    red.NewWeek(WeekInfo{});
    EXPECT_EQ(minePtr->weeks, 1);
    EXPECT_EQ(castlePtr->weeks, 1);
}

// Days count from 1, with 7 days to a week and 4 weeks to a month. Day 28 has 27 full days behind
// it: 27 / 28 = 0 gives month 1, 27 / 7 = 3 gives week 4, and the remainder 6 gives day 7. Day 29
// starts month 2.
TEST(Player, DateBannerCountsMonthsWeeksAndDays)
{
    ModelWorld m;
    struct Case {
        int day;
        const char* text;
    };
    // In each row the code #F9F9 is followed directly by the number, so #F9F94 reads as that code
    // and then a 4.
    const Case cases[] = {
        {1, "#F4B4Month: #F9F91  #F4B4Week: #F9F91  #F4B4Day: #F9F91"},
        {8, "#F4B4Month: #F9F91  #F4B4Week: #F9F92  #F4B4Day: #F9F91"},
        {29, "#F4B4Month: #F9F92  #F4B4Week: #F9F91  #F4B4Day: #F9F91"},
        {28, "#F4B4Month: #F9F91  #F4B4Week: #F9F94  #F4B4Day: #F9F97"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Player::DateBanner(c.day).ToUtf8(), c.text) << c.day;
}

TEST(Player, TurnStartSelectsAHeroOrTheCastle)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    auto castle = std::make_unique<TestCastle>(MapPoint{8, 8}, 0);
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), false);
    red.OnTurnStart(true, false);
    // Red has no hero, so the choice falls on its castle.
    EXPECT_EQ(castlePtr->selected, 1);
    EXPECT_EQ(m.dialogs.newWeekShown, 1);
    EXPECT_EQ(m.game.timedEvents, 1);
    red.OnTurnStart(false, true);  // a game just loaded does not apply the day's events again
    EXPECT_EQ(m.game.timedEvents, 1);
    // The test never refreshes the fog itself, so the castle's cell must have come into view
    // through the calls above.
    EXPECT_FALSE(red.Fog().IsCellHidden(8, 8));
}

TEST(Player, FogRevealsAroundHeroesAndVisibleSetsTrackChanges)
{
    ModelWorld m(32, 32);
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1);
    Hero& hero = m.PlaceHero(red, {5, 5});
    Hero& enemy = m.PlaceHero(blue, {20, 20});
    red.UpdateFog();
    EXPECT_FALSE(red.Fog().IsCellHidden(5, 5));
    // The cell exactly at the sight radius is still visible. Two cells further is hidden, and the
    // cell between them is left unchecked.
    EXPECT_FALSE(red.Fog().IsCellHidden(5 + hero.SightRadius(), 5));
    EXPECT_TRUE(red.Fog().IsCellHidden(5 + hero.SightRadius() + 2, 5));
    // The set is keyed by serial, so finding an entity by its pointer takes a walk over all
    // entries.
    auto seen = [](const SortedArray<MapEntity*>& set, const MapEntity* entity) {
        for (uint32_t i = 0; i < set.Size(); ++i)
            if (set.ValueAt(i) == entity)
                return true;
        return false;
    };
    EXPECT_TRUE(seen(red.VisibleObjects(), &hero));
    EXPECT_FALSE(seen(red.VisibleObjects(), &enemy));

    ASSERT_TRUE(m.world.MoveHero({20, 20}, {8, 5}));
    // Clearing first makes the change lists hold only what the enemy's move causes. The enemy now
    // stands three cells from red's hero, which has not moved, so the visible set alone needs
    // refreshing.
    red.ClearVisibilityChanges();
    red.UpdateVisibleObjects();
    EXPECT_TRUE(seen(red.NewlySeen(), &enemy));
    EXPECT_TRUE(red.HasPendingVisibility());
    EXPECT_TRUE(red.PassMapDirty());
    // The changes are deliberately not cleared before this second move: an enemy seen and then
    // lost again must end up in Lost and leave NewlySeen.
    ASSERT_TRUE(m.world.MoveHero({8, 5}, {25, 25}));
    red.UpdateVisibleObjects();
    EXPECT_TRUE(seen(red.Lost(), &enemy));
    EXPECT_FALSE(seen(red.NewlySeen(), &enemy));
    red.ClearVisibilityChanges();
    EXPECT_FALSE(red.HasPendingVisibility());
    // The sets are keyed by serial, in ascending order.
    for (uint32_t i = 1; i < red.VisibleObjects().Size(); ++i)
        EXPECT_LT(red.VisibleObjects().EntryAt(i - 1).key, red.VisibleObjects().EntryAt(i).key);
}

// What a kingdom sees of a world holding only items, guards and heroes, worked out the long way: every
// one of them tested where it stands, in serial order.
std::vector<std::pair<int32_t, const MapEntity*>> SeenTheLongWay(const World& world, const Player& player)
{
    std::vector<std::pair<int32_t, const MapEntity*>> seen;
    // Only reads the fog the player already has, so the caller must have updated it beforehand.
    auto test = [&](const MapEntity& entity) {
        if (!player.Fog().IsCellHidden(entity.Position().x, entity.Position().y))
            seen.emplace_back(static_cast<int32_t>(entity.Serial()), &entity);
    };
    for (const auto& item : world.MapItems())
        test(*item);
    for (const auto& guard : world.MapGuards())
        test(*guard);
    for (int p = 0; p < world.PlayerCount(); ++p)
        for (int h = 0; h < world.PlayerAt(p)->HeroCount(); ++h)
            test(*world.PlayerAt(p)->HeroAt(h));
    // Pairs compare by serial first, which is the order in which the visible set keeps its keys.
    std::sort(seen.begin(), seen.end());
    return seen;
}

// The items and guards are read from the blocks of the map where the fog may show something: across
// moves, dimming, objects taken and put down, hides, a loaded fog and one off the map's cells, the set
// equals the long way's, with fog mode on and off.
TEST(Player, VisibleItemsAndGuardsEqualEveryObjectTestedWhereItStands)
{
    for (int32_t difficulty : {0, 2}) {
        // Blocks start at columns 0, 32, 64 and 96 and at rows 0, 32 and 64, so the last column of
        // blocks is 4 cells wide and the last row 6 cells high.
        ModelWorld m(100, 70);  // blocks of 32: a short last column and row of blocks
        m.world.SetDifficulty(difficulty);
        Player& red = m.AddPlayer(0, Player::KindComputer);
        Player& blue = m.AddPlayer(1);
        // 14 rows of 20 piles make 280, and the guards below add 10 rows of 12, or 120. The
        // remainder x % 7 spreads the piles over resources 0 to 6.
        for (int32_t y = 1; y < 70; y += 5)
            for (int32_t x = 2; x < 100; x += 5)
                m.world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{x, y}, x % 7, 5));
        for (int32_t y = 3; y < 70; y += 7)
            for (int32_t x = 0; x < 100; x += 9)
                m.world.AddGuard(
                    std::make_unique<MapGuard>(MapPoint{x, y}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
        m.world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{-2, 13}, 0, 5));  // in the fog's border
        m.PlaceHero(red, {1, 13});
        m.PlaceHero(red, {64, 40});
        m.PlaceHero(blue, {70, 42});
        // Remembers the largest set compared, so the test cannot pass by comparing empty or tiny
        // sets all the way through.
        size_t most = 0;
        const auto check = [&](const char* step) {
            const auto expected = SeenTheLongWay(m.world, red);
            const SortedArray<MapEntity*>& visible = red.VisibleObjects();
            // Inside a lambda an ASSERT leaves only the lambda. It is needed here because the loop
            // indexes `expected` by the visible set's size.
            ASSERT_EQ(visible.Size(), expected.size()) << step << ", difficulty " << difficulty;
            for (uint32_t i = 0; i < visible.Size(); ++i) {
                EXPECT_EQ(visible.EntryAt(i).key, expected[i].first) << step;
                EXPECT_EQ(visible.ValueAt(i), expected[i].second) << step;
            }
            most = std::max(most, expected.size());
        };
        red.UpdateFog();
        check("first look");
        ASSERT_TRUE(m.world.MoveHero({1, 13}, {6, 14}));
        red.UpdateFog();
        check("a step");
        // The hero jumps from the first block to the one starting at (32, 32), so what it saw
        // before must be judged again far from where it now stands.
        ASSERT_TRUE(m.world.MoveHero({6, 14}, {40, 33}));
        red.UpdateFog();
        check("a long way off, the old sight dimmed");
        // Column 42 is 2 + 8 * 5 and row 31 is 1 + 6 * 5, so a pile was put here, and 42 is no
        // multiple of 9, so no guard was. That makes the cast to MapItem below valid.
        const MapEntity* near = m.world.ObjectAt(42, 31);
        ASSERT_NE(near, nullptr);
        m.world.RemoveMapItem(static_cast<MapItem*>(const_cast<MapEntity*>(near)));
        m.world.RemoveMapItem(m.world.MapItems().back().get());
        m.world.RemoveGuard(m.world.MapGuards().front().get());
        m.world.AddGuard(std::make_unique<MapGuard>(MapPoint{39, 35}, 0, 10, 0, MapGuardDisposition::MayJoin, false));
        // The fog has not changed since the last check; only the objects have, so refreshing the
        // set alone must be enough.
        red.UpdateVisibleObjects();
        check("objects taken and put down");
        red.Fog().ApplySpans(40, 33, 2, true);
        red.UpdateVisibleObjects();
        check("a hide under the hero");
        MemoryStream saved;
        ASSERT_TRUE(red.Fog().Save(saved));
        // This patch is revealed after saving and without refreshing the set, so loading must take
        // it away again and the set must match the saved fog.
        red.Fog().ApplySpans(90, 60, 8, false);
        saved.Rewind();
        ASSERT_TRUE(red.Fog().Load(saved));
        red.UpdateVisibleObjects();
        check("a saved fog read back");
        // From (50, 35) the farthest cell, (0, 0), is about 61 cells away, so a radius of 80
        // covers the whole map.
        red.Fog().ApplySpans(50, 35, 80, false);
        red.UpdateVisibleObjects();
        check("everything revealed");
        EXPECT_GT(most, 200u);
    }
}

TEST(Player, MarketplacesAreCounted)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    for (int i = 0; i < 3; ++i) {
        auto castle = std::make_unique<TestCastle>(MapPoint{i * 3, 0}, 0);
        // Castles 0 and 2 get a marketplace and castle 1 does not, which gives the 2 expected
        // below.
        castle->marketplace = i != 1;
        m.world.AddCastle(std::move(castle), false);
    }
    EXPECT_EQ(red.CountMarketplaces(), 2);
}

TEST(Player, TavernDrawsFromTheCastlesRacesAndReturnsHeroesToThePool)
{
    ModelWorld m;
    m.database.ResetPools();
    ASSERT_EQ(m.database.heroPool.Count(), 6);
    Player& red = m.AddPlayer(0);
    red.PickTavernHero(nullptr);
    EXPECT_EQ(red.TavernHero(), nullptr);  // no castle, no tavern
    auto castle = std::make_unique<TestCastle>(MapPoint{4, 4}, 0);
    // Warlock is the only race among red's castles, so the draw has just one class to choose from.
    castle->race = Warlock;
    m.world.AddCastle(std::move(castle), false);
    red.PickTavernHero(nullptr);
    ASSERT_NE(red.TavernHero(), nullptr);
    EXPECT_EQ(red.TavernHero()->GetType(), Warlock);
    EXPECT_EQ(m.database.heroPool.Count(), 5);
    red.PickTavernHero(nullptr);  // the held one goes back first, so the same class is drawn again
    EXPECT_EQ(red.TavernHero()->GetType(), Warlock);
    EXPECT_EQ(m.database.heroPool.Count(), 5);
    Hero* held = red.TavernHero();
    m.database.ReleasePools();
    red.PickTavernHero(nullptr);  // the held one returns to the emptied pool and is the only one to draw
    EXPECT_EQ(red.TavernHero(), held);
    EXPECT_EQ(m.database.heroPool.Count(), 0);
}

}  // namespace

namespace {

TEST(Player, ShowEnemyTurnLetsAHumanSeeWhatEveryPlayerSees)
{
    ModelWorld m(40, 40);
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    m.PlaceHero(red, {3, 3});
    m.PlaceHero(blue, {30, 30});
    ASSERT_TRUE(m.world.Begin(0, true));
    red.UpdateFog();
    EXPECT_TRUE(red.Fog().IsCellUnexplored(30, 30));

    Settings settings;
    // mkdtemp replaces the X characters in place, so this must be a writable array, and afterwards
    // it holds the real path.
    char folder[] = "/tmp/zv-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The option comes from the command line text, and the new folder keeps settings stored
    // elsewhere on the machine out of the test.
    settings.Load(String(u"--show_enemy_turn"), String::FromUtf8((std::string(folder) + "/").c_str()));
    ASSERT_TRUE(settings.ShowEnemyTurn());
    ModelServices services = Services();
    services.settings = &settings;
    // Declared after `services` and `settings`, so it is destroyed before them and neither is gone
    // while the override is in place.
    ScopedServices scoped(services);
    red.UpdateFog();
    EXPECT_FALSE(red.Fog().IsCellHidden(30, 30));
    // The computer's own update refreshes the watching human's view too.
    ASSERT_TRUE(m.world.MoveHero({30, 30}, {20, 36}));
    blue.UpdateFog();
    EXPECT_FALSE(red.Fog().IsCellHidden(20, 36));
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(3, 3));  // a computer never gets the human's view
    std::string command = "rm -rf '" + std::string(folder) + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
