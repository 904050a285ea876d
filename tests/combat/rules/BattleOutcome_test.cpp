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

// Deals each stack exactly its total hit points, which leaves no creature alive whatever the
// stack's size.
void Wipe(BattleArmy& army)
{
    for (const auto& stack : army.Stacks()) {
        int32_t damage = stack->TotalHitPoints();
        stack->TakeDamage(damage);
    }
}

// When both armies are dead the attacker wins, so the order of the two tests inside Outcome
// matters; the last row would fail if they were swapped. An outcome of 0 means that both sides
// still stand.
TEST(BattleOutcome, TheDefenderIsTestedFirst)
{
    struct Row {
        bool attackerWiped;
        bool defenderWiped;
        int32_t outcome;
    } rows[] = {{false, false, 0}, {false, true, AttackerWon}, {true, false, DefenderWon}, {true, true, AttackerWon}};
    ScriptedRandom dice;
    // Declared after the dice it refers to, so it is destroyed before them. The same order is kept
    // in the fixtures below.
    ScopedBattleRandom installed(dice);
    for (const Row& row : rows) {
        RecordingLog log;
        Battle battle(log);
        TestSide a{0, 0};
        TestSide d{1};
        a.army.SetSlot(0, Peasant, 3);
        d.army.SetSlot(0, Peasant, 3);
        // A second stack makes the defender's defeat depend on all its stacks being dead, not just
        // the first.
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
    // Adds only the gap between the hero's present experience and the level's threshold, so the
    // hero lands exactly on the level. The vector holds pointers, so references returned earlier
    // stay valid when more heroes are added.
    Hero& LeveledHero(int32_t level)
    {
        heroes.push_back(w.MakeHero());
        Hero& hero = *heroes.back();
        hero.AddExperience(ExperienceForLevel(level) - hero.Experience());
        EXPECT_EQ(hero.Level(), level);
        return hero;
    }
    // Computes a result for an outcome and an ending given by hand, without any fighting. Armies
    // and damage must be set on the sides beforehand. The battle dies on return, but the winner
    // and loser in the result point to the caller's sides and remain usable.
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
    // The battle asks the sides' tags: only a hero's side counts its hero's level, and only a hero's side
    // that wins adds its hero's percentage.
    struct Row {
        bool heroLoses;  // the loser is a hero's side, else a side of no kind of its own (guards)
        // A beaten hero's side adds 500 per level: level 5 gives 2500, a retreat halves that to
        // 1250, and a surrender adds nothing.
        int32_t loserLevel;  // 0: no hero
        bool heroWins;
        BattleEnding ending;
        // Applied to the whole sum, damage included, and then cut: 1234 * 110 / 100 = 1357.4 gives
        // 1357.
        int32_t winnerPercent;
        int32_t damage;
        int32_t experience;
    } rows[] = {
        {true, 5, true, BattleEnding::FoughtOut, 0, 100, 100 + 2500},
        {true, 5, true, BattleEnding::Retreated, 0, 100, 100 + 1250},
        {true, 5, true, BattleEnding::Surrendered, 0, 100, 100},
        {true, 5, true, BattleEnding::FoughtOut, 10, 100, (100 + 2500) * 110 / 100},
        {false, 0, true, BattleEnding::FoughtOut, 10, 1234, 1357},
        {false, 0, true, BattleEnding::FoughtOut, 0, 321, 321},
        {false, 3, true, BattleEnding::FoughtOut, 0, 321, 321},
        {false, 3, false, BattleEnding::FoughtOut, 10, 321, 321},
        {true, 5, false, BattleEnding::FoughtOut, 10, 100, 100 + 2500},
    };
    for (const Row& row : rows) {
        Hero& winnerHero = LeveledHero(1);  // no level gained: no skill drawn that adds a percentage
        winnerHero.BaseStats()[StatExperiencePercent] = row.winnerPercent;
        Hero* loserHero = row.loserLevel > 0 ? &LeveledHero(row.loserLevel) : nullptr;
        HeroStandIn heroWinner(0, &winnerHero, winnerHero, AttackerSide);
        TestSide guardsWinner{AttackerSide, 0};
        // These guards carry a hero but lack the hero side's tag, so the hero's 10 % must not be
        // added. The losing guards below test the same for the level: a level 3 hero adds nothing.
        guardsWinner.hero = &winnerHero;
        TestSide guardsLoser{DefenderSide};
        guardsLoser.hero = loserHero;
        std::unique_ptr<HeroStandIn> heroLoser;
        // Built only for rows that need it, because it dereferences the losing hero, which is null
        // at level 0. A row with heroLoses set must therefore give a level above 0.
        if (row.heroLoses)
            heroLoser = std::make_unique<HeroStandIn>(-1, loserHero, *loserHero, DefenderSide);
        // The cast gives both branches the common base type, so the conditional yields a reference
        // to the chosen side. The identity checks at the end of the loop depend on that.
        CombatParticipant& winner = row.heroWins ? static_cast<CombatParticipant&>(heroWinner) : guardsWinner;
        CombatParticipant& loser = row.heroLoses ? static_cast<CombatParticipant&>(*heroLoser) : guardsLoser;
        winner.GetArmy().SetSlot(0, Peasant, 5);
        loser.GetArmy().SetSlot(0, Peasant, 5);
        winner.AddDamage(row.damage);
        const BattleResult result = Result(winner, loser, AttackerWon, row.ending);
        EXPECT_EQ(result.experience, row.experience)
            << "hero loses " << row.heroLoses << " level " << row.loserLevel << " hero wins " << row.heroWins;
        EXPECT_EQ(result.winner, &winner);
        EXPECT_EQ(result.loser, &loser);
    }
}

// The castle of size 2 is worth 1000 per size step, and its visiting hero 500 per level, here 4 *
// 500 = 2000. Unlike a beaten hero's side, the castle gives the full amount even when the ending
// is a retreat.
TEST_F(OutcomeTest, ABeatenCastleCountsItsSizeAndItsVisitingHero)
{
    Player& blue = w.AddPlayer(1, Player::KindComputer);
    Castle& castle = w.AddCastle(0, 2, 1, {8, 8});
    CastleParticipant alone(castle);
    TestSide attacker{0, 0};
    attacker.army.SetSlot(0, Peasant, 5);
    castle.Garrison().SetSlot(0, Peasant, 2);
    // Added once and counted as 4 in all three results, since the same attacker is set up again
    // each time.
    attacker.AddDamage(4);
    EXPECT_EQ(Result(attacker, alone, AttackerWon, BattleEnding::FoughtOut).experience, 4 + 2000);

    Hero& keeper = w.PlaceArmedHero(blue, {8, 8}, Knight, Peasant, 3);
    keeper.AddExperience(ExperienceForLevel(4) - keeper.Experience());
    ASSERT_EQ(keeper.Level(), 4);
    // A fresh side is built now that the hero stands on the castle's cell; the earlier one was
    // made while nobody was visiting.
    CastleParticipant visited(castle);
    for (BattleEnding ending : {BattleEnding::FoughtOut, BattleEnding::Retreated})
        EXPECT_EQ(Result(attacker, visited, AttackerWon, ending).experience, 4 + 2000 + 2000);
}

TEST_F(OutcomeTest, TheDefendersWinCountsTheDefendersDamageAndBothSidesLosses)
{
    TestSide attacker{0, 0};
    TestSide defender{1};
    attacker.army.SetSlot(0, Peasant, 5);
    defender.army.SetSlot(0, Peasant, 9);
    // Much larger than the defender's 8, so taking the loser's damage by mistake, or the sum of
    // both, would show at once.
    attacker.AddDamage(1000);
    defender.AddDamage(8);
    RecordingLog log;
    Battle battle(log);
    battle.Setup(attacker, defender, nullptr);
    Wipe(battle.AttackerArmy());
    // Two peasants at 2 hit points each, which gives the winner's two losses.
    int32_t damage = 2 * 2;
    battle.DefenderArmy()[0].TakeDamage(damage);
    BattleResult result;
    // The outcome has to be filled in before ComputeResult, which takes the winner from it.
    result.outcome = battle.Outcome();
    battle.ComputeResult(result);
    EXPECT_EQ(result.outcome, DefenderWon);
    EXPECT_EQ(result.experience, 8) << "the guards have no hero and no percentage";
    EXPECT_EQ(result.winnerLosses, 2);
    EXPECT_EQ(result.loserLosses, 5);
}

// Twenty rogues at 50 gold make 1000, and a discount of 15 % leaves 850. The discount is held
// between 0 and 100: 150 cannot turn the price negative, and -10 cannot raise it above 1000.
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
        TestSide a{0, 0};
        TestSide d{1};
        a.army.SetSlot(0, Rogue, 12);  // 50 gold each
        a.army.SetSlot(1, Rogue, 8);
        a.army.SetSlot(2, Peasant, 4);  // dead: costs nothing
        d.army.SetSlot(0, Peasant, 1);
        // The discount is read from the surrendering side's diplomacy stat.
        a.Stats()[StatDiplomacy] = row.discount;
        battle.Setup(a, d, nullptr);
        // Far more than the four peasants' hit points, so the stack is certainly dead when the
        // price is asked.
        int32_t damage = 1000;
        battle.AttackerArmy()[2].TakeDamage(damage);
        EXPECT_EQ(battle.SurrenderCost(a), row.cost) << "discount " << row.discount;
    }
}

}  // namespace
