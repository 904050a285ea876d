/*
 * Checks the army rules and the tables they rest on: how stacks are added, removed, merged, ranked
 * and grown, what an army is worth and how its mix affects morale, and how prices are weighed
 * against a stock of resources. Most cases build an army with MakeArmy or a ResourceSet by hand
 * and compare the result with numbers worked out from the creature table, so a changed creature
 * value can fail a test here although the rule still holds. The tests are independent of each
 * other.
 */
#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/StartingResources.h"
#include "tests/support/TestCreatures.h"
#include <gtest/gtest.h>

namespace {

constexpr CreatureId Griffin = 20, Hydra = 22;

// Fills the slots from 0 on and leaves the rest empty; there is no bounds check, so pass at most
// ArmySlotCount stacks. Writing through operator[] also allows stacks of count zero, which one
// test below needs.
Army MakeArmy(std::initializer_list<CreatureStack> stacks)
{
    Army army;
    int slot = 0;
    for (const CreatureStack& s : stacks)
        army[slot++] = s;
    return army;
}

constexpr CreatureStack Empty{};

TEST(CreatureTable, RaceCreaturesFollowTheIdLayout)
{
    for (int id = 0; id < CreatureCount; ++id) {
        const CreatureRecord& r = CreatureTable[id];
        if (id < FirstNeutralCreature) {
            // Six creatures per faction, ordered by level: id 8 gives faction 8 / 6 + 1 = 2 and
            // level 8 % 6 + 1 = 3.
            EXPECT_EQ(r.faction, id / 6 + 1) << id;
            EXPECT_EQ(r.level, id % 6 + 1) << id;
        } else {
            EXPECT_EQ(r.faction, 0) << id;
        }
        EXPECT_LE(r.damageMin, r.damageMax) << id;
        // Shifting out the known abilities must leave nothing, so no creature carries a flag
        // beyond the last one.
        EXPECT_EQ(r.abilities >> CreatureAbilityCount, 0u) << id;
    }
}

TEST(CreatureTable, ExactlyFourteenTwoHexCreatures)
{
    std::vector<int> wide;
    for (int id = 0; id < CreatureCount; ++id)
        if (CreatureTable[id].width == 2)
            wide.push_back(id);
    EXPECT_EQ(wide, (std::vector<int>{4, 8, 13, 15, 18, 20, 22, 23, 28, 29, 34, 35, 37, 40}));
}

TEST(CreatureTable, SpotChecks)
{
    EXPECT_EQ(CreatureTable[5].cost, (ResourceSet{{1200, 0, 0, 0, 0, 1, 0}}));
    EXPECT_EQ(CreatureTable[23].abilities,
              uint32_t(TwoHexAttack | ImmuneToAir | ImmuneToEarth | ImmuneToFire | ImmuneToWater));
    EXPECT_EQ(CreatureTable[17].hitPoints, 300);
    EXPECT_EQ(CreatureTable[42].damageMin, 2);
    EXPECT_EQ(CreatureTable[42].damageMax, 8);
}

TEST(Army, AddPrefersASlotOfTheSameTypeOverAnEarlierEmptyOne)
{
    // Slot 2 is free, yet the 5 archers join the 3 in slot 4. The griffins, a type not yet
    // present, then take slot 2.
    Army army = MakeArmy({{Peasant, 1}, {Goblin, 1}, Empty, {Hydra, 1}, {Archer, 3}});
    EXPECT_TRUE(army.AddCreatures(Archer, 5));
    EXPECT_EQ(army[4], (CreatureStack{Archer, 8}));
    EXPECT_TRUE(army[2].IsEmpty());
    EXPECT_TRUE(army.AddCreatures(Griffin, 2));
    EXPECT_EQ(army[2], (CreatureStack{Griffin, 2}));
}

TEST(Army, FullArmyRefusesANewTypeAndChangesNothing)
{
    Army army;
    // Steps of six give every slot a different type, so the army is full and holds no archers.
    for (int i = 0; i < ArmySlotCount; ++i)
        army.SetSlot(i, i * 6, 1);
    const Army before = army;
    EXPECT_FALSE(army.AddCreatures(Archer, 5));
    EXPECT_EQ(army, before);
    EXPECT_FALSE(army.CanAccept(Archer));
    EXPECT_TRUE(army.CanAccept(Goblin));
}

TEST(Army, RemovingTakesFromSlotsInOrder)
{
    struct Case {
        int32_t remove;
        CreatureStack slot0, slot3;
    };
    const Case cases[] = {
        {5, {Peasant, 5}, {Peasant, 8}},
        {12, Empty, {Peasant, 6}},
        {30, Empty, Empty},
    };
    for (const Case& c : cases) {
        Army army = MakeArmy({{Peasant, 10}, Empty, Empty, {Peasant, 8}});
        // A negative count removes. Taking 12 uses up the 10 in slot 0 and 2 of the 8 in slot 3;
        // taking 30 from the 18 there are empties both and still returns true.
        EXPECT_TRUE(army.AddCreatures(Peasant, -c.remove));
        EXPECT_EQ(army[0], c.slot0) << c.remove;
        EXPECT_EQ(army[3], c.slot3) << c.remove;
    }
}

TEST(Army, RemovingZeroEmptiesOnlyTheFirstZeroCountSlot)
{
    Army army = MakeArmy({{Peasant, 0}, {Peasant, 0}});
    // Adding zero is treated as a removal that is satisfied by the first stack of that type and
    // count, so the second one stays.
    EXPECT_TRUE(army.AddCreatures(Peasant, 0));
    EXPECT_TRUE(army[0].IsEmpty());
    EXPECT_EQ(army[1], (CreatureStack{Peasant, 0}));
}

TEST(Army, MergeDuplicatesKeepsTheEarlierSlot)
{
    Army army = MakeArmy({{Peasant, 10}, {Goblin, 4}, {Peasant, 5}, Empty, {Peasant, 1}, Empty, {Goblin, 2}});
    // The peasants add up to 10 + 5 + 1 = 16 in slot 0 and the goblins to 4 + 2 = 6 in slot 1. The
    // return value tells whether anything was merged, hence false the second time.
    EXPECT_TRUE(army.MergeDuplicates());
    EXPECT_EQ(army, MakeArmy({{Peasant, 16}, {Goblin, 6}}));
    EXPECT_FALSE(army.MergeDuplicates());
}

TEST(Army, FactionMoraleModifier)
{
    EXPECT_EQ(Army{}.FactionMoraleModifier(), 1);
    EXPECT_EQ(MakeArmy({{Peasant, 1}, {Goblin, 1}}).FactionMoraleModifier(), 0);
    EXPECT_EQ(MakeArmy({{Peasant, 1}, {Goblin, 1}, {Rogue, 1}}).FactionMoraleModifier(), -1);
    EXPECT_EQ(MakeArmy({{Skeleton, 1}}).FactionMoraleModifier(), 0);
    // 12, 18 and 24 are the level 1 creatures of factions 3, 4 and 5, by the id layout checked
    // above.
    Army five = MakeArmy({{Peasant, 1}, {Goblin, 1}, {12, 1}, {18, 1}, {24, 1}, {Skeleton, 1}});
    EXPECT_EQ(five.FactionMoraleModifier(), -4);
}

TEST(Army, StrengthSpeedAndRanking)
{
    // Strength is the sum of count times creature value: 10 x 15 for the peasants and 2 x 140 for
    // the archers.
    EXPECT_EQ(MakeArmy({{Peasant, 10}, {Archer, 2}}).Strength(), 430u);
    EXPECT_EQ(MakeArmy({{Hydra, 1}, {Griffin, 1}}).SlowestSpeed(), 4);
    EXPECT_EQ(MakeArmy({{Firebird, 3}}).SlowestSpeed(), 15);
    // With no stack to slow it down, an army reports 21, more than the Firebird's 15.
    EXPECT_EQ(Army{}.SlowestSpeed(), 21);
    EXPECT_EQ(Army{}.StrongestCreatureType(), NoCreature);

    // WeakestSlot goes by the value of a single creature and ignores the count, so the 100
    // peasants win on position. WeakestStack multiplies by the count, so the 2 peasants are the
    // weakest.
    Army army = MakeArmy({{Archer, 1}, {Peasant, 100}, {Peasant, 2}, {Hydra, 1}});
    EXPECT_EQ(army.WeakestSlot(), 1);  // lowest value, earlier slot on a tie
    EXPECT_EQ(army.WeakestStack(), 2);  // 2 x 15 = 30
    EXPECT_EQ(army.StrongestCreatureType(), Hydra);
    EXPECT_EQ(army.CountOf(Peasant), 102);
    EXPECT_EQ(army.StackCount(), 4);
}

TEST(CreatureStack, GrowthHalvesTheDivisorForSmallStacks)
{
    struct Case {
        CreatureId type;
        int32_t count;
        int weeks;
        int32_t expected;
    };
    // A week adds the count divided by d, rounded up: 10 + ceil(10 / 4) = 13, 100 + ceil(100 / 9)
    // = 112, and for the Firebird 100 + ceil(100 / 12) = 109. An empty count stays at 0.
    const Case cases[] = {
        {Peasant, 10, 1, 13},  // 10 < 44: d = 4
        {Peasant, 100, 1, 112},  // d = 9
        {Peasant, 0, 3, 0},      {Peasant, 10, 0, 10}, {Peasant, 10, 2, 17},  // 13 -> 13 + ceil(13 / 4)
        {Firebird, 100, 1, 109},  // level 6: d = 12
    };
    for (const Case& c : cases) {
        CreatureStack s{c.type, c.count};
        s.Grow(c.weeks);
        EXPECT_EQ(s.count, c.expected) << c.type << " " << c.count << " " << c.weeks;
    }
}

TEST(CreatureStack, GrowthSaturatesInsteadOfWrapping)
{
    // Only 5 below the limit, so the first week's growth already passes it and the remaining weeks
    // must stay there.
    CreatureStack s{Peasant, INT32_MAX - 5};
    s.Grow(3);
    EXPECT_EQ(s.count, INT32_MAX);
}

TEST(ResourceSet, AffordableCount)
{
    const ResourceSet stock{{1000, 5, 0, 0, 0, 0, 0}};
    // The scarcest resource decides: 1000 / 300 allows 3 and 5 / 2 allows 2. A price of nothing
    // counts as 0, not as an unlimited number.
    EXPECT_EQ(stock.AffordableCount(ResourceSet{{300, 2, 0, 0, 0, 0, 0}}), 2);
    EXPECT_EQ(stock.AffordableCount(ResourceSet{{300, 6, 0, 0, 0, 0, 0}}), 0);
    EXPECT_EQ(stock.AffordableCount(ResourceSet{}), 0);
    EXPECT_EQ(stock.AffordableCount(ResourceSet{{1000, 0, 0, 0, 0, 0, 0}}), 1);
}

// A running stock that has gone below zero in a resource refuses only prices that ask for it.
TEST(ResourceSet, AStockBelowZeroRefusesOnlyPricesThatAskForThatResource)
{
    // Gold alone allows 2500 / 1000 = 2. With wood it is the smaller of 2500 / 500 = 5 and 3 / 1 =
    // 3.
    const ResourceSet running{{2500, -5, 3, 0, 0, -1, 0}};
    struct Row {
        const char* what;
        ResourceSet price;
        int count;
    } rows[] = {
        {"gold only, ore below zero", {{1000, 0, 0, 0, 0, 0, 0}}, 2},
        {"gold and wood", {{500, 0, 1, 0, 0, 0, 0}}, 3},
        {"asks for the ore it lacks", {{1000, 5, 0, 0, 0, 0, 0}}, 0},
        {"asks for one crystal", {{100, 0, 0, 0, 0, 1, 0}}, 0},
        {"asks for nothing", {}, 0},
        {"gold beyond the stock", {{3000, 0, 0, 0, 0, 0, 0}}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(running.AffordableCount(row.price), row.count) << row.what;
}

// For a real stock, never below zero, every answer is the one of the rule that refuses as soon as any
// resource falls short of its price.
TEST(ResourceSet, AStockNeverBelowZeroCountsAsTheFirstShortfallRule)
{
    // The reference rule. It also refuses when a resource the price does not ask for is below
    // zero, which is why it can serve only for stocks that are never negative.
    auto firstShortfall = [](const ResourceSet& stock, const ResourceSet& price) {
        int result = 0;
        bool any = false;
        for (int k = 0; k < ResourceKindCount; ++k) {
            if (stock[k] < price[k])
                return 0;
            // The flag tells "no limit found yet" from a real limit, so a price of nothing ends
            // with 0.
            if (price[k] != 0 && (!any || stock[k] / price[k] < result)) {
                result = stock[k] / price[k];
                any = true;
            }
        }
        return result;
    };
    // Zero is included so that free prices and empty stocks meet in every combination.
    const int32_t amounts[] = {0, 1, 2, 3, 7};
    for (int32_t g : amounts)
        for (int32_t o : amounts)
            for (int32_t pg : amounts)
                for (int32_t po : amounts)
                    for (int32_t ps : amounts) {
                        const ResourceSet stock{{g * 100, o, 0, 0, 0, 0, g}};
                        const ResourceSet price{{pg * 100, po, 0, 0, 0, 0, ps}};
                        EXPECT_EQ(stock.AffordableCount(price), firstShortfall(stock, price))
                            << g << " " << o << " / " << pg << " " << po << " " << ps;
                    }
}

TEST(StartingResources, LadderByDifficultyAndKind)
{
    EXPECT_EQ(StartingResources(4, false), ResourceSet{});
    // The flag turns the ladder around: at difficulty 4 it brings the large stock instead of
    // nothing, while at difficulty 1 it halves the gold and ore.
    EXPECT_EQ(StartingResources(4, true), (ResourceSet{{50000, 80, 80, 40, 40, 40, 40}}));
    EXPECT_EQ(StartingResources(1, false)[Gold], 10000);
    EXPECT_EQ(StartingResources(1, false)[Ore], 20);
    EXPECT_EQ(StartingResources(1, true)[Gold], 5000);
    EXPECT_EQ(StartingResources(1, true)[Ore], 10);
    // Difficulties outside the ladder are clamped to its ends, 99 to 4 and -3 to 0.
    EXPECT_EQ(StartingResources(99, false), StartingResources(4, false));
    EXPECT_EQ(StartingResources(-3, true), StartingResources(0, true));
}

}  // namespace
