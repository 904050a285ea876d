// The turn order: speed, alternating sides on ties, rows, waiting, high morale, the siege's own turns,
// stacks set aside and returning.
#include <gtest/gtest.h>

#include "game/combat/rules/TurnQueue.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Rogue: speed 6
// Goblin: speed 5
// Peasant: speed 4

std::string Label(const TurnEntry* entry)
{
    // No current turn reads as a dash.
    if (entry == nullptr)
        return "-";
    // The digit is the slot in the army, so D1 is the defender's second slot.
    if (const auto* unit = QueryAs<UnitTurn>(entry))
        return std::string(unit->Stack().side == 0 ? "A" : "D") + std::to_string(unit->Stack().ArmySlot());
    if (const auto* turret = QueryAs<TurretTurn>(entry))
        return "T" + std::to_string(turret->Tower());
    if (QueryAs<CatapultTurn>(entry) != nullptr)
        return "C";
    // Fortification and spell caster turns would end here, as they answer none of the tags asked
    // above.
    return "?";
}

// Adds a reader of the turn order to the battle fixture. Reading uses the round up, so a test has
// to call NewRound before it can read another order.
class TurnQueueTest : public BattleFixture {
protected:
    // The rest of the round from the current entry on, one Advance at a time.
    std::string RestOfRound()
    {
        // The current entry is written first because Advance moves past it. The guard stops the
        // loop after 40 steps should the queue not run out.
        std::string order = Label(battle.Turns().Current());
        for (int guard = 0; guard < 40 && battle.Turns().Advance() != nullptr; ++guard)
            order += " " + Label(battle.Turns().Current());
        return order;
    }
};

// One battle with the order expected in its first two rounds, written in the labels above. A
// stack's place in the list becomes its army slot.
struct OrderRow {
    const char* what;
    std::vector<CreatureStack> attackers;
    std::vector<CreatureStack> defenders;
    const char* round1;
    const char* round2;
};

TEST_F(TurnQueueTest, OrdersOfWholeRounds)
{
    // In the first row A0, D0 and D1 share speed 6 and A1 has 4. The sides alternate A0 D0, then
    // D1 follows because no attacker of that speed is left. A1 acted last, so round 2 opens with
    // D0.
    const OrderRow rows[] = {
        {"equal speeds alternate, the slower side waits",
         {{Rogue, 1}, {Peasant, 1}},
         {{Rogue, 1}, {Rogue, 1}},
         "A0 D0 D1 A1",
         "D0 A0 D1 A1"},
        {"the lower row first at equal speed",
         {{Peasant, 1}},
         {{Goblin, 1}, {Goblin, 1}, {Goblin, 1}},
         "D0 D1 D2 A0",
         "D0 D1 D2 A0"},
        {"faster first across sides",
         {{Goblin, 1}, {Rogue, 1}},
         {{Peasant, 1}, {Rogue, 1}},
         "A1 D1 A0 D0",
         "A1 D1 A0 D0"},
    };
    for (const OrderRow& row : rows) {
        // A new battle for each row, so the side that acted last in one row does not sway the ties
        // of the next.
        Battle fresh(log);
        TestSide a{0, 0};
        TestSide d{1, -1};
        for (size_t i = 0; i < row.attackers.size(); ++i)
            a.army[static_cast<int>(i)] = row.attackers[i];
        for (size_t i = 0; i < row.defenders.size(); ++i)
            d.army[static_cast<int>(i)] = row.defenders[i];
        // Null siege works: no turret or catapult turns enter these orders.
        fresh.Setup(a, d, nullptr);
        fresh.NewRound();
        std::string order = Label(fresh.Turns().Current());
        while (fresh.Turns().Advance() != nullptr)
            order += " " + Label(fresh.Turns().Current());
        EXPECT_EQ(order, row.round1) << row.what;
        // The next round prefers the side that did not act last.
        fresh.NewRound();
        order = Label(fresh.Turns().Current());
        while (fresh.Turns().Advance() != nullptr)
            order += " " + Label(fresh.Turns().Current());
        EXPECT_EQ(order, row.round2) << row.what;
    }
}

TEST_F(TurnQueueTest, WaitingOnceGoesBehindEveryone)
{
    // Without waiting the order would be A0 D1 D0 A1, by speeds 6, 6, 5 and 4.
    Start({{Rogue, 1}, {Peasant, 1}}, {{Goblin, 1}, {Rogue, 1}});
    EXPECT_EQ(Label(battle.Turns().Current()), "A0");
    EXPECT_TRUE(battle.CurrentCanWait());
    battle.Wait();
    EXPECT_EQ(log.lines.back(), "#S0#FF99The Rogues pause and wait for a better time to act.");
    EXPECT_EQ(Label(battle.Turns().Current()), "D1") << "the next in order acts at once";
    // D1 waits as well, leaving D0 and A1 ahead of both. The two waiting Rogues are equally fast,
    // and D1 comes back before A0 although A0 waited first.
    battle.Wait();
    // Two waiting stacks: the slower first.
    EXPECT_EQ(RestOfRound(), "D0 A1 D1 A0");
}

TEST_F(TurnQueueTest, WaitedStackCannotWaitAgain)
{
    Start({{Rogue, 1}}, {{Peasant, 1}});
    battle.Wait();
    EXPECT_EQ(Label(battle.Turns().Current()), "D0");
    // Ends D0's turn, and the waiting stack is the one left. Its second turn in the round must not
    // offer another wait, or a stack could put off acting without end.
    battle.Turns().Advance();
    EXPECT_EQ(Label(battle.Turns().Current()), "A0");
    EXPECT_FALSE(battle.CurrentCanWait());
}

TEST_F(TurnQueueTest, HighMoraleActsTwice)
{
    attacker.Stats()[StatMorale] = 3;
    dice.Script({99, 99, 99, 99});  // both stacks' creation draws, then round 1's
    Start({{Peasant, 1}}, {{Rogue, 1}});
    EXPECT_EQ(A(0).GetMoraleResult(), MoraleResult::Normal);
    // The draws go to the attacker first: 0 gives A0 its second turn, 99 leaves D0 as it was.
    dice.Script({0, 99});
    battle.NewRound();
    EXPECT_EQ(A(0).GetMoraleResult(), MoraleResult::ActsAgain);
    // The Rogue's speed 6 beats the Peasant's 4, then the extra turn follows directly on A0's
    // first.
    EXPECT_EQ(RestOfRound(), "D0 A0 A0");
    // The result falls back to Normal once the extra turn is used, so it does not grant a third.
    EXPECT_EQ(A(0).GetMoraleResult(), MoraleResult::Normal);
}

TEST_F(TurnQueueTest, SiegeTurnsLeadTheRound)
{
    const SiegeWorks works{false, false, true, true, true};
    defender.army.Clear();
    Start({{Peasant, 1}, {Rogue, 1}}, {{Goblin, 1}}, &works);
    EXPECT_FALSE(battle.CurrentCanWait()) << "a turret's turn cannot wait";
    // Three turrets, the catapult, then the stacks by speeds 6, 5 and 4. Here the attacker's A1 is
    // also the fastest stack, so the catapult's place before it is at the head of the stacks.
    EXPECT_EQ(RestOfRound(), "T6 T11 T0 C A1 D0 A0");
}

TEST_F(TurnQueueTest, DestroyedMainTowerSilencesTheOtherTurrets)
{
    const SiegeWorks works{false, false, true, true, true};
    Start({{Peasant, 1}}, {{Goblin, 1}}, &works);
    // The tower falls after the first round was set up; the order checked is that of the round
    // started next.
    battle.GetSiege()->Element(MainTowerIndex).TakeDamage(500);
    battle.NewRound();
    EXPECT_EQ(RestOfRound(), "D0 C A0") << "the catapult just before the attacker's first stack";
    // Towers 0 and 11 stand, their turrets silent; damaged, not destroyed, a turret keeps firing.
    Battle second(log);
    TestSide a{0, 0};
    TestSide d{1, -1};
    a.army.SetSlot(0, Peasant, 1);
    d.army.SetSlot(0, Goblin, 1);
    second.Setup(a, d, &works);
    // Ten points leave the tower damaged but standing, in contrast to the 500 above.
    second.GetSiege()->Element(RightTowerIndex).TakeDamage(10);
    EXPECT_EQ(second.GetSiege()->Element(RightTowerIndex).State(), ElementDamaged);
    second.NewRound();
    EXPECT_EQ(Label(second.Turns().Current()), "T6");
    // The current entry is not among Entries: with T6 at turn, five others remain.
    EXPECT_EQ(second.Turns().Entries().size(), 5u) << "T11 T0 D0 C A0 after it";
}

TEST_F(TurnQueueTest, DisabledStackSetAsideAndReturning)
{
    Start({{Peasant, 1}}, {{Goblin, 1}, {Rogue, 1}});
    // The Rogue, speed 6, would otherwise open the round.
    D(1).disabled = 1;
    battle.NewRound();
    EXPECT_EQ(RestOfRound(), "D0 A0") << "set aside at the round start";
    battle.NewRound();
    // Read before any event runs, while the Rogue is still set aside.
    const std::string first = Label(battle.Turns().Current());
    D(1).disabled = 0;
    // Any event's pump brings it back into the order.
    battle.Append(std::make_unique<PauseEvent>());
    RunEvents();
    EXPECT_EQ(first, "D0");
    // The returning Rogue does not displace the turn in progress: D0 stays current, and D1 comes
    // next, ahead of the slower A0.
    EXPECT_EQ(RestOfRound(), "D0 D1 A0");
}

// Each kind of turn answers the type query with its own tag and null for every other kind's and the
// family's, the castle's fortifications too; callers tell them apart by asking tags in turn.
TEST_F(TurnQueueTest, EachKindOfTurnAnswersItsOwnTagAndNoOther)
{
    Start({{Peasant, 1}}, {{Goblin, 1}});
    // Declared before the caster turn that is built on it, so it is destroyed after it.
    NullSpellBattle spells;
    UnitTurn unit(attacker, A(0));
    CatapultTurn catapult(attacker);
    TurretTurn turret(defender, 0);
    FortificationSource fortifications(defender);
    SpellCasterTurn caster(attacker, spells);
    // The self pointer is taken from the concrete object rather than from the entry, so a query
    // has to return the address of the full type, even where a base lies at another offset.
    struct Row {
        const char* name;
        TurnEntry* entry;
        const void* self;
        TypeTag own;
    };
    const Row rows[] = {
        {"stack", &unit, &unit, UnitTurn::Tag},
        {"catapult", &catapult, &catapult, CatapultTurn::Tag},
        {"turret", &turret, &turret, TurretTurn::Tag},
        {"fortifications", &fortifications, &fortifications, FortificationSource::Tag},
        {"spell", &caster, &caster, SpellCasterTurn::Tag},
    };
    // The five concrete tags plus three family tags, for which each row expects null.
    const TypeTag asked[] = {TurnEntry::Tag,           UnitTurn::Tag,        CatapultTurn::Tag, TurretTurn::Tag,
                             FortificationSource::Tag, SpellCasterTurn::Tag, CombatEvent::Tag,  BattleParticipant::Tag};
    for (const Row& row : rows)
        for (TypeTag tag : asked)
            EXPECT_EQ(row.entry->QueryType(tag), tag == row.own ? row.self : nullptr) << row.name;
}

}  // namespace
