/*
 * Drives a real Application and its MainWindow on the headless device and checks what comes out at
 * the other end. The tests inject pen, key, focus and paint activity; Pump dispatches the waiting
 * messages to the window and then empties the input ring, so the returned events are what the
 * views would receive. The fixture starts each test with a fresh device and an initialised
 * application, and takes both down in order afterwards. Several tests shut the application down
 * themselves, so Shutdown has to accept a second call from TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/Headless.h"
#include "device/KeyCodes.h"
#include "device/Window.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/Gapi.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/ui/AppClient.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MainWindow.h"

namespace {

// Ignores ticks and keys and counts suspends and resumes, so a test can tell that a focus change
// reached the client exactly once.
class QuietClient : public AppClient {
public:
    void Tick(int32_t) override { }
    void OnKeyDown(int32_t) override { }
    void OnKeyUp(int32_t) override { }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }
    int32_t suspends = 0;
    int32_t resumes = 0;
};

class MainWindowTest : public ::testing::Test {
protected:
    // The device is reset before the application exists, as Init creates the window on it. A
    // failed assertion here skips the test body, but TearDown still runs and finds m_app set.
    void SetUp() override
    {
        device::headless::Reset();
        m_app = std::make_unique<Application>();
        ASSERT_TRUE(m_app->Init(nullptr, u"Zov Ured", &m_client, 30, Application::FlagLandscape));
    }
    void TearDown() override
    {
        m_app->Shutdown();
        m_app.reset();
        // Gapi is a global that outlives the application, so it is unloaded by hand after its user
        // is gone; otherwise its state would carry over into the next test.
        Gapi.Unload();
        device::headless::Reset();
    }

    // Dispatches what waits, as the frame loop does, and takes what reached the input ring.
    std::vector<InputEvent> Pump()
    {
        device::Message message;
        while (device::PeekMessage(message, true)) {
            // The quit is noted, not dispatched. Messages queued behind it stay there, yet the
            // input that arrived before it is still collected below.
            if (message.message == device::MessageQuit) {
                m_quitSeen = true;
                break;
            }
            device::DispatchMessage(message);
        }
        std::vector<InputEvent> events;
        InputEvent event;
        // Take returns false once the ring is empty, so each call of Pump starts with no leftovers
        // from the one before.
        while (m_app->GetInput().Take(event))
            events.push_back(event);
        return events;
    }

    // Declared ahead of m_app, so the client is destroyed after the application that was given its
    // address.
    QuietClient m_client;
    std::unique_ptr<Application> m_app;
    bool m_quitSeen = false;
};

TEST_F(MainWindowTest, TheWindowIsCreatedFullScreenWithItsClass)
{
    MainWindow& window = m_app->Window();
    EXPECT_TRUE(window.IsCreated());
    EXPECT_EQ(window.Width(), 240);
    EXPECT_EQ(window.Height(), 320);
    EXPECT_EQ(device::FindWindow(MainWindow::ClassName), window.Handle());
    // The window object's address is kept in the device window's user data, so it has to stay at
    // that address while the window lives.
    EXPECT_EQ(device::GetWindowUserData(window.Handle()), &window);
    EXPECT_EQ(device::headless::LastFullScreenFlags(), 0x2Au) << "the shell's bars are hidden at creation";
}

// Refusal is checked at both levels, the window alone and a whole application. Neither attempt may
// disturb the first instance, which TearDown still has to shut down.
TEST_F(MainWindowTest, ASecondInstanceIsRefused)
{
    MainWindow second;
    EXPECT_FALSE(second.Create(nullptr, u"Zov Ured", Size{240, 320}, nullptr));
    EXPECT_FALSE(second.IsCreated());
    Application another;
    EXPECT_FALSE(another.Init(nullptr, u"Zov Ured", &m_client, 30, Application::FlagLandscape));
    EXPECT_TRUE(m_app->Window().IsCreated()) << "the running one is untouched";
}

TEST_F(MainWindowTest, MessagesBeforeTheWindowIsBoundAreAnsweredWithOne)
{
    m_app->Shutdown();  // nothing is served now
    device::WindowClass other;
    other.name = u"UNBOUND";
    // A class of its own with the same procedure gives a window that no MainWindow object was
    // created for.
    other.procedure = &MainWindow::WndProcThunk;
    device::RegisterWindowClass(other);
    device::WindowHandle unbound = device::CreateWindow(u"UNBOUND", u"", 0, 0, 0, 1, 1);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(MainWindow::WndProcThunk(unbound, device::MessagePaint, 0, 0), 1);
}

TEST_F(MainWindowTest, PenMessagesBecomeLogicalPenEvents)
{
    device::headless::PenDown(10, 20);
    device::headless::PenMove(30, 40);
    device::headless::PenUp(50, 60);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_EQ(events[0].pen.x, 10);
    EXPECT_EQ(events[0].pen.y, 20);
    EXPECT_EQ(events[1].type, InputPenMove);
    EXPECT_EQ(events[1].pen.x, 30);
    EXPECT_EQ(events[2].type, InputPenUp);
    EXPECT_EQ(events[2].pen.y, 60);
    EXPECT_FALSE(m_app->Window().IsCaptured());
    EXPECT_EQ(device::GetCapture(), nullptr);
}

// The captured state decides: moves and releases count only between a pen down and its up, and a
// further down in that span is dropped. The test ends with the pen still captured, so shutting
// down in that state is covered as well.
TEST_F(MainWindowTest, StrayPenMessagesProduceNothing)
{
    device::WindowHandle window = m_app->Window().Handle();
    // A move with the left button up, and an up without a down.
    device::PostMessage(window, device::MessageMouseMove, 0, device::PackPoint(5, 5));
    device::PostMessage(window, device::MessageLeftButtonUp, 0, device::PackPoint(5, 5));
    EXPECT_TRUE(Pump().empty());
    // A second down while the pen is captured is ignored.
    device::headless::PenDown(1, 1);
    device::headless::PenDown(2, 2);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_TRUE(m_app->Window().IsCaptured());
    EXPECT_EQ(device::GetCapture(), window);
}

TEST_F(MainWindowTest, HeldKeysRepeatNoEvents)
{
    device::headless::KeyDown(device::KeyCodeReturn);
    // The true marks an automatic repeat. Four messages go in, and one down and one up come out.
    device::headless::KeyDown(device::KeyCodeReturn, true);
    device::headless::KeyDown(device::KeyCodeReturn, true);
    device::headless::KeyUp(device::KeyCodeReturn);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputKeyDown);
    EXPECT_EQ(events[0].key, KeyAction);
    EXPECT_EQ(events[1].type, InputKeyUp);
}

TEST_F(MainWindowTest, TheRightButtonIsKeyCodeTwelve)
{
    // Code 12 has no place in the key table: the press reaches the input and is dropped there.
    EXPECT_EQ(m_app->GetInput().MapKey(MainWindow::RightButtonKeyCode), -1);
    device::headless::RightButton(true);
    device::headless::RightButton(false);
    EXPECT_TRUE(Pump().empty());
}

TEST_F(MainWindowTest, LosingTheFocusWithThePenDownReleasesIt)
{
    device::headless::PenDown(100, 100);
    ASSERT_EQ(Pump().size(), 1u);
    ASSERT_TRUE(m_app->Window().IsCaptured());
    device::headless::KeyDown(device::DeviceKeyA);
    ASSERT_EQ(Pump().size(), 1u);

    // Losing the focus must close whatever is open: the window gives up the capture, and a pen up
    // and a key up are made for the pen and key still held, the pen first. Without them a view
    // would go on believing it was pressed.
    device::headless::FocusLost();
    std::vector<InputEvent> events = Pump();
    EXPECT_TRUE(m_app->IsSuspended());
    EXPECT_EQ(m_client.suspends, 1);
    EXPECT_FALSE(m_app->Window().IsCaptured());
    EXPECT_EQ(device::GetCapture(), nullptr);
    ASSERT_EQ(events.size(), 2u) << "the views get the pen up and the key up they are owed";
    EXPECT_EQ(events[0].type, InputPenUp);
    EXPECT_EQ(events[1].type, InputKeyUp);
    EXPECT_EQ(events[1].key, KeyA);

    // The pen's real release, delivered after the focus came back, is not a second pen up; a new tap works.
    device::headless::FocusGained();
    // The capture is already gone, so this up is treated like any up without a down and adds no
    // event. The next down starts a new capture.
    device::headless::PenUp(100, 100);
    device::headless::PenDown(7, 8);
    events = Pump();
    EXPECT_FALSE(m_app->IsSuspended());
    EXPECT_EQ(m_client.resumes, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputPenDown);
    EXPECT_EQ(events[0].pen.x, 7);
}

TEST_F(MainWindowTest, PaintRequestsPresentOnlyWhileRunning)
{
    Display& display = m_app->GetDisplay();
    // Written once to the back buffer, before the suspend. The last check finds it on the screen,
    // so the buffer's content also has to survive the suspend and resume.
    display.BackBuffer().At(0, 0) = 0x5555;
    device::headless::FocusLost();
    Pump();
    device::PostMessage(m_app->Window().Handle(), device::MessagePaint, 0, 0);
    Pump();
    EXPECT_EQ(device::headless::ShownPicture().At(0, 0), 0) << "nothing is painted while suspended";
    device::headless::FocusGained();
    device::PostMessage(m_app->Window().Handle(), device::MessagePaint, 0, 0);
    Pump();
    EXPECT_EQ(device::headless::ShownPicture().At(0, 0), 0x5555);
}

// Closing only asks the loop to end. Destroying the window is left to Shutdown, so code running
// after the loop still has a valid window.
TEST_F(MainWindowTest, TheCloseButtonPostsTheQuit)
{
    device::headless::CloseButton();
    Pump();
    EXPECT_TRUE(m_quitSeen);
    EXPECT_TRUE(device::IsWindow(m_app->Window().Handle())) << "the window stays until shut down";
}

// The whole way round, for every device and every orientation: a pixel drawn at a logical point is found
// on the device's screen, the pen touches the screen there, and the input hands the views that point.
TEST_F(MainWindowTest, APresentedPointTouchedOnTheScreenComesBackUnchanged)
{
    // Five devices, four flag sets and five points make 100 round trips, each set of points on a
    // newly built application.
    const device::headless::DeviceSetup setups[] = {
        {240, 320, 0, false}, {240, 320, 0, true}, {240, 320, 1, false}, {240, 320, 2, false}, {320, 240, 0, false}};
    const uint32_t flagSets[] = {Application::FlagLandscape, Application::FlagLandscape | Application::FlagRotation, 0,
                                 Application::FlagRotation};
    for (const auto& setup : setups) {
        for (uint32_t flags : flagSets) {
            // The same order as in TearDown, with the new device set up before the application is
            // built, since Init has to see that device.
            m_app->Shutdown();
            m_app.reset();
            Gapi.Unload();
            device::headless::Reset(setup);
            m_app = std::make_unique<Application>();
            ASSERT_TRUE(m_app->Init(nullptr, u"Zov Ured", &m_client, 30, flags));
            Surface& back = m_app->GetDisplay().BackBuffer();
            const device::headless::Picture blank = device::headless::ScreenContents();
            // Picture pixels per unit of the coordinates that pen messages use. A picture 480 wide
            // for a 240 wide screen would give 2, and a hit in column 6 would become x = 3.
            const int32_t scale = blank.width / setup.screenWidth;
            // The corners come from the back buffer's own size, so they suit either orientation.
            // The inner point has unequal coordinates: swapped axes would return 45, 123.
            for (const Point p : {Point{0, 0}, Point{back.Width() - 1, 0}, Point{0, back.Height() - 1},
                                  Point{back.Width() - 1, back.Height() - 1}, Point{123, 45}}) {
                back.At(p.x, p.y) = 0xFFFF;
                m_app->GetDisplay().PresentAll();
                // Cleared right after presenting, so the next point is the only white pixel in the
                // buffer and the search can't stop at an old one.
                back.At(p.x, p.y) = 0;
                const device::headless::Picture screen = device::headless::ScreenContents();
                // The -1 means not found; both loops stop as soon as x is set, and the assertion
                // after them catches a pixel that was never shown.
                Point found{-1, -1};
                for (int32_t row = 0; row < screen.height && found.x < 0; row += scale)
                    for (int32_t column = 0; column < screen.width && found.x < 0; column += scale)
                        if (screen.At(column, row) == 0xFFFF)
                            found = Point{column / scale, row / scale};
                ASSERT_GE(found.x, 0) << "presented somewhere";
                device::PostMessage(m_app->Window().Handle(), device::MessageLeftButtonDown, device::MouseLeftButton,
                                    device::PackPoint(found.x, found.y));
                device::PostMessage(m_app->Window().Handle(), device::MessageLeftButtonUp, 0,
                                    device::PackPoint(found.x, found.y));
                const std::vector<InputEvent> events = Pump();
                ASSERT_EQ(events.size(), 2u);
                EXPECT_EQ(events[0].pen.x, p.x) << setup.screenWidth << "x" << setup.screenHeight << " scale "
                                                << setup.rawScale << " flags " << flags;
                EXPECT_EQ(events[0].pen.y, p.y) << setup.screenWidth << "x" << setup.screenHeight << " scale "
                                                << setup.rawScale << " flags " << flags;
                // Puts the cleared buffer on the screen, so the white pixel is gone before the
                // next point is drawn.
                m_app->GetDisplay().PresentAll();
            }
        }
    }
}

TEST_F(MainWindowTest, ANewWindowAfterDestroyIsServed)
{
    m_app->Shutdown();
    EXPECT_EQ(device::FindWindow(MainWindow::ClassName), nullptr);
    // The same Application object is initialised again, without a device reset or Gapi unload in
    // between, so Shutdown must leave it ready for reuse. The pen event proves that messages reach
    // the new window.
    ASSERT_TRUE(m_app->Init(nullptr, u"Zov Ured", &m_client, 30, Application::FlagLandscape));
    device::headless::PenDown(3, 4);
    const std::vector<InputEvent> events = Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pen.x, 3);
}

}  // namespace
