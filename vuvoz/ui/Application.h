#pragma once

// Application: the platform side of the running program. It owns the main window, the input, the display,
// the ViewDispatcher and the sound device, opens them in a fixed order, runs the frame loop that drives
// everything else, and follows the focus. It drives one client (the game) through AppClient.
//
// The frame function RunFrame is shared: the main loop (Run), the main menu and every modal dialog call it
// in loops of their own, so ticks, timers and painting go on under them. A quit message (the window's close)
// ends the run: the loop that peeks it ends, and so does every loop around it or opened after it, before
// running a frame, as a headless run's frame limit ends them all. A player closing the window while a chain
// of dialogs is open would otherwise have to close it once for every dialog.
// Every paint step of the frame function is noted as a frame of the run (device::NotePresentedFrame),
// whether or not it had anything new to present: the frame limit and the input script count those.

#include <cstdint>
#include <memory>

#include "device/Window.h"
#include "vuvoz/platform/ScreenTransform.h"

class AppClient;
class Display;
class Input;
class MainWindow;
class SoundDevice;
class ViewDispatcher;

class Application {
public:
    // Flags of Init. FlagWide is never stored: Init adds it to the copies it hands the input and display.
    static constexpr uint32_t FlagLandscape = ScreenTransform::FlagLandscape;
    static constexpr uint32_t FlagWide = ScreenTransform::FlagWide;
    static constexpr uint32_t FlagRotation = ScreenTransform::FlagRotation;
    static constexpr uint32_t FlagSound = 0x20;

    static constexpr uint32_t DefaultFramePeriod = 30;  // milliseconds between paints, at least
    static constexpr uint32_t IdleResetPeriod = 10000;  // keep the device awake this often
    static constexpr uint32_t SuspendedWaitPeriod = 500;  // milliseconds a suspended frame waits for a message, at most

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens window, input, display and (with FlagSound) the sound device; on any failure all of them are
    // closed again and false is returned. Fails when another instance of the program runs.
    bool Init(device::InstanceHandle instance, const char16_t* title, AppClient* client, uint32_t framePeriod,
              uint32_t flags);
    // Frames until Quit or a quit message; always 0.
    int32_t Run();
    // One frame; false when a quit message arrived, now or at an earlier frame (no frame is then run).
    bool RunFrame();
    // The run loop ends after the current frame.
    void Quit() { m_quit = true; }
    // Closes what Init opened, the sound device first so that its mixer thread is gone before the
    // program's globals go. Harmless when closed already.
    void Shutdown();
    void Minimize();
    // The main window calls these when it loses and regains the keyboard focus.
    void Suspend();
    void Resume();
    void SetOrientation(bool landscape, bool rotation);
    void ToggleLandscape();
    // The shell's full-screen call on the window; 0 when the shell lacks it.
    int32_t CallFullScreen(device::WindowHandle window, uint32_t flags);

    AppClient* Client() const { return m_client; }
    MainWindow& Window() { return *m_mainWindow; }
    Input& GetInput() { return *m_input; }
    Display& GetDisplay() { return *m_display; }
    ViewDispatcher& Dispatcher() { return *m_dispatcher; }
    SoundDevice& Sound() { return *m_sound; }

    bool IsInitialised() const { return m_initialised; }
    bool IsSuspended() const { return m_suspended; }
    bool QuitRequested() const { return m_quit; }
    // A quit message ended the run (the system's quit, not the Quit of a menu).
    bool QuitMessageTaken() const { return m_quitMessageTaken; }
    uint32_t Flags() const { return m_flags; }
    uint32_t FramePeriod() const { return m_framePeriod; }
    int32_t ScreenWidth() const { return m_screenWidth; }
    int32_t ScreenHeight() const { return m_screenHeight; }

    // Elapsed milliseconds as the client's 16.16 seconds, computed wide: a long stall gives the largest
    // value rather than a wrapped one.
    static int32_t ElapsedToFixed(uint32_t elapsedMs);

private:
    using IdleTimerFunction = void (*)();
    using FullScreenFunction = int32_t (*)(device::WindowHandle, uint32_t);

    void LoadSystemFunctions();
    void FreeSystemLibraries();

    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    uint32_t m_flags = 0;
    uint32_t m_framePeriod = DefaultFramePeriod;
    uint32_t m_frameAccumulator = 0;
    bool m_quit = false;
    bool m_quitMessageTaken = false;
    AppClient* m_client = nullptr;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Input> m_input;
    uint32_t m_lastTick = 0;
    std::unique_ptr<Display> m_display;
    std::unique_ptr<ViewDispatcher> m_dispatcher;
    std::unique_ptr<SoundDevice> m_sound;
    bool m_clockStarted = false;
    bool m_initialised = false;
    bool m_suspended = false;
    void* m_shellLibrary = nullptr;
    void* m_coreLibrary = nullptr;
    FullScreenFunction m_fullScreen = nullptr;
    IdleTimerFunction m_idleTimerReset = nullptr;
};
