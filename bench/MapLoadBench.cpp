// The largest sample map: the model's whole open as the player's menu choice opens a new game (the file
// read, deciphered, unpacked, every section read into a new World, passability, the first turn), in this
// warm process for a profile (the player's wait is BM_OpenLargestMap's, timed in the program), beside
// reading and unpacking the same bytes with POSIX and liblzo2; a whole save of it to the disk in the call
// (SaveGame: the disk's steps included), the first of a fresh program and a later one, beside memcpy, liblzo2 and the
// file over the same body; both on fresh memory with their page faults counted (the first beside the program's own
// first End Turn's, program_faults). Then a hundred days of the model alone (every player ending its turn) beside a
// single day, so the cost of a day shows; a day's fog refresh of every player on it beside a plain pass over the same
// fog bytes; and its passability beside a plain pass over its cells.
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/LargestMap.h"
#include "bench/ProgramRun.h"
#include "bench/SaveBaseline.h"
#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/Passability.h"
#include "game/model/world/World.h"

#include <benchmark/benchmark.h>

#include <lzo/lzo1x.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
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

// The largest map as the game reads it from its maps folder.
String LargestMapPath()
{
    return String((std::string(ZV_BENCH_PROGRAM_DIR) + "/Maps/endless.zvm").c_str());
}

// A new game opened as the player's choice in the menu opens one, on fresh memory: the file read whole
// from the maps folder (from the page cache), deciphered, unpacked, read into a new World, its
// passability and the ultimate artifact's place worked out and the first turn begun. Before each
// iteration, untimed, the buffers the game keeps for saving and loading and the memory the last
// iteration freed go back to the system, as a program's first open finds them; the code and the data it
// reads stay warm in this process, so the time is the open's own work, not the player's wait.
void BM_LoadLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    const String path = LargestMapPath();
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<InstalledMap>(map);
        map.database.ResetPools();
        FreeWorldFileBuffers();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        MemoryStream image;
        const bool opened = ReadWholeFile(path, image) && OpenScenario(game->world, image);
        benchmark::DoNotOptimize(opened);
        state.PauseTiming();
        faults.Stop();
        if (!opened) {
            state.SkipWithError("the sample map does not open");
            break;
        }
        game->world.Clear();
        map.database.ReleasePools();
        game.reset();
        state.ResumeTiming();
    }
    faults.Report(state);
    state.SetLabel("the model's open in a warm process: not the player's wait (BM_OpenLargestMap is)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * UnpackedSize(map)));
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond)->Iterations(10);

// The outside reference over the same bytes and as fresh memory: the file read whole from the page cache
// with POSIX calls, and its block (deciphered beforehand, untimed) unpacked by liblzo2's decompressor.
void BM_LoadLargestMapBaseline(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    DataFileKind kind;
    if (!DataFileKindForScenario(map.info.kind, kind) || map.body.size() < LzBlockHeadSize) {
        state.SkipWithError("the sample map's body is no block");
        return;
    }
    std::vector<uint8_t> block = map.body;
    DecipherData(kind, block.data(), static_cast<uint32_t>(block.size()));
    const size_t unpackedSize = UnpackedSize(map);
    const std::string path = std::string(ZV_BENCH_PROGRAM_DIR) + "/Maps/endless.zvm";
    PageFaultCounter faults;
    bool ok = lzo_init() == LZO_E_OK;
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        const int file = ::open(path.c_str(), O_RDONLY);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[map.image.size()]);
        ok = file >= 0 && ::read(file, bytes.get(), map.image.size()) == static_cast<ssize_t>(map.image.size()) && ok;
        if (file >= 0)
            ::close(file);
        std::unique_ptr<uint8_t[]> unpacked(new uint8_t[unpackedSize]);
        lzo_uint produced = unpackedSize;
        ok = lzo1x_decompress_safe(block.data() + LzBlockHeadSize, block.size() - LzBlockHeadSize, unpacked.get(),
                                   &produced, nullptr) == LZO_E_OK &&
            ok;
        benchmark::DoNotOptimize(unpacked.get());
        state.PauseTiming();
        faults.Stop();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("the file or its block does not read");
    faults.Report(state);
    state.SetLabel("reading and unpacking the same bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unpackedSize));
}
BENCHMARK(BM_LoadLargestMapBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

// A save of the largest map to the disk in the call (SaveGame), into the autosave's slot: the header, the
// body, packing and enciphering, the file written through to storage in the save folder and moved over its
// slot, all before it returns (End Turn's autosave and the game menu's Save leave the disk's steps to the
// writer: BM_FirstEndTurn). /first: the
// first save of a fresh program, just after the map was opened as a new game (whose load touched what the game keeps
// for saving), the memory freed so far given back to the system. /later: the next save of the same game.
const BenchGoal FirstSaveGoal("BM_SaveLargestMap/later:0", 1.25, 0, "the first whole save to the disk within 30 ms");
const BenchGoal LaterSaveGoal("BM_SaveLargestMap/later:1", 3.5, 0, "a later whole save to the disk within 30 ms");

void BM_SaveLargestMap(benchmark::State& state)
{
    const bool first = state.range(0) == 0;
    std::unique_ptr<InstalledMap> game = LoadedLargestMap(state);
    const ScratchFolder folder;
    if (!game || folder.Path().empty()) {
        if (game)
            state.SkipWithError("no scratch folder");
        return;
    }
    const String saveFolder((folder.Path() + "/").c_str());
    const String slot = SaveSlotPath(saveFolder, AutosaveSlot);
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            // The load takes its room fresh, as a program's first open does, and the save then meets what
            // that open left.
            game.reset();
            FreeWorldFileBuffers();
            GiveBackFreedMemory();
            game = LoadedLargestMap(state);
            if (!game)
                break;
            GiveBackFreedMemory();
        }
        faults.Start();
        state.ResumeTiming();
        const bool saved = SaveGame(game->world, saveFolder, slot);
        benchmark::DoNotOptimize(saved);
        state.PauseTiming();
        faults.Stop();
        if (!saved) {
            state.SkipWithError("the game does not save");
            break;
        }
        state.ResumeTiming();
    }
    faults.Report(state);
    if (first)
        state.counters["program_faults"] = static_cast<double>(ProgramWaitsOnTheLargestMap().firstEndTurn.faults);
    (first ? FirstSaveGoal : LaterSaveGoal).Report(state);
}
BENCHMARK(BM_SaveLargestMap)->ArgName("later")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same bytes saved by the outside reference (bench/SaveBaseline.h): /first into fresh memory each
// time, /later into buffers it keeps.
void BM_SaveLargestMapBaseline(benchmark::State& state)
{
    const bool first = state.range(0) == 0;
    const std::unique_ptr<InstalledMap> game = LoadedLargestMap(state);
    const ScratchFolder folder;
    if (!game || folder.Path().empty())
        return;
    SaveBaseline save(SavedBody(game->world), folder.Path(), first);
    RunSaveBaseline(state, save, first);
    state.SetLabel("memcpy, liblzo2 and the file over the same body");
}
BENCHMARK(BM_SaveLargestMapBaseline)->ArgName("later")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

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
