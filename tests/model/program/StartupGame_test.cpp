// The game as the application's client: its hot keys on the real frame loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "tests/programharness/ProgramHarness.h"
#include "vuvoz/ui/Application.h"

namespace {

// The settings at their defaults, kept in a folder of the test's own.
struct DefaultSettings {
    std::filesystem::path folder;
    DefaultSettings()
    {
        // The folder is named after the running test, so the tests here do not share one.
        // current_test_info() is null outside a test, so this object must be built inside a test
        // body.
        folder = std::filesystem::temp_directory_path() /
            ("zv-game-keys-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A screenshot left by an earlier run would upset the existence checks, so the folder has
        // to start empty.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const String gameFolder(device::GamePath(folder.string() + "/").c_str());
        TheSettings.Load(String(u""), gameFolder);
        // The settings and ProgramFolder get the same fresh folder, and the screenshot test looks
        // for its file there.
        ProgramFolder = gameFolder;
    }
    // ProgramFolder is global and outlives the test, so it is emptied here; the folder on disk
    // stays until the same test starts again.
    ~DefaultSettings() { ProgramFolder.Clear(); }
};

}  // namespace

TEST(StartupGame, MinimiseKeyMinimisesAndTheApplicationSuspends)
{
    DefaultSettings settings;
    ProgramHarness h(&TheGame);
    ASSERT_TRUE(h.Ready());
    ASSERT_EQ(TheSettings.Get(SettingKeyMinimize), KeyC);
    h.Press(KeyC);
    h.Step(1);
    EXPECT_TRUE(TheApplication.IsSuspended());
    EXPECT_EQ(device::headless::LastFullScreenFlags(), 0x15u);
}

TEST(StartupGame, ScreenshotKeyWritesTheBackBuffer)
{
    DefaultSettings settings;
    ASSERT_TRUE(TheSettings.SetKey(SettingKeyScreenshot, KeyF2));
    ProgramHarness h(&TheGame);
    ASSERT_TRUE(h.Ready());
    h.Press(KeyF2);
    EXPECT_FALSE(TheApplication.IsSuspended());
    const std::filesystem::path shot = settings.folder / "screenshot.bmp";
    // file_size throws for a missing file, so existence is asserted first. The size expected below
    // is 54 + 153600 = 153654 bytes.
    ASSERT_TRUE(std::filesystem::exists(shot));
    // 54 header bytes and 320 x 240 pixels of two bytes.
    EXPECT_EQ(std::filesystem::file_size(shot), 54u + 320u * 240u * 2u);
}

TEST(StartupGame, OtherKeysAndKeyDownsDoNothing)
{
    DefaultSettings settings;
    ProgramHarness h(&TheGame);
    ASSERT_TRUE(h.Ready());
    h.KeyDown(KeyC);  // hot keys act on release
    h.Step(1);
    EXPECT_FALSE(TheApplication.IsSuspended());
    h.Press(KeyEscape);
    EXPECT_FALSE(std::filesystem::exists(settings.folder / "screenshot.bmp"));
    EXPECT_FALSE(TheApplication.IsSuspended());
}
