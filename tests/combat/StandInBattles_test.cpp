// The stand-in battles: the stronger army wins, the result reaches both sides, and the encounter ends as
// its kind says.
#include <gtest/gtest.h>

#include <memory>

#include "game/combat/StandInBattles.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "tests/harness/Harness.h"
#include "tests/support/ModelTestSupport.h"

namespace {

class StandInBattleTest : public ::testing::Test {
protected:
    StandInBattleTest()
    {
        game.InstallServices();
        // Set after InstallServices, so that the fake is the one in place when the world begins.
        Services().computers = &computers;
        game.SetBattleDrivers(&drivers);
        World& w = game.GetWorld();
        // EXPECT is used here and below because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(w.Reset(10, 10));
        for (int32_t y = 0; y < w.Height(); ++y)
            for (int32_t x = 0; x < w.Width(); ++x)
                w.SetCell(x, y, 0xFFFF3333u);
        HeroTemplate knight;
        // Place builds its heroes from entry 0 of this list, so the template has to be in it
        // before the first hero is placed.
        game.Database().heroTemplates.push_back(knight);
        red = w.CreatePlayer(0, 0, 1, Player::KindComputer);
        blue = w.CreatePlayer(0, 2, 1, Player::KindComputer);
        redHero = &Place(*red, {2, 2});
        blueHero = &Place(*blue, {6, 6});
        // Each kingdom keeps a hero elsewhere: a lost battle vanquishes nobody.
        Place(*red, {0, 9});
        Place(*blue, {9, 0});
        // Begun last, when both kingdoms have their heroes.
        EXPECT_TRUE(w.Begin(0, true));
    }
    ~StandInBattleTest() override
    {
        // The world is emptied first, while the template its heroes were built from still exists.
        game.GetWorld().Clear();
        game.Database().ReleasePools();
        game.Database().heroTemplates.clear();
    }
    Hero& Place(Player& player, MapPoint at)
    {
        auto hero = std::make_unique<Hero>(game.Database().heroTemplates[0]);
        // Taken before AddHero, which receives the owning pointer itself and can leave it empty.
        Hero& placed = *hero;
        EXPECT_TRUE(game.GetWorld().AddHero(hero, player, at, 0, false));
        return placed;
    }

    // Declared first: it is built before the constructor body changes the services, and destroyed
    // after the game, the drivers and the starter.
    ScopedServices savedServices{Services()};
    FakeComputers computers;
    Game game;
    StandInBattleDrivers drivers{game};
    StandInBattleStarter starter{game};
    Harness h{&game};
    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* redHero = nullptr;
    Hero* blueHero = nullptr;
};

TEST_F(StandInBattleTest, StrongerHeroWinsAndTheLoserLeavesTheMap)
{
    redHero->GetArmy().Clear();
    redHero->GetArmy().SetSlot(0, 10, 50);
    blueHero->GetArmy().Clear();
    blueHero->GetArmy().SetSlot(0, 0, 3);
    // A copy from before the fight. The comparison with it below shows that the winner loses no
    // creature, not just that it survives.
    const Army winner = redHero->GetArmy();
    starter.HeroVsHero(*redHero, *blueHero);
    EXPECT_EQ(redHero->GetArmy(), winner);
    EXPECT_EQ(game.GetWorld().ObjectAt(6, 6), nullptr);
    // Of blue's two heroes the one at (9, 0) is left.
    EXPECT_EQ(blue->HeroCount(), 1);
    // The driver is gone once the fight is over, so another fight can be started.
    EXPECT_EQ(game.BattleDriver(), nullptr);
}

// Both armies are five creatures of the same kind. The hero passed first is the attacker and needs
// to be strictly stronger to win, so here it is the one that leaves.
TEST_F(StandInBattleTest, DefenceHoldsOnATieAndTheAttackerLoses)
{
    redHero->GetArmy().Clear();
    redHero->GetArmy().SetSlot(0, 4, 5);
    blueHero->GetArmy().Clear();
    blueHero->GetArmy().SetSlot(0, 4, 5);
    starter.HeroVsHero(*redHero, *blueHero);
    EXPECT_EQ(red->HeroCount(), 1);
    EXPECT_EQ(game.GetWorld().ObjectAt(2, 2), nullptr);
    EXPECT_EQ(blue->HeroCount(), 2);
    EXPECT_EQ(game.GetWorld().ObjectAt(6, 6), blueHero);
}

TEST_F(StandInBattleTest, BeatenGroupLeavesAndAWinningGroupStays)
{
    auto weak = std::make_unique<MapGuard>(MapPoint{3, 2}, 0, 2, 0, MapGuardDisposition::Hostile, false);
    // Taken before the group is moved into the world, which owns it from then on.
    MapGuard& weakGroup = *weak;
    game.GetWorld().AddGuard(std::move(weak));
    redHero->GetArmy().Clear();
    redHero->GetArmy().SetSlot(0, 10, 40);
    starter.HeroVsMapGuard(*redHero, weakGroup);
    // The beaten group is looked for by its cell and in the world's list, not through weakGroup,
    // which names a group that has left the world.
    EXPECT_EQ(game.GetWorld().ObjectAt(3, 2), nullptr);
    EXPECT_TRUE(game.GetWorld().MapGuards().empty());

    auto strong = std::make_unique<MapGuard>(MapPoint{7, 6}, 30, 90, 0, MapGuardDisposition::Hostile, false);
    MapGuard& strongGroup = *strong;
    game.GetWorld().AddGuard(std::move(strong));
    blueHero->GetArmy().Clear();
    blueHero->GetArmy().SetSlot(0, 0, 1);
    starter.HeroVsMapGuard(*blueHero, strongGroup);
    EXPECT_EQ(blue->HeroCount(), 1);
    // A winning group keeps its full count, as a winning hero does.
    EXPECT_EQ(strongGroup.Stack().count, 90);
    EXPECT_EQ(game.GetWorld().ObjectAt(7, 6), &strongGroup);
}

TEST_F(StandInBattleTest, ABeatenSiteGuardLeavesTheSiteVisited)
{
    // Guards are fought through the Game's hooks, as a visit asks for them; winning visits the site.
    auto site = MakeVisitableTemplate(static_cast<uint32_t>(VisitableKind::PlainSite));
    auto guarded = site->CreateInstance(MapPoint{3, 3});
    VisitableConstruction& guardedSite = *guarded;
    guardedSite.Guards().SetSlot(0, 0, 5);
    game.GetWorld().AddConstruction(std::move(guarded));
    redHero->GetArmy().Clear();
    redHero->GetArmy().SetSlot(0, 10, 40);
    // The visit finds the starter through the services, so it must be installed before Visit is
    // called.
    Services().battles = &starter;
    // Visit returns false although the fight is won and the site visited; the outcome has to be
    // read from the guards and from IsVisited.
    EXPECT_FALSE(guardedSite.Visit(*redHero, false));
    EXPECT_EQ(guardedSite.Guards().StackCount(), 0);
    EXPECT_TRUE(guardedSite.IsVisited(*redHero));
    EXPECT_EQ(redHero->GetArmy().CountOf(10), 40);

    // A guard too strong for the hero stays, and the hero leaves the map.
    auto other = site->CreateInstance(MapPoint{7, 7});
    VisitableConstruction& strongSite = *other;
    strongSite.Guards().SetSlot(0, 35, 50);
    game.GetWorld().AddConstruction(std::move(other));
    blueHero->GetArmy().Clear();
    blueHero->GetArmy().SetSlot(0, 0, 1);
    EXPECT_FALSE(strongSite.Visit(*blueHero, false));
    // The fifty guards take no losses, so the next hero would meet the same force.
    EXPECT_EQ(strongSite.Guards().CountOf(35), 50);
    EXPECT_FALSE(strongSite.IsVisited(*blueHero));
    EXPECT_EQ(blue->HeroCount(), 1);
}

}  // namespace
