// Start-up to the first frame: what the program reads before it can draw (the object database, the
// fonts, the sprite bank read into memory and the sound bank's table), beside reading the same four
// files whole and nothing more, so the parsing's own share shows. Then the whole start-up as the player
// meets it: the program started in a process of its own (headless, default settings, no ZorVane.cfg) until
// it has presented its first frame and ended, beside a process that only reads the same data files from
// the page cache; the processes' own CPU time is counted beside the wall time.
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

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// A copy of the program folder of its own, so that the runs' settings, lock and device files stay out of the
// build's; empty when it cannot be made.
std::string ScratchProgramFolder()
{
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path scratch = fs::temp_directory_path(error) / ("zv-bench-start-" + std::to_string(getpid()));
        fs::remove_all(scratch, error);
        fs::copy(ZV_BENCH_PROGRAM_DIR, scratch, fs::copy_options::recursive, error);
        return error || !fs::exists(scratch / "zorvane") ? std::string() : scratch.string();
    }();
    return folder;
}

// Runs the program with its arguments in the folder, its output to /dev/null, and waits for it; false
// when it cannot be started or does not end with 0.
bool RunToEnd(const std::string& folder, std::vector<std::string> arguments, const std::vector<std::string>& extra)
{
    std::vector<std::string> environment = extra;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    state.SetLabel("goal: main to the first frame <= 30 ms on one core (here exec to exit)");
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
