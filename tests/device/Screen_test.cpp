/*
 * Tests the headless device's display: its metrics and properties, when drawing is allowed, how
 * frame buffer indices map to screen points, the raw buffer of a scaled device, view rotation,
 * default keys and PNG output. Most drawing tests open a window and the display, write 16-bit
 * pixels between GapiBeginDraw and GapiEndDraw, then read them back by column and row through
 * ScreenContents or ShownPicture. A test that needs a different device passes a DeviceSetup to
 * Reset before it opens its window.
 */
#include <cstdio>
#include <png.h>

#include "device/Gapi.h"
#include "device/KeyCodes.h"
#include "device/Screen.h"
#include "device/Window.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

device::MessageResult Quiet(device::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

class ScreenTest : public DeviceTest {
protected:
    // The class is registered first because CreateWindow refers to it by name. The window covers
    // the whole 240 by 320 screen.
    device::WindowHandle OpenWindow()
    {
        device::WindowClass windowClass;
        windowClass.name = u"SCREENWND";
        windowClass.procedure = &Quiet;
        device::RegisterWindowClass(windowClass);
        return device::CreateWindow(u"SCREENWND", u"", device::WindowStyleVisible, 0, 0, 240, 320);
    }
};

TEST_F(ScreenTest, MetricsAndPropertiesOfThePlainDevice)
{
    EXPECT_EQ(device::GetScreenMetrics().width, 240);
    EXPECT_EQ(device::GetScreenMetrics().height, 320);
    const device::GXDisplayProperties properties = device::GapiGetDisplayProperties();
    EXPECT_EQ(properties.cxWidth, 240u);
    EXPECT_EQ(properties.cyHeight, 320u);
    EXPECT_EQ(properties.xPitch, 2);
    // Pitches are in bytes, not pixels: a step right is 2 bytes, and a step down is a row of 240
    // pixels, 240 * 2 = 480.
    EXPECT_EQ(properties.yPitch, 480);
    EXPECT_EQ(properties.bitsPerPixel, 16);
    EXPECT_EQ(properties.formatFlags & device::GapiFormatLandscape, 0u);
    device::RawFrameBufferInfo raw;
    // The two answers differ: exactly 0 for the known escape on a device without a raw buffer,
    // below 0 for an unknown escape. Only a result above 0 means that the structure was filled.
    EXPECT_EQ(device::DisplayEscape(device::RawFrameBufferEscape, &raw, sizeof(raw)), 0) << "no raw buffer";
    EXPECT_LT(device::DisplayEscape(0x1234, &raw, sizeof(raw)), 0);
}

TEST_F(ScreenTest, BeginDrawNeedsAnOpenDisplayThatIsNotSuspended)
{
    EXPECT_EQ(device::GapiBeginDraw(), nullptr);
    EXPECT_EQ(device::GapiOpenDisplay(nullptr, device::GapiFullScreen), 0) << "no window";
    device::WindowHandle window = OpenWindow();
    ASSERT_EQ(device::GapiOpenDisplay(window, device::GapiFullScreen), 1);
    EXPECT_EQ(device::GapiOpenDisplay(window, device::GapiFullScreen), 0) << "open already";
    auto* frame = static_cast<uint16_t*>(device::GapiBeginDraw());
    ASSERT_NE(frame, nullptr);
    // In the portrait layout the index is row * 240 + column, so this is pixel 76560.
    frame[319 * 240 + 0] = 0xF800;  // column 0, bottom row
    EXPECT_EQ(device::GapiEndDraw(), 1);
    EXPECT_EQ(device::headless::ScreenContents().At(0, 319), 0xF800);
    device::GapiSuspend();
    EXPECT_EQ(device::GapiBeginDraw(), nullptr);
    // Suspending doesn't close the display: after the resume, drawing works again without another
    // GapiOpenDisplay.
    device::GapiResume();
    EXPECT_NE(device::GapiBeginDraw(), nullptr);
    device::GapiEndDraw();
    device::GapiCloseDisplay();
    EXPECT_EQ(device::GapiBeginDraw(), nullptr);
}

// In this layout a buffer row is a screen column read from the bottom up, so a pixel's index is
// column * 320 + (319 - row). For column 239, row 0 that gives 239 * 320 + 319 = 76799, the last
// pixel.
TEST_F(ScreenTest, LandscapeLayoutRowsRunUpTheScreenColumns)
{
    device::headless::DeviceSetup setup;
    setup.gapiLandscapeLayout = true;
    device::headless::Reset(setup);
    const device::GXDisplayProperties properties = device::GapiGetDisplayProperties();
    EXPECT_NE(properties.formatFlags & device::GapiFormatLandscape, 0u);
    device::WindowHandle window = OpenWindow();
    device::GapiOpenDisplay(window, 0);
    auto* frame = static_cast<uint16_t*>(device::GapiBeginDraw());
    ASSERT_NE(frame, nullptr);
    frame[0] = 1;  // column 0, row 319
    frame[319] = 2;  // column 0, row 0
    frame[320] = 3;  // column 1, row 319
    frame[240 * 320 - 1] = 4;  // column 239, row 0
    device::GapiEndDraw();
    const device::headless::Picture screen = device::headless::ScreenContents();
    EXPECT_EQ(screen.At(0, 319), 1);
    EXPECT_EQ(screen.At(0, 0), 2);
    EXPECT_EQ(screen.At(1, 319), 3);
    EXPECT_EQ(screen.At(239, 0), 4);
}

TEST_F(ScreenTest, AVgaDeviceHandsOutItsRawBufferAndScalesTheLibrarysOwn)
{
    device::headless::DeviceSetup setup;
    setup.rawScale = 2;
    device::headless::Reset(setup);
    EXPECT_EQ(device::GetScreenMetrics().width, 240) << "the program sees the scaled metrics";
    device::RawFrameBufferInfo raw;
    ASSERT_GT(device::DisplayEscape(device::RawFrameBufferEscape, &raw, sizeof(raw)), 0);
    EXPECT_EQ(raw.width, 480);
    EXPECT_EQ(raw.height, 640);
    EXPECT_EQ(raw.yStride, 960);
    // The raw buffer is written directly, with no begin or end of drawing. yStride is in bytes, so
    // 960 / 2 = 480 pixels make a row, and this is column 1 of the bottom row.
    static_cast<uint16_t*>(raw.frame)[639 * 480 + 1] = 9;
    EXPECT_EQ(device::headless::ScreenContents().At(1, 639), 9);

    device::WindowHandle window = OpenWindow();
    device::GapiOpenDisplay(window, 0);
    auto* frame = static_cast<uint16_t*>(device::GapiBeginDraw());
    frame[0] = 7;
    device::GapiEndDraw();
    const device::headless::Picture screen = device::headless::ScreenContents();
    EXPECT_EQ(screen.At(0, 0), 7);
    // At scale 2 each library pixel fills a 2 by 2 block of the raw screen, so frame[0] reaches
    // (1, 1), while (2, 0) belongs to frame[1], which was not written.
    EXPECT_EQ(screen.At(1, 1), 7);
    EXPECT_EQ(screen.At(2, 0), 0);
}

TEST_F(ScreenTest, TheShownPictureIsTheScreenTurnedAsHeld)
{
    device::WindowHandle window = OpenWindow();
    device::GapiOpenDisplay(window, 0);
    auto* frame = static_cast<uint16_t*>(device::GapiBeginDraw());
    frame[319 * 240 + 0] = 5;  // bottom-left of the screen
    device::GapiEndDraw();
    struct Case {
        device::ViewRotation rotation;
        int32_t width;
        int32_t x;
        int32_t y;
    };
    // Where screen point (0, 319) lands in each view. Clockwise maps (x, y) to (319 - y, x),
    // giving (0, 0); counterclockwise maps it to (y, 239 - x), giving (319, 239); the half turn
    // gives (239 - x, 319 - y), or (239, 0).
    const Case cases[] = {
        {device::ViewRotation::Upright, 240, 0, 319},
        {device::ViewRotation::Clockwise, 320, 0, 0},
        {device::ViewRotation::CounterClockwise, 320, 319, 239},
        {device::ViewRotation::HalfTurn, 240, 239, 0},
    };
    for (const Case& c : cases) {
        // The frame is drawn once, before the loop: a new rotation must show in the picture
        // without another draw.
        device::SetViewRotation(c.rotation);
        const device::headless::Picture picture = device::headless::ShownPicture();
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.At(c.x, c.y), 5) << int(c.rotation);
        // Picture and screen points are inverse of each other.
        int32_t sx = 0;
        int32_t sy = 0;
        device::headless::PictureToScreen(c.x, c.y, sx, sy);
        EXPECT_EQ(sx, 0);
        EXPECT_EQ(sy, 319);
        int32_t px = 0;
        int32_t py = 0;
        device::headless::ScreenToPicture(sx, sy, px, py);
        EXPECT_EQ(px, c.x);
        EXPECT_EQ(py, c.y);
    }
}

TEST_F(ScreenTest, DefaultKeysAreTheDevicesOwn)
{
    const device::GXKeyList keys = device::GapiGetDefaultKeys(device::GapiPortraitKeys);
    EXPECT_EQ(keys.up, device::KeyCodeUp);
    EXPECT_EQ(keys.down, device::KeyCodeDown);
    EXPECT_EQ(keys.left, device::KeyCodeLeft);
    EXPECT_EQ(keys.right, device::KeyCodeRight);
    EXPECT_EQ(keys.a, 0xC1);
    EXPECT_EQ(keys.b, 0xC2);
    EXPECT_EQ(keys.c, 0xC3);
    EXPECT_EQ(keys.start, 0xC4);
    const device::GXKeyList turned = device::GapiGetDefaultKeys(device::GapiLandscapeKeys);
    // The landscape set is turned with the device, so its up is the key that is left in portrait.
    EXPECT_EQ(turned.up, device::KeyCodeLeft);
}

TEST_F(ScreenTest, ScreenshotsAreRgbPngsOfTheShownPicture)
{
    device::headless::Picture picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    const std::string path = device::headless::StateFolder() + "/shot.png";
    ASSERT_TRUE(device::headless::WritePng(picture, path));
    png_image image{};
    // libpng's simplified reader needs a zeroed structure with its version set before the read
    // begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    // The format is chosen before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 3 * 2
    // pixels of 3 bytes are 18 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 9)),
              (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
    // Rows are packed without padding, so the second row starts at byte 9: white at 9, black at
    // 12, grey at 15.
    EXPECT_EQ(rgb[9], 255);
    EXPECT_EQ(rgb[12], 0);
    // Five bits widen to eight by repeating the top bits: 16 * 8 + 16 / 4 = 132, where a plain
    // shift would give 128.
    EXPECT_EQ(rgb[15], 132);  // 0x8410: red 16 of 31
    EXPECT_FALSE(device::headless::WritePng(picture, "/nonexistent-folder/x.png"));
    std::remove(path.c_str());
}

}  // namespace
