// Every file the game reads whole is refused, with its loader's usual answer, before a byte of it is read
// when it is larger than its format can hold. A sparse tail makes such a file without filling the disk;
// a loader that read it would take gigabytes of memory and minutes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/media/SpriteBank.h"
#include "game/media/TextComposer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/program/Settings.h"
#include "tests/support/PeakMemory.h"
#include "vuvoz/base/String.h"

namespace {

String GameFolder(const std::filesystem::path& folder)
{
    const std::u16string path = device::GamePath(folder.string() + "/");
    return String(path.c_str(), static_cast<uint32_t>(path.size()));
}

struct OversizedRow {
    const char* name;
    const char* file;
    uint64_t size;
    // The load of the file in the folder; true when it took the file.
    std::function<bool(const String& folder)> load;
};

class OversizedFile : public ::testing::TestWithParam<OversizedRow> {
protected:
    OversizedFile()
    {
        folder = std::filesystem::temp_directory_path() / ("zv-oversized-" + std::string(GetParam().name));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        device::headless::Reset();
    }
    ~OversizedFile() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_P(OversizedFile, IsRefusedBeforeItIsRead)
{
    const OversizedRow& row = GetParam();
    const std::filesystem::path path = folder / row.file;
    {
        std::ofstream(path, std::ios::binary) << "head";
    }
    std::filesystem::resize_file(path, row.size);
    const uint64_t peak = PeakResidentBytes();
    EXPECT_FALSE(row.load(GameFolder(folder)));
    EXPECT_LT(PeakResidentBytes(), peak + (uint64_t{64} << 20));
}

constexpr uint64_t ThreeAndAHalfGigabytes = uint64_t{7} << 29;

INSTANTIATE_TEST_SUITE_P(
    Table, OversizedFile,
    ::testing::Values(OversizedRow{"Objects", "objects.dat", ThreeAndAHalfGigabytes,
                                   [](const String& folder) {
                                       GameObjectDatabase database;
                                       const bool loaded = LoadGameObjects(database, folder);
                                       // The loader's own message, as for a file it cannot open.
                                       EXPECT_EQ(device::headless::MessageBoxLines().size(), 1u);
                                       return loaded;
                                   }},
                      OversizedRow{"ObjectsOneByteTooMany", "objects.dat", uint64_t{ObjectsFileLargestSize} + 1,
                                   [](const String& folder) {
                                       GameObjectDatabase database;
                                       return LoadGameObjects(database, folder);
                                   }},
                      OversizedRow{"Fonts", "fonts.dat", ThreeAndAHalfGigabytes,
                                   [](const String& folder) { return TextComposer().LoadFonts(folder); }},
                      OversizedRow{"FontsOneByteTooMany", "fonts.dat", uint64_t{FontsFileLargestSize} + 1,
                                   [](const String& folder) { return TextComposer().LoadFonts(folder); }},
                      OversizedRow{"SettingsFile", "ZorVane.cfg", ThreeAndAHalfGigabytes,
                                   [](const String& folder) {
                                       Settings settings;
                                       settings.Load(String(u""), folder);
                                       Settings defaults;
                                       defaults.Load(String(u""), folder + u"none\\");
                                       for (int word = 0; word < SettingWordCount; ++word)
                                           if (settings.Get(word) != defaults.Get(word))
                                               return true;
                                       return false;
                                   }},
                      // The sprite bank's format fills any size the game reads; past 4 GB it is refused.
                      OversizedRow{"SpritesInMemory", "game.gfx", (uint64_t{1} << 32) + 1,
                                   [](const String& folder) { return SpriteBank().Load(folder + u"game.gfx", 0); }},
                      OversizedRow{"SpritesMapped", "game.gfx", (uint64_t{1} << 32) + 1,
                                   [](const String& folder) { return SpriteBank().Map(folder + u"game.gfx"); }}),
    [](const ::testing::TestParamInfo<OversizedRow>& info) { return std::string(info.param.name); });

}  // namespace
