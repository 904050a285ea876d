// The route planner on the largest map, on an open field and on a serpentine maze (the worst case: the
// only walk runs every corridor), at three map sizes, beside a textbook Dijkstra search with
// std::priority_queue over the same cost grid.

#include "game/model/world/PathFinder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace {

enum Layout : int { OpenField = 0, Maze = 1 };

struct BenchGrid {
    int32_t size = 0;
    std::vector<uint8_t> costs;
    Point start;
    Point goal;
};

BenchGrid MakeGrid(int32_t size, int layout)
{
    BenchGrid grid;
    grid.size = size;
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

int64_t Dijkstra(const BenchGrid& grid)
{
    const int32_t n = grid.size;
    std::vector<int64_t> best(grid.costs.size(), std::numeric_limits<int64_t>::max());
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const int32_t goal = grid.goal.y * n + grid.goal.x;
    best[static_cast<size_t>(grid.start.y * n + grid.start.x)] = 0;
    open.push({0, grid.start.y * n + grid.start.x});
    while (!open.empty()) {
        const auto [cost, index] = open.top();
        open.pop();
        if (cost != best[static_cast<size_t>(index)])
            continue;
        if (index == goal)
            return cost;
        const int32_t x = index % n;
        const int32_t y = index / n;
        for (int d = 0; d < 8; ++d) {
            const int32_t nx = x + PathDirections[d].dx;
            const int32_t ny = y + PathDirections[d].dy;
            if (nx < 0 || ny < 0 || nx >= n || ny >= n)
                continue;
            const uint8_t byte = grid.costs[static_cast<size_t>(ny * n + nx)];
            if (byte >= 128)
                continue;
            const int64_t next = cost + PathFinder::StepCost(byte, d);
            if (next < best[static_cast<size_t>(ny * n + nx)]) {
                best[static_cast<size_t>(ny * n + nx)] = next;
                open.push({next, ny * n + nx});
            }
        }
    }
    return -1;
}

void BM_FindPath(benchmark::State& state)
{
    const BenchGrid grid = MakeGrid(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
    PathFinder finder(grid.size, grid.size, grid.costs.data());
    for (auto _ : state) {
        Path path(grid.start);
        const int found = finder.FindPath(grid.start, grid.goal, path);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(path.steps.data());
    }
    state.SetLabel(state.range(1) == Maze ? "maze" : "open field");
}

void BM_FindPathBaseline(benchmark::State& state)
{
    const BenchGrid grid = MakeGrid(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const int64_t cost = Dijkstra(grid);
        benchmark::DoNotOptimize(cost);
    }
    state.SetLabel(state.range(1) == Maze ? "maze" : "open field");
}

void MapSizes(benchmark::internal::Benchmark* b)
{
    for (int layout : {OpenField, Maze})
        for (int size : {64, 128, 256})
            b->Args({size, layout});
}

}  // namespace

BENCHMARK(BM_FindPath)->Apply(MapSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathBaseline)->Apply(MapSizes)->Unit(benchmark::kMicrosecond);
