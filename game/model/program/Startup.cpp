#include "game/model/program/Startup.h"

#include <tuple>

#include "device/Clock.h"
#include "device/Event.h"
#include "device/FileSystem.h"
#include "device/InstanceLock.h"
#include "device/Memory.h"
#include "device/MessageBox.h"
#include "device/Module.h"
#include "device/Registry.h"
#include "device/Session.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/files/SaveGame.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/ProgramFolderNames.h"
#include "game/model/program/Settings.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MainWindow.h"

namespace {

constexpr char16_t BacklightKey[] = u"ControlPanel\\Backlight";
constexpr char16_t BatteryTimeoutName[] = u"BatteryTimeout";
constexpr char16_t MainsTimeoutName[] = u"ACTimeout";
constexpr char16_t BacklightEventName[] = u"BackLightChangeEvent";
constexpr uint32_t LongestBacklightTimeout = 0x7FFFFFFF;

constexpr uint16_t LoadingBarColour = 0x007F;
constexpr uint16_t QuietLoadingBarColour = 0x0030;
constexpr char16_t LoadingCaption[] = u"Prepare for battle...";

// Tells the system to read the backlight time-outs again.
void SignalBacklightChange()
{
    device::EventHandle event = device::CreateEvent(BacklightEventName, false, false);
    if (event == nullptr)
        return;
    device::SetEvent(event);
    device::CloseEvent(event);
}

// Reads a 4-byte value; false when it is missing or of another size.
bool ReadTimeout(device::RegistryKey key, const char16_t* name, uint32_t& value, uint32_t& type)
{
    uint32_t data = 0;
    uint32_t size = sizeof(data);
    if (!device::ReadRegistryValue(key, name, type, &data, size) || size != sizeof(data))
        return false;
    value = data;
    return true;
}

using CloseAppsFunction = int32_t (*)(uint32_t);

// A start that fails once the application is open leaves the window and the display to the end of the
// process, but not the sound device: its mixer thread must be gone before the globals are destroyed.
int32_t FailStartup(const char16_t* text)
{
    if (text != nullptr)
        device::ShowMessageBox(nullptr, text, nullptr, device::MessageBoxOk);
    TheApplication.Sound().Close();
    return -1;
}

}  // namespace

bool EnsureFreeMemory(uint32_t megabytes)
{
    const uint64_t limit = static_cast<uint64_t>(megabytes) * 1048576u;
    device::MemoryStatus status;
    if (!device::GetMemoryStatus(status))
        return true;  // a system that cannot tell is taken at its word
    if (status.totalPhysical < limit)
        return false;
    if (status.availablePhysical >= limit)
        return true;

    device::ModuleHandle shell = device::LoadModule(u"aygshell.dll");
    if (shell == nullptr)
        return true;
    auto closeApps = reinterpret_cast<CloseAppsFunction>(device::FindExport(shell, "SHCloseApps"));
    bool freed = true;
    if (closeApps != nullptr) {
        const uint32_t request = limit > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(limit);
        freed = closeApps(request) != 0 || closeApps(request) != 0;
    }
    device::FreeModule(shell);
    return freed;
}

void DisableBacklightTimeout(BacklightTimeouts& saved)
{
    saved = BacklightTimeouts{};
    device::RegistryKey key = device::OpenRegistryKey(BacklightKey);
    if (key == nullptr)
        return;
    saved.batterySaved = ReadTimeout(key, BatteryTimeoutName, saved.battery, saved.batteryType);
    saved.mainsSaved = ReadTimeout(key, MainsTimeoutName, saved.mains, saved.mainsType);
    // Only a value that could be remembered is changed: one that was not there stays absent.
    const uint32_t longest = LongestBacklightTimeout;
    // The backlight is a courtesy: a value the registry refuses keeps its old timeout.
    if (saved.batterySaved)
        std::ignore = device::WriteRegistryValue(key, BatteryTimeoutName, saved.batteryType, &longest, sizeof(longest));
    if (saved.mainsSaved)
        std::ignore = device::WriteRegistryValue(key, MainsTimeoutName, saved.mainsType, &longest, sizeof(longest));
    device::CloseRegistryKey(key);
    SignalBacklightChange();
}

void RestoreBacklightTimeout(const BacklightTimeouts& saved)
{
    if (!saved.batterySaved && !saved.mainsSaved)
        return;
    device::RegistryKey key = device::OpenRegistryKey(BacklightKey);
    if (key == nullptr)
        return;
    // As when it was lengthened: a value the registry refuses stays as it is.
    if (saved.batterySaved)
        std::ignore = device::WriteRegistryValue(key, BatteryTimeoutName, device::RegistryDWord, &saved.battery,
                                                 sizeof(saved.battery));
    if (saved.mainsSaved)
        std::ignore =
            device::WriteRegistryValue(key, MainsTimeoutName, device::RegistryDWord, &saved.mains, sizeof(saved.mains));
    device::CloseRegistryKey(key);
    SignalBacklightChange();
}

void ShowLoadingProgress(uint32_t percent, bool quiet)
{
    Display& display = TheApplication.GetDisplay();
    Surface& back = display.BackBuffer();
    const uint32_t w = static_cast<uint32_t>(back.Width());
    const uint32_t h = static_cast<uint32_t>(back.Height());
    const uint32_t barWidth = 5 * w / 6;
    const Rect bar{static_cast<int32_t>(w / 2 - barWidth / 2), static_cast<int32_t>(h / 2 + h / 3),
                   static_cast<int32_t>(barWidth), 10};
    DrawProgressBar(false, back, bar, quiet ? QuietLoadingBarColour : LoadingBarColour, static_cast<int32_t>(percent),
                    100);
    if (!quiet) {
        const TextStyle style = ButtonTextStyle(0);
        TheTextComposer.Draw(style, back, Point{bar.x, bar.y - 16}, String(LoadingCaption), NullRect, 9, Point{0, 0});
    }
    display.Present(Rect{0, 0, back.Width(), back.Height()});
    device::Sleep(1);
}

void WaitWithMessagePump(int32_t milliseconds)
{
    int64_t left = milliseconds;
    do {
        device::Message message;
        if (device::PeekMessage(message, false)) {
            while (device::PeekMessage(message, true)) {
                if (message.message == device::MessageQuit)
                    return;
                device::DispatchMessage(message);
            }
        }
        device::Sleep(30);
        left -= 30;
    } while (TheApplication.GetInput().IsEmpty() && left > 0);
}

int32_t WinMain(device::InstanceHandle instance, device::InstanceHandle /*previousInstance*/,
                const char16_t* commandLineText, int32_t /*showState*/)
{
    // 1. Memory.
    if (!EnsureFreeMemory(StartupFreeMemoryMegabytes)) {
        device::ShowMessageBox(nullptr, NotEnoughMemoryText, NotEnoughMemoryCaption, device::MessageBoxOk);
        return 0;
    }

    // 2. Folders.
    FileSystem::GetProgramFolder(ProgramFolder);
    DataFolder = ProgramFolder + DataFolderName;
    SaveFolder = ProgramFolder + SaveFolderName;
    MapsFolder = ProgramFolder + MapsFolderName;

    // 3. Settings.
    const String commandLine(commandLineText);
    TheSettings.Load(commandLine, ProgramFolder);

    // 4. Application flags.
    uint32_t flags = Application::FlagLandscape;
    if (!TheSettings.NoSound() && TheSettings.Get(SettingSoundVolume) != 0)
        flags |= Application::FlagSound;
    if (TheSettings.Get(SettingLeftHandMode) != 0)
        flags |= Application::FlagRotation;

    // 5. The application: window, input, display, sound.
    if (!TheApplication.Init(instance, WindowTitle, &TheGame, Application::DefaultFramePeriod, flags)) {
        // A copy already running was brought to the front and this one ends without a word; a folder
        // where the window's lock cannot even be made would otherwise end the program just as silently.
        // The message names the lock file, which the player may have to mend.
        if (device::LockFileRefused()) {
            const std::u16string text = std::u16string(FolderNotWritableText) + u" (" +
                device::GamePath(device::InstanceLockPath(MainWindow::ClassName)) + u")";
            device::ShowMessageBox(nullptr, text.c_str(), NotEnoughMemoryCaption, device::MessageBoxOk);
        }
        return -1;
    }
    // The sound bank plays through the application's device (media cannot reach the globals itself).
    TheSoundBank.SetDevice(&TheApplication.Sound());
    TheSoundBank.SetNoSound(TheSettings.NoSound());

    // 6. Volume and gamma.
    if (TheApplication.Sound().IsOpen())
        TheApplication.Sound().SetMasterVolume(TheSettings.Get(SettingSoundVolume) * 256 / 10);
    TheApplication.GetDisplay().SetGamma(1.0f + 0.05f * static_cast<float>(TheSettings.Get(SettingDisplayGamma)));

    // 7. Fonts.
    if (!TheTextComposer.LoadFonts(DataFolder))
        return FailStartup(FontsFailedText);

    // 8. Sprites.
    TheSpriteManager.SetGammaLevel(TheSettings.Get(SettingDisplayGamma));
    const SpriteBankMode mode = TheSettings.MapSpriteFile() ? SpriteBankMode::Mapped : SpriteBankMode::InMemory;
    if (!TheSpriteManager.LoadBank(0, DataFolder + u"game.gfx", mode))
        return FailStartup(SpritesFailedText);

    // 9. Sounds, whenever the volume is not 0 (also when the device stays closed).
    if (TheSettings.Get(SettingSoundVolume) != 0 && !TheSoundBank.Open(DataFolder + u"game.sfx"))
        return FailStartup(SoundsFailedText);

    // 10. The game: the object database, then the resumed game or the main menu.
    if (!TheGame.Init(commandLine))
        return FailStartup(nullptr);

    // 11-14. The frame loop, with the backlight kept on.
    BacklightTimeouts saved;
    DisableBacklightTimeout(saved);
    const int32_t exitCode = TheApplication.Run();
    // A close of the window ends the loops without the menu's Quit: the game being played is kept all the
    // same, for the next start to resume. A headless run that ends at its frame limit was closed by nobody.
    // A session that cannot be written has said so in the system's box; the program ends either way.
    if (TheApplication.QuitMessageTaken() && !device::FrameLimitReached())
        TheGame.SaveSessionAtClose();
    // However the run ended (the menu's quit, the window closed, the frame limit), the last save
    // reaches its slot before the program goes, and a save that failed on its way is said before the
    // window goes.
    FinishSavesAtProgramEnd();
    TheApplication.Shutdown();
    RestoreBacklightTimeout(saved);
    return exitCode;
}
