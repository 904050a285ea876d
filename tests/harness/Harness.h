#pragma once

// Harness: the real frame loop, headless, in the test's own process.
//
//     Harness h(&myClient);             // a fresh headless device, an application of its own initialised
//     h.App().Dispatcher().SetMainView(&screen);
//     h.Tap(100, 50);                   // pen down and up at a point of the 320 x 240 picture
//     h.Press(KeyEscape);               // a logical key, pressed and released
//     h.Step(5);                        // five frames
//     ASSERT_TRUE(h.StepUntil([&] { return screen.done; }));
//     EXPECT_EQ(h.Pixel(10, 10), 0xF800);
//
// Every harness frame paints: the simulated clock moves by more than the frame period between frames (the
// harness runs the loop's first frame, which only starts its clock, before the test gets control).
// Events go in as the desktop's would (device/Headless.h) and travel the whole way: the window procedure,
// the input ring, the dispatcher.
//
// Modal loops: a dialog's DoModal runs frames of its own until it ends, so a test that opens one scripts
// what happens inside first. Scripted actions run from inside the frame function (the client's tick), in
// whichever loop is running, however deeply nested:
//
//     h.After(2, [&] { h.PostTap(160, 200); });   // two frames into the dialog, tap its Ok button
//     EXPECT_EQ(dialog.DoModal(), DialogOk);
//
// An action may itself step frames (h.Tap, h.Step): that runs frames nested inside the current one, as a
// dialog opened from a handler does.
//
// The harness owns the application it drives, so the toolkit's and the device's suites link only their own
// layers. The game's suites drive the program's global application instead, whose views the game's code
// reaches: ProgramHarness (tests/programharness/) hands it over.
//
// When an expectation fails while a harness lives, the back buffer is written as a PNG (one per failure)
// to $ZV_TEST_DUMP_DIR, else to "harness-dumps" in the working folder, and the path is printed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Headless.h"
#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/ui/AppClient.h"

class Application;
class Surface;
class ViewDispatcher;

struct HarnessSetup {
    device::headless::DeviceSetup device;
    // Application flags: landscape by default, as start-up sets them.
    uint32_t flags = 0x02;
    uint32_t framePeriod = 30;
};

class Harness {
public:
    // An application of the harness's own, initialised headless with the client (null: a client that does
    // nothing).
    explicit Harness(AppClient* client = nullptr, const HarnessSetup& setup = {});
    // The same with the given application, which must outlive the harness; it is shut down at the end.
    Harness(Application& application, AppClient* client, const HarnessSetup& setup);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // False when the application could not be initialised (the test should stop).
    bool Ready() const { return m_ready; }
    Application& App();
    ViewDispatcher& Dispatcher();
    Surface& BackBuffer();

    // ---- Frames.
    // Runs frames; false when a quit message ended one of them.
    bool Step(int32_t frames = 1);
    // Runs frames until the condition holds (tested before each frame); false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& condition, int32_t maxFrames = 300);
    // Frames run since the harness started (nested ones included).
    uint32_t Frame() const { return m_frame; }

    // ---- Input, at points of the logical picture. Each call posts the events and runs one frame.
    void Tap(int32_t x, int32_t y);
    void PenDown(int32_t x, int32_t y);
    void PenMove(int32_t x, int32_t y);
    void PenUp(int32_t x, int32_t y);
    void Press(int32_t logicalKey);
    void KeyDown(int32_t logicalKey);
    void KeyUp(int32_t logicalKey);
    // The same events posted without running a frame: for actions inside modal loops.
    void PostTap(int32_t x, int32_t y);
    void PostPress(int32_t logicalKey);
    // The device key that gives a logical key (0 when none does).
    uint16_t DeviceKeyFor(int32_t logicalKey);

    // ---- Actions run from inside the frame function.
    // Once, at the frame that many frames from now (0: the next frame).
    void After(uint32_t frames, std::function<void()> action);
    // Every frame, with the frame number, until the harness ends or the hook is replaced (null clears).
    void OnEveryFrame(std::function<void(uint32_t frame)> hook);

    // ---- The picture.
    uint16_t Pixel(int32_t x, int32_t y);
    // Writes the back buffer as a PNG; the path, or empty when it could not be written.
    std::string DumpPng(const std::string& name);

private:
    class Client;
    class FailureDump;
    friend class Client;

    Harness(std::unique_ptr<Application> own, Application* given, AppClient* client, const HarnessSetup& setup);
    void BeforeTick();

    std::unique_ptr<Application> m_ownApplication;
    Application& m_application;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<FailureDump> m_dump;
    bool m_ready = false;
    uint32_t m_framePeriod = 30;
    uint32_t m_frame = 0;
    struct Pending {
        uint32_t frame;
        std::function<void()> action;
    };
    std::vector<Pending> m_pending;
    std::function<void(uint32_t)> m_everyFrame;
};
