#include "tests/ai/AiTestSupport.h"

#include "game/ai/AiPathMap.h"
#include "game/model/world/Path.h"
#include "game/model/world/PathFinder.h"

#include <gtest/gtest.h>

#include <queue>
#include <random>

namespace {

constexpr uint32_t Unset = PathCostUnset;

struct Flooded {
    AiWorld w;
    Player& red;
    Player& blue;
    PathMap map;
    Flooded(int32_t width = 16, int32_t height = 16)
        : w(width, height), red(w.AddPlayer(0, Player::KindComputer)), blue(w.AddPlayer(1)), map(width, height)
    { }
    void Flood(MapPoint start, uint32_t strength = 1000, int32_t budget = 1000, int32_t percent = 0)
    {
        map.Flood(start, strength, percent, 0, budget);
    }
};

TEST(AiPathMap, TheStartKeepsNoDirectionAndNoReachAndCostsNothing)
{
    Flooded f;
    f.Flood({5, 5});
    EXPECT_EQ(f.map.PassCost({5, 5}), 0u);
    EXPECT_EQ(f.map.ReachCost({5, 5}), Unset);
    EXPECT_EQ(f.map.BackDirection({5, 5}), PathNoDirection);
    EXPECT_EQ(f.map.PassCost({6, 5}), 6u);
    EXPECT_EQ(f.map.BackDirection({6, 5}), 7u);
    EXPECT_EQ(f.map.PassCost({6, 6}), 9u);
    EXPECT_EQ(f.map.BackDirection({6, 6}), 0u);
    EXPECT_EQ(f.map.PassCost({4, 4}), 9u);
    EXPECT_EQ(f.map.BackDirection({4, 4}), 4u);
}

TEST(AiPathMap, ACorridorCostsSixStraightAndNineDiagonally)
{
    Flooded f;
    // A corridor from (2, 2) to the right, then down-right diagonally from (6, 2).
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            f.w.world.Passability().At(x, y) = -1;
    for (int32_t x = 2; x <= 6; ++x)
        f.w.world.Passability().At(x, 2) = 6;
    f.w.world.Passability().At(7, 3) = 6;
    f.w.world.Passability().At(8, 4) = 6;
    f.Flood({2, 2});
    EXPECT_EQ(f.map.PassCost({6, 2}), 24u);
    EXPECT_EQ(f.map.PassCost({7, 3}), 33u);
    EXPECT_EQ(f.map.PassCost({8, 4}), 42u);
    // A budget just short of a cell leaves it unreached.
    f.Flood({2, 2}, 1000, 41);
    EXPECT_EQ(f.map.PassCost({8, 4}), Unset);
}

TEST(AiPathMap, ConstructionsAreEnteredOnlyFromTheirFrontSides)
{
    // From each neighbour (by direction from the construction) with a budget that allows only a direct
    // entry: a mine takes directions 3, 4 and 5; a castle 3 and 5.
    const bool mine[8] = {false, false, false, true, true, true, false, false};
    const bool castle[8] = {false, false, false, true, false, true, false, false};
    for (int d = 0; d < 8; ++d) {
        const MapPoint start{5 + PathDirections[d].dx, 5 + PathDirections[d].dy};
        {
            Flooded f;
            f.w.AddMine({5, 5}, Gold, 1000);
            f.Flood(start, 1000, 8);
            EXPECT_EQ(f.map.PassCost({5, 5}) != Unset, mine[d]) << "mine from direction " << d;
            if (mine[d]) {
                EXPECT_EQ(f.map.PassCost({5, 5}), (d & 1) ? 5u : 7u);
            }
        }
        {
            Flooded f;
            f.w.AddCastle(0, 1, NoOwner, {5, 5});
            f.Flood(start, 1000, 8);
            EXPECT_EQ(f.map.PassCost({5, 5}) != Unset, castle[d]) << "castle from direction " << d;
        }
    }
}

TEST(AiPathMap, ItemsAreReachedForAVisitAndPassedAtAPrice)
{
    Flooded f;
    f.w.AddItem<TreasureChest>(MapPoint{6, 5}, 1000);
    f.Flood({5, 5});
    EXPECT_EQ(f.map.ReachCost({6, 5}), 5u);
    EXPECT_EQ(f.map.PassCost({6, 5}), 11u);
    EXPECT_EQ(f.map.StopKindAt({6, 5}), PathStopVisit);
}

// The two costs of a cell keep their own back directions, and the cell word shows the one set last: a
// chest on dear ground diagonally beside the start is reached from the start at once, but passed more
// cheaply from the cell above it, which the flood expands later; a path onto the chest still takes the
// reach cost's own direction.
TEST(AiPathMap, TheCellWordShowsTheDirectionOfTheCostSetLast)
{
    Flooded f;
    f.w.AddItem<TreasureChest>(MapPoint{7, 7}, 1000);
    f.w.world.Passability().At(7, 7) = 20;
    f.w.Wall({{6, 7}});
    f.Flood({6, 6});
    EXPECT_EQ(f.map.ReachCost({7, 7}), 7u);
    EXPECT_EQ(f.map.PassCost({7, 7}), 6u + 20u + 5u);
    EXPECT_EQ(f.map.BackDirection({7, 7}), 1u);
    Path path(Point{6, 6});
    EXPECT_EQ(f.map.BuildPath({7, 7}, path), (MapPoint{7, 7}));
    ASSERT_EQ(path.steps.size(), 1u);
    EXPECT_EQ(path.steps[0].cost, 7);
}

TEST(AiPathMap, AnOwnHeroIsReachedButNeverPassed)
{
    Flooded f;
    f.w.Wall({{5, 4}, {5, 6}, {6, 4}, {6, 6}, {4, 4}, {4, 6}, {4, 5}});
    f.w.PlaceArmedHero(f.red, {5, 5}, 0, 0, 10);
    f.w.PlaceArmedHero(f.red, {6, 5}, 1, 0, 10);
    f.w.PlaceArmedHero(f.red, {6, 6}, 2, 0, 10);
    f.w.world.Passability().At(6, 6) = 6;
    f.Flood({5, 5});
    EXPECT_EQ(f.map.ReachCost({6, 5}), 5u);
    EXPECT_EQ(f.map.PassCost({6, 5}), Unset);
    EXPECT_EQ(f.map.ReachCost({6, 6}), 7u);
    EXPECT_EQ(f.map.PassCost({6, 6}), Unset);
    // Behind the two heroes (and the walls) nothing is reached.
    EXPECT_FALSE(f.map.IsReached({7, 5}));
    EXPECT_FALSE(f.map.IsReached({8, 5}));
}

TEST(AiPathMap, AGuardAsStrongAsTheHeroIsAttackedOneCreatureMoreIsAWall)
{
    const uint32_t value = CreatureOf(3).value;
    struct Row {
        int32_t count;
        uint32_t strength;
        bool open;
    } rows[] = {{10, 10 * value, true}, {11, 10 * value, false}, {10, 10 * value - 1, false}, {1, 0, false}};
    for (const Row& row : rows) {
        Flooded f;
        f.w.AddGuard({6, 5}, 3, row.count);
        f.Flood({5, 5}, row.strength);
        EXPECT_EQ(f.map.ReachCost({6, 5}) != Unset, row.open) << row.count << " vs " << row.strength;
        EXPECT_EQ(f.map.CostAt({6, 5}) >= 0, row.open);
    }
}

TEST(AiPathMap, PathfindingLowersOnlyGroundDearerThanPlain)
{
    Flooded f;
    f.w.world.Passability().At(6, 5) = 12;
    f.w.world.Passability().At(4, 5) = 5;
    f.Flood({5, 5}, 1000, 1000, 50);
    EXPECT_EQ(f.map.CostAt({6, 5}), 9);
    EXPECT_EQ(f.map.CostAt({4, 5}), 5);
    EXPECT_EQ(f.map.CostAt({5, 6}), 6);
    f.Flood({5, 5}, 1000, 1000, 0);
    EXPECT_EQ(f.map.CostAt({6, 5}), 12);
}

TEST(AiPathMap, AGateLeadsToItsExitUnlessAStrongerEnemyHoldsIt)
{
    struct Row {
        int32_t enemyCount;  // on the exit; 0 none
        bool wall;
    } rows[] = {{0, false}, {5, false}, {50, true}};
    for (const Row& row : rows) {
        Flooded f;
        f.w.AddGate({6, 5}, 1);
        f.w.AddGate({12, 12}, 1);
        f.w.PairGates();
        if (row.enemyCount > 0) {
            f.w.PlaceArmedHero(f.blue, {12, 12}, 1, 3, row.enemyCount);
        }
        const uint32_t strength = 10 * CreatureOf(3).value;
        f.Flood({7, 5}, strength, 20);
        if (row.wall) {
            EXPECT_LT(f.map.CostAt({6, 5}), 0);
            EXPECT_FALSE(f.map.IsReached({12, 12}));
            continue;
        }
        EXPECT_EQ(f.map.PassCost({6, 5}), 5u);
        EXPECT_EQ(f.map.PassCost({12, 12}), 10u);
        EXPECT_EQ(f.map.ReachCost({12, 12}), 10u);
        EXPECT_EQ(f.map.BackDirection({12, 12}), PathGateDirection);
        // The walk toward the exit (or the enemy on it) ends at the entrance gate, which the visit jumps.
        Path path(Point{7, 5});
        EXPECT_EQ(f.map.BuildPath({12, 12}, path), (MapPoint{6, 5}));
        ASSERT_EQ(path.StepCount(), 1);
        EXPECT_EQ(path.steps[0], (PathStep{6, 5, 5, StepKind::Move}));
    }
}

TEST(AiPathMap, ThreeGatesOfAGroupWalkBackThroughTheGateEachJumpLeftFrom)
{
    // Gate 0 leads to gate 2, gates 1 and 2 both lead to gate 0: a walk that guessed the inbound gate
    // could run in circles.
    Flooded f(24, 24);
    f.w.AddGate({3, 3}, 7);
    f.w.AddGate({20, 3}, 7);
    f.w.AddGate({3, 20}, 7);
    f.w.PairGates();
    f.w.Wall({{4, 3}, {3, 4}, {4, 4}});  // gate 0 can only be left by its jump
    f.Flood({21, 4}, 1000, 40);
    // (21, 4) -> gate 1 (20, 3) diagonal 7, jump to gate 0 at 12, jump on to gate 2 at 17.
    EXPECT_EQ(f.map.PassCost({20, 3}), 7u);
    EXPECT_EQ(f.map.PassCost({3, 3}), 12u);
    EXPECT_EQ(f.map.PassCost({3, 20}), 17u);
    Path path(Point{21, 4});
    EXPECT_EQ(f.map.BuildPath({4, 21}, path), (MapPoint{20, 3}));
    ASSERT_EQ(path.StepCount(), 1);
    EXPECT_EQ(path.steps[0].x, 20);
    // A hero standing on gate 1 itself: the first move is the jump, so the path has no steps.
    Flooded g(24, 24);
    g.w.AddGate({3, 3}, 7);
    g.w.AddGate({20, 3}, 7);
    g.w.PairGates();
    g.w.PlaceArmedHero(g.red, {20, 3}, 0, 0, 5);
    g.Flood({20, 3}, 1000, 40);
    EXPECT_EQ(g.map.PassCost({3, 3}), 5u);
    Path none(Point{20, 3});
    EXPECT_EQ(g.map.BuildPath({4, 4}, none), (MapPoint{20, 3}));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(AiPathMap, FortyGatesLinkEveryPairBeyondWhatFiveBitsHold)
{
    Flooded f(48, 48);
    for (int i = 0; i < 40; ++i)
        f.w.AddGate({(i % 20) * 2 + 2, i < 20 ? 2 : 40}, static_cast<uint8_t>(i % 20));
    f.w.PairGates();
    for (int i = 0; i < 40; ++i) {
        const MapPoint at{(i % 20) * 2 + 2, i < 20 ? 2 : 40};
        const MapPoint partner{at.x, i < 20 ? 40 : 2};
        f.Flood({at.x + 1, at.y + 1}, 1000, 12);
        EXPECT_EQ(f.map.GateLinkAt(at), i < 20 ? i + 20 : i - 20);
        EXPECT_EQ(f.map.PassCost(partner), 12u) << "gate " << i;
    }
}

// The flood over ground alone is a shortest-path search: the same costs as a plain Dijkstra with the
// same step prices (straight w, diagonal w + w / 2 of the entered cell).
TEST(AiPathMap, OverPlainGroundItEqualsAPlainDijkstra)
{
    std::mt19937 random(31);
    for (int round = 0; round < 6; ++round) {
        const int32_t side = 12 + round * 5;
        Flooded f(side, side);
        std::uniform_int_distribution<int> cost(-2, 14);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const int c = cost(random);
                f.w.world.Passability().At(x, y) = static_cast<int8_t>(c < 3 ? -1 : c);
            }
        const MapPoint start{side / 2, side / 2};
        f.w.world.Passability().At(start.x, start.y) = 6;
        const int32_t budget = 40 + round * 30;
        f.Flood(start, 1000, budget);

        std::vector<int32_t> best(static_cast<size_t>(side * side), INT32_MAX);
        using Item = std::pair<int32_t, int32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[static_cast<size_t>(start.y * side + start.x)] = 0;
        open.push({0, start.y * side + start.x});
        while (!open.empty()) {
            auto [d, at] = open.top();
            open.pop();
            if (d > best[static_cast<size_t>(at)])
                continue;
            for (int i = 0; i < 8; ++i) {
                const int32_t nx = at % side + PathDirections[i].dx;
                const int32_t ny = at / side + PathDirections[i].dy;
                if (nx < 0 || ny < 0 || nx >= side || ny >= side)
                    continue;
                int32_t w = f.w.world.Passability().At(nx, ny);
                if (w < 0)
                    continue;
                if (!(i & 1))
                    w += w / 2;
                const int32_t nd = d + w;
                if (nd <= budget && nd < best[static_cast<size_t>(ny * side + nx)]) {
                    best[static_cast<size_t>(ny * side + nx)] = nd;
                    open.push({nd, ny * side + nx});
                }
            }
        }
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const int32_t expected = best[static_cast<size_t>(y * side + x)];
                EXPECT_EQ(f.map.PassCost({x, y}), expected == INT32_MAX ? Unset : static_cast<uint32_t>(expected))
                    << "round " << round << " at " << x << "," << y;
            }
    }
}

// Every path built back from a reached cell is a chain of neighbouring cells from the start whose step
// costs are never negative and add up to the cost the flood recorded, ending at the first object.
TEST(AiPathMap, PathsWalkBackInNeighbouringStepsThatAddUpToTheRecordedCost)
{
    std::mt19937 random(7);
    Flooded f(20, 20);
    std::uniform_int_distribution<int> coin(0, 9);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const int c = coin(random);
            if (c == 0)
                f.w.world.Passability().At(x, y) = -1;
            else if (c == 1 && MapPoint{x, y} != MapPoint{10, 10})
                f.w.AddItem<TreasureChest>(MapPoint{x, y}, 1000);
        }
    f.w.world.Passability().At(10, 10) = 6;
    f.Flood({10, 10}, 1000, 200);
    int reached = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const MapPoint target{x, y};
            if (target == MapPoint{10, 10} || !f.map.IsReached(target))
                continue;
            ++reached;
            Path path(Point{10, 10});
            const MapPoint stop = f.map.BuildPath(target, path);
            ASSERT_FALSE(path.IsEmpty());
            Point from = path.origin;
            for (const PathStep& step : path.steps) {
                EXPECT_LE(std::abs(step.x - from.x), 1);
                EXPECT_LE(std::abs(step.y - from.y), 1);
                EXPECT_GE(step.cost, 0);
                from = Point{step.x, step.y};
            }
            EXPECT_EQ((MapPoint{path.LastStep().x, path.LastStep().y}), stop);
            for (size_t i = 0; i + 1 < path.steps.size(); ++i)
                EXPECT_EQ(f.map.StopKindAt({path.steps[i].x, path.steps[i].y}), PathStopNone);
            if (stop == target) {
                const uint32_t recorded = f.map.StopKindAt(target) ? f.map.ReachCost(target) : f.map.PassCost(target);
                EXPECT_EQ(path.TotalCost(), static_cast<int64_t>(recorded));
            }
        }
    EXPECT_GT(reached, 100);
}

TEST(AiPathMap, APathTowardACellBehindAnItemStopsAtTheItem)
{
    Flooded f;
    f.w.Wall({{6, 4}, {6, 6}, {7, 4}, {7, 6}});
    f.w.AddItem<ResourcePile>(MapPoint{6, 5}, Wood, 5);
    f.Flood({5, 5});
    Path path(Point{5, 5});
    EXPECT_EQ(f.map.BuildPath({8, 5}, path), (MapPoint{6, 5}));
    ASSERT_EQ(path.StepCount(), 1);
    EXPECT_EQ(path.steps[0], (PathStep{6, 5, 11, StepKind::Move}));
    EXPECT_EQ(f.map.PassCost({8, 5}), 11u + 6 + 6);
}

}  // namespace

// One map flooded again and again answers every cell as a map made for that flood alone would: nothing
// of an earlier flood (a wider budget, another start, another strength, objects since taken away or
// walls since put up) shows through.
TEST(AiPathMap, AFloodAfterOthersAnswersAsAFreshMap)
{
    Flooded f(24, 24);
    f.w.AddItem<TreasureChest>(MapPoint{9, 8}, 1000);
    MapGuard& guard = f.w.AddGuard({12, 12}, 3, 10);
    f.w.AddMine({15, 6}, Gold, 1000);
    f.w.PlaceArmedHero(f.red, {6, 14}, 1, 0, 10);
    const uint32_t guardWorth = 10 * CreatureOf(3).value;
    struct Step {
        const char* what;
        MapPoint start;
        uint32_t strength;
        int32_t budget;
        int32_t percent;
        std::function<void()> change;
    } steps[] = {
        {"wide, strong enough for the guard", {8, 8}, guardWorth, 400, 0, nullptr},
        {"narrow from elsewhere", {18, 18}, guardWorth, 30, 0, nullptr},
        {"too weak for the guard", {10, 10}, guardWorth - 1, 200, 50, nullptr},
        {"the guard beaten", {10, 10}, guardWorth - 1, 200, 50, [&] { f.w.world.RemoveGuard(&guard); }},
        {"a wall put up",
         {8, 8},
         guardWorth,
         400,
         0,
         [&] {
             f.w.Wall({{9, 9}, {10, 9}, {11, 9}, {9, 10}});
         }},
        {"off the map", {-1, 3}, guardWorth, 400, 0, nullptr},
        {"nothing to spend", {8, 8}, guardWorth, 0, 0, nullptr},
    };
    for (const Step& step : steps) {
        if (step.change)
            step.change();
        f.map.Flood(step.start, step.strength, step.percent, 0, step.budget);
        PathMap fresh(24, 24);
        fresh.Flood(step.start, step.strength, step.percent, 0, step.budget);
        EXPECT_EQ(f.map.ReachedCells(), fresh.ReachedCells()) << step.what;
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                const MapPoint cell{x, y};
                ASSERT_EQ(f.map.Word(cell), fresh.Word(cell)) << step.what << " at " << x << "," << y;
                ASSERT_EQ(f.map.CostAt(cell), fresh.CostAt(cell)) << step.what << " at " << x << "," << y;
                ASSERT_EQ(f.map.StopKindAt(cell), fresh.StopKindAt(cell)) << step.what << " at " << x << "," << y;
                ASSERT_EQ(f.map.EntryMaskAt(cell), fresh.EntryMaskAt(cell)) << step.what << " at " << x << "," << y;
            }
        if (!f.map.Contains(step.start))
            continue;
        // The walk back reads the per-cost directions and gate sources: it must not follow an old one.
        for (MapPoint target : fresh.ReachedCells()) {
            Path kept(Point{step.start.x, step.start.y});
            Path made(Point{step.start.x, step.start.y});
            ASSERT_EQ(f.map.BuildPath(target, kept), fresh.BuildPath(target, made)) << step.what;
            ASSERT_EQ(kept.steps, made.steps) << step.what;
        }
    }
}

// The floods' numbers go all the way round: the flood after the wrap still answers as a fresh map, with
// nothing of the flood that carried the same number before.
TEST(AiPathMap, FloodsPastTheLastNumberStillAnswerAsAFreshMap)
{
    Flooded f(6, 6);
    f.w.AddItem<TreasureChest>(MapPoint{3, 3}, 1000);
    const MapPoint starts[] = {{0, 0}, {5, 5}, {2, 4}};
    constexpr int numbers = PathMap::FloodNumbers;
    for (int flood = 0; flood < numbers + 8; ++flood) {
        const MapPoint start = starts[flood % 3];
        const int32_t budget = 10 + flood % 40;
        f.map.Flood(start, 1000, 0, 0, budget);
        if (flood < numbers - 8)
            continue;
        PathMap fresh(6, 6);
        fresh.Flood(start, 1000, 0, 0, budget);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 6; ++x)
                ASSERT_EQ(f.map.Word({x, y}), fresh.Word({x, y})) << "flood " << flood << " at " << x << "," << y;
        ASSERT_EQ(f.map.ReachedCells(), fresh.ReachedCells()) << "flood " << flood;
    }
}

// A flood that does not list its cells answers every cell as the listed one does, and lists nothing.
TEST(AiPathMap, AnUnlistedFloodAnswersAsAListedOneAndListsNothing)
{
    Flooded f(12, 12);
    f.w.AddItem<TreasureChest>(MapPoint{6, 5}, 1000);
    f.w.Wall({{4, 4}, {4, 5}, {4, 6}});
    PathMap listed(12, 12);
    listed.Flood({2, 5}, 1000, 0, 0, 200);
    ASSERT_FALSE(listed.ReachedCells().empty());
    f.map.Flood({2, 5}, 1000, 0, 0, 200);
    f.map.Flood({2, 5}, 1000, 0, 0, 200, ReachedListing::Unlisted);
    EXPECT_TRUE(f.map.ReachedCells().empty());
    size_t reached = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            ASSERT_EQ(f.map.Word({x, y}), listed.Word({x, y})) << x << "," << y;
            reached += f.map.IsReached({x, y}) ? 1 : 0;
        }
    EXPECT_EQ(reached, listed.ReachedCells().size());
}

TEST(AiPathMap, OneSharedMapServesEverySizeAskedForInTurn)
{
    PathMap& first = SharedPathMap(20, 10);
    EXPECT_EQ(&SharedPathMap(20, 10), &first);
    EXPECT_EQ(first.Width(), 20);
    EXPECT_EQ(first.Height(), 10);
    PathMap& other = SharedPathMap(7, 9);
    EXPECT_EQ(other.Width(), 7);
    EXPECT_EQ(other.Height(), 9);
    PathMap none(0, 5);
    EXPECT_FALSE(none.Contains({0, 0}));
    none.Flood({0, 0}, 10, 0, 0, 100);
    EXPECT_TRUE(none.ReachedCells().empty());
    EXPECT_EQ(none.Word({0, 0}), 0xFFFFFFFFu);
}

namespace {

// The costs of a flood over ground and treasure chests by a plain Dijkstra: a chest is passed at the
// entered cell's price plus 5 straight or 7 diagonally, and reached for a visit at 5 or 7 from any
// cell passed; every cost within the budget.
struct ReferenceCosts {
    std::vector<int32_t> pass;
    std::vector<int32_t> reach;
};
ReferenceCosts ReferenceFlood(const World& world, const std::vector<bool>& chests, MapPoint start, int32_t budget)
{
    const int32_t width = world.Width();
    const int32_t height = world.Height();
    const auto index = [width](int32_t x, int32_t y) { return static_cast<size_t>(y * width + x); };
    ReferenceCosts costs{std::vector<int32_t>(index(0, height), INT32_MAX),
                         std::vector<int32_t>(index(0, height), INT32_MAX)};
    using Item = std::pair<int32_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    costs.pass[index(start.x, start.y)] = 0;
    open.push({0, start.y * width + start.x});
    while (!open.empty()) {
        auto [d, at] = open.top();
        open.pop();
        if (d > costs.pass[static_cast<size_t>(at)])
            continue;
        for (int i = 0; i < 8; ++i) {
            const int32_t nx = at % width + PathDirections[i].dx;
            const int32_t ny = at / width + PathDirections[i].dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || MapPoint{nx, ny} == start)
                continue;
            int32_t w = world.Passability().Get(nx, ny, -1);
            if (w < 0)
                continue;
            const bool straight = (i & 1) != 0;
            const bool chest = chests[index(nx, ny)];
            if (chest && d + (straight ? 5 : 7) <= budget)
                costs.reach[index(nx, ny)] = std::min(costs.reach[index(nx, ny)], d + (straight ? 5 : 7));
            if (!straight)
                w += w / 2;
            const int32_t nd = d + w + (chest ? (straight ? 5 : 7) : 0);
            if (nd <= budget && nd < costs.pass[index(nx, ny)]) {
                costs.pass[index(nx, ny)] = nd;
                open.push({nd, ny * width + nx});
            }
        }
    }
    return costs;
}

}  // namespace

// A map of many tiles, its sides no multiple of a tile's, with walls and hundreds of chests (the reach
// table grows many times): each flood, and each after another over other tiles, answers every cell as
// the plain search does, across the tiles' edges.
TEST(AiPathMap, FloodsOverManyTilesAnswerAsAPlainSearch)
{
    constexpr int32_t W = 83;
    constexpr int32_t H = 47;
    Flooded f(W, H);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cost(-3, 14);
    std::vector<bool> chests(static_cast<size_t>(W * H), false);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int c = cost(random);
            f.w.world.Passability().At(x, y) = static_cast<int8_t>(c < 4 ? -1 : c);
        }
    for (int32_t y = 1; y < H; y += 3)
        for (int32_t x = (y * 7) % 4; x < W; x += 4)
            if (f.w.world.Passability().At(x, y) > 0) {
                f.w.AddItem<TreasureChest>(MapPoint{x, y}, 1000);
                chests[static_cast<size_t>(y * W + x)] = true;
            }
    struct Case {
        MapPoint start;
        int32_t budget;
    } cases[] = {{{40, 23}, 600}, {{3, 44}, 90}, {{80, 2}, 200}, {{40, 23}, 30}};
    for (const Case& c : cases) {
        chests[static_cast<size_t>(c.start.y * W + c.start.x)] = false;
        f.w.world.Passability().At(c.start.x, c.start.y) = 6;
    }
    for (const Case& c : cases) {
        f.Flood(c.start, 1000, c.budget);
        const ReferenceCosts expected = ReferenceFlood(f.w.world, chests, c.start, c.budget);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const size_t at = static_cast<size_t>(y * W + x);
                const auto unset = [](int32_t v) { return v == INT32_MAX ? Unset : static_cast<uint32_t>(v); };
                ASSERT_EQ(f.map.PassCost({x, y}), unset(expected.pass[at]))
                    << "from " << c.start.x << "," << c.start.y << " at " << x << "," << y;
                ASSERT_EQ(f.map.ReachCost({x, y}), unset(expected.reach[at]))
                    << "from " << c.start.x << "," << c.start.y << " at " << x << "," << y;
            }
    }
}

// A flood over a small part of a large map comes into the few tiles around its start only (the memory it
// touches), wherever the flood before it went.
TEST(AiPathMap, ASmallFloodComesIntoTheTilesAroundItsStartOnly)
{
    Flooded f(256, 256);
    f.Flood({128, 128}, 1000, 2000);
    EXPECT_EQ(f.map.TilesInUse(), 64u);
    // Within 30 of (100, 100) lie 5 straight steps each way (to column and row 95, in tile 2) but only 3
    // diagonal ones: the cells looked at reach into the tiles left of and above tile (3, 3), not into the
    // tile of the corner (95, 95).
    f.Flood({100, 100}, 1000, 30);
    EXPECT_EQ(f.map.TilesInUse(), 3u);
    EXPECT_EQ(f.map.PassCost({128, 128}), Unset);
    f.Flood({16, 16}, 1000, 30);
    EXPECT_EQ(f.map.TilesInUse(), 1u);
}
