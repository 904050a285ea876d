// Tossing two armies: the heaviest stacks first, one stack per creature, targets, and every creature
// conserved.
#include <gtest/gtest.h>

#include <random>

#include "game/combat/rules/ArmyTossing.h"
#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"

namespace {

// Fills two armies slot by slot, tosses them together in place, and reads the result back from the
// same two objects. The fixed cases pin the order of stacks in the first army, the overflow into
// the second, merging, the strength target and the creature left behind. The last case runs seeded
// random armies, where this sum over both sides, taken before and after the toss, shows that no
// creature is lost or made.
int64_t Total(const Army& a, const Army& b, CreatureId type)
{
    return int64_t{a.CountOf(type)} + b.CountOf(type);
}

TEST(TossArmies, FiveKindsWithoutATargetAllGoFirst)
{
    Army a;
    Army b;
    a.SetSlot(0, 0, 10);
    a.SetSlot(3, 5, 2);
    b.SetSlot(1, 10, 3);
    b.SetSlot(2, 20, 4);
    b.SetSlot(6, 30, 5);
    // Five kinds fit into one army and a target of 0 sets no limit, so the second army ends up
    // empty.
    TossArmies(a, b, TossByValue | TossBySpeed, 0);
    EXPECT_EQ(a.StackCount(), 5);
    EXPECT_EQ(b.StackCount(), 0);
    // Heaviest first: value x count x speed / 2.
    EXPECT_EQ(a[0].type, 5);
    for (int i = 1; i < 5; ++i) {
        // The count is widened to 64 bits before the products. Speed is halved as an integer, so
        // speeds 4 and 5 both give a factor of 2.
        const auto w = [](const CreatureStack& s) {
            return int64_t{s.count} * CreatureOf(s.type).value * (CreatureOf(s.type).speed / 2);
        };
        // Equal weights may stand in either order.
        EXPECT_GE(w(a[i - 1]), w(a[i]));
    }
}

TEST(TossArmies, TenKindsSevenHeaviestFirstThreeSecond)
{
    Army a;
    Army b;
    // The first army gets types 0, 4, 8, 12 and 16, the second 2, 6, 10, 14 and 18: ten different
    // kinds, so nothing merges and three must overflow. With one creature a stack, the weight by
    // value is the creature's value.
    for (int i = 0; i < 5; ++i) {
        a.SetSlot(i, i * 4, 1);
        b.SetSlot(i, i * 4 + 2, 1);
    }
    TossArmies(a, b, TossByValue, 0);
    EXPECT_EQ(a.StackCount(), 7);
    EXPECT_EQ(b.StackCount(), 3);
    uint32_t lightestFirst = UINT32_MAX;
    for (int i = 0; i < 7; ++i)
        lightestFirst = std::min<uint32_t>(lightestFirst, CreatureOf(a[i].type).value);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(CreatureOf(b[i].type).value, lightestFirst);
}

TEST(TossArmies, OneCreatureInBothArmiesMerges)
{
    Army a;
    Army b;
    // The same creature lies in slots 2 and 4; the toss packs 5 + 6 = 11 into slot 0.
    a.SetSlot(2, 7, 5);
    b.SetSlot(4, 7, 6);
    TossArmies(a, b, TossByValue, 0);
    EXPECT_EQ(a[0], (CreatureStack{7, 11}));
    EXPECT_EQ(a.StackCount(), 1);
    EXPECT_EQ(b.StackCount(), 0);
}

TEST(TossArmies, MeetingLeavesTheOtherOneCreature)
{
    Army main;
    Army other;
    main.SetSlot(0, 0, 1000);  // peasants
    other.SetSlot(0, 17, 1);  // one Thor, heavier by speed: taken first
    // Taken before the toss changes the armies. The target is the sum less a fifth, rounded down:
    // 1000 would give 1000 - 200 = 800.
    const uint32_t s = main.Strength() + other.Strength();
    TossArmies(main, other, TossByValue | TossBySpeed | TossLeaveOneBehind, s - s / 5);
    EXPECT_EQ(other.StackCount(), 1);
    EXPECT_EQ(other[0], (CreatureStack{0, 1})) << "one of the weakest slot";
    EXPECT_EQ(main.CountOf(0), 999);
    EXPECT_EQ(main.CountOf(17), 1);
}

TEST(TossArmies, WithATargetTheRestGoesSecond)
{
    Army a;
    Army b;
    a.SetSlot(0, 17, 2);  // Thors: 13900
    b.SetSlot(0, 0, 10);  // peasants: 150
    b.SetSlot(1, 6, 10);  // goblins: 330
    // The Thors alone pass the target of 1000, so the 330 and the 150 stay for the second army.
    TossArmies(a, b, TossByValue, 1000);
    EXPECT_EQ(a.StackCount(), 1);
    EXPECT_EQ(a[0], (CreatureStack{17, 2}));
    EXPECT_EQ(b[0], (CreatureStack{6, 10})) << "heavier first";
    EXPECT_EQ(b[1], (CreatureStack{0, 10}));
}

TEST(TossArmies, SlowCreaturesWeighNothingByTheSpeedFlag)
{
    Army a;
    Army b;
    // Speed 1 would weigh 0; the slowest in the table still weigh by speed / 2: order by it.
    a.SetSlot(0, 12, 100);  // young mages, speed 3: 1
    b.SetSlot(0, 0, 1);  // a peasant, speed 4: 2
    // The 100 mages would weigh 100 if their number counted. The single peasant still goes first,
    // so without the value flag the weight is the speed part alone.
    TossArmies(a, b, TossBySpeed, 0);
    EXPECT_EQ(a[0].type, 0) << "2 before 1";
    EXPECT_EQ(a[1].type, 12);
}

TEST(TossArmies, CreaturesConservedOverRandomArmies)
{
    // A fixed seed gives the same armies on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        Army a;
        Army b;
        for (int slot = 0; slot < ArmySlotCount; ++slot) {
            if (rng() % 3 != 0)
                a.SetSlot(slot, static_cast<CreatureId>(rng() % CreatureCount), 1 + static_cast<int32_t>(rng() % 50));
            if (rng() % 3 != 0)
                b.SetSlot(slot, static_cast<CreatureId>(rng() % CreatureCount), 1 + static_cast<int32_t>(rng() % 50));
        }
        // Random slots may repeat a creature within one army. The same creature may still stand in
        // both armies, which the toss has to merge.
        a.MergeDuplicates();
        b.MergeDuplicates();
        std::array<int64_t, CreatureCount> before{};
        for (CreatureId t = 0; t < CreatureCount; ++t)
            before[static_cast<size_t>(t)] = Total(a, b, t);
        // Rounds divisible by 3 have no target; the others ask for the whole strength down to a
        // fifth of it. Round 5 divides by 1, round 4 by 5.
        const uint32_t target = round % 3 == 0 ? 0 : (a.Strength() + b.Strength()) / (1 + round % 5);
        TossArmies(a, b, TossByValue | TossBySpeed | (round % 2 != 0 ? TossLeaveOneBehind : 0), target);
        for (CreatureId t = 0; t < CreatureCount; ++t)
            ASSERT_EQ(Total(a, b, t), before[static_cast<size_t>(t)]) << "round " << round << " creature " << t;
        for (const Army* army : {&a, &b})
            for (int i = 0; i < ArmySlotCount; ++i)
                for (int j = i + 1; j < ArmySlotCount; ++j)
                    if (!(*army)[i].IsEmpty()) {
                        ASSERT_NE((*army)[i].type, (*army)[j].type) << "one stack per creature";
                    }
    }
}

}  // namespace
