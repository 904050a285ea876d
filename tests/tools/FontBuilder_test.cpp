/*
 * Builds the sample fonts once for a whole suite of tests and checks their structure: glyph
 * coverage, row heights, relative widths, the width of drawn text, and a font file that reads back
 * and repeats. The suite's set-up keeps each font and its build result in static members, which
 * the tests share and only read. Widths in the info bar are measured by drawing through the text
 * composer; the other checks ask the fonts directly. One test outside the suite asks for a face
 * that does not exist.
 */
#include "tools/builder/FontBuilder.h"

#include "game/media/TextComposer.h"
#include "vuvoz/gfx/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Structure only: FreeType's exact pixels may change between versions.
class SampleFontsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. A failed build is only recorded here; the
    // tests assert it.
    static void SetUpTestSuite()
    {
        for (uint32_t i = 0; i < FontCount; ++i)
            built[i] = BuildFont(SampleFonts[i], DefaultFontFolder, fonts[i]);
    }
    // Sums Ink over every row and over columns 0 to lastColumn inclusive. A null glyph record
    // stops the row loop at once and gives 0.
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
        // Index 0 is left out because it is the space, which must have no ink.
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

// The columns from the pen that a line in the info bar's style inks, its drop shadow included.
int32_t InkedColumns(const std::array<Font, FontCount>& fonts, const char16_t* text)
{
    TextComposer composer;
    composer.SetFonts(fonts);
    Surface surface;
    surface.Create(Size{80, 15});
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 80; ++x)
            surface.At(x, y) = 0x0001;
    // The surface was filled with 0x0001, which is neither of the colour values passed here, so a
    // pixel that differs afterwards was drawn.
    composer.Draw(TextStyle(1, 0xFEF8, 0x3100, TextDecoration::DropShadow), surface, Point{0, 0}, String(text),
                  NullRect, 0, Point{0, 0});
    int32_t columns = 0;
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 80; ++x)
            if (surface.At(x, y) != 0x0001)
                columns = std::max(columns, x + 1);
    // The rightmost changed x plus one: a last pixel at x 28 gives 29, an untouched surface 0.
    return columns;
}

TEST_F(SampleFontsTest, TheNormalFontsNumbersFitTheInfoBarsSlots)
{
    ASSERT_TRUE(built[1]);
    const int32_t figure = fonts[1].GlyphAdvance(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        EXPECT_EQ(fonts[1].GlyphAdvance(digit), figure) << "tabular figures: " << char(digit);
    EXPECT_LT(figure, fonts[1].GlyphAdvance(u'W'));
    // The clock at x 230 stays clear of the clock icon at 260; the charge at 272 of the bar's dark column at
    // 301; an amount at 60 + 39k + 18 of the next resource's icon 21 columns on.
    EXPECT_LE(InkedColumns(fonts, u"23 : 58"), 30);
    // 301 - 272 leaves 29 columns, and the question marks share that slot.
    EXPECT_LE(InkedColumns(fonts, u"100%"), 29);
    EXPECT_LE(InkedColumns(fonts, u"???%"), 29);
    EXPECT_LE(InkedColumns(fonts, u"888"), 21);
}

TEST_F(SampleFontsTest, FileRoundTripsAndIsTheSameOnEveryBuild)
{
    const std::vector<uint8_t> file = WriteFontsFile(fonts);
    ASSERT_FALSE(file.empty());
    std::array<Font, FontCount> read;
    ASSERT_TRUE(ReadFontsFile(file.data(), static_cast<uint32_t>(file.size()), read));
    for (uint32_t i = 0; i < FontCount; ++i)
        EXPECT_EQ(read[i].Bits(), fonts[i].Bits());

    // Building again, not just writing again, makes the rasterising part of the comparison.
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
