#include "vuvoz/ui/Application.h"

#include <cstdint>
#include <limits>

#include "device/Clock.h"
#include "device/Module.h"
#include "device/Screen.h"
#include "device/Session.h"
#include "device/Shell.h"
#include "device/Window.h"
#include "vuvoz/base/MathTables.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/AppClient.h"
#include "vuvoz/ui/MainWindow.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Lives for the whole process, outside any one Application: the time gathered towards the next
// idle-timer reset.
uint32_t g_idleAccumulator = 0;

constexpr uint32_t HideShellBars =
    device::FullScreenHideTaskBar | device::FullScreenHideInputPanel | device::FullScreenHideStartIcon;
constexpr uint32_t ShowShellBars =
    device::FullScreenShowTaskBar | device::FullScreenShowInputPanel | device::FullScreenShowStartIcon;

}  // namespace

Application::Application()
    : m_mainWindow(std::make_unique<MainWindow>()),
      m_input(std::make_unique<Input>()),
      m_lastTick(device::TickCount()),
      m_display(std::make_unique<Display>()),
      m_dispatcher(std::make_unique<ViewDispatcher>(this)),
      m_sound(std::make_unique<SoundDevice>())
{ }

Application::~Application()
{
    // The sound device closes itself as it goes, mixer thread first.
    m_sound.reset();
    m_dispatcher.reset();
    m_display.reset();
    m_input.reset();
    m_mainWindow.reset();
    FreeSystemLibraries();
}

int32_t Application::ElapsedToFixed(uint32_t elapsedMs)
{
    const int64_t fixed = static_cast<int64_t>(elapsedMs) * 65536 / 1000;
    return fixed > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(fixed);
}

void Application::LoadSystemFunctions()
{
    if (m_coreLibrary == nullptr) {
        device::ModuleHandle core = device::LoadModule(u"COREDLL.DLL");
        m_coreLibrary = core;
        if (core != nullptr)
            m_idleTimerReset = reinterpret_cast<IdleTimerFunction>(device::FindExport(core, "SystemIdleTimerReset"));
    }
    if (m_shellLibrary == nullptr) {
        device::ModuleHandle shell = device::LoadModule(u"AYGSHELL.DLL");
        m_shellLibrary = shell;
        if (shell != nullptr)
            m_fullScreen = reinterpret_cast<FullScreenFunction>(device::FindExport(shell, "SHFullScreen"));
    }
}

void Application::FreeSystemLibraries()
{
    if (m_coreLibrary != nullptr)
        device::FreeModule(static_cast<device::ModuleHandle>(m_coreLibrary));
    if (m_shellLibrary != nullptr)
        device::FreeModule(static_cast<device::ModuleHandle>(m_shellLibrary));
    m_coreLibrary = nullptr;
    m_shellLibrary = nullptr;
    m_idleTimerReset = nullptr;
    m_fullScreen = nullptr;
}

bool Application::Init(device::InstanceHandle instance, const char16_t* title, AppClient* client, uint32_t framePeriod,
                       uint32_t flags)
{
    InitSinCosTables();
    m_framePeriod = framePeriod;
    m_client = client;
    m_flags = flags & ~FlagWide;

    const device::ScreenMetrics metrics = device::GetScreenMetrics();
    m_screenWidth = metrics.width;
    m_screenHeight = metrics.height;
    uint32_t deviceFlags = m_flags;
    if (m_screenWidth > m_screenHeight)
        deviceFlags |= FlagWide;

    LoadSystemFunctions();

    const Size screenSize{m_screenWidth, m_screenHeight};
    bool opened = m_mainWindow->Create(instance, title, screenSize, this) &&
        m_input->Open(m_screenWidth, m_screenHeight, deviceFlags) &&
        m_display->Open(m_mainWindow->Handle(), screenSize, deviceFlags);
    if (opened && (m_flags & FlagSound) != 0)
        opened = m_sound->Open();
    if (!opened) {
        m_sound->Close();
        m_display->Close();
        m_input->Close();
        m_mainWindow->Destroy();
        m_client = nullptr;
        return false;
    }
    m_dispatcher->SetBackBuffer(&m_display->BackBuffer());
    m_quit = false;
    m_quitMessageTaken = false;
    m_frameAccumulator = 0;
    m_clockStarted = false;
    m_initialised = true;
    return true;
}

bool Application::RunFrame()
{
    if (m_quitMessageTaken)
        return false;
    // Window messages: the window procedure turns pen and key messages into events in the input ring.
    device::Message message;
    if (device::PeekMessage(message, false)) {
        while (device::PeekMessage(message, true)) {
            if (message.message == device::MessageQuit) {
                m_quitMessageTaken = true;
                return false;
            }
            device::DispatchMessage(message);
        }
    }

    // The read position moves before the dispatch: a dispatched event may open a modal dialog whose own
    // frames drain the ring before the dispatch returns.
    InputEvent event;
    while (m_input->Take(event))
        m_dispatcher->DispatchEvent(event);

    const uint32_t now = device::TickCount();
    // The first frame after Init measures from itself: the time spent starting up is no frame time.
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_lastTick = now;
        // In a window the first picture is painted at once: nothing is gained by a period of waiting before
        // it. A headless run keeps its paints a whole period apart from its start, the grid on which its
        // input scripts' frame numbers are written.
        if (!device::IsHeadless())
            m_frameAccumulator = m_framePeriod + 1;
    }
    const uint32_t elapsed = now - m_lastTick;  // modulo 2^32: a wrap of the tick count is bridged
    m_lastTick = now;

    const uint64_t idle = static_cast<uint64_t>(g_idleAccumulator) + elapsed;
    if (idle >= IdleResetPeriod) {
        g_idleAccumulator = 0;
        if (m_idleTimerReset != nullptr)
            m_idleTimerReset();
    } else {
        g_idleAccumulator = static_cast<uint32_t>(idle);
    }

    if (!m_suspended) {
        if (m_client != nullptr)
            m_client->Tick(ElapsedToFixed(elapsed));
        m_dispatcher->AdvanceTimers(elapsed);
        const uint64_t gathered = static_cast<uint64_t>(m_frameAccumulator) + elapsed;
        if (gathered > m_framePeriod) {
            m_frameAccumulator = 0;
            Rect dirty{};
            m_dispatcher->Paint(dirty);
            if (dirty.w != 0 && dirty.h != 0)
                m_display->Present(dirty);
            // Every paint step is a frame of the run, also one with nothing new to show (the screen holds
            // its picture for one more frame): the frame limit and the input script count these.
            device::NotePresentedFrame();
        } else {
            m_frameAccumulator = static_cast<uint32_t>(gathered);
        }
    }

    // Suspended (minimised, or another window has the focus), nothing is drawn and nothing moves until a
    // message comes: the loop waits for one rather than looking every millisecond.
    if (m_suspended)
        device::WaitMessage(SuspendedWaitPeriod);
    else
        device::Sleep(1);
    return true;
}

int32_t Application::Run()
{
    while (!m_quit) {
        if (!RunFrame())
            break;
    }
    return 0;
}

void Application::Shutdown()
{
    // The mixer thread must not outlive the frame loop: the globals it mixes for (the sound bank, the
    // game's channels) are destroyed after the entry function returns.
    m_sound->Close();
    FreeSystemLibraries();
    m_display->Close();
    m_input->Close();
    m_mainWindow->Destroy();
    m_dispatcher->SetBackBuffer(nullptr);
    m_client = nullptr;
    m_initialised = false;
    m_suspended = false;
}

void Application::Suspend()
{
    if (m_suspended)
        return;
    // Whatever the views believe is pressed is released now: the releases themselves will not reach
    // this window while another one has the focus.
    m_input->ReleaseAll();
    if (m_client != nullptr)
        m_client->OnSuspend();
    m_display->Suspend();
    m_suspended = true;
}

void Application::Resume()
{
    if (!m_suspended)
        return;
    m_input->ClearKeys();
    CallFullScreen(m_mainWindow->Handle(), HideShellBars);
    if (m_sound->IsOpen()) {
        m_sound->Close();
        m_sound->Open();
    }
    m_display->Resume();
    if (m_client != nullptr)
        m_client->OnResume();
    m_suspended = false;
}

void Application::Minimize()
{
    device::ShowWindow(m_mainWindow->Handle(), device::ShowMinimized);
    CallFullScreen(m_mainWindow->Handle(), ShowShellBars);
}

void Application::SetOrientation(bool landscape, bool rotation)
{
    m_flags = landscape ? (m_flags | FlagLandscape) : (m_flags & ~FlagLandscape);
    m_input->SetOrientation(landscape, rotation);
    m_display->SetOrientation(landscape, rotation);
    m_dispatcher->SetBackBuffer(&m_display->BackBuffer());
}

void Application::ToggleLandscape()
{
    SetOrientation((m_flags & FlagLandscape) == 0, (m_flags & FlagRotation) != 0);
}

int32_t Application::CallFullScreen(device::WindowHandle window, uint32_t flags)
{
    return m_fullScreen != nullptr ? m_fullScreen(window, flags) : 0;
}
