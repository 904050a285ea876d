// The harness itself: scripted taps inside modal loops (nested too), pixels read back, the PNG dump.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/Headless.h"
#include "device/Session.h"
#include "tests/harness/Harness.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/PixelFormat.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/Dialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr uint16_t Red = MakeRgb565(255, 0, 0);
constexpr uint16_t Blue = MakeRgb565(0, 0, 255);

// A plain coloured dialog that ends with its result on a tap; it may open another one from the tap.
struct TapDialog : Dialog {
    TapDialog(ViewDispatcher* owner, Size size, uint16_t colour, int32_t result)
        : Dialog(owner), m_size(size), m_colour(colour), m_result(result)
    { }
    Size GetSize() override { return m_size; }
    void OnCreate() override { }
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), m_colour, 255); }
    // EndDialog comes after onTap returns, so a dialog opened from onTap runs its whole modal loop
    // while this one is still open beneath it.
    void OnPenUp(Point) override
    {
        if (onTap)
            onTap();
        EndDialog(m_result);
    }
    // May stay empty; the tap then just ends the dialog.
    std::function<void()> onTap;

private:
    Size m_size;
    uint16_t m_colour;
    int32_t m_result;
};

// Covers the whole 320 x 240 screen, so any pixel can be checked for its colour.
struct FullScreen : View {
    explicit FullScreen(ViewDispatcher* owner) : View(owner, Rect{0, 0, 320, 240}, 0, 0, ViewVisibleEnabled) { }
    void Draw() override { FillRect(*BackBuffer(), AbsoluteRect(), Blue, 255); }
};

// Counts ticks to show that frames go on; the other callbacks are there because AppClient asks for
// them.
struct CountingClient : AppClient {
    int ticks = 0;
    void Tick(int32_t) override { ++ticks; }
    void OnKeyDown(int32_t) override { }
    void OnKeyUp(int32_t) override { }
    void OnSuspend() override { }
    void OnResume() override { }
};

}  // namespace

TEST(Harness, ScriptedTapEndsAModalDialogWhileFramesGoOn)
{
    CountingClient client;
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    TapDialog dialog(&h.Dispatcher(), Size{100, 60}, Red, 7);
    bool seenRed = false;
    // Scripted before DoModal, which does not return until the dialog ends. The point 160, 120 is
    // the middle of the screen and lies inside the dialog, so it serves for both the colour check
    // and the tap.
    h.After(3, [&] {
        seenRed = h.Pixel(160, 120) == Red;
        h.PostTap(160, 120);
    });
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_TRUE(seenRed);
    EXPECT_GE(client.ticks, 4);  // the client kept ticking under the dialog
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

TEST(Harness, NestedDialogsAreDrivenFromInsideTheirLoops)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    TapDialog outer(&h.Dispatcher(), Size{200, 150}, Red, 1);
    TapDialog inner(&h.Dispatcher(), Size{50, 40}, Blue, 2);
    // Neither dialog returns -5, so this value left over would mean the inner dialog never ran to
    // its end.
    int innerResult = -5;
    size_t depthInside = 0;
    outer.onTap = [&] {
        // The tap that ends the inner dialog is scripted before it starts.
        h.After(2, [&] {
            depthInside = h.Dispatcher().ModalCount();
            h.PostTap(160, 120);
        });
        // Runs inside the outer dialog's OnPenUp. The inner loop steps the frames that fire the
        // script above, which finds two modals open; its tap ends the inner one with 2, and then
        // the outer one ends with 1.
        innerResult = inner.DoModal();
    };
    h.After(1, [&] { h.PostTap(160, 120); });
    EXPECT_EQ(outer.DoModal(), 1);
    EXPECT_EQ(innerResult, 2);
    EXPECT_EQ(depthInside, 2u);
}

TEST(Harness, FrameLimitEndsTheDialogWithMinusOne)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    // The limit is an absolute frame number, hence the current count plus 3. No tap is scripted,
    // so the limit is what ends the dialog, with -1 in place of its result 7.
    device::headless::SetFrameLimit(device::PresentedFrameCount() + 3);
    TapDialog dialog(&h.Dispatcher(), Size{100, 60}, Red, 7);
    EXPECT_EQ(dialog.DoModal(), -1);
    // The limit stays reached, so a further step is refused as well.
    EXPECT_FALSE(h.Step(1));
}

TEST(Harness, EveryFramePaintsAndPixelsReadBack)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    FullScreen screen(&h.Dispatcher());
    h.Dispatcher().SetMainView(&screen);
    screen.Invalidate();
    const uint32_t before = device::PresentedFrameCount();
    h.Step(3);
    EXPECT_EQ(device::PresentedFrameCount(), before + 3);
    // Opposite corners show that the fill reaches the edges of the screen.
    EXPECT_EQ(h.Pixel(0, 0), Blue);
    EXPECT_EQ(h.Pixel(319, 239), Blue);
    // What the player sees is the same picture.
    const device::headless::Picture shown = device::headless::ShownPicture();
    ASSERT_EQ(shown.width, 320);
    EXPECT_EQ(shown.At(5, 5), Blue);
}

TEST(Harness, StepUntilStopsAtItsCap)
{
    CountingClient client;
    Harness h(&client);
    ASSERT_TRUE(h.Ready());
    EXPECT_FALSE(h.StepUntil([] { return false; }, 5));
    EXPECT_EQ(client.ticks, 5);
    // Goes on from 5 ticks and needs three more, within the cap of 5. The count of 8 shows that
    // stepping stops as soon as the condition holds.
    EXPECT_TRUE(h.StepUntil([&] { return client.ticks >= 8; }, 5));
    EXPECT_EQ(client.ticks, 8);
}

TEST(Harness, DumpWritesThePictureAsPng)
{
    Harness h;
    ASSERT_TRUE(h.Ready());
    FullScreen screen(&h.Dispatcher());
    h.Dispatcher().SetMainView(&screen);
    screen.Invalidate();
    h.Step(1);
    const std::string path = h.DumpPng("Harness.DumpWritesThePictureAsPng");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    // A lower bound that rules out an empty or barely started file; the exact size depends on the
    // compression.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}
