// Opening the largest map as the player meets it after the menu: the file's bytes read into a buffer of their
// own, deciphered, unpacked and read into a new World, the first turn begun, and the ambient sounds bound to
// it and heard at the human's hero (as the game does with its sound on), over memory as cold as a program's
// first open meets: what the last iteration freed, and the buffers the game keeps for its saves and loads,
// are given back to the system first. Beside it, reading the same file from the page cache and unpacking its
// body with liblzo2's own decompressor into fresh memory: the bytes any open must lay out. The page faults
// of an iteration are counted beside its time, and beside them the program's own over the same open
// (program_faults, from the program's frame log).
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/LargestMap.h"
#include "bench/ProgramRun.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/heroes/Hero.h"
#include "game/model/world/AmbientSounds.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mixer as the game's with its sound on, playing nothing.
class SilentMixer final : public AmbientOutput {
public:
    bool IsOpen() const override { return true; }
    int Play(uint16_t) override { return m_next < 8 ? m_next++ : -1; }
    void SetVolume(int, int32_t) override { }
    void Stop(int) override { }

private:
    int m_next = 0;
};

// Where the first human's hero stands (the ambient sounds listen there), the map's middle without one.
MapPoint ListeningPoint(const World& world)
{
    for (int p = 0; p < world.PlayerCount(); ++p) {
        const Player& player = *world.PlayerAt(p);
        if (player.Kind() == Player::KindHuman && player.HeroCount() > 0)
            return player.HeroAt(0)->Position();
    }
    return MapPoint{world.Width() / 2, world.Height() / 2};
}

const BenchGoal OpenGoal("BM_OpenLargestMap", 2, 600, "the map opens within 30 ms on one core");

void BM_OpenLargestMap(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<InstalledMap>(map);
        SilentMixer mixer;
        auto sounds = std::make_unique<AmbientSounds>(mixer);
        map.database.ResetPools();
        // The buffers a game keeps for its saves and loads, which the last open touched, go back too: a
        // program's first open takes them fresh.
        FreeWorldFileBuffers();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        const bool opened = OpenFromItsOwnBuffer(game->world, map);
        if (opened) {
            sounds->Start(game->world, map.database);
            sounds->Update(ListeningPoint(game->world));
        }
        benchmark::DoNotOptimize(opened);
        state.PauseTiming();
        faults.Stop();
        if (!opened) {
            state.SkipWithError("the sample map does not open");
            break;
        }
        sounds.reset();
        game->world.Clear();
        map.database.ReleasePools();
        game.reset();
        state.ResumeTiming();
    }
    faults.Report(state);
    state.counters["program_faults"] = static_cast<double>(ProgramWaitsOnTheLargestMap().openFaults);
    OpenGoal.Report(state);
}
BENCHMARK(BM_OpenLargestMap)->Unit(benchmark::kMillisecond);

void BM_OpenLargestMapBaseline(benchmark::State& state)
{
    state.SetLabel("the file from the page cache, its body by liblzo2");
    if (!MapOrSkip(state))
        return;
    LargestMap& map = TheMap();
    // The body deciphered once beforehand: what is left of it is liblzo2's block behind its 6-byte head.
    DataFileKind kind;
    std::vector<uint8_t> block = map.body;
    if (!DataFileKindForScenario(map.info.kind, kind) || block.size() < LzBlockHeadSize || lzo_init() != LZO_E_OK) {
        state.SkipWithError("the sample map's body is not a packed block");
        return;
    }
    DecipherData(kind, block.data(), static_cast<uint32_t>(block.size()));
    const uint32_t unpacked =
        uint32_t{block[2]} | uint32_t{block[3]} << 8 | uint32_t{block[4]} << 16 | uint32_t{block[5]} << 24;
    const std::string path = std::string(ZV_BENCH_PROGRAM_DIR) + "/Maps/endless.zvm";
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<uint8_t> bytes(map.image.size());
        const size_t read = file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
        if (file)
            std::fclose(file);
        std::unique_ptr<uint8_t[]> out(new uint8_t[unpacked]);
        lzo_uint produced = unpacked;
        const int result = lzo1x_decompress_safe(block.data() + LzBlockHeadSize, block.size() - LzBlockHeadSize,
                                                 out.get(), &produced, nullptr);
        benchmark::DoNotOptimize(out.get());
        state.PauseTiming();
        faults.Stop();
        if (read != bytes.size() || result != LZO_E_OK) {
            state.SkipWithError("the sample map does not read or unpack");
            break;
        }
        state.ResumeTiming();
    }
    faults.Report(state);
}
BENCHMARK(BM_OpenLargestMapBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
