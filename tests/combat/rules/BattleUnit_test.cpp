// A battle stack: the order of its random draws, deaths and restoring, moat, effects and write-back.
#include <gtest/gtest.h>

#include <memory>

#include "game/combat/rules/BattleUnit.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Peasant: 1-1 damage, 2 hit points
// Goblin: 1-2 damage
// Archer: a shooter without the hand-to-hand ability
// Troll: regenerates, 40 hit points
// Vampire: life drain, 40 hit points
// Ghost: raises ghosts
// Genie: destroys half, 50 hit points
// Gargoyle: lifeless

class NoHeroCaster : public SpellCaster {
public:
    // The battle is held by reference, so a caster must not outlive the fixture's battle; here it
    // is a local of one test.
    explicit NoHeroCaster(CombatSpellBattle& battle) : m_battle(battle) { }
    // With no hero behind the caster, the Haste that the effects test casts gets no rounds and is
    // gone at the next StartRound.
    const Hero* CasterHero() const override { return nullptr; }
    int32_t Side() const override { return 0; }
    void AddDamageDealt(int32_t) override { }
    CombatSpellBattle& Battle() override { return m_battle; }

private:
    CombatSpellBattle& m_battle;
};

// Builds single stacks without a Battle around them, so each test calls the steps of a turn
// itself. Both sides and the log are shared by all stacks of a test, so totals and log lines add
// up over its rows.
class BattleUnitTest : public ::testing::Test {
protected:
    // Creating a stack already takes one draw for morale, so a test that scripts the dice has to
    // call Script before Make.
    std::unique_ptr<BattleUnit> Make(CreatureId creature, int32_t count, TestSide& side, int slot = 0)
    {
        auto unit = std::make_unique<BattleUnit>(CreatureStack{creature, count}, slot, side, log, battle, 0);
        // Attackers stand at the left edge and defenders at the right, both in row 5; tests that
        // depend on the cell set their own.
        unit->SetCell({side.Side() == 0 ? 0 : 12, 5});
        return unit;
    }

    // Declared before the scope that installs it, so that it exists first and is destroyed last.
    // Without a script it answers 0.
    ScriptedRandom dice;
    ScopedBattleRandom installed{dice};
    RecordingLog log;
    NullSpellBattle battle;
    TestSide attacker{0, 0};
    TestSide defender{1, -1};
};

// Scripted values are handed out by position, so one draw more or less in the rules would shift
// every later value in the other tests. The recorded bounds show both how many draws were taken
// and which kind.
TEST_F(BattleUnitTest, DrawsOnlyWhatTheRulesAsk)
{
    auto peasants = Make(Peasant, 10, attacker);
    auto goblins = Make(Goblin, 10, defender);
    EXPECT_EQ(dice.bounds, (std::vector<int>{100, 100})) << "one morale roll each at creation";

    // Drops the creation rolls, so that only the draws of the attack are left to count.
    dice.bounds.clear();
    peasants->Attack(*goblins, 0, 1, 0, LuckResult::None);
    EXPECT_TRUE(dice.bounds.empty()) << "fixed damage: no roll";

    goblins->Attack(*peasants, 0, 1, 0, LuckResult::None);
    ASSERT_EQ(dice.bounds.size(), 1u);
    EXPECT_GT(dice.bounds[0], 1) << "a roll between low and high";

    dice.bounds.clear();
    // No luck or morale is set on the defender, yet each roll still takes its draw of 100: one for
    // luck, one for the morale of the new round.
    EXPECT_EQ(goblins->RollLuck(), LuckResult::None);
    goblins->StartRound();
    EXPECT_EQ(dice.bounds, (std::vector<int>{100, 100}));

    // Only a half-destroyer draws its 1-in-10, after its damage roll.
    auto genies = Make(Genie, 2, attacker);
    // The genies' own morale roll at creation is cleared here, which leaves the damage roll at
    // index 0 and the half-destroying roll at index 1.
    dice.bounds.clear();
    genies->Attack(*goblins, 0, 1, 0, LuckResult::None);
    ASSERT_EQ(dice.bounds.size(), 2u);
    EXPECT_EQ(dice.bounds[1], 10);
}

TEST_F(BattleUnitTest, MoraleAndLuckDraws)
{
    // Each point is worth 5 in 100. Morale 3 succeeds on draws 0 to 14, so 14 acts again and 15
    // does not; luck -2 turns bad on 0 to 9, so 9 is bad and 10 is nothing.
    attacker.Stats()[StatMorale] = 3;
    attacker.Stats()[StatLuck] = -2;
    dice.Script({14});
    auto brave = Make(Peasant, 1, attacker);
    EXPECT_EQ(brave->GetMoraleResult(), MoraleResult::ActsAgain);
    // StartRound rolls morale afresh and replaces the result from creation.
    dice.Script({15});
    brave->StartRound();
    EXPECT_EQ(brave->GetMoraleResult(), MoraleResult::Normal);
    dice.Script({9, 10});
    EXPECT_EQ(brave->RollLuck(), LuckResult::Bad);
    EXPECT_EQ(brave->RollLuck(), LuckResult::None);

    // An undead stack's morale is 0: its draw is still taken and changes nothing.
    dice.bounds.clear();
    // A draw of 0 would give a living stack of this side high morale, so a Normal result can only
    // come from the undead's morale of 0.
    dice.Script({0});
    auto undead = Make(Skeleton, 1, attacker);
    EXPECT_EQ(undead->Morale(), 0);
    EXPECT_EQ(undead->GetMoraleResult(), MoraleResult::Normal);
    EXPECT_EQ(dice.bounds.size(), 1u);
}

// Half is rounded up: 5 genies lose 3, 2 lose 1, and a single one dies, which ends the stack.
TEST_F(BattleUnitTest, KillHalf)
{
    struct Row {
        int32_t count;
        int32_t killed;
        bool gone;
    } rows[] = {{1, 1, true}, {5, 3, false}, {2, 1, false}};
    for (const Row& row : rows) {
        auto genies = Make(Genie, row.count, defender);
        // A wounded top creature tells the two hit point answers apart: a stack wiped out reports
        // the 30 it had left, while a survivor reports full creatures, as in 3 * 50 = 150 for five
        // genies.
        genies->topHitPoints = 30;
        int32_t hitPoints = -1;
        EXPECT_EQ(genies->KillHalf(hitPoints), row.killed) << row.count;
        EXPECT_EQ(genies->IsGone(), row.gone) << row.count;
        EXPECT_EQ(genies->count, row.count - row.killed);
        EXPECT_EQ(genies->Losses(), row.killed);
        EXPECT_EQ(hitPoints, row.gone ? 30 : row.killed * 50) << row.count;
    }
    EXPECT_EQ(log.floating.back(), "HALF");
}

// Three trolls hold 3 * 40 = 120 hit points. Damage of 40 kills exactly one and leaves the next
// one whole, 41 carries 1 over to it, and 39 leaves the first alive with 1.
TEST_F(BattleUnitTest, DamageAtAndAboveTheTotal)
{
    struct Row {
        int32_t damage;
        int32_t counted;
        int32_t killed;
        int32_t left;
        int32_t top;
    } rows[] = {
        {39, 39, 0, 3, 1},   {40, 40, 1, 2, 40},  {41, 41, 1, 2, 39},
        {120, 120, 3, 0, 0}, {500, 120, 3, 0, 0}, {-7, 0, 0, 3, 40},
    };
    for (const Row& row : rows) {
        auto trolls = Make(Troll, 3, defender);
        // TakeDamage writes the damage that counted back into its argument, 120 for a blow of 500
        // and 0 for -7, so it needs a copy of the row's value.
        int32_t damage = row.damage;
        EXPECT_EQ(trolls->TakeDamage(damage), row.killed) << row.damage;
        EXPECT_EQ(damage, row.counted) << row.damage;
        EXPECT_EQ(trolls->count, row.left) << row.damage;
        EXPECT_EQ(trolls->topHitPoints, row.top) << row.damage;
        EXPECT_EQ(trolls->IsGone(), row.left == 0) << row.damage;
    }
    // These two checks depend on the row order. The last row, -7, kills nobody and adds no
    // casualty line, so the last line is still that of the 500 row, while the floating 0 is its
    // own.
    EXPECT_EQ(log.lines.back(), "#FAAA#S0--- 3 Trolls perish.");
    EXPECT_EQ(log.floating.back(), "0");
}

TEST_F(BattleUnitTest, AttackCountsDamageAndLogs)
{
    attacker.Stats()[StatAttack] = 29;  // 30 v 3: factor 3.0
    auto peasants = Make(Peasant, 10, attacker);
    auto trolls = Make(Troll, 1, defender);
    // Ten peasants at 1 damage times 3.0 make 30, and good luck doubles that to 60.
    peasants->Attack(*trolls, 0, 1, 0, LuckResult::Good);
    EXPECT_EQ(attacker.DamageTotal(), 40) << "60 lowered to what the troll had";
    EXPECT_TRUE(trolls->IsGone());
    // The log names the full blow of 60, while the side's total takes only the 40 that the troll
    // could lose.
    EXPECT_EQ(log.lines.front(), "#S0#FF99The Peasants do 60 damage.");
}

TEST_F(BattleUnitTest, ShooterInMeleeIsHalvedEvenWithoutShots)
{
    auto archers = Make(Archer, 10, attacker);
    auto peasants = Make(Peasant, 10, defender);
    // Taken before any shot as the yardstick; the last call differs from it only in the ranged
    // flag, so the comparison shows the hand-to-hand penalty alone.
    const int32_t ranged = archers->Damage(*peasants, 3, true, 1, 0);
    archers->Attack(*peasants, AttackRanged, 1, 0, LuckResult::None);
    EXPECT_EQ(archers->Shots(), 23);
    // The extra flag makes this second ranged attack free, so the count stays where the first
    // attack left it.
    archers->Attack(*peasants, AttackRanged | AttackUsesNoShot, 1, 0, LuckResult::None);
    EXPECT_EQ(archers->Shots(), 23);
    EXPECT_EQ(archers->Damage(*peasants, 3, false, 1, 0), ranged / 2);
}

// Four targets die in each row. Vampires stand at 9 after their wound and get back to 10 only from
// peasants; ghosts go from 10 to 14 from peasants and gain nothing from skeletons.
TEST_F(BattleUnitTest, LifeDrainAndGhostsOnlyFromTheLiving)
{
    attacker.Stats()[StatAttack] = 20;
    struct Row {
        CreatureId attackerKind;
        CreatureId targetKind;
        int32_t expectedCount;
    } rows[] = {
        {Vampire, Peasant, 10}, {Vampire, Skeleton, 9}, {Vampire, Gargoyle, 9},
        {Ghost, Peasant, 14},   {Ghost, Skeleton, 10},
    };
    for (const Row& row : rows) {
        auto attackers = Make(row.attackerKind, 10, attacker);
        int32_t wound = attackers->FullHitPoints();  // one creature's worth down
        attackers->TakeDamage(wound);
        if (row.attackerKind == Ghost) {
            // Ghosts start the row whole again, with losses to make up.
            attackers->topHitPoints = attackers->FullHitPoints();
            // Setting the count directly leaves the recorded loss of 1 in place. The ghosts raised
            // from peasants make up for it, those who fight skeletons keep it.
            attackers->count = 10;
        }
        auto targets = Make(row.targetKind, 4, defender);
        targets->topHitPoints = 1;
        // The bonus cancels the creature's own hit points down to 1, so that every target dies
        // whatever its kind.
        targets->stats[StatHitPointBonus] = -targets->Record().hitPoints + 1;  // 1 hit point each
        attackers->damageMode = 1;  // fixed at the maximum: no roll
        attackers->Attack(*targets, 0, 1, 0, LuckResult::None);
        EXPECT_EQ(attackers->count, row.expectedCount) << row.attackerKind << " v " << row.targetKind;
        if (row.attackerKind == Ghost) {
            EXPECT_EQ(attackers->Losses(), row.targetKind == Peasant ? 0 : 1);
        }
    }
}

TEST_F(BattleUnitTest, RegenerationAtEachRound)
{
    // The wound of 25 leaves the top troll at 40 - 25 = 15, and the round start fills it up again.
    auto trolls = Make(Troll, 2, defender);
    int32_t damage = 25;
    trolls->TakeDamage(damage);
    EXPECT_EQ(trolls->topHitPoints, 15);
    trolls->StartRound();
    EXPECT_EQ(trolls->topHitPoints, 40);
    // Exactly the two healed trolls, 2 * 40, so the stack is gone when the next round starts and
    // regeneration must not touch it.
    damage = 80;
    trolls->TakeDamage(damage);
    trolls->StartRound();
    EXPECT_EQ(trolls->topHitPoints, 0) << "a gone stack stays without hit points";
}

// Three vampires left after 80 damage hold 120 hit points; 30 more make 150, which is a fourth
// creature with 30. A gone stack needs more than one creature's 40, so 40 restores nobody and 41
// restores one.
TEST_F(BattleUnitTest, ResurrectAndRestorableCountAgree)
{
    struct Row {
        int32_t damage;  // taken first, from 5 vampires of 40
        int32_t hitPoints;
        int32_t restored;
        int32_t count;
        bool gone;
    } rows[] = {
        {80, 30, 1, 4, false},  // one creature more, the top one wounded
        {80, 500, 2, 5, false},  // held to the first count
        {200, 40, 0, 0, true},  // a gone stack given one creature's worth stays gone
        {200, 30, 0, 0, true},  {200, 41, 1, 1, false},
    };
    for (const Row& row : rows) {
        auto vampires = Make(Vampire, 5, attacker);
        int32_t damage = row.damage;
        vampires->TakeDamage(damage);
        // Asked before Resurrect, because it foretells the result from the stack's present state;
        // both have to give the same number.
        EXPECT_EQ(vampires->RestorableCount(row.hitPoints), row.restored) << row.damage << "/" << row.hitPoints;
        EXPECT_EQ(vampires->Resurrect(row.hitPoints), row.restored) << row.damage << "/" << row.hitPoints;
        EXPECT_EQ(vampires->count, row.count);
        EXPECT_EQ(vampires->IsGone(), row.gone);
        if (row.gone) {
            EXPECT_EQ(vampires->topHitPoints, 0);
        }
        EXPECT_LE(vampires->topHitPoints, 40);
    }
}

// The 3 points are taken on entering the moat and given back on leaving it. A step between two
// moat cells changes nothing, or a walk along the moat would wear the defence down.
TEST_F(BattleUnitTest, MoatTakesDefenceOnce)
{
    auto peasants = Make(Peasant, 1, attacker);
    // The moat is marked in the stack's own cell map, which SetCell consults, so it has to be
    // there before the stack moves.
    peasants->CellMap().At(3, 5) = CellMoat;
    peasants->CellMap().At(4, 5) = CellMoat;
    const int32_t defence = peasants->stats[StatDefence];
    peasants->SetCell({3, 5});
    EXPECT_EQ(peasants->stats[StatDefence], defence - 3);
    peasants->SetCell({4, 5});
    EXPECT_EQ(peasants->stats[StatDefence], defence - 3);
    EXPECT_TRUE(peasants->InMoat());
    peasants->SetCell({5, 5});
    EXPECT_EQ(peasants->stats[StatDefence], defence);
    EXPECT_FALSE(peasants->InMoat());
}

TEST_F(BattleUnitTest, EffectsAddedRenewedExpiredReverted)
{
    std::unique_ptr<Spell> spell = CreateSpell(2);  // Haste: speed
    // A borrowed view of the spell, valid as long as the owning pointer above lives.
    const auto* haste = QueryAs<CombatSpell>(spell.get());
    ASSERT_NE(haste, nullptr);
    auto peasants = Make(Peasant, 1, attacker);
    const int32_t speed = peasants->Speed();

    NoHeroCaster caster(battle);
    ASSERT_TRUE(haste->Apply(caster, *peasants));
    EXPECT_EQ(peasants->Speed(), speed + 3);
    EXPECT_EQ(peasants->EffectBalance(), 1);
    peasants->StartRound();
    EXPECT_TRUE(peasants->effects.empty()) << "an effect of no rounds ends at the next round start";
    EXPECT_EQ(peasants->Speed(), speed);

    // AddEffect only records the rounds and the amount to take back, so the test raises the speed
    // itself; otherwise the expiry would leave the stack 3 slower than it began.
    EXPECT_TRUE(haste->AddEffect(*peasants, 2, 3));
    peasants->stats[StatSpeedBonus] += 3;
    EXPECT_FALSE(haste->AddEffect(*peasants, 3, 3)) << "renewed, not stacked";
    ASSERT_EQ(peasants->effects.size(), 1u);
    // The renewal replaces the 2 rounds with 3, so the effect outlasts two round starts and ends
    // at the third.
    EXPECT_EQ(peasants->effects[0].rounds, 3);
    peasants->StartRound();
    peasants->StartRound();
    EXPECT_EQ(peasants->Speed(), speed + 3);
    peasants->StartRound();
    EXPECT_EQ(peasants->Speed(), speed);
    // Apply raised the balance to 1 and the first expiry brought it to 0. AddEffect alone does not
    // count, so the second expiry takes it to -1.
    EXPECT_EQ(peasants->EffectBalance(), -1);

    EXPECT_TRUE(haste->AddEffect(*peasants, PermanentEffect, 0));
    for (int i = 0; i < 5; ++i)
        peasants->StartRound();
    EXPECT_EQ(peasants->effects.size(), 1u);
}

TEST_F(BattleUnitTest, DefendBonusLastsTheRound)
{
    auto trolls = Make(Troll, 1, defender);  // defence 6
    trolls->Defend();
    EXPECT_EQ(trolls->DefendBonus(), 2);
    EXPECT_EQ(trolls->DefenseSkill(), 8);
    // The new round drops the bonus of 2, and the skill falls from 8 back to 6.
    trolls->StartRound();
    EXPECT_EQ(trolls->DefenseSkill(), 6);
}

// Fifty damage kills one troll and wounds the next, and the army gets the 2 survivors as a plain
// count. The peasants' slot is emptied.
TEST_F(BattleUnitTest, WriteBack)
{
    Army army;
    army.SetSlot(0, Troll, 3);
    army.SetSlot(2, Peasant, 5);
    auto trolls = Make(Troll, 3, defender, 0);
    auto peasants = Make(Peasant, 5, defender, 2);
    // Slot -1 marks a stack that came from no army slot; writing it back must leave the army
    // alone, which the final stack count confirms.
    auto summoned = std::make_unique<BattleUnit>(CreatureStack{Goblin, 9}, -1, defender, log, battle, 0);
    int32_t damage = 50;
    trolls->TakeDamage(damage);
    damage = 100;
    peasants->TakeDamage(damage);
    trolls->WriteBack(army);
    peasants->WriteBack(army);
    summoned->WriteBack(army);
    EXPECT_EQ(army[0], (CreatureStack{Troll, 2}));
    EXPECT_TRUE(army[2].IsEmpty());
    EXPECT_EQ(army.StackCount(), 1);
}

// The answer names the cell for the head and the way to face; the tail of a two-cell stack lies
// behind it, so facing left at {7, 4} puts the tail at {8, 4}, away from the target.
TEST_F(BattleUnitTest, AttackPositionsForCornerSectors)
{
    auto nomads = Make(37, 1, attacker);  // two cells, facing right
    nomads->SetCell({1, 5});
    Point out;
    int32_t facing = -1;
    nomads->AttackPosition({6, 4}, 4, out, facing);
    EXPECT_EQ(out, (Point{7, 4}));
    EXPECT_EQ(facing, FacingLeft);
    nomads->AttackPosition({6, 4}, 10, out, facing);
    EXPECT_EQ(out, (Point{5, 4}));
    EXPECT_EQ(facing, FacingRight);
    nomads->AttackPosition({6, 4}, 1, out, facing);
    EXPECT_EQ(out, (Point{7, 3}));
    EXPECT_EQ(facing, FacingRight);
    // Sector 3: the upper-right cell, facing right when the tail fits on a free cell there.
    nomads->AttackPosition({6, 4}, 3, out, facing);
    EXPECT_EQ(out, (Point{7, 3}));
    EXPECT_EQ(facing, FacingRight);
    // Facing right at {7, 3} needs {6, 3} for the tail. Once that cell is blocked the stack has to
    // face left instead.
    nomads->CellMap().At(6, 3) = CellBlocked;
    nomads->AttackPosition({6, 4}, 3, out, facing);
    EXPECT_EQ(facing, FacingLeft);
}

}  // namespace
