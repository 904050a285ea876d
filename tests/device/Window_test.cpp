/*
 * Tests windows, their message queue and the rule of one running instance per folder. The fixture
 * registers the class TESTWND before each test, with a procedure that records what it receives in
 * a global list. A test makes a window, acts on it, and then looks at the codes Drain took from
 * the queue or at the recorded messages. Creation calls the procedure directly while posted
 * messages reach it only when dispatched, so some tests clear the list first and others skip its
 * first two entries. The signal and second-instance tests use real signals, pipes and child
 * processes.
 */
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <vector>

#include "device/EndSignals.h"
#include "device/Session.h"
#include "device/Window.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

struct Seen {
    device::WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Global because the window procedure is a plain function pointer and cannot carry the fixture
// with it. SetUp empties it, or records would leak from one test into the next.
std::vector<Seen> windowMessages;

device::MessageResult RecordWindowMessage(device::WindowHandle window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam)
{
    windowMessages.push_back({window, message, wParam, lParam});
    // A value easy to recognise: a test checks that DispatchMessage hands back what the procedure
    // answered.
    return 7;
}

class WindowTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        windowMessages.clear();
        device::WindowClass windowClass;
        windowClass.name = u"TESTWND";
        windowClass.procedure = &RecordWindowMessage;
        // A name already taken is refused, so this holds in each test only if the registration of
        // the previous test is gone by now.
        ASSERT_TRUE(device::RegisterWindowClass(windowClass));
    }

    device::WindowHandle Make()
    {
        return device::CreateWindow(u"TESTWND", u"Test", device::WindowStyleVisible, 0, 0, 240, 320);
    }

    // Takes and dispatches everything waiting; the codes of what was taken.
    std::vector<uint32_t> Drain()
    {
        std::vector<uint32_t> codes;
        device::Message message;
        while (device::PeekMessage(message, true)) {
            codes.push_back(message.message);
            // A quit is listed but not dispatched, and it has to end the loop: once the frame
            // limit is reached each peek yields another quit, and the loop would run forever.
            if (message.message == device::MessageQuit)
                break;
            device::DispatchMessage(message);
        }
        return codes;
    }
};

TEST_F(WindowTest, CreationSendsCreateAndFocusBeforeReturning)
{
    device::WindowHandle window = Make();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(windowMessages.size(), 2u);
    EXPECT_EQ(windowMessages[0].message, device::MessageCreate);
    EXPECT_EQ(windowMessages[1].message, device::MessageFocusGained);
    EXPECT_EQ(windowMessages[0].window, window);
    EXPECT_TRUE(device::IsWindow(window));
}

TEST_F(WindowTest, ClassRegistrationRefusesDuplicatesAndIncompleteClasses)
{
    device::WindowClass again;
    again.name = u"TESTWND";
    again.procedure = &RecordWindowMessage;
    EXPECT_FALSE(device::RegisterWindowClass(again));
    // The name is free this time; the missing procedure alone is enough for a refusal.
    device::WindowClass noProcedure;
    noProcedure.name = u"OTHER";
    EXPECT_FALSE(device::RegisterWindowClass(noProcedure));
    EXPECT_EQ(device::CreateWindow(u"NOSUCH", u"x", 0, 0, 0, 1, 1), nullptr);
}

TEST_F(WindowTest, FindWindowAnswersForTheClassOnly)
{
    EXPECT_EQ(device::FindWindow(u"TESTWND"), nullptr);
    device::WindowHandle window = Make();
    EXPECT_EQ(device::FindWindow(u"TESTWND"), window);
    EXPECT_EQ(device::FindWindow(u"OTHER"), nullptr);
    EXPECT_TRUE(device::BringToFront(window));
    device::DestroyWindow(window);
    EXPECT_FALSE(device::IsWindow(window));
    EXPECT_EQ(device::FindWindow(u"TESTWND"), nullptr);
}

TEST_F(WindowTest, UserDataStaysWithTheWindow)
{
    device::WindowHandle window = Make();
    int object = 0;
    EXPECT_EQ(device::GetWindowUserData(window), nullptr);
    device::SetWindowUserData(window, &object);
    EXPECT_EQ(device::GetWindowUserData(window), &object);
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAndQuitComesLast)
{
    device::WindowHandle window = Make();
    // Drops the create and focus records, so that the counts below cover only the posted messages.
    windowMessages.clear();
    device::PostMessage(window, device::MessageKeyDown, 0x26, 0);
    // Posted between the two keys, yet expected after both: the quit is held back until the other
    // messages have been taken.
    device::PostQuitMessage(3);
    device::PostMessage(window, device::MessageKeyUp, 0x26, 0);
    device::Message message;
    ASSERT_TRUE(device::PeekMessage(message, false));
    EXPECT_EQ(message.message, device::MessageKeyDown);
    ASSERT_TRUE(device::PeekMessage(message, false));  // not removed: still the same one
    EXPECT_EQ(message.message, device::MessageKeyDown);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{device::MessageKeyDown, device::MessageKeyUp, device::MessageQuit}));
    // Only the two keys reached the procedure; Drain stops at the quit without dispatching it.
    ASSERT_EQ(windowMessages.size(), 2u);
    EXPECT_EQ(windowMessages[0].wParam, 0x26u);
    // A message built by hand is dispatched without ever having been in the queue.
    EXPECT_EQ(device::DispatchMessage({window, device::MessagePaint, 0, 0}), 7);
    // The quit was consumed.
    EXPECT_FALSE(device::PeekMessage(message, true));
}

bool EndSignalPipeReadable()
{
    // The zero timeout makes this a look that never waits. Nothing is read from the descriptor, so
    // looking does not change its state.
    pollfd end{device::EndSignalDescriptor(), POLLIN, 0};
    return poll(&end, 1, 0) == 1;
}

// Each signal that asks the program to end reaches the main window as one close, at the next look at the
// queue, and wakes a wait for messages until it is taken; the process goes on to end as a close ends it.
TEST_F(WindowTest, EachEndSignalIsOneCloseOfTheMainWindow)
{
    device::WindowHandle window = Make();
    ASSERT_NE(window, nullptr);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        windowMessages.clear();
        // raise returns only after the handler has run, so the descriptor can be checked straight
        // away.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(EndSignalPipeReadable());
        EXPECT_EQ(Drain(), std::vector<uint32_t>{device::MessageClose});
        ASSERT_EQ(windowMessages.size(), 1u);
        EXPECT_EQ(windowMessages[0].window, window);
        EXPECT_FALSE(EndSignalPipeReadable());
        // A second drain finds nothing: the signal was used up by the single close.
        EXPECT_TRUE(Drain().empty());
    }
}

TEST_F(WindowTest, QuitCarriesTheExitCode)
{
    device::PostQuitMessage(5);
    device::Message message;
    ASSERT_TRUE(device::PeekMessage(message, true));
    EXPECT_EQ(message.message, device::MessageQuit);
    EXPECT_EQ(message.wParam, 5u);
    // The quit has already been taken by the peek, and GetMessage still answers false instead of
    // waiting for another message.
    EXPECT_FALSE(device::GetMessage(message));
}

TEST_F(WindowTest, FrameLimitMakesEveryPeekReadAQuit)
{
    device::WindowHandle window = Make();
    // With a limit of 2 the first presented frame answers false and the second answers true.
    device::headless::SetFrameLimit(2);
    EXPECT_FALSE(device::NotePresentedFrame());
    // This message is still waiting when the limit is reached, yet the peeks below see only quits:
    // the limit goes ahead of the queue.
    device::PostMessage(window, device::MessagePaint, 0, 0);
    EXPECT_TRUE(device::NotePresentedFrame());
    EXPECT_TRUE(device::FrameLimitReached());
    EXPECT_EQ(device::PresentedFrameCount(), 2u);
    // However many loops look, each one sees a quit: nested loops all end.
    for (int loop = 0; loop < 3; ++loop) {
        device::Message message;
        ASSERT_TRUE(device::PeekMessage(message, true));
        EXPECT_EQ(message.message, device::MessageQuit);
    }
}

TEST_F(WindowTest, DestroyingDropsTheWindowsMessagesAndCapture)
{
    device::WindowHandle window = Make();
    device::SetCapture(window);
    EXPECT_EQ(device::GetCapture(), window);
    // Left in the queue on purpose. Destroying the window has to remove it, or a later dispatch
    // would name a window that is gone.
    device::PostMessage(window, device::MessagePaint, 0, 0);
    device::DestroyWindow(window);
    EXPECT_EQ(device::GetCapture(), nullptr);
    device::Message message;
    EXPECT_FALSE(device::PeekMessage(message, true));
    // A post to a destroyed window is refused and reported, not queued.
    EXPECT_FALSE(device::PostMessage(window, device::MessagePaint, 0, 0));
}

TEST_F(WindowTest, AStaleHandleNeverNamesANewerWindow)
{
    device::WindowHandle first = Make();
    device::DestroyWindow(first);
    // Made once the first is gone, when a handle value that can be reused would come round again.
    // Code that keeps an old handle relies on the two being different.
    device::WindowHandle second = Make();
    EXPECT_NE(first, second);
    EXPECT_FALSE(device::IsWindow(first));
    device::DestroyWindow(first);  // harmless, and the newer one stays
    EXPECT_TRUE(device::IsWindow(second));
    EXPECT_EQ(device::GetWindowUserData(first), nullptr);
}

TEST_F(WindowTest, MinimisingTakesTheFocusAndRestoringGivesItBack)
{
    device::WindowHandle window = Make();
    device::ShowWindow(window, device::ShowMinimized);
    // Minimising a window that is already minimised changes nothing, so only one loss of focus is
    // expected. These focus messages come through the queue, unlike the one sent during creation.
    device::ShowWindow(window, device::ShowMinimized);
    device::ShowWindow(window, device::ShowNormal);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{device::MessageFocusLost, device::MessageFocusGained}));
}

TEST_F(WindowTest, PointsPackAsSignedHalves)
{
    // Each coordinate has 16 bits. -3 is stored as 0xFFFD and has to be sign-extended when read,
    // or it would come back as 65533. The pair 32767 and -32768 checks both ends of the range and
    // that neither half spills into the other.
    const intptr_t packed = device::PackPoint(-3, 319);
    EXPECT_EQ(device::PointX(packed), -3);
    EXPECT_EQ(device::PointY(packed), 319);
    EXPECT_EQ(device::PointX(device::PackPoint(32767, -32768)), 32767);
    EXPECT_EQ(device::PointY(device::PackPoint(32767, -32768)), -32768);
}

TEST_F(WindowTest, InjectedPenLandsOnTheTurnedScreen)
{
    device::WindowHandle window = Make();
    device::SetViewRotation(device::ViewRotation::Clockwise);
    device::headless::PenDown(0, 0);
    device::headless::PenMove(319, 239);
    device::headless::PenUp(10, 20);
    // The second argument marks the key as a repeat, which shows up as KeyRepeatBit in lParam.
    device::headless::KeyDown(0x26, true);
    Drain();
    ASSERT_EQ(windowMessages.size(), 6u);  // create, focus, then the four injected
    EXPECT_EQ(windowMessages[2].window, window);
    EXPECT_EQ(windowMessages[2].message, device::MessageLeftButtonDown);
    EXPECT_EQ(windowMessages[2].wParam, device::MouseLeftButton);
    // The picture's top-left is the screen's bottom-left on a device held left side up.
    EXPECT_EQ(device::PointX(windowMessages[2].lParam), 0);
    EXPECT_EQ(device::PointY(windowMessages[2].lParam), 319);
    // The 320 by 240 picture lies turned on a screen 240 wide and 320 high: screen x is the
    // picture's y, and screen y is 319 minus the picture's x. So the picture's (319, 239) lands on
    // (239, 0).
    EXPECT_EQ(device::PointX(windowMessages[3].lParam), 239);
    EXPECT_EQ(device::PointY(windowMessages[3].lParam), 0);
    EXPECT_EQ(windowMessages[4].message, device::MessageLeftButtonUp);
    // wParam tells which buttons are down after the event, so it is zero once the pen is lifted.
    EXPECT_EQ(windowMessages[4].wParam, 0u);
    EXPECT_EQ(windowMessages[5].message, device::MessageKeyDown);
    EXPECT_NE(windowMessages[5].lParam & device::KeyRepeatBit, 0);
}

// The one-instance rule across processes: a window of the class in one process is found by another
// process started in the same folder, and that process cannot create its own.
TEST_F(WindowTest, ASecondProcessInTheSameFolderFindsTheRunningWindow)
{
    // The first pipe holds the child back until the parent's window exists; the second brings the
    // child's findings back.
    int ready[2];
    int answer[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(answer), 0);
    // The fork comes before the window is made, so the child inherits no record of it and can
    // learn of it only from what the processes share.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go = 0;
        if (read(ready[0], &go, 1) != 1)
            _exit(10);
        device::WindowHandle found = device::FindWindow(u"TESTWND");
        // One bit for each finding: 1 when the window is found, 2 when its handle is neither a
        // window here nor can be brought to the front, 4 when creating one fails. All three
        // together make the 7 expected below.
        char result = 0;
        if (found != nullptr)
            result |= 1;
        if (found != nullptr && !device::IsWindow(found) && !device::BringToFront(found))
            result |= 2;
        if (Make() == nullptr)
            result |= 4;
        if (write(answer[1], &result, 1) != 1)
            _exit(11);
        // _exit ends the child at once; a plain return would let it carry on with the parent's
        // tests.
        _exit(0);
    }
    device::WindowHandle window = Make();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    char result = 0;
    ASSERT_EQ(read(answer[0], &result, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(result, 7) << "found, not raisable, and not creatable";

    // Once this window is gone, another process may start.
    device::DestroyWindow(window);
    // No pipe is needed this time: the window is destroyed before the fork, so there is no order
    // left to arrange.
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0)
        _exit(device::FindWindow(u"TESTWND") == nullptr && Make() != nullptr ? 0 : 1);
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);
    close(answer[0]);
    close(answer[1]);
}

TEST_F(WindowTest, CopiesInOtherFoldersDoNotCollide)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go = 0;
        if (read(ready[0], &go, 1) != 1)
            _exit(10);
        // A writable array, because mkdtemp puts the chosen name in place of the X characters.
        char folder[] = "/tmp/zv-other-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            _exit(11);
        // Changes the folder for the child alone, since a forked process has its own copy of
        // memory. The parent's window stays registered under the first folder.
        device::headless::SetStateFolder(folder);
        const bool started = device::FindWindow(u"TESTWND") == nullptr && Make() != nullptr;
        // The lock file is named after the window class. It has to go before rmdir, which removes
        // only empty folders, and _exit runs no clean-up that would do it.
        unlink((std::string(folder) + "/TESTWND.lock").c_str());
        rmdir(folder);
        _exit(started ? 0 : 1);
    }
    device::WindowHandle window = Make();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only for a process that exited by itself, so this is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a copy in another folder starts while this one runs";
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
