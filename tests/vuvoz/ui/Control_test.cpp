// The controls' input logic and the notifications each sends its listener.

#include <gtest/gtest.h>

#include "device/Headless.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/ImageButton.h"
#include "vuvoz/ui/ListBox.h"
#include "vuvoz/ui/ScrollBar.h"
#include "vuvoz/ui/TabBar.h"

namespace {

struct Note {
    int32_t sender;
    int32_t code;
    int32_t value;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{" << n.sender << ", " << n.code << ", " << n.value << "}";
}

struct Listener : CommandListener {
    std::vector<Note> notes;
    std::function<void(View*)> after;
    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        notes.push_back(Note{sender->Id(), code, value});
        if (after) {
            after(sender);
        }
    }
    std::vector<Note> Take()
    {
        std::vector<Note> out = std::move(notes);
        notes.clear();
        return out;
    }
};

struct ControlFixture : DispatcherFixture {
    Listener listener;
    View screen{&dispatcher, Rect{0, 0, 320, 240}, 0, 0, ViewVisibleEnabled};
    ControlFixture()
    {
        device::headless::Reset();
        device::headless::SetTickCount(10000);
        dispatcher.SetMainView(&screen);
    }
    void Later(uint32_t ms) { device::headless::AdvanceClock(ms); }
};

// ---- Button.

TEST(ControlButton, ClickDoubleClickClickAndSlowClicks)
{
    ControlFixture f;
    Button* b = f.screen.AddNewChild<Button>(&f.dispatcher, &f.listener, Rect{10, 10, 40, 20}, 77, ViewVisibleEnabled);
    EXPECT_EQ(b->Kind(), ViewKindButton);
    f.Tap(20, 20);
    f.Later(100);
    f.Tap(20, 20);
    f.Later(100);
    f.Tap(20, 20);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{77, 0, 0}, {77, 1, 0}, {77, 0, 0}}));
    f.Later(500);  // 500 ms is no longer a double click
    f.Tap(20, 20);
    f.Later(499);
    f.Tap(20, 20);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{77, 0, 0}, {77, 1, 0}}));
    // Two taps at the same tick: the earlier one is not earlier than now, so both are plain clicks.
    f.Later(1000);
    f.Tap(20, 20);
    f.Tap(20, 20);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{77, 0, 0}, {77, 0, 0}}));
}

TEST(ControlButton, PressTracksThePenAndReleaseOutsideDoesNotClick)
{
    ControlFixture f;
    struct HookButton : Button {
        using Button::Button;
        std::vector<std::string> hooks;
        void OnPress() override { hooks.push_back("press"); }
        void OnRelease() override { hooks.push_back("release"); }
    };
    HookButton* b = f.screen.AddNewChild<HookButton>(&f.dispatcher, &f.listener, Rect{10, 10, 40, 20}, 1, 3);
    f.Down(20, 20);
    EXPECT_TRUE(b->IsPressed());
    f.Move(100, 100);
    EXPECT_FALSE(b->IsPressed());
    f.Move(15, 15);
    EXPECT_TRUE(b->IsPressed());
    f.Move(100, 100);
    f.Up(100, 100);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(f.listener.Take().empty());
    // Track does not call the hooks, and Release only while pressed.
    EXPECT_EQ(b->hooks, (std::vector<std::string>{"press"}));
}

TEST(ControlButton, DisabledButtonsAndButtonsUnderADisabledPanelNotifyNothing)
{
    ControlFixture f;
    View* panel = f.screen.AddNewChild<View>(&f.dispatcher, Rect{0, 0, 100, 100}, 0, 0, ViewVisibleEnabled);
    Button* b = panel->AddNewChild<Button>(&f.dispatcher, &f.listener, Rect{10, 10, 40, 20}, 5, ViewVisibleEnabled);
    b->SetEnabled(false);
    f.Tap(20, 20);  // goes to the panel
    EXPECT_EQ(f.dispatcher.CapturedView(), nullptr);
    EXPECT_FALSE(b->IsPressed());
    b->SetEnabled(true);
    // The panel is disabled while the pen is held on the button: the release notifies nothing.
    f.Down(20, 20);
    EXPECT_TRUE(b->IsPressed());
    panel->SetEnabled(false);
    f.Up(20, 20);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(f.listener.Take().empty());
    // No listener: nothing happens either.
    panel->SetEnabled(true);
    b->SetListener(nullptr);
    f.Tap(20, 20);
    EXPECT_TRUE(f.listener.Take().empty());
}

TEST(ControlButton, ListenerDeletingTheButtonOnClick)
{
    ControlFixture f;
    Button* b = f.screen.AddNewChild<Button>(&f.dispatcher, &f.listener, Rect{10, 10, 40, 20}, 5, ViewVisibleEnabled);
    f.listener.after = [&](View* sender) { delete sender; };
    f.Tap(20, 20);
    EXPECT_EQ(f.screen.ChildCount(), 0u);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{5, 0, 0}}));
    (void)b;
}

TEST(ControlImageButton, DrawsItsImageWithState)
{
    ControlFixture f;
    struct Source : ImageSource {
        std::vector<std::tuple<int32_t, Rect, uint32_t>> draws;
        void DrawImage(int32_t image, const Rect& rect, uint32_t state) override
        {
            draws.emplace_back(image, rect, state);
        }
    } source;
    View* panel = f.screen.AddNewChild<View>(&f.dispatcher, Rect{5, 5, 100, 100}, 0, 0, ViewVisibleEnabled);
    ImageButton* b =
        panel->AddNewChild<ImageButton>(&f.dispatcher, &f.listener, Rect{10, 10, 20, 20}, 1, 3, &source, 9);
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    f.Down(20, 20);
    f.dispatcher.Paint(dirty);
    f.Up(20, 20);
    panel->SetEnabled(false);
    f.dispatcher.Paint(dirty);
    using Draw = std::tuple<int32_t, Rect, uint32_t>;
    EXPECT_EQ(
        source.draws,
        (std::vector<Draw>{{9, Rect{15, 15, 20, 20}, 0}, {9, Rect{15, 15, 20, 20}, 1}, {9, Rect{15, 15, 20, 20}, 4}}));
    (void)b;
}

// ---- TabBar.

struct RecordingTabBar : TabBar {
    using TabBar::TabBar;
    std::vector<std::pair<int32_t, uint32_t>> cells;
    std::vector<Rect> rects;
    void DrawCell(int32_t index, uint32_t state, const Rect& rect) override
    {
        cells.emplace_back(index, state);
        rects.push_back(rect);
    }
};

TEST(ControlTabBar, SelectingCellsAndTappingTheSelectedOneAgain)
{
    ControlFixture f;
    auto* bar = f.screen.AddNewChild<RecordingTabBar>(&f.dispatcher, &f.listener, Rect{0, 100, 300, 20}, 3, 40, 3);
    EXPECT_EQ(bar->Kind(), ViewKindTabBar);
    EXPECT_EQ(bar->CellWidth(), 100);
    EXPECT_EQ(bar->Selected(), 0);
    f.Tap(150, 110);  // cell 1
    f.Tap(150, 110);  // again: a click with the cell
    f.Tap(50, 110);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{40, 2, 1}, {40, 0, 1}, {40, 2, 0}}));
    EXPECT_EQ(bar->Selected(), 0);

    // A disabled cell cannot be pressed.
    bar->SetCellEnabled(2, false);
    f.Tap(250, 110);
    EXPECT_TRUE(f.listener.Take().empty());
    EXPECT_EQ(bar->Selected(), 0);

    // Pressed on one cell, released on another: nothing.
    f.Down(150, 110);
    EXPECT_EQ(bar->PressedCell(), 1);
    EXPECT_EQ(bar->HotCell(), 1);
    f.Move(50, 110);
    EXPECT_EQ(bar->HotCell(), -1);
    f.Move(160, 105);
    EXPECT_EQ(bar->HotCell(), 1);
    // Drawn with the hot, selected and disabled states.
    bar->cells.clear();
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    EXPECT_EQ(bar->cells, (std::vector<std::pair<int32_t, uint32_t>>{{0, 2}, {1, 1}, {2, 4}}));
    EXPECT_EQ(bar->rects[2], (Rect{200, 100, 100, 20}));
    f.Up(50, 110);
    EXPECT_TRUE(f.listener.Take().empty());
    EXPECT_EQ(bar->PressedCell(), -1);
    EXPECT_EQ(bar->HotCell(), -1);
}

TEST(ControlTabBar, CellAtOutsideAndBarsWithoutCells)
{
    ControlFixture f;
    RecordingTabBar bar(&f.dispatcher, &f.listener, Rect{0, 0, 100, 20}, 3, 1, 3);
    struct Case {
        Point p;
        int32_t cell;
    };
    // Width 100 over 3 cells of 33: the last column belongs to no cell.
    for (Case c : {Case{{0, 0}, 0}, Case{{32, 19}, 0}, Case{{33, 0}, 1}, Case{{98, 0}, 2}, Case{{99, 0}, -1},
                   Case{{100, 0}, -1}, Case{{-1, 0}, -1}, Case{{5, 20}, -1}, Case{{5, -1}, -1}}) {
        EXPECT_EQ(bar.CellAt(c.p), c.cell) << c.p.x << "," << c.p.y;
    }
    // No cells, or narrower than its count: no division by zero, no cell anywhere.
    RecordingTabBar none(&f.dispatcher, &f.listener, Rect{0, 0, 100, 20}, 0, 1, 3);
    RecordingTabBar narrow(&f.dispatcher, &f.listener, Rect{0, 0, 2, 20}, 5, 1, 3);
    EXPECT_EQ(none.CellAt(Point{5, 5}), -1);
    EXPECT_EQ(narrow.CellAt(Point{1, 5}), -1);
    EXPECT_FALSE(none.IsCellEnabled(0));
    none.SetCellEnabled(3, true);  // ignored
}

// ---- ScrollBar.

struct RecordingScrollBar : ScrollBar {
    using ScrollBar::ScrollBar;
    std::vector<std::tuple<int32_t, Rect, uint32_t>> parts;
    void DrawPart(int32_t part, const Rect& rect, uint32_t state) override { parts.emplace_back(part, rect, state); }
};

TEST(ControlScrollBar, LayoutOfTheThumb)
{
    ControlFixture f;
    struct Case {
        int32_t length;
        int32_t total;
        int32_t page;
        int32_t pos;
        int32_t track;
        int32_t offset;
        int32_t thumb;
        int32_t after;
    };
    const Case cases[] = {
        {138, 0, 0, 0, 100, 0, 100, 0},  // total 0: the thumb fills the track
        {138, 10, 5, 0, 100, 0, 50, 50},    {138, 10, 5, 5, 100, 50, 50, 0},  // at the end
        {138, 10, 5, 2, 100, 20, 50, 30},   {138, 100, 10, 0, 100, 0, 19, 81},  // 10 px computed: drawn 19 long
        {138, 100, 10, 90, 100, 81, 19, 0}, {138, 5, 10, 0, 100, 0, 100, 0},  // page larger than total
        {30, 10, 5, 0, 0, 0, 0, 0},  // too short for its arrows: no track, no negative sizes
    };
    for (const Case& c : cases) {
        RecordingScrollBar bar(&f.dispatcher, &f.listener, Rect{0, 0, 12, c.length}, 10, 0);
        bar.SetRange(c.total, c.page);
        bar.SetPos(c.pos);
        EXPECT_EQ(bar.Position(), c.pos) << c.total << "/" << c.page;
        EXPECT_EQ(bar.TrackLength(), c.track);
        EXPECT_EQ(bar.ThumbOffset(), c.offset) << c.total << "/" << c.page << "@" << c.pos;
        EXPECT_EQ(bar.ThumbLength(), c.thumb) << c.total << "/" << c.page;
        EXPECT_EQ(bar.SpaceAfter(), c.after);
    }
}

TEST(ControlScrollBar, SetPosClampsAndReportsMoves)
{
    ControlFixture f;
    RecordingScrollBar bar(&f.dispatcher, &f.listener, Rect{0, 0, 12, 138}, 10, 0);
    EXPECT_FALSE(bar.SetPos(3));  // total 0
    bar.SetRange(10, 4);
    EXPECT_TRUE(bar.SetPos(100));
    EXPECT_EQ(bar.Position(), 6);
    EXPECT_FALSE(bar.SetPos(6));
    EXPECT_TRUE(bar.SetPos(-5));
    EXPECT_EQ(bar.Position(), 0);
    bar.SetRange(3, 10);
    EXPECT_FALSE(bar.SetPos(2));  // page covers everything: stays at 0
    EXPECT_FALSE(bar.PageDown());
    bar.SetRange(0, 0);
    EXPECT_FALSE(bar.PageDown());
    EXPECT_FALSE(bar.PageUp());
    EXPECT_TRUE(f.listener.Take().empty());
}

TEST(ControlScrollBar, ArrowsPagesAndThumbDrag)
{
    ControlFixture f;
    // Vertical, at (100, 0): arrows (100,0)-(111,18) and (100,119)-(111,137); track 100 px from y 19.
    auto* bar = f.screen.AddNewChild<RecordingScrollBar>(&f.dispatcher, &f.listener, Rect{100, 0, 12, 138}, 10, 0);
    EXPECT_EQ(bar->Kind(), ViewKindScrollBar);
    ASSERT_EQ(bar->BackArrow()->Id(), 11);
    ASSERT_EQ(bar->ForwardArrow()->Id(), 12);
    bar->SetRange(10, 5);  // thumb 50 px
    f.Tap(105, 130);  // forward arrow
    f.Later(100);
    f.Tap(105, 130);  // a quick second tap (a double click) steps again
    f.Later(1000);
    f.Tap(105, 5);  // back arrow
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{10, 5, 1}, {10, 5, 2}, {10, 4, 1}}));
    // Thumb at offset 10 (pos 1): a tap below it pages forward, above it pages back.
    f.Tap(105, 19 + 100 - 1);
    EXPECT_EQ(bar->Position(), 5);
    f.Tap(105, 20);
    EXPECT_EQ(bar->Position(), 0);
    f.Tap(105, 20);  // the thumb now starts at the track's top: that tap hits the thumb
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{10, 7, 5}, {10, 6, 0}}));
    // Dragging the thumb: 20 px of a 100 px track over a total of 10 moves by 2.
    f.Down(105, 30);
    EXPECT_TRUE(bar->IsDragging());
    f.Move(105, 50);
    f.Move(105, 51);  // 2.1: no move
    f.Move(105, 300);
    f.Up(105, 300);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{10, 8, 2}, {10, 8, 5}}));

    bar->parts.clear();
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    using Part = std::tuple<int32_t, Rect, uint32_t>;
    // Track, thumb, then the two arrows (children, drawn through the bar).
    EXPECT_EQ(bar->parts,
              (std::vector<Part>{{0, Rect{100, 19, 12, 100}, 0},
                                 {1, Rect{100, 69, 12, 50}, 0},
                                 {2, Rect{100, 0, 12, 19}, 0},
                                 {3, Rect{100, 119, 12, 19}, 0}}));
}

TEST(ControlScrollBar, HorizontalBar)
{
    ControlFixture f;
    auto* bar = f.screen.AddNewChild<RecordingScrollBar>(&f.dispatcher, &f.listener, Rect{0, 200, 138, 12}, 20,
                                                         ScrollBar::Horizontal);
    EXPECT_EQ(bar->BackArrow()->GetRect(), (Rect{0, 0, 19, 12}));
    EXPECT_EQ(bar->ForwardArrow()->GetRect(), (Rect{119, 0, 19, 12}));
    bar->SetRange(10, 5);
    EXPECT_EQ(bar->HitTest(Point{19, 0}), ScrollBar::HitThumb);
    EXPECT_EQ(bar->HitTest(Point{69, 0}), ScrollBar::HitAfterThumb);
    f.Tap(130, 205);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{20, 5, 1}}));
    bar->parts.clear();
    bar->SetEnabled(false);
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    using Part = std::tuple<int32_t, Rect, uint32_t>;
    EXPECT_EQ(bar->parts,
              (std::vector<Part>{{0, Rect{19, 200, 100, 12}, 0},
                                 {1, Rect{29, 200, 50, 12}, 4},
                                 {4, Rect{0, 200, 19, 12}, 4},
                                 {5, Rect{119, 200, 19, 12}, 4}}));
}

// ---- ListBox.

struct TestList : ListBox {
    TestList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, int32_t count,
             int32_t rowHeight)
        : ListBox(owner, listener, rect, id), count(count), rowHeight(rowHeight)
    { }
    int32_t RowHeight() const override { return rowHeight; }
    int32_t ItemCount() const override { return count; }
    void DrawItem(int32_t index, bool selected, const Rect& rect) override
    {
        items.emplace_back(index, selected, rect);
    }
    int32_t count;
    int32_t rowHeight;
    std::vector<std::tuple<int32_t, bool, Rect>> items;
};

TEST(ControlListBox, SelectionScrollingAndActivation)
{
    ControlFixture f;
    // 4 rows of 10 px at (10, 20); 10 items; a bar beside it.
    auto* list = f.screen.AddNewChild<TestList>(&f.dispatcher, &f.listener, Rect{10, 20, 100, 45}, 50, 10, 10);
    auto* bar = f.screen.AddNewChild<ScrollBar>(&f.dispatcher, nullptr, Rect{110, 20, 12, 100}, 60, 0);
    EXPECT_EQ(list->Kind(), ViewKindListBox);
    list->AttachScrollBar(bar);
    EXPECT_EQ(bar->Total(), 10);
    EXPECT_EQ(bar->Page(), 4);
    list->Reset();
    EXPECT_EQ(list->Selection(), 0);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{50, 9, 0}}));

    // A tap on row 2, then on it again quickly: activated.
    f.Tap(20, 20 + 25);
    f.Later(200);
    f.Tap(20, 20 + 25);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{50, 9, 2}, {50, 10, 2}}));
    // A third quick tap is a plain click again (it only remembers).
    f.Later(100);
    f.Tap(20, 20 + 25);
    EXPECT_TRUE(f.listener.Take().empty());

    // Selecting below the visible rows makes it the last visible row; the bar follows.
    list->Select(7, true);
    EXPECT_EQ(list->TopIndex(), 4);
    EXPECT_EQ(bar->Position(), 4);
    list->Select(1, false);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(bar->Position(), 1);
    list->SelectPrev();
    list->SelectPrev();  // at 0: nothing
    list->Select(9, false);
    list->SelectNext();  // at the last: nothing
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{50, 9, 7}, {50, 9, 0}}));

    // The bar scrolls the list.
    f.Tap(115, 20 + 5);  // the bar's back arrow
    EXPECT_EQ(list->TopIndex(), bar->Position());

    // Drawn rows: from the top while visible.
    list->SetTopIndex(8);
    list->items.clear();
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    using Item = std::tuple<int32_t, bool, Rect>;
    EXPECT_EQ(list->items, (std::vector<Item>{{8, false, Rect{10, 20, 100, 10}}, {9, true, Rect{10, 30, 100, 10}}}));
}

TEST(ControlListBox, TapsBelowTheItemsAndRowAtOutside)
{
    ControlFixture f;
    auto* list = f.screen.AddNewChild<TestList>(&f.dispatcher, &f.listener, Rect{10, 20, 100, 40}, 50, 2, 10);
    ScrollBar bar(&f.dispatcher, nullptr, Rect{0, 0, 12, 100}, 60, 0);
    list->AttachScrollBar(&bar);
    list->Select(1, false);
    // Below the last item: deselects; a quick second tap there activates nothing.
    f.Tap(20, 20 + 35);
    f.Later(100);
    f.Tap(20, 20 + 35);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{50, 9, -1}}));
    EXPECT_EQ(list->Selection(), -1);

    struct Case {
        int32_t y;
        int32_t row;
    };
    for (Case c : {Case{20, 0}, Case{29, 0}, Case{30, 1}, Case{55, 3}, Case{19, -1}, Case{60, -1}, Case{-100, -1}}) {
        EXPECT_EQ(list->RowAt(Point{500, c.y}), c.row) << c.y;  // x is not looked at
    }
    // Rows without height: no division by zero.
    list->rowHeight = 0;
    EXPECT_EQ(list->RowAt(Point{20, 25}), -1);
    EXPECT_EQ(list->VisibleRows(), 0);
    f.Tap(20, 25);
    EXPECT_EQ(list->Selection(), -1);
    Rect dirty{};
    f.dispatcher.Paint(dirty);
}

TEST(ControlListBox, EmptyListResetSelectsNothing)
{
    ControlFixture f;
    auto* list = f.screen.AddNewChild<TestList>(&f.dispatcher, &f.listener, Rect{10, 20, 100, 40}, 50, 0, 10);
    ScrollBar bar(&f.dispatcher, nullptr, Rect{0, 0, 12, 100}, 60, 0);
    list->AttachScrollBar(&bar);
    list->Reset();
    f.Tap(20, 25);
    EXPECT_EQ(f.listener.Take(), (std::vector<Note>{{50, 9, -1}}));
    EXPECT_EQ(bar.ThumbLength(), bar.TrackLength());
}

}  // namespace
