// The frame loop: its paint cadence and clock, quit messages and the frame limit, focus changes, opening
// and closing.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "device/Clock.h"
#include "device/Headless.h"
#include "device/KeyCodes.h"
#include "device/Session.h"
#include "device/Window.h"
#include "tests/harness/Harness.h"
#include "vuvoz/platform/Gapi.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/AppClient.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MainWindow.h"
#include "vuvoz/ui/View.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

struct ListeningClient : AppClient {
    std::vector<int32_t> ticks;
    std::vector<int32_t> keysDown;
    std::vector<int32_t> keysUp;
    int suspends = 0;
    int resumes = 0;
    void Tick(int32_t elapsed) override { ticks.push_back(elapsed); }
    void OnKeyDown(int32_t key) override { keysDown.push_back(key); }
    void OnKeyUp(int32_t key) override { keysUp.push_back(key); }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }
};

// A full-screen view that notes the pen events it gets.
struct PenView : View {
    explicit PenView(ViewDispatcher* owner) : View(owner, Rect{0, 0, 320, 240}, 0, 0, ViewVisibleEnabled) { }
    std::vector<std::pair<char, Point>> pen;
    int clicks = 0;
    void OnPenDown(Point p) override { pen.push_back({'d', p}); }
    void OnPenUp(Point p) override { pen.push_back({'u', p}); }
    void OnClick(Point) override { ++clicks; }
};

// An application of the test's own opened headless without the harness, for tests that drive the clock
// themselves.
struct PlainApp {
    Application application;
    ListeningClient client;
    bool ok = false;
    explicit PlainApp(uint32_t flags = Application::FlagLandscape)
    {
        device::headless::Reset();
        ok = application.Init(nullptr, u"Test", &client, Application::DefaultFramePeriod, flags);
        EXPECT_TRUE(ok);
    }
    ~PlainApp() { application.Shutdown(); }
    // One frame lasting the given milliseconds (the frame's own sleep included).
    bool Frame(uint32_t ms)
    {
        device::headless::AdvanceClock(ms - 1);
        return application.RunFrame();
    }
};

}  // namespace

TEST(Application, ElapsedBecomesSixteenDotSixteenSecondsWithoutOverflow)
{
    struct {
        uint32_t ms;
        int32_t fixed;
    } table[] = {
        {0, 0},
        {16, 1048},
        {1000, 65536},
        {32767, 2147418},
        // Beyond 32,767 s the product leaves 32 bits: the longest time is given instead of a wrapped one.
        {32768000, INT32_MAX},
        {0xFFFFFFFFu, INT32_MAX},
    };
    for (const auto& row : table)
        EXPECT_EQ(Application::ElapsedToFixed(row.ms), row.fixed) << row.ms;
}

TEST(Application, SteadyTenMillisecondFramesPaintEveryFourthFrame)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    app.application.RunFrame();  // the first frame starts the clock
    const uint32_t start = device::PresentedFrameCount();
    std::vector<uint32_t> painted;
    for (int i = 1; i <= 12; ++i) {
        app.Frame(10);
        if (device::PresentedFrameCount() != start + painted.size())
            painted.push_back(i);
    }
    EXPECT_EQ(painted, (std::vector<uint32_t>{4, 8, 12}));
}

TEST(Application, LongFramePaintsAtOnceAndRestartsTheAccumulator)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    app.application.RunFrame();
    app.Frame(20);
    const uint32_t before = device::PresentedFrameCount();
    app.Frame(45);
    EXPECT_EQ(device::PresentedFrameCount(), before + 1);
    // The 20 ms gathered before were dropped with the paint: 20 more are not enough.
    app.Frame(20);
    EXPECT_EQ(device::PresentedFrameCount(), before + 1);
}

TEST(Application, WrapOfTheTickCountIsBridged)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    device::headless::SetTickCount(0xFFFFFFFFu - 15);
    app.application.RunFrame();  // first frame: measures from here
    app.client.ticks.clear();
    device::headless::SetTickCount(16);
    app.application.RunFrame();
    ASSERT_EQ(app.client.ticks.size(), 1u);
    EXPECT_EQ(app.client.ticks[0], Application::ElapsedToFixed(32));
}

TEST(Application, LongStallTicksWithTheLargestTimeNotANegativeOne)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    app.application.RunFrame();
    app.client.ticks.clear();
    app.Frame(40000000);  // about eleven hours
    ASSERT_EQ(app.client.ticks.size(), 1u);
    EXPECT_EQ(app.client.ticks[0], INT32_MAX);
}

TEST(Application, QuitMessageEndsTheLoopThatPeeksItAndEveryLoopAfter)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    int nestedFrames = 0;
    int laterFrames = 0;
    bool nestedRan = false;
    // A modal loop inside the frame function takes the quit message and ends; a second loop opened after
    // it (the next dialog of a chain) runs no frame, and neither does the loop around them.
    h.After(0, [&] {
        device::headless::CloseButton();
        nestedRan = true;
        while (h.App().RunFrame())
            ++nestedFrames;
        while (h.App().RunFrame())
            ++laterFrames;
    });
    const uint32_t presented = device::PresentedFrameCount();
    EXPECT_TRUE(h.Step(1));
    EXPECT_TRUE(nestedRan);
    EXPECT_EQ(nestedFrames, 0);
    EXPECT_EQ(laterFrames, 0);
    EXPECT_TRUE(h.App().QuitMessageTaken());
    // The system's quit is no Quit of a menu.
    EXPECT_FALSE(h.App().QuitRequested());
    EXPECT_FALSE(h.Step(3));
    EXPECT_EQ(h.App().Run(), 0);
    EXPECT_EQ(device::PresentedFrameCount(), presented + 1);
}

TEST(Application, FrameLimitEndsEveryLoopAtOnce)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    const uint32_t limit = device::PresentedFrameCount() + 5;
    device::headless::SetFrameLimit(limit);
    int nestedFrames = 0;
    bool outerEnded = false;
    h.After(1, [&] {
        // A modal loop that would never end by itself.
        while (h.App().RunFrame())
            ++nestedFrames;
    });
    for (int i = 0; i < 50 && !outerEnded; ++i)
        outerEnded = !h.App().RunFrame();
    EXPECT_TRUE(outerEnded);
    EXPECT_TRUE(device::FrameLimitReached());
    EXPECT_LE(nestedFrames, 5);
    // Once reached, the limit holds for every loop that starts later.
    EXPECT_FALSE(h.App().RunFrame());
    EXPECT_EQ(h.App().Run(), 0);
}

TEST(Application, RunEndsAfterTheFrameInWhichQuitWasCalled)
{
    Application application;
    struct QuitAtThird : ListeningClient {
        explicit QuitAtThird(Application& app) : app(app) { }
        void Tick(int32_t elapsed) override
        {
            ListeningClient::Tick(elapsed);
            if (ticks.size() == 3)
                app.Quit();
        }
        Application& app;
    } client(application);
    device::headless::Reset();
    ASSERT_TRUE(application.Init(nullptr, u"Test", &client, 30, Application::FlagLandscape));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(client.ticks.size(), 3u);
    application.Shutdown();
}

TEST(Application, ScriptedKeyArrivesThroughTheRingAtTheClient)
{
    ListeningClient client;
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    std::string error;
    const uint32_t now = device::PresentedFrameCount();
    ASSERT_TRUE(device::headless::LoadInputScript(std::to_string(now + 2) + " press a\n", error)) << error;
    // Without a main view the dispatcher hands every key to the client.
    ASSERT_TRUE(h.StepUntil([&] { return !client.keysUp.empty(); }, 10));
    EXPECT_EQ(client.keysDown, (std::vector<int32_t>{KeyA}));
    EXPECT_EQ(client.keysUp, (std::vector<int32_t>{KeyA}));
}

TEST(Application, TapReachesTheMainViewAtTheLogicalPoint)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    PenView view(&h.Dispatcher());
    h.Dispatcher().SetMainView(&view);
    h.Tap(300, 20);
    ASSERT_EQ(view.pen.size(), 2u);
    EXPECT_EQ(view.pen[0].first, 'd');
    EXPECT_EQ(view.pen[0].second.x, 300);
    EXPECT_EQ(view.pen[0].second.y, 20);
    EXPECT_EQ(view.pen[1].first, 'u');
    EXPECT_EQ(view.clicks, 1);
}

TEST(Application, FocusLossWithThePenDownReleasesItAndLaterTapsWork)
{
    ListeningClient client;
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    PenView view(&h.Dispatcher());
    h.Dispatcher().SetMainView(&view);

    h.PenDown(50, 60);
    h.KeyDown(KeyB);
    device::headless::FocusLost();
    h.Step(1);
    EXPECT_TRUE(h.App().IsSuspended());
    EXPECT_EQ(client.suspends, 1);
    // The stroke and the held key were ended for the views.
    ASSERT_EQ(view.pen.size(), 2u);
    EXPECT_EQ(view.pen[1].first, 'u');
    EXPECT_EQ(h.Dispatcher().CapturedView(), nullptr);
    EXPECT_EQ(client.keysUp, (std::vector<int32_t>{KeyB}));

    // Suspended: no ticks.
    const size_t ticks = client.ticks.size();
    h.Step(3);
    EXPECT_EQ(client.ticks.size(), ticks);

    device::headless::FocusGained();
    h.Step(1);
    EXPECT_FALSE(h.App().IsSuspended());
    EXPECT_EQ(client.resumes, 1);
    view.pen.clear();
    h.Tap(200, 100);
    ASSERT_EQ(view.pen.size(), 2u);
    EXPECT_EQ(view.pen[0].first, 'd');
    EXPECT_EQ(view.pen[0].second.x, 200);
    EXPECT_EQ(view.pen[1].first, 'u');
}

TEST(Application, MinimizeShowsTheShellBarsAndSuspends)
{
    ListeningClient client;
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    h.App().Minimize();
    h.Step(1);
    EXPECT_EQ(device::headless::LastFullScreenFlags(), 0x15u);
    EXPECT_TRUE(h.App().IsSuspended());
}

TEST(Application, IdleTimerIsResetEveryTenSeconds)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    app.application.RunFrame();
    // The gathered time lives as long as the process: run up to one reset first.
    uint32_t before = device::headless::IdleTimerResets();
    for (int i = 0; i < 1001 && device::headless::IdleTimerResets() == before; ++i)
        app.Frame(10);
    before = device::headless::IdleTimerResets();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 999; ++i)
        app.Frame(10);
    EXPECT_EQ(device::headless::IdleTimerResets(), before);
    app.Frame(10);
    EXPECT_EQ(device::headless::IdleTimerResets(), before + 1);
}

TEST(Application, InitFailureClosesEverythingAgain)
{
    Application application;
    device::headless::Reset();
    Gapi.Unload();  // loaded once per process: let the next open look for the library again
    device::headless::SetModuleHidden(u"gx.dll", true);
    ListeningClient client;
    EXPECT_FALSE(application.Init(nullptr, u"Test", &client, 30, Application::FlagLandscape | Application::FlagSound));
    EXPECT_FALSE(application.IsInitialised());
    EXPECT_FALSE(device::headless::IsDisplayOpen());
    EXPECT_FALSE(device::headless::IsInputOpen());
    EXPECT_FALSE(application.Sound().IsOpen());
    EXPECT_EQ(device::FindWindow(u"GXLMWND"), nullptr);
    device::headless::SetModuleHidden(u"gx.dll", false);
    // Nothing was left behind that stops a later start.
    EXPECT_TRUE(application.Init(nullptr, u"Test", &client, 30, Application::FlagLandscape));
    application.Shutdown();
}

TEST(Application, SecondInstanceDoesNotStart)
{
    PlainApp app;
    ASSERT_TRUE(app.ok);
    Application second;
    ListeningClient client;
    EXPECT_FALSE(second.Init(nullptr, u"Second", &client, 30, Application::FlagLandscape));
    EXPECT_FALSE(second.IsInitialised());
    EXPECT_TRUE(app.application.IsInitialised());
    EXPECT_EQ(device::FindWindow(u"GXLMWND"), app.application.Window().Handle());
}

TEST(Application, ShutdownStopsTheSoundDeviceAndMayRunTwice)
{
    Application application;
    device::headless::Reset();
    ListeningClient client;
    ASSERT_TRUE(application.Init(nullptr, u"Test", &client, 30, Application::FlagLandscape | Application::FlagSound));
    EXPECT_TRUE(application.Sound().IsOpen());
    application.Shutdown();
    // The mixer thread is gone before anything else is torn down.
    EXPECT_FALSE(application.Sound().IsOpen());
    EXPECT_FALSE(device::headless::IsDisplayOpen());
    EXPECT_FALSE(device::headless::IsInputOpen());
    EXPECT_FALSE(application.IsInitialised());
    application.Shutdown();
    EXPECT_FALSE(application.IsInitialised());
    EXPECT_EQ(application.Client(), nullptr);
}

// The whole way of a tap, for every way the picture can lie: the desktop's point on the shown picture,
// the device screen, the window procedure, the input's inverse of the display's transform, the view.
struct TapWayCase {
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t rawScale;
    uint32_t flags;
};

class ApplicationTapWay : public ::testing::TestWithParam<TapWayCase> { };

TEST_P(ApplicationTapWay, ViewsGetThePointThatWasTapped)
{
    const TapWayCase& c = GetParam();
    HarnessSetup setup;
    setup.device.screenWidth = c.screenWidth;
    setup.device.screenHeight = c.screenHeight;
    setup.device.rawScale = c.rawScale;
    setup.flags = c.flags;
    Harness h(nullptr, setup);
    ASSERT_TRUE(h.Ready());
    PenView view(&h.Dispatcher());
    h.Dispatcher().SetMainView(&view);
    const Point points[] = {{0, 0}, {319, 239}, {319, 0}, {0, 239}, {123, 45}};
    for (const Point& p : points) {
        view.pen.clear();
        h.Tap(p.x, p.y);
        ASSERT_EQ(view.pen.size(), 2u);
        EXPECT_EQ(view.pen[0].second, p);
        EXPECT_EQ(view.pen[1].second, p);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ApplicationTapWay,
    ::testing::Values(TapWayCase{240, 320, 0, Application::FlagLandscape},
                      TapWayCase{240, 320, 0, Application::FlagLandscape | Application::FlagRotation},
                      TapWayCase{240, 320, 1, Application::FlagLandscape},
                      TapWayCase{240, 320, 2, Application::FlagLandscape},
                      TapWayCase{240, 320, 2, Application::FlagLandscape | Application::FlagRotation},
                      TapWayCase{320, 240, 0, Application::FlagLandscape},
                      TapWayCase{320, 240, 0, Application::FlagLandscape | Application::FlagRotation}));
