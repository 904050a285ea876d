// The damage formula: float factor steps in a fixed order, integer percent steps, clamps. Also built with
// FMA instructions available, where a fused multiply-add would change the rows marked so.
#include <gtest/gtest.h>

#include <ostream>

#include "game/combat/rules/BattleDamage.h"

namespace {

// One row of the table: inputs, the exact damage expected, and a name that serves both the test
// listing and the failure message.
struct DamageRow {
    const char* what;
    DamageInputs in;
    int32_t expected;
};

// Builds a blow from the four values that every row needs; the bonuses, penalties and divisor keep
// the defaults of DamageInputs, so a plain Blow row shows the skill factor alone.
DamageInputs Blow(int32_t attack, int32_t defense, int32_t count, int32_t roll)
{
    DamageInputs in;
    in.attackSkill = attack;
    in.defenseSkill = defense;
    in.count = count;
    in.roll = roll;
    return in;
}

// Works on its own copy of the inputs, so a row can be written as a plain blow plus its one
// deviation. The change is a plain function pointer, which means the lambdas passed in must not
// capture anything.
DamageInputs With(DamageInputs in, void (*change)(DamageInputs&))
{
    change(in);
    return in;
}

const DamageRow Rows[] = {
    {"factor just below 0.2", Blow(1, 30, 10, 3), 5},
    {"factor 1.5", Blow(6, 1, 7, 3), 31},
    {"factor 3.0 at +25", Blow(26, 1, 1, 10), 30},
    {"attack bonus joins the difference", With(Blow(1, 1, 1, 10), [](DamageInputs& in) { in.attackBonus = 5; }), 15},
    {"shooter's melee halved", With(Blow(6, 1, 7, 3), [](DamageInputs& in) { in.meleePenalty = true; }), 15},
    {"penalty only in melee",
     With(Blow(6, 1, 7, 3),
          [](DamageInputs& in) {
              in.meleePenalty = true;
              // The penalty flag stays set here, so the full 31 shows that a ranged blow ignores
              // it.
              in.ranged = true;
          }),
     31},
    {"divisor 2 of 1 stays 1",
     With(Blow(1, 30, 1, 1),
          [](DamageInputs& in) {
              in.ranged = true;
              // The blow is worth less than 1 before the division and still has to come out as 1.
              in.shotDivisor = 2;
          }),
     1},
    {"divisor 4 across a wall",
     With(Blow(6, 1, 7, 3),
          [](DamageInputs& in) {
              in.ranged = true;
              // 31.5 / 4 = 7.875, cut to 7.
              in.shotDivisor = 4;
          }),
     7},
    {"a weakened retaliation is divided", With(Blow(6, 1, 7, 3), [](DamageInputs& in) { in.shotDivisor = 2; }), 15},
    {"own bonus 50 %", With(Blow(1, 1, 10, 1), [](DamageInputs& in) { in.ownBonusPercent = 50; }), 15},
    {"charge bonus 25 %", With(Blow(1, 1, 10, 1), [](DamageInputs& in) { in.extraPercent = 25; }), 12},
    {"100 % reductions leave 1",
     With(Blow(6, 1, 7, 3),
          [](DamageInputs& in) {
              // Even two full reductions leave 1, whereas the row with a bonus of -300 goes down
              // to 0: the two lower limits differ.
              in.reductionPercent = 100;
              in.kindReductionPercent = 100;
          }),
     1},
    {"reductions one after the other",
     With(Blow(1, 1, 100, 1),
          [](DamageInputs& in) {
              // The second half is taken from what the first left, 100 to 50 to 25. Adding the
              // percentages would remove everything.
              in.reductionPercent = 50;
              in.kindReductionPercent = 50;
          }),
     25},
    {"a negative bonus stops at 0", With(Blow(1, 1, 10, 1), [](DamageInputs& in) { in.ownBonusPercent = -300; }), 0},
    {"a negative reduction raises", With(Blow(1, 1, 10, 1), [](DamageInputs& in) { in.reductionPercent = -50; }), 15},
    {"huge stacks are held to the int range", Blow(26, 1, 2000000000, 60000), 2147483520},
    // Rows a fused multiply-add would change.
    {"fma: h = -15", Blow(1, 16, 1, 8), 2},
    {"fma: h = -14", Blow(1, 15, 10, 1), 3},
    {"fma: h = -9", Blow(1, 10, 20, 1), 10},
};

// Names the row in test listings, rather than its bytes (a pointer among them).
void PrintTo(const DamageRow& row, std::ostream* out)
{
    *out << row.what;
}

class BattleDamageTest : public ::testing::TestWithParam<DamageRow> {
protected:
    void SetUp() override
    {
#if defined(ZV_REQUIRE_FMA) && (defined(__x86_64__) || defined(__i386__))
        // GTEST_SKIP in SetUp also keeps the test body from running, so the formula is not entered
        // on a processor that lacks the instructions it was built with. The builtin knows the name
        // "fma" on x86 alone, hence the architecture check around it.
        if (!__builtin_cpu_supports("fma"))
            GTEST_SKIP() << "this processor has no fused multiply-add";
#endif
    }
};

TEST_P(BattleDamageTest, Formula)
{
    const DamageRow& row = GetParam();
    EXPECT_EQ(ComputeDamage(row.in), row.expected) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, BattleDamageTest, ::testing::ValuesIn(Rows));

TEST(BattleDamageFactor, ClampsAtBothEnds)
{
    EXPECT_FLOAT_EQ(DamageFactor(100, 1, 0), 3.0f);
    // The lower end lies slightly under 0.2 in float, so it is bracketed instead of compared. The
    // first table row depends on this: 30 * 0.2 would be 6, but 5 is expected.
    EXPECT_LT(DamageFactor(1, 100, 0), 0.2f);
    EXPECT_GT(DamageFactor(1, 100, 0), 0.19f);
    EXPECT_FLOAT_EQ(DamageFactor(1, 1, 0), 1.0f);
}

}  // namespace
