// Routing and painting through the real frame loop, headless: pen events from the desktop reach the view
// under the point or the captured view, keys reach the screen and then the client's hot keys, a popup
// closes on a tap beside it, and the picture shows what was painted where.

#include <gtest/gtest.h>

#include "tests/harness/Harness.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/Screen.h"

namespace {

using Log = std::vector<std::string>;

constexpr uint16_t ScreenRed = MakeRgb565(255, 0, 0);
constexpr uint16_t ViewBlue = MakeRgb565(0, 0, 255);
constexpr uint16_t Green = MakeRgb565(0, 255, 0);

// A screen (or any view) that fills its rect with a colour and records what reaches it.
class PaintedView : public RecordingView {
public:
    PaintedView(ViewDispatcher* owner, EventLog* log, std::string name, const Rect& rect, uint16_t colour)
        : RecordingView(owner, log, std::move(name), rect), colour(colour)
    { }
    void Draw() override
    {
        ++draws;
        FillRect(*BackBuffer(), AbsoluteRect(), colour, 255);
    }
    uint16_t colour;
    int draws = 0;
};

class PaintedPopup : public TestPopup {
public:
    using TestPopup::TestPopup;
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), Green, 255); }
};

struct HarnessFixture {
    EventLog log;
    RecordingClient client{&log};
    Harness h{&client};
    std::unique_ptr<PaintedView> screen;

    HarnessFixture()
    {
        screen = std::make_unique<PaintedView>(&h.Dispatcher(), &log, "screen", Rect{0, 0, 320, 240}, ScreenRed);
        h.Dispatcher().SetMainView(screen.get());
        h.Step(1);
        log.clear();
    }
    ~HarnessFixture()
    {
        h.Dispatcher().ClosePopup();
        h.Dispatcher().SetMainView(nullptr);
    }
    Log Take()
    {
        Log out = std::move(log);
        log.clear();
        return out;
    }
};

TEST(DispatcherHarness, PenToTheViewUnderThePointAndToTheCapturedView)
{
    HarnessFixture f;
    ASSERT_TRUE(f.h.Ready());
    PaintedView* left =
        f.screen->AddNewChild<PaintedView>(&f.h.Dispatcher(), &f.log, "left", Rect{10, 10, 50, 50}, ViewBlue);
    PaintedView* right =
        f.screen->AddNewChild<PaintedView>(&f.h.Dispatcher(), &f.log, "right", Rect{200, 10, 50, 50}, ViewBlue);
    f.h.Tap(20, 20);
    f.h.Tap(210, 30);
    f.h.Tap(150, 150);
    EXPECT_EQ(f.Take(),
              (Log{"left down 20,20", "left up 20,20", "left click 20,20", "right down 210,30", "right up 210,30",
                   "right click 210,30", "screen down 150,150", "screen up 150,150", "screen click 150,150"}));
    // Down on the left view, dragged over the right one and released there: the left view keeps the pen.
    f.h.PenDown(20, 20);
    f.h.PenMove(210, 30);
    f.h.PenUp(210, 30);
    EXPECT_EQ(f.Take(), (Log{"left down 20,20", "left move 210,30", "left up 210,30"}));
    (void)right;
    (void)left;
}

TEST(DispatcherHarness, KeysToTheScreenThenToTheClient)
{
    HarnessFixture f;
    ASSERT_TRUE(f.h.Ready());
    f.h.Press(KeyArrowLeft);
    f.screen->handlesKeys = true;
    f.h.Press(KeyArrowRight);
    EXPECT_EQ(f.Take(),
              (Log{"screen keydown 3", "client keydown 3", "screen keyup 3", "client keyup 3", "screen keydown 4",
                   "screen keyup 4"}));
}

TEST(DispatcherHarness, PopupClosedByATapBesideItAndThePictureFollows)
{
    HarnessFixture f;
    ASSERT_TRUE(f.h.Ready());
    EXPECT_EQ(f.h.Pixel(100, 100), ScreenRed);
    int destroyed = 0;
    auto popup = std::make_unique<PaintedPopup>(&f.h.Dispatcher(), &f.log, Size{60, 40});
    popup->destroyed = &destroyed;
    f.h.Dispatcher().ShowPopup(std::move(popup), Point{100, 100}, Rect{0, 0, 320, 240}, AlignTop | AlignLeft);
    f.h.Step(1);
    EXPECT_EQ(f.h.Pixel(100, 100), Green);
    EXPECT_EQ(f.h.Pixel(159, 139), Green);
    EXPECT_EQ(f.h.Pixel(160, 100), ScreenRed);
    // Keys while it is open reach the client only.
    f.screen->handlesKeys = true;
    f.h.Press(KeyArrowUp);
    f.h.Tap(10, 10);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(f.h.Dispatcher().Popup(), nullptr);
    EXPECT_EQ(f.Take(), (Log{"client keydown 1", "client keyup 1", "popup close"}));
    // The screen repainted over the popup's place.
    EXPECT_EQ(f.h.Pixel(100, 100), ScreenRed);
    f.h.Tap(10, 10);
    EXPECT_EQ(f.Take(), (Log{"screen down 10,10", "screen up 10,10", "screen click 10,10"}));
}

TEST(DispatcherHarness, OnlyDirtyFramesArePaintedAndPresented)
{
    HarnessFixture f;
    ASSERT_TRUE(f.h.Ready());
    f.h.Step(2);
    int before = f.screen->draws;
    f.h.Step(3);
    EXPECT_EQ(f.screen->draws, before);  // nothing dirty: the main view is not drawn again
    // Change the colour behind the view's back: the picture keeps the old one until it is invalidated.
    f.screen->colour = ViewBlue;
    f.h.Step(1);
    EXPECT_EQ(f.h.Pixel(5, 5), ScreenRed);
    f.screen->Invalidate();
    f.h.Step(1);
    EXPECT_EQ(f.h.Pixel(5, 5), ViewBlue);
    EXPECT_EQ(f.screen->draws, before + 1);
}

}  // namespace
