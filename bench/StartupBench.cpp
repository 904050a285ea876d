// Start-up to the first frame: what the program reads before it can draw (the object database, the
// fonts, the sprite bank read into memory and the sound bank's table), beside reading the same four
// files whole and nothing more, so the parsing's own share shows.
#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

}  // namespace
