// The combat AI's choices: the worth of a shot, a blow and a turret's target, the weighed value of a
// stack, what the acting stack does, a computer hero's retreat and its spells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ai/CombatAi.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatSides.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "tests/ai/AiTestSupport.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

constexpr CreatureId Sprite = 24;
constexpr CreatureId Plague = 35;

constexpr int32_t MagicArrow = 0;
constexpr int32_t Fireball = 28;
constexpr int32_t AirElemental = 11;

const CombatSpell& SpellOf(int32_t id)
{
    return *QueryAs<CombatSpell>(SpellObjects().At(id));
}

using AiBattle = BattleFixture;

TEST_F(AiBattle, ShotValuesByReachShotDivisorShootersAndFlyers)
{
    // The archers shoot from (0, 5); every target 10 strong, 12 cells away unless moved.
    Start({{Archer, 5}}, {{Peasant, 10}, {Archer, 10}, {Pegasus, 10}, {Pikeman, 10}});
    D(3).SetCell({3, 5});  // three cells off: its speed of 5 reaches the archers
    D(2).SetCell({6, 6});  // within the pegasi's 9
    struct Row {
        size_t target;
        int32_t divisor;
        int32_t value;
    } rows[] = {
        {0, 1, 10 * 5},  // a full-damage shot
        {0, 2, 0},  // half damage, harmless walker: nothing
        {1, 1, 10 * (5 + 3)},  // a shooter with shots left
        {2, 2, 10 * (1 + 1)},  // a flyer, fast enough to come over
        {3, 2, 10 * 1},  // within its reach
    };
    for (const Row& row : rows)
        EXPECT_EQ(CombatAi::ShootTargetValue(A(0), ShotTarget{row.divisor, D(row.target).cell}, D(row.target)),
                  row.value)
            << "target " << row.target << " divisor " << row.divisor;
}

TEST_F(AiBattle, MeleeValuesByWhatTheTargetDoesAndTheAttackersGifts)
{
    Start({{Pikeman, 1}, {Vampire, 1}, {Ghost, 1}, {Cavalry, 1}, {Sprite, 1}},
          {{Archer, 10}, {Plague, 10}, {Pegasus, 10}, {Peasant, 10}, {Skeleton, 10}, {Gargoyle, 10}});
    D(3).CountRetaliation();  // the peasants have struck back already this round
    A(3).SetCell({2, 5});
    D(3).SetCell({8, 5});  // six cells from the cavalry: 25 percent
    D(0).SetCell({12, 5});  // ten cells: 45 percent
    D(2).SetCell({3, 5});  // next to it: no bonus
    struct Row {
        size_t attacker;
        size_t target;
        int32_t value;
    } rows[] = {
        {0, 0, 20 * 10},  // a walking shooter
        {0, 1, 30 * 10},  // a flying shooter
        {0, 2, 10 * 10},  // a flyer
        {0, 3, 15 * 10},  // cannot strike back
        {4, 3, 0},  // ... which a stack never struck back at does not care about
        {1, 3, 20 * 10},  // life drain on the living (a vampire fears no strike back)
        {1, 4, 0},  // not on the undead
        {2, 3, (15 + 62 - 6 * 1) * 10},  // ghosts from level-1 peasants
        {2, 5, 10 * 10},  // not from the lifeless: a flyer's worth only
        {3, 3, 10 * (15 + 25 / 3)},  // a charge adds a third of its distance bonus: 230
        {3, 0, 10 * (20 + 45 / 3)},  // ... to a shooter's full worth
        {3, 2, 10 * 10},  // ... and a flyer's, with nothing to add next to it
    };
    for (const Row& row : rows)
        EXPECT_EQ(CombatAi::MeleeTargetValue(A(row.attacker), D(row.target)), row.value)
            << "attacker " << row.attacker << " target " << row.target;
}

TEST_F(AiBattle, AdjustedValueWeighsShootersFlyersAndTheDisabled)
{
    Start({{Pikeman, 1}, {Archer, 1}, {Pegasus, 1}, {Plague, 1}, {Pikeman, 1}}, {{Peasant, 1}});
    A(4).disabled = 1;
    EXPECT_EQ(A(0).AdjustedValue(100), 100);
    EXPECT_EQ(A(1).AdjustedValue(100), 150);
    EXPECT_EQ(A(2).AdjustedValue(100), 125);
    EXPECT_EQ(A(3).AdjustedValue(100), 187);  // 150, then 150 + 37
    EXPECT_EQ(A(4).AdjustedValue(100), 25);
    EXPECT_EQ(A(0).AdjustedValue(-7), -7);
}

TEST_F(AiBattle, TheTurretShootsFlyersShootersAndStacksInsideTheWallsFirst)
{
    Start({{Pikeman, 1}, {Archer, 1}, {Pegasus, 1}, {Pikeman, 1}}, {{Peasant, 1}});
    // Scores: pikemen 1, archers 1 + 3, pegasi 3; pikemen inside (column 6 on row 5) 1 + 4.
    EXPECT_EQ(CombatAi::ChooseSiegeTarget(battle), &A(1));
    A(3).SetCell({6, 5});
    EXPECT_EQ(CombatAi::ChooseSiegeTarget(battle), &A(3));
    A(0).SetCell({8, 0});  // at its row's wall column: 1 + 4, not better than the first of five
    EXPECT_EQ(CombatAi::ChooseSiegeTarget(battle), &A(0));
    for (size_t i = 0; i < 4; ++i) {
        int32_t damage = 1000;
        A(i).TakeDamage(damage);
    }
    EXPECT_EQ(CombatAi::ChooseSiegeTarget(battle), nullptr);
}

TEST_F(AiBattle, AShooterFacingTwoEqualTargetsShootsTheFirst)
{
    Start({{Archer, 5}}, {{Peasant, 10}, {Peasant, 10}});
    while (battle.ActingStack() != &A(0))
        ASSERT_TRUE(battle.NextTurn());
    ASSERT_EQ(A(0).ShotTargets().size(), 2u);
    const int32_t before = D(0).count;
    EXPECT_TRUE(CombatAi::ChooseAction(battle));
    RunEvents();
    EXPECT_LT(D(0).count, before);
    EXPECT_EQ(D(1).count, 10);
}

TEST_F(AiBattle, AStackOnlyApproachingWaitsFirstThenMoves)
{
    battle.SetAuto(true);
    Start({{Peasant, 5}}, {{Peasant, 5}});
    while (battle.ActingStack() != &A(0))
        ASSERT_TRUE(battle.NextTurn());
    ASSERT_TRUE(A(0).MeleeTargets().empty());
    ASSERT_FALSE(A(0).ApproachTargets().empty());
    EXPECT_FALSE(CombatAi::ChooseAction(battle)) << "it waits";
    EXPECT_TRUE(A(0).Waited());
    EXPECT_FALSE(battle.EventsQueued());
    while (battle.ActingStack() != &A(0))
        ASSERT_TRUE(battle.NextTurn());
    const Point from = A(0).cell;
    EXPECT_TRUE(CombatAi::ChooseAction(battle)) << "it moves";
    RunEvents();
    EXPECT_GT(A(0).cell.x, from.x);
}

TEST_F(AiBattle, WithNothingToReachAStackWaitsThenDefends)
{
    battle.SetAuto(true);
    Start({{Peasant, 5}}, {{Peasant, 5}});
    for (int y = 0; y < BattleFieldHeight; ++y)
        battle.Grid().At(6, y) = CellBlocked;
    battle.ComputeReach();
    while (battle.ActingStack() != &A(0))
        ASSERT_TRUE(battle.NextTurn());
    ASSERT_TRUE(A(0).ApproachTargets().empty() && A(0).MeleeTargets().empty() && A(0).ShotTargets().empty());
    EXPECT_FALSE(CombatAi::ChooseAction(battle));
    EXPECT_TRUE(A(0).Waited());
    while (battle.ActingStack() != &A(0))
        ASSERT_TRUE(battle.NextTurn());
    ASSERT_EQ(battle.Round(), 1);
    ASSERT_FALSE(battle.CurrentCanWait());
    log.lines.clear();
    EXPECT_FALSE(CombatAi::ChooseAction(battle)) << "defending outside the moat queues nothing";
    EXPECT_FALSE(battle.EventsQueued());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "#S0#FF99The Peasants take a defensive stance and gain +1 defense skill.");
}

// Walkers of one and two cells on both sides, every stack played by the computer, the sides starting on
// each other's edge with their backs to the enemy: each walk the computer asks for ends on the cell and
// in the facing it asked for, with no turn back after its last step.
TEST_F(AiBattle, EveryComputerWalkEndsInTheFacingItAskedFor)
{
    constexpr CreatureId WhiteWolf = 13;
    constexpr CreatureId Hydra = 22;
    constexpr CreatureId Ogre = 9;
    battle.SetAuto(true);
    Start({{Hydra, 3}, {Peasant, 30}, {Pikeman, 8}, {WhiteWolf, 3}},
          {{Hydra, 3}, {Goblin, 30}, {Ogre, 4}, {WhiteWolf, 3}});
    for (size_t i = 0; i < battle.AttackerArmy().Size(); ++i)
        A(i).SetCell({12, A(i).cell.y});
    for (size_t i = 0; i < battle.DefenderArmy().Size(); ++i)
        D(i).SetCell({0, D(i).cell.y});
    battle.ComputeReach();
    int walks = 0;
    int walksEndingTurned = 0;
    for (int turn = 0; turn < 400 && battle.Outcome() == 0; ++turn) {
        BattleUnit* s = battle.ActingStack();
        Point asked;
        int32_t askedFacing = 0;
        const bool mayWalk = s != nullptr && s->ShotTargets().empty() && s->MeleeTargets().empty() &&
            !battle.CurrentCanWait() && CombatAi::ApproachMove(battle, *s, asked, askedFacing);
        const int32_t facingBefore = s != nullptr ? s->Facing() : 0;
        if (!CombatAi::ChooseAction(battle))
            continue;  // it waited or defended: the turn has moved on
        bool walked = false;
        int turnsAfterLastStep = 0;  // the acting stack's own
        for (const auto& e : battle.Events()) {
            if (auto* move = QueryAs<MoveEvent>(e.get()); move != nullptr && &move->Stack() == s) {
                walked = true;
                turnsAfterLastStep = 0;
            } else if (auto* turnAround = QueryAs<TurnAroundEvent>(e.get());
                       turnAround != nullptr && &turnAround->Stack() == s) {
                ++turnsAfterLastStep;
            }
        }
        RunEvents();
        if (mayWalk && walked) {
            ++walks;
            walksEndingTurned += askedFacing != facingBefore ? 1 : 0;
            EXPECT_LE(turnsAfterLastStep, 1) << "turn " << turn;
            if (!s->IsGone()) {
                EXPECT_EQ(s->cell, asked) << "turn " << turn;
                EXPECT_EQ(s->Facing(), askedFacing) << "turn " << turn;
            }
        }
        if (battle.Outcome() != 0)
            break;
        ASSERT_TRUE(battle.NextTurn());
    }
    EXPECT_NE(battle.Outcome(), 0) << "the battle was fought out";
    EXPECT_GT(walks, 4);
    EXPECT_GT(walksEndingTurned, 0) << "some walks asked for the other facing";
}

// A computer kingdom's hero (red) at war with blue's, with a castle of red's to go to.
class AiHeroBattle : public ::testing::Test {
protected:
    AiHeroBattle()
    {
        dice.fallback = 99;
        red = &w.AddPlayer(0, Player::KindComputer);
        blue = &w.AddPlayer(1, Player::KindComputer);
        castle = &w.AddCastle(0, 1, 0, {10, 10});
        redHero = &w.PlaceArmedHero(*red, {2, 2}, Knight, Pikeman, 10);
        blueHero = &w.PlaceArmedHero(*blue, {3, 2}, Knight, Peasant, 10);
        w.world.Begin(0, true);
        w.RevealAll();
    }
    void Start()
    {
        attacker = std::make_unique<HeroParticipant>(*redHero, AttackerSide);
        defender = std::make_unique<HeroParticipant>(*blueHero, DefenderSide);
        battle.Setup(*attacker, *defender, nullptr);
        battle.NewRound();
        battle.EnsureTurn();
        battle.ComputeReach();
        while (&battle.Turns().Current()->Participant() != attacker.get())
            battle.NextTurn();
    }

    ScriptedRandom dice;
    ScopedBattleRandom installed{dice};
    AiWorld w{16, 16};
    Player* red = nullptr;
    Player* blue = nullptr;
    Castle* castle = nullptr;
    Hero* redHero = nullptr;
    Hero* blueHero = nullptr;
    std::unique_ptr<HeroParticipant> attacker;
    std::unique_ptr<HeroParticipant> defender;
    RecordingLog log;
    Battle battle{log};
};

TEST_F(AiHeroBattle, AHeroRetreatsAtAFifthOfTheEnemysStrengthAndFightsOnWithOneCreatureMore)
{
    // Ten pikemen (250 each) against fifty of them: exactly a fifth.
    blueHero->GetArmy().SetSlot(0, Pikeman, 50);
    Start();
    BattleResult result;
    EXPECT_FALSE(CombatAi::CheckRetreat(battle, result));
    EXPECT_EQ(result.outcome, DefenderWon);
    EXPECT_EQ(result.ending, BattleEnding::Retreated);
    EXPECT_EQ(result.castle, castle);

    // A peasant more and it stays.
    redHero->GetArmy().SetSlot(1, Peasant, 1);
    Battle second{log};
    attacker = std::make_unique<HeroParticipant>(*redHero, AttackerSide);
    defender = std::make_unique<HeroParticipant>(*blueHero, DefenderSide);
    second.Setup(*attacker, *defender, nullptr);
    second.NewRound();
    second.EnsureTurn();
    while (&second.Turns().Current()->Participant() != attacker.get())
        second.NextTurn();
    BattleResult stays;
    EXPECT_TRUE(CombatAi::CheckRetreat(second, stays));
    EXPECT_EQ(stays.outcome, 0);
}

TEST_F(AiHeroBattle, NoRetreatFromACastle)
{
    blueHero->GetArmy().SetSlot(0, Pikeman, 500);
    ASSERT_TRUE(w.world.MoveHero(redHero->Position(), castle->Position()));
    Start();
    BattleResult result;
    EXPECT_TRUE(CombatAi::CheckRetreat(battle, result));
}

TEST_F(AiHeroBattle, NoRetreatWhenEitherHeroWearsTheNoRetreatArtifact)
{
    blueHero->GetArmy().SetSlot(0, Pikeman, 500);
    const uint16_t shackles = w.AddBonusArtifact(0, 1, StatAttack, 0, NoRetreatArtifactType);
    ASSERT_TRUE(blueHero->Artifacts().EquipFree(shackles));
    Start();
    BattleResult result;
    EXPECT_TRUE(CombatAi::CheckRetreat(battle, result));
}

TEST_F(AiHeroBattle, NoRetreatWithoutACastleToGoTo)
{
    blueHero->GetArmy().SetSlot(0, Pikeman, 500);
    w.PlaceArmedHero(*red, castle->Position(), Knight, Peasant, 1);  // the only castle is taken
    Start();
    BattleResult result;
    EXPECT_TRUE(CombatAi::CheckRetreat(battle, result));
}

// Spells of a hero leading the attacker.
class AiSpells : public BattleFixture {
protected:
    AiSpells()
    {
        hero = model.MakeHero();
        hero->SetSpellPoints(100);
        attacker.hero = hero.get();
    }
    void Begin(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders)
    {
        Start(std::move(attackers), std::move(defenders));
        while (&battle.Turns().Current()->Participant() != &attacker)
            ASSERT_TRUE(battle.NextTurn());
        context.hero = hero.get();
        context.participant = &attacker;
        context.ownStrength = battle.AttackerArmy().Strength();
        context.enemyStrength = battle.DefenderArmy().Strength();
    }
    bool SpellQueued() const { return !battle.Events().empty() && QueryAs<SpellEvent>(battle.Events().front().get()); }

    ModelWorld model;
    std::unique_ptr<Hero> hero;
    SpellContext context;
};

TEST_F(AiSpells, ADamageSpellHurtingOwnStacksCountsThemTenfold)
{
    Begin({{Pikeman, 10}}, {{Pikeman, 10}, {Pikeman, 10}});
    context.spell = &SpellOf(MagicArrow);
    const int32_t one = CombatAi::DamageSpellValue({&D(0)}, context);
    EXPECT_EQ(one, 10) << "spell power 1 x 10";
    EXPECT_EQ(CombatAi::DamageSpellValue({&D(0), &D(1)}, context), 2 * one);
    EXPECT_EQ(CombatAi::DamageSpellValue({&A(0)}, context), 0);
    EXPECT_EQ(CombatAi::DamageSpellValue({&D(0), &A(0)}, context), 0) << "an own stack worth what it hits";
    D(1).count = 1;
    D(1).topHitPoints = 4;
    EXPECT_EQ(CombatAi::DamageSpellValue({&D(1)}, context), 4) << "no more than the stack's hit points";
}

TEST_F(AiSpells, ASummonIsWorthNothingToASideMoreThanTwiceAsStrong)
{
    Begin({{Pikeman, 10}}, {{Pikeman, 10}});
    context.spell = &SpellOf(AirElemental);
    const int32_t full = SpellOf(AirElemental).EffectValueB(*hero) * CreatureOf(42).hitPoints;
    struct Row {
        int64_t own;
        int64_t enemy;
        int32_t value;
    } rows[] = {{100, 100, full}, {100, 200, full}, {150, 100, full / 4}, {200, 100, full / 4}, {201, 100, 0}};
    for (const Row& row : rows) {
        context.ownStrength = row.own;
        context.enemyStrength = row.enemy;
        EXPECT_EQ(CombatAi::SummonValue({}, context), row.value) << row.own << " v " << row.enemy;
    }
}

TEST_F(AiSpells, TheHeroCastsItsBestSpellOncePerRoundAndNeverUnderTheNoMagicArtifact)
{
    hero->LearnSpell(MagicArrow);
    Begin({{Pikeman, 10}}, {{Pikeman, 10}});
    attacker.SetCastThisRound(true);
    EXPECT_FALSE(CombatAi::ChooseSpell(battle));
    attacker.SetCastThisRound(false);

    const uint16_t charm = model.AddBonusArtifact(0, 1, StatAttack, 0, NoMagicArtifactType);
    ASSERT_TRUE(hero->Artifacts().EquipFree(charm));
    EXPECT_FALSE(CombatAi::ChooseSpell(battle));
    EXPECT_FALSE(battle.EventsQueued());
    std::vector<uint16_t> taken;
    hero->Artifacts().TakeAll(taken);

    hero->SetSpellPoints(SpellOf(MagicArrow).Info().cost - 1);
    EXPECT_FALSE(CombatAi::ChooseSpell(battle)) << "too little mana";
    hero->SetSpellPoints(100);
    EXPECT_TRUE(CombatAi::ChooseSpell(battle));
    ASSERT_TRUE(SpellQueued());
    EXPECT_EQ(QueryAs<SpellEvent>(battle.Events().front().get())->Affected(), std::vector<BattleUnit*>{&D(0)});
}

TEST_F(AiSpells, NothingIsCastOutsideAStacksTurn)
{
    hero->LearnSpell(MagicArrow);
    // A battle not yet set up has no turn at all.
    Battle idle{log};
    EXPECT_FALSE(CombatAi::ChooseSpell(idle));
    EXPECT_FALSE(idle.EventsQueued());

    // A caster's own turn is not a stack's: the hero waits for one of its stacks to act.
    Begin({{Pikeman, 10}}, {{Pikeman, 10}});
    battle.Turns().SetInterrupting(std::make_unique<SpellCasterTurn>(attacker, battle));
    EXPECT_FALSE(CombatAi::ChooseSpell(battle));
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_EQ(hero->SpellPoints(), 100);
    EXPECT_TRUE(hero->RecentSpells().empty());

    battle.Turns().SetInterrupting(nullptr);
    EXPECT_TRUE(CombatAi::ChooseSpell(battle)) << "the stack's own turn casts";
}

TEST_F(AiSpells, ASpellTheBattleRefusesLeavesTheHeroAndTheStacksAsTheyWere)
{
    // The defending hero summons for a side with nothing left against no one; the battle has no
    // attacking stack to hang a summoning on, so it refuses the cast the hero chose.
    hero->LearnSpell(AirElemental);
    attacker.hero = nullptr;
    defender.hero = hero.get();
    Start({}, {{Pikeman, 10}});
    ASSERT_NE(QueryAs<UnitTurn>(battle.Turns().Current()), nullptr);
    ASSERT_EQ(&battle.Turns().Current()->Participant(), &defender);
    D(0).count = 0;
    const Point cell = D(0).cell;
    EXPECT_FALSE(CombatAi::ChooseSpell(battle));
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_EQ(battle.Turns().Interrupting(), nullptr);
    EXPECT_EQ(hero->SpellPoints(), 100);
    EXPECT_TRUE(hero->RecentSpells().empty());
    EXPECT_FALSE(defender.CastThisRound());
    EXPECT_EQ(battle.AttackerArmy().Size(), 0u);
    ASSERT_EQ(battle.DefenderArmy().Size(), 1u);
    EXPECT_EQ(D(0).cell, cell);
}

TEST_F(AiSpells, AnAreaSpellWhoseBestCentreIsWorthNothingIsNotCast)
{
    hero->LearnSpell(Fireball);
    // Firebirds do not burn: every centre is worth nothing.
    Begin({{Pikeman, 10}}, {{29, 2}});
    EXPECT_FALSE(CombatAi::ChooseSpell(battle));
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_EQ(hero->SpellPoints(), 100);
}

TEST(CombatAiSpellCost, ASchoolLevelTakesTheSpellsLevelOff)
{
    // Fireball: level 2 (shown 3), cost 15.
    EXPECT_EQ(CombatAi::SpellCost(SpellOf(Fireball), 0), 15);
    EXPECT_EQ(CombatAi::SpellCost(SpellOf(Fireball), 1), 12);
    EXPECT_EQ(CombatAi::SpellCost(SpellOf(Fireball), 3), 12);
    EXPECT_EQ(CombatAi::SpellEvaluator(SpellOf(Fireball)), &CombatAi::DamageSpellValue);
    EXPECT_EQ(CombatAi::SpellEvaluator(SpellOf(2)), nullptr) << "haste is never the computer's";
}

}  // namespace
