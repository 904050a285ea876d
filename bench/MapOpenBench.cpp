// Opening the largest map as the player meets it after the menu. BM_OpenLargestMap is the program's own
// open: the program started in a process of its own, from the main menu into a new game of Endless Plains,
// each iteration timed by the program's frame log over the frame that opened it (the file read,
// deciphered, unpacked and read into a new World, the first turn begun, the ambient sounds bound, the map
// screen put up and drawn) with that frame's fresh pages. Beside it, in a fresh process of its own, reading
// the same file and unpacking its body with liblzo2's own decompressor into fresh memory: the bytes any
// open must lay out, met as cold.
// BM_OpenLargestMapWarm is the model's part of the same open in this process, again and again, for a
// profile: the file's bytes in a buffer of their own opened into a new World and the ambient sounds heard
// at the human's hero, over memory given back to the system first (what the last iteration freed, and
// the buffers the game keeps for its saves and loads); its code and data are warm, so its time is not the
// player's wait. Beside it, the same read and unpacking in this process.
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/FreshStep.h"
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

const BenchGoal OpenGoal("BM_OpenLargestMap", 4.5, 600, "the map opens within 30 ms on one core");

void BM_OpenLargestMap(benchmark::State& state)
{
    TimeRunsOfTheirOwn(
        state, [] { return PlayedFrameNamed("open", 0); }, "the program did not open the map");
    OpenGoal.Report(state);
}
BENCHMARK(BM_OpenLargestMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The packed body of the map ready for liblzo2 (deciphered beforehand): the block behind its 6-byte head.
struct PackedMap {
    std::string path;
    size_t fileSize = 0;
    std::vector<uint8_t> block;
    uint32_t unpacked = 0;
};

bool PreparePacked(PackedMap& packed)
{
    if (!TheMap().ready)
        return false;
    const LargestMap& map = TheMap();
    DataFileKind kind;
    packed.block = map.body;
    if (!DataFileKindForScenario(map.info.kind, kind) || packed.block.size() < LzBlockHeadSize ||
        lzo_init() != LZO_E_OK)
        return false;
    DecipherData(kind, packed.block.data(), static_cast<uint32_t>(packed.block.size()));
    const std::vector<uint8_t>& b = packed.block;
    packed.unpacked = uint32_t{b[2]} | uint32_t{b[3]} << 8 | uint32_t{b[4]} << 16 | uint32_t{b[5]} << 24;
    packed.path = std::string(ZV_BENCH_PROGRAM_DIR) + "/Maps/endless.zvm";
    packed.fileSize = map.image.size();
    return true;
}

// The file read from the page cache into fresh memory and its body unpacked into more; false when either
// fails.
bool ReadAndUnpack(const PackedMap& packed)
{
    std::FILE* file = std::fopen(packed.path.c_str(), "rb");
    std::vector<uint8_t> bytes(packed.fileSize);
    const size_t read = file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file)
        std::fclose(file);
    std::unique_ptr<uint8_t[]> out(new uint8_t[packed.unpacked]);
    lzo_uint produced = packed.unpacked;
    const int result = lzo1x_decompress_safe(packed.block.data() + LzBlockHeadSize,
                                             packed.block.size() - LzBlockHeadSize, out.get(), &produced, nullptr);
    benchmark::DoNotOptimize(out.get());
    return read == bytes.size() && result == LZO_E_OK;
}

const FreshStep OpenBaselineStep("open-baseline", [](FreshClock& clock) {
    PackedMap packed;
    if (!PreparePacked(packed))
        return false;
    GiveBackFreedMemory();
    clock.Start();
    const bool done = ReadAndUnpack(packed);
    clock.Stop();
    return done;
});

void BM_OpenLargestMapBaseline(benchmark::State& state)
{
    state.SetLabel("the file from the page cache, its body by liblzo2, in a fresh process");
    TimeRunsOfTheirOwn(
        state, [] { return RunFreshStep("open-baseline"); }, "the sample map does not read or unpack");
}
BENCHMARK(BM_OpenLargestMapBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenLargestMapWarm(benchmark::State& state)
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
    state.counters["program_faults"] = static_cast<double>(ProgramWaitsOnTheLargestMap().open.faults);
    state.SetLabel("the model's open in a warm process: not the player's wait (BM_OpenLargestMap is)");
}
BENCHMARK(BM_OpenLargestMapWarm)->Unit(benchmark::kMillisecond);

void BM_OpenLargestMapWarmBaseline(benchmark::State& state)
{
    state.SetLabel("the file from the page cache, its body by liblzo2");
    PackedMap packed;
    if (!PreparePacked(packed)) {
        state.SkipWithError("the sample map's body is not a packed block");
        return;
    }
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        const bool done = ReadAndUnpack(packed);
        state.PauseTiming();
        faults.Stop();
        if (!done) {
            state.SkipWithError("the sample map does not read or unpack");
            break;
        }
        state.ResumeTiming();
    }
    faults.Report(state);
}
BENCHMARK(BM_OpenLargestMapWarmBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
