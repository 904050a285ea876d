// Popup placement next to an anchor inside an area, and hiding.

#include <gtest/gtest.h>

#include "tests/vuvoz/ui/ViewTestKit.h"

namespace {

// Checks where PlaceAt puts a popup and what Hide leaves behind. The table test gives each case
// its own popup and compares the stored rect with the one passed to OnLayout. The second test
// takes one popup through show, paint, hide and show again, so its steps depend on their order.
TEST(Popup, PlacementByFlagsHeldInsideTheArea)
{
    const Rect screen{0, 0, 320, 240};
    struct Case {
        const char* name;
        Point anchor;
        Rect area;
        uint32_t flags;
        Size size;
        Size minSize;
        Rect expected;
    };
    // The flags pick the popup edges that meet the anchor: AlignBottom | AlignRight at 100,50 with
    // size 60x40 gives 100-60=40 and 50-40=10. The result is then pushed into the area, and if the
    // popup is too wide the right edge wins: 10+100-150=-40.
    const Case cases[] = {
        {"below-right", {100, 50}, screen, AlignTop | AlignLeft, {60, 40}, {}, {100, 50, 60, 40}},
        {"above-left", {100, 50}, screen, AlignBottom | AlignRight, {60, 40}, {}, {40, 10, 60, 40}},
        {"above-right (12)", {100, 100}, screen, 12, {60, 40}, {}, {100, 60, 60, 40}},
        {"below-left (3)", {320, 15}, screen, 3, {80, 100}, {}, {240, 15, 80, 100}},
        {"6 near the left edge: pushed right", {20, 100}, screen, 6, {60, 40}, {}, {0, 60, 60, 40}},
        {"12 near the right edge: pushed left", {300, 100}, screen, 12, {60, 40}, {}, {260, 60, 60, 40}},
        {"3 near the bottom: pushed up", {200, 230}, screen, 3, {60, 40}, {}, {140, 200, 60, 40}},
        {"no flags: centred in the area", {5, 5}, Rect{10, 20, 100, 50}, 0, {20, 10}, {}, {50, 40, 20, 10}},
        {"minimum larger on one axis", {100, 50}, screen, 9, {30, 40}, {50, 10}, {100, 50, 50, 40}},
        {"wider than the area: flush right", {50, 50}, Rect{10, 10, 100, 100}, 9, {150, 20}, {}, {-40, 50, 150, 20}},
        {"area with an offset", {60, 60}, Rect{50, 50, 100, 100}, 6, {30, 30}, {}, {50, 50, 30, 30}},
    };
    for (const Case& c : cases) {
        // Declared before the popup, so the dispatcher and log outlive it.
        DispatcherFixture f;
        TestPopup popup(&f.dispatcher, &f.log, c.size, c.minSize);
        EXPECT_FALSE(popup.IsVisible()) << c.name;
        popup.PlaceAt(c.anchor, c.area, c.flags);
        EXPECT_EQ(popup.GetRect(), c.expected) << c.name;
        EXPECT_EQ(popup.laidOut, c.expected) << c.name;
        EXPECT_TRUE(popup.IsVisible()) << c.name;
        EXPECT_TRUE(popup.IsDirty()) << c.name;
    }
}

TEST(Popup, PlacementDoesNotCallOnRectChangedAndHideKeepsItAlive)
{
    DispatcherFixture f;
    struct Watching : TestPopup {
        using TestPopup::TestPopup;
        int rectChanges = 0;
        Size size{10, 10};
        // Replaces the size fixed at construction, so the test can change it between two
        // placements.
        Size GetSize() override { return size; }
        void OnRectChanged(const Rect&) override { ++rectChanges; }
    } popup(&f.dispatcher, &f.log, Size{});
    popup.PlaceAt(Point{10, 10}, Rect{0, 0, 320, 240}, 9);
    EXPECT_EQ(popup.rectChanges, 0);
    Rect dirty{};
    // Painting clears the dirty flag, so the later IsDirty check shows the effect of Hide.
    popup.Paint(dirty);
    // Drops the draw entry, leaving only what Hide logs.
    f.TakeLog();
    popup.Hide();
    EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{"popup close"}));
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_TRUE(popup.IsDirty());
    // Shown again, it is measured again.
    popup.size = Size{30, 20};
    popup.PlaceAt(Point{10, 10}, Rect{0, 0, 320, 240}, 9);
    EXPECT_EQ(popup.GetRect(), (Rect{10, 10, 30, 20}));
    EXPECT_TRUE(popup.IsVisible());
}

}  // namespace
