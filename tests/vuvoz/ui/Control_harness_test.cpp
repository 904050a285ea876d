// Every notification the controls send, driven by taps and drags on the real frame loop, headless: one
// screen with a button, a tab bar, a scroll bar and a list, and the listener's record of what it heard.

#include <gtest/gtest.h>

#include "tests/harness/Harness.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/ListBox.h"
#include "vuvoz/ui/ScrollBar.h"
#include "vuvoz/ui/TabBar.h"

namespace {

struct Heard {
    int32_t sender;
    int32_t code;
    int32_t value;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{" << h.sender << ", " << h.code << ", " << h.value << "}";
}

class ControlScreen : public View, public CommandListener {
public:
    static constexpr int32_t ButtonId = 100;
    static constexpr int32_t TabsId = 200;
    static constexpr int32_t BarId = 300;
    static constexpr int32_t ListId = 400;

    struct List : ListBox {
        using ListBox::ListBox;
        int32_t RowHeight() const override { return 20; }
        int32_t ItemCount() const override { return 12; }
    };

    explicit ControlScreen(ViewDispatcher* owner)
        : View(owner, Rect{0, 0, 320, 240}, ViewKindPlain, 0, ViewVisibleEnabled)
    {
        button = AddNewChild<Button>(owner, this, Rect{10, 10, 60, 20}, ButtonId, ViewVisibleEnabled);
        tabs = AddNewChild<TabBar>(owner, this, Rect{100, 10, 180, 20}, 3, TabsId, ViewVisibleEnabled);
        // A list of 12 rows of 20 px showing 5, scrolled by the bar beside it; the list's own listener is
        // this screen, the bar's becomes the list.
        list = AddNewChild<List>(owner, this, Rect{10, 60, 100, 100}, ListId);
        bar = AddNewChild<ScrollBar>(owner, this, Rect{110, 60, 12, 138}, BarId, 0);
        list->AttachScrollBar(bar);
    }

    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        heard.push_back(Heard{sender->Id(), code, value});
    }
    std::vector<Heard> Take()
    {
        std::vector<Heard> out = std::move(heard);
        heard.clear();
        return out;
    }

    Button* button;
    TabBar* tabs;
    List* list;
    ScrollBar* bar;
    std::vector<Heard> heard;
};

// The scroll bar reports to the list, which only follows it; a spy between them records the codes.
struct BarSpy : CommandListener {
    CommandListener* next = nullptr;
    std::vector<Heard> heard;
    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        heard.push_back(Heard{sender->Id(), code, value});
        next->OnCommand(sender, code, value);
    }
};

TEST(ControlHarness, EveryNotificationCodeFromTapsAndDrags)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    ControlScreen screen(&h.Dispatcher());
    h.Dispatcher().SetMainView(&screen);
    BarSpy spy;
    spy.next = screen.bar->Listener();
    screen.bar->SetListener(&spy);
    h.Step(1);

    // Button: a click, and a second tap one frame later is a double click.
    h.Tap(20, 20);
    h.Tap(20, 20);
    // Tab bar of three 60 px cells: another cell is selected (2), tapped again (0).
    h.Step(20);  // long enough for the next tap not to be a double click anywhere
    h.Tap(170, 20);
    h.Tap(170, 20);
    EXPECT_EQ(
        screen.Take(),
        (std::vector<Heard>{
            {100, NotifyClick, 0}, {100, NotifyDoubleClick, 0}, {200, NotifyTabSelected, 1}, {200, NotifyClick, 1}}));

    // List: a tap selects (9), a second quick tap on the same row activates it (10).
    h.Tap(20, 60 + 45);
    h.Tap(20, 60 + 45);
    EXPECT_EQ(screen.Take(), (std::vector<Heard>{{400, NotifySelectionChanged, 2}, {400, NotifyItemActivated, 2}}));

    // Scroll bar (total 12, page 5, track 100, thumb 41): the forward arrow (5), the back arrow (4), a page
    // forward (7) and back (6) on the track, and a drag of the thumb (8).
    h.Tap(115, 60 + 130);
    h.Step(20);
    h.Tap(115, 60 + 5);
    h.Tap(115, 60 + 110);
    h.Step(20);
    h.Tap(115, 60 + 21);
    h.PenDown(115, 60 + 30);
    h.PenMove(115, 60 + 50);
    h.PenUp(115, 60 + 50);
    // Every notification the bar sent (the arrows report to the bar itself, not here).
    EXPECT_EQ(spy.heard,
              (std::vector<Heard>{{300, NotifyScrollLineForward, 1},
                                  {300, NotifyScrollLineBack, 0},
                                  {300, NotifyScrollPageForward, 5},
                                  {300, NotifyScrollPageBack, 0},
                                  {300, NotifyScrollThumb, 2}}));
    // The list followed the bar.
    EXPECT_EQ(screen.list->TopIndex(), 2);
    h.Dispatcher().SetMainView(nullptr);
}

}  // namespace
