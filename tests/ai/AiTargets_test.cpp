/*
 * Rates map objects as destinations for a computer hero and checks both the index and the reason
 * written to the log. A lower index is a stronger wish, and NoTargetIndex means the object is
 * declined. Targets sets up one hero in the open; Rate offers it a single object through a new
 * AiHero, so changes to the army, travel points or dangers count in the next call. Where enemies
 * matter, Danger().Update() has to run after they are placed and before rating.
 */
#include "tests/ai/AiTestSupport.h"

#include "game/ai/AiHero.h"
#include "game/ai/AiPlayer.h"
#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/spells/SpellTable.h"

#include <gtest/gtest.h>

namespace {

// Red, a computer kingdom, with a hero at (8, 8); blue a human enemy.
struct Targets {
    AiWorld w{20, 20};
    Player& redPlayer = w.AddPlayer(0, Player::KindComputer);
    AiPlayer& red = *QueryAs<AiPlayer>(&redPlayer);
    Player& blue = w.AddPlayer(1);
    // Bound in the constructor, since the hero can be placed only once redPlayer exists.
    Hero& hero;
    AiLogCapture log;

    // The default army of 40 is the yardstick for the strength limits below: three quarters of it
    // is 30.
    explicit Targets(int32_t count = 40, CreatureId creature = 3)
        : hero(w.PlaceArmedHero(redPlayer, {8, 8}, 0, creature, count))
    {
        w.world.Begin(0, true);
    }
    // Rates the one object as the hero's only target; the index, or NoTargetIndex when declined.
    uint32_t Rate(MapEntity& object, uint32_t flags = 0)
    {
        SortedArray<MapEntity*> targets;
        targets.Insert(&object, 0);
        AiHero context(hero, red.Danger());
        uint32_t index = 0;
        const MapPoint cell = context.ChooseTarget(targets, {}, 1000, flags, index);
        // The two results must agree: no cell exactly when there is no index.
        EXPECT_EQ(cell == InvalidMapPoint, index == NoTargetIndex);
        return index;
    }
};

TEST(AiTargets, AMineIsWorthMoreTheShorterTheKingdomIsOfWhatItYields)
{
    struct Row {
        int32_t reservedGold;
        // Three steps at 6 and an entry at 5 make 23. The index is the distance divided, rounded
        // down: 23 / 5 = 4 with nothing reserved, and 23 / 10 = 2 once the reserve reaches 5000.
        // At 4999 the divisor is 9, which also gives 2.
        uint32_t index;  // distance 23: three steps west and the entry from the right
    } rows[] = {{0, 23 / 5}, {5000, 23 / 10}, {4999, 23 / 9}};
    for (const Row& row : rows) {
        Targets t;
        OwnableConstruction& mine = t.w.AddMine({4, 8}, Gold, 1000);
        t.red.Budget().Reserve(ResourceSet{{row.reservedGold, 0, 0, 0, 0, 0, 0}}, 1, nullptr, ReserveBuilding);
        EXPECT_EQ(t.Rate(mine), row.index) << row.reservedGold;
        EXPECT_TRUE(t.log.Contains("\t\tOwnCnst ")) << t.log.Text();
        t.red.Budget().Clear();
    }
    // This mine already belongs to colour 0, the hero's own kingdom, so there is nothing to
    // capture.
    Targets owned;
    OwnableConstruction& mine = owned.w.AddMine({4, 8}, Gold, 1000, 0);
    EXPECT_EQ(owned.Rate(mine), NoTargetIndex);
    EXPECT_TRUE(owned.log.Contains("Declined (already captured)\n"));
}

TEST(AiTargets, AGuardAsStrongAsThreeQuartersOfTheArmyIsAttackedOneCreatureMoreIsTooStrong)
{
    // Guards and army are the same creature, so the counts compare directly: 30 is exactly 40 * 3
    // / 4 and is still accepted, 31 is not.
    struct Row {
        int32_t guards;
        uint32_t index;
        const char* line;
    } rows[] = {{30, 5 / 2, "Accepted: (Distance = 5, Index = 2)\n"},
                {31, NoTargetIndex, "Declined (guard is too strong)\n"}};
    for (const Row& row : rows) {
        Targets t(40, 3);
        MapGuard& guard = t.w.AddGuard({9, 8}, 3, row.guards);
        EXPECT_EQ(t.Rate(guard), row.index);
        EXPECT_TRUE(t.log.Contains(row.line)) << t.log.Text();
    }
}

TEST(AiTargets, DwellingsAreRatedByHowTheirCreaturesCompareWithTheArmy)
{
    // Creature 0 (level 1) joins for free. The hero has 40 of creature 3; distance 11 (two steps, the
    // entry from the right).
    const uint32_t army = 40 * CreatureOf(3).value;
    // The counts are worked out from creature values, so the rows keep their meaning if the tables
    // change. Division rounds down: the + 1 lifts the first row above the army's value, while the
    // others stay at or just below their fraction. The indexes are 11 / 4 = 2 and 11 / 2 = 5.
    const uint32_t one = CreatureOf(0).value;
    struct Row {
        int32_t available;
        uint32_t index;
        const char* line;
    } rows[] = {
        {static_cast<int32_t>(army / one + 1), 11 / 4, "Accepted"},  // worth more than the whole army
        {static_cast<int32_t>(army / one / 4), 11 / 2, "Accepted"},  // a quarter of the army
        {static_cast<int32_t>(army / one / 10), NoTargetIndex,
         "Declined (dweling creatures is to weak or its too far)\n"},
        {0, NoTargetIndex, "Declined (already visited)\n"},
    };
    for (const Row& row : rows) {
        Targets t;
        auto& site = static_cast<Dwelling&>(
            t.w.AddSite(VisitableKind::Dwelling, {6, 8}, [](VisitableTemplate& v) { v.fields.creature = 0; }));
        // An emptied dwelling is reported as already visited, so 0 needs no separate visited mark.
        site.SetAvailable(row.available);
        EXPECT_EQ(t.Rate(site), row.index) << row.available;
        EXPECT_TRUE(t.log.Contains(row.line)) << t.log.Text();
    }
}

TEST(AiTargets, ShrinesTeachOnlyWhatTheHeroLacksAndCanLearn)
{
    struct Row {
        int32_t spell;
        bool known;
        uint32_t index;
        const char* line;
    };
    // Finds the first spell of level 0 instead of naming one. The loop has no bound and relies on
    // the table holding such a spell.
    int32_t easy = 0;
    while (SpellTable[static_cast<size_t>(easy)].level != 0)
        ++easy;
    const Row rows[] = {
        {-1, false, NoTargetIndex, "Declined (unable to learn this spell)\n"},  // a shrine without a spell
        {easy, true, NoTargetIndex, "Declined (already have this spell)\n"},
        {easy, false, 11 / 2, "Accepted"},
    };
    for (const Row& row : rows) {
        Targets t;
        auto& shrine = static_cast<Shrine&>(t.w.AddSite(VisitableKind::Shrine, {6, 8}));
        shrine.SetSpell(row.spell);
        if (row.known)
            t.hero.LearnSpell(row.spell);
        EXPECT_EQ(t.Rate(shrine), row.index);
        EXPECT_TRUE(t.log.Contains(row.line)) << t.log.Text();
    }
}

TEST(AiTargets, AGateIsATargetOnlyWhileItsExitIsUnexplored)
{
    for (bool explored : {false, true}) {
        Targets t;
        TravelGate& gate = t.w.AddGate({6, 8}, 3);
        t.w.AddGate({18, 18}, 3);
        // Pairing needs both gates on the map.
        t.w.PairGates();
        // Uncovers the hero's surroundings, including the near gate, while the exit at (18, 18)
        // stays dark unless the row explores it.
        t.redPlayer.Fog().ApplySpans(8, 8, 4, false);
        if (explored)
            t.redPlayer.Fog().ApplySpans(18, 18, 1, false);
        EXPECT_EQ(t.Rate(gate), explored ? NoTargetIndex : 11u / 5);
        EXPECT_EQ(t.log.Contains("Declined (We already process teleport as space wrapper)\n"), explored);
    }
}

TEST(AiTargets, AnEnemyThreateningACastleWithinTodaysReachIsTheStrongestWish)
{
    Targets t;
    t.w.AddCastle(0, 1, 0, {12, 8});
    Hero& enemy = t.w.PlaceArmedHero(t.blue, {10, 8}, 1, 3, 5);
    // The danger list is not kept up to date by placing a hero, so it is rebuilt before the enemy
    // is looked up in it.
    t.red.Danger().Update();
    ASSERT_TRUE(t.red.Danger().IsDangerActor(enemy));
    EXPECT_EQ(t.Rate(enemy), 0u);
    EXPECT_TRUE(t.log.Contains("Accepted: Danger actor! (Distance = 11, Index = 0)\n")) << t.log.Text();
    // The same enemy beyond today's points is a plain enemy.
    t.hero.SetTravelPoints(5);
    t.log.Clear();
    EXPECT_EQ(t.Rate(enemy), 1u);
    // And one stronger than three quarters of the army is left alone.
    enemy.GetArmy().SetSlot(1, 3, 35);  // as strong as the hero: reached, but too strong to attack
    EXPECT_EQ(t.Rate(enemy), NoTargetIndex);
    EXPECT_TRUE(t.log.Contains("Declined (army is too strong)\n"));
}

TEST(AiTargets, AnOwnCastleIsWantedToProtectItToLearnOrToRecruitElseNotAtAll)
{
    {
        Targets t;
        Castle& castle = t.w.AddCastle(0, 1, 0, {12, 8});
        EXPECT_EQ(t.Rate(castle), NoTargetIndex);
        EXPECT_TRUE(t.log.Contains("Declined (nothing to do)\n")) << t.log.Text();
    }
    {
        Targets t;
        Castle& castle = t.w.AddCastle(0, 1, 0, {12, 8});
        // Fifty creatures outnumber the hero's 40, yet the castle is still accepted: the wish to
        // protect it is not refused for the enemy's strength.
        t.w.PlaceArmedHero(t.blue, {15, 8}, 1, 3, 50);
        t.red.Danger().Update();
        EXPECT_EQ(t.Rate(castle), 1u);
        EXPECT_TRUE(t.log.Contains("Accepted: (to protect from ")) << t.log.Text();
    }
}

TEST(AiTargets, WithNothingToDoTheChoiceIsNoCellAndNoIndex)
{
    Targets t;
    AiHero context(t.hero, t.red.Danger());
    // Starts as a valid index, so NoTargetIndex afterwards must have been written by the call.
    uint32_t index = 0;
    EXPECT_EQ(context.ChooseTarget(t.redPlayer.VisibleObjects(), {}, 1000, 0, index), InvalidMapPoint);
    EXPECT_EQ(index, NoTargetIndex);
    // An unexplored cell wins by its distance, halved nowhere here.
    EXPECT_EQ(context.ChooseTarget(t.redPlayer.VisibleObjects(), {{8, 11}}, 1000, 0, index), (MapPoint{8, 11}));
    // Three steps south over ground costing 6 each.
    EXPECT_EQ(index, 18u);
}

TEST(AiTargets, APlaceWithOneTargetAtIndexZeroScoresOne)
{
    Targets t;
    t.w.AddCastle(0, 1, 0, {12, 8});
    Hero& enemy = t.w.PlaceArmedHero(t.blue, {10, 8}, 1, 0, 1);
    t.red.Danger().Update();
    t.hero.SetTravelPoints(100);
    SortedArray<MapEntity*> targets;
    targets.Insert(&enemy, 0);
    AiTargetScan scan(t.hero, t.red.Danger(), &t.red, {8, 8}, 1000);
    // Rated by presence: distance 100 counts, the danger actor's index is 0 whatever the distance.
    EXPECT_EQ(scan.Score(targets), 65536);
}

}  // namespace
