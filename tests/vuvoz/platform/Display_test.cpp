/*
 * Runs the display against a simulated device and compares what reaches the screen with what was
 * drawn. The fixture tests draw in the back buffer, present it, and read the result from
 * device::headless, either as the raw screen or as the picture the player sees. Start rebuilds the
 * device, the window and the Display, and Open must follow before a present has any effect. Gapi
 * and the simulated device are shared state outside the fixture, so both are put back after each
 * test. The DisplayCopy and ScreenTransform tests need no device and call the copy and the
 * coordinate mapping directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/Headless.h"
#include "device/Window.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/Gapi.h"
#include "vuvoz/platform/ScreenTransform.h"

namespace {

device::MessageResult Quiet(device::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

constexpr uint32_t Landscape = Display::FlagLandscape;
constexpr uint32_t Wide = Display::FlagWide;
constexpr uint32_t Rotation = Display::FlagRotation;

// A picture in which every pixel differs from its neighbours.
uint16_t PatternAt(int32_t x, int32_t y)
{
    // The added 1 makes pixel (0, 0) differ from a screen still holding zero. One step right adds
    // 131 and one step down 7919, so a copy with swapped axes or shifted by one shows different
    // values.
    return static_cast<uint16_t>((x * 131 + y * 7919 + 1) & 0xFFFF);
}

void FillPattern(Surface& surface)
{
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            surface.At(x, y) = PatternAt(x, y);
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override
    {
        m_display.reset();
        Gapi.Unload();
        device::headless::Reset();
    }

    // Some tests call this again inside a loop to change the device. The old Display goes first,
    // while the library and the device it was opened on still exist; then the library is released,
    // and only then is the device reset. References into the previous Display are dead afterwards.
    void Start(const device::headless::DeviceSetup& setup)
    {
        m_display.reset();
        Gapi.Unload();
        device::headless::Reset(setup);
        device::WindowClass windowClass;
        windowClass.name = u"DISPLAYTEST";
        windowClass.procedure = &Quiet;
        device::RegisterWindowClass(windowClass);
        // The window stays 240 x 320 whatever screen the setup asks for; Open takes the size from
        // the screen metrics instead.
        m_window = device::CreateWindow(u"DISPLAYTEST", u"", device::WindowStyleVisible, 0, 0, 240, 320);
        m_display = std::make_unique<Display>();
    }

    // Flags as the application passes them: with the wide bit when the screen is wider than high.
    bool Open(uint32_t flags)
    {
        const device::ScreenMetrics metrics = device::GetScreenMetrics();
        if (metrics.width > metrics.height)
            flags |= Wide;
        return m_display->Open(m_window, Size{metrics.width, metrics.height}, flags);
    }

    // The screen at the metrics' resolution; a doubled screen must hold 2 x 2 blocks.
    device::headless::Picture ScreenAtMetrics()
    {
        device::headless::Picture raw = device::headless::ScreenContents();
        const device::ScreenMetrics metrics = device::GetScreenMetrics();
        // A raw width of 480 over a metrics width of 240 gives 2. Without doubling the scale is 1,
        // and the block loops compare each pixel with itself.
        const int32_t scale = raw.width / metrics.width;
        device::headless::Picture picture;
        picture.width = metrics.width;
        picture.height = metrics.height;
        for (int32_t y = 0; y < metrics.height; ++y) {
            for (int32_t x = 0; x < metrics.width; ++x) {
                const uint16_t pixel = raw.At(x * scale, y * scale);
                for (int32_t dy = 0; dy < scale; ++dy)
                    for (int32_t dx = 0; dx < scale; ++dx)
                        EXPECT_EQ(raw.At(x * scale + dx, y * scale + dy), pixel) << "block " << x << "," << y;
                picture.pixels.push_back(pixel);
            }
        }
        return picture;
    }

    device::WindowHandle m_window = nullptr;
    std::unique_ptr<Display> m_display;
};

TEST_F(DisplayTest, OpensLandscapeWithTheBackBufferTurned)
{
    ASSERT_TRUE(Open(Landscape));
    EXPECT_TRUE(m_display->IsOpen());
    EXPECT_EQ(m_display->LogicalWidth(), 320);
    EXPECT_EQ(m_display->LogicalHeight(), 240);
    EXPECT_EQ(m_display->BackBuffer().Width(), 320);
    EXPECT_EQ(m_display->BackBuffer().Height(), 240);
    EXPECT_EQ(m_display->BackBuffer().Format(), Rgb565);
    EXPECT_FALSE(m_display->HasRawFrameBuffer());
    EXPECT_FALSE(m_display->IsDoubled());
    EXPECT_EQ(m_display->Properties().cxWidth, 240u);
}

TEST_F(DisplayTest, OpenFailsWithoutTheLibraryOrAWindow)
{
    device::headless::SetModuleHidden(u"gx.dll", true);
    EXPECT_FALSE(Open(Landscape));
    device::headless::SetModuleHidden(u"gx.dll", false);
    EXPECT_FALSE(m_display->Open(nullptr, Size{240, 320}, Landscape)) << "the library will not open without a window";
    // The same Display opens after two refusals, so a failed Open must leave nothing behind that
    // blocks the next one.
    EXPECT_TRUE(Open(Landscape));
}

// The corner cases as the device's screen holds them, for both rotations, on the library's frame buffer
// and on the doubled raw one.
TEST_F(DisplayTest, CornersLandWhereTheDeviceIsHeld)
{
    struct Case {
        // 0 selects the library's frame buffer, 1 a raw one at the screen's resolution, 2 a raw
        // one with each pixel doubled.
        int32_t rawScale;
        uint32_t flags;
        int32_t logicalX;
        int32_t logicalY;
        int32_t column;  // the top-left of the pixel's block on the device's screen
        int32_t row;
    };
    // With rotation clear, logical (x, y) lands at column y, row 319 - x, so (319, 239) gives
    // (239, 0). With rotation set, the column is 239 - y and the row is x. The doubled buffer
    // multiplies both by 2, so row 319 becomes 638. The last case has no turn, and (5, 7) stays
    // put.
    const Case cases[] = {
        {0, Landscape, 0, 0, 0, 319},
        {0, Landscape, 319, 239, 239, 0},
        {0, Landscape | Rotation, 0, 0, 239, 0},
        {0, Landscape | Rotation, 319, 239, 0, 319},
        {2, Landscape, 0, 0, 0, 638},
        {2, Landscape, 319, 239, 478, 0},
        {2, Landscape | Rotation, 0, 0, 478, 0},
        {2, Landscape | Rotation, 319, 239, 0, 638},
        {0, 0, 5, 7, 5, 7},
    };
    for (const Case& c : cases) {
        device::headless::DeviceSetup setup;
        setup.rawScale = c.rawScale;
        Start(setup);
        ASSERT_TRUE(Open(c.flags));
        EXPECT_EQ(m_display->IsDoubled(), c.rawScale == 2);
        m_display->BackBuffer().At(c.logicalX, c.logicalY) = 0xBEEF;
        // The rectangle covers just logical pixel (0, 0), yet the cases at (319, 239) and (5, 7)
        // must appear too, since a present copies the whole buffer.
        m_display->Present(Rect{0, 0, 1, 1});
        const device::headless::Picture screen = device::headless::ScreenContents();
        const int32_t block = c.rawScale == 2 ? 2 : 1;
        int32_t found = 0;
        for (int32_t row = 0; row < screen.height; ++row)
            for (int32_t column = 0; column < screen.width; ++column)
                found += screen.At(column, row) == 0xBEEF ? 1 : 0;
        // Counting over the whole screen catches a second copy elsewhere: one match is expected,
        // or 2 x 2 = 4 when doubled. The loops below check that the matches lie in the right
        // block.
        EXPECT_EQ(found, block * block) << "flags " << c.flags << " scale " << c.rawScale;
        for (int32_t dy = 0; dy < block; ++dy)
            for (int32_t dx = 0; dx < block; ++dx)
                EXPECT_EQ(screen.At(c.column + dx, c.row + dy), 0xBEEF)
                    << "flags " << c.flags << " scale " << c.rawScale << " at " << c.logicalX << "," << c.logicalY;
    }
}

// For every device and every flag combination: the player sees exactly the back buffer, and a pen
// touching any presented pixel maps back to that pixel.
TEST_F(DisplayTest, EveryPresentPathIsUndoneByThePenTransform)
{
    struct DeviceCase {
        const char* name;
        device::headless::DeviceSetup setup;
    };
    // A setup gives the screen's width and height, the raw scale, and whether the library uses its
    // landscape layout. Six devices with four flag sets make 24 openings, each on a fresh device.
    std::vector<DeviceCase> devices = {
        {"gapi 240x320", {240, 320, 0, false}}, {"gapi landscape layout", {240, 320, 0, true}},
        {"raw 240x320", {240, 320, 1, false}},  {"raw 480x640", {240, 320, 2, false}},
        {"wide 320x240", {320, 240, 0, false}}, {"wide raw 320x240", {320, 240, 1, false}},
    };
    const uint32_t flagSets[] = {0, Rotation, Landscape, Landscape | Rotation};
    for (const DeviceCase& d : devices) {
        for (uint32_t flags : flagSets) {
            Start(d.setup);
            ASSERT_TRUE(Open(flags)) << d.name;
            Surface& back = m_display->BackBuffer();
            FillPattern(back);
            m_display->Present(Rect{0, 0, 1, 1});
            const ScreenTransform& transform = m_display->Transform();
            EXPECT_EQ(transform.logicalWidth, back.Width());
            EXPECT_EQ(transform.logicalHeight, back.Height());

            // What the player sees is the back buffer, pixel for pixel.
            device::headless::Picture shown = device::headless::ShownPicture();
            // The division gives 0 when the shown picture is narrower than the back buffer, and
            // the next check then stops the test. Using one scale for both sides also rejects a
            // picture stretched in one direction.
            const int32_t scale = shown.width / back.Width();
            ASSERT_EQ(shown.width, back.Width() * scale) << d.name << " flags " << flags;
            ASSERT_EQ(shown.height, back.Height() * scale) << d.name << " flags " << flags;
            int32_t wrong = 0;
            // This samples the top-left pixel of each block; ScreenAtMetrics below compares the
            // rest.
            for (int32_t y = 0; y < back.Height(); ++y)
                for (int32_t x = 0; x < back.Width(); ++x)
                    wrong += shown.At(x * scale, y * scale) != back.At(x, y) ? 1 : 0;
            EXPECT_EQ(wrong, 0) << d.name << " flags " << flags;

            // Every presented pixel, found on the screen and touched there, maps back to itself.
            const device::headless::Picture screen = ScreenAtMetrics();
            int32_t mismatches = 0;
            for (int32_t row = 0; row < screen.height; ++row) {
                for (int32_t column = 0; column < screen.width; ++column) {
                    const Point logical = transform.ToLogical(Point{column, row});
                    // The bounds come first so that At is reached only with a point inside the
                    // back buffer.
                    if (logical.x < 0 || logical.y < 0 || logical.x >= back.Width() || logical.y >= back.Height() ||
                        back.At(logical.x, logical.y) != screen.At(column, row))
                        ++mismatches;
                    // A matching colour does not prove the position: 320 x 240 is 76800 pixels for
                    // 65536 values, so the pattern must repeat somewhere. The round trip ties the
                    // logical point to its own column and row. One screen pixel can therefore add
                    // two mismatches.
                    if (transform.ToScreen(logical) != Point{column, row})
                        ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0) << d.name << " flags " << flags;

            // And the desktop's mouse at a logical point reaches the window where the transform says.
            for (const Point p : {Point{0, 0}, Point{back.Width() - 1, 0}, Point{17, back.Height() - 1}}) {
                int32_t sx = 0;
                int32_t sy = 0;
                device::headless::PictureToScreen(p.x, p.y, sx, sy);
                EXPECT_EQ(transform.ToLogical(Point{sx, sy}), p) << d.name << " flags " << flags;
            }
        }
    }
}

// Turning the picture while the game runs keeps the same promise as opening it turned.
TEST_F(DisplayTest, ChangingTheOrientationKeepsThePictureUpright)
{
    const device::headless::DeviceSetup setups[] = {{240, 320, 0, false}, {240, 320, 2, false}, {320, 240, 0, false}};
    // Each pair is landscape, then rotation, and the display opens as landscape without rotation.
    // The steps change rotation alone, both, rotation alone, both, and rotation alone again.
    const bool orders[][2] = {{true, true}, {false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& setup : setups) {
        Start(setup);
        ASSERT_TRUE(Open(Landscape));
        for (const auto& order : orders) {
            m_display->SetOrientation(order[0], order[1]);
            Surface& back = m_display->BackBuffer();
            EXPECT_EQ(back.Width(), m_display->Transform().logicalWidth);
            EXPECT_EQ(back.Height(), m_display->Transform().logicalHeight);
            // The pattern is drawn anew after each change, since a change of landscape loses the
            // buffer's content.
            FillPattern(back);
            m_display->PresentAll();
            const device::headless::Picture shown = device::headless::ShownPicture();
            const int32_t scale = shown.width / back.Width();
            int32_t wrong = 0;
            for (int32_t y = 0; y < back.Height(); ++y)
                for (int32_t x = 0; x < back.Width(); ++x)
                    wrong += shown.At(x * scale, y * scale) != back.At(x, y) ? 1 : 0;
            EXPECT_EQ(wrong, 0) << setup.screenWidth << "x" << setup.screenHeight << " landscape " << order[0]
                                << " rotation " << order[1];
        }
    }
}

TEST_F(DisplayTest, ASmallDirtyRectangleStillRefreshesTheWholeScreen)
{
    ASSERT_TRUE(Open(Landscape));
    FillPattern(m_display->BackBuffer());
    // Both corners checked below lie outside this one-pixel rectangle, so a present limited to it
    // would leave them unwritten.
    m_display->Present(Rect{10, 10, 1, 1});
    const device::headless::Picture shown = device::headless::ShownPicture();
    EXPECT_EQ(shown.At(0, 0), PatternAt(0, 0));
    EXPECT_EQ(shown.At(319, 239), PatternAt(319, 239));
    m_display->BackBuffer().At(300, 200) = 0x1234;
    m_display->PresentAll();
    EXPECT_EQ(device::headless::ShownPicture().At(300, 200), 0x1234);
}

TEST_F(DisplayTest, RotationAloneKeepsTheBackBufferLandscapeResizesIt)
{
    ASSERT_TRUE(Open(Landscape));
    m_display->BackBuffer().At(5, 5) = 0x4321;
    // Turning between the two landscape positions must keep the same memory: the logical size
    // stays 320 x 240 and only the transform changes.
    const uint16_t* pixels = m_display->BackBuffer().Pixels();
    m_display->SetOrientation(true, true);
    EXPECT_EQ(m_display->BackBuffer().Pixels(), pixels);
    EXPECT_EQ(m_display->BackBuffer().At(5, 5), 0x4321);
    EXPECT_NE(m_display->Flags() & Rotation, 0u);
    EXPECT_EQ(device::GetViewRotation(), device::ViewRotation::CounterClockwise);
    // Portrait needs 240 x 320, the same 76800 pixels but in rows of another length, so kept
    // content would be scrambled; the buffer starts at zero instead. The rotation flag stays set
    // here but has no effect on the turn in portrait.
    m_display->SetOrientation(false, true);
    EXPECT_EQ(m_display->LogicalWidth(), 240);
    EXPECT_EQ(m_display->LogicalHeight(), 320);
    EXPECT_EQ(m_display->BackBuffer().Width(), 240);
    EXPECT_EQ(m_display->BackBuffer().At(5, 5), 0) << "its content is lost";
    EXPECT_EQ(m_display->Transform().turn, ScreenTurn::None);
}

TEST_F(DisplayTest, NothingIsDrawnWhileSuspendedOrClosed)
{
    ASSERT_TRUE(Open(Landscape));
    m_display->BackBuffer().At(0, 0) = 0x0F0F;
    m_display->Suspend();
    EXPECT_TRUE(device::headless::IsDisplaySuspended());
    m_display->PresentAll();
    // Logical (0, 0) appears at column 0, row 319 in this orientation. Zero shows that the present
    // was ignored while suspended. The pixel does appear after Resume, so the back buffer keeps
    // its content meanwhile.
    EXPECT_EQ(device::headless::ScreenContents().At(0, 319), 0);
    m_display->Resume();
    m_display->PresentAll();
    EXPECT_EQ(device::headless::ScreenContents().At(0, 319), 0x0F0F);
    m_display->BackBuffer().At(0, 0) = 0x7777;
    m_display->Close();
    EXPECT_FALSE(device::headless::IsDisplayOpen());
    m_display->PresentAll();
    EXPECT_EQ(device::headless::ScreenContents().At(0, 319), 0x0F0F);
    m_display->Close();  // twice is harmless
}

TEST_F(DisplayTest, GammaIsOnlyKept)
{
    ASSERT_TRUE(Open(Landscape));
    // The value is stored for Gamma to return; the pixel checked below reaches the screen
    // unchanged.
    m_display->SetGamma(1.1f);
    EXPECT_FLOAT_EQ(m_display->Gamma(), 1.1f);
    FillPattern(m_display->BackBuffer());
    m_display->PresentAll();
    EXPECT_EQ(device::headless::ShownPicture().At(3, 4), PatternAt(3, 4));
}

// The copy never leaves either buffer, whatever the sizes the transform promises: frame buffers smaller
// or larger than the screen, back buffers smaller or larger than the logical screen, every turn and both
// scales. A fence of guard pixels around the frame buffer must stay untouched.
TEST(DisplayCopy, StaysInsideBothBuffers)
{
    const ScreenTurn turns[] = {ScreenTurn::None, ScreenTurn::LeftEdgeUp, ScreenTurn::RightEdgeUp,
                                ScreenTurn::HalfTurn};
    // With four turns, five sources and two scales these make 240 copies. 100 x 50 is too small
    // for the screen both ways, while 3 x 700 is too narrow but taller than needed.
    const Size frames[] = {{240, 320}, {100, 50}, {480, 640}, {320, 240}, {1, 1}, {3, 700}};
    const Size sources[] = {{320, 240}, {10, 10}, {640, 480}, {240, 320}, {1, 500}};
    constexpr int32_t Fence = 64;
    constexpr uint16_t Guard = 0xA5A5;
    for (ScreenTurn turn : turns) {
        for (Size frame : frames) {
            for (Size sourceSize : sources) {
                for (int32_t scale : {1, 2}) {
                    ScreenTransform transform;
                    transform.turn = turn;
                    transform.screenWidth = 240;
                    transform.screenHeight = 320;
                    // A quarter turn swaps the sides, so the 240 x 320 screen shows a logical 320
                    // x 240; a half turn keeps them.
                    const bool quarter = turn == ScreenTurn::LeftEdgeUp || turn == ScreenTurn::RightEdgeUp;
                    transform.logicalWidth = quarter ? 320 : 240;
                    transform.logicalHeight = quarter ? 240 : 320;
                    Surface source(sourceSize);
                    FillPattern(source);
                    const size_t count = static_cast<size_t>(frame.w) * frame.h;
                    // The memory is 64 guard pixels, the frame, then 64 more. A 1 x 1 frame takes
                    // 129 entries with its pixel at index 64, and a write up to 64 pixels before
                    // or after the frame changes a guard.
                    std::vector<uint16_t> memory(count + 2 * Fence, Guard);
                    FrameTarget target;
                    target.base = reinterpret_cast<uint8_t*>(memory.data() + Fence);
                    target.width = frame.w;
                    target.height = frame.h;
                    target.xPitch = 2;
                    target.yPitch = 2 * frame.w;
                    // At scale 2 the screen asks for 480 x 640 frame pixels, which only the third
                    // frame has, so the copy must clip to the target's own size.
                    target.scale = scale;
                    Display::CopyToFrame(source, transform, target);
                    int32_t touched = 0;
                    for (int32_t i = 0; i < Fence; ++i) {
                        touched += memory[i] != Guard ? 1 : 0;
                        touched += memory[count + Fence + i] != Guard ? 1 : 0;
                    }
                    EXPECT_EQ(touched, 0) << "turn " << int(turn) << " frame " << frame.w << "x" << frame.h
                                          << " source " << sourceSize.w << "x" << sourceSize.h << " scale " << scale;
                }
            }
        }
    }
}

TEST(DisplayCopy, LibraryPropertiesBecomeATarget)
{
    device::GXDisplayProperties properties;
    properties.cxWidth = 240;
    properties.cyHeight = 320;
    properties.xPitch = 2;
    properties.yPitch = 480;
    properties.bitsPerPixel = 16;
    // The whole frame, so that the landscape base (the last pixel of the first row) lies inside it.
    std::vector<uint16_t> pixels(240 * 320);
    uint16_t* const frame = pixels.data();
    FrameTarget target = Display::TargetOfProperties(frame, properties);
    EXPECT_EQ(target.base, reinterpret_cast<uint8_t*>(frame));
    EXPECT_EQ(target.yPitch, 480);
    // In this layout the memory holds 240 rows of 320 pixels, and the pixel at a portrait column
    // and row is at base + 640 * column - 2 * row. Column 0, row 319 gives 638 - 638 = 0, the
    // frame's first byte. The pitches set above no longer count.
    properties.formatFlags = device::GapiFormatLandscape;
    target = Display::TargetOfProperties(frame, properties);
    EXPECT_EQ(target.base, reinterpret_cast<uint8_t*>(frame) + 2 * 319);
    EXPECT_EQ(target.xPitch, 640);
    EXPECT_EQ(target.yPitch, -2);
    properties.bitsPerPixel = 8;
    EXPECT_EQ(Display::TargetOfProperties(frame, properties).base, nullptr) << "only 16-bit pixels are drawn";
}

TEST(ScreenTransformTest, FlagsChooseTheTurnAndTheLogicalSize)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t flags;
        ScreenTurn turn;
        int32_t logicalWidth;
    };
    // Rotation matters only together with landscape: it turns a tall screen the other way and a
    // wide one by half a turn. A wide screen is already 320 across, so its landscape needs no
    // quarter turn.
    const Case cases[] = {
        {240, 320, 0, ScreenTurn::None, 240},
        {240, 320, Rotation, ScreenTurn::None, 240},
        {240, 320, Landscape, ScreenTurn::LeftEdgeUp, 320},
        {240, 320, Landscape | Rotation, ScreenTurn::RightEdgeUp, 320},
        {320, 240, Landscape | Wide, ScreenTurn::None, 320},
        {320, 240, Landscape | Wide | Rotation, ScreenTurn::HalfTurn, 320},
    };
    for (const Case& c : cases) {
        const ScreenTransform t = ScreenTransform::For(c.width, c.height, c.flags);
        EXPECT_EQ(t.turn, c.turn) << c.flags;
        EXPECT_EQ(t.logicalWidth, c.logicalWidth) << c.flags;
        // The pen transform of a tap at the screen's corners, as the input's own rules give them.
        if (c.turn == ScreenTurn::LeftEdgeUp) {
            // Logical x is 319 - row and y is the column.
            EXPECT_EQ(t.ToLogical(Point{0, 319}), (Point{0, 0}));
            EXPECT_EQ(t.ToLogical(Point{239, 0}), (Point{319, 239}));
        }
        if (c.turn == ScreenTurn::RightEdgeUp) {
            // The opposite turn: x is the row and y is 239 - column.
            EXPECT_EQ(t.ToLogical(Point{239, 0}), (Point{0, 0}));
        }
    }
    // Far-off points are computed wide and never wrap.
    const ScreenTransform t = ScreenTransform::For(240, 320, Landscape);
    // 319 - INT32_MIN is 2147483967, just above INT32_MAX, so the result is held at that limit.
    EXPECT_EQ(t.ToLogical(Point{0, INT32_MIN}).x, INT32_MAX);
}

}  // namespace
