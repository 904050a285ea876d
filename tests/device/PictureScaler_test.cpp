// The picture in a window's own pixels: the largest whole factor that fits, centred, black around it, in
// the window's pixel layout; and a window's point back on the picture's pixel it shows, at every size.

#include "device/PictureScaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct PlaceCase {
    int32_t windowWidth;
    int32_t windowHeight;
    int32_t factor;
    int32_t left;
    int32_t top;
};

TEST(PictureScaler, TheLargestWholeFactorThatFitsCentred)
{
    const PlaceCase cases[] = {
        {320, 240, 1, 0, 0},     {640, 480, 2, 0, 0},     {960, 720, 3, 0, 0}, {1000, 720, 3, 20, 0},
        {639, 479, 1, 159, 119}, {1920, 600, 2, 640, 60}, {200, 100, 1, 0, 0}, {0, 0, 1, 0, 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
        const device::PicturePlacement p = device::PlacePicture(320, 240, c.windowWidth, c.windowHeight);
        EXPECT_EQ(p.factor, c.factor);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
    }
}

// A 3 x 2 picture of distinct colours into an 11 x 9 window of 4, 3 and 2 bytes a pixel: factor 3, one
// column and row of border before the picture, and every window pixel the picture's pixel or black.
TEST(PictureScaler, EveryWindowPixelIsItsPicturePixelOrBlack)
{
    device::headless::Picture picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821, 0x8410};
    for (const int32_t bytes : {4, 3, 2}) {
        SCOPED_TRACE(bytes);
        device::WindowPixels window;
        window.width = 11;
        window.height = 9;
        window.bytesPerPixel = bytes;
        window.pitch = window.width * bytes + 5;  // rows padded, as a window's may be
        if (bytes == 2) {  // 565 itself
            window.redShift = 11;
            window.greenShift = 5;
            window.redLoss = 3;
            window.greenLoss = 2;
            window.blueLoss = 3;
        }
        std::vector<uint8_t> memory(static_cast<size_t>(window.pitch) * window.height, 0xAB);
        window.pixels = memory.data();
        const device::PicturePlacement placement = device::PlacePicture(3, 2, window.width, window.height);
        ASSERT_EQ(placement.factor, 3);
        ASSERT_EQ(placement.left, 1);
        ASSERT_EQ(placement.top, 1);
        device::DrawScaledPicture(picture, placement, window);
        for (int32_t y = 0; y < window.height; ++y) {
            for (int32_t x = 0; x < window.width; ++x) {
                uint32_t value = 0;
                std::memcpy(&value, memory.data() + static_cast<size_t>(y) * window.pitch + x * bytes,
                            static_cast<size_t>(bytes));
                const bool inside = x >= 1 && x < 10 && y >= 1 && y < 7;
                uint32_t expected = 0;
                if (inside) {
                    const uint16_t source = picture.At((x - 1) / 3, (y - 1) / 3);
                    if (bytes == 2) {
                        expected = source;
                    } else {
                        const uint32_t r = (source >> 11) & 0x1F;
                        const uint32_t g = (source >> 5) & 0x3F;
                        const uint32_t b = source & 0x1F;
                        expected = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
                    }
                }
                EXPECT_EQ(value, expected) << "at " << x << ", " << y;
            }
            // The padding past the row is the window's own and stays untouched.
            EXPECT_EQ(memory[static_cast<size_t>(y) * window.pitch + window.width * bytes], 0xAB);
        }
    }
}

// A window smaller than the picture shows its top-left part and writes nothing past its own pixels.
TEST(PictureScaler, AWindowSmallerThanThePictureIsNotOverrun)
{
    device::headless::Picture picture;
    picture.width = 8;
    picture.height = 6;
    picture.pixels.assign(48, 0xFFFF);
    device::WindowPixels window;
    window.width = 5;
    window.height = 4;
    window.pitch = 20;
    std::vector<uint8_t> memory(static_cast<size_t>(window.pitch) * window.height + 16, 0xAB);
    window.pixels = memory.data();
    device::DrawScaledPicture(picture, device::PlacePicture(8, 6, 5, 4), window);
    for (size_t i = 0; i < static_cast<size_t>(window.width) * window.height; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, memory.data() + 4 * i, 4);
        EXPECT_EQ(value, 0xFFFFFFu) << i;
    }
    for (size_t i = static_cast<size_t>(window.pitch) * window.height; i < memory.size(); ++i)
        EXPECT_EQ(memory[i], 0xAB) << i;
}

// A band of rows comes out as the whole picture has those rows; a band that runs past the picture's end
// draws only the rows it has and leaves the rest of the strip as it was.
TEST(PictureScaler, ABandOfRowsIsThoseRowsOfThePicture)
{
    device::headless::Picture picture;
    picture.width = 4;
    picture.height = 7;
    for (int32_t i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(static_cast<uint16_t>(0x0841 * (i + 1)));
    device::WindowPixels whole;
    whole.width = 4;
    whole.height = 7;
    whole.pitch = 16;
    std::vector<uint8_t> wholeMemory(16 * 7);
    whole.pixels = wholeMemory.data();
    device::DrawScaledPicture(picture, device::PicturePlacement{}, whole);
    const struct {
        int32_t first, count, drawn;
    } bands[] = {{0, 3, 3}, {3, 3, 3}, {6, 3, 1}, {7, 3, 0}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.first);
        device::WindowPixels strip;
        strip.width = 4;
        strip.height = 3;
        strip.pitch = 16;
        std::vector<uint8_t> memory(16 * 3, 0xAB);
        strip.pixels = memory.data();
        device::DrawPictureRows(picture, band.first, band.count, strip);
        for (int32_t row = 0; row < 3; ++row) {
            const uint8_t* got = memory.data() + 16 * row;
            if (row < band.drawn)
                EXPECT_EQ(std::memcmp(got, wholeMemory.data() + 16 * (band.first + row), 16), 0) << row;
            else
                EXPECT_EQ(std::vector<uint8_t>(got, got + 16), std::vector<uint8_t>(16, 0xAB)) << row;
        }
    }
}

// A tap lands on the picture's pixel the window shows under it, at every size; a tap on the border is
// held to the nearest edge pixel.
TEST(PictureScaler, AWindowPointIsThePicturePixelShownThere)
{
    for (const auto& [w, h] :
         std::vector<std::pair<int32_t, int32_t>>{{320, 240}, {640, 480}, {1000, 720}, {1281, 1023}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const device::PicturePlacement p = device::PlacePicture(320, 240, w, h);
        for (const auto& [px, py] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {319, 239}, {123, 45}, {319, 0}}) {
            for (int32_t within = 0; within < p.factor; ++within) {
                int32_t x = -1;
                int32_t y = -1;
                device::WindowToPicturePoint(p, 320, 240, p.left + px * p.factor + within,
                                             p.top + py * p.factor + within, x, y);
                EXPECT_EQ(x, px);
                EXPECT_EQ(y, py);
            }
        }
        int32_t x = -1;
        int32_t y = -1;
        device::WindowToPicturePoint(p, 320, 240, 0, h - 1, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 239);
        device::WindowToPicturePoint(p, 320, 240, w - 1, 0, x, y);
        EXPECT_EQ(x, 319);
        EXPECT_EQ(y, 0);
    }
}

}  // namespace
