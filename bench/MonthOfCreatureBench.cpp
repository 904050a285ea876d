// The month of a creature on the largest map. BM_MonthOfCreature is the program's own: the program started
// in a process of its own and played from the main menu (a new game, one human against the computer, a
// walk and End Turn a day) into the 29th day, when the month's wandering groups are laid; each iteration
// timed by the program's frame log over the frame that lays them (the End Turn with its autosave, the
// computer's turn, the new day and the month's groups) with that frame's fresh pages. Beside it, in a
// fresh process of its own, the same tries drawn from a generator of the same seed over a plain copy of
// the map's passability and a byte a cell for the cells taken, each group written as a record of its size
// into an array made for all of them: what any month must do.
// BM_MonthOfCreatureWarm lays the month's groups alone in this process, for a profile: the map opened as a
// new game and the memory freed so far given back to the system (untimed), then every try of the rule
// (six in each block of 16 x 16 cells), timed, with its page faults and the groups it laid; its code and
// the map's cells are warm, so its time is not the player's wait. Beside it the same plain tries.
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/FreshStep.h"
#include "bench/LargestMap.h"
#include "bench/ProgramRun.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/world/GameRandom.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr CreatureId MonthCreature = 10;
constexpr int32_t BlockSide = 16;
constexpr int TriesPerBlock = 6;

// The largest map opened afresh, the human against the computers; null when it does not open.
std::unique_ptr<InstalledMap> OpenFresh()
{
    LargestMap& map = TheMap();
    map.database.ResetPools();
    auto game = std::make_unique<InstalledMap>(map);
    return LoadSampleInto(game->world, map, OneHumanAgainstComputers) ? std::move(game) : nullptr;
}

std::unique_ptr<InstalledMap> OpenedFresh(benchmark::State& state)
{
    std::unique_ptr<InstalledMap> game = OpenFresh();
    if (!game)
        state.SkipWithError("the sample map does not open");
    return game;
}

void Close(std::unique_ptr<InstalledMap>& game)
{
    game->world.Clear();
    TheMap().database.ReleasePools();
    game.reset();
}

// The month of a creature begins on the 29th day: the End Turn of the 28th lays its groups.
constexpr int DaysToTheMonth = 28;

const BenchGoal MonthGoal("BM_MonthOfCreature", 10, 150, "the End Turn into a month of a creature within 10 ms");

void BM_MonthOfCreature(benchmark::State& state)
{
    TimeRunsOfTheirOwn(
        state, [] { return PlayedFrameNamed("month-of-creature", DaysToTheMonth); },
        "the program did not reach a month of a creature");
    MonthGoal.Report(state);
}
BENCHMARK(BM_MonthOfCreature)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The map's cells as the plain tries read them: a byte a cell, 1 where a group may stand.
struct PlainCells {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int8_t> passable;
    uint32_t seed = 0;
};

bool ReadPlainCells(PlainCells& cells)
{
    if (!TheMap().ready)
        return false;
    std::unique_ptr<InstalledMap> game = OpenFresh();
    if (!game)
        return false;
    const World& world = game->world;
    cells.width = world.Width();
    cells.height = world.Height();
    cells.passable.assign(static_cast<size_t>(cells.width) * static_cast<size_t>(cells.height), 0);
    for (int32_t y = 0; y < cells.height; ++y)
        for (int32_t x = 0; x < cells.width; ++x)
            cells.passable[static_cast<size_t>(y) * cells.width + x] =
                world.Passability().At(x, y) >= 0 && world.ObjectAt(x, y) == nullptr ? 1 : 0;
    cells.seed = world.Seed();
    Close(game);
    return true;
}

// Every try of the month over the plain cells, into fresh arrays; the groups laid.
size_t LayPlainGroups(const PlainCells& cells)
{
    const int32_t width = cells.width;
    const int32_t height = cells.height;
    const size_t tries =
        size_t((width + BlockSide - 1) / BlockSide) * size_t((height + BlockSide - 1) / BlockSide) * TriesPerBlock;
    GameRandom random(cells.seed);
    std::vector<uint8_t> taken(cells.passable.size());
    std::vector<uint8_t> records(tries * sizeof(MapGuard));
    size_t laid = 0;
    for (int32_t by = 0; by < height; by += BlockSide)
        for (int32_t bx = 0; bx < width; bx += BlockSide)
            for (int t = 0; t < TriesPerBlock; ++t) {
                const int32_t x = bx + random.Random(BlockSide);
                const int32_t y = by + random.Random(BlockSide);
                if (x >= width || y >= height)
                    continue;
                const size_t cell = static_cast<size_t>(y) * width + x;
                if (!cells.passable[cell] || taken[cell])
                    continue;
                taken[cell] = 1;
                const int32_t record[4] = {x, y, random.Random(100), random.Random(80)};
                std::memcpy(records.data() + laid * sizeof(MapGuard), record, sizeof record);
                ++laid;
            }
    benchmark::DoNotOptimize(records.data());
    return laid;
}

const FreshStep MonthBaselineStep("month-baseline", [](FreshClock& clock) {
    PlainCells cells;
    if (!ReadPlainCells(cells))
        return false;
    GiveBackFreedMemory();
    clock.Start();
    const size_t laid = LayPlainGroups(cells);
    clock.Stop();
    return laid > 0;
});

void BM_MonthOfCreatureBaseline(benchmark::State& state)
{
    state.SetLabel("the same tries over plain arrays, in a fresh process");
    TimeRunsOfTheirOwn(
        state, [] { return RunFreshStep("month-baseline"); }, "the sample map does not open");
}
BENCHMARK(BM_MonthOfCreatureBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MonthOfCreatureWarm(benchmark::State& state)
{
    state.SetLabel("the groups alone in a warm process: not the player's wait (BM_MonthOfCreature is)");
    if (!MapOrSkip(state))
        return;
    PageFaultCounter faults;
    size_t groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<InstalledMap> game = OpenedFresh(state);
        if (!game)
            break;
        const size_t before = game->world.MapGuards().size();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        game->world.SpawnMonthCreatures(MonthCreature);
        state.PauseTiming();
        faults.Stop();
        groups += game->world.MapGuards().size() - before;
        Close(game);
        state.ResumeTiming();
    }
    faults.Report(state);
    state.counters["groups"] = state.iterations() > 0 ? static_cast<double>(groups) / state.iterations() : 0;
}
BENCHMARK(BM_MonthOfCreatureWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MonthOfCreatureWarmBaseline(benchmark::State& state)
{
    state.SetLabel("the same tries over plain arrays");
    PlainCells cells;
    if (!MapOrSkip(state))
        return;
    if (!ReadPlainCells(cells)) {
        state.SkipWithError("the sample map does not open");
        return;
    }
    PageFaultCounter faults;
    size_t groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        const size_t laid = LayPlainGroups(cells);
        state.PauseTiming();
        faults.Stop();
        groups += laid;
        state.ResumeTiming();
    }
    faults.Report(state);
    state.counters["groups"] = state.iterations() > 0 ? static_cast<double>(groups) / state.iterations() : 0;
}
BENCHMARK(BM_MonthOfCreatureWarmBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
