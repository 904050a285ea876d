// The one generator and the random picks built on it, on fixed seeds.
#include "tests/support/ModelTestSupport.h"

#include "game/model/castles/CastleNamePool.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Pins a generator and the picks built on it to results worked out in advance. The seed is the
// state the generator carries on from, so one extra or missing draw changes what follows; the seed
// 1 run of 41, 18467, 6334, 26500 also explains the expected weighted, hero and group picks. The
// two pools are checked for what stays behind: a drawn hero remains pooled until it is taken,
// while a drawn castle name is used up.
TEST(GameRandom, FirstValuesOfSeveralSeeds)
{
    struct Case {
        uint32_t seed;
        int values[8];
        // The last value can be read off this: 2307720487 >> 16 is 35213, and without its top bit
        // that is 2445.
        uint32_t seedAfter;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}, 1924036713u},
        {12345, {7584, 19164, 25795, 22125, 5828, 23405, 27477, 5413}, 354763681u},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445}, 2307720487u},
    };
    for (const Case& c : cases) {
        GameRandom random(c.seed);
        for (int value : c.values)
            EXPECT_EQ(random.Next(), value) << c.seed;
        EXPECT_EQ(random.Seed(), c.seedAfter);
    }
}

TEST(GameRandom, TheWorldKeepsTheSeedEveryPickDrawsFrom)
{
    ModelWorld m;
    // The address is compared because a copied generator would give the same first value and yet
    // leave the World's seed where it was.
    EXPECT_EQ(&Dice(), &m.world.Random());
    m.world.SetSeed(1);
    EXPECT_EQ(Dice().Random(100), 41);
    EXPECT_EQ(m.world.Seed(), 2745024u);
    // A hero drawn from the World's seed gets the same starting experience for the same seed.
    m.world.SetSeed(777);
    const int32_t first = m.MakeHero()->Experience();
    m.world.SetSeed(777);
    EXPECT_EQ(m.MakeHero()->Experience(), first);
    // Clearing the World between games keeps the seed (the loader sets it).
    m.world.SetSeed(4242);
    m.world.Clear();
    EXPECT_EQ(m.world.Seed(), 4242u);
}

TEST(GameRandom, WeightedIndexOnAFixedSeed)
{
    // The weights add up to 10: a draw of 0 to 4 lands on index 1 and 5 to 9 on index 3, so 0 must
    // pass over the leading zero weight.
    const uint8_t weights[] = {0, 5, 0, 5};
    GameRandom random(1);
    // Draws 41 % 10, 18467 % 10, 6334 % 10, 26500 % 10: 1, 7, 4, 0.
    EXPECT_EQ(WeightedRandomIndex(random, weights, 4), 1);
    EXPECT_EQ(WeightedRandomIndex(random, weights, 4), 3);
    EXPECT_EQ(WeightedRandomIndex(random, weights, 4), 1);
    EXPECT_EQ(WeightedRandomIndex(random, weights, 4), 1);
    const uint8_t zeros[] = {0, 0};
    const uint32_t seed = random.Seed();
    EXPECT_EQ(WeightedRandomIndex(random, zeros, 2), -1);
    EXPECT_EQ(WeightedRandomIndex(random, weights, 0), -1);
    EXPECT_EQ(random.Seed(), seed);  // nothing drawn
}

TEST(GameRandom, HeroValueAndGroupSizeOnAFixedSeed)
{
    GameRandom random(1);
    EXPECT_EQ(RandomHeroValue(random), 50 + 41);
    EXPECT_EQ(RandomHeroValue(random), 50 + 67);
    GameRandom groups(1);
    EXPECT_EQ(RandomGroupSize(groups, 0), 50 + 41 % 50);  // peasants: 750/15 .. 1500/15
}

TEST(HeroPool, DrawTakeAndAddBack)
{
    ModelWorld m;
    GameRandom random(5);
    EXPECT_EQ(m.database.heroPool.DrawRandom(random, 0x3F), -1);  // empty until a game starts
    m.database.ResetPools();
    m.database.ResetPools();  // a second reset (another load after a failed one) pools each hero once
    EXPECT_TRUE(m.database.heroPoolFilled);
    ASSERT_EQ(m.database.heroPool.Count(), HeroClassCount);
    EXPECT_EQ(m.database.heroPool.DrawRandom(random, 0), -1);
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(m.database.heroPool.DrawRandom(random, 0x3F));
    // 0x3F sets bits 0 to 5, one for each id expected here; a single -1 among the draws would add
    // a seventh entry.
    EXPECT_EQ(drawn.size(), 6u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(m.database.heroPool.DrawRandom(random, 1u << Sorceress), Sorceress);
    EXPECT_EQ(m.database.heroPool.Count(), HeroClassCount);  // drawing leaves the hero pooled

    std::unique_ptr<Hero> taken = m.database.heroPool.Take(Sorceress);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->TemplateId(), Sorceress);
    EXPECT_EQ(m.database.heroPool.Take(Sorceress), nullptr);
    EXPECT_EQ(m.database.heroPool.Take(Sorceress + 0x10000), nullptr);  // compared as 16-bit ids
    EXPECT_EQ(m.database.heroPool.DrawRandom(random, 1u << Sorceress), -1);
    m.database.heroPool.Add(std::move(taken));
    // The hero is back, so the wide id now finds it: cut to 16 bits, Sorceress + 0x10000 is
    // Sorceress.
    EXPECT_NE(m.database.heroPool.Take(Sorceress + 0x10000), nullptr);
    m.database.ReleasePools();
    EXPECT_EQ(m.database.heroPool.Count(), 0);
    EXPECT_FALSE(m.database.heroPoolFilled);
}

TEST(CastleNamePool, AnEmptiedRowIsRefilledInsteadOfDrawingFromNothing)
{
    CastleNamePool pool;
    GameRandom random(3);
    std::set<uint16_t> names;
    for (int i = 0; i < CastleNamePool::NamesPerRace; ++i)
        names.insert(pool.Draw(random, 2));
    EXPECT_EQ(names.size(), 16u);
    // Race 2 owns the texts from 2 * 16 = 32 to 47 past the first.
    EXPECT_EQ(*names.begin(), CastleNamePool::FirstNameText + 32);
    EXPECT_EQ(*names.rbegin(), CastleNamePool::FirstNameText + 47);
    EXPECT_EQ(pool.Remaining(2), 0);
    // Drawing from the emptied row puts all 16 names back and takes one, which leaves 15.
    EXPECT_EQ(names.count(pool.Draw(random, 2)), 1u);
    EXPECT_EQ(pool.Remaining(2), 15);
    EXPECT_EQ(pool.Remaining(3), 16);
    pool.Reset();
    EXPECT_EQ(pool.Remaining(2), 16);
}

}  // namespace
