// The generated game.pix: two framed pictures the menu can decode as it does, the landscape scrolling round
// without a seam, the overlay fitting where it is blended, and the same bytes on every build.

#include "tools/builder/TitleImageBuilder.h"

#include "device/FileSystem.h"
#include "vuvoz/gfx/PixDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct TitleFile {
    std::vector<uint8_t> bytes;
    const uint8_t* landscape = nullptr;
    uint32_t landscapeLength = 0;
    const uint8_t* overlay = nullptr;
    uint32_t overlayLength = 0;
};

TitleFile Build()
{
    TitleFile f;
    EXPECT_TRUE(BuildTitleImage(f.bytes));
    uint32_t offset = 0;
    EXPECT_TRUE(NextFramedPix(f.bytes.data(), uint32_t(f.bytes.size()), offset, f.landscape, f.landscapeLength));
    EXPECT_TRUE(NextFramedPix(f.bytes.data(), uint32_t(f.bytes.size()), offset, f.overlay, f.overlayLength));
    EXPECT_EQ(offset, f.bytes.size()) << "two pictures and nothing after them";
    return f;
}

// Mean absolute difference of the channels of two rows of Rgb565 pixels.
double RowDifference(const uint16_t* a, const uint16_t* b, int32_t n)
{
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        sum += std::abs(int(a[i] >> 11) - int(b[i] >> 11)) +
            std::abs(int((a[i] >> 5) & 63) - int((b[i] >> 5) & 63)) / 2.0 + std::abs(int(a[i] & 31) - int(b[i] & 31));
    }
    return sum / n;
}

}  // namespace

TEST(TitleImageBuilder, LandscapeDecodesAsTheMenuReadsItAndScrollsRound)
{
    const TitleFile f = Build();
    ImageDecoder decoder;
    PixHeader header;
    ASSERT_TRUE(decoder.ReadHeader(f.landscape, f.landscapeLength, &header));
    EXPECT_EQ(header.width, 320);
    EXPECT_EQ(header.height, 720);
    EXPECT_EQ(PixFormatInfoOf(header.mode).components, 3);
    EXPECT_GE(header.quality >> 4, 2);
    EXPECT_GE(header.quality & 15, 2);
    Surface picture(Size{320, 720});
    ASSERT_TRUE(decoder.Decode(picture.Pixels(), picture.PixelCount() * 2, PixFormat::Rgb565));

    // The wrap from the last row to the first is no harsher than an ordinary step down the picture.
    double worstStep = 0, sumStep = 0;
    for (int32_t y = 1; y < 720; ++y) {
        const double d = RowDifference(picture.Row(y - 1), picture.Row(y), 320);
        worstStep = std::max(worstStep, d);
        sumStep += d;
    }
    const double seam = RowDifference(picture.Row(719), picture.Row(0), 320);
    EXPECT_LE(seam, 2 * sumStep / 719) << "the seam stands out";
    EXPECT_LT(seam, worstStep);

    // A picture, not a flat fill: sky above, sea in the middle, green land below.
    auto at = [&picture](int32_t x, int32_t y) { return picture.At(x, y); };
    EXPECT_GT(at(20, 120) & 31, (at(20, 120) >> 11)) << "the sky is blue";
    EXPECT_GT(at(40, 420) & 31, (at(40, 420) >> 11)) << "the sea is blue";
    EXPECT_GT((at(160, 640) >> 5) & 63, 2 * (at(160, 640) >> 11)) << "the hills are green";
}

TEST(TitleImageBuilder, OverlayFitsWhereTheMenuBlendsIt)
{
    const TitleFile f = Build();
    ImageDecoder decoder;
    PixHeader header;
    ASSERT_TRUE(decoder.ReadHeader(f.overlay, f.overlayLength, &header));
    EXPECT_LE(45 + header.width, 320);
    EXPECT_LE(header.height, 96);
    EXPECT_EQ(header.width % 2, 0);
    EXPECT_LE(45 + header.width, 320);
    EXPECT_LE(4 + header.height, 240);
    EXPECT_EQ(PixFormatInfoOf(header.mode).components, 4);
    EXPECT_GE(header.quality >> 4, 2);
    EXPECT_GE(header.quality & 15, 2);
    std::vector<uint8_t> pairs(decoder.OutputBytes(PixFormat::Rgb565AlphaPairs));
    ASSERT_EQ(pairs.size(), size_t(header.width) * header.height * 3);
    ASSERT_TRUE(decoder.Decode(pairs.data(), pairs.size(), PixFormat::Rgb565AlphaPairs));

    // Soft edges: the corners are clear, the middle of the plate covers the landscape.
    auto alphaAt = [&](int32_t x, int32_t y) {
        const uint8_t* group = &pairs[(size_t(y) * header.width + (x & ~1)) * 3];
        return (x & 1) ? group[0] : group[1];
    };
    EXPECT_LT(alphaAt(0, 0), 16);
    EXPECT_LT(alphaAt(header.width - 1, header.height - 1), 16);
    EXPECT_GT(alphaAt(header.width / 2, header.height / 2), 200);
    int clear = 0, solid = 0;
    for (int32_t y = 0; y < header.height; ++y)
        for (int32_t x = 0; x < header.width; ++x) {
            clear += alphaAt(x, y) < 8;
            solid += alphaAt(x, y) > 247;
        }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, header.width * 2) << "the rim and the letters";

    // The plate is centred on the screen: its leftmost and rightmost covering columns, placed at the
    // menu's column, lie as far from the screen's edges.
    int32_t first = header.width, last = -1;
    for (int32_t x = 0; x < header.width; ++x)
        if (alphaAt(x, header.height / 2) > 128) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    ASSERT_LE(first, last);
    EXPECT_EQ(TitleBackground::OverlayX + first, 320 - 1 - (TitleBackground::OverlayX + last));
}

TEST(TitleImageBuilder, SameBytesOnEveryBuildAndWrittenToTheDataFolder)
{
    const TitleFile a = Build();
    const TitleFile b = Build();
    EXPECT_EQ(a.bytes, b.bytes);

    char pattern[] = "/tmp/zv-title-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/";
    ASSERT_TRUE(BuildTitleImageFile(folder));
    std::ifstream in(folder + "game.pix", std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, a.bytes);
    EXPECT_FALSE(BuildTitleImageFile(folder + "missing/"));
    EXPECT_FALSE(BuildTitleImageFile(folder, folder)) << "no title face in that folder";
    std::filesystem::remove_all(pattern);
}
