// The castle's fortifications in battle: hit points, the catapult's aim and damage, turrets, blocking,
// the walls against the attacker's shots, the gate and the moat.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/rules/Siege.h"
#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// The first flag of SiegeWorks doubles the hit points from 100 to 200, the second adds the moat,
// and the third and fourth arm the right and the main tower.
TEST(SiegeElements, HitPointsAndStates)
{
    const Siege plain(SiegeWorks{false, false, false, false, false});
    const Siege fortified(SiegeWorks{true, true, true, true, true});
    for (int i = 0; i < SiegeElementCount; ++i) {
        EXPECT_EQ(plain.Element(i).HitPoints(), 100);
        EXPECT_EQ(fortified.Element(i).HitPoints(), 200);
    }
    // An armed tower starts in the open state, which for the gate means that it stands open; an
    // unarmed one starts intact.
    EXPECT_EQ(fortified.Element(RightTowerIndex).State(), ElementOpen) << "an armed tower";
    EXPECT_EQ(plain.Element(RightTowerIndex).State(), ElementIntact);
    EXPECT_FALSE(plain.HasMoat());
    EXPECT_TRUE(fortified.HasMoat());

    Siege siege(SiegeWorks{true, false, true, false, false});
    SiegeElement& tower = siege.Element(RightTowerIndex);
    // The weakest catapult shot needs two hits on fortified walls.
    EXPECT_EQ(tower.TakeDamage(CatapultTable[0].maxDamage - 1), ElementDamaged);
    EXPECT_TRUE(siege.TurretStands(RightTowerIndex)) << "damaged, it still fires";
    // The first hit and these 100 together use up the 200 hit points of the fortified tower.
    EXPECT_EQ(tower.TakeDamage(100), ElementDestroyed);
    EXPECT_FALSE(siege.TurretStands(RightTowerIndex));

    ByteGrid map;
    map.Init(BattleFieldWidth, BattleFieldHeight);
    // MarkGrid writes over a grid that already holds the field, so the caller has to fill it
    // first.
    map.Fill(CellFree);
    siege.MarkGrid(map, false);
    EXPECT_EQ(map.At(9, 0), CellBlocked) << "a destroyed tower's rubble still blocks";
    EXPECT_FALSE(tower.LetsShotsThrough());
    siege.Element(1).TakeDamage(500);
    // Refilled because marking does not clear what an earlier call blocked; without this the cell
    // of the destroyed wall would still read as blocked.
    map.Fill(CellFree);
    siege.MarkGrid(map, false);
    EXPECT_EQ(map.At(9, 1), CellFree) << "a destroyed wall opens its cell";
    EXPECT_TRUE(siege.Element(1).LetsShotsThrough());
}

// A blow takes its whole damage off: an element knocked down keeps the hit points it sank to, and rubble
// hit again sinks further.
TEST(SiegeElements, DamageComesOffInFull)
{
    struct Row {
        const char* what;
        bool fortified;
        std::vector<int32_t> blows;
        int32_t hitPoints;
        int32_t state;
    };
    // Blows are subtracted one after another with no floor at 0: the fortified wall goes 200 - 150
    // - 100 = -50, and the rubble goes 100 - 120 = -20 and then -95.
    const Row rows[] = {
        {"a hit short of the whole", false, {80}, 20, ElementDamaged},
        {"exactly the whole", false, {100}, 0, ElementDestroyed},
        {"more than the whole", false, {149}, -49, ElementDestroyed},
        {"a fortified wall past its whole", true, {150, 100}, -50, ElementDestroyed},
        {"rubble hit again", false, {120, 75}, -95, ElementDestroyed},
    };
    for (const Row& row : rows) {
        // A new siege for each row, since damage stays on the element.
        Siege siege(SiegeWorks{row.fortified, false, false, false, false});
        SiegeElement& wall = siege.Element(1);
        // The last blow's return value ends up here, so that it can be compared with what State
        // reports afterwards.
        int32_t state = wall.State();
        for (int32_t blow : row.blows)
            state = wall.TakeDamage(blow);
        EXPECT_EQ(wall.HitPoints(), row.hitPoints) << row.what;
        EXPECT_EQ(state, row.state) << row.what;
        EXPECT_EQ(wall.State(), row.state) << row.what;
    }
}

// The same gate gives different codes to the two sides: its three cells in row 5 can be passed by
// the castle's stacks and are blocked for the attacker until the gate is destroyed.
TEST(SiegeElements, GateCodesBySide)
{
    Siege siege(SiegeWorks{false, true, false, false, false});
    ByteGrid map;
    map.Init(BattleFieldWidth, BattleFieldHeight);
    for (bool castleSide : {false, true}) {
        map.Fill(CellFree);
        siege.MarkGrid(map, castleSide);
        for (int32_t x : {6, 7, 8})
            EXPECT_EQ(map.At(x, 5), castleSide ? CellGate : CellBlocked) << x;
        EXPECT_EQ(map.At(7, 3), CellMoat);
        EXPECT_EQ(map.At(6, 4), CellMoat);
    }
    // Half of the gate's 100 hit points, which damages it without opening it.
    siege.Gate().TakeDamage(50);
    map.Fill(CellFree);
    siege.MarkGrid(map, false);
    EXPECT_EQ(map.At(7, 5), CellBlocked) << "damaged, still closed to the attacker";
    // Brings the gate from 50 to -50, so that now the attacker's marking gets the gate code too.
    siege.Gate().TakeDamage(100);
    map.Fill(CellFree);
    siege.MarkGrid(map, false);
    EXPECT_EQ(map.At(7, 5), CellGate) << "destroyed, open to everyone";
}

// The first argument is the element aimed at before, or -1 for none, and the second is the chance
// in percent to keep it.
TEST(SiegeElements, CatapultAimsAtWallsThenGateThenTurretsThenNothing)
{
    ScriptedRandom dice;
    ScopedBattleRandom installed(dice);
    Siege siege(SiegeWorks{false, false, true, true, false});
    // With no earlier target there is no keep draw, so the single value picks directly among the
    // standing walls, counted from 0.
    dice.Script({2});
    EXPECT_EQ(siege.PickCatapultTarget(-1, 100), 8) << "the third standing wall";
    // Two draws: 60 is above the chance of 50, so the old target is given up, and 0 then picks the
    // first standing wall.
    dice.Script({60, 0});
    EXPECT_EQ(siege.PickCatapultTarget(4, 50), 1) << "a keep draw above the chance: a wall instead";
    // A draw equal to the chance still keeps the target, and no second draw follows.
    dice.Script({50});
    EXPECT_EQ(siege.PickCatapultTarget(4, 50), 4) << "kept";
    for (int wall : WallElements)
        siege.Element(wall).TakeDamage(500);
    EXPECT_FALSE(siege.HasStandingWall());
    // The gate comes into play only when no wall stands, and the towers only after the gate has
    // fallen.
    EXPECT_EQ(siege.PickCatapultTarget(-1, 100), GateElementIndex);
    siege.Gate().TakeDamage(500);
    dice.Script({1});
    EXPECT_EQ(siege.PickCatapultTarget(-1, 100), MainTowerIndex) << "armed towers 0 and 6: the second";
    EXPECT_TRUE(siege.AnyStanding());
    siege.Element(RightTowerIndex).TakeDamage(500);
    siege.Element(MainTowerIndex).TakeDamage(500);
    // With walls, gate and both armed towers down nothing is left to aim at, and -1 says so.
    EXPECT_EQ(siege.PickCatapultTarget(-1, 100), -1);
    EXPECT_FALSE(siege.AnyStanding());
}

// The castle's side has to be in place before Start, which otherwise sets up the plain defender;
// doing it in the constructor settles that for every test.
class SiegeBattle : public BattleFixture {
protected:
    SiegeBattle() { DefendCastle(); }
};

TEST_F(SiegeBattle, CatapultTurnShootsAndDamages)
{
    const SiegeWorks works{false, false, false, false, false};
    Start({{Peasant, 1}}, {{Peasant, 1}}, &works);
    // The catapult takes the first turn of the battle, so no stack has to act before it.
    ASSERT_NE(QueryAs<CatapultTurn>(battle.Turns().Current()), nullptr);
    // Scripted after Start, because the morale rolls of creation and of the first round would use
    // the values up.
    dice.Script({0, 30});  // the first wall, 50 + 30 damage
    battle.CatapultTurn(-1);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Catapult", "Pause"})) << "ballistics 0: one shot";
    // The wall's 100 hit points less the 80 of the shot.
    EXPECT_EQ(battle.GetSiege()->Element(1).HitPoints(), 20);
    EXPECT_EQ(battle.GetSiege()->Element(1).State(), ElementDamaged);
    // The mark of being hit is cleared again by the time the events have run.
    EXPECT_FALSE(battle.GetSiege()->Element(1).Hit());
}

TEST_F(SiegeBattle, CatapultShotKnocksAWallBelowZero)
{
    const SiegeWorks works{false, false, false, false, false};
    Start({{Peasant, 1}}, {{Peasant, 1}}, &works);
    ASSERT_NE(QueryAs<CatapultTurn>(battle.Turns().Current()), nullptr);
    dice.Script({0, 99});  // the first wall, 50 + 99 damage on its 100 hit points
    battle.CatapultTurn(-1);
    RunEvents();
    // The shot's 149 comes off in full, so the wall sinks to -49 rather than stopping at 0.
    EXPECT_EQ(battle.GetSiege()->Element(1).HitPoints(), -49);
    EXPECT_EQ(battle.GetSiege()->Element(1).State(), ElementDestroyed);
}

// Distance and fortifications each halve a shot, and the two multiply: 2 * 2 = 4 across the field
// and the closed gate, 2 for distance alone, 1 for a near cell in front of the walls.
TEST_F(SiegeBattle, WallsWeakenOnlyTheAttackersShots)
{
    const SiegeWorks works{false, false, false, false, false};
    Start({{Archer, 1}}, {{Archer, 1}}, &works);
    A(0).SetCell({0, 5});
    D(0).SetCell({12, 5});
    EXPECT_EQ(battle.ShotDivisor(A(0), D(0).cell), 4) << "far, and across the gate";
    EXPECT_EQ(battle.ShotDivisor(D(0), A(0).cell), 2) << "the castle's shooters are never hindered";
    EXPECT_EQ(battle.ShotDivisor(A(0), {5, 5}), 1);
    battle.GetSiege()->Gate().TakeDamage(500);
    EXPECT_EQ(battle.ShotDivisor(A(0), D(0).cell), 2) << "through the broken gate";
}

TEST_F(SiegeBattle, GateOpensForTheCastlesStackAndClosesBehindIt)
{
    const SiegeWorks works{false, false, false, false, false};
    Start({{Peasant, 1}}, {{36, 1}}, &works);  // a rogue of the castle
    // Passes over the other turns until the castle's stack acts, as MoveActive moves whoever has
    // the turn. The assertion ends the test if the turn order runs out.
    while (battle.ActingStack() != &D(0))
        ASSERT_NE(battle.Turns().Advance(), nullptr);
    D(0).SetCell({9, 5});
    // The reach was worked out for the stack's old cell and has to be renewed before it can move
    // from the new one.
    battle.ComputeReach();
    battle.MoveActive({5, 5}, FacingLeft);
    std::vector<std::string> names;
    std::vector<int32_t> gateStates;
    // Pumped by hand instead of through RunEvents, so that the gate's state can be read after each
    // finished event.
    while (battle.RunningEvent() != nullptr) {
        auto done = battle.PumpEvents();
        names.push_back(EventName(*done));
        gateStates.push_back(battle.GetSiege()->Gate().State());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Move", "Move", "Move", "Move", "Gate"}));
    // Four steps lead from column 9 to column 5. The gate stays open from its first event through
    // the last step and closes only with the final event.
    EXPECT_EQ(gateStates, (std::vector<int32_t>{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(D(0).cell, (Point{5, 5}));

    // Once the gate is destroyed nobody opens it.
    battle.GetSiege()->Gate().TakeDamage(500);
    D(0).SetCell({9, 5});
    // The cell maps have to be rebuilt before the flood, since both the gate and the stack's cell
    // have changed.
    battle.UpdateCellMaps();
    BattlePathFinder(D(0)).Flood(false);
    battle.MoveActive({5, 5}, FacingLeft);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Move", "Move", "Move", "Move"}));
}

// A turn's cell maps, made once per side, equal what each stack would see marking the field, the works
// (the gate open for the castle's side) and every other standing stack itself: overlapping stacks, a
// two-cell stack and a corpse among them.
TEST_F(SiegeBattle, TurnCellMapsEqualEachStackMarkingTheOthers)
{
    const SiegeWorks works{true, true, true, false, false};
    Start({{Peasant, 3}, {Pegasus, 2}, {Archer, 4}, {Troll, 1}}, {{Rogue, 2}, {Pikeman, 5}, {Goblin, 6}}, &works);
    A(0).SetCell({3, 4});
    A(1).SetCell({4, 4});  // its tail on the peasants
    A(2).SetCell({7, 5});  // in the castle's gate
    A(3).SetCell({3, 4});  // gone, where the peasants stand
    // Set directly, so the stack keeps its cell and shows whether a corpse is wrongly marked
    // there.
    A(3).state = UnitGone;
    D(0).SetCell({7, 5});  // an enemy on the archers
    D(1).SetCell({10, 2});
    D(2).SetCell({10, 2});  // two friends on one cell
    // Called once after every placement, because a map does not follow a stack moved later.
    battle.UpdateCellMaps();
    for (int32_t side = 0; side < 2; ++side) {
        const BattleArmy& own = battle.ArmyOf(side);
        const BattleArmy& enemy = battle.ArmyOf(1 - side);
        for (const auto& stack : own.Stacks()) {
            // A gone stack is not checked as a viewer, but it stays in the army that MarkStacks
            // goes through for the others.
            if (stack->IsGone())
                continue;
            ByteGrid expected;
            expected.Init(BattleFieldWidth, BattleFieldHeight);
            // The field and the works go in first and the stacks on top; the last argument gives
            // the castle's side, 1, its open gate.
            BattleUnit::FieldCellMap(expected, battle.Grid(), battle.GetSiege(), side == 1);
            // The viewer itself is left out, so its own cell shows a code only when another stack
            // shares it.
            BattleUnit::MarkStacks(expected, own, enemy, stack.get());
            for (int32_t y = 0; y < BattleFieldHeight; ++y)
                for (int32_t x = 0; x < BattleFieldWidth; ++x)
                    EXPECT_EQ(stack->CellMap().At(x, y), expected.At(x, y))
                        << "side " << side << " slot " << stack->ArmySlot() << " at " << x << "," << y;
        }
    }
    // Fixed expectations for the overlaps, which would still catch a mistake that both ways of
    // building the map had in common.
    EXPECT_EQ(A(0).CellCode({4, 4}), CellFriend) << "the pegasus' head";
    EXPECT_EQ(A(1).CellCode({3, 4}), CellFriend) << "the peasants under the pegasus' tail";
    EXPECT_EQ(A(2).CellCode({7, 5}), CellEnemy) << "the rogues on the archers' own cell";
    EXPECT_EQ(D(1).CellCode({10, 2}), CellFriend) << "the goblins on the pikemen's own cell";
    EXPECT_EQ(D(0).CellCode({7, 5}), CellEnemy) << "the archers on the rogues' own cell";
}

TEST_F(SiegeBattle, AStackDyingInTheGateLeavesIt)
{
    const SiegeWorks works{false, false, false, false, false};
    // The second stack keeps the castle's side alive when the first one dies; a wipe would end the
    // battle and empty the queue.
    Start({{Peasant, 1}}, {{36, 1}, {36, 5}}, &works);
    GateElement& gate = battle.GetSiege()->Gate();
    D(0).SetCell({7, 5});
    // SetCell only places the stack, so the gate is told of it by hand, as no move event does it
    // here.
    gate.AddStack(D(0));
    ASSERT_EQ(gate.State(), ElementOpen);
    int32_t damage = 1000;
    D(0).TakeDamage(damage);
    // The gate drops its dead while events are run, so a pause is queued just to have one to pump.
    battle.Append(std::make_unique<PauseEvent>());
    RunEvents();
    EXPECT_EQ(gate.State(), ElementIntact);
    EXPECT_TRUE(gate.Stacks().empty());
    // Raised where it fell, it holds the gate again.
    D(0).Resurrect(100);
    // The same goes for the raised stack: it is found in the gate again when the next event runs,
    // without another AddStack.
    battle.Append(std::make_unique<PauseEvent>());
    RunEvents();
    EXPECT_EQ(gate.State(), ElementOpen);
}

TEST_F(SiegeBattle, MoatDamage)
{
    const SiegeWorks works{false, true, false, false, false};
    Start({{Peasant, 100}}, {{Peasant, 1}}, &works);
    while (battle.ActingStack() != &A(0))
        ASSERT_NE(battle.Turns().Advance(), nullptr);
    // One step in front of the moat cell {6, 4}, so that the move has a single step and a single
    // moat event.
    A(0).SetCell({5, 4});
    battle.ComputeReach();
    battle.MoveActive({6, 4}, FacingRight);
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Move", "Moat"}));
    EXPECT_EQ(log.lines.back(), "#FF99#S0--- 25 Peasants perish.");
    EXPECT_TRUE(A(0).InMoat());
    EXPECT_EQ(A(0).stats[StatDefence], -3);

    // From one moat cell into another while standing in the moat: after the step and at the end.
    A(0).SetCell({7, 3});
    battle.ComputeReach();
    battle.MoveActive({7, 2}, FacingLeft);
    const std::vector<std::string> names = RunEvents();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Moat"), 2);

    // Defending in the moat ends the turn through its moat damage.
    A(0).SetCell({6, 4});
    battle.ComputeReach();
    // Outside the moat Defend moves the turn order on at once; here the damage is queued first,
    // and it is the only event.
    EXPECT_TRUE(battle.Defend());
    EXPECT_EQ(RunEvents(), (std::vector<std::string>{"Moat"}));
}

}  // namespace
