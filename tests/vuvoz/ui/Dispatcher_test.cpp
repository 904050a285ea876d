// The dispatcher: the choice of root (popup, top dialog, main view), the capture across roots, keys to
// the client, the popup's closing, the timer queue and painting.

#include <gtest/gtest.h>

#include "tests/vuvoz/ui/ViewTestKit.h"

namespace {

using Log = std::vector<std::string>;

struct Roots : DispatcherFixture {
    RecordingView main{&dispatcher, &log, "main", Rect{0, 0, 320, 240}};
    RecordingView dialog1{&dispatcher, &log, "dlg1", Rect{60, 60, 200, 120}};
    RecordingView dialog2{&dispatcher, &log, "dlg2", Rect{100, 100, 50, 50}};

    Roots() { dispatcher.SetMainView(&main); }
};

TEST(Dispatcher, KeysGoToTheTargetRootThenToTheClient)
{
    struct Case {
        const char* name;
        int modals;  // 0: the main view is the target
        bool handles;
        Log expected;
    };
    const Case cases[] = {
        {"screen handles", 0, true, {"main keydown 5", "main keyup 5"}},
        {"screen leaves", 0, false, {"main keydown 5", "client keydown 5", "main keyup 5", "client keyup 5"}},
        {"dialog handles", 1, true, {"dlg1 keydown 5", "dlg1 keyup 5"}},
        {"dialog leaves", 1, false, {"dlg1 keydown 5", "client keydown 5", "dlg1 keyup 5", "client keyup 5"}},
        {"top of two", 2, false, {"dlg2 keydown 5", "client keydown 5", "dlg2 keyup 5", "client keyup 5"}},
    };
    for (const Case& c : cases) {
        Roots r;
        r.main.handlesKeys = r.dialog1.handlesKeys = r.dialog2.handlesKeys = c.handles;
        if (c.modals >= 1) {
            r.dispatcher.PushModal(&r.dialog1);
        }
        if (c.modals >= 2) {
            r.dispatcher.PushModal(&r.dialog2);
        }
        r.KeyDown(5);
        r.KeyUp(5);
        EXPECT_EQ(r.TakeLog(), c.expected) << c.name;
    }

    // Without any root the keys still reach the client; pen events are dropped.
    DispatcherFixture empty;
    empty.Tap(10, 10);
    empty.KeyDown(2);
    EXPECT_EQ(empty.TakeLog(), (Log{"client keydown 2"}));
}

TEST(Dispatcher, PenEventsGoToTheTopDialogEvenOutsideIt)
{
    Roots r;
    r.dispatcher.PushModal(&r.dialog1);
    r.Tap(5, 5);  // far outside the dialog's rect: it takes the pen; no click outside its rect
    EXPECT_EQ(r.TakeLog(), (Log{"dlg1 down 5,5", "dlg1 up 5,5"}));
    r.Tap(65, 65);
    EXPECT_EQ(r.TakeLog(), (Log{"dlg1 down 65,65", "dlg1 up 65,65", "dlg1 click 65,65"}));
    r.dispatcher.PushModal(&r.dialog2);
    r.Tap(70, 70);  // inside dialog 1, but dialog 2 is on top
    EXPECT_EQ(r.TakeLog(), (Log{"dlg2 down 70,70", "dlg2 up 70,70"}));
    EXPECT_EQ(r.dispatcher.PopModal(), &r.dialog2);
    EXPECT_TRUE(r.main.IsDirty());
    EXPECT_EQ(r.dispatcher.PopModal(), &r.dialog1);
    EXPECT_EQ(r.dispatcher.PopModal(), nullptr);
}

TEST(Dispatcher, CaptureOutlivesAChangeOfRoot)
{
    Roots r;
    // A button on the screen takes the pen; a dialog opens while the pen is down: the release still goes
    // to the button that took it, not to the dialog and not to the view under the pen.
    RecordingView* button = r.main.AddNewChild<RecordingView>(&r.dispatcher, &r.log, "button", Rect{10, 10, 20, 20});
    r.Down(15, 15);
    r.dispatcher.PushModal(&r.dialog1);
    r.Move(100, 100);
    r.Up(100, 100);
    EXPECT_EQ(r.TakeLog(), (Log{"button down 15,15", "button move 100,100", "button up 100,100"}));
    EXPECT_EQ(r.dispatcher.CapturedView(), nullptr);
    r.Tap(100, 100);
    EXPECT_EQ(r.TakeLog(), (Log{"dlg1 down 100,100", "dlg1 up 100,100", "dlg1 click 100,100"}));
    (void)button;
}

TEST(Dispatcher, PopupTakesPenAndKeysGoOnlyToTheClient)
{
    Roots r;
    r.main.handlesKeys = true;
    r.dispatcher.PushModal(&r.dialog1);
    int destroyed = 0;
    auto popup = std::make_unique<TestPopup>(&r.dispatcher, &r.log, Size{40, 30});
    popup->destroyed = &destroyed;
    TestPopup* p = popup.get();
    r.dispatcher.ShowPopup(std::move(popup), Point{100, 100}, Rect{0, 0, 320, 240}, AlignTop | AlignLeft);
    ASSERT_EQ(r.dispatcher.Popup(), p);
    EXPECT_EQ(p->GetRect(), (Rect{100, 100, 40, 30}));
    EXPECT_TRUE(p->IsVisible());

    r.KeyDown(1);
    r.KeyUp(1);
    r.Tap(110, 110);  // inside
    EXPECT_EQ(r.TakeLog(), (Log{"client keydown 1", "client keyup 1", "popup down 110,110", "popup click 110,110"}));

    // A pen down outside hides it and reaches nothing beneath; the pen up that follows deletes it.
    r.main.Invalidate();
    Rect dirty{};
    r.dispatcher.Paint(dirty);
    r.TakeLog();
    r.Down(5, 5);
    EXPECT_EQ(r.TakeLog(), (Log{"popup close"}));
    EXPECT_FALSE(p->IsVisible());
    EXPECT_TRUE(r.main.IsDirty());
    EXPECT_EQ(destroyed, 0);
    r.Up(5, 5);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(r.dispatcher.Popup(), nullptr);
    EXPECT_EQ(r.TakeLog(), Log{});
    // The dialog is the target again.
    r.Tap(5, 5);
    EXPECT_EQ(r.TakeLog(), (Log{"dlg1 down 5,5", "dlg1 up 5,5"}));
}

TEST(Dispatcher, PopupRowThatClosesThePopupRunsOnSafely)
{
    Roots r;
    int destroyed = 0;
    auto popup = std::make_unique<TestPopup>(&r.dispatcher, &r.log, Size{40, 30});
    popup->destroyed = &destroyed;
    TestPopup* p = popup.get();
    int chosen = -1;
    p->onClick = [&](Point pt) {
        // The list popup's pattern: close (which deletes the popup), then act on the choice with the
        // popup's own data.
        r.dispatcher.ClosePopup();
        EXPECT_EQ(r.dispatcher.Popup(), nullptr);
        EXPECT_EQ(destroyed, 0);
        chosen = pt.y - p->GetRect().y;
    };
    r.dispatcher.ShowPopup(std::move(popup), Point{0, 0}, Rect{0, 0, 320, 240}, AlignTop | AlignLeft);
    r.Tap(5, 12);
    EXPECT_EQ(chosen, 12);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(r.main.IsDirty());
    r.Tap(5, 12);  // the main view is the target again
    EXPECT_EQ(r.TakeLog().back(), "main click 5,12");
}

TEST(Dispatcher, ShowPopupClosesTheOpenOneAndHiddenPopupIsDeletedOnPenUp)
{
    Roots r;
    int firstDestroyed = 0;
    int secondDestroyed = 0;
    auto first = std::make_unique<TestPopup>(&r.dispatcher, &r.log, Size{10, 10});
    first->destroyed = &firstDestroyed;
    r.dispatcher.ShowPopup(std::move(first), Point{0, 0}, Rect{0, 0, 320, 240}, 9);
    auto second = std::make_unique<TestPopup>(&r.dispatcher, &r.log, Size{10, 10});
    second->destroyed = &secondDestroyed;
    TestPopup* s = second.get();
    r.dispatcher.ShowPopup(std::move(second), Point{50, 50}, Rect{0, 0, 320, 240}, 9);
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(r.dispatcher.Popup(), s);

    // Hidden by its own code: a tap inside its old place neither reaches it nor the screen, and the
    // pen up deletes it.
    s->Hide();
    r.TakeLog();
    r.Tap(52, 52);
    EXPECT_EQ(secondDestroyed, 1);
    EXPECT_EQ(r.TakeLog(), Log{});
    r.dispatcher.ClosePopup();  // nothing open: only invalidates
}

TEST(Dispatcher, PaintOrderAndDirtyArea)
{
    Roots r;
    r.dispatcher.PushModal(&r.dialog1);
    r.dispatcher.PushModal(&r.dialog2);
    r.dispatcher.ShowPopup(std::make_unique<TestPopup>(&r.dispatcher, &r.log, Size{10, 10}), Point{0, 0},
                           Rect{0, 0, 320, 240}, 9);
    Rect dirty{};
    r.dispatcher.Paint(dirty);
    EXPECT_EQ(r.TakeLog(), (Log{"main draw", "dlg1 draw", "dlg2 draw", "popup draw"}));
    EXPECT_EQ(dirty, (Rect{0, 0, 320, 240}));

    // Nothing dirty: the main view is skipped, the modal views and the popup are redrawn, nothing is reported.
    dirty = Rect{};
    r.dispatcher.Paint(dirty);
    EXPECT_EQ(r.TakeLog(), (Log{"dlg1 draw", "dlg2 draw", "popup draw"}));
    EXPECT_EQ(dirty, (Rect{}));

    // Only the top dialog dirty: its own rect.
    r.dialog2.Invalidate();
    dirty = Rect{};
    r.dispatcher.Paint(dirty);
    EXPECT_EQ(dirty, (Rect{100, 100, 50, 50}));

    struct Overlay : ViewOverlay {
        Log* log;
        void Paint() override { log->push_back("overlay"); }
    } overlay;
    overlay.log = &r.log;
    r.dispatcher.SetOverlay(&overlay);
    r.TakeLog();
    dirty = Rect{};
    r.dispatcher.Paint(dirty);
    EXPECT_EQ(r.TakeLog().back(), "overlay");
    r.dispatcher.SetOverlay(nullptr);
}

// ---- Timers.

struct TimerFixture : DispatcherFixture {
    RecordingView a{&dispatcher, &log, "a", Rect{}};
    RecordingView b{&dispatcher, &log, "b", Rect{}};
    RecordingView c{&dispatcher, &log, "c", Rect{}};
};

TEST(DispatcherTimers, OrderOfEqualDueTimes)
{
    // Same delay into a queue whose soonest entry is due later: the newer one fires first.
    {
        TimerFixture t;
        t.dispatcher.AddTimer(500, 9, &t.c);
        t.dispatcher.AddTimer(100, 1, &t.a);
        t.dispatcher.AddTimer(100, 2, &t.b);
        t.dispatcher.AdvanceTimers(100);
        EXPECT_EQ(t.TakeLog(), (Log{"b timer 2", "a timer 1"}));
    }
    // The same two with an earlier timer queued: they fire in the order added.
    {
        TimerFixture t;
        t.dispatcher.AddTimer(50, 9, &t.c);
        t.dispatcher.AddTimer(100, 1, &t.a);
        t.dispatcher.AddTimer(100, 2, &t.b);
        t.dispatcher.AdvanceTimers(100);
        EXPECT_EQ(t.TakeLog(), (Log{"c timer 9", "a timer 1", "b timer 2"}));
    }
    // Due times in any order fire soonest first, and only once due.
    {
        TimerFixture t;
        t.dispatcher.AddTimer(30, 3, &t.a);
        t.dispatcher.AddTimer(10, 1, &t.a);
        t.dispatcher.AddTimer(20, 2, &t.a);
        t.dispatcher.AdvanceTimers(15);
        EXPECT_EQ(t.TakeLog(), (Log{"a timer 1"}));
        t.dispatcher.AdvanceTimers(15);
        EXPECT_EQ(t.TakeLog(), (Log{"a timer 2", "a timer 3"}));
        EXPECT_EQ(t.dispatcher.TimerCount(), 0u);
    }
}

TEST(DispatcherTimers, ClockRunsOnlyWithTimersQueued)
{
    TimerFixture t;
    t.dispatcher.AdvanceTimers(10000);  // no timers: the clock stays
    t.dispatcher.AddTimer(100, 1, &t.a);
    t.dispatcher.AdvanceTimers(99);
    EXPECT_EQ(t.TakeLog(), Log{});
    t.dispatcher.AdvanceTimers(1);
    EXPECT_EQ(t.TakeLog(), (Log{"a timer 1"}));
    // Long after: a new timer into the empty queue still waits its own delay.
    t.dispatcher.AddTimer(1000, 2, &t.b);
    t.dispatcher.AdvanceTimers(5000);
    t.TakeLog();
    t.dispatcher.AddTimer(100, 3, &t.c);
    t.dispatcher.AdvanceTimers(60);
    EXPECT_EQ(t.TakeLog(), Log{});
    t.dispatcher.AdvanceTimers(40);
    EXPECT_EQ(t.TakeLog(), (Log{"c timer 3"}));
}

TEST(DispatcherTimers, RearmingHandlerFiresOncePerPeriodAndZeroDelayDoesNotLoop)
{
    TimerFixture t;
    int fired = 0;
    t.a.onTimer = [&](int32_t) {
        ++fired;
        t.dispatcher.AddTimer(100, 1, &t.a);
    };
    t.dispatcher.AddTimer(100, 1, &t.a);
    for (int frame = 0; frame < 100; ++frame) {
        int before = fired;
        t.dispatcher.AdvanceTimers(20);
        EXPECT_LE(fired - before, 1);
    }
    EXPECT_EQ(fired, 20);  // 2000 ms of frames
    // A frame longer than the period still fires it once; the next falls due 100 ms after that.
    fired = 0;
    t.dispatcher.AdvanceTimers(1000);
    EXPECT_EQ(fired, 1);
    t.dispatcher.AdvanceTimers(99);
    EXPECT_EQ(fired, 1);
    t.dispatcher.AdvanceTimers(1);
    EXPECT_EQ(fired, 2);
    t.dispatcher.RemoveTimers(&t.a);

    // Re-armed with no delay from its own handler: once per advance, not forever.
    int zero = 0;
    t.b.onTimer = [&](int32_t) {
        ++zero;
        t.dispatcher.AddTimer(0, 2, &t.b);
    };
    t.dispatcher.AddTimer(0, 2, &t.b);
    t.dispatcher.AddTimer(0, 3, &t.c);
    t.TakeLog();
    t.dispatcher.AdvanceTimers(10);
    EXPECT_EQ(zero, 1);
    t.dispatcher.AdvanceTimers(10);
    EXPECT_EQ(zero, 2);
    EXPECT_EQ(t.TakeLog(), (Log{"c timer 3", "b timer 2", "b timer 2"}));
}

TEST(DispatcherTimers, RemoveTimersAndHandlersRemovedByOtherHandlers)
{
    TimerFixture t;
    t.dispatcher.AddTimer(10, 1, &t.a);
    t.dispatcher.AddTimer(20, 2, &t.b);
    t.dispatcher.AddTimer(30, 3, &t.a);
    t.dispatcher.RemoveTimers(&t.a);
    EXPECT_EQ(t.dispatcher.TimerCount(), 1u);
    t.dispatcher.RemoveTimers(nullptr);
    EXPECT_EQ(t.dispatcher.TimerCount(), 0u);

    // A handler that deletes another view whose timer is due in the same advance: that timer is gone.
    auto doomed = std::make_unique<RecordingView>(&t.dispatcher, &t.log, "doomed", Rect{});
    t.dispatcher.AddTimer(10, 2, doomed.get());
    t.dispatcher.AddTimer(10, 1, &t.a);  // added later at the same due time: fires first
    t.a.onTimer = [&](int32_t) { doomed.reset(); };
    t.dispatcher.AdvanceTimers(10);
    EXPECT_EQ(t.TakeLog(), (Log{"a timer 1"}));

    // A handler that deletes itself from inside its own timer.
    auto self = std::make_unique<RecordingView>(&t.dispatcher, &t.log, "self", Rect{});
    self->onTimer = [&](int32_t) { t.dispatcher.DeleteLater(std::move(self)); };
    t.dispatcher.AddTimer(5, 7, self.get());
    t.dispatcher.AddTimer(5, 8, self.get());
    t.dispatcher.AdvanceTimers(5);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(t.TakeLog(), (Log{"self timer 8"}));
    EXPECT_EQ(t.dispatcher.TimerCount(), 0u);
}

}  // namespace
