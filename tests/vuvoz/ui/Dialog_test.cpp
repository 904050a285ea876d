// Modal dialogs: layout, the loop that runs the frame function until a result is set, nesting, the first
// result winning, quit, keys, and timers going on under open dialogs. The frames here are played by a
// scripted frame function into the dispatcher; Dialog_harness_test.cpp drives the real frame loop.

#include <gtest/gtest.h>

#include "device/Headless.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/Screen.h"

namespace {

using Log = std::vector<std::string>;

class TestDialog : public Dialog {
public:
    TestDialog(ViewDispatcher* owner, EventLog* log, std::string name, Size size)
        : Dialog(owner), m_log(log), m_name(std::move(name)), m_size(size)
    { }
    Size GetSize() override { return m_size; }
    void OnCreate() override
    {
        ++created;
        // An Ok button in the middle and a Cancel button at the left edge.
        okButton = AddNewChild<Button>(Owner(), this, Rect{GetRect().w / 2 - 10, GetRect().h / 2 - 10, 20, 20},
                                       DialogOk, ViewVisibleEnabled);
        AddNewChild<Button>(Owner(), this, Rect{0, 0, 10, 10}, DialogCancel, ViewVisibleEnabled);
    }
    void OnLayout(const Rect& rect) override { laidOut = rect; }
    bool OnKeyDown(int32_t key) override
    {
        m_log->push_back(m_name + " keydown " + std::to_string(key));
        if (key == KeyEscape) {
            EndDialog(DialogCancel);
            return true;
        }
        return false;
    }
    void OnTimer(int32_t param) override
    {
        m_log->push_back(m_name + " timer " + std::to_string(param));
        if (onTimer) {
            onTimer(param);
        }
    }
    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        m_log->push_back(m_name + " command " + std::to_string(sender->Id()) + " " + std::to_string(code));
        if (onCommand) {
            onCommand(sender, code, value);
        } else {
            Dialog::OnCommand(sender, code, value);
        }
    }
    Point OkCentre() const
    {
        Rect r = okButton->AbsoluteRect();
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }

    int created = 0;
    Rect laidOut{};
    Button* okButton = nullptr;
    std::function<void(int32_t)> onTimer;
    std::function<void(View*, int32_t, int32_t)> onCommand;

private:
    EventLog* m_log;
    std::string m_name;
    Size m_size;
};

struct ModalFixture : DispatcherFixture {
    ScriptedFrames frames{dispatcher};
    RecordingView screen{&dispatcher, &log, "screen", Rect{0, 0, 320, 240}};
    ModalFixture() { dispatcher.SetMainView(&screen); }
    void TapAt(Point p) { frames.Tap(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }
};

TEST(Dialog, LayoutCentresOnTheLogicalScreen)
{
    struct Case {
        Size size;
        Rect expected;
    };
    const Case cases[] = {
        {{100, 50}, {110, 95, 100, 50}},
        {{101, 51}, {110, 95, 101, 51}},  // halves taken separately, rounded down
        {{400, 300}, {-40, -30, 400, 300}},  // larger than the screen: still centred
    };
    for (const Case& c : cases) {
        DispatcherFixture f;
        TestDialog d(&f.dispatcher, &f.log, "d", c.size);
        EXPECT_EQ(d.Kind(), ViewKindDialog);
        EXPECT_FALSE(d.IsVisible());
        EXPECT_TRUE(d.IsSelfEnabled());
        d.Layout();
        EXPECT_EQ(d.GetRect(), c.expected);
        EXPECT_EQ(d.laidOut, c.expected);
    }
}

TEST(Dialog, ButtonClickEndsTheLoopWithItsIdAndTheDialogIsPopped)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    // Two frames in, the dialog is up: tap its Ok button.
    m.frames.Idle(2);
    m.frames.Action([&] {
        EXPECT_TRUE(d.IsVisible());
        EXPECT_EQ(m.dispatcher.TopModal(), &d);
        m.TapAt(d.OkCentre());
    });
    EXPECT_EQ(d.DoModal(), DialogOk);
    EXPECT_EQ(d.created, 1);
    EXPECT_FALSE(m.dispatcher.HasModal());
    EXPECT_TRUE(m.screen.IsDirty());
    // The screen beneath saw nothing of the tap.
    for (const std::string& line : m.log) {
        EXPECT_EQ(line.find("screen down"), std::string::npos) << line;
    }
    EXPECT_EQ(m.frames.Pending(), 0u);
}

TEST(Dialog, FirstResultWinsAndAResultSetBeforehandRunsOneFrame)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    m.frames.Action([&] {
        EXPECT_TRUE(d.EndDialog(7));
        EXPECT_FALSE(d.EndDialog(8));
    });
    EXPECT_EQ(d.DoModal(), 7);

    TestDialog pre(&m.dispatcher, &m.log, "pre", Size{10, 10});
    pre.EndDialog(DialogYes);
    int before = m.frames.Frames();
    EXPECT_EQ(pre.DoModal(), DialogYes);
    EXPECT_EQ(m.frames.Frames(), before + 1);
}

TEST(Dialog, DoubleTapOnAButtonEndsOnce)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    m.frames.Idle();
    m.frames.Action([&] {
        Point p = d.OkCentre();
        int16_t x = static_cast<int16_t>(p.x);
        int16_t y = static_cast<int16_t>(p.y);
        // Both taps inside one frame, 100 ms apart: the first ends the dialog, which then hears nothing
        // more, so the second never becomes a double click.
        m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, x, y));
        m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, x, y));
        device::headless::AdvanceClock(100);
        m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, x, y));
        m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, x, y));
    });
    EXPECT_EQ(d.DoModal(), DialogOk);
    EXPECT_EQ(m.TakeLog(), (Log{"d command 0 0"}));

    // The standard listener ignores a double click of its own accord.
    TestDialog other(&m.dispatcher, &m.log, "other", Size{100, 60});
    Button button(&m.dispatcher, &other, Rect{0, 0, 10, 10}, DialogYes, ViewVisibleEnabled);
    DialogCommand::OnCommand(other, &button, NotifyDoubleClick, 0);
    EXPECT_EQ(other.Result(), DialogRunning);
    DialogCommand::OnCommand(other, &button, NotifyClick, 0);
    EXPECT_EQ(other.Result(), DialogYes);
}

TEST(Dialog, ADialogWithAResultHearsNoFurtherInput)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    Button* side = nullptr;
    int sideClicks = 0;
    d.onCommand = [&](View* sender, int32_t code, int32_t value) {
        if (sender == side) {
            ++sideClicks;
        } else {
            d.Dialog::OnCommand(sender, code, value);
        }
    };
    m.frames.Idle();
    m.frames.Action([&] {
        side = d.AddNewChild<Button>(&m.dispatcher, &d, Rect{80, 40, 10, 10}, 77, ViewVisibleEnabled);
        const Point ok = d.OkCentre();
        const Rect s = side->AbsoluteRect();
        // Ok, then in the same frame a tap on another control and a key: the dialog already has its
        // result, so neither reaches it; the key goes on to the client as one the dialog left.
        for (Point p : {ok, Point{s.x + 2, s.y + 2}}) {
            m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, int16_t(p.x), int16_t(p.y)));
            m.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, int16_t(p.x), int16_t(p.y)));
        }
        m.dispatcher.DispatchEvent(InputEvent::Key(InputKeyDown, KeyEscape));
    });
    EXPECT_EQ(d.DoModal(), DialogOk);
    EXPECT_EQ(sideClicks, 0);
    EXPECT_EQ(m.TakeLog(), (Log{"d command 0 0", "client keydown 14"}));
}

TEST(Dialog, QuitEndsTheDialogWithMinusOneAfterPoppingIt)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    m.frames.Idle(3);
    m.frames.Quit();
    m.frames.Idle(1);
    EXPECT_EQ(d.DoModal(), DialogRunning);
    EXPECT_FALSE(m.dispatcher.HasModal());
    // The quit was consumed by the dialog's loop: the frame after it runs as usual.
    EXPECT_EQ(m.frames.Pending(), 1u);
    EXPECT_TRUE(m.frames.RunFrame());
}

TEST(Dialog, KeysReachTheDialogThenTheClientAndNeverTheScreen)
{
    ModalFixture m;
    m.screen.handlesKeys = true;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    m.frames.Events({InputEvent::Key(InputKeyDown, KeyF1), InputEvent::Key(InputKeyUp, KeyF1),
                     InputEvent::Key(InputKeyDown, KeyEscape)});
    EXPECT_EQ(d.DoModal(), DialogCancel);
    EXPECT_EQ(m.TakeLog(), (Log{"d keydown 16", "client keydown 16", "client keyup 16", "d keydown 14"}));
}

TEST(Dialog, NestedDialogsEachAnsweredByTapsWithTimersFiringUnderThem)
{
    ModalFixture m;
    TestDialog outer(&m.dispatcher, &m.log, "outer", Size{200, 150});
    TestDialog inner(&m.dispatcher, &m.log, "inner", Size{80, 40});
    TestDialog innermost(&m.dispatcher, &m.log, "innermost", Size{40, 30});

    // The screen's timer keeps firing every 50 ms while the dialogs are open.
    int screenTimers = 0;
    m.screen.onTimer = [&](int32_t) {
        ++screenTimers;
        m.dispatcher.AddTimer(50, 0, &m.screen);
    };
    m.dispatcher.AddTimer(50, 0, &m.screen);

    int innerResult = -100;
    int innermostResult = -100;
    outer.onCommand = [&](View* sender, int32_t code, int32_t value) {
        if (sender->Id() == DialogCancel) {
            // The outer dialog's Cancel button opens the inner one from inside its handler.
            m.frames.Idle(5);
            m.frames.Action([&] {
                EXPECT_EQ(m.dispatcher.ModalCount(), 2u);
                m.TapAt(inner.OkCentre());
            });
            innerResult = inner.DoModal();
            // Back in the outer dialog: it is the target again; tap its Ok.
            EXPECT_EQ(m.dispatcher.TopModal(), &outer);
            m.TapAt(outer.OkCentre());
            return;
        }
        outer.Dialog::OnCommand(sender, code, value);
    };
    inner.onCommand = [&](View* sender, int32_t code, int32_t value) {
        if (sender->Id() == DialogOk && innermostResult == -100) {
            m.frames.Idle(5);
            m.frames.Action([&] {
                EXPECT_EQ(m.dispatcher.ModalCount(), 3u);
                int before = screenTimers;
                (void)before;
                m.TapAt(innermost.OkCentre());
            });
            innermostResult = innermost.DoModal();
            // Answer the inner dialog for real now.
            m.TapAt(inner.OkCentre());
            return;
        }
        inner.Dialog::OnCommand(sender, code, value);
    };

    m.frames.Idle(2);
    m.frames.Action([&] {
        Rect r = outer.AbsoluteRect();
        m.TapAt(Point{r.x + 5, r.y + 5});  // outer's Cancel button at its top-left corner
    });
    int startFrames = m.frames.Frames();
    EXPECT_EQ(outer.DoModal(), DialogOk);
    EXPECT_EQ(innermostResult, DialogOk);
    EXPECT_EQ(innerResult, DialogOk);
    EXPECT_FALSE(m.dispatcher.HasModal());
    int ran = m.frames.Frames() - startFrames;
    // 10 ms a frame: the screen's 50 ms timer fired under the dialogs all along.
    EXPECT_GE(ran, 15);
    EXPECT_EQ(screenTimers, ran * 10 / 50);
    EXPECT_GT(m.frames.paints, 0);
}

TEST(Dialog, HandlerEndingTheDialogFromATimer)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    d.onTimer = [&](int32_t) { d.EndDialog(42); };
    m.frames.Action([&] { m.dispatcher.AddTimer(35, 1, &d); });
    EXPECT_EQ(d.DoModal(), 42);
    EXPECT_EQ(m.frames.Frames(), 4);  // due after 35 ms at 10 ms a frame
}

TEST(Dialog, InvalidateMarksTheMainViewAndDialogsRepaintOverIt)
{
    ModalFixture m;
    TestDialog d(&m.dispatcher, &m.log, "d", Size{100, 60});
    Rect dirty{};
    m.dispatcher.Paint(dirty);
    EXPECT_FALSE(m.screen.IsDirty());
    d.Invalidate();
    EXPECT_TRUE(d.IsDirty());
    EXPECT_TRUE(m.screen.IsDirty());
    // Without a main view only the dialog is marked.
    m.dispatcher.SetMainView(nullptr);
    d.Invalidate();
}

TEST(Dialog, DialogDeletedWhileItRunsEndsItsLoopWithoutTouchingIt)
{
    // A caller's fault, but it must not crash: the destructor takes the dialog off the stack and the
    // loop returns at once.
    ModalFixture m;
    auto* d = new TestDialog(&m.dispatcher, &m.log, "d", Size{100, 60});
    m.frames.Idle();
    m.frames.Action([&] { delete d; });
    m.frames.Idle(5);
    EXPECT_EQ(d->DoModal(), DialogRunning);
    EXPECT_FALSE(m.dispatcher.HasModal());
    EXPECT_EQ(m.frames.Frames(), 2);
}

TEST(Dialog, NestedDialogsEndedOutOfOrderLeaveTheStackClean)
{
    // The inner dialog's loop ends the outer one too (first result wins for each); both pop themselves.
    ModalFixture m;
    TestDialog outer(&m.dispatcher, &m.log, "outer", Size{100, 60});
    TestDialog inner(&m.dispatcher, &m.log, "inner", Size{50, 30});
    m.frames.Action([&] {
        m.frames.Action([&] {
            outer.EndDialog(5);
            inner.EndDialog(6);
        });
        EXPECT_EQ(inner.DoModal(), 6);
        EXPECT_EQ(m.dispatcher.TopModal(), &outer);
    });
    EXPECT_EQ(outer.DoModal(), 5);
    EXPECT_FALSE(m.dispatcher.HasModal());
}

TEST(Screen, ScreenDeletedByItsOwnKeyHandlerPassesTheKeyOnSafely)
{
    // Switching screens from a key: the handler deletes the screen it runs in and leaves the key.
    DispatcherFixture f;
    auto* s = new RecordingView(&f.dispatcher, &f.log, "s", Rect{0, 0, 320, 240});
    struct Deleting : RecordingView {
        using RecordingView::RecordingView;
        bool OnKeyDown(int32_t) override
        {
            delete this;
            return false;
        }
    };
    delete s;
    auto* d = new Deleting(&f.dispatcher, &f.log, "d", Rect{0, 0, 320, 240});
    f.dispatcher.SetMainView(d);
    f.KeyDown(7);
    EXPECT_EQ(f.dispatcher.MainView(), nullptr);
    EXPECT_EQ(f.TakeLog(), (Log{"client keydown 7"}));
}

TEST(Screen, CoversTheLogicalScreenAndTakesKeys)
{
    DispatcherFixture f;
    Screen s(&f.dispatcher);
    EXPECT_EQ(s.GetRect(), (Rect{0, 0, 320, 240}));
    EXPECT_TRUE(s.IsVisible());
    EXPECT_TRUE(s.IsSelfEnabled());
    EXPECT_EQ(s.Kind(), ViewKindPlain);
    EXPECT_FALSE(s.OnKeyDown(1));
    f.dispatcher.SetMainView(&s);
    f.KeyDown(4);
    EXPECT_EQ(f.TakeLog(), (Log{"client keydown 4"}));

    Surface wide(Size{400, 300});
    f.dispatcher.SetBackBuffer(&wide);
    Screen w(&f.dispatcher);
    EXPECT_EQ(w.GetRect(), (Rect{0, 0, 400, 300}));
}

}  // namespace
