// The actions of a turn, each checked by the classes of the events it queues, and the battle always
// moving on to another turn.
#include <gtest/gtest.h>

#include <functional>

#include "tests/combat/rules/BattleTestSupport.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Paladin: two blows
constexpr CreatureId Cyclops = 11;  // two-hex attack
constexpr CreatureId Elf = 26;  // defence 5, two shots
// Lich: death cloud
// Rogue: no enemy retaliation
// Gargoyle: flies

class BattleActions : public BattleFixture {
public:
    using BattleFixture::A;
    using BattleFixture::D;

protected:
    // Names the queued events in order without running them, so a test can see what an action
    // planned before anything on the field has changed.
    std::vector<std::string> Queued() const
    {
        std::vector<std::string> names;
        for (const auto& e : battle.Events())
            names.push_back(EventName(*e));
        return names;
    }
    // The attacker's first stack acts, standing at the cell; the defender's first stack at the other.
    void Face(Point attackerCell, Point defenderCell)
    {
        // Advance stays within the current round and returns null when its entries run out. The
        // assertion then leaves Face, instead of looping forever when the first stack has had its
        // turn.
        while (battle.ActingStack() != &A(0))
            ASSERT_NE(battle.Turns().Advance(), nullptr);
        // The stacks are put down directly, with no event or movement cost; the reach computed
        // before is stale until ComputeReach runs.
        A(0).SetCell(attackerCell);
        D(0).SetCell(defenderCell);
        battle.ComputeReach();
    }
};

// One action and the events it should queue. The optional prepare step runs after both stacks are
// placed and before the reach is computed again; act then gives the order to the attacker's first
// stack.
struct ActionRow {
    const char* what;
    CreatureId attackerKind;
    CreatureId defenderKind;
    Point attackerCell;
    Point defenderCell;
    std::function<void(BattleActions&)> prepare;
    std::function<void(Battle&)> act;
    std::vector<std::string> expected;
};

TEST_F(BattleActions, EventSequences)
{
    // Right beside (5, 5). Sector 10 is the side of the target that faces that cell, so a stack
    // standing there strikes without moving, while one at (3, 5) walks two cells first, which
    // gives its two Move events.
    const Point target{6, 5};
    const ActionRow rows[] = {
        {"a target with its back to the attacker turns, is struck, strikes back, turns back",
         Peasant,
         Peasant,
         {5, 5},
         target,
         [](BattleActions& t) { t.D(0).TurnAround(); },
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Turn", "Melee", "Melee", "Turn", "Pause"}},
        {"two blows, no retaliation left: blow, pause, blow",
         Paladin,
         Peasant,
         {5, 5},
         target,
         [](BattleActions& t) { t.D(0).CountRetaliation(); },
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Melee", "Pause", "Melee", "Pause"}},
        {"two blows with a retaliation between",
         Paladin,
         Peasant,
         {5, 5},
         target,
         nullptr,
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Melee", "Melee", "Melee", "Pause"}},
        {"no enemy retaliation",
         Rogue,
         Peasant,
         {5, 5},
         target,
         nullptr,
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Melee", "Pause"}},
        {"walk up, then strike",
         Peasant,
         Peasant,
         {3, 5},
         target,
         nullptr,
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Move", "Move", "Melee", "Melee", "Pause"}},
        {"fly over, landing beside it",
         Gargoyle,
         Peasant,
         {1, 5},
         target,
         nullptr,
         [&](Battle& b) { b.MeleeActive(target, 10); },
         {"Move", "Melee", "Melee", "Pause"}},
        {"two shots",
         Elf,
         Peasant,
         {0, 5},
         {12, 5},
         nullptr,
         [](Battle& b) {
             // Each shot is followed by its own pause, and nothing is shot back.
             b.ShootActive({12, 5}, 2);
         },
         {"Shoot", "Pause", "Shoot", "Pause"}},
        {"a shot behind it turns and turns back",
         Archer,
         Peasant,
         {8, 5},
         {2, 5},
         nullptr,
         [](Battle& b) {
             // The archers stand at column 8 facing right and the target is at column 2: they turn
             // before the first shot and turn back after the last, ahead of the closing pause.
             b.ShootActive({2, 5}, 1);
         },
         {"Turn", "Shoot", "Pause", "Shoot", "Turn", "Pause"}},
        {"a walk",
         Peasant,
         Peasant,
         {0, 5},
         {12, 5},
         nullptr,
         [](Battle& b) {
             // A walk queues one Move for each cell: columns 1, 2 and 3.
             b.MoveActive({3, 5}, FacingRight);
         },
         {"Move", "Move", "Move"}},
        {"a walk ending the other way round turns once, on arrival",
         Peasant,
         Peasant,
         {0, 5},
         {12, 5},
         nullptr,
         [](Battle& b) {
             // The path leads right, so the stack walks facing right and the asked facing costs a
             // single Turn at the end.
             b.MoveActive({2, 5}, FacingLeft);
         },
         {"Move", "Move", "Turn"}},
        {"a flight backwards turns, lands and turns back",
         Gargoyle,
         Peasant,
         {6, 5},
         {12, 5},
         nullptr,
         [](Battle& b) {
             // Four columns back take a single Move, as a flight is one event whatever its length.
             // The stack flies facing left and needs the second Turn to end facing right.
             b.MoveActive({2, 5}, FacingRight);
         },
         {"Turn", "Move", "Turn"}},
        {"a move onto its own cell does nothing",
         Peasant,
         Peasant,
         {0, 5},
         {12, 5},
         nullptr,
         [](Battle& b) {
             // The facing asked for differs from the stack's own, yet not even a Turn is queued.
             b.MoveActive({0, 5}, FacingLeft);
         },
         {}},
    };
    for (const ActionRow& row : rows) {
        // The fixture's battle is ended and built again in the same place, so that no turn, event
        // or reach of the row before is left. Nothing may use it between these two lines.
        battle.~Battle();
        new (&battle) Battle(log);
        // The armies belong to the sides, not to the battle, and would keep the stacks of the row
        // before.
        attacker.army.Clear();
        defender.army.Clear();
        Start({{row.attackerKind, 10}, {Peasant, 1}}, {{row.defenderKind, 10}, {Peasant, 1}});
        Face(row.attackerCell, row.defenderCell);
        if (row.prepare)
            row.prepare(*this);
        // A prepare step may have turned a stack, and the reach depends on the facing.
        battle.ComputeReach();
        row.act(battle);
        EXPECT_EQ(Queued(), row.expected) << row.what;
    }
}

// A walk ends where it was asked to and facing the way it was asked to, with one turn at most after its
// last step: a second turn would face the stack back the wrong way, and put a two-cell stack's head
// on its tail cell.
TEST_F(BattleActions, AWalkEndsInTheFacingAskedFor)
{
    // One walk: where the stack starts and which way it faces there, and the cell and facing it is
    // asked to end in.
    struct Row {
        const char* what;
        CreatureId kind;
        Point from;
        bool startTurned;  // the stack faces left before it walks
        Point to;
        int32_t facing;
    };
    const Row rows[] = {
        {"onward, turning on arrival", Peasant, {0, 5}, false, {3, 5}, FacingLeft},
        {"turned first, then onward", Peasant, {0, 5}, true, {3, 5}, FacingRight},
        {"turned first and turning back on arrival", Peasant, {0, 5}, true, {3, 5}, FacingLeft},
        {"onward, facing on", Peasant, {0, 5}, false, {3, 5}, FacingRight},
        {"a two-cell stack turning on arrival", Cavalry, {1, 5}, false, {5, 5}, FacingLeft},
        {"a two-cell stack turned first, then onward", Cavalry, {1, 5}, true, {5, 5}, FacingRight},
        {"a two-cell stack up a row, turning on arrival", Cavalry, {1, 5}, false, {4, 3}, FacingLeft},
    };
    for (const Row& row : rows) {
        battle.~Battle();
        new (&battle) Battle(log);
        attacker.army.Clear();
        defender.army.Clear();
        Start({{row.kind, 10}}, {{Peasant, 10}});
        // The defender stands in row 9, out of the way of walks that stay within rows 3 to 5.
        Face(row.from, {12, 9});
        if (row.startTurned)
            A(0).TurnAround();
        battle.ComputeReach();
        // Makes sure the order can be carried out at all; otherwise a failure below would say
        // nothing about turning.
        ASSERT_NE(A(0).CostAt(row.to, row.facing).cost, NotReached) << row.what;
        battle.MoveActive(row.to, row.facing);
        // Read before RunEvents, which works the queue off.
        const std::vector<std::string> names = Queued();
        int trailingTurns = 0;
        // Counts back from the end and stops at the first event that is not a Turn: for Turn,
        // Move, Move, Move, Turn it finds 1, and the opening turn is left out.
        for (auto name = names.rbegin(); name != names.rend() && *name == "Turn"; ++name)
            ++trailingTurns;
        EXPECT_LE(trailingTurns, 1) << row.what;
        RunEvents();
        // The cell is checked together with the facing because a two-cell stack that turns once
        // too often ends up on another cell, too.
        EXPECT_EQ(A(0).cell, row.to) << row.what;
        EXPECT_EQ(A(0).Facing(), row.facing) << row.what;
    }
}

TEST_F(BattleActions, TwoHexAttackAlsoHitsWhateverStandsBehind)
{
    Start({{Cyclops, 1}, {Peasant, 5}}, {{Peasant, 5}});
    // The attacker at column 7 strikes left at column 6, so the cell behind the target is column
    // 5, where its own peasants are put next.
    Face({7, 4}, {6, 4});
    A(1).SetCell({5, 4});
    battle.ComputeReach();
    battle.MeleeActive({6, 4}, 4);
    const MeleeEvent* blow = nullptr;
    // Keeps the first blow and passes over the later ones, as the strike back is a MeleeEvent as
    // well.
    for (const auto& e : battle.Events())
        if (blow == nullptr)
            blow = QueryAs<MeleeEvent>(e.get());
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(blow->Targets(), (std::vector<BattleUnit*>{&D(0), &A(1)})) << "even a stack of its own side";
}

// From the corners above and below, the target has no cell behind it: it is struck alone, once, whatever
// stands around it.
TEST_F(BattleActions, TwoHexAttackFromACornerStrikesTheTargetAlone)
{
    for (const int sector : {1, 7}) {
        // Tells in a failure message which of the two corners was struck from.
        SCOPED_TRACE(sector);
        Start({{Cyclops, 1}, {Peasant, 5}}, {{Peasant, 5}, {Peasant, 5}});
        Face({7, 4}, {6, 5});
        // Both neighbours in the target's row are taken, one by each side, so a blow that wrongly
        // went on to either would show an extra target.
        A(1).SetCell({5, 5});
        D(1).SetCell({7, 5});
        battle.ComputeReach();
        battle.MeleeActive({6, 5}, sector);
        const MeleeEvent* blow = nullptr;
        for (const auto& e : battle.Events())
            if (blow == nullptr)
                blow = QueryAs<MeleeEvent>(e.get());
        ASSERT_NE(blow, nullptr);
        // Comparing the whole list also rules out the target being named twice.
        EXPECT_EQ(blow->Targets(), (std::vector<BattleUnit*>{&D(0)}));
    }
}

TEST_F(BattleActions, DeathCloudSparesTheUndeadAndTheLifeless)
{
    // Around the target stand a stack of the Lich's own side, a skeleton, a gargoyle and another
    // peasant stack, so each case of the cloud has one neighbour.
    Start({{Lich, 5}, {Peasant, 5}}, {{Peasant, 5}, {Skeleton, 5}, {Gargoyle, 5}, {Peasant, 5}});
    Face({0, 5}, {6, 5});
    A(1).SetCell({7, 5});
    D(1).SetCell({5, 5});
    D(2).SetCell({6, 4});
    D(3).SetCell({6, 6});
    battle.ComputeReach();
    battle.ShootActive({6, 5}, 1);
    const ShootEvent* shot = nullptr;
    for (const auto& e : battle.Events())
        if (shot == nullptr)
            shot = QueryAs<ShootEvent>(e.get());
    ASSERT_NE(shot, nullptr);
    // The target comes first, then the peasants beside it, the attacker's before the defender's.
    // The cloud does not spare its own side; the skeleton D(1) and the gargoyle D(2) are missing.
    EXPECT_EQ(shot->Targets(), (std::vector<BattleUnit*>{&D(0), &A(1), &D(3)}));
}

TEST_F(BattleActions, DefendingOutsideTheMoatPassesAtOnce)
{
    Start({{Elf, 5}}, {{Peasant, 5}});
    Face({0, 5}, {12, 5});
    // False says that nothing was queued: the turn has passed to the defender inside the call, so
    // there are no events to wait for.
    EXPECT_FALSE(battle.Defend());
    EXPECT_EQ(log.lines.back(), "#S0#FF99The Elves take a defensive stance and gain +2 defense skill.");
    EXPECT_EQ(battle.ActingStack(), &D(0));
    EXPECT_FALSE(battle.EventsQueued());
}

TEST_F(BattleActions, ReachListsTargetsBySide)
{
    // Must exist before Start and Face, as the reach asks whether the acting stack's owner is a
    // human or a computer.
    ModelWorld w;
    w.AddPlayer(0);  // the attacker's owner, a human at the device
    Start({{Peasant, 5}, {Archer, 5}}, {{Peasant, 5}, {37, 5}});  // the second defender has two cells
    Face({5, 5}, {6, 5});
    // Right next to it: the side facing it costs nothing.
    ASSERT_FALSE(A(0).MeleeTargets().empty());
    EXPECT_EQ(A(0).MeleeTargets()[0].cell, (Point{6, 5}));
    // The sectors are a bit mask with one bit for each side the target can be struck from; bit 10
    // is the side towards (5, 5), where the attacker already stands.
    EXPECT_NE(A(0).MeleeTargets()[0].sectors & (1u << 10), 0u);
    EXPECT_TRUE(A(0).ShotTargets().empty()) << "not a shooter";
    // A human's reach stops at its speed: the two-cell stack far away gets nothing.
    bool farListed = false;
    for (const auto& t : A(0).ApproachTargets())
        farListed = farListed || t.cell.x >= 11;
    EXPECT_FALSE(farListed);
    // A computer's covers the whole field: it becomes an approach target, one entry per cell.
    battle.SetAuto(true);
    // Computed again after the switch, since the lists still hold the human's reach.
    battle.ComputeReach();
    int entries = 0;
    // Counts only entries in the second defender's row at columns 11 and 12, the two cells it
    // covers, so the peasants next door are not counted.
    for (const auto& t : A(0).ApproachTargets())
        entries += t.cell.y == D(1).cell.y && (t.cell.x == 11 || t.cell.x == 12) ? 1 : 0;
    EXPECT_EQ(entries, 2);
}

TEST_F(BattleActions, ShooterNextToAnEnemyHasNoShots)
{
    Start({{Archer, 5}}, {{Peasant, 5}, {37, 5}});
    Face({0, 5}, {6, 5});
    // One entry for the peasants and one for each cell of the two-cell stack: 1 + 2 = 3.
    EXPECT_EQ(A(0).ShotTargets().size(), 3u) << "a two-cell enemy gives two entries";
    D(0).SetCell({1, 5});
    battle.ComputeReach();
    // One enemy at its side blocks the shooter altogether: the far two-cell stack is no longer a
    // target either.
    EXPECT_TRUE(A(0).ShotTargets().empty());
}

// The battle always moves on: to a turn, a new round, or an end.
TEST_F(BattleActions, NoStallOnWaitingAndDefendingAlone)
{
    Start({{Peasant, 5}}, {{Peasant, 5}});
    int turns = 0;
    const bool ended = Play(
        [&turns](Battle& b) {
            ++turns;
            // Each stack waits when it may and defends otherwise, so nobody moves or strikes and
            // the turn order alone has to carry the battle on.
            if (b.CurrentCanWait()) {
                b.Wait();
                return true;
            }
            b.Defend();
            return true;
        },
        50);
    EXPECT_FALSE(ended) << "nobody strikes: played to the test's turn cap";
    EXPECT_EQ(turns, 50);
    // When both stacks wait once and then defend, a round takes four turns. 50 turns then fill
    // twelve rounds, and 10 leaves some room.
    EXPECT_GE(battle.Round(), 10) << "rounds went by";
}

TEST_F(BattleActions, NoStallOnAnEmptyRound)
{
    Start({{Peasant, 5}}, {{Peasant, 5}});
    // Disabled after Start, so the current round still lists both stacks; the rounds begun later
    // find nobody who can act.
    A(0).disabled = 1;
    D(0).disabled = 1;
    const int32_t round = battle.Round();
    // The round's entries run out; nobody can act in the next ones either, until the round cap.
    battle.Turns().Advance();
    // The first call moved on to the second stack, this one runs off the end of the round.
    battle.Turns().Advance();
    // A single call goes through the empty rounds by itself and gives up at the cap, so a driver
    // waiting for the next turn does not loop.
    EXPECT_FALSE(battle.NextTurn());
    EXPECT_EQ(battle.Round(), BattleRoundCap);
    EXPECT_GT(battle.Round(), round);
}

// From the round cap on, a round whose turns were all taken is followed by the next as before; only a
// round in which nobody can act ends the battle, and at once.
TEST_F(BattleActions, PastTheRoundCapRoundsGoOnWhileAStackCanAct)
{
    Start({{Peasant, 5}}, {{Peasant, 5}});
    // NewRound is called directly, without playing the turns, to reach the cap quickly.
    while (battle.Round() < BattleRoundCap)
        battle.NewRound();
    ASSERT_TRUE(battle.NextTurn()) << "the round's second turn";
    ASSERT_TRUE(battle.NextTurn()) << "the round ran out: the next begins";
    EXPECT_EQ(battle.Round(), BattleRoundCap + 1);
    EXPECT_NE(battle.ActingStack(), nullptr);
    // The new round has already listed both stacks, so disabling them now shows in the round after
    // it.
    A(0).disabled = 1;
    D(0).disabled = 1;
    ASSERT_TRUE(battle.NextTurn()) << "this round's turns were handed out already";
    // Begins round cap + 2, finds nobody in it and ends there, without trying a further round.
    EXPECT_FALSE(battle.NextTurn());
    EXPECT_EQ(battle.Round(), BattleRoundCap + 2);
    EXPECT_EQ(battle.Turns().Current(), nullptr);
}

TEST_F(BattleActions, NoStallOnACatapultWithNothingLeft)
{
    // Called before Start, so that the defender has its castle when the siege is set up.
    DefendCastle();
    const SiegeWorks works{false, false, false, false, false};
    Start({{Peasant, 5}}, {{Peasant, 5}}, &works);
    Siege& siege = *battle.GetSiege();
    // Breaks each element of the siege, so the catapult has nothing left to aim at.
    for (int i = 0; i < SiegeElementCount; ++i)
        siege.Element(i).TakeDamage(1000);
    while (QueryAs<CatapultTurn>(battle.Turns().Current()) == nullptr)
        ASSERT_NE(battle.Turns().Advance(), nullptr);
    battle.CatapultTurn(-1);
    // With no event queued there is nothing whose end could bring on the next turn; the battle
    // must be moved on by NextTurn.
    EXPECT_FALSE(battle.EventsQueued());
    const TurnEntry* before = battle.Turns().Current();
    EXPECT_TRUE(battle.NextTurn());
    // The entry itself is compared, as a true result alone would not show that the catapult's turn
    // is over.
    EXPECT_NE(battle.Turns().Current(), before);
}

TEST_F(BattleActions, AFightPlaysToTheEnd)
{
    Start({{Paladin, 5}}, {{Peasant, 300}});
    // In automatic play the reach covers the whole field, so a stack finds enemies to walk towards
    // however far away they are. The reach is computed again for the stack already acting.
    battle.SetAuto(true);
    battle.ComputeReach();
    const bool ended = Play(
        [](Battle& b) {
            BattleUnit* s = b.ActingStack();
            // The turn can belong to something other than a stack, which has no order to give
            // here.
            if (s == nullptr)
                return false;
            // Picks the lowest side in the mask: for bits 2 and 5 it returns 2. An empty mask
            // gives 0.
            auto firstSector = [](uint16_t sectors) {
                for (int sector = 0; sector < 12; ++sector)
                    if ((sectors & (1u << sector)) != 0)
                        return sector;
                return 0;
            };
            if (!s->MeleeTargets().empty()) {
                // Copied, so that it stays usable if the strike rebuilds the stack's target list.
                const SectorTarget t = s->MeleeTargets().front();
                b.MeleeActive(t.cell, firstSector(t.sectors));
                return false;
            }
            if (!s->ApproachTargets().empty()) {
                const SectorTarget t = s->ApproachTargets().front();
                Point cell;
                int32_t facing = 0;
                // Works out where the stack has to stand, and facing which way, to strike the
                // target from that side.
                s->AttackPosition(t.cell, firstSector(t.sectors), cell, facing);
                // The cell is compared after ApproachCell, which is handed the variable and may
                // change it. A move onto the stack's own cell would queue nothing and leave the
                // turn unused, so the stack defends instead.
                if (s->ApproachCell(cell, facing) && cell != s->cell) {
                    b.MoveActive(cell, facing);
                    return false;
                }
            }
            return b.Defend();
        },
        500);
    // True means the fight was decided before the 500 turns ran out.
    EXPECT_TRUE(ended);
    EXPECT_EQ(battle.Outcome(), AttackerWon);
    // Five paladins cannot cut down 300 peasants in one round, so the fight has also crossed from
    // one round to the next.
    EXPECT_GT(battle.Round(), 1);
    EXPECT_GT(D(0).Losses(), 0);
}

}  // namespace
