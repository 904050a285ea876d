// The route planner on an open field and on a serpentine maze (the worst case: the only walk runs every
// corridor), at three map sizes, and on the largest sample map's own passability (768 x 768, from a hero
// to the reachable cell farthest from it), beside a textbook Dijkstra search with std::priority_queue over
// the same cost grid that builds its path the same way: the directions walked back from the goal into a
// list of steps sized once.

#include "bench/BenchGoal.h"
#include "bench/LargestMap.h"
#include "game/model/heroes/Hero.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PathFinder.h"
#include "game/model/world/PlayerVisibility.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace {

enum Layout : int {
    OpenField = 0,
    Maze = 1,
    LargestMapGround = 2
};

struct BenchGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> costs;
    Point start;
    Point goal;
};

// The textbook search: every cell's cheapest cost from the start and the direction it was reached by.
// It stops at the goal; a goal outside the grid lets it cost the whole reachable map.
struct Dijkstra {
    std::vector<int64_t> best;
    std::vector<uint8_t> reachedBy;

    int64_t Run(const BenchGrid& grid)
    {
        const int32_t w = grid.width;
        best.assign(grid.costs.size(), std::numeric_limits<int64_t>::max());
        reachedBy.assign(grid.costs.size(), 0);
        using Item = std::pair<int64_t, int32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        // A goal off the grid is no cell at all: its index would name a real cell of the next row.
        const bool goalOnGrid = grid.goal.x >= 0 && grid.goal.y >= 0 && grid.goal.x < w && grid.goal.y < grid.height;
        const int32_t goal = goalOnGrid ? grid.goal.y * w + grid.goal.x : -1;
        best[static_cast<size_t>(grid.start.y * w + grid.start.x)] = 0;
        open.push({0, grid.start.y * w + grid.start.x});
        while (!open.empty()) {
            const auto [cost, index] = open.top();
            open.pop();
            if (cost != best[static_cast<size_t>(index)])
                continue;
            if (index == goal)
                return cost;
            const int32_t x = index % w;
            const int32_t y = index / w;
            for (int d = 0; d < 8; ++d) {
                const int32_t nx = x + PathDirections[d].dx;
                const int32_t ny = y + PathDirections[d].dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= grid.height)
                    continue;
                const size_t next = static_cast<size_t>(ny * w + nx);
                const uint8_t byte = grid.costs[next];
                if (byte >= 128)
                    continue;
                const int64_t reached = cost + PathFinder::StepCost(byte, d);
                if (reached < best[next]) {
                    best[next] = reached;
                    reachedBy[next] = static_cast<uint8_t>(d);
                    open.push({reached, static_cast<int32_t>(next)});
                }
            }
        }
        return -1;
    }

    // The walk to the goal of the last run, built as the path finder builds its own.
    void BuildPath(const BenchGrid& grid, Path& path) const
    {
        const size_t w = static_cast<size_t>(grid.width);
        size_t count = 0;
        for (int32_t x = grid.goal.x, y = grid.goal.y; x != grid.start.x || y != grid.start.y; ++count) {
            const int d = reachedBy[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
            x -= PathDirections[d].dx;
            y -= PathDirections[d].dy;
        }
        path.steps.assign(count, PathStep{});
        int32_t x = grid.goal.x;
        int32_t y = grid.goal.y;
        for (size_t i = count; i-- > 0;) {
            const size_t l = static_cast<size_t>(y) * w + static_cast<size_t>(x);
            const int d = reachedBy[l];
            path.steps[i] =
                PathStep{x, y, static_cast<int32_t>(PathFinder::StepCost(grid.costs[l], d)), StepKind::Move};
            x -= PathDirections[d].dx;
            y -= PathDirections[d].dy;
        }
    }
};

// The passability of the largest sample map as the World computes it, from the first player's first hero
// to the reachable cell farthest from it by walking cost; an empty grid when the sample data is missing.
BenchGrid LargestMapGrid()
{
    BenchGrid g;
    if (!TheMap().ready)
        return g;
    InstalledMap game(TheMap());
    TheMap().database.ResetPools();
    if (!LoadInto(game, TheMap()))
        return g;
    ComputePassability(game.world);
    const CharGrid& pass = game.world.Passability();
    g.width = pass.Width();
    g.height = pass.Height();
    g.costs.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int32_t y = 0; y < g.height; ++y)
        for (int32_t x = 0; x < g.width; ++x)
            g.costs[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(pass.At(x, y));
    Player* first = game.world.PlayerCount() > 0 ? game.world.PlayerAt(0) : nullptr;
    if (first && first->HeroCount() > 0) {
        const MapPoint at = first->HeroAt(0)->Position();
        g.start = {at.x, at.y};
        g.goal = {g.width, 0};  // outside: the search costs every reachable cell
        Dijkstra all;
        all.Run(g);
        int64_t farthest = 0;
        for (size_t i = 0; i < all.best.size(); ++i)
            if (all.best[i] != std::numeric_limits<int64_t>::max() && all.best[i] > farthest) {
                farthest = all.best[i];
                g.goal = {static_cast<int32_t>(i % static_cast<size_t>(g.width)),
                          static_cast<int32_t>(i / static_cast<size_t>(g.width))};
            }
    }
    game.world.Clear();
    TheMap().database.ReleasePools();
    if (g.goal.x >= g.width)
        g.costs.clear();  // nothing reachable: skipped
    return g;
}

BenchGrid MakeGrid(int32_t size, int layout)
{
    if (layout == LargestMapGround) {
        static const BenchGrid largest = LargestMapGrid();
        return largest;
    }
    BenchGrid grid;
    grid.width = size;
    grid.height = size;
    grid.costs.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 6);
    if (layout == Maze) {
        for (int32_t y = 1; y < size; y += 2) {
            const int32_t gap = (y / 2) % 2 == 0 ? size - 1 : 0;
            for (int32_t x = 0; x < size; ++x)
                if (x != gap)
                    grid.costs[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = 255;
        }
        grid.start = {0, 0};
        grid.goal = {0, size - 2};
    } else {
        // Uneven ground, so the open list fills with many different costs.
        uint32_t seed = 7;
        for (uint8_t& cost : grid.costs) {
            seed = seed * 214013u + 2531011u;
            cost = static_cast<uint8_t>(5 + ((seed >> 16) % 10));
        }
        grid.start = {0, 0};
        grid.goal = {size - 1, size - 1};
    }
    return grid;
}

const char* LayoutLabel(int layout)
{
    return layout == Maze ? "maze" : layout == LargestMapGround ? "largest map" : "open field";
}

bool GridOrSkip(benchmark::State& state, const BenchGrid& grid)
{
    if (!grid.costs.empty())
        return true;
    state.SkipWithError("no generated sample map, or nothing reachable on it");
    return false;
}

void BM_FindPath(benchmark::State& state)
{
    const BenchGrid grid = MakeGrid(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
    if (!GridOrSkip(state, grid))
        return;
    PathFinder finder(grid.width, grid.height, grid.costs.data());
    for (auto _ : state) {
        Path path(grid.start);
        const int found = finder.FindPath(grid.start, grid.goal, path);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(path.steps.data());
    }
    state.counters["cells"] = static_cast<double>(finder.CellsTouched());
    state.SetLabel(LayoutLabel(static_cast<int>(state.range(1))));
}

void BM_FindPathBaseline(benchmark::State& state)
{
    const BenchGrid grid = MakeGrid(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
    if (!GridOrSkip(state, grid))
        return;
    Dijkstra search;
    for (auto _ : state) {
        Path path(grid.start);
        if (search.Run(grid) >= 0)
            search.BuildPath(grid, path);
        benchmark::DoNotOptimize(path.steps.data());
    }
    state.SetLabel(LayoutLabel(static_cast<int>(state.range(1))));
}

void MapSizes(benchmark::internal::Benchmark* b)
{
    for (int layout : {OpenField, Maze})
        for (int size : {64, 128, 256})
            b->Args({size, layout});
    b->Args({768, LargestMapGround});
}

// A tap's plan on the largest map, one human against the computer players: the human's first hero plans a
// walk to the cell farthest from it that it can reach on the pass map as the player sees it on the first
// day. Hero::PlanPathTo brings the pass map up to date and searches on the finder the heroes keep; the
// baseline is the textbook search from the hero to the same cell over a copy of the same pass map.
struct PlanScene {
    InstalledMap game{TheMap()};
    Player* player = nullptr;
    Hero* hero = nullptr;
    MapPoint goal{0, 0};
    BenchGrid grid;  // the pass map from the hero's cell to the goal

    bool Ready()
    {
        TheMap().database.ResetPools();
        if (!LoadSampleInto(game.world, TheMap(), OneHumanAgainstComputers))
            return false;
        player = game.world.CurrentPlayer();
        hero = player && player->HeroCount() > 0 ? player->HeroAt(0) : nullptr;
        if (!hero)
            return false;
        BuildPassMap(*player);
        const PassGrid& pass = player->PassMap();
        grid.width = pass.Width();
        grid.height = pass.Height();
        grid.costs.clear();
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x)
                grid.costs.push_back(pass.At(x, y));
        grid.start = {hero->Position().x, hero->Position().y};
        grid.goal = {-1, -1};
        Dijkstra all;
        all.Run(grid);
        int64_t farthest = 0;
        for (size_t i = 0; i < all.best.size(); ++i)
            if (all.best[i] != std::numeric_limits<int64_t>::max() && all.best[i] > farthest) {
                farthest = all.best[i];
                goal = {static_cast<int32_t>(i % static_cast<size_t>(grid.width)),
                        static_cast<int32_t>(i / static_cast<size_t>(grid.width))};
            }
        grid.goal = {goal.x, goal.y};
        return farthest > 0;
    }
    ~PlanScene()
    {
        game.world.Clear();
        TheMap().database.ReleasePools();
    }
};

// Each iteration one plan from the hero's cell to the goal; the counter is the walk's steps.
template <typename Plan>
void RunPlans(benchmark::State& state, Plan plan)
{
    if (!MapOrSkip(state))
        return;
    PlanScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the sample map does not start with a human hero");
        return;
    }
    size_t steps = 0;
    for (auto _ : state) {
        Path path(Point{scene.hero->Position().x, scene.hero->Position().y});
        benchmark::DoNotOptimize(plan(scene, path));
        steps = path.steps.size();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

const BenchGoal PlanPathGoal("BM_PlanPath", 0.1, 0, "a tap's frame within 30 ms");

void BM_PlanPath(benchmark::State& state)
{
    RunPlans(state,
             [](PlanScene& scene, Path& path) { return scene.hero->PlanPathTo(path, scene.goal.x, scene.goal.y); });
    PlanPathGoal.Report(state);
}

void BM_PlanPathBaseline(benchmark::State& state)
{
    Dijkstra search;
    RunPlans(state, [&search](PlanScene& scene, Path& path) {
        const bool found = search.Run(scene.grid) >= 0;
        if (found)
            search.BuildPath(scene.grid, path);
        return found;
    });
    state.SetLabel("textbook Dijkstra over the same pass map");
}

}  // namespace

BENCHMARK(BM_PlanPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanPathBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPath)->Apply(MapSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathBaseline)->Apply(MapSizes)->Unit(benchmark::kMicrosecond);
