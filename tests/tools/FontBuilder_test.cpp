#include "tools/builder/FontBuilder.h"

#include <gtest/gtest.h>

namespace {

// Structure only: FreeType's exact pixels may change between versions.
class SampleFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (uint32_t i = 0; i < FontCount; ++i)
            built[i] = BuildFont(SampleFonts[i], DefaultFontFolder, fonts[i]);
    }
    static int32_t InkCount(const Font& font, char16_t ch)
    {
        const Font::GlyphRecord* g = font.GlyphOf(ch);
        int32_t n = 0;
        for (int32_t r = 0; g && r < font.Height(); ++r)
            for (int32_t c = 0; c <= g->lastColumn; ++c)
                n += font.Ink(*g, c, r);
        return n;
    }
    static inline std::array<Font, FontCount> fonts;
    static inline bool built[FontCount] = {};
};

TEST_F(SampleFontsTest, ThreeFontsOf381GlyphsInTheStylesRowHeights)
{
    for (uint32_t i = 0; i < FontCount; ++i) {
        ASSERT_TRUE(built[i]) << "font " << i;
        EXPECT_TRUE(IsComposerFont(fonts[i]));
        EXPECT_EQ(fonts[i].Height(), SampleFonts[i].height);
    }
    EXPECT_LE(fonts[0].Height(), fonts[1].Height());
    EXPECT_LE(fonts[1].Height(), 13) << "the button gradient has 13 rows";
    EXPECT_LE(fonts[2].Height(), 15);
}

TEST_F(SampleFontsTest, EveryMappedCharacterHasInkExceptTheSpace)
{
    for (uint32_t i = 0; i < FontCount; ++i) {
        EXPECT_EQ(InkCount(fonts[i], u' '), 0);
        EXPECT_GT(fonts[i].GlyphAdvance(u' '), 0);
        for (uint32_t g = 1; g < FontGlyphCount; ++g)
            EXPECT_GT(InkCount(fonts[i], FontCharacterOf(g)), 0) << "font " << i << " glyph " << g;
    }
}

TEST_F(SampleFontsTest, WidthsFollowTheShapes)
{
    for (uint32_t i = 0; i < FontCount; ++i) {
        EXPECT_LT(fonts[i].GlyphAdvance(u'i'), fonts[i].GlyphAdvance(u'W')) << i;
        EXPECT_LT(fonts[i].GlyphAdvance(u'l'), fonts[i].GlyphAdvance(u'm')) << i;
        EXPECT_EQ(fonts[i].GlyphAdvance(0x00A9), 0) << "unmapped characters advance 0";
    }
    EXPECT_LT(fonts[0].GlyphAdvance(u'M'), fonts[2].GlyphAdvance(u'M')) << "the title font is the widest";
    EXPECT_GT(InkCount(fonts[2], u'M'), InkCount(fonts[1], u'M')) << "bold has more ink";
}

TEST_F(SampleFontsTest, FileRoundTripsAndIsTheSameOnEveryBuild)
{
    const std::vector<uint8_t> file = WriteFontsFile(fonts);
    ASSERT_FALSE(file.empty());
    std::array<Font, FontCount> read;
    ASSERT_TRUE(ReadFontsFile(file.data(), static_cast<uint32_t>(file.size()), read));
    for (uint32_t i = 0; i < FontCount; ++i)
        EXPECT_EQ(read[i].Bits(), fonts[i].Bits());

    std::array<Font, FontCount> again;
    for (uint32_t i = 0; i < FontCount; ++i)
        ASSERT_TRUE(BuildFont(SampleFonts[i], DefaultFontFolder, again[i]));
    EXPECT_EQ(WriteFontsFile(again), file);
}

TEST(FontBuilder, MissingFaceFails)
{
    Font font;
    EXPECT_FALSE(BuildFont(FontSpec{"NoSuchFace.ttf", 10, 12, 9}, DefaultFontFolder, font));
    EXPECT_EQ(font.GlyphCount(), 0u);
}

}  // namespace
