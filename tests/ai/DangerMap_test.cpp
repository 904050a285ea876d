/*
 * Checks what a computer player's danger map records about enemy heroes: for a cell, the index of
 * an enemy that can reach it within a day, through which the hero and its army strength are looked
 * up. The tests share one setup, a 24 by 24 world with red as the reader and blue and yellow as
 * its enemies; they place walls, castles and armed heroes, call Update and then read cells. A
 * change in the world reaches the recorded indexes through another Update, but a hero removed
 * since the last one is already answered as no danger. The last test floods the map shared by the
 * computer players, to show that the record is a separate copy.
 */
#include "tests/ai/AiTestSupport.h"

#include "game/ai/AiPathMap.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/DangerMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Red (a computer) reads the danger; blue and yellow are its enemies.
struct Danger {
    // Declared first because the player references below are bound to players made in it, and
    // members are initialised in the order of declaration.
    AiWorld w{24, 24};
    Player& red = w.AddPlayer(0, Player::KindComputer);
    Player& blue = w.AddPlayer(1);
    Player& yellow = w.AddPlayer(5);
    // The 0 is the number red is added with above.
    DangerMap danger{0};
};

TEST(DangerMap, WithoutEnemyHeroesNoCellIsInDanger)
{
    Danger d;
    // Red's own hero, with the largest army of this test, and red's castle must not count as
    // danger.
    d.w.PlaceArmedHero(d.red, {3, 3}, 0, 0, 50);
    d.w.AddCastle(0, 1, 0, {5, 5});
    // An ASSERT in here leaves just the lambda, so the test goes on to its later steps; the step
    // name tells which call failed.
    const auto expectNoDanger = [&](const char* step) {
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                ASSERT_EQ(d.danger.IndexAt({x, y}), NoDanger) << step;
                ASSERT_EQ(d.danger.DangerAt({x, y}), 0u) << step;
            }
        EXPECT_TRUE(d.danger.EnemyHeroes().empty()) << step;
        EXPECT_FALSE(d.danger.IsDangerActor(*d.red.HeroAt(0))) << step;
    };
    d.danger.Update();
    expectNoDanger("no enemy yet");
    EXPECT_EQ(d.danger.FloodCount(), 0u);
    // An enemy comes and is beaten: what it threatened is safe again at the next update.
    Hero& enemy = d.w.PlaceArmedHero(d.blue, {7, 5}, 1, 3, 10);
    d.danger.Update();
    EXPECT_NE(d.danger.IndexAt({5, 5}), NoDanger);
    d.w.world.RemoveHero(&enemy, false);
    d.danger.Update();
    expectNoDanger("the enemy gone");
    // The count runs on across updates: one flood for the enemy, none added by the update after it
    // was removed.
    EXPECT_EQ(d.danger.FloodCount(), 1u);
}

TEST(DangerMap, EachCellNamesTheStrongestEnemyOfTheDayTiesKeepingTheEarlier)
{
    Danger d;
    Hero& first = d.w.PlaceArmedHero(d.blue, {4, 10}, 1, 3, 10);
    Hero& second = d.w.PlaceArmedHero(d.yellow, {8, 10}, 2, 3, 10);
    Hero& strong = d.w.PlaceArmedHero(d.yellow, {23, 23}, 3, 3, 30);
    d.danger.Update();
    // The heroes of both enemy players are in one list, in the order of their indexes.
    EXPECT_EQ(d.danger.EnemyHeroes(), (std::vector<uint16_t>{1, 2, 3}));
    // (6, 10) is within a day of both equal heroes: the earlier one is recorded.
    EXPECT_EQ(d.danger.DangerHeroAt({6, 10}), &first);
    EXPECT_EQ(d.danger.DangerAt({6, 10}), first.GetArmy().Strength());
    // The later hero stands one cell away and the earlier one five: on equal strength the order
    // decides, not the distance.
    EXPECT_EQ(d.danger.DangerHeroAt({9, 10}), &first);
    EXPECT_EQ(d.danger.DangerHeroAt({16, 16}), &strong);
    // Eleven columns from the second hero but fifteen from the first, which no longer reaches it.
    EXPECT_EQ(d.danger.DangerHeroAt({19, 10}), &second);
    // A day is the hero's whole daily travel, not what is left of it.
    second.SetTravelPoints(0);
    const int32_t reach = second.TravelPointsPerDay() / 6;
    d.danger.Update();
    EXPECT_NE(d.danger.IndexAt({8 + reach, 10}), NoDanger);
    EXPECT_EQ(d.danger.IndexAt({0, 23}), NoDanger);
}

TEST(DangerMap, CellsAnEnemyCanOnlyStepOntoCountAsReached)
{
    Danger d;
    // Seven of the eight cells around (10, 10) are walled; the one way out is (11, 10), where the
    // chest lies.
    d.w.Wall({{9, 9}, {10, 9}, {11, 9}, {9, 11}, {10, 11}, {11, 11}, {9, 10}});
    d.w.AddItem<TreasureChest>(MapPoint{11, 10}, 1000);
    d.w.Wall({{12, 9}, {12, 10}, {12, 11}});
    d.w.PlaceArmedHero(d.blue, {10, 10}, 1, 3, 10);
    d.danger.Update();
    EXPECT_NE(d.danger.IndexAt({11, 10}), NoDanger);
}

TEST(DangerMap, AnEnemyReachingTwoCastlesIsListedTwiceAndGoneHeroesAreNoDanger)
{
    Danger d;
    d.w.AddCastle(0, 1, 0, {6, 6});
    d.w.AddCastle(0, 1, 0, {9, 6});
    d.w.AddCastle(0, 1, 0, {22, 22});
    Hero& enemy = d.w.PlaceArmedHero(d.blue, {8, 8}, 1, 3, 10);
    d.danger.Update();
    // Two of the three castles lie within two or three cells of the enemy; the one at (22, 22) is
    // fourteen away and adds nothing.
    EXPECT_EQ(d.danger.DangerActorCount(enemy), 2);
    EXPECT_TRUE(d.danger.IsDangerActor(enemy));
    d.w.world.RemoveHero(&enemy, false);
    // No Update has run since the removal: the recorded index is looked up again and finds no
    // hero, so the strength is 0 and the hero null.
    EXPECT_EQ(d.danger.DangerAt({8, 8}), 0u);
    EXPECT_EQ(d.danger.DangerHeroAt({8, 8}), nullptr);
}

TEST(DangerMap, AnEnemyWalledInByAStrongerGuardRecordsOnlyWhatItReaches)
{
    Danger d;
    d.w.Wall({{9, 9}, {10, 9}, {11, 9}, {9, 11}, {10, 11}, {11, 11}, {9, 10}});
    // A hundred guards against an army of one close the only gap in the ring.
    d.w.AddGuard({11, 10}, 40, 100);
    d.w.PlaceArmedHero(d.blue, {10, 10}, 1, 3, 1);
    d.danger.Update();
    EXPECT_NE(d.danger.IndexAt({10, 10}), NoDanger);
    EXPECT_EQ(d.danger.IndexAt({11, 10}), NoDanger);
    EXPECT_EQ(d.danger.IndexAt({12, 10}), NoDanger);
    int inDanger = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            inDanger += d.danger.IndexAt({x, y}) != NoDanger ? 1 : 0;
    // The one cell is the hero's own: neither the walls around it nor the guard's cell is
    // recorded.
    EXPECT_EQ(inDanger, 1);
}

}  // namespace

// The danger map floods on the computer players' shared flood map; a planning flood run there after the
// update leaves what the update recorded as it was, and the kingdom plans on that same map.
TEST(DangerMap, PlanningFloodsOnTheSharedMapLeaveTheRecordedDangerAlone)
{
    Danger d;
    d.w.PlaceArmedHero(d.blue, {4, 10}, 1, 3, 10);
    d.w.PlaceArmedHero(d.yellow, {18, 6}, 2, 3, 20);
    Hero& own = d.w.PlaceArmedHero(d.red, {12, 20}, 3, 3, 5);
    d.danger.Update();
    // Taken row by row; the comparison below must walk the cells in the same order.
    std::vector<uint8_t> recorded;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            recorded.push_back(d.danger.IndexAt({x, y}));
    AiPlayer* kingdom = QueryAs<AiPlayer>(&d.red);
    ASSERT_NE(kingdom, nullptr);
    PathMap& shared = SharedPathMap(24, 24);
    EXPECT_EQ(&kingdom->Paths(), &shared);
    // Floods the shared map anew from red's own hero, so an index read from that map instead of
    // the record would change.
    shared.Flood(own.Position(), own.GetArmy().Strength(), 0, 0, 5000);
    size_t i = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            ASSERT_EQ(d.danger.IndexAt({x, y}), recorded[i++]) << x << "," << y;
    // Without this the loop would also pass if the update had recorded nothing at all.
    EXPECT_NE(d.danger.IndexAt({5, 10}), NoDanger);
}
