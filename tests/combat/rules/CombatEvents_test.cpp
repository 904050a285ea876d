// Timed events: durations by the combat speed, events of stacks that died dropped unstarted, a wipe
// emptying the queue.
#include <gtest/gtest.h>

#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Archer: two shots
// Paladin: two blows, speed 10, 80 hit points
// Troll: speed 8

class ScopedCombatSpeed {
public:
    explicit ScopedCombatSpeed(int32_t speed) : m_saved(TheSettings.Get(SettingCombatSpeed))
    {
        TheSettings.SetClamped(SettingCombatSpeed, speed);
    }
    ~ScopedCombatSpeed() { TheSettings.SetClamped(SettingCombatSpeed, m_saved); }

private:
    int32_t m_saved;
};

using CombatEvents = BattleFixture;

TEST_F(CombatEvents, DurationsFollowTheCombatSpeed)
{
    Start({{Peasant, 1}}, {{Peasant, 1}});
    struct Row {
        int32_t speed;
        int32_t blow;
        int32_t step;
    } rows[] = {{0, 78644, 39322}, {2, 39322, 19661}, {4, 19661, 9830}};
    for (const Row& row : rows) {
        ScopedCombatSpeed speed(row.speed);
        EXPECT_EQ(MeleeEvent(A(0), D(0).cell, D(0), 1, 0, false, LuckResult::None).Duration(), row.blow) << row.speed;
        EXPECT_EQ(MoveEvent(A(0), {1, 1}).Duration(), row.step) << row.speed;
    }
    // The setting is read when the event is made.
    ScopedCombatSpeed slow(0);
    PauseEvent before;
    TheSettings.SetClamped(SettingCombatSpeed, 4);
    EXPECT_EQ(before.Duration(), 117964);
}

TEST_F(CombatEvents, AttackerKilledByTheRetaliationLosesTheRest)
{
    attacker.Stats()[StatMorale] = 3;
    dice.Script({0, 99, 99, 0, 99, 99});  // high morale for the paladin at creation and in round 1
    Start({{Paladin, 1}, {Peasant, 1}}, {{Troll, 30}});
    A(0).SetCell({7, 5});
    D(0).SetCell({6, 5});
    battle.ComputeReach();
    ASSERT_EQ(battle.ActingStack(), &A(0));
    // From the right: the paladin turn to face left, the trolls (facing left, their backs to them) turn too.
    battle.MeleeActive(D(0).cell, 4);
    std::vector<std::string> queued;
    for (const auto& e : battle.Events())
        queued.push_back(EventName(*e));
    EXPECT_EQ(
        queued,
        (std::vector<std::string>{"Turn", "Turn", "Melee", "Melee", "Melee", "Turn", "Turn", "Pause", "HighMorale"}));
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Turn", "Turn", "Melee", "Melee", "Turn", "Pause"}))
        << "the paladin' second blow, their turn back and their morale go unstarted";
    EXPECT_TRUE(A(0).IsGone());
    EXPECT_EQ(D(0).Facing(), FacingLeft) << "the trolls turned back";
    EXPECT_FALSE(battle.EventsQueued());
}

TEST_F(CombatEvents, SecondShotAtADeadTargetIsDroppedItsPauseRuns)
{
    Start({{Archer, 30}}, {{Peasant, 1}, {Peasant, 50}});
    ASSERT_EQ(battle.ActingStack(), &A(0));
    battle.ShootActive(D(0).cell, 1);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Shoot", "Pause", "Pause"}));
    EXPECT_EQ(A(0).Shots(), 23) << "the dropped shot used nothing";
}

TEST_F(CombatEvents, AWipeEmptiesTheQueue)
{
    Start({{Archer, 30}}, {{Peasant, 1}});
    battle.ShootActive(D(0).cell, 1);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Shoot"}));
    EXPECT_EQ(battle.Outcome(), AttackerWon);
    EXPECT_EQ(battle.RunningEvent(), nullptr);
}

}  // namespace
