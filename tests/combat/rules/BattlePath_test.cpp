// Battlefield movement: the floods against a plain search over cell-facing states, moat costs, paths
// read back as walkable steps, approach cells, and the two distance measures.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "game/combat/rules/BattlePathFinder.h"
#include "game/combat/rules/BattleUnit.h"
#include "game/combat/rules/Siege.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// Peasant: walks, speed 4
// Gargoyle: flies, speed 9
constexpr CreatureId Nomad = 37;  // two cells, walks, speed 9
// Pegasus: two cells, flies, speed 9

// The plain search: every cell-facing state, forward steps cost 1, turning in place is free (a
// two-cell stack's head moves onto its tail). Walkers stop on cells they cannot stand on; flyers pass.
std::array<int, BattleCellCount * 2> Reference(const BattleUnit& unit, const ByteGrid& map)
{
    std::array<int, BattleCellCount * 2> cost;
    cost.fill(-1);
    // Row by row, two slots per cell: head {2, 1} with facing 1 on a field 13 wide lands at (1 *
    // 13 + 2) * 2 + 1 = 31.
    auto index = [](Point c, int f) { return (c.y * BattleFieldWidth + c.x) * 2 + f; };
    // Tests only the edges of the field, which bind flyers too. It has to pass before visit sees a
    // position, because visit turns coordinates into an array index without a check of its own.
    auto fits = [&](Point head, int f) {
        const Point tail{head.x + TailOffset(f), head.y};
        if (!InBattleField(head) || (unit.Size() == 2 && !InBattleField(tail)))
            return false;
        return true;
    };
    auto standable = [&](Point head, int f) {
        const Point tail = unit.Size() == 2 ? Point{head.x + TailOffset(f), head.y} : head;
        return CanStandOn(map.At(head.x, head.y)) && CanStandOn(map.At(tail.x, tail.y));
    };
    std::deque<std::pair<Point, int>> queue;
    // Records a position and its turned twin together. The first cost stored stays: positions
    // leave the queue in order of rising cost, so a later arrival cannot be cheaper.
    auto visit = [&](Point head, int f, int c) {
        if (cost[index(head, f)] >= 0)
            return;
        cost[index(head, f)] = c;
        queue.push_back({head, f});
        // The turned position costs the same.
        const Point turned = unit.Size() == 2 ? Point{head.x + TailOffset(f), head.y} : head;
        // Both facings go into the queue, since each one has its own three forward steps. A
        // one-cell stack keeps its cell here and changes only f.
        if (cost[index(turned, 1 - f)] < 0) {
            cost[index(turned, 1 - f)] = c;
            queue.push_back({turned, 1 - f});
        }
    };
    visit(unit.cell, unit.Facing(), 0);
    while (!queue.empty()) {
        auto [at, f] = queue.front();
        queue.pop_front();
        const int c = cost[index(at, f)];
        // The start, at cost 0, is exempt, so a walker can leave a cell that its map does not let
        // it stand on.
        if (c > 0 && !unit.Flies() && !standable(at, f))
            continue;
        for (int step = 0; step < 3; ++step) {
            const Point n = ForwardStep(at, f, step);
            if (!fits(n, f))
                continue;
            if (!unit.Flies() && !standable(n, f))
                continue;
            // Each step adds 1 whatever the cell, so this search knows no moat cost and its
            // figures hold for fields without a moat.
            visit(n, f, c + 1);
        }
    }
    return cost;
}

// A test makes a unit, fills its cell map, then floods; costs and marks are read back from the
// unit, not from the finder, which is a temporary. Make hands each unit the fixture's side, log
// and battle, and the units live in pointers local to a test body, so they are gone before these
// members are destroyed.
class BattlePathTest : public ::testing::Test {
protected:
    std::unique_ptr<BattleUnit> Make(CreatureId creature, Point at)
    {
        auto unit = std::make_unique<BattleUnit>(CreatureStack{creature, 1}, 0, side, log, battle, 0);
        unit->SetCell(at);
        return unit;
    }
    // Blocked cells from a picture of the field: '#' blocked, '~' moat, '.' free.
    static void Paint(BattleUnit& unit, const char* const rows[BattleFieldHeight])
    {
        // Writes all 143 cells, so painting again also wipes the CellReachable marks left in the
        // map by an earlier flood. The string is y and the character in it is x.
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            for (int32_t x = 0; x < BattleFieldWidth; ++x)
                unit.CellMap().At(x, y) = rows[y][x] == '#' ? CellBlocked : rows[y][x] == '~' ? CellMoat : CellFree;
    }
    void ExpectMatchesReference(BattleUnit& unit, const char* what)
    {
        // The copy has to be taken before the flood, which writes its marks into the unit's own
        // map; Reference then works on the plain cell codes.
        ByteGrid map;
        map.CopyFrom(unit.CellMap());
        BattlePathFinder(unit).Flood(true);
        const auto reference = Reference(unit, map);
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            for (int32_t x = 0; x < BattleFieldWidth; ++x)
                for (int f = 0; f < 2; ++f) {
                    const int expected = reference[(y * BattleFieldWidth + x) * 2 + f];
                    const uint8_t got = unit.CostAt({x, y}, f).cost;
                    if (unit.Flies() || expected >= 0 || got == NotReached) {
                        EXPECT_EQ(got == NotReached ? -1 : got, expected)
                            << what << " at " << x << "," << y << " f" << f;
                    } else {
                        // A walker's flood also records the blocked cells it looked at without entering.
                        EXPECT_FALSE(CanStandOn(map.At(x, y))) << what << " at " << x << "," << y;
                    }
                    const bool marked = (unit.CellMap().At(x, y) & CellReachable) != 0;
                    // The start is left out by expected > 0. A flyer gets a cost over obstacles
                    // without being able to land there, hence CanStandOn. Two-cell stacks are held
                    // only to the check below.
                    if (expected > 0 && CanStandOn(map.At(x, y)) && unit.Size() == 1) {
                        EXPECT_TRUE(marked) << what << " at " << x << "," << y;
                    }
                    if (!CanStandOn(map.At(x, y))) {
                        EXPECT_FALSE(marked) << what << " at " << x << "," << y;
                    }
                }
    }

    ScriptedRandom dice;
    ScopedBattleRandom installed{dice};
    RecordingLog log;
    NullSpellBattle battle;
    TestSide side{0};
};

const char* const Empty[BattleFieldHeight] = {
    ".............", ".............", ".............", ".............", ".............", ".............",
    ".............", ".............", ".............", ".............", ".............",
};
const char* const Obstacles[BattleFieldHeight] = {
    ".............", "....#........", "....#...#....", "....#...#....", "........#....", ".....##......",
    "....#........", "....#...##...", "........#....", "......#......", ".............",
};

TEST_F(BattlePathTest, FloodsMatchThePlainSearch)
{
    // Two-cell stacks start at x = 1, since a stack facing right has its tail at x - 1 and needs
    // column 0 for it.
    struct Row {
        CreatureId creature;
        Point start;
        const char* const* field;
        const char* what;
    } rows[] = {
        {Peasant, {0, 5}, Empty, "walker, empty"},
        {Peasant, {2, 4}, Obstacles, "walker, obstacles"},
        {Gargoyle, {0, 5}, Empty, "flyer, empty"},
        {Gargoyle, {2, 4}, Obstacles, "flyer, obstacles"},
        {Nomad, {1, 5}, Empty, "2-cell walker, empty"},
        {Nomad, {1, 3}, Obstacles, "2-cell walker, obstacles"},
        {Pegasus, {1, 5}, Obstacles, "2-cell flyer, obstacles"},
    };
    for (const Row& row : rows) {
        auto unit = Make(row.creature, row.start);
        Paint(*unit, row.field);
        ExpectMatchesReference(*unit, row.what);
    }
}

// On an empty field the walking cost equals the hex distance, so the marks of a limited flood form
// a disc of radius 4, the peasant's speed, cut off by the field's edge.
TEST_F(BattlePathTest, LimitedFloodMarksOnlyWithinSpeed)
{
    auto peasant = Make(Peasant, {0, 5});
    Paint(*peasant, Empty);
    BattlePathFinder(*peasant).Flood(false);
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x) {
            const int d = HexDistance({0, 5}, {x, y});
            const bool marked = (peasant->CellMap().At(x, y) & CellReachable) != 0;
            if (d > 0) {
                EXPECT_EQ(marked, d <= 4) << x << "," << y;
            }
        }
    EXPECT_FALSE(peasant->CanReach(6, 5));
    EXPECT_TRUE(peasant->CanReach(0, 5)) << "its own cell";
}

// Column 3 is moat from top to bottom, so there is no way round and each crossing has to go
// through it. For the peasant, Flood(false) treats the moat as the end of a move, while
// Flood(true) prices the way out of it.
TEST_F(BattlePathTest, MoatEndsAWalkUnlessPlanningBeyond)
{
    const char* const moat[BattleFieldHeight] = {
        "...~.........", "...~.........", "...~.........", "...~.........", "...~.........", "...~.........",
        "...~.........", "...~.........", "...~.........", "...~.........", "...~.........",
    };
    auto peasant = Make(Peasant, {2, 5});
    Paint(*peasant, moat);
    BattlePathFinder(*peasant).Flood(false);
    EXPECT_TRUE(peasant->CanReach(3, 5));
    EXPECT_FALSE(peasant->CanReach(4, 5)) << "entering the moat ends the move";
    BattlePathFinder(*peasant).Flood(true);
    EXPECT_EQ(peasant->CostAt({3, 5}, 0).cost, 1);
    // The step in brings the cost to 1 and the step out adds 20 in place of 1, giving 21.
    EXPECT_EQ(peasant->CostAt({4, 5}, 0).cost, 21) << "+20 to climb out";
    // A flyer pays nothing for the moat.
    auto gargoyle = Make(Gargoyle, {2, 5});
    Paint(*gargoyle, moat);
    BattlePathFinder(*gargoyle).Flood(true);
    EXPECT_EQ(gargoyle->CostAt({4, 5}, 0).cost, 2);
    // Two cells walk on through the moat's cells at their usual cost but stop in them.
    auto nomad = Make(Nomad, {1, 5});
    Paint(*nomad, moat);
    BattlePathFinder(*nomad).Flood(false);
    EXPECT_TRUE(nomad->CanReach(3, 5));
    // With the head on {5, 5} the tail would be on {4, 5}, clear of the moat. That is 4 steps from
    // {1, 5} for a speed of 9, so the moat and not the range rules it out.
    EXPECT_FALSE(nomad->CanReach(5, 5));
}

TEST_F(BattlePathTest, SiegeFieldForEachSide)
{
    Siege siege(SiegeWorks{false, true, false, false, false});
    // The same free grid and the same siege feed both units' maps, so whether the gate is closed
    // or open depends on which side the unit belongs to.
    ByteGrid grid;
    grid.Init(BattleFieldWidth, BattleFieldHeight);
    grid.Fill(CellFree);
    auto attacker = Make(Peasant, {5, 5});
    attacker->InitCellMap(grid, &siege);
    BattlePathFinder(*attacker).Flood(true);
    EXPECT_EQ(attacker->CostAt({8, 5}, 0).cost, NotReached) << "behind the closed gate";
    EXPECT_FALSE(attacker->CanReach(9, 1));
    EXPECT_EQ(attacker->CostAt({9, 5}, 0).cost, NotReached) << "the walls close the castle off";
    EXPECT_TRUE(attacker->CanReach(6, 4)) << "the moat in front of them";

    LoneCastle keep;
    CastleStandIn castle(2, nullptr, keep.castle);
    auto defender = std::make_unique<BattleUnit>(CreatureStack{Peasant, 1}, 0, castle, log, battle, 0);
    defender->InitCellMap(grid, &siege);
    defender->SetCell({9, 5});
    BattlePathFinder(*defender).Flood(false);
    EXPECT_EQ(defender->CellCode({7, 5}), CellGate);
    EXPECT_EQ(defender->CostAt({6, 5}, 1).cost, 3) << "straight out through the gate";
}

// Each path is replayed from the unit's real position with a head and a facing of its own; nothing
// moves the unit, so one flood serves all targets.
TEST_F(BattlePathTest, PathsAreWalkableStepsEndingAtTheTarget)
{
    for (CreatureId creature : {Peasant, Nomad}) {
        auto unit = Make(creature, creature == Nomad ? Point{1, 3} : Point{2, 4});
        Paint(*unit, Obstacles);
        BattlePathFinder(*unit).Flood(true);
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            for (int32_t x = 0; x < BattleFieldWidth; ++x)
                for (int f = 0; f < 2; ++f) {
                    const CostCell& c = unit->CostAt({x, y}, f);
                    if (c.cost == NotReached || !unit->CanReach(x, y))
                        continue;
                    // A marker step with an impossible cell. If it is still last after the call,
                    // the path was inserted before it and the existing step was kept.
                    std::vector<BattleStep> steps{{BattleStep::Kind::Move, {99, 99}}};
                    ASSERT_TRUE(BattlePathFinder(*unit).QueuePath({x, y}, f, true, steps));
                    ASSERT_EQ(steps.back(), (BattleStep{BattleStep::Kind::Move, {99, 99}})) << "put in front";
                    steps.pop_back();
                    Point head = unit->cell;
                    int32_t facing = unit->Facing();
                    int moves = 0;
                    for (const BattleStep& step : steps) {
                        if (step.kind == BattleStep::Kind::TurnAround) {
                            // The head moves to the old tail, so the offset must be taken with the
                            // facing before it flips.
                            if (unit->Size() == 2)
                                head.x += TailOffset(facing);
                            facing = 1 - facing;
                            continue;
                        }
                        bool forward = false;
                        // The step must be one of the three cells ahead in the current facing, so
                        // a path that goes back without a TurnAround first fails.
                        for (int j = 0; j < 3; ++j)
                            forward = forward || ForwardStep(head, facing, j) == step.cell;
                        ASSERT_TRUE(forward) << creature << " to " << x << "," << y;
                        head = step.cell;
                        ++moves;
                    }
                    EXPECT_EQ(head, (Point{x, y})) << creature;
                    EXPECT_EQ(facing, f) << creature << " to " << x << "," << y;
                    // Turns are free and are not counted; with no moat in Obstacles the cost is
                    // exactly the number of Move steps, 0 for the start itself.
                    EXPECT_EQ(moves, c.cost) << creature << " to " << x << "," << y;
                }
    }
}

TEST_F(BattlePathTest, PathSpecialCases)
{
    auto peasant = Make(Peasant, {2, 4});
    Paint(*peasant, Obstacles);
    BattlePathFinder(*peasant).Flood(false);
    std::vector<BattleStep> steps;
    ASSERT_TRUE(BattlePathFinder(*peasant).QueuePath({2, 4}, FacingLeft, true, steps));
    EXPECT_EQ(steps, (std::vector<BattleStep>{{BattleStep::Kind::TurnAround, {2, 4}}}));
    steps.clear();
    // Six rows away is more than a speed of 4 can cover, so the limited flood never got there; the
    // call fails and leaves steps empty.
    EXPECT_FALSE(BattlePathFinder(*peasant).QueuePath({12, 10}, FacingRight, true, steps));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(BattlePathFinder(*peasant).QueuePath({13, 4}, FacingRight, true, steps));
    // A two-cell stack cannot put its tail off the field.
    auto nomad = Make(Nomad, {1, 5});
    Paint(*nomad, Empty);
    BattlePathFinder(*nomad).Flood(true);
    EXPECT_EQ(nomad->CostAt({0, 3}, FacingRight).cost, NotReached);
    EXPECT_NE(nomad->CostAt({0, 3}, FacingLeft).cost, NotReached);
}

TEST_F(BattlePathTest, ApproachCellPerMover)
{
    // A walker beyond reach walks back along its path to the last cell within its speed.
    auto peasant = Make(Peasant, {0, 5});
    Paint(*peasant, Empty);
    BattlePathFinder(*peasant).Flood(true);
    Point target{10, 5};
    int32_t facing = FacingRight;
    // target is changed in place. The path to {10, 5} costs 10 and runs straight along the row;
    // going back until the cost is 4 gives {4, 5}.
    ASSERT_TRUE(peasant->ApproachCell(target, facing));
    EXPECT_EQ(target, (Point{4, 5}));
    target = {3, 5};
    ASSERT_TRUE(peasant->ApproachCell(target, facing));
    EXPECT_EQ(target, (Point{3, 5})) << "within reach: unchanged";

    // Never reached in either facing: nowhere to go.
    const char* const walled[BattleFieldHeight] = {
        ".....#.......", ".....#.......", ".....#.......", ".....#.......", ".....#.......", ".....#.......",
        ".....#.......", ".....#.......", ".....#.......", ".....#.......", ".....#.......",
    };
    Paint(*peasant, walled);
    BattlePathFinder(*peasant).Flood(true);
    target = {10, 5};
    EXPECT_FALSE(peasant->ApproachCell(target, facing));
    EXPECT_EQ(target, (Point{10, 5}));

    // A flyer lands where the approach measure is least, within its speed, never in the moat.
    auto gargoyle = Make(Gargoyle, {0, 5});
    Paint(*gargoyle, Empty);
    BattlePathFinder(*gargoyle).Flood(false);
    target = {12, 5};
    ASSERT_TRUE(gargoyle->ApproachCell(target, facing));
    EXPECT_EQ(target, (Point{9, 5}));
    // Enclosed: none.
    for (int d = 0; d < 6; ++d) {
        const Point n = Neighbour({0, 5}, d);
        if (InBattleField(n))
            gargoyle->CellMap().At(n.x, n.y) = CellBlocked;
    }
    // Closing the six neighbours is not enough for a flyer, which passes over blocked cells; with
    // all cells but its own blocked it has nowhere to land.
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x)
            if (Point{x, y} != Point{0, 5})
                gargoyle->CellMap().At(x, y) = CellBlocked;
    BattlePathFinder(*gargoyle).Flood(false);
    target = {12, 5};
    EXPECT_FALSE(gargoyle->ApproachCell(target, facing));

    // Two cells: the stored path back to within speed.
    auto nomad = Make(Nomad, {1, 5});
    Paint(*nomad, Empty);
    BattlePathFinder(*nomad).Flood(true);
    target = {12, 0};
    facing = FacingRight;
    ASSERT_TRUE(nomad->ApproachCell(target, facing));
    // target and facing are looked up together as one position. A cost of at most 9 is within this
    // turn's move, and one above 0 means the stack does leave its place.
    EXPECT_LE(nomad->CostAt(target, facing).cost, nomad->Speed());
    EXPECT_GT(nomad->CostAt(target, facing).cost, 0);
}

TEST(HexDistance, EveryNeighbourIsOneStep)
{
    int pairs = 0;
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x)
            for (int d = 0; d < 6; ++d) {
                const Point n = Neighbour({x, y}, d);
                if (!InBattleField(n))
                    continue;
                ++pairs;
                EXPECT_EQ(HexDistance({x, y}, n), 1) << x << "," << y << " dir " << d;
            }
    // There are 12 * 11 = 132 side-by-side pairs and 10 * 25 = 250 between neighbouring rows;
    // these 382 pairs, each counted from both ends, make 764.
    EXPECT_EQ(pairs, 764);
    EXPECT_EQ(HexDistance(0, 0, 1, 1), 1) << "the lower-right neighbour of (0, 0)";
    // Rows are offset: below an even row the neighbours of column x are x and x + 1, so from (1,
    // 0) the cell (0, 1) takes two steps.
    EXPECT_EQ(HexDistance(1, 0, 0, 1), 2);
}

TEST(HexDistance, AllPairsEqualABreadthFirstCount)
{
    for (int32_t sy = 0; sy < BattleFieldHeight; ++sy)
        for (int32_t sx = 0; sx < BattleFieldWidth; ++sx) {
            std::array<int, BattleCellCount> dist;
            dist.fill(-1);
            std::deque<Point> queue{{sx, sy}};
            dist[static_cast<size_t>(sy * BattleFieldWidth + sx)] = 0;
            while (!queue.empty()) {
                const Point at = queue.front();
                queue.pop_front();
                for (int d = 0; d < 6; ++d) {
                    const Point n = Neighbour(at, d);
                    if (!InBattleField(n) || dist[static_cast<size_t>(n.y * BattleFieldWidth + n.x)] >= 0)
                        continue;
                    dist[static_cast<size_t>(n.y * BattleFieldWidth + n.x)] =
                        dist[static_cast<size_t>(at.y * BattleFieldWidth + at.x)] + 1;
                    queue.push_back(n);
                }
            }
            for (int32_t y = 0; y < BattleFieldHeight; ++y)
                for (int32_t x = 0; x < BattleFieldWidth; ++x)
                    ASSERT_EQ(HexDistance(sx, sy, x, y), dist[static_cast<size_t>(y * BattleFieldWidth + x)])
                        << sx << "," << sy << " to " << x << "," << y;
        }
}

TEST(ApproachDistance, Measures)
{
    // Not a count of steps: five rows need at least five steps, yet count 3 here. The four figures
    // fit the column difference plus half the row difference rounded up: 0 + 3, 0 + 0, 3 + 2 and 2
    // + 2.
    EXPECT_EQ(ApproachDistance(0, 0, 0, 5), 3);
    EXPECT_EQ(ApproachDistance(0, 0, 0, 0), 0);
    EXPECT_EQ(ApproachDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(ApproachDistance(2, 2, 0, 5), 4);
}

}  // namespace
