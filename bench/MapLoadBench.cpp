// The largest sample map: its whole open as the game opens a new game (decipher, unpack, every section read
// into a new World, passability, the first turn) beside the decipher and unpack of the same file alone, so
// the reading's own share shows; saving the game it makes,
// beside packing and enciphering the same body alone; and a hundred days of the model alone (every player
// ending its turn) beside a single day, so the cost of a day shows; a day's fog refresh of every player on
// it beside a plain pass over the same fog bytes; and its passability beside a plain pass over its cells.
#include "bench/LargestMap.h"
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/Passability.h"
#include "game/model/world/World.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

namespace {

// The bytes of the deciphered, unpacked body: what the load reads.
uint64_t UnpackedSize(const LargestMap& map)
{
    DataFileKind kind;
    if (!DataFileKindForScenario(map.info.kind, kind))
        return 0;
    std::vector<uint8_t> copy = map.body;
    MemoryStream body;
    return UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), body);
}

// Memory freed so far goes back to the system, so the next allocations fault their pages in as a fresh
// program's do.
void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Every player ends its turn until `days` more days have begun.
void PlayDays(World& world, int32_t days)
{
    const int32_t last = world.Day() + days;
    for (int steps = 0; world.Day() < last && world.CurrentPlayer() && steps < 1000000; ++steps) {
        if (world.CurrentPlayer()->Kind() == Player::KindHuman)
            world.NextPlayer();
        else
            world.Tick(0x10000);
    }
}

// The largest map loaded into a game of its own, its pools fresh; null, the benchmark skipped, without it.
std::unique_ptr<InstalledMap> LoadedLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return nullptr;
    LargestMap& map = TheMap();
    auto game = std::make_unique<InstalledMap>(map);
    map.database.ResetPools();
    if (!LoadedOrSkip(state, *game, map))
        return nullptr;
    return game;
}

void PlayLargestMap(benchmark::State& state, int32_t days)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    for (auto _ : state) {
        state.PauseTiming();
        InstalledMap game(map);
        map.database.ResetPools();
        if (!LoadedOrSkip(state, game, map))
            break;
        state.ResumeTiming();
        PlayDays(game.world, days);
        benchmark::DoNotOptimize(game.world.Day());
        state.PauseTiming();
        game.world.Clear();
        map.database.ReleasePools();
        state.ResumeTiming();
    }
}

void BM_HundredDaysLargestMap(benchmark::State& state)
{
    PlayLargestMap(state, 100);
}
BENCHMARK(BM_HundredDaysLargestMap)->Unit(benchmark::kMillisecond);

void BM_HundredDaysLargestMapBaseline(benchmark::State& state)
{
    PlayLargestMap(state, 1);
}
BENCHMARK(BM_HundredDaysLargestMapBaseline)->Unit(benchmark::kMillisecond);

// A new game opened as the game opens one: the file's bytes in a buffer of their own (as read from the
// disk), deciphered in place, unpacked, read into a new World, its passability and the ultimate
// artifact's place worked out and the first turn begun. Each iteration meets memory as a program's first
// open does: what the last one freed is given back to the system first, untimed.
void BM_LoadLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<InstalledMap>(map);
        map.database.ResetPools();
        GiveBackFreedMemory();
        state.ResumeTiming();
        const bool opened = OpenFromItsOwnBuffer(game->world, map);
        benchmark::DoNotOptimize(opened);
        state.PauseTiming();
        if (!opened) {
            state.SkipWithError("the sample map does not open");
            break;
        }
        game->world.Clear();
        map.database.ReleasePools();
        game.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * UnpackedSize(map)));
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

// The file's bytes copied, deciphered and unpacked alone, over memory as cold as the load's.
void BM_LoadLargestMapBaseline(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    DataFileKind kind;
    DataFileKindForScenario(map.info.kind, kind);
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        state.ResumeTiming();
        std::vector<uint8_t> copy = map.body;
        MemoryStream body;
        benchmark::DoNotOptimize(UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * UnpackedSize(map)));
}
BENCHMARK(BM_LoadLargestMapBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveLargestMap(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    for (auto _ : state) {
        MemoryStream body(0, game.world.SaveBlockSize());
        game.world.SaveBody(body);
        MemoryStream packed;
        benchmark::DoNotOptimize(PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed));
    }
}
BENCHMARK(BM_SaveLargestMap)->Unit(benchmark::kMillisecond);

void BM_SaveLargestMapBaseline(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    MemoryStream body;
    game.world.SaveBody(body);
    for (auto _ : state) {
        MemoryStream packed;
        benchmark::DoNotOptimize(PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed));
    }
}
BENCHMARK(BM_SaveLargestMapBaseline)->Unit(benchmark::kMillisecond);

void BM_RefreshFogLargestMap(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    for (auto _ : state) {
        for (int p = 0; p < game.world.PlayerCount(); ++p)
            game.world.PlayerAt(p)->UpdateFog();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshFogLargestMap)->Unit(benchmark::kMicrosecond);

// Every fog byte of every player read and written once: what a full dimming pass could cost at best.
void BM_RefreshFogLargestMapBaseline(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    std::vector<std::vector<uint8_t>> fogs;
    for (int p = 0; p < game.world.PlayerCount(); ++p) {
        const ByteGrid& points = game.world.PlayerAt(p)->Fog().Points();
        fogs.emplace_back(points.Cells(), points.Cells() + points.CellCount());
    }
    for (auto _ : state) {
        for (std::vector<uint8_t>& fog : fogs)
            for (uint8_t& point : fog)
                point = static_cast<uint8_t>(point ^ 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshFogLargestMapBaseline)->Unit(benchmark::kMicrosecond);

void BM_PassabilityLargestMap(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    for (auto _ : state) {
        ComputePassability(game.world);
        benchmark::DoNotOptimize(game.world.Passability().Cells());
    }
    state.SetItemsProcessed(state.iterations() * game.world.Passability().CellCount());
}
BENCHMARK(BM_PassabilityLargestMap)->Unit(benchmark::kMicrosecond);

// One plain pass over the same cells: each cell word read, a byte written per cell.
void BM_PassabilityLargestMapBaseline(benchmark::State& state)
{
    const std::unique_ptr<InstalledMap> loaded = LoadedLargestMap(state);
    if (!loaded)
        return;
    InstalledMap& game = *loaded;
    const int32_t width = game.world.Width();
    const int32_t height = game.world.Height();
    std::vector<uint32_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                game.world.CellAt(x, y);
    std::vector<int8_t> costs(cells.size());
    for (auto _ : state) {
        for (size_t i = 0; i < cells.size(); ++i)
            costs[i] = static_cast<int8_t>(cells[i] & 0x3F);
        benchmark::DoNotOptimize(costs.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells.size()));
}
BENCHMARK(BM_PassabilityLargestMapBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
