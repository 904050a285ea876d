#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(red.NextHero(), nullptr);
    EXPECT_EQ(red.CurrentHeroIndex(), 0);
    Hero& a = m.PlaceHero(red, {1, 1});
    EXPECT_EQ(red.NextHero(), &a);
    EXPECT_EQ(red.PrevHero(), &a);
    Hero& b = m.PlaceHero(red, {2, 1}, Barbarian);
    Hero& c = m.PlaceHero(red, {3, 1}, Wizard);
    EXPECT_EQ(red.CurrentHero(), &a);  // the first stays current
    EXPECT_EQ(red.PrevHero(), &c);
    EXPECT_EQ(red.NextHero(), &a);
    EXPECT_EQ(red.NextHero(), &b);
    EXPECT_EQ(red.CurrentHeroIndex(), 1);

    red.SelectHeroById(c.TemplateId());
    EXPECT_EQ(red.CurrentHero(), &c);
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
    ASSERT_EQ(m.world.UnownedCastles().size(), 1u);
    EXPECT_EQ(m.world.UnownedCastles()[0].get(), castlePtr);
    EXPECT_EQ(castlePtr->owner, NoOwner);
    EXPECT_EQ(m.world.ObjectAt(15, 15), nullptr);
    EXPECT_EQ(m.database.heroPool.Count(), 1);
}

TEST(Player, ResourcesClampAtZeroAndSaturate)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    red.AddResource(Gold, 300);
    EXPECT_EQ(red.AddResource(Gold, -500), 0);
    EXPECT_EQ(red.GetResource(Gold), 0);
    red.AddResource(Ore, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(red.AddResource(Ore, 10), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(red.AddResource(7, 10), 0);  // no such resource
    EXPECT_EQ(red.AddResource(-1, 10), 0);
    EXPECT_EQ(red.GetResource(99), 0);
}

TEST(Player, DayRunsHeroesConstructionsCastlesThenIncome)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {1, 1});
    hero.BaseStats()[StatGoldIncome] = 250;  // the hero's own income
    red.KingdomBonus()[StatGoldIncome] = 1000;
    red.KingdomBonus()[StatGoldIncome + static_cast<int>(Crystal)] = 2;
    auto mine = std::make_unique<TestOwnable>(MapPoint{4, 4}, 0);
    TestOwnable* minePtr = mine.get();
    m.world.AddOwnableConstruction(std::move(mine), false);
    auto castle = std::make_unique<TestCastle>(MapPoint{8, 8}, 0);
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), false);

    red.NewDay();
    EXPECT_EQ(minePtr->days, 1);
    EXPECT_EQ(castlePtr->days, 1);
    EXPECT_EQ(red.GetResource(Gold), 1250);
    EXPECT_EQ(red.GetResource(Crystal), 2);
    red.KingdomBonus()[StatGoldIncome] = std::numeric_limits<int32_t>::max();
    red.NewDay();
    EXPECT_EQ(red.GetResource(Gold), std::numeric_limits<int32_t>::max());  // saturates, never wraps

    red.NewWeek(WeekInfo{});
    EXPECT_EQ(minePtr->weeks, 1);
    EXPECT_EQ(castlePtr->weeks, 1);
}

TEST(Player, DateBannerCountsMonthsWeeksAndDays)
{
    ModelWorld m;
    struct Case {
        int day;
        const char* text;
    };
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
    EXPECT_EQ(castlePtr->selected, 1);
    EXPECT_EQ(m.dialogs.newWeekShown, 1);
    EXPECT_EQ(m.game.timedEvents, 1);
    red.OnTurnStart(false, true);  // a game just loaded does not apply the day's events again
    EXPECT_EQ(m.game.timedEvents, 1);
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
    EXPECT_FALSE(red.Fog().IsCellHidden(5 + hero.SightRadius(), 5));
    EXPECT_TRUE(red.Fog().IsCellHidden(5 + hero.SightRadius() + 2, 5));
    auto seen = [](const SortedArray<MapEntity*>& set, const MapEntity* entity) {
        for (uint32_t i = 0; i < set.Size(); ++i)
            if (set.ValueAt(i) == entity)
                return true;
        return false;
    };
    EXPECT_TRUE(seen(red.VisibleObjects(), &hero));
    EXPECT_FALSE(seen(red.VisibleObjects(), &enemy));

    ASSERT_TRUE(m.world.MoveHero({20, 20}, {8, 5}));
    red.ClearVisibilityChanges();
    red.UpdateVisibleObjects();
    EXPECT_TRUE(seen(red.NewlySeen(), &enemy));
    EXPECT_TRUE(red.HasPendingVisibility());
    EXPECT_TRUE(red.PassMapDirty());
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

TEST(Player, MarketplacesAreCounted)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    for (int i = 0; i < 3; ++i) {
        auto castle = std::make_unique<TestCastle>(MapPoint{i * 3, 0}, 0);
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
    char folder[] = "/tmp/zv-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    settings.Load(String(u"--show_enemy_turn"), String::FromUtf8((std::string(folder) + "/").c_str()));
    ASSERT_TRUE(settings.ShowEnemyTurn());
    ModelServices services = Services();
    services.settings = &settings;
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
