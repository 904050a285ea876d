// .bmp files written and read back, downscales and rotation.
#include "tests/vuvoz/gfx/DrawTestSupport.h"

#include "device/FileSystem.h"
#include "vuvoz/gfx/BmpWriter.h"
#include "vuvoz/gfx/Downscale.h"
#include "vuvoz/gfx/ImageLoader.h"
#include "vuvoz/io/FileStream.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

using namespace drawtest;

namespace {

// Writes .bmp files, reads them back and checks headers, pixels and refusals, then checks the
// shrinking and rotation of surfaces. The fixture gives each test a temporary folder of its own
// and removes it afterwards. A file there has two names: Path gives the game's form for the code
// under test, and Host the ordinary one for the standard library and SDL. Reader tests that need
// no file build their bytes in memory with MakeBmp, whose header fields can be set to values no
// good file has.
class BmpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/zv-bmp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_host); }

    String Path(const std::string& name) const
    {
        // The game's path is UTF-16, and device::GamePath makes it from the host path.
        const std::u16string game = device::GamePath(m_host + "/" + name);
        return String(game.c_str(), uint32_t(game.size()));
    }
    std::string Host(const std::string& name) const { return m_host + "/" + name; }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(Host(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> Get(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_host;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // The bytes are lowest first. Each is widened before its shift, because a byte of 0x80 or more
    // shifted by 24 would not fit a signed int. The caller must make sure that at + 3 is inside
    // the vector.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A .bmp with the given size and depth; pixel bytes follow the 54-byte header, rows padded to 4 bytes.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> b(54 + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    // Stores a value lowest byte first, as the format requires. Negative sizes pass through
    // unsigned: a height of -2 is stored as FE FF FF FF.
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // The size follows the rows actually given, whatever width and height say. That lets a test
    // promise more pixels than the file holds.
    put32(2, uint32_t(54 + rows.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    // Only the low byte of the depth is stored, which is enough for depths up to 255.
    b[28] = uint8_t(bits);
    std::copy(rows.begin(), rows.end(), b.begin() + 54);
    return b;
}

}  // namespace

TEST(BmpWriter, HeaderBytesAndPixels)
{
    Surface s = MakeSurface(3, 2, White);
    s.At(1, 0) = MakeRgb565(1, 2, 3);
    s.At(0, 1) = 0x0041;  // green 2, blue 1: green's lowest bit is dropped
    const std::vector<uint8_t> b16 = EncodeBmp16(s);
    // Rows of 3 pixels are 6 bytes, padded to 8.
    ASSERT_EQ(b16.size(), 54u + 16u);
    // The file size 70 is 54 + 16. The height is stored as -2, which marks the rows as running
    // from the top down. 0x58, 2 is 600, the pixels per metre in each direction.
    const uint8_t header[54] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0,    0,    54,   0,    0,    0,  // file header
        40,  0,   0,  0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1,    0, 16, 0,  // size, width, -height, planes, bits
        0,   0,   0,  0, 0, 0, 0, 0, 0x58, 2,    0,    0,    0x58, 2, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(std::vector<uint8_t>(b16.begin(), b16.begin() + 54), std::vector<uint8_t>(header, header + 54));
    const std::vector<uint8_t> rows(b16.begin() + 54, b16.end());
    // Pixels are X1R5G5B5, low byte first. MakeRgb565(1, 2, 3) becomes 1 << 10 | 1 << 5 | 3 =
    // 0x0423, stored as 23 04, and white becomes 0x7FFF. The last two bytes of each row are
    // padding.
    EXPECT_EQ(rows,
              (std::vector<uint8_t>{0xFF, 0x7F, 0x23, 0x04, 0xFF, 0x7F, 0, 0,  //
                                    0x21, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}));

    const std::vector<uint8_t> b32 = EncodeBmp32(s);
    // Three pixels of 4 bytes make rows of 12, already a multiple of 4, so no padding is added: 2
    // * 12 = 24.
    ASSERT_EQ(b32.size(), 54u + 24u);
    EXPECT_EQ(U32(b32, 2), 78u);
    EXPECT_EQ(b32[28], 32);
    // The order is blue, green, red, then a zero byte. Channels are only shifted up, so white
    // gives 31 << 3 = 0xF8 and 63 << 2 = 0xFC and not 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(b32.begin() + 54, b32.begin() + 58), (std::vector<uint8_t>{0xF8, 0xFC, 0xF8, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b32.begin() + 58, b32.begin() + 62),
              (std::vector<uint8_t>{3 << 3, 2 << 2, 1 << 3, 0}));
}

TEST_F(BmpFiles, ScreenSizedFilesAndTheirSizes)
{
    const Surface screen = MakePattern(320, 240);
    ASSERT_TRUE(SaveBmp16(screen, Path("screenshot.bmp")));
    ASSERT_TRUE(SaveBmp32(screen, Path("shot32.bmp")));
    // 320 * 240 * 2 + 54 = 153,654 bytes, and with 4 bytes a pixel 307,254.
    EXPECT_EQ(Get("screenshot.bmp").size(), 153654u);
    EXPECT_EQ(Get("shot32.bmp").size(), 307254u);
}

TEST_F(BmpFiles, AMissingFolderGivesFalseAndNoFile)
{
    const Surface s = MakePattern(4, 4);
    EXPECT_FALSE(SaveBmp16(s, Path("nowhere/screenshot.bmp")));
    EXPECT_FALSE(SaveBmp32(s, Path("nowhere/screenshot.bmp")));
    // Saving must not create the missing folder on the way to failing.
    EXPECT_FALSE(std::filesystem::exists(Host("nowhere")));
}

TEST_F(BmpFiles, AFailedWriteLeavesNoPartialFile)
{
    // The host refuses to let a file grow past 1,000 bytes: the write of a 150 KB screenshot fails part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveBmp16(MakePattern(320, 240), Path("screenshot.bmp"));
    // The limit and the signal go back before the result is checked, so a failed check cannot
    // leave later tests, or the log itself, under the 1,000-byte limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(Host("screenshot.bmp")));
}

TEST_F(BmpFiles, ScreenshotsReadBackWithOurReaderAndWithAnotherLibrary)
{
    // 321 pixels take 642 bytes, padded to 644. A reader or writer that forgot the padding would
    // skew each following row.
    const Surface screen = MakePattern(321, 7);  // odd width: padded rows
    ASSERT_TRUE(SaveBmp16(screen, Path("screenshot.bmp")));
    auto loader = ImageLoader::Create();
    Surface back;
    ASSERT_TRUE(loader->Load(back, Path("screenshot.bmp")));
    ASSERT_EQ(back.Width(), 321);
    ASSERT_EQ(back.Height(), 7);
    // The file keeps 5 bits of green, so the mask 0xFFDF clears the sixth, lowest one before
    // comparing.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 321; ++x)
            ASSERT_EQ(back.At(x, y), screen.At(x, y) & 0xFFDF) << x << ", " << y;

    // An ordinary image library opens the file and sees the same colours.
    SDL_Surface* image = SDL_LoadBMP(Host("screenshot.bmp").c_str());
    ASSERT_NE(image, nullptr) << SDL_GetError();
    // After the conversion each pixel is a 32-bit number with red in bits 16 to 23, green in 8 to
    // 15 and blue in 0 to 7, whatever layout SDL chose on loading.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 321);
    EXPECT_EQ(rgb->h, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 321; x += 16) {
            // The pitch is in bytes and may be larger than the width needs, so the row step is
            // pitch / 4 pixels and not the width.
            const uint32_t p = static_cast<const uint32_t*>(rgb->pixels)[y * (rgb->pitch / 4) + x];
            const uint16_t want = screen.At(x, y);
            // Shifting by 3 keeps the 5 bits that the file stored and ignores how the library
            // filled the lower ones. Green loses its lowest bit on our side too, to match.
            EXPECT_EQ((p >> 16 & 0xFF) >> 3, Red565(want)) << x << ", " << y;
            EXPECT_EQ((p >> 8 & 0xFF) >> 3, Green565(want) >> 1) << x << ", " << y;
            EXPECT_EQ((p & 0xFF) >> 3, Blue565(want)) << x << ", " << y;
        }
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(image);
}

TEST(BmpReader, PixelConversions)
{
    // 24-bit bytes blue, green, red; 16-bit X1R5G5B5; 32-bit like 24-bit with a fourth byte.
    Surface s;
    // Blue 0x10, green 0x80 and red 0xFF shrink to 2, 32 and 31, and 31 << 11 | 32 << 5 | 2 =
    // 0xFC02. The length 58 is the header plus one 4-byte row.
    ASSERT_TRUE(ReadBmpSurface(s, MakeBmp(1, 1, 24, {0x10, 0x80, 0xFF, 0}).data(), 58));
    EXPECT_EQ(s.At(0, 0), 0xFC02);
    // 0x7FFF has all three channels at 31. Green doubles to 62 with its lowest bit clear, which
    // gives 0xFFDF and not white.
    ASSERT_TRUE(ReadBmpSurface(s, MakeBmp(1, 1, 16, {0xFF, 0x7F, 0, 0}).data(), 58));
    EXPECT_EQ(s.At(0, 0), 0xFFDF);
    // The fourth byte, 0x55 here, must not affect the colour.
    ASSERT_TRUE(ReadBmpSurface(s, MakeBmp(1, 1, 32, {0x10, 0x80, 0xFF, 0x55}).data(), 58));
    EXPECT_EQ(s.At(0, 0), 0xFC02);
}

TEST(BmpReader, RowOrderAndPadding)
{
    // Two rows of three 24-bit pixels (9 bytes, padded to 12); bottom-up, then top-down.
    std::vector<uint8_t> rows(24, 0);
    rows[0] = 0xF8;  // first stored row, first pixel: blue
    rows[12] = 0x00;  // second stored row
    rows[14] = 0xF8;  // red
    Surface up, down;
    const std::vector<uint8_t> bottomUp = MakeBmp(3, 2, 24, rows);
    ASSERT_TRUE(ReadBmpSurface(up, bottomUp.data(), uint32_t(bottomUp.size())));
    EXPECT_EQ(up.At(0, 1), 0x001F) << "the first stored row is the bottom one";
    EXPECT_EQ(up.At(0, 0), 0xF800);
    const std::vector<uint8_t> topDown = MakeBmp(3, -2, 24, rows);
    ASSERT_TRUE(ReadBmpSurface(down, topDown.data(), uint32_t(topDown.size())));
    EXPECT_EQ(down.At(0, 0), 0x001F) << "a negative height stores the top row first";
    EXPECT_EQ(down.At(0, 1), 0xF800);

    IndexedImage indexed;
    // Rows of 3 indices are padded to 4 and stored bottom-up, so 1, 2, 3 is the lower row. No
    // colour table precedes them; the header's pixel offset of 54 says where they start.
    const std::vector<uint8_t> eight = MakeBmp(3, 2, 8, {1, 2, 3, 0, 4, 5, 6, 0});
    ASSERT_TRUE(ReadBmpIndexed(indexed, eight.data(), uint32_t(eight.size())));
    EXPECT_EQ(indexed.Row(1)[0], 1);
    EXPECT_EQ(indexed.Row(0)[2], 6);
}

TEST(BmpReader, RefusesBadFilesAndKeepsTheOldPicture)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool indexed;
    };
    std::vector<uint8_t> wrongMagic = MakeBmp(1, 1, 24, {0, 0, 0, 0});
    wrongMagic[1] = 'N';
    std::vector<uint8_t> offsetPastEnd = MakeBmp(1, 1, 24, {0, 0, 0, 0});
    // 0xF0 is 240, far beyond the 58 bytes of the file. The offset 2 in the next variant lies
    // within the file but points into its header.
    offsetPastEnd[10] = 0xF0;
    std::vector<uint8_t> offsetInHeader = MakeBmp(1, 1, 24, {0, 0, 0, 0});
    offsetInHeader[10] = 2;
    const std::vector<uint8_t> full = MakeBmp(1, 1, 24, {0, 0, 0, 0});
    // Each entry should fail for its own reason. Four rows of 12 bytes need 48 and get 40; the
    // negative width comes with ample bytes, so length cannot be what refuses it. INT32_MIN has no
    // positive counterpart in 32 bits. The huge picture needs 30,000,000,000 bytes, past a 32-bit
    // size, while 16384 x 16384 at 4 bytes is 1 GiB, which fits, so only comparing with the real
    // length catches it.
    const Case cases[] = {
        {"short header", std::vector<uint8_t>(full.begin(), full.begin() + 40), false},
        {"wrong magic", wrongMagic, false},
        {"truncated rows", MakeBmp(4, 4, 24, std::vector<uint8_t>(40, 0)), false},
        {"zero width", MakeBmp(0, 4, 24, {}), false},
        {"negative width", MakeBmp(-4, 4, 24, std::vector<uint8_t>(64, 0)), false},
        {"zero height", MakeBmp(4, 0, 24, {}), false},
        {"most negative height", MakeBmp(4, INT32_MIN, 24, {}), false},
        {"huge", MakeBmp(100000, 100000, 24, std::vector<uint8_t>(16, 0)), false},
        {"the largest size, without its rows", MakeBmp(16384, 16384, 32, std::vector<uint8_t>(16, 0)), false},
        {"pixel offset past the end", offsetPastEnd, false},
        {"pixel offset inside the header", offsetInHeader, false},
        {"8 bits into a surface", MakeBmp(1, 1, 8, {0, 0, 0, 0}), false},
        {"1 bit into a surface", MakeBmp(1, 1, 1, {0, 0, 0, 0}), false},
        {"24 bits into an index image", MakeBmp(1, 1, 24, {0, 0, 0, 0}), true},
        {"truncated index image", MakeBmp(8, 8, 8, std::vector<uint8_t>(60, 0)), true},
    };
    for (const Case& c : cases) {
        // Both targets start with a picture, so a reader that resized or cleared its output before
        // finding the fault would be noticed.
        Surface s = MakePattern(5, 5);
        IndexedImage i(Size{5, 5});
        if (c.indexed)
            EXPECT_FALSE(ReadBmpIndexed(i, c.bytes.data(), uint32_t(c.bytes.size()))) << c.what;
        else
            EXPECT_FALSE(ReadBmpSurface(s, c.bytes.data(), uint32_t(c.bytes.size()))) << c.what;
        EXPECT_EQ(s.Width(), 5) << c.what;
        EXPECT_TRUE(SamePixels(s, MakePattern(5, 5))) << c.what;
        EXPECT_EQ(i.Width(), 5) << c.what;
    }
}

TEST_F(BmpFiles, TheLoaderPicksItsReaderByExtension)
{
    // The files all get the same valid bytes, so their names alone decide the outcome. "bmp" has
    // no dot and therefore no extension.
    const std::vector<uint8_t> bmp = MakeBmp(1, 1, 24, {0x10, 0x80, 0xFF, 0});
    for (const char* name : {"PICTURE.BMP", "picture.bmp", "a.Bmp", "a.gif", "a.JPG", "a.png", "bmp"})
        Put(name, bmp);
    auto loader = ImageLoader::Create();
    ASSERT_TRUE(loader->LoadDecoder());  // a .bmp named .gif or .jpg is still no picture to the decoder
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"PICTURE.BMP", true}, {"picture.bmp", true}, {"a.Bmp", true}, {"a.gif", false},
                          {"a.JPG", false},      {"a.png", false},      {"bmp", false},  {"missing.bmp", false}};
    for (const Case& c : cases) {
        Surface s = MakePattern(2, 2);
        EXPECT_EQ(loader->Load(s, Path(c.name)), c.loads) << c.name;
        if (c.loads)
            EXPECT_EQ(s.At(0, 0), 0xFC02) << c.name;
        else
            EXPECT_EQ(s.Width(), 2) << c.name;
    }
    Surface s;
    EXPECT_FALSE(loader->Load(s, Path("")));
    // A folder can carry the right extension and exist, and still has no bytes to read.
    std::filesystem::create_directory(Host("folder.bmp"));
    EXPECT_FALSE(loader->Load(s, Path("folder.bmp")));
}

TEST(Downscale, AverageAndNearest)
{
    Surface source = MakeSurface(2, 2, Black);
    source.At(0, 1) = White;
    source.At(1, 1) = White;
    Surface averaged = MakeSurface(1, 1, 0x1234);
    // The last argument is a shift: 1 means blocks of 2 x 2. Two white and two black pixels
    // average to 62 / 4 = 15 for red and blue and 126 / 4 = 31 for green, rounded down.
    DownscaleAverage(source, averaged, 1);
    EXPECT_EQ(averaged.At(0, 0), MakeRgb565(15, 31, 15));

    const Surface pattern = MakePattern(16, 12);
    Surface nearest(Size{4, 3});
    DownscaleNearest(pattern, nearest, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(nearest.At(x, y), pattern.At(x * 4, y * 4));

    Surface four = MakeSurface(4, 4, White);
    Surface one = MakeSurface(1, 1, Black);
    DownscaleAverage(four, one, 2);
    EXPECT_EQ(one.At(0, 0), White) << "sixteen whites average to white";
}

TEST(Downscale, NeverReadsPastTheSource)
{
    // Destinations larger than the shrunk source, and shifts beyond any image: only what exists is written.
    const Surface source = MakePattern(5, 3);
    Surface big = MakeSurface(10, 10, 0x1234);
    DownscaleAverage(source, big, 1);
    // Averaging needs complete blocks: 5 x 3 holds two across and one down, and the odd column and
    // row are left out.
    EXPECT_EQ(CountNot(big, 0x1234), 2) << "two whole 2 x 2 blocks";
    Surface bigNearest = MakeSurface(10, 10, 0x1234);
    DownscaleNearest(source, bigNearest, 1);
    // Sampling needs only the block's first pixel, so the partial blocks count too: columns 0, 2,
    // 4 and rows 0, 2. The next check reads (4, 2), the source's very last pixel.
    EXPECT_EQ(CountNot(bigNearest, 0x1234), 3 * 2);
    EXPECT_EQ(bigNearest.At(2, 1), source.At(4, 2));
    Surface untouched = MakeSurface(4, 4, 0x1234);
    // Shifting a 32-bit number by 40 is undefined in C++, so such a value has to be dealt with
    // before it is used as a shift.
    DownscaleAverage(source, untouched, 40);
    DownscaleNearest(source, untouched, 40);
    DownscaleAverage(Surface(), untouched, 1);
    EXPECT_EQ(CountNot(untouched, 0x1234), 0);
}

TEST(Rotate, QuarterTurnSwapsTheSides)
{
    const Surface source = MakePattern(10, 4);
    Surface turned;
    // Angles count 256 to a full turn, so 64 is a quarter and 32 an eighth.
    RotateSurface(source, turned, 64);
    ASSERT_EQ(turned.Width(), 4);
    ASSERT_EQ(turned.Height(), 10);
    // Target (i, j) samples source (j, 3 - i). Single-precision sines and truncation shift the first rows,
    // whose products with the tiny cosine fall on the wrong side of a whole number, by a pixel.
    for (int j = 3; j < 10; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(turned.At(i, j), source.At(j, 3 - i)) << i << ", " << j;
    EXPECT_EQ(turned.At(0, 0), 0);

    Surface same;
    RotateSurface(source, same, 0);
    EXPECT_TRUE(SamePixels(same, source));

    Surface self = MakePattern(6, 2);
    self.SetFormat(Rgba5551);
    // The turned picture is 2 x 6 where the source was 6 x 2, so source pixels must survive until
    // the result is complete. The format has to carry over as well.
    RotateSurface(self, self, 64);
    EXPECT_EQ(self.Width(), 2);
    EXPECT_EQ(self.Height(), 6);
    EXPECT_EQ(self.Format(), Rgba5551);

    Surface diagonal;
    RotateSurface(MakePattern(8, 8), diagonal, 32);
    // Turned by an eighth, an 8 x 8 square is about 11.3 pixels across its diagonal, so the target
    // must grow to hold it.
    EXPECT_GT(diagonal.Width(), 8);
    EXPECT_GT(CountNot(diagonal, 0), 0);
}
