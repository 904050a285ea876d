#include "tests/ai/AiTestSupport.h"

#include "game/ai/AiHero.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/world/Passability.h"

#include <gtest/gtest.h>

namespace {

// Red, a computer kingdom whose whole map is explored, with one hero; blue its enemy.
struct Turn {
    AiWorld w{20, 20};
    Player& redPlayer = w.AddPlayer(0, Player::KindComputer);
    AiPlayer& red = *QueryAs<AiPlayer>(&redPlayer);
    Player& blue = w.AddPlayer(1);
    AiLogCapture log;

    Hero& Place(MapPoint at, int32_t count = 40, CreatureId creature = 3)
    {
        return w.PlaceArmedHero(redPlayer, at, 0, creature, count);
    }
    bool Decide(Hero& hero)
    {
        w.RevealAll();
        AiHero context(hero, red.Danger());
        return context.ProcessTurn(redPlayer.VisibleObjects());
    }
    int Count(const std::string& line) const
    {
        int n = 0;
        for (size_t at = log.Text().find(line); at != std::string::npos; at = log.Text().find(line, at + 1))
            ++n;
        return n;
    }
};

TEST(AiHeroTurn, AHeroInItsQuietCastleTakesTheGarrisonBuysAndTakesAgainThenChoosesATarget)
{
    Turn t;
    Castle& castle = t.w.AddCastle(0, 1, 0, {6, 6});
    castle.Buildings().FindById(TavernBuildingId)->SetState(BuildingBuilt);
    castle.Buildings().FindById(0)->SetState(BuildingBuilt);
    QueryAs<DwellingBuilding>(castle.Buildings().FindById(0))->SetStock(12);
    castle.Garrison().SetSlot(0, 1, 5);
    t.redPlayer.AddResource(Gold, 100000);
    Hero& hero = t.Place({6, 6});
    ASSERT_EQ(hero.ObjectUnder(), &castle);
    t.w.AddItem<TreasureChest>(MapPoint{6, 9}, 1000);
    t.red.Danger().Update();
    EXPECT_TRUE(t.Decide(hero));
    // Tossed twice without a target (fewer than eight kinds): the garrison's archers, then the twelve
    // peasants bought into the garrison, are the hero's now, the heaviest stack first.
    EXPECT_EQ(hero.GetArmy()[0].type, 3);
    EXPECT_EQ(hero.GetArmy().CountOf(1), 5);
    EXPECT_EQ(hero.GetArmy().CountOf(0), 12);
    EXPECT_EQ(castle.Garrison().StackCount(), 0);
    EXPECT_TRUE(t.log.Contains("\t\tCastle Keep: (Normal)\nTossing armies with castle:\nRecruiting creatures:\n"))
        << t.log.Text();
    EXPECT_TRUE(t.log.Contains("\tSelect object at (6,9), cost: "));
    EXPECT_FALSE(hero.GetPath().IsEmpty());
}

TEST(AiHeroTurn, TheTargetsAreRatedWithTheStrengthTheHeroHadWhenTheDecisionBegan)
{
    Turn t;
    t.w.AddCastle(0, 1, 0, {6, 6});
    Hero& hero = t.Place({6, 6}, 10);
    Castle& castle = *QueryAs<Castle>(hero.ObjectUnder());
    castle.Garrison().SetSlot(0, 3, 30);
    // Twelve against the ten the hero brought: too many for the flood to pass, though not for the forty it
    // leads once it has taken the garrison.
    t.w.AddGuard({6, 9}, 3, 12);
    t.red.Danger().Update();
    t.w.RevealAll();
    AiHero context(hero, t.red.Danger());
    const uint32_t brought = hero.GetArmy().Strength();
    EXPECT_FALSE(context.ProcessTurn(t.redPlayer.VisibleObjects()));
    EXPECT_EQ(hero.GetArmy().CountOf(3), 40);
    EXPECT_EQ(context.Strength(), brought);
    EXPECT_TRUE(t.log.Contains(" at (6,9): Declined (not accessible)\n")) << t.log.Text();
    EXPECT_TRUE(t.log.Contains("\tFound nothing, so, lets wait ...\n"));
}

TEST(AiHeroTurn, AThreatenedCastlesHeroWaitsFleesOrAttacksByTheStrengths)
{
    // The hero's strength s against the danger d: s < d flees, s < 1.5 d waits, else it attacks an
    // enemy within today's travel points and waits for one beyond.
    struct Row {
        int32_t enemies;  // of creature 3; the hero has 40
        int32_t travelPoints;
        const char* line;
        bool acted;
    } rows[] = {
        {56, 100, "Our army is too weak to protect castle, so, disappear!!!\n", false},
        {32, 100, "Danger hero has army similar to ours, so, lets wait\n", false},
        {24, 100, "Try to attack danger hero\n", true},
        {24, 10, "Danger hero is too far, so, lets wait\n", false},
    };
    for (const Row& row : rows) {
        Turn t;
        t.w.AddCastle(0, 1, 0, {6, 6});
        // The danger was mapped while the hero was still outside: an enemy can reach the empty castle.
        Hero& hero = t.Place({6, 8});
        hero.SetTravelPoints(row.travelPoints);
        Hero& enemy = t.w.PlaceArmedHero(t.blue, {9, 6}, 1, 3, row.enemies);
        t.red.Danger().Update();
        ASSERT_TRUE(t.w.world.MoveHero({6, 8}, {6, 6}));
        EXPECT_EQ(t.Decide(hero), row.acted) << row.line;
        EXPECT_TRUE(t.log.Contains(row.line)) << t.log.Text();
        EXPECT_EQ(hero.Position(), (MapPoint{6, 6}));
        if (row.acted) {
            ASSERT_FALSE(hero.GetPath().IsEmpty());
            EXPECT_EQ(hero.GetPath().LastStep().x, enemy.Position().x);
            EXPECT_EQ(hero.GetPath().LastStep().kind, StepKind::Fight);
        }
    }
}

TEST(AiHeroTurn, WithNothingAnywhereTheHeroScansThreeTimesAndWaits)
{
    Turn t;
    Hero& hero = t.Place({6, 6});
    EXPECT_FALSE(t.Decide(hero));
    EXPECT_TRUE(t.log.Contains("Found 0 point(s)\n"));
    for (const char* scan : {"(1 turn)", "(6 turns)", "(whole map)"})
        EXPECT_EQ(t.Count(std::string("\t\t:::Scan objects ") + scan + ":::\n"), 1) << t.log.Text();
    EXPECT_TRUE(t.log.Contains("\tFound nothing, so, lets wait ...\n"));
}

TEST(AiHeroTurn, AnUnexploredCellIsWalkedTowardAndAGuardOnTheWayIsFought)
{
    Turn t;
    t.w.Wall({{4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}, {4, 6}});
    Hero& hero = t.Place({5, 6});
    t.w.AddGuard({7, 6}, 3, 1);
    t.w.RevealAll();
    AiHero context(hero, t.red.Danger());
    // Only the cell past the guard is still to be explored.
    SortedArray<MapEntity*> nothing;
    uint32_t index = 0;
    EXPECT_EQ(context.ChooseTarget(nothing, {{9, 6}}, 100, 0, index), (MapPoint{9, 6}));
    EXPECT_TRUE(t.Decide(hero));
    ASSERT_FALSE(hero.GetPath().IsEmpty());
    EXPECT_EQ(hero.GetPath().LastStep().x, 7);
    EXPECT_EQ(hero.GetPath().LastStep().kind, StepKind::Fight);
}

TEST(AiHeroTurn, ASiteWorthNothingUnderTheHeroIsActivatedOnceATurn)
{
    Turn t;
    t.w.AddSite(VisitableKind::LuckMoraleSite, {6, 6});  // morale 0, luck 0: it never counts as visited
    Hero& hero = t.Place({6, 6});
    ASSERT_NE(hero.ObjectUnder(), nullptr);
    EXPECT_TRUE(t.Decide(hero));
    EXPECT_EQ(t.Count("\tActivate current location at (6,6)\n"), 1);
    EXPECT_TRUE(t.red.ActivatedHere(hero));
    EXPECT_FALSE(t.Decide(hero));
    EXPECT_TRUE(t.log.Contains("\t\t- Ignoring current location at (6,6)\n")) << t.log.Text();
    EXPECT_EQ(t.Count("\tActivate current location at (6,6)\n"), 1);
}

TEST(AiHeroTurn, AHeroOnTheDigSiteDigsOnlyBeforeItHasMovedToday)
{
    Turn t;
    t.w.PaintLand(3);
    Hero& hero = t.Place({6, 6});
    Path step(Point{6, 6});
    step.steps.push_back({6, 7, 6, StepKind::Move});
    hero.SetPath(step);
    hero.Step();
    hero.Step();
    ASSERT_EQ(hero.Position(), (MapPoint{6, 7}));
    t.red.SetUltimateTarget({6, 7});
    t.w.world.ultimateCell = {15, 15};
    EXPECT_FALSE(t.Decide(hero));
    EXPECT_TRUE(t.log.Contains("\tWait for ultimate artifact digging at (6,7)\n")) << t.log.Text();
    EXPECT_TRUE(IsClearGround(t.w.world, {6, 7}));
    hero.NewDay();
    EXPECT_FALSE(t.Decide(hero));
    EXPECT_TRUE(t.log.Contains("\tDigging for ultimate artifact at (6,7): Nope :(\n"));
    EXPECT_EQ(hero.TravelPoints(), 0);
}

TEST(AiHeroTurn, AFailedDigOnEveryLandTerrainLeavesNoClearGround)
{
    for (int kind = 1; kind < TerrainKindCount; ++kind) {
        Turn t;
        t.w.PaintLand(kind);
        // The object database's hole of each terrain.
        for (int other = 1; other < TerrainKindCount; ++other) {
            Avatar hole;
            hole.layers.push_back(AvatarLayer{TerrainHoleSprite(other), 0, 0, 0});
            t.w.database.avatars.avatars.push_back(hole);
        }
        Hero& hero = t.Place({6, 6});
        t.red.SetUltimateTarget({6, 6});
        t.w.world.ultimateCell = {15, 15};
        ASSERT_TRUE(IsClearGround(t.w.world, {6, 6})) << kind;
        EXPECT_FALSE(t.Decide(hero));
        EXPECT_TRUE(t.log.Contains("Nope :(")) << kind;
        EXPECT_FALSE(IsClearGround(t.w.world, {6, 6})) << "terrain " << kind;
    }
}

}  // namespace
