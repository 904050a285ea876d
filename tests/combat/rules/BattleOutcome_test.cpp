// Who won, the winner's experience by what it beat and its own percentage, and the price of a surrender.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/model/heroes/Hero.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/TestCreatures.h"
#include "tests/support/VisitTestSupport.h"

namespace {

void Wipe(BattleArmy& army)
{
    for (const auto& stack : army.Stacks()) {
        int32_t damage = stack->TotalHitPoints();
        stack->TakeDamage(damage);
    }
}

TEST(BattleOutcome, TheDefenderIsTestedFirst)
{
    struct Row {
        bool attackerWiped;
        bool defenderWiped;
        int32_t outcome;
    } rows[] = {{false, false, 0}, {false, true, AttackerWon}, {true, false, DefenderWon}, {true, true, AttackerWon}};
    ScriptedRandom dice;
    ScopedBattleRandom installed(dice);
    for (const Row& row : rows) {
        RecordingLog log;
        Battle battle(log);
        TestSide a{0, 0};
        TestSide d{1};
        a.army.SetSlot(0, Peasant, 3);
        d.army.SetSlot(0, Peasant, 3);
        d.army.SetSlot(1, Peasant, 3);
        battle.Setup(a, d, nullptr);
        if (row.attackerWiped)
            Wipe(battle.AttackerArmy());
        if (row.defenderWiped)
            Wipe(battle.DefenderArmy());
        EXPECT_EQ(battle.Outcome(), row.outcome) << row.attackerWiped << row.defenderWiped;
    }
}

// A battle between two sides whose kinds, heroes and damage the rows choose.
class OutcomeTest : public ::testing::Test {
protected:
    Hero& LeveledHero(int32_t level)
    {
        heroes.push_back(w.MakeHero());
        Hero& hero = *heroes.back();
        hero.AddExperience(ExperienceForLevel(level) - hero.Experience());
        EXPECT_EQ(hero.Level(), level);
        return hero;
    }
    BattleResult Result(CombatParticipant& attacker, CombatParticipant& defender, int32_t outcome, BattleEnding ending)
    {
        RecordingLog log;
        Battle battle(log);
        battle.Setup(attacker, defender, nullptr);
        BattleResult result;
        result.outcome = outcome;
        result.ending = ending;
        battle.ComputeResult(result);
        return result;
    }

    ScriptedRandom dice;
    ScopedBattleRandom installed{dice};
    VisitWorld w;
    std::vector<std::unique_ptr<Hero>> heroes;
};

TEST_F(OutcomeTest, ExperienceByWhatWasBeatenAndTheWinnersPercentage)
{
    struct Row {
        ParticipantKind loserKind;
        int32_t loserLevel;  // 0: no hero
        BattleEnding ending;
        int32_t winnerPercent;
        int32_t damage;
        int32_t experience;
    } rows[] = {
        {ParticipantKind::Hero, 5, BattleEnding::FoughtOut, 0, 100, 100 + 2500},
        {ParticipantKind::Hero, 5, BattleEnding::Retreated, 0, 100, 100 + 1250},
        {ParticipantKind::Hero, 5, BattleEnding::Surrendered, 0, 100, 100},
        {ParticipantKind::Hero, 0, BattleEnding::FoughtOut, 10, 1234, 1357},
        {ParticipantKind::MapGuard, 0, BattleEnding::FoughtOut, 0, 321, 321},
        {ParticipantKind::MapItem, 0, BattleEnding::FoughtOut, 0, 321, 321},
        {ParticipantKind::MapEvent, 0, BattleEnding::FoughtOut, 0, 321, 321},
        {ParticipantKind::OwnableConstruction, 3, BattleEnding::FoughtOut, 0, 321, 321},
    };
    for (const Row& row : rows) {
        TestSide winner{0, 0, ParticipantKind::Hero};
        TestSide loser{1, -1, row.loserKind};
        winner.army.SetSlot(0, Peasant, 5);
        loser.army.SetSlot(0, Peasant, 5);
        winner.hero = &LeveledHero(2);
        winner.hero->BaseStats()[StatExperiencePercent] = row.winnerPercent;
        if (row.loserLevel > 0)
            loser.hero = &LeveledHero(row.loserLevel);
        winner.AddDamage(row.damage);
        const BattleResult result = Result(winner, loser, AttackerWon, row.ending);
        EXPECT_EQ(result.experience, row.experience) << static_cast<int>(row.loserKind) << " level " << row.loserLevel;
        EXPECT_EQ(result.winner, &winner);
        EXPECT_EQ(result.loser, &loser);
    }
}

TEST_F(OutcomeTest, ABeatenCastleCountsItsSizeAndItsVisitingHero)
{
    Player& blue = w.AddPlayer(1, Player::KindComputer);
    Castle& castle = w.AddCastle(0, 2, 1, {8, 8});
    CastleParticipant alone(castle);
    TestSide attacker{0, 0, ParticipantKind::Hero};
    attacker.army.SetSlot(0, Peasant, 5);
    castle.Garrison().SetSlot(0, Peasant, 2);
    attacker.AddDamage(4);
    EXPECT_EQ(Result(attacker, alone, AttackerWon, BattleEnding::FoughtOut).experience, 4 + 2000);

    Hero& keeper = w.PlaceArmedHero(blue, {8, 8}, Knight, Peasant, 3);
    keeper.AddExperience(ExperienceForLevel(4) - keeper.Experience());
    ASSERT_EQ(keeper.Level(), 4);
    CastleParticipant visited(castle);
    for (BattleEnding ending : {BattleEnding::FoughtOut, BattleEnding::Retreated})
        EXPECT_EQ(Result(attacker, visited, AttackerWon, ending).experience, 4 + 2000 + 2000);
}

TEST_F(OutcomeTest, TheDefendersWinCountsTheDefendersDamageAndBothSidesLosses)
{
    TestSide attacker{0, 0, ParticipantKind::Hero};
    TestSide defender{1, -1, ParticipantKind::MapGuard};
    attacker.army.SetSlot(0, Peasant, 5);
    defender.army.SetSlot(0, Peasant, 9);
    attacker.AddDamage(1000);
    defender.AddDamage(8);
    RecordingLog log;
    Battle battle(log);
    battle.Setup(attacker, defender, nullptr);
    Wipe(battle.AttackerArmy());
    int32_t damage = 2 * 2;
    battle.DefenderArmy()[0].TakeDamage(damage);
    BattleResult result;
    result.outcome = battle.Outcome();
    battle.ComputeResult(result);
    EXPECT_EQ(result.outcome, DefenderWon);
    EXPECT_EQ(result.experience, 8) << "the guards have no hero and no percentage";
    EXPECT_EQ(result.winnerLosses, 2);
    EXPECT_EQ(result.loserLosses, 5);
}

TEST(SurrenderCost, TheGoldValueOfTheLivingLessTheDiscountHeldToAWholePrice)
{
    struct Row {
        int32_t discount;
        int32_t cost;
    } rows[] = {{0, 1000}, {15, 850}, {100, 0}, {150, 0}, {-10, 1000}};
    ScriptedRandom dice;
    ScopedBattleRandom installed(dice);
    for (const Row& row : rows) {
        RecordingLog log;
        Battle battle(log);
        TestSide a{0, 0, ParticipantKind::Hero};
        TestSide d{1};
        a.army.SetSlot(0, Rogue, 12);  // 50 gold each
        a.army.SetSlot(1, Rogue, 8);
        a.army.SetSlot(2, Peasant, 4);  // dead: costs nothing
        d.army.SetSlot(0, Peasant, 1);
        a.Stats()[StatDiplomacy] = row.discount;
        battle.Setup(a, d, nullptr);
        int32_t damage = 1000;
        battle.AttackerArmy()[2].TakeDamage(damage);
        EXPECT_EQ(battle.SurrenderCost(a), row.cost) << "discount " << row.discount;
    }
}

}  // namespace
