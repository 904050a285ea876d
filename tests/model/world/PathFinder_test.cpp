#include "game/model/world/PathFinder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <vector>

namespace {

constexpr uint8_t Block = 255;

// A cost grid written as rows of characters: '.' cost 6, '#' blocked, 'r' a road (cost 4), 's' swamp (14),
// '5' cost 5.
struct CostGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> costs;

    static CostGrid FromRows(const std::vector<std::string>& rows)
    {
        CostGrid grid;
        grid.height = static_cast<int32_t>(rows.size());
        grid.width = static_cast<int32_t>(rows.front().size());
        for (const std::string& row : rows)
            for (char c : row)
                grid.costs.push_back(c == '#' ? Block : c == 'r' ? 4 : c == 's' ? 14 : c == '5' ? 5 : 6);
        return grid;
    }
    static CostGrid Filled(int32_t width, int32_t height, uint8_t cost)
    {
        CostGrid grid;
        grid.width = width;
        grid.height = height;
        grid.costs.assign(static_cast<size_t>(width) * static_cast<size_t>(height), cost);
        return grid;
    }
    uint8_t& At(int32_t x, int32_t y)
    {
        return costs[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint8_t At(int32_t x, int32_t y) const
    {
        return costs[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The textbook answer on the same rules: the cheapest cost of any walk, -1 when there is none.
int64_t ReferenceCost(const CostGrid& grid, Point start, Point goal)
{
    const int64_t infinity = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> best(grid.costs.size(), infinity);
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const int32_t s = start.y * grid.width + start.x;
    best[static_cast<size_t>(s)] = 0;
    open.push({0, s});
    while (!open.empty()) {
        const auto [cost, index] = open.top();
        open.pop();
        if (cost != best[static_cast<size_t>(index)])
            continue;
        const int32_t x = index % grid.width;
        const int32_t y = index / grid.width;
        if (x == goal.x && y == goal.y)
            return cost;
        for (int d = 0; d < 8; ++d) {
            const int32_t nx = x + PathDirections[d].dx;
            const int32_t ny = y + PathDirections[d].dy;
            if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height || grid.At(nx, ny) >= 128)
                continue;
            const int64_t next = cost + PathFinder::StepCost(grid.At(nx, ny), d);
            const size_t n = static_cast<size_t>(ny * grid.width + nx);
            if (next < best[n]) {
                best[n] = next;
                open.push({next, ny * grid.width + nx});
            }
        }
    }
    return -1;
}

int DirectionOf(int32_t dx, int32_t dy)
{
    for (int d = 0; d < 8; ++d)
        if (PathDirections[d].dx == dx && PathDirections[d].dy == dy)
            return d;
    return -1;
}

// Every step is one move in one of the eight directions onto a passable cell inside the grid, and costs
// what entering that cell in that direction costs.
void ExpectWalkable(const CostGrid& grid, Point start, Point goal, const Path& path)
{
    Point at = start;
    for (const PathStep& step : path.steps) {
        const int d = DirectionOf(step.x - at.x, step.y - at.y);
        ASSERT_GE(d, 0) << "step (" << step.x << "," << step.y << ") is not next to (" << at.x << "," << at.y << ")";
        ASSERT_TRUE(step.x >= 0 && step.y >= 0 && step.x < grid.width && step.y < grid.height);
        ASSERT_LT(grid.At(step.x, step.y), 128);
        EXPECT_EQ(step.cost, static_cast<int32_t>(PathFinder::StepCost(grid.At(step.x, step.y), d)));
        EXPECT_EQ(step.kind, StepKind::Move);
        at = Point{step.x, step.y};
    }
    EXPECT_EQ(at, goal);
}

struct GridCase {
    const char* name;
    std::vector<std::string> rows;
    Point start;
    Point goal;
    int64_t cost;  // -1 unreachable
};

class PathFinderTable : public ::testing::TestWithParam<GridCase> { };

TEST_P(PathFinderTable, FindsTheKnownCheapestWalk)
{
    const GridCase& c = GetParam();
    const CostGrid grid = CostGrid::FromRows(c.rows);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path(c.start);
    const int found = finder.FindPath(c.start, c.goal, path);
    if (c.cost < 0) {
        EXPECT_EQ(found, -1);
        EXPECT_TRUE(path.steps.empty());
        return;
    }
    ASSERT_EQ(found, 1);
    ExpectWalkable(grid, c.start, c.goal, path);
    EXPECT_EQ(path.TotalCost(), c.cost);
    EXPECT_EQ(ReferenceCost(grid, c.start, c.goal), c.cost);
}

INSTANTIATE_TEST_SUITE_P(
    SmallGrids, PathFinderTable,
    ::testing::Values(
        GridCase{"Straight", {"......"}, {0, 0}, {5, 0}, 30},
        GridCase{"Diagonal", {"....", "....", "....", "...."}, {0, 0}, {3, 3}, 27},
        GridCase{"KnightMove", {"...", "...", "..."}, {0, 0}, {2, 1}, 15},
        GridCase{"StartIsGoal", {"...", "...", "..."}, {1, 1}, {1, 1}, 0},
        GridCase{"AroundAWall", {".#...", ".#.#.", ".#.#.", "...#."}, {0, 0}, {4, 0}, 6 + 6 + 9 + 9 + 6 + 9 + 6},
        GridCase{"SwampDetour", {"...", ".s.", "..."}, {0, 1}, {2, 1}, 18},
        GridCase{"SwampCheaperStraight", {".s.", ".s.", ".s."}, {0, 1}, {2, 1}, 14 + 6},
        GridCase{"DiagonalIntoCostFive", {"..", ".5"}, {0, 0}, {1, 1}, 7},
        GridCase{"WalledInGoal", {".....", ".###.", ".#.#.", ".###.", "....."}, {0, 0}, {2, 2}, -1},
        GridCase{"BlockedGoal", {"...", ".#.", "..."}, {0, 0}, {1, 1}, -1},
        GridCase{"CutInTwo", {"..#..", "..#..", "..#.."}, {0, 1}, {4, 1}, -1},
        GridCase{"OneWide", {".", ".", ".", ".", "."}, {0, 0}, {0, 4}, 24},
        GridCase{"OneHigh", {"......."}, {6, 0}, {0, 0}, 36}, GridCase{"SingleCell", {"."}, {0, 0}, {0, 0}, 0}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(PathFinder, RoadsAreTakenAndCostTheirOwnValue)
{
    // A road row below a field: the walk along the road (4 a cell) beats the straight field (6 a cell).
    const CostGrid grid = CostGrid::FromRows({"........", "rrrrrrrr"});
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({0, 1});
    ASSERT_EQ(finder.FindPath({0, 1}, {7, 1}, path), 1);
    ExpectWalkable(grid, {0, 1}, {7, 1}, path);
    EXPECT_EQ(path.TotalCost(), 28);
    for (const PathStep& step : path.steps)
        EXPECT_EQ(step.y, 1);
}

TEST(PathFinder, OutsideStartOrGoalIsUnreachable)
{
    const CostGrid grid = CostGrid::Filled(4, 4, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    for (const auto& [start, goal] : std::vector<std::pair<Point, Point>>{
             {{-1, 0}, {2, 2}}, {{0, 0}, {4, 0}}, {{0, 0}, {0, -1}}, {{0, 4}, {1, 1}}, {{0, 0}, {1 << 30, 0}}}) {
        Path path;
        EXPECT_EQ(finder.FindPath(start, goal, path), -1);
        EXPECT_TRUE(path.steps.empty());
    }
}

TEST(PathFinder, AnEmptyGridFindsNothing)
{
    PathFinder finder(0, 5, nullptr);
    EXPECT_FALSE(finder.IsValid());
    Path path;
    EXPECT_EQ(finder.FindPath({0, 0}, {0, 0}, path), -1);
}

TEST(PathFinder, StepsGoBeforeExistingSteps)
{
    const CostGrid grid = CostGrid::Filled(3, 1, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({0, 0});
    path.steps.push_back(PathStep{9, 9, 1, StepKind::Item});
    ASSERT_EQ(finder.FindPath({0, 0}, {2, 0}, path), 1);
    ASSERT_EQ(path.StepCount(), 3);
    EXPECT_EQ(path.steps[0], (PathStep{1, 0, 6, StepKind::Move}));
    EXPECT_EQ(path.steps[1], (PathStep{2, 0, 6, StepKind::Move}));
    EXPECT_EQ(path.steps[2], (PathStep{9, 9, 1, StepKind::Item}));
}

TEST(PathFinder, StartExitMaskLimitsTheFirstStep)
{
    // The goal lies north-west; a hero on a construction must still leave east, south-east or south.
    const CostGrid grid = CostGrid::Filled(7, 7, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({3, 3});
    ASSERT_EQ(finder.FindPath({3, 3}, {0, 0}, path, PathFinder::ConstructionExits), 1);
    ExpectWalkable(grid, {3, 3}, {0, 0}, path);
    const int first = DirectionOf(path.steps[0].x - 3, path.steps[0].y - 3);
    EXPECT_TRUE(first == 3 || first == 4 || first == 5) << first;

    Path castle({3, 3});
    ASSERT_EQ(finder.FindPath({3, 3}, {0, 0}, castle, PathFinder::CastleExits), 1);
    const int castleFirst = DirectionOf(castle.steps[0].x - 3, castle.steps[0].y - 3);
    EXPECT_TRUE(castleFirst == 3 || castleFirst == 5) << castleFirst;

    Path none({3, 3});
    EXPECT_EQ(finder.FindPath({3, 3}, {0, 0}, none, 0x00), -1);
}

TEST(PathFinder, GoalEntryMaskLimitsTheLastStep)
{
    // Coming from the bottom right, the goal may only be entered moving east, south-east or south.
    const CostGrid grid = CostGrid::Filled(7, 7, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({6, 6});
    ASSERT_EQ(finder.FindPath({6, 6}, {3, 3}, path, PathFinder::AllDirections, 0x38), 1);
    ExpectWalkable(grid, {6, 6}, {3, 3}, path);
    ASSERT_GE(path.StepCount(), 2);
    const PathStep& before = path.steps[path.steps.size() - 2];
    const int last = DirectionOf(3 - before.x, 3 - before.y);
    EXPECT_TRUE(last == 3 || last == 4 || last == 5) << last;
    // A goal on the top row entered only from the north cannot be reached at all.
    Path top({3, 3});
    EXPECT_EQ(finder.FindPath({3, 3}, {3, 0}, top, PathFinder::AllDirections, 0x00), -1);
}

TEST(PathFinder, ApproachMasksDoNotOutliveTheirSearch)
{
    const CostGrid grid = CostGrid::Filled(5, 5, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path masked({4, 4});
    ASSERT_EQ(finder.FindPath({4, 4}, {2, 2}, masked, PathFinder::AllDirections, 0x38), 1);
    // The same finder asked again without masks takes the straight diagonal.
    Path free({4, 4});
    ASSERT_EQ(finder.FindPath({4, 4}, {2, 2}, free), 1);
    EXPECT_EQ(free.TotalCost(), 18);
    EXPECT_EQ(free.StepCount(), 2);
}

TEST(PathFinder, CostLimitCutsLongWalks)
{
    const CostGrid grid = CostGrid::Filled(256, 1, 12);  // 255 steps of 12: 3060
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    EXPECT_EQ(finder.CostLimit(), PathFinder::NoCostLimit);
    Path unbounded;
    ASSERT_EQ(finder.FindPath({0, 0}, {255, 0}, unbounded), 1);
    EXPECT_EQ(unbounded.TotalCost(), 3060);

    finder.SetCostLimit(PathFinder::TravelCostCap);
    Path capped;
    EXPECT_EQ(finder.FindPath({0, 0}, {255, 0}, capped), -1);
    EXPECT_TRUE(capped.steps.empty());
    Path near;  // 170 steps: 2040, just under the cap
    EXPECT_EQ(finder.FindPath({0, 0}, {170, 0}, near), 1);
    Path at;  // 171 steps: 2052
    EXPECT_EQ(finder.FindPath({0, 0}, {171, 0}, at), -1);
}

TEST(PathFinder, BorderMasksCombineOnNarrowMaps)
{
    EXPECT_EQ(PathFinder::BorderMask(0, 0, 5, 5), 0xC7);
    EXPECT_EQ(PathFinder::BorderMask(2, 0, 5, 5), 0x07);
    EXPECT_EQ(PathFinder::BorderMask(4, 0, 5, 5), 0x1F);
    EXPECT_EQ(PathFinder::BorderMask(0, 2, 5, 5), 0xC1);
    EXPECT_EQ(PathFinder::BorderMask(4, 2, 5, 5), 0x1C);
    EXPECT_EQ(PathFinder::BorderMask(0, 4, 5, 5), 0xF1);
    EXPECT_EQ(PathFinder::BorderMask(2, 4, 5, 5), 0x70);
    EXPECT_EQ(PathFinder::BorderMask(4, 4, 5, 5), 0x7C);
    EXPECT_EQ(PathFinder::BorderMask(2, 2, 5, 5), 0x00);
    // One column: only north and south are left inside; one row: only east and west; one cell: nothing.
    EXPECT_EQ(PathFinder::BorderMask(0, 2, 1, 5), static_cast<uint8_t>(~0x22));
    EXPECT_EQ(PathFinder::BorderMask(2, 0, 5, 1), static_cast<uint8_t>(~0x88));
    EXPECT_EQ(PathFinder::BorderMask(0, 0, 1, 1), 0xFF);
}

TEST(PathFinder, HeuristicAndStepCosts)
{
    EXPECT_EQ(PathFinder::Heuristic({0, 0}, {0, 0}), 0u);
    EXPECT_EQ(PathFinder::Heuristic({0, 0}, {3, 0}), 15u);
    EXPECT_EQ(PathFinder::Heuristic({0, 0}, {3, 3}), 21u);
    EXPECT_EQ(PathFinder::Heuristic({5, 1}, {0, 3}), 29u);
    EXPECT_EQ(PathFinder::StepCost(5, 1), 5u);
    EXPECT_EQ(PathFinder::StepCost(5, 0), 7u);
    EXPECT_EQ(PathFinder::StepCost(127, 4), 190u);
    EXPECT_EQ(PathFinder::StepCost(254, 3), 0u);
}

// The game's original bounded search, step by step as it always ran: 16-bit costs, a linear scan for the
// open entry of a cell, one fixed open list. On grids small enough for its open list and under its cost
// bound, the finder must choose exactly the same walk, ties included.
class ClassicFinder {
public:
    ClassicFinder(const CostGrid& grid)
        : m_grid(grid), m_state(grid.costs.size(), 0), m_blocked(grid.costs.size(), 0), m_cost(grid.costs.size(), 0)
    {
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x)
                m_blocked[Index(x, y)] = PathFinder::BorderMask(x, y, grid.width, grid.height);
    }

    int Find(Point start, Point goal, Path& path, uint8_t exits, uint8_t entries)
    {
        m_nodes.assign(2, Node{});
        m_heap.assign(2, 0);
        m_nodes[1] = Node{start, 0};
        m_heap[1] = (PathFinder::Heuristic(start, goal) << 16) | 1u;
        m_blocked[Index(start.x, start.y)] |= static_cast<uint8_t>(~exits);
        for (int d = 0; d < 8; ++d) {
            if (m_blocked[Index(goal.x, goal.y)] & (1u << d))
                continue;
            const int reverse = ReversePathDirection(d);
            if (!(entries & (1u << reverse)))
                m_blocked[Index(goal.x + PathDirections[d].dx, goal.y + PathDirections[d].dy)] |=
                    static_cast<uint8_t>(1u << reverse);
        }
        uint32_t n = 1;
        bool reached = false;
        while (m_heap.size() > 1) {
            const uint32_t slot = m_heap[1] & 0xFFFF;
            const Node top = m_nodes[slot];
            if (top.cell == goal) {
                reached = true;
                break;
            }
            const size_t t = Index(top.cell.x, top.cell.y);
            m_state[t] = static_cast<uint8_t>((m_state[t] & 0xF0) | 2);
            const uint32_t last = m_heap.back();
            m_heap.pop_back();
            if (m_heap.size() > 1)
                SiftDown(last);
            if (top.cost > 2048)
                continue;
            size_t pending = 0;
            for (int d = 0; d < 8; ++d) {
                if (m_blocked[t] & (1u << d))
                    continue;
                const Point c{top.cell.x + PathDirections[d].dx, top.cell.y + PathDirections[d].dy};
                const size_t ci = Index(c.x, c.y);
                if ((m_state[ci] & 0x0F) == 2 || m_grid.costs[ci] >= 128)
                    continue;
                const uint16_t b = static_cast<uint16_t>(top.cost + PathFinder::StepCost(m_grid.costs[ci], d));
                if ((m_state[ci] & 0x0F) == 0) {
                    m_state[ci] = static_cast<uint8_t>(d << 4 | 1);
                    m_cost[ci] = b;
                    ++n;
                    if (m_nodes.size() <= n)
                        m_nodes.resize(n + 1);
                    m_nodes[n] = Node{c, b};
                    m_heap.push_back(((b + PathFinder::Heuristic(c, goal)) << 16) | n);
                    pending = SiftUp(m_heap.size() - 1);
                } else if (b < m_cost[ci]) {
                    for (size_t i = 1; i < m_heap.size(); ++i) {
                        Node& node = m_nodes[m_heap[i] & 0xFFFF];
                        if (node.cell == c) {
                            m_state[ci] = static_cast<uint8_t>(d << 4 | 1);
                            m_cost[ci] = b;
                            m_heap[i] -= static_cast<uint32_t>(node.cost - b) << 16;
                            node.cost = b;
                            SiftUp(i);
                            break;
                        }
                    }
                    pending = 0;
                }
            }
            if (pending != 0) {
                m_nodes[slot] = m_nodes[n];
                m_heap[pending] = (m_heap[pending] & 0xFFFF0000u) | slot;
                --n;
            }
            EXPECT_LE(m_heap.size(), 1025u);
        }
        if (!reached || m_nodes[m_heap[1] & 0xFFFF].cost >= 2048)
            return -1;
        for (Point l = goal; !(l == start);) {
            const size_t li = Index(l.x, l.y);
            const int d = m_state[li] >> 4;
            path.PushFront(l, static_cast<int32_t>(PathFinder::StepCost(m_grid.costs[li], d)));
            l = Point{l.x - PathDirections[d].dx, l.y - PathDirections[d].dy};
        }
        return 1;
    }

private:
    struct Node {
        Point cell;
        uint16_t cost = 0;
    };
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(m_grid.width) + static_cast<size_t>(x);
    }
    size_t SiftUp(size_t i)
    {
        const uint32_t entry = m_heap[i];
        while (i > 1 && entry < m_heap[i / 2]) {
            m_heap[i] = m_heap[i / 2];
            i /= 2;
        }
        m_heap[i] = entry;
        return i;
    }
    void SiftDown(uint32_t entry)
    {
        const size_t count = m_heap.size() - 1;
        size_t i = 1;
        for (;;) {
            size_t child = 2 * i;
            if (child > count)
                break;
            if (child + 1 <= count && m_heap[child] >= m_heap[child + 1])
                ++child;
            if (m_heap[child] >= entry)
                break;
            m_heap[i] = m_heap[child];
            i = child;
        }
        m_heap[i] = entry;
    }

    const CostGrid& m_grid;
    std::vector<uint8_t> m_state;
    std::vector<uint8_t> m_blocked;
    std::vector<uint16_t> m_cost;
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_heap;
};

// Random grids of 6-24 cells a side with random starts, goals and approach masks, searched by both finders
// under the classic cost bound; `ground` draws each cell's cost from the generator. Answers how many of
// the searches found a walk, after failing the test on the first walk that differs.
int CompareWithClassicFinder(uint32_t seed, int rounds,
                             const std::function<uint8_t(const std::function<uint32_t()>&)>& ground)
{
    std::function<uint32_t()> next = [&seed]() {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    const uint8_t masks[] = {0xFF, 0x38, 0x28, 0x0F};
    int compared = 0;
    for (int round = 0; round < rounds; ++round) {
        CostGrid grid =
            CostGrid::Filled(6 + static_cast<int32_t>(next() % 19), 6 + static_cast<int32_t>(next() % 19), 6);
        for (uint8_t& cost : grid.costs)
            cost = ground(next);
        const Point start{static_cast<int32_t>(next() % static_cast<uint32_t>(grid.width)),
                          static_cast<int32_t>(next() % static_cast<uint32_t>(grid.height))};
        const Point goal{static_cast<int32_t>(next() % static_cast<uint32_t>(grid.width)),
                         static_cast<int32_t>(next() % static_cast<uint32_t>(grid.height))};
        grid.At(goal.x, goal.y) = 5;
        const uint8_t exits = masks[next() % 4];
        const uint8_t entries = masks[next() % 4];

        PathFinder finder(grid.width, grid.height, grid.costs.data());
        finder.SetCostLimit(PathFinder::TravelCostCap);
        Path found(start);
        const int a = finder.FindPath(start, goal, found, exits, entries);
        ClassicFinder classic(grid);
        Path expected(start);
        const int b = classic.Find(start, goal, expected, exits, entries);
        EXPECT_EQ(a, b) << "round " << round;
        EXPECT_EQ(found.steps, expected.steps) << "round " << round;
        if (a != b || found.steps != expected.steps)
            return compared;
        compared += a == 1 ? 1 : 0;
    }
    return compared;
}

TEST(PathFinder, ChoosesTheClassicWalkTiesIncluded)
{
    // Cheap roads (4) make the estimate overestimate, so the walk found depends on the exact order of
    // the open list; blocks and masks vary the rest.
    const int compared = CompareWithClassicFinder(2024, 300, [](const std::function<uint32_t()>& next) {
        const uint32_t r = next() % 10;
        return r == 0 ? Block : r < 4 ? uint8_t{4} : r < 6 ? uint8_t{6} : static_cast<uint8_t>(7 + next() % 8);
    });
    EXPECT_GT(compared, 150);
}

TEST(PathFinder, FreeAndNearlyFreeGroundChoosesTheClassicWalk)
{
    // Ground costing 0-3 a step: an open cell can cost no more than a closed one, a step can cost nothing,
    // and whole regions tie, so the rule that decides whether a step opens or improves a cell is tried at
    // its edges.
    const int compared = CompareWithClassicFinder(77, 300, [](const std::function<uint32_t()>& next) {
        const uint32_t r = next() % 8;
        return r == 0 ? Block : static_cast<uint8_t>(r < 4 ? 0 : r - 4);
    });
    EXPECT_GT(compared, 150);
}

// A serpentine maze: walls on every other row, each with one gap at alternating ends, so the only walk
// runs the whole width on every corridor row.
CostGrid SerpentineMaze(int32_t size)
{
    CostGrid grid = CostGrid::Filled(size, size, 6);
    for (int32_t y = 1; y < size; y += 2) {
        const int32_t gap = (y / 2) % 2 == 0 ? size - 1 : 0;
        for (int32_t x = 0; x < size; ++x)
            if (x != gap)
                grid.At(x, y) = Block;
    }
    return grid;
}

TEST(PathFinder, LargestMapMazeIsSolved)
{
    const CostGrid grid = SerpentineMaze(256);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    const Point start{0, 0};
    const Point goal{0, 254};
    Path path(start);
    ASSERT_EQ(finder.FindPath(start, goal, path), 1);
    ExpectWalkable(grid, start, goal, path);
    EXPECT_EQ(path.TotalCost(), ReferenceCost(grid, start, goal));
    // Far beyond a 16-bit cost: the walk crosses 128 corridors of 256 cells.
    EXPECT_GT(path.TotalCost(), 65535);
}

TEST(PathFinder, LargestMapOpenFieldAndRandomTerrainMatchTheReference)
{
    // Random terrain costs 5-14 with scattered blocks keep thousands of nodes open at once; every cost is
    // at least 5, where the estimate never overestimates, so the walk must be the cheapest.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 3; ++round) {
        CostGrid grid = CostGrid::Filled(256, 256, 6);
        if (round > 0)
            for (uint8_t& cost : grid.costs)
                cost = next() % 5 == 0 ? Block : static_cast<uint8_t>(5 + next() % 10);
        const Point start{static_cast<int32_t>(next() % 20), static_cast<int32_t>(next() % 20)};
        const Point goal{static_cast<int32_t>(235 + next() % 20), static_cast<int32_t>(235 + next() % 20)};
        grid.At(start.x, start.y) = 6;
        grid.At(goal.x, goal.y) = 6;
        PathFinder finder(grid.width, grid.height, grid.costs.data());
        Path path(start);
        const int64_t expected = ReferenceCost(grid, start, goal);
        const int found = finder.FindPath(start, goal, path);
        if (expected < 0) {
            EXPECT_EQ(found, -1);
            continue;
        }
        ASSERT_EQ(found, 1) << "round " << round;
        ExpectWalkable(grid, start, goal, path);
        EXPECT_EQ(path.TotalCost(), expected) << "round " << round;
    }
}

TEST(PathFinder, SearchesAreRepeatableAndIndependent)
{
    uint32_t seed = 99;
    CostGrid grid = CostGrid::Filled(64, 48, 6);
    for (uint8_t& cost : grid.costs) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = (seed >> 16) % 8;
        cost = r == 0 ? Block : r == 1 ? 4 : static_cast<uint8_t>(6 + r);
    }
    grid.At(1, 1) = 6;
    grid.At(60, 40) = 6;
    grid.At(30, 2) = 6;

    PathFinder reused(grid.width, grid.height, grid.costs.data());
    Path first({1, 1});
    const int a = reused.FindPath({1, 1}, {60, 40}, first);
    // Another search in between leaves its records behind; the next search must not see them.
    Path other({30, 2});
    reused.FindPath({30, 2}, {1, 1}, other, 0x38, 0x0F);
    Path again({1, 1});
    const int b = reused.FindPath({1, 1}, {60, 40}, again);
    reused.FreeScratch();
    Path afterFree({1, 1});
    const int c = reused.FindPath({1, 1}, {60, 40}, afterFree);

    PathFinder fresh(grid.width, grid.height, grid.costs.data());
    Path fromFresh({1, 1});
    const int d = fresh.FindPath({1, 1}, {60, 40}, fromFresh);

    EXPECT_EQ(a, d);
    EXPECT_EQ(b, d);
    EXPECT_EQ(c, d);
    EXPECT_EQ(first.steps, fromFresh.steps);
    EXPECT_EQ(again.steps, fromFresh.steps);
    EXPECT_EQ(afterFree.steps, fromFresh.steps);
}

// On the largest map a record leaves the search number few bits, so the numbers go all the way round
// within a session: the searches after the records are cleared find what a fresh finder finds, with
// nothing of the search that carried the same number before.
TEST(PathFinder, SearchesPastTheLastNumberStillAnswerAsAFreshFinder)
{
    CostGrid grid = CostGrid::Filled(768, 768, 6);
    for (int32_t y = 2; y < 12; ++y)
        grid.At(8, y) = Block;
    PathFinder kept(grid.width, grid.height, grid.costs.data());
    const uint32_t numbers = kept.SearchNumbers();
    ASSERT_LT(numbers, 1u << 16);
    struct Search {
        Point start, goal;
        uint8_t exits, entries;
    };
    const Search searches[] = {
        {{2, 6}, {14, 6}, PathFinder::AllDirections, PathFinder::AllDirections},
        {{14, 3}, {2, 10}, PathFinder::ConstructionExits, PathFinder::AllDirections},
        {{5, 1}, {12, 11}, PathFinder::AllDirections, 0x38},
    };
    for (uint32_t i = 0; i < numbers + 6; ++i) {
        const Search& s = searches[i % 3];
        Path path(s.start);
        const int found = kept.FindPath(s.start, s.goal, path, s.exits, s.entries);
        if (i + 6 < numbers)
            continue;
        PathFinder fresh(grid.width, grid.height, grid.costs.data());
        Path expected(s.start);
        ASSERT_EQ(found, fresh.FindPath(s.start, s.goal, expected, s.exits, s.entries)) << "search " << i;
        ASSERT_EQ(found, 1) << "search " << i;
        EXPECT_EQ(path.steps, expected.steps) << "search " << i;
        EXPECT_EQ(kept.CellsTouched(), fresh.CellsTouched()) << "search " << i;
    }
}

TEST(PathFinder, TiesAreBrokenTheSameWayEveryTime)
{
    // On an open field many walks cost the same; the chosen one follows from the ordering rule alone.
    const CostGrid grid = CostGrid::Filled(6, 6, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({0, 0});
    ASSERT_EQ(finder.FindPath({0, 0}, {5, 2}, path), 1);
    EXPECT_EQ(path.TotalCost(), 3 * 6 + 2 * 9);
    std::vector<PathStep> expected = path.steps;
    for (int i = 0; i < 3; ++i) {
        PathFinder other(grid.width, grid.height, grid.costs.data());
        Path again({0, 0});
        ASSERT_EQ(other.FindPath({0, 0}, {5, 2}, again), 1);
        EXPECT_EQ(again.steps, expected);
    }
}

TEST(PathFinder, SearchCostsWhatItVisits)
{
    // Two neighbours on the largest map: the search touches a handful of cells, not the map.
    const CostGrid grid = CostGrid::Filled(256, 256, 6);
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    Path path({100, 100});
    ASSERT_EQ(finder.FindPath({100, 100}, {102, 100}, path), 1);
    EXPECT_LT(finder.CellsTouched(), 64u);
}

TEST(PathFinder, DescribesAPath)
{
    Path path({2, 3});
    path.PushFront({4, 3}, 6);
    path.PushFront({3, 3}, 9);
    path.LastStep().kind = StepKind::Enter;
    EXPECT_EQ(path.TotalCost(), 15);
    EXPECT_EQ(PathFinder::DescribePath(path).ToUtf8(),
              "Dumping path (2,3):\n--- Step (3,3) : 9 [1]\n--- Step (4,3) : 6 [4]\nEnd of Dumping path.\n");
    EXPECT_EQ(Path().TotalCost(), 0);
}

// A kept finder handed one grid after another of its size finds on each what a finder made for that grid
// finds, whatever it searched before; a grid of another size is refused and the finder keeps its own.
TEST(PathFinder, AKeptFinderSearchesEachGridItIsHandedAsAFreshOne)
{
    ByteGrid open;
    ASSERT_TRUE(open.Init(12, 9));
    open.Fill(6);
    ByteGrid walled;
    ASSERT_TRUE(walled.Init(12, 9));
    walled.Fill(7);
    for (int32_t y = 0; y < 8; ++y)
        walled.At(5, y) = 255;
    ByteGrid other;
    ASSERT_TRUE(other.Init(9, 12));
    other.Fill(6);
    PathFinder kept(open);
    struct Case {
        const ByteGrid* grid;
        Point start, goal;
    };
    const Case cases[] = {
        {&open, {0, 0}, {11, 8}},   {&walled, {0, 0}, {11, 0}}, {&open, {3, 3}, {9, 1}},
        {&walled, {11, 8}, {0, 1}}, {&walled, {4, 2}, {6, 2}},  {&open, {11, 0}, {0, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kept.UseCosts(*c.grid));
        PathFinder fresh(*c.grid);
        Path a(c.start), b(c.start);
        ASSERT_EQ(kept.FindPath(c.start, c.goal, a), fresh.FindPath(c.start, c.goal, b)) << c.goal.x;
        ASSERT_EQ(a.steps.size(), b.steps.size()) << c.goal.x;
        for (size_t i = 0; i < a.steps.size(); ++i) {
            EXPECT_EQ(a.steps[i].x, b.steps[i].x);
            EXPECT_EQ(a.steps[i].y, b.steps[i].y);
            EXPECT_EQ(a.steps[i].cost, b.steps[i].cost);
        }
    }
    EXPECT_EQ(kept.SearchCount(), 6u);
    EXPECT_FALSE(kept.UseCosts(other));
    // Still searching the last grid it was handed: the open one, straight along the top row.
    Path last({0, 0});
    ASSERT_EQ(kept.FindPath({0, 0}, {11, 0}, last), 1);
    EXPECT_EQ(last.TotalCost(), 11 * 6);
}

}  // namespace
