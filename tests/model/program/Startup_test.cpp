// Start-up: the failure table as far as one process can stage it (the rows that need data files run the
// program itself, tests/program), the memory check, the backlight guard, the message-pumping wait, the
// loading box and the order of the global objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Clock.h"
#include "device/FileSystem.h"
#include "device/Headless.h"
#include "device/InstanceLock.h"
#include "device/Registry.h"
#include "device/Session.h"
#include "device/Window.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Startup.h"
#include "tests/programharness/ProgramHarness.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/platform/Gapi.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"

namespace {

constexpr uint64_t MB = 1048576;

device::MemoryStatus Memory(uint64_t total, uint64_t available)
{
    device::MemoryStatus status;
    status.totalPhysical = total;
    status.availablePhysical = available;
    return status;
}

uint32_t ReadDWord(const char16_t* name, bool& present)
{
    device::RegistryKey key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
    present = false;
    if (key == nullptr)
        return 0;
    uint32_t value = 0;
    uint32_t type = 0;
    uint32_t size = sizeof(value);
    present = device::ReadRegistryValue(key, name, type, &value, size) && size == sizeof(value);
    device::CloseRegistryKey(key);
    return value;
}

// A fresh headless device whose registry holds exactly the given lines.
void ResetWithRegistry(const std::string& lines)
{
    device::headless::Reset();
    {
        std::ofstream file(device::headless::RegistryFilePath(), std::ios::trunc);
        file << lines;
    }
    device::headless::Reset();
}

// A window of the program's class, as a running instance holds it.
struct RunningInstance {
    device::WindowHandle window = nullptr;
    static device::MessageResult Procedure(device::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp)
    {
        return device::DefaultWindowProcedure(w, m, wp, lp);
    }
    RunningInstance()
    {
        device::WindowClass windowClass;
        windowClass.name = u"GXLMWND";
        windowClass.procedure = &Procedure;
        device::RegisterWindowClass(windowClass);
        window = device::CreateWindow(u"GXLMWND", u"Zov Ured", device::WindowStyleVisible, 0, 0, 240, 320);
    }
    ~RunningInstance()
    {
        if (window != nullptr)
            device::DestroyWindow(window);
        device::UnregisterWindowClass(u"GXLMWND");
    }
};

// The instance a row starts before the program; gone after the row.
std::unique_ptr<RunningInstance> g_runningInstance;

}  // namespace

// ---- The failure table, the rows one process can stage.

struct StartupFailureRow {
    const char* name;
    std::function<void()> stage;
    int32_t exitCode;
    std::vector<std::string> messages;  // the message boxes shown, "caption: text"
};

class StartupFailure : public ::testing::TestWithParam<StartupFailureRow> { };

TEST_P(StartupFailure, EndsWithItsCodeAndMessage)
{
    const StartupFailureRow& row = GetParam();
    device::headless::Reset();
    if (row.stage)
        row.stage();
    EXPECT_EQ(WinMain(nullptr, nullptr, u"", 1), row.exitCode);
    EXPECT_EQ(device::headless::MessageBoxLines(), row.messages);
    g_runningInstance.reset();
    // Failures after the application opened leave it to the end of the process; here the next test follows.
    TheApplication.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupFailure,
    ::testing::Values(StartupFailureRow{"NotEnoughMemory",
                                        [] { device::headless::SetMemoryStatus(Memory(2 * MB, 1 * MB)); },
                                        0,
                                        {"Startup error: Not enough mana found!"}},
                      StartupFailureRow{"AnotherInstanceRuns",
                                        [] { g_runningInstance = std::make_unique<RunningInstance>(); },
                                        -1,
                                        {}},
                      StartupFailureRow{"NoDisplayLibrary",
                                        [] {
                                            Gapi.Unload();  // loaded once per process: make the next open look again
                                            device::headless::SetModuleHidden(u"gx.dll", true);
                                        },
                                        -1,
                                        {}},
                      // The test's own folder holds no Data\fonts.dat.
                      StartupFailureRow{"NoFonts", nullptr, -1, {"Error: Unable to init text composer!"}}),
    [](const ::testing::TestParamInfo<StartupFailureRow>& info) { return std::string(info.param.name); });

TEST(Startup, MemoryFailureDoesNothingElse)
{
    device::headless::Reset();
    device::headless::SetMemoryStatus(Memory(2 * MB, 2 * MB));
    EXPECT_EQ(WinMain(nullptr, nullptr, u"--no_sound", 1), 0);
    EXPECT_FALSE(TheApplication.IsInitialised());
    EXPECT_FALSE(device::headless::IsDisplayOpen());
    EXPECT_EQ(device::FindWindow(u"GXLMWND"), nullptr);
}

TEST(Startup, FailureAfterTheApplicationOpenedKeepsItOpenForTheExit)
{
    device::headless::Reset();
    EXPECT_EQ(WinMain(nullptr, nullptr, u"", 1), -1);  // no fonts.dat here
    // Steps 7 to 10 return without a shutdown: the end of the process releases the window and display.
    EXPECT_TRUE(TheApplication.IsInitialised());
    EXPECT_TRUE(device::headless::IsDisplayOpen());
    // But the sound device (opened: the volume is 5 by default) is closed, its mixer thread gone.
    EXPECT_TRUE((TheApplication.Flags() & Application::FlagSound) != 0);
    EXPECT_FALSE(TheApplication.Sound().IsOpen());
    // The folders were set from the program's own path.
    EXPECT_FALSE(ProgramFolder.IsEmpty());
    EXPECT_EQ(ProgramFolder[ProgramFolder.Length() - 1], u'\\');
    EXPECT_EQ(DataFolder, ProgramFolder + u"Data\\");
    EXPECT_EQ(SaveFolder, ProgramFolder + u"Save\\");
    EXPECT_EQ(MapsFolder, ProgramFolder + u"Maps\\");
    TheApplication.Shutdown();
}

// A lock file that cannot be taken (a folder with something in it at its name) is named in the message,
// so the player knows what to mend.
TEST(Startup, ALockFileThatCannotBeMadeIsNamed)
{
    device::headless::Reset();
    const std::string lock = device::InstanceLockPath(u"GXLMWND");
    std::filesystem::remove_all(lock);
    std::filesystem::create_directories(lock + "/kept");
    EXPECT_EQ(WinMain(nullptr, nullptr, u"--no_sound", 1), -1);
    std::filesystem::remove_all(lock);
    const std::u16string game = device::GamePath(lock);
    EXPECT_EQ(device::headless::MessageBoxLines(),
              std::vector<std::string>{"Startup error: Unable to write to the program folder! (" +
                                       std::string(game.begin(), game.end()) + ")"});
    EXPECT_EQ(device::FindWindow(u"GXLMWND"), nullptr);
    TheApplication.Shutdown();
}

// ---- The memory check.

struct MemoryRow {
    uint64_t total;
    uint64_t available;
    bool shellPresent;
    bool passes;
};

class FreeMemory : public ::testing::TestWithParam<MemoryRow> { };

TEST_P(FreeMemory, Check)
{
    const MemoryRow& row = GetParam();
    device::headless::Reset();
    device::headless::SetMemoryStatus(Memory(row.total, row.available));
    device::headless::SetModuleHidden(u"aygshell.dll", !row.shellPresent);
    EXPECT_EQ(EnsureFreeMemory(4), row.passes);
    // Whatever it loaded it gave back.
    EXPECT_EQ(device::headless::ModuleReferences(u"aygshell.dll"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreeMemory,
    ::testing::Values(MemoryRow{64 * MB, 7 * MB / 2, false, true},  // short, and no shell to ask: taken as enough
                      MemoryRow{64 * MB, 7 * MB / 2, true, true},  // the shell here has nothing to close
                      MemoryRow{64 * MB, 4 * MB, true, true},
                      MemoryRow{4 * MB - 1, 4 * MB - 1, true, false},  // less than that in all: fails at once
                      MemoryRow{2 * MB, 0, false, false}));

// ---- The backlight guard.

TEST(Backlight, TimeoutsAreLongestWhileRunningAndRestoredAfter)
{
    ResetWithRegistry("ControlPanel\\Backlight\\BatteryTimeout=dword:30\n"
                      "ControlPanel\\Backlight\\ACTimeout=dword:60\n");
    BacklightTimeouts saved;
    DisableBacklightTimeout(saved);
    bool present = false;
    EXPECT_EQ(ReadDWord(u"BatteryTimeout", present), 0x7FFFFFFFu);
    EXPECT_TRUE(present);
    EXPECT_EQ(ReadDWord(u"ACTimeout", present), 0x7FFFFFFFu);
    EXPECT_EQ(device::headless::EventSetCount(u"BackLightChangeEvent"), 1u);

    RestoreBacklightTimeout(saved);
    EXPECT_EQ(ReadDWord(u"BatteryTimeout", present), 30u);
    EXPECT_EQ(ReadDWord(u"ACTimeout", present), 60u);
    EXPECT_EQ(device::headless::EventSetCount(u"BackLightChangeEvent"), 2u);
}

TEST(Backlight, OnlyWhatWasReadIsWrittenBack)
{
    // No mains value, and a battery value of the wrong size: neither may be invented or overwritten.
    ResetWithRegistry("ControlPanel\\Backlight\\BatteryTimeout=hex(3):0a0b\n"
                      "ControlPanel\\Backlight\\Other=dword:5\n");
    BacklightTimeouts saved;
    DisableBacklightTimeout(saved);
    EXPECT_FALSE(saved.batterySaved);
    EXPECT_FALSE(saved.mainsSaved);
    RestoreBacklightTimeout(saved);

    bool present = true;
    ReadDWord(u"ACTimeout", present);
    EXPECT_FALSE(present);
    device::RegistryKey key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
    ASSERT_NE(key, nullptr);
    uint8_t data[8] = {};
    uint32_t type = 0;
    uint32_t size = sizeof(data);
    EXPECT_TRUE(device::ReadRegistryValue(key, u"BatteryTimeout", type, data, size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(data[0], 0x0a);
    device::CloseRegistryKey(key);
}

TEST(Backlight, OneValueMissingKeepsTheOtherGuarded)
{
    ResetWithRegistry("ControlPanel\\Backlight\\ACTimeout=dword:120\n");
    BacklightTimeouts saved;
    DisableBacklightTimeout(saved);
    bool present = false;
    EXPECT_EQ(ReadDWord(u"ACTimeout", present), 0x7FFFFFFFu);
    ReadDWord(u"BatteryTimeout", present);
    EXPECT_FALSE(present);
    RestoreBacklightTimeout(saved);
    EXPECT_EQ(ReadDWord(u"ACTimeout", present), 120u);
    ReadDWord(u"BatteryTimeout", present);
    EXPECT_FALSE(present);
}

TEST(Backlight, NoKeyMeansNothingIsDone)
{
    ResetWithRegistry("");
    BacklightTimeouts saved;
    DisableBacklightTimeout(saved);
    RestoreBacklightTimeout(saved);
    EXPECT_EQ(device::OpenRegistryKey(u"ControlPanel\\Backlight"), nullptr);
    EXPECT_EQ(device::headless::EventSetCount(u"BackLightChangeEvent"), 0u);
}

// ---- The message-pumping wait.

TEST(WaitWithMessagePump, WaitsTheWholeTimeWithoutInput)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    const uint32_t start = device::TickCount();
    WaitWithMessagePump(100);
    EXPECT_EQ(device::TickCount() - start, 120u);  // whole steps of 30 ms
}

TEST(WaitWithMessagePump, EndsOnceAnEventIsWaiting)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    device::headless::KeyDown(h.DeviceKeyFor(KeyA));
    const uint32_t start = device::TickCount();
    WaitWithMessagePump(1000);
    EXPECT_EQ(device::TickCount() - start, 30u);
    EXPECT_FALSE(TheApplication.GetInput().IsEmpty());
}

TEST(WaitWithMessagePump, QuitEndsItAtOnceAndIsConsumed)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    device::PostQuitMessage(0);
    const uint32_t start = device::TickCount();
    WaitWithMessagePump(1000);
    EXPECT_EQ(device::TickCount() - start, 0u);
    EXPECT_TRUE(TheApplication.RunFrame());
}

// ---- The global objects.

TEST(Globals, AreConstructedInTheirOrder)
{
    const std::vector<std::string> expected = {"ProgramFolder", "DataFolder",  "SaveFolder",   "MapsFolder",
                                               "Application",   "ImageLoader", "TextComposer", "SpriteManager",
                                               "SoundBank",     "Game",        "Settings"};
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < GlobalsConstructedCount(); ++i)
        seen.push_back(GlobalConstructedAt(i));
    EXPECT_EQ(seen, expected);
}

TEST(GlobalsDeathTest, AreDestroyedInTheReverseOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TraceGlobalDestruction(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "destroyed Settings\ndestroyed Game\ndestroyed SoundBank\ndestroyed SpriteManager\n"
        "destroyed TextComposer\ndestroyed ImageLoader\n"
        "destroyed Application\ndestroyed MapsFolder\ndestroyed SaveFolder\ndestroyed DataFolder\n"
        "destroyed ProgramFolder\n");
}

// ---- The loading box.

TEST(LoadingProgress, BarFillsItsShareAndIsPresentedAtOnce)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    ShowLoadingProgress(50, false);
    // For 320 x 240: x 27, y 200, width 266, height 10; the left half in the colour, the rest in half of it.
    EXPECT_EQ(h.Pixel(60, 205), 0x007F);
    EXPECT_EQ(h.Pixel(250, 205), (0x007F >> 1) & 0x7BEF);
    EXPECT_EQ(h.Pixel(20, 205), 0);  // left of the bar
    EXPECT_EQ(h.Pixel(60, 215), 0);  // below it
    // On the screen without a frame of the loop.
    const device::headless::Picture shown = device::headless::ShownPicture();
    EXPECT_EQ(shown.At(60, 205), 0x007F);
}

TEST(LoadingProgress, QuietBarIsDarkerAndFull)
{
    ProgramHarness h;
    ASSERT_TRUE(h.Ready());
    ShowLoadingProgress(100, true);
    EXPECT_EQ(h.Pixel(60, 205), 0x0030);
    EXPECT_EQ(h.Pixel(280, 205), 0x0030);
}
