/*
 * Checks the game's random draws: the plain sequence, how a bound reduces it, and the helpers that
 * use it for group sizes, army stacks, weighted picks and hero values. The generators start from
 * fixed seeds, so each run repeats the same draws, and the range tests take hundreds of them from
 * one generator.
 */
#include "game/model/armies/CreatureTable.h"
#include "game/model/world/GameRandom.h"
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(GameRandom, KnownSequenceFromSeedOne)
{
    GameRandom random(1);
    // The draw is taken from the seed after its step: 2745024 >> 16 is 41.
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Seed(), 2745024u);
    EXPECT_EQ(random.Next(), 18467);
}

TEST(GameRandom, RawBoundReturnsTheValueItselfAndOtherBoundsReduce)
{
    // Find a seed whose next draw is 32767 and another whose draw is 32766, then check both bounds.
    bool sawTop = false;
    for (uint32_t seed = 0; seed < 2000000 && !sawTop; ++seed) {
        GameRandom probe(seed);
        if (probe.Next() == 32767) {
            GameRandom a(seed), b(seed);
            // Both generators restart from the seed found, so each meets the draw 32767. The bound
            // 32767 hands it back, where a remainder would give 0; the bound 32766 gives 32767 %
            // 32766 = 1.
            EXPECT_EQ(a.Random(32767), 32767);
            EXPECT_EQ(b.Random(32766), 1);
            sawTop = true;
        }
    }
    EXPECT_TRUE(sawTop);
}

TEST(GameRandom, DegenerateBoundsAnswerZeroButStillStep)
{
    for (int bound : {0, -1, -32768}) {
        GameRandom random(7);
        // The seed must move even when the answer is fixed, or later draws would fall out of step.
        EXPECT_EQ(random.Random(bound), 0);
        GameRandom reference(7);
        reference.Next();
        EXPECT_EQ(random.Seed(), reference.Seed());
    }
    GameRandom one(3);
    EXPECT_EQ(one.Random(1), 0);
}

TEST(GameRandom, GroupSizesStayInTheirValueRange)
{
    GameRandom random(12345);
    for (int i = 0; i < 500; ++i) {
        const int peasants = RandomGroupSize(random, 0);  // level 1, value 15: 50..99
        EXPECT_GE(peasants, 50);
        EXPECT_LE(peasants, 99);
        EXPECT_EQ(RandomGroupSize(random, 23), 1);  // level 6, value 8528
    }
}

TEST(GameRandom, RandomizeEmptyCountsTouchesOnlyCountlessStacks)
{
    Army army;
    // A creature with count 0 is a stack still to be sized; slot 1 has no creature and must stay
    // empty.
    army.SetSlot(0, 5, 0);
    army.SetSlot(2, 7, 12);
    GameRandom random(99);
    RandomizeEmptyCounts(random, army);
    EXPECT_GT(army[0].count, 0);
    EXPECT_TRUE(army[1].IsEmpty());
    EXPECT_EQ(army[1].count, 0);
    EXPECT_EQ(army[2], (CreatureStack{7, 12}));
}

TEST(GameRandom, WeightedIndexNeverPicksAZeroWeight)
{
    const uint8_t weights[] = {0, 5, 0, 5};
    GameRandom random(5);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(WeightedRandomIndex(random, weights, 4));
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
    const uint8_t zeros[] = {0, 0};
    EXPECT_EQ(WeightedRandomIndex(random, zeros, 2), -1);
    // A count of 0 leaves nothing to pick from, whatever the array holds.
    EXPECT_EQ(WeightedRandomIndex(random, weights, 0), -1);
}

TEST(GameRandom, HeroValueRange)
{
    GameRandom random(42);
    for (int i = 0; i < 300; ++i) {
        const int v = RandomHeroValue(random);
        EXPECT_GE(v, 50);
        EXPECT_LE(v, 149);
    }
}

}  // namespace
