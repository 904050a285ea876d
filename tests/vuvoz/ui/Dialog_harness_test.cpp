// Modal dialogs on the real frame loop, headless: a dialog inside a dialog inside a screen, each answered
// by scripted taps while the screen's timers keep firing and the picture keeps being painted; a quit
// message consumed by a dialog's loop.

#include <gtest/gtest.h>

#include "device/Window.h"
#include "tests/harness/Harness.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/Screen.h"

namespace {

constexpr uint16_t DialogRed = MakeRgb565(255, 0, 0);
constexpr uint16_t DialogBlue = MakeRgb565(0, 0, 255);
constexpr uint16_t Yellow = MakeRgb565(255, 255, 0);

class TimedScreen : public Screen {
public:
    explicit TimedScreen(ViewDispatcher* owner) : Screen(owner) { }
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), DialogRed, 255); }
    void OnTimer(int32_t) override
    {
        ++timers;
        Owner()->AddTimer(50, 0, this);
    }
    int timers = 0;
};

// A dialog of a colour with an Ok button in its middle and an "open" button at its top-left corner,
// which runs the next dialog from inside its handler.
class ColourDialog : public Dialog {
public:
    ColourDialog(ViewDispatcher* owner, Size size, uint16_t colour) : Dialog(owner), m_size(size), m_colour(colour) { }
    Size GetSize() override { return m_size; }
    void OnCreate() override
    {
        AddNewChild<Button>(Owner(), this, Rect{m_size.w / 2 - 10, m_size.h / 2 - 10, 20, 20}, DialogOk, 3);
        AddNewChild<Button>(Owner(), this, Rect{0, 0, 10, 10}, OpenId, 3);
    }
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), m_colour, 255); }
    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        if (sender->Id() == OpenId && code == NotifyClick && onOpen) {
            onOpen();
            return;
        }
        Dialog::OnCommand(sender, code, value);
    }
    Point Ok() const { return Point{GetRect().x + m_size.w / 2, GetRect().y + m_size.h / 2}; }
    Point Open() const { return Point{GetRect().x + 2, GetRect().y + 2}; }

    static constexpr int32_t OpenId = 50;
    std::function<void()> onOpen;

private:
    Size m_size;
    uint16_t m_colour;
};

struct ModalHarness {
    Harness h;
    std::unique_ptr<TimedScreen> screen;
    ModalHarness()
    {
        screen = std::make_unique<TimedScreen>(&h.Dispatcher());
        h.Dispatcher().SetMainView(screen.get());
        h.Dispatcher().AddTimer(50, 0, screen.get());
        h.Step(1);
    }
    ~ModalHarness() { h.Dispatcher().SetMainView(nullptr); }
};

TEST(DialogHarness, DialogInsideADialogInsideAScreen)
{
    ModalHarness m;
    ASSERT_TRUE(m.h.Ready());
    ColourDialog outer(&m.h.Dispatcher(), Size{200, 160}, DialogBlue);
    ColourDialog inner(&m.h.Dispatcher(), Size{100, 80}, Yellow);
    ColourDialog innermost(&m.h.Dispatcher(), Size{40, 40}, DialogRed);

    int innerResult = -100;
    int innermostResult = -100;
    int timersWhenInnermostOpened = 0;
    bool sawLayers = false;
    outer.onOpen = [&] {
        m.h.After(2, [&] { m.h.PostTap(inner.Open().x, inner.Open().y); });
        innerResult = inner.DoModal();
        m.h.After(1, [&] { m.h.PostTap(outer.Ok().x, outer.Ok().y); });
    };
    inner.onOpen = [&] {
        timersWhenInnermostOpened = m.screen->timers;
        m.h.After(3, [&] {
            // Three dialogs painted bottom up over the screen.
            EXPECT_EQ(m.h.Dispatcher().ModalCount(), 3u);
            EXPECT_EQ(m.h.Pixel(2, 2), DialogRed);  // the screen
            EXPECT_EQ(m.h.Pixel(outer.GetRect().x + 15, outer.GetRect().y + 15), DialogBlue);
            EXPECT_EQ(m.h.Pixel(inner.GetRect().x + 15, inner.GetRect().y + 15), Yellow);
            EXPECT_EQ(m.h.Pixel(innermost.GetRect().x + 15, innermost.GetRect().y + 5), DialogRed);
            sawLayers = true;
            m.h.PostTap(innermost.Ok().x, innermost.Ok().y);
        });
        innermostResult = innermost.DoModal();
        m.h.After(1, [&] { m.h.PostTap(inner.Ok().x, inner.Ok().y); });
    };
    m.h.After(2, [&] { m.h.PostTap(outer.Open().x, outer.Open().y); });
    EXPECT_EQ(outer.DoModal(), DialogOk);
    EXPECT_EQ(innermostResult, DialogOk);
    EXPECT_EQ(innerResult, DialogOk);
    EXPECT_TRUE(sawLayers);
    EXPECT_FALSE(m.h.Dispatcher().HasModal());
    // The screen's 50 ms timer fired under the dialogs, also while the innermost one ran.
    EXPECT_GT(timersWhenInnermostOpened, 0);
    EXPECT_GT(m.screen->timers, timersWhenInnermostOpened);
    // Back on the screen, it repaints where the dialogs were.
    m.h.Step(1);
    EXPECT_EQ(m.h.Pixel(160, 120), DialogRed);
}

TEST(DialogHarness, CloseInADialogEndsItTheDialogsAfterItAndTheMainLoop)
{
    ModalHarness m;
    ASSERT_TRUE(m.h.Ready());
    ColourDialog d(&m.h.Dispatcher(), Size{100, 80}, DialogBlue);
    ColourDialog next(&m.h.Dispatcher(), Size{100, 80}, DialogRed);
    m.h.After(2, [] { device::headless::CloseButton(); });
    EXPECT_EQ(d.DoModal(), DialogRunning);
    EXPECT_FALSE(m.h.Dispatcher().HasModal());
    // The next dialog of a chain ends before its first frame, as does the main loop.
    const uint32_t frames = m.h.Frame();
    EXPECT_EQ(next.DoModal(), DialogRunning);
    EXPECT_FALSE(m.h.Dispatcher().HasModal());
    EXPECT_FALSE(m.h.Step(3));
    EXPECT_EQ(m.h.Frame(), frames);
}

TEST(DialogHarness, KeysUnderADialogReachTheClient)
{
    EventLog log;
    RecordingClient client(&log);
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    TimedScreen screen(&h.Dispatcher());
    h.Dispatcher().SetMainView(&screen);
    ColourDialog d(&h.Dispatcher(), Size{100, 80}, DialogBlue);
    h.After(1, [&] { h.PostPress(KeyF3); });
    h.After(3, [&] { d.EndDialog(DialogCancel); });
    EXPECT_EQ(d.DoModal(), DialogCancel);
    EXPECT_EQ(log, (EventLog{"client keydown 12", "client keyup 12"}));
    h.Dispatcher().SetMainView(nullptr);
}

TEST(DialogHarness, MessageAndQuestionDialogsAnsweredByTaps)
{
    ModalHarness m;
    ASSERT_TRUE(m.h.Ready());
    MessageDialog message(&m.h.Dispatcher(), String(u"Title"), String(u"A tap anywhere closes this."),
                          MessageDialogStyle{});
    m.h.After(2, [&] { m.h.PostTap(300, 230); });
    EXPECT_EQ(message.DoModal(), DialogOk);

    QuestionDialog question(&m.h.Dispatcher(), String(), String(u"Are you sure you want to quit?"), -1);
    m.h.After(1, [&] { m.h.PostTap(2, 2); });  // beside the buttons: nothing
    m.h.After(3, [&] {
        EXPECT_TRUE(question.IsRunning());
        Rect yes = question.FindChild(DialogYes)->AbsoluteRect();
        m.h.PostTap(yes.x + 3, yes.y + 3);
    });
    EXPECT_EQ(question.DoModal(), DialogYes);
}

}  // namespace
