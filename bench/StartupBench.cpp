// Start-up to the first frame: what the program reads before it can draw (the object database, the
// fonts, the sprite bank read into memory and the sound bank's table), beside reading the same four
// files whole and nothing more, so the parsing's own share shows. Then the whole start-up as the player
// meets it: the program started in a process of its own (headless, default settings, no ZorVane.cfg) until
// it has presented its first frame and ended, beside a process that only reads the same data files from
// the page cache; the processes' own CPU time is counted beside the wall time.
#include "bench/BenchGoal.h"
#include "bench/ProgramRun.h"
#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

const char* const StartupFiles[] = {"objects.dat", "fonts.dat", "game.gfx", "game.sfx"};

String DataFolder()
{
    return String((std::string(ZV_BENCH_PROGRAM_DIR) + "/Data/").c_str());
}

// The loaders the program runs at start-up, each into a fresh object; false at the first that fails.
bool StartUp(const String& folder)
{
    auto fonts = std::make_unique<TextComposer>();
    auto sprites = std::make_unique<SpriteManager>();
    auto sounds = std::make_unique<SoundBank>();
    auto database = std::make_unique<GameObjectDatabase>();
    return fonts->LoadFonts(folder) && sprites->LoadBank(0, folder + u"game.gfx", SpriteBankMode::InMemory) &&
        sounds->Open(folder + u"game.sfx") && LoadGameObjects(*database, folder);
}

void BM_StartUp(benchmark::State& state)
{
    const String folder = DataFolder();
    if (!StartUp(folder)) {
        state.SkipWithError("the generated program data does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(StartUp(folder));
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_StartUpBaseline(benchmark::State& state)
{
    const String folder = DataFolder();
    for (auto _ : state) {
        for (const char* name : StartupFiles) {
            MemoryStream file;
            if (!ReadWholeFile(folder + String(name), file)) {
                state.SkipWithError("the generated program data is missing");
                return;
            }
            benchmark::DoNotOptimize(file.Data());
        }
    }
}
BENCHMARK(BM_StartUpBaseline)->Unit(benchmark::kMillisecond);

const char* const FirstFrameFiles[] = {"fonts.dat", "game.gfx", "game.sfx", "game.pix", "objects.dat"};

double ChildrenCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

template <typename Run>
void RunProcesses(benchmark::State& state, Run run)
{
    const std::string folder = ScratchProgramFolder();
    if (folder.empty()) {
        state.SkipWithError("the program folder cannot be copied");
        return;
    }
    const double cpuBefore = ChildrenCpuMilliseconds();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(folder) / "ZorVane.cfg", error);
        state.ResumeTiming();
        if (!run(folder)) {
            state.SkipWithError("the process did not end well");
            return;
        }
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(ChildrenCpuMilliseconds() - cpuBefore, benchmark::Counter::kAvgIterations);
}

const BenchGoal StartUpGoal("BM_StartUpToFirstFrame", 8, 0,
                            "main to the first frame within 30 ms on one core (here exec to exit)");

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    StartUpGoal.Report(state);
    RunProcesses(state, [](const std::string& folder) {
        return RunToEnd(folder, {folder + "/zorvane"}, {"ZV_HEADLESS=1", "ZV_FRAMES=1"});
    });
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpToFirstFrameBaseline(benchmark::State& state)
{
    state.SetLabel("cat of the same data files from the page cache");
    RunProcesses(state, [](const std::string& folder) {
        std::vector<std::string> arguments = {"/bin/cat"};
        for (const char* name : FirstFrameFiles)
            arguments.push_back(folder + "/Data/" + name);
        return RunToEnd(folder, arguments, {});
    });
}
BENCHMARK(BM_StartUpToFirstFrameBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
