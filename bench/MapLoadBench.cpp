// The largest sample map: its whole load (decipher, unpack and every section read into a World) beside the
// decipher and unpack of the same file alone, so the reading's own share shows; saving the game it makes,
// beside packing and enciphering the same body alone; and a hundred days of the model alone (every player
// ending its turn) beside a single day, so the cost of a day shows.
#include "game/ai/AiPlayer.h"
#include "game/media/DataCipher.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/program/GameServices.h"
#include "game/media/LzBlock.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/FileStream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<AiPlayer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army& army, const CreatureStack& group) override { return AiPlayer::JoinGuard(army, group); }
};

struct LargestMap {
    GameObjectDatabase database;
    ScenarioInfo info;
    std::vector<uint8_t> body;  // the enciphered block after the header
    bool ready = false;
};

LargestMap& TheMap()
{
    static LargestMap map = [] {
        LargestMap m;
        const std::string folder = std::string(ZV_BENCH_PROGRAM_DIR);
        MemoryStream file;
        if (!LoadGameObjects(m.database, String((folder + "/Data/").c_str())) ||
            !ReadWholeFile(String((folder + "/Maps/endless.zvm").c_str()), file) || file.Size() < 4)
            return m;
        file.Skip(4);
        if (!ScenarioInfo::Read(m.info, file))
            return m;
        m.info.isMap = 1;
        ScenarioInfo::NormalizePlayers(m.info);
        m.body.assign(file.Data() + file.Position(), file.Data() + file.Size());
        m.ready = true;
        return m;
    }();
    return map;
}

struct Installed {
    explicit Installed(LargestMap& map)
    {
        ModelServices services;
        services.world = &world;
        services.database = &map.database;
        services.computers = &computers;
        scope = std::make_unique<ScopedServices>(services);
    }
    World world;
    BenchComputers computers;
    std::unique_ptr<ScopedServices> scope;
};

// Reads the map into the installed World as a new game does.
bool LoadInto(Installed& game, const LargestMap& map)
{
    DataFileKind kind;
    if (!DataFileKindForScenario(map.info.kind, kind))
        return false;
    std::vector<uint8_t> copy = map.body;
    MemoryStream body;
    UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), body);
    body.Rewind();
    return game.world.LoadBody(map.info, body) && game.world.Begin(map.info.currentPlayer, false);
}

// The sample data is there; else the benchmark is skipped with the reason.
bool MapOrSkip(benchmark::State& state)
{
    if (TheMap().ready)
        return true;
    state.SkipWithError("no generated sample map or objects.dat");
    return false;
}

bool LoadedOrSkip(benchmark::State& state, Installed& game, const LargestMap& map)
{
    if (LoadInto(game, map))
        return true;
    state.SkipWithError("the sample map does not load");
    return false;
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

void PlayLargestMap(benchmark::State& state, int32_t days)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    for (auto _ : state) {
        state.PauseTiming();
        Installed game(map);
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

void BM_LoadLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    Installed game(map);
    DataFileKind kind;
    DataFileKindForScenario(map.info.kind, kind);
    for (auto _ : state) {
        std::vector<uint8_t> copy = map.body;
        MemoryStream body;
        UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), body);
        body.Rewind();
        benchmark::DoNotOptimize(game.world.LoadBody(map.info, body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * map.body.size()));
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

void BM_LoadLargestMapBaseline(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    DataFileKind kind;
    DataFileKindForScenario(map.info.kind, kind);
    for (auto _ : state) {
        std::vector<uint8_t> copy = map.body;
        MemoryStream body;
        benchmark::DoNotOptimize(UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * map.body.size()));
}
BENCHMARK(BM_LoadLargestMapBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    Installed game(map);
    if (!LoadedOrSkip(state, game, map))
        return;
    for (auto _ : state) {
        MemoryStream body;
        game.world.SaveBody(body);
        MemoryStream packed;
        benchmark::DoNotOptimize(PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed));
    }
}
BENCHMARK(BM_SaveLargestMap)->Unit(benchmark::kMillisecond);

void BM_SaveLargestMapBaseline(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    Installed game(map);
    if (!LoadedOrSkip(state, game, map))
        return;
    MemoryStream body;
    game.world.SaveBody(body);
    for (auto _ : state) {
        MemoryStream packed;
        benchmark::DoNotOptimize(PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed));
    }
}
BENCHMARK(BM_SaveLargestMapBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
