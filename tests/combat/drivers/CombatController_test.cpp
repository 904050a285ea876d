// The controller's begin and end: the battle set up and round 1 begun before the driver takes over;
// the end writing the survivors back, the winner's side before the loser's, then releasing both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/drivers/CombatController.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Shared by the sides and the controller. They write through it without a null check, a side even
// from its destructor, so it must point to a list until the last side is gone.
std::vector<std::string>* journal = nullptr;

// Writes down its calls together with the army's stack count at that moment, which shows whether
// the survivors were already written back when OnWin or OnLose came.
class JournalSide : public TestSide {
public:
    JournalSide(const char* name, int32_t side) : TestSide(side, side == 0 ? 0 : -1), m_name(name) { }
    ~JournalSide() override { journal->push_back(std::string(m_name) + " released"); }
    void OnWin(const BattleResult& result) override
    {
        journal->push_back(std::string(m_name) + " wins with " + std::to_string(army.StackCount()) + " stacks, " +
                           std::to_string(result.experience) + " experience");
    }
    void OnLose(const BattleResult&) override
    {
        journal->push_back(std::string(m_name) + " loses with " + std::to_string(army.StackCount()) + " stacks");
    }

private:
    const char* m_name;
};

// Notes the round at each hook: OnBegin comes with the battle set up but still at round 0,
// OnStarted once round 1 has begun.
class TestController final : public CombatController {
public:
    TestController() : CombatController(nullptr) { }
    void AddLogLine(const String& text) override { lines.push_back(Narrow(text)); }
    void ShowFloatingText(const String&, Point) override { }
    void OnBegin() override { journal->push_back("begin at round " + std::to_string(GetBattle().Round())); }
    void OnStarted() override { journal->push_back("started at round " + std::to_string(GetBattle().Round())); }
    void OnEnd() override { journal->push_back("end"); }
    std::vector<std::string> lines;
};

TEST(CombatController, BeginsEndsAndReleasesInOrder)
{
    std::vector<std::string> entries;
    journal = &entries;
    ScriptedRandom dice;
    dice.fallback = 99;
    // Installed before the battle begins, so its dice come from the script from the first roll.
    ScopedBattleRandom installed(dice);
    {
        // The sides and the controller end inside this block, while the journal still points to
        // the entries.
        CombatSides sides;
        auto a = std::make_unique<JournalSide>("attacker", 0);
        auto d = std::make_unique<JournalSide>("defender", 1);
        a->army.SetSlot(0, Archer, 50);
        // Two stacks of one peasant each, so that the fight takes two of the archers' turns and
        // the losses add up to 2.
        d->army.SetSlot(0, Peasant, 1);
        d->army.SetSlot(1, Peasant, 1);
        sides.attacker = std::move(a);
        sides.defender = std::move(d);
        TestController controller;
        controller.Begin(std::move(sides));
        EXPECT_EQ(controller.lines.front(), "#S1#FFFFRound 1");
        Battle& battle = controller.GetBattle();
        ASSERT_EQ(battle.ActingStack(), &battle.AttackerArmy()[0]);
        EXPECT_EQ(battle.ActingStack()->ShotTargets().size(), 2u) << "the first reach exists";
        battle.ShootActive(battle.DefenderArmy()[0].cell, 1);
        // The shot is only queued until the events are pumped; its effect must be complete before
        // the next turn is asked for.
        while (battle.RunningEvent() != nullptr)
            battle.PumpEvents();
        battle.NextTurn();
        // Passes over the remaining peasant, which does nothing with its turn, until the archers
        // act again.
        while (battle.ActingStack() != &battle.AttackerArmy()[0])
            ASSERT_TRUE(battle.NextTurn());
        battle.ShootActive(battle.DefenderArmy()[1].cell, 1);
        while (battle.RunningEvent() != nullptr)
            battle.PumpEvents();
        BattleResult result;
        // Set before ComputeResult, which fills in the rest for this outcome.
        result.outcome = battle.Outcome();
        ASSERT_EQ(result.outcome, AttackerWon);
        battle.ComputeResult(result);
        // Two peasants of 2 hit points each: 2 x 2 = 4.
        EXPECT_EQ(result.experience, 4) << "the two peasants' hit points";
        EXPECT_EQ(result.loserLosses, 2);
        controller.End(result);
        // The sides are released by now, but the battle belongs to the controller and can still be
        // read.
        EXPECT_FALSE(battle.Running());
    }
    // The defender's 0 stacks show that the dead were written back before OnLose was called.
    EXPECT_EQ(entries,
              (std::vector<std::string>{"begin at round 0", "started at round 1", "end",
                                        "attacker wins with 1 stacks, 4 experience", "defender loses with 0 stacks",
                                        "attacker released", "defender released"}));
    journal = nullptr;
}

TEST(CombatController, BothSidesFallingTogetherIsTheAttackersWin)
{
    ScriptedRandom dice;
    ScopedBattleRandom installed(dice);
    RecordingLog log;
    Battle battle(log);
    TestSide a{0, 0};
    TestSide d{1, -1};
    a.army.SetSlot(0, Peasant, 1);
    d.army.SetSlot(0, Peasant, 1);
    battle.Setup(a, d, nullptr);
    int32_t damage = 100;
    battle.AttackerArmy()[0].TakeDamage(damage);
    // Set again so that both stacks take the same 100, whatever the first call left in the
    // variable.
    damage = 100;
    battle.DefenderArmy()[0].TakeDamage(damage);
    // With no stack left on either side there is no draw: the attacker is named the winner.
    EXPECT_EQ(battle.Outcome(), AttackerWon);
    BattleResult result;
    result.outcome = battle.Outcome();
    battle.ComputeResult(result);
    // The winner's army had one stack before the battle, so the empty army checked below comes
    // from this write-back.
    battle.Finish(result);
    EXPECT_EQ(a.army.StackCount(), 0) << "the winner gets its empty army back";
}

}  // namespace
