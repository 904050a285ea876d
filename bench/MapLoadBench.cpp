// The largest sample map: its whole load (decipher, unpack and every section read into a World) beside the
// decipher and unpack of the same file alone, so the reading's own share shows; and saving the game it
// makes, beside packing and enciphering the same body alone.
#include "game/model/DataCipher.h"
#include "game/model/GameObjectDatabase.h"
#include "game/model/GameServices.h"
#include "game/model/LzBlock.h"
#include "game/model/ObjectsFile.h"
#include "game/model/Player.h"
#include "game/model/ScenarioInfo.h"
#include "game/model/World.h"
#include "vuvoz/FileStream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchComputer : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class BenchComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<BenchComputer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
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

void BM_LoadLargestMap(benchmark::State& state)
{
    LargestMap& map = TheMap();
    if (!map.ready) {
        state.SkipWithError("no generated sample map or objects.dat");
        return;
    }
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
    LargestMap& map = TheMap();
    if (!map.ready) {
        state.SkipWithError("no generated sample map or objects.dat");
        return;
    }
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
    LargestMap& map = TheMap();
    if (!map.ready) {
        state.SkipWithError("no generated sample map or objects.dat");
        return;
    }
    Installed game(map);
    DataFileKind kind;
    DataFileKindForScenario(map.info.kind, kind);
    std::vector<uint8_t> copy = map.body;
    MemoryStream loaded;
    UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), loaded);
    loaded.Rewind();
    if (!game.world.LoadBody(map.info, loaded)) {
        state.SkipWithError("the sample map does not load");
        return;
    }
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
    LargestMap& map = TheMap();
    if (!map.ready) {
        state.SkipWithError("no generated sample map or objects.dat");
        return;
    }
    Installed game(map);
    DataFileKind kind;
    DataFileKindForScenario(map.info.kind, kind);
    std::vector<uint8_t> copy = map.body;
    MemoryStream loaded;
    UnpackDataBody(kind, copy.data(), static_cast<uint32_t>(copy.size()), loaded);
    loaded.Rewind();
    game.world.LoadBody(map.info, loaded);
    MemoryStream body;
    game.world.SaveBody(body);
    for (auto _ : state) {
        MemoryStream packed;
        benchmark::DoNotOptimize(PackDataBody(DataFileKind::SavedGame, body.Data(), body.Size(), packed));
    }
}
BENCHMARK(BM_SaveLargestMapBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
