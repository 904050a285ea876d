// The month of a creature on the largest map: the map opened as a new game (one human against the
// computer), its memory freed so far given back to the system (untimed); then the month's wandering groups
// laid over it as the new week brings them, every try of the rule (six in each block of 16 x 16 cells),
// timed, with its page faults counted and the groups it laid. Beside it, the same tries drawn from a
// generator of the same seed over a plain copy of the map's passability and a byte a cell for the cells
// taken, each group written as a record of its size into an array made for all of them: what any month
// must do.
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/LargestMap.h"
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

std::unique_ptr<InstalledMap> OpenedFresh(benchmark::State& state)
{
    LargestMap& map = TheMap();
    map.database.ResetPools();
    auto game = std::make_unique<InstalledMap>(map);
    if (!LoadSampleInto(game->world, map, OneHumanAgainstComputers)) {
        state.SkipWithError("the sample map does not open");
        return nullptr;
    }
    return game;
}

void Close(std::unique_ptr<InstalledMap>& game)
{
    game->world.Clear();
    TheMap().database.ReleasePools();
    game.reset();
}

const BenchGoal MonthGoal("BM_MonthOfCreature", 4, 150, "the month's groups laid within 10 ms");

void BM_MonthOfCreature(benchmark::State& state)
{
    MonthGoal.Report(state);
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
BENCHMARK(BM_MonthOfCreature)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MonthOfCreatureBaseline(benchmark::State& state)
{
    state.SetLabel("the same tries over plain arrays");
    if (!MapOrSkip(state))
        return;
    std::unique_ptr<InstalledMap> game = OpenedFresh(state);
    if (!game)
        return;
    const World& world = game->world;
    const int32_t width = world.Width();
    const int32_t height = world.Height();
    std::vector<int8_t> passable(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            passable[static_cast<size_t>(y) * width + x] =
                world.Passability().At(x, y) >= 0 && world.ObjectAt(x, y) == nullptr ? 1 : 0;
    const uint32_t seed = world.Seed();
    Close(game);
    const size_t tries =
        size_t((width + BlockSide - 1) / BlockSide) * size_t((height + BlockSide - 1) / BlockSide) * TriesPerBlock;
    PageFaultCounter faults;
    size_t groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        GameRandom random(seed);
        std::vector<uint8_t> taken(passable.size());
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
                    if (!passable[cell] || taken[cell])
                        continue;
                    taken[cell] = 1;
                    const int32_t record[4] = {x, y, random.Random(100), random.Random(80)};
                    std::memcpy(records.data() + laid * sizeof(MapGuard), record, sizeof record);
                    ++laid;
                }
        benchmark::DoNotOptimize(records.data());
        state.PauseTiming();
        faults.Stop();
        groups += laid;
        state.ResumeTiming();
    }
    faults.Report(state);
    state.counters["groups"] = state.iterations() > 0 ? static_cast<double>(groups) / state.iterations() : 0;
}
BENCHMARK(BM_MonthOfCreatureBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
