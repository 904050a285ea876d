// The view tree: which view a pen event finds, the pen capture, invalidation, painting order and the
// dirty area, and views destroyed while the tree or the dispatcher still know them.

#include <gtest/gtest.h>

#include "tests/vuvoz/ui/ViewTestKit.h"

namespace {

using Log = std::vector<std::string>;

struct ViewTree : DispatcherFixture {
    // root (0,0,320,240) > panel (20,10,200,100) > a (10,10,50,50), b (40,40,50,50) overlapping a
    RecordingView* root;
    RecordingView* panel;
    RecordingView* a;
    RecordingView* b;
    std::unique_ptr<RecordingView> rootOwner;

    ViewTree()
    {
        rootOwner = std::make_unique<RecordingView>(&dispatcher, &log, "root", Rect{0, 0, 320, 240});
        root = rootOwner.get();
        panel = root->AddNewChild<RecordingView>(&dispatcher, &log, "panel", Rect{20, 10, 200, 100});
        a = panel->AddNewChild<RecordingView>(&dispatcher, &log, "a", Rect{10, 10, 50, 50});
        b = panel->AddNewChild<RecordingView>(&dispatcher, &log, "b", Rect{40, 40, 50, 50});
        dispatcher.SetMainView(root);
    }
};

TEST(View, ConstructionTakesFlagsAndNullOwnerOnlyDefaults)
{
    ViewDispatcher dispatcher(nullptr);
    struct Case {
        uint32_t flags;
        bool visible;
        bool enabled;
    };
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        View v(&dispatcher, Rect{1, 2, 3, 4}, ViewKindButton, 7, c.flags);
        EXPECT_EQ(v.IsVisible(), c.visible) << c.flags;
        EXPECT_EQ(v.IsSelfEnabled(), c.enabled) << c.flags;
        EXPECT_TRUE(v.IsDirty());
        EXPECT_FALSE(v.IsTracking());
        EXPECT_EQ(v.GetRect(), (Rect{1, 2, 3, 4}));
        EXPECT_EQ(v.Id(), 7);
        EXPECT_EQ(v.Kind(), ViewKindButton);
    }

    View late(nullptr, Rect{5, 5, 5, 5}, ViewKindButton, 9, 3);
    EXPECT_EQ(late.Owner(), nullptr);
    EXPECT_EQ(late.GetRect(), (Rect{0, 0, 0, 0}));
    EXPECT_FALSE(late.IsVisible());
    EXPECT_FALSE(late.Create(nullptr, Rect{1, 1, 1, 1}, 0, 1, 3));
    EXPECT_EQ(late.Id(), 0);
    ASSERT_TRUE(late.Create(&dispatcher, Rect{1, 2, 3, 4}, ViewKindListBox, 11, 1));
    EXPECT_EQ(late.Owner(), &dispatcher);
    EXPECT_EQ(late.Id(), 11);
    EXPECT_EQ(late.Kind(), ViewKindListBox);
    EXPECT_TRUE(late.IsVisible());
    EXPECT_FALSE(late.IsSelfEnabled());
    EXPECT_TRUE(late.IsDirty());
}

TEST(View, PenDownFindsTheDeepestTopmostViewAndCapturesIt)
{
    ViewTree t;
    // The overlap of a and b: b was added last.
    t.Down(20 + 45, 10 + 45);
    EXPECT_EQ(t.TakeLog(), (Log{"b down 65,55"}));
    EXPECT_EQ(t.dispatcher.CapturedView(), t.b);
    EXPECT_TRUE(t.b->IsTracking());
    // Moves go to the captured view wherever the pen is; the release outside gives no click.
    t.Move(300, 200);
    t.Up(300, 200);
    EXPECT_EQ(t.TakeLog(), (Log{"b move 300,200", "b up 300,200"}));
    EXPECT_EQ(t.dispatcher.CapturedView(), nullptr);
    EXPECT_FALSE(t.b->IsTracking());

    // Only a, outside b.
    t.Tap(20 + 15, 10 + 15);
    EXPECT_EQ(t.TakeLog(), (Log{"a down 35,25", "a up 35,25", "a click 35,25"}));
    // The panel beside its children, then the root outside the panel.
    t.Tap(20 + 150, 10 + 90);
    t.Tap(300, 200);
    EXPECT_EQ(t.TakeLog(),
              (Log{"panel down 170,100", "panel up 170,100", "panel click 170,100", "root down 300,200",
                   "root up 300,200", "root click 300,200"}));
}

TEST(View, ReleaseBackInsideAfterLeavingStillClicks)
{
    ViewTree t;
    t.Down(35, 25);
    t.Move(300, 10);
    t.Move(36, 26);
    t.Up(36, 26);
    EXPECT_EQ(t.TakeLog(), (Log{"a down 35,25", "a move 300,10", "a move 36,26", "a up 36,26", "a click 36,26"}));
}

TEST(View, DisabledOrHiddenChildrenAreSkippedAndADisabledRootSwallowsThePen)
{
    ViewTree t;
    t.a->SetEnabled(false);
    t.Down(35, 25);
    EXPECT_EQ(t.TakeLog(), (Log{"panel down 35,25"}));
    EXPECT_EQ(t.dispatcher.CapturedView(), t.panel);
    t.Up(35, 25);
    t.TakeLog();

    t.b->SetVisible(false);
    t.Tap(65, 55);  // b hidden: the overlap now belongs to a, which is disabled: the panel again
    EXPECT_EQ(t.TakeLog(), (Log{"panel down 65,55", "panel up 65,55", "panel click 65,55"}));

    // A disabled root reacts to nothing but still takes the pen; its pen up and click still run.
    t.root->SetEnabled(false);
    t.Down(35, 25);
    EXPECT_EQ(t.TakeLog(), Log{});
    EXPECT_EQ(t.dispatcher.CapturedView(), t.root);
    t.Move(40, 40);
    EXPECT_EQ(t.TakeLog(), Log{});
    t.Up(35, 25);
    EXPECT_EQ(t.TakeLog(), (Log{"root up 35,25", "root click 35,25"}));
}

TEST(View, GeometryAndEnabledChain)
{
    ViewTree t;
    EXPECT_EQ(t.b->AbsoluteOrigin(), (Point{60, 50}));
    EXPECT_EQ(t.b->AbsoluteRect(), (Rect{60, 50, 50, 50}));
    EXPECT_TRUE(t.b->IsEnabled());
    t.panel->SetEnabled(false);
    EXPECT_FALSE(t.b->IsEnabled());
    EXPECT_TRUE(t.b->IsSelfEnabled());

    struct RectWatcher : View {
        using View::View;
        std::vector<Rect> seen;
        void OnRectChanged(const Rect& r) override { seen.push_back(r); }
    } w(&t.dispatcher, Rect{1, 2, 3, 4}, 0, 0, 3);
    w.MoveTo(Point{10, 20});
    w.SetSize(30, 40);
    w.SetRect(Rect{5, 6, 7, 8});
    EXPECT_EQ(w.seen, (std::vector<Rect>{{10, 20, 3, 4}, {10, 20, 30, 40}, {5, 6, 7, 8}}));
}

TEST(View, FindChildAndChildAt)
{
    DispatcherFixture f;
    View parent(&f.dispatcher, Rect{100, 100, 100, 100}, 0, 0, 3);
    View* first = parent.AddNewChild<View>(&f.dispatcher, Rect{0, 0, 10, 10}, 0, 5, 3);
    View* second = parent.AddNewChild<View>(&f.dispatcher, Rect{0, 0, 10, 10}, 0, 5, 3);
    EXPECT_EQ(parent.FindChild(5), first);
    EXPECT_EQ(parent.FindChild(6), nullptr);
    // ChildAt takes points local to the parent; the last added wins; the edges are half open.
    EXPECT_EQ(parent.ChildAt(Point{0, 0}), second);
    EXPECT_EQ(parent.ChildAt(Point{9, 9}), second);
    EXPECT_EQ(parent.ChildAt(Point{10, 9}), nullptr);
    EXPECT_EQ(parent.ChildAt(Point{100, 100}), nullptr);
    View* grandchild = first->AddNewChild<View>(&f.dispatcher, Rect{0, 0, 5, 5}, 0, 8, 3);
    EXPECT_EQ(parent.FindChild(8), nullptr);  // grandchildren are not searched
    EXPECT_TRUE(grandchild->IsWithin(&parent));
    EXPECT_FALSE(parent.IsWithin(grandchild));
}

TEST(View, InvalidationReachesTheRootAndPaintingReportsDirtyViews)
{
    ViewTree t;
    Rect dirty{};
    t.root->Paint(dirty);
    // Drawn parent first, children in insertion order.
    EXPECT_EQ(t.TakeLog(), (Log{"root draw", "panel draw", "a draw", "b draw"}));
    EXPECT_EQ(dirty, (Rect{0, 0, 320, 240}));
    EXPECT_FALSE(t.root->IsDirty());
    EXPECT_FALSE(t.b->IsDirty());

    // Painting again with nothing dirty draws everything but reports nothing.
    dirty = Rect{};
    t.root->Paint(dirty);
    EXPECT_EQ(t.TakeLog().size(), 4u);
    EXPECT_EQ(dirty, (Rect{}));

    t.b->Invalidate();
    EXPECT_TRUE(t.b->IsDirty());
    EXPECT_TRUE(t.panel->IsDirty());
    EXPECT_TRUE(t.root->IsDirty());
    EXPECT_FALSE(t.a->IsDirty());
    t.root->Paint(dirty);
    EXPECT_EQ(dirty, (Rect{0, 0, 320, 240}));
}

TEST(View, HiddenSubtreeIsNotPaintedAndKeepsItsDirtyFlags)
{
    ViewTree t;
    Rect dirty{};
    t.root->Paint(dirty);
    t.TakeLog();
    t.a->Invalidate();
    t.panel->SetVisible(false);
    dirty = Rect{};
    t.root->Paint(dirty);
    EXPECT_EQ(t.TakeLog(), (Log{"root draw"}));
    EXPECT_TRUE(t.panel->IsDirty());
    EXPECT_TRUE(t.a->IsDirty());
    t.panel->SetVisible(true);
    dirty = Rect{};
    t.panel->Paint(dirty);
    EXPECT_EQ(dirty, (Rect{20, 10, 200, 100}));
    EXPECT_FALSE(t.a->IsDirty());
}

TEST(View, UnionRect)
{
    struct Case {
        Rect acc;
        Rect add;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}},  // empty start: exactly the first rect
        {{3, 3, 0, 9}, {5, 6, 7, 8}, {5, 6, 7, 8}},  // zero width counts as empty
        {{0, 0, 10, 10}, {20, 30, 5, 5}, {0, 0, 25, 35}},
        {{10, 10, 10, 10}, {0, 0, 0, 0}, {0, 0, 20, 20}},  // the other rect is not tested for emptiness
        {{-5, -5, 10, 10}, {0, 0, 2, 2}, {-5, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        Rect acc = c.acc;
        UnionRect(acc, c.add);
        EXPECT_EQ(acc, c.expected);
    }
    EXPECT_EQ(ChebyshevDistance(Point{1, 1}, Point{4, -6}), 7);
    EXPECT_TRUE(RectContainsPoint(Rect{0, 0, 2, 2}, Point{1, 1}));
    EXPECT_FALSE(RectContainsPoint(Rect{0, 0, 2, 2}, Point{2, 1}));
    EXPECT_FALSE(RectContainsPoint(Rect{INT32_MAX - 1, 0, 10, 10}, Point{INT32_MIN, 5}));
}

TEST(View, HandleEventFeedsOneViewDirectly)
{
    DispatcherFixture f;
    RecordingView v(&f.dispatcher, &f.log, "v", Rect{0, 0, 50, 50});
    v.HandleEvent(InputEvent::Pen(InputPenUp, 1, 1));  // not tracking: nothing
    v.HandleEvent(InputEvent::Pen(InputPenDown, 1, 2));
    v.HandleEvent(InputEvent::Pen(InputPenMove, -3, 2));  // i16 points are sign-extended
    v.HandleEvent(InputEvent::Pen(InputPenUp, 3, 4));
    v.HandleEvent(InputEvent::Key(InputKeyDown, 14));
    v.HandleEvent(InputEvent::Key(InputKeyUp, 14));
    v.HandleEvent(InputEvent::Key(static_cast<InputEventType>(9), 14));
    EXPECT_EQ(f.TakeLog(), (Log{"v down 1,2", "v move -3,2", "v up 3,4", "v click 3,4", "v keydown 14", "v keyup 14"}));
    // Keys fed this way go nowhere else, even unhandled.
}

TEST(View, RemoveChildHandsItBackAndAddChildMovesBetweenParents)
{
    DispatcherFixture f;
    View p1(&f.dispatcher, Rect{}, 0, 0, 3);
    View p2(&f.dispatcher, Rect{}, 0, 0, 3);
    View* c = p1.AddNewChild<View>(&f.dispatcher, Rect{}, 0, 1, 3);
    EXPECT_EQ(p2.RemoveChild(c), nullptr);
    EXPECT_EQ(p1.RemoveChild(nullptr), nullptr);
    std::unique_ptr<View> back = p1.RemoveChild(c);
    ASSERT_EQ(back.get(), c);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(p1.ChildCount(), 0u);
    p2.AddChild(std::move(back));
    EXPECT_EQ(c->Parent(), &p2);
    EXPECT_EQ(p2.Child(0), c);
}

// A view destroyed while others still point at it: nothing dangles (the sanitizer build checks the rest).
TEST(View, DestroyedViewLeavesParentCaptureTimersAndRoots)
{
    ViewTree t;
    int destroyed = 0;
    t.b->destroyed = &destroyed;
    t.Down(65, 55);
    ASSERT_EQ(t.dispatcher.CapturedView(), t.b);
    t.dispatcher.AddTimer(10, 1, t.b);
    t.dispatcher.AddTimer(20, 2, t.a);
    delete t.b;  // deleted directly, not by its parent
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(t.panel->ChildCount(), 1u);
    EXPECT_EQ(t.dispatcher.CapturedView(), nullptr);
    EXPECT_EQ(t.dispatcher.TimerCount(), 1u);
    t.Up(65, 55);  // the capture is gone: the pen up goes to the root, which is not tracking
    t.dispatcher.AdvanceTimers(100);
    EXPECT_EQ(t.TakeLog(), (Log{"b down 65,55", "a timer 2"}));

    // A whole subtree: its timers go, and the root pointer with it.
    t.dispatcher.AddTimer(10, 3, t.a);
    t.Down(35, 25);  // a holds the pen
    t.rootOwner.reset();
    EXPECT_EQ(t.dispatcher.TimerCount(), 0u);
    EXPECT_EQ(t.dispatcher.CapturedView(), nullptr);
    EXPECT_EQ(t.dispatcher.MainView(), nullptr);
    t.Up(35, 25);
    t.KeyDown(3);
    EXPECT_EQ(t.TakeLog(), (Log{"a down 35,25", "client keydown 3"}));
}

TEST(View, HandlerThatDeletesItsOwnViewEndsTheEvent)
{
    ViewTree t;
    int destroyed = 0;
    t.a->destroyed = &destroyed;
    // The pen up handler deletes the view: no click follows, nothing touches it afterwards.
    RecordingView* a = t.a;
    a->onPenUp = [&](Point) { delete a; };
    t.Tap(35, 25);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(t.TakeLog(), (Log{"a down 35,25", "a up 35,25"}));

    // The pen down handler deletes its view: the capture is not taken by a dead view.
    RecordingView* b = t.b;
    b->onPenDown = [&](Point) { delete b; };
    t.Down(65, 55);
    EXPECT_EQ(t.dispatcher.CapturedView(), nullptr);
    t.Up(65, 55);

    // A click handler that deletes its parent (a dialog closing itself from its button).
    RecordingView* panel = t.panel;
    RecordingView* c = panel->AddNewChild<RecordingView>(&t.dispatcher, &t.log, "c", Rect{0, 0, 10, 10});
    c->onClick = [&](Point) { delete panel; };
    t.TakeLog();
    t.Tap(21, 11);
    EXPECT_EQ(t.root->ChildCount(), 0u);
    EXPECT_EQ(t.TakeLog(), (Log{"c down 21,11", "c up 21,11", "c click 21,11"}));
}

TEST(View, DeleteLaterWaitsForTheDispatchToReturn)
{
    ViewTree t;
    int destroyed = 0;
    t.a->destroyed = &destroyed;
    RecordingView* a = t.a;
    RecordingView* panel = t.panel;
    a->onClick = [&](Point) {
        t.dispatcher.DeleteLater(panel->RemoveChild(a));
        // Still alive inside its own call, already gone from the tree.
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(panel->ChildCount(), 1u);
        a->SetId(42);
    };
    t.Tap(35, 25);
    EXPECT_EQ(destroyed, 1);
    // Outside any dispatch the deletion is immediate.
    int bDestroyed = 0;
    t.b->destroyed = &bDestroyed;
    t.dispatcher.DeleteLater(t.panel->RemoveChild(t.b));
    EXPECT_EQ(bDestroyed, 1);
}

}  // namespace
