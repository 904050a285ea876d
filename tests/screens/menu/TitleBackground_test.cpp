// The title background: the picture scrolling round one row every second frame, the title plate blended
// over it at (45, 4) and clipped to the screen, the credits rolling through their band, and what a missing
// or damaged game.pix gives (black behind the menu).

#include "game/screens/menu/TitleBackground.h"

#include "device/FileSystem.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "tests/media/TextTestFonts.h"
#include "tests/support/PeakMemory.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/PixEncoder.h"
#include "vuvoz/io/FileStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

void AppendFramed(std::vector<uint8_t>& file, const std::vector<uint8_t>& image, uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(length >> (8 * i)));
    file.insert(file.end(), image.begin(), image.end());
}

std::vector<uint8_t> Encode(int32_t w, int32_t h, PixFormat format,
                            const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    const int bytes = format == PixFormat::Rgb24 ? 3 : 4;
    std::vector<uint8_t> pixels(size_t(w) * h * bytes);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);  // 0xAARRGGBB
            uint8_t* p = &pixels[(size_t(y) * w + x) * bytes];
            if (format == PixFormat::Rgb24) {
                p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
            } else {
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = uint8_t(c >> 24);
            }
        }
    ImageEncoder encoder;
    std::vector<uint8_t> out;
    EXPECT_TRUE(encoder.SetParams(w, h, format, 0xFF));
    EXPECT_TRUE(encoder.Encode(pixels.data(), pixels.size(), out));
    return out;
}

// A picture whose rows differ all the way down (blue rises by row, green by band), so that every scroll
// offset shows different rows at the top.
std::vector<uint8_t> Picture(int32_t h = 720)
{
    return Encode(320, h, PixFormat::Rgb24, [](int32_t, int32_t y) {
        return uint32_t((y % 256) | ((y / 3 % 256) << 8) | (((y * 7) % 256) << 16));
    });
}

// The plate: an opaque white band of 8 columns, then 8 clear columns, repeating.
std::vector<uint8_t> Overlay(int32_t w, int32_t h, PixFormat format = PixFormat::Bgra32)
{
    return Encode(w, h, format, [](int32_t x, int32_t) { return (x / 8) % 2 == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
}

std::vector<uint8_t> TitleFile(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& overlay)
{
    std::vector<uint8_t> file;
    AppendFramed(file, picture, uint32_t(picture.size()));
    AppendFramed(file, overlay, uint32_t(overlay.size()));
    return file;
}

bool Load(TitleBackground& title, const std::vector<uint8_t>& file)
{
    return title.LoadFromMemory(file.data(), uint32_t(file.size()));
}

const std::vector<String> NoCredits;

TEST(TitleBackground, BlendMixesEachChannelByItsAlpha)
{
    struct Case {
        uint16_t screen, overlay;
        uint32_t alpha;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x1234, 0xFFFF, 0, 0x1234},  // alpha 0 leaves the pixel
        {0x0000, 0xFFFF, 31, 0xF7BE},  // 31/32 of white over black
        {0xFFFF, 0x0000, 31, 0x0821},  // the differences go negative: unsigned wrap-around
        {0xF800, 0x001F, 16, 0x8010},  // red and blue meet in one word without spilling
        {0x07E0, 0xF81F, 16, 0x83F0}, {0x8410, 0xFFFF, 8, 0xA4F4}, {0xFFFF, 0x8410, 24, 0xA4F4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleBackground::BlendPixel(c.screen, c.overlay, c.alpha), c.expected)
            << std::hex << c.screen << " " << c.overlay << " " << c.alpha;
}

TEST(TitleBackground, PictureScrollsDownOneRowEverySecondFrameAndWraps)
{
    TitleBackground title;
    ASSERT_TRUE(Load(title, TitleFile(Picture(), Overlay(8, 8))));
    const Surface& picture = title.Picture();
    Surface screen(Size{320, 240});
    // Frame f shows picture row (720 - f / 2 + y) mod 720 at screen row y; columns 0-44 lie beside the plate.
    auto shows = [&](int32_t y, int32_t row) { return std::memcmp(screen.Row(y), picture.Row(row), 45 * 2) == 0; };
    struct Step {
        uint32_t frame;
        int32_t topRow;
    };
    const Step steps[] = {{0, 0},     {1, 0},     {2, 719},   {3, 719},  {4, 718},
                          {478, 481}, {480, 480}, {482, 479}, {1438, 1}, {1440, 0}};
    for (const Step& s : steps) {
        while (title.FrameCounter() < s.frame)
            title.DrawFrame(screen, NoCredits);
        title.DrawFrame(screen, NoCredits);
        for (int32_t y : {0, 1, 100, 239})
            EXPECT_TRUE(shows(y, (s.topRow + y) % 720)) << "frame " << s.frame << " row " << y;
    }
    // Frame 2: the picture's last row at the top and its first one row lower.
    EXPECT_NE(std::memcmp(picture.Row(0), picture.Row(719), 640), 0);
}

// Only the first frame's rows are decoded at the load: every row a later frame shows is decoded by then,
// and the picture ends as one decode of it makes it.
TEST(TitleBackground, EachRowIsDecodedByTheFirstFrameThatShowsIt)
{
    const std::vector<uint8_t> coded = Picture();
    Surface whole;
    ASSERT_TRUE(DecodePixSurface(coded.data(), uint32_t(coded.size()), whole));
    TitleBackground title;
    ASSERT_TRUE(Load(title, TitleFile(coded, Overlay(8, 8))));
    for (int32_t y = 0; y < TitleBackground::FirstFrameRows; ++y)
        ASSERT_EQ(std::memcmp(title.Picture().Row(y), whole.Row(y), 640), 0) << "row " << y;
    Surface screen(Size{320, 240});
    for (uint32_t frame = 0; frame < 40; ++frame) {
        const int32_t offset = int32_t(frame / 2);
        title.DrawFrame(screen, NoCredits);
        // Columns 0-44 lie beside the plate.
        for (int32_t y = 0; y < 240; ++y)
            ASSERT_EQ(std::memcmp(screen.Row(y), whole.Row((720 - offset + y) % 720), 45 * 2), 0)
                << "frame " << frame << " row " << y;
    }
    title.DecodeWholePicture();
    EXPECT_EQ(std::memcmp(title.Picture().Pixels(), whole.Pixels(), size_t(whole.PixelCount()) * 2), 0);
}

// The rows left for later frames are read at the load all the same: a picture whose last rows are cut off
// is refused then, not when they would scroll in.
TEST(TitleBackground, APictureCutInRowsNotShownYetIsRefusedAtTheLoad)
{
    std::vector<uint8_t> cut = Picture();
    cut.resize(cut.size() - 40);
    TitleBackground title;
    EXPECT_FALSE(Load(title, TitleFile(cut, Overlay(8, 8))));
    EXPECT_FALSE(title.IsLoaded());
}

TEST(TitleBackground, PlateIsBlendedAtItsPlaceAndClippedToTheScreen)
{
    for (int32_t width : {64, 320}) {
        TitleBackground title;
        ASSERT_TRUE(Load(title, TitleFile(Picture(), Overlay(width, 240))));
        ASSERT_EQ(title.GetOverlay().width, width);
        Surface screen(Size{320, 240});
        title.DrawFrame(screen, NoCredits);
        const Surface& picture = title.Picture();
        // Beside and above the plate the picture is untouched.
        EXPECT_EQ(screen.At(44, 10), picture.At(44, 10));
        EXPECT_EQ(screen.At(60, 3), picture.At(60, 3));
        // The opaque bands come out nearly white, the clear ones leave the picture.
        for (int32_t y : {4, 100, 239}) {
            EXPECT_EQ(screen.At(45, y), TitleBackground::BlendPixel(picture.At(45, y), 0xFFFF, 31)) << y;
            EXPECT_EQ(screen.At(52, y), TitleBackground::BlendPixel(picture.At(52, y), 0xFFFF, 31)) << y;
            EXPECT_EQ(screen.At(54, y), picture.At(54, y)) << y;
        }
        if (width == 64) {
            EXPECT_EQ(screen.At(45 + 64, 20), picture.At(45 + 64, 20));
        }
    }
}

TEST(TitleBackground, MissingOrRefusedFilesDrawBlack)
{
    const std::vector<uint8_t> good = TitleFile(Picture(), Overlay(16, 8));
    std::vector<uint8_t> longFirst = good;
    longFirst[0] = 0xFF, longFirst[1] = 0xFF, longFirst[2] = 0xFF;
    std::vector<uint8_t> cutSecond = good;
    cutSecond.resize(cutSecond.size() - 10);
    std::vector<uint8_t> noSecond = good;
    noSecond.resize(4 + Picture().size() + 2);
    std::vector<uint8_t> damagedPicture = good;
    std::memset(&damagedPicture[4 + 40], 0xFF, 200);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"picture 320 x 712", TitleFile(Picture(712), Overlay(16, 8))},
        {"first length beyond the file", longFirst},
        {"second picture cut", cutSecond},
        {"second length cut", noSecond},
        {"damaged picture", damagedPicture},
        {"overlay without alpha", TitleFile(Picture(), Overlay(16, 8, PixFormat::Rgb24))},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        TitleBackground title;
        ASSERT_TRUE(Load(title, good));
        EXPECT_FALSE(Load(title, c.file)) << c.what;
        EXPECT_FALSE(title.IsLoaded()) << c.what;
        Surface screen(Size{320, 240});
        Fill(screen, 0xFFFF, 255);
        title.DrawFrame(screen, NoCredits);
        EXPECT_EQ(screen.At(0, 0), 0) << c.what;
        EXPECT_EQ(screen.At(50, 6), 0) << c.what;
        EXPECT_EQ(screen.At(319, 239), 0) << c.what;
    }
    TitleBackground missing;
    EXPECT_FALSE(missing.Load(String(u"\\no such folder\\game.pix")));
    Surface screen(Size{320, 240});
    Fill(screen, 0xFFFF, 255);
    missing.DrawFrame(screen, NoCredits);
    EXPECT_EQ(screen.At(160, 120), 0);
}

TEST(TitleBackground, AFileLargerThanTheFormatHoldsIsRefusedUnread)
{
    // Noise at the finest quality codes longer than anything else of its size, and stays within the bound.
    const std::vector<uint8_t> noise = Encode(320, 720, PixFormat::Rgb24, [](int32_t x, int32_t y) {
        return (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ (uint32_t(x * y) * 2246822519u);
    });
    EXPECT_LE(noise.size(), PixLargestImageBytes(320, 720));

    const std::string host = std::filesystem::temp_directory_path() / "zv-title-oversized.pix";
    const std::u16string game = device::GamePath(host);
    const String path(game.c_str(), uint32_t(game.size()));
    const std::vector<uint8_t> good = TitleFile(Picture(), Overlay(16, 8));
    ASSERT_TRUE(ReplaceWholeFile(path, good.data(), uint32_t(good.size())));
    TitleBackground title;
    EXPECT_TRUE(title.Load(path));
    // A good file behind a sparse tail of 3.5 GB.
    std::filesystem::resize_file(host, uint64_t{7} << 29);
    const uint64_t peak = PeakResidentBytes();
    EXPECT_FALSE(title.Load(path));
    EXPECT_LT(PeakResidentBytes(), peak + (uint64_t{64} << 20));
    EXPECT_FALSE(title.IsLoaded());
    std::filesystem::remove(host);
}

class TitleCredits : public ::testing::Test {
protected:
    void SetUp() override { TheTextComposer.SetFonts(TestFonts()); }
    void TearDown() override { TheTextComposer.SetFonts({}); }

    // What the band should show: each (line, y, alpha) drawn as the credits draw it, on black.
    struct Line {
        int32_t index, y;
        uint8_t alpha;
    };
    Surface Expected(const std::vector<Line>& lines) const
    {
        Surface s(Size{320, 240});
        for (const Line& l : lines) {
            TextStyle style = TextStylePreset::Body;
            style.draw.decoration = static_cast<int32_t>(TextDecoration::Outline);
            style.draw.alpha = l.alpha;
            TheTextComposer.Draw(style, s, Point{0, l.y}, credits[size_t(l.index)], Rect{0, l.y, 320, 14}, AlignTop,
                                 Point{0, 0});
        }
        return s;
    }
    static bool Same(const Surface& a, const Surface& b)
    {
        return std::memcmp(a.Pixels(), b.Pixels(), size_t(a.PixelCount()) * 2) == 0;
    }

    std::vector<String> credits{String(u"Made by"), String(u"the makers"), String(u"thanks")};
};

TEST_F(TitleCredits, LinesRiseThroughTheBandFadingInAndOut)
{
    TitleBackground title;  // no picture: the credits roll over black
    Surface screen(Size{320, 240});
    title.StartCredits();
    EXPECT_EQ(title.CreditsCounter(), 15);
    // The first frame (counter 16): line 0 in the last slot at y = 207, alpha 255 x 3 / 50.
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({{0, 207, 15}})));
    EXPECT_NE(screen.At(160, 210), 0) << "something was drawn";

    // Counter 100: n / 14 = 7, n mod 14 = 2; lines 0-2 in slots 3-5 at y 123, 137, 151, all opaque.
    while (title.CreditsCounter() < 99)
        title.DrawFrame(screen, credits);
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({{0, 123, 255}, {1, 137, 255}, {2, 151, 255}})));
    // Counter 140: n / 14 = 10, n mod 14 = 0; lines 0-2 in slots 0-2 at y 83, 97, 111, fading in from
    // above (alphas 255 x 13 / 50, 255 x 27 / 50, 255 x 41 / 50).
    while (title.CreditsCounter() < 139)
        title.DrawFrame(screen, credits);
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({{0, 83, 66}, {1, 97, 137}, {2, 111, 209}})));
    // Counter 170: only line 2 is left, at the top slot (y = 83 - 2).
    while (title.CreditsCounter() < 169)
        title.DrawFrame(screen, credits);
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({{2, 81, 56}})));
    EXPECT_FALSE(title.CreditsFinished());
}

TEST_F(TitleCredits, ThreeLinesFinishWhenTheFirstSlotPassesTheLast)
{
    TitleBackground title;
    Surface screen(Size{320, 240});
    title.StartCredits();
    while (title.CreditsCounter() < 181) {
        title.DrawFrame(screen, credits);
        ASSERT_FALSE(title.CreditsFinished()) << "counter " << title.CreditsCounter();
    }
    // Counter 182: n / 14 - 10 = 3, no line left to draw.
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(title.CreditsFinished());
    EXPECT_TRUE(title.CreditsRunning());
    title.StopCredits();
    EXPECT_FALSE(title.CreditsRunning());
    // Stopped credits draw nothing; started again they begin from line 0.
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({})));
    title.StartCredits();
    EXPECT_FALSE(title.CreditsFinished());
    title.DrawFrame(screen, credits);
    EXPECT_TRUE(Same(screen, Expected({{0, 207, 15}})));
}

}  // namespace
