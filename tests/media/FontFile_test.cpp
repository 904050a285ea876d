/*
 * Tests the character map, reader and writer of the three-font data file on fonts built in memory.
 * SyntheticFont places each glyph's ink by its number and ThreeFonts gives each font its own
 * height, so that mixed-up glyphs or fonts show. BodyOf unpacks a written file, a test damages one
 * field of that body, and FileAround packs it again, which lets the damage get past the packing
 * and reach the parser.
 */
#include "game/media/FontFile.h"

#include "game/media/LzBlock.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A font of 381 glyphs, each two columns wide, glyph g having ink at column 0 of row g % height.
Font SyntheticFont(uint8_t height, uint32_t glyphCount = FontGlyphCount)
{
    std::vector<Font::GlyphRecord> glyphs(glyphCount);
    // Two bits per glyph, rounded up to whole bytes: 381 glyphs take 762 bits, so 96 bytes a row.
    const uint32_t rowBytes = (glyphCount * 2 + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * height, 0);
    for (uint32_t g = 0; g < glyphCount; ++g) {
        // The last field keeps only the low byte of the number: glyph 200 gets 200, glyph 380 gets
        // 124.
        glyphs[g] = Font::GlyphRecord{static_cast<uint16_t>(2 * g), 1, static_cast<uint8_t>(g)};
        const uint32_t bit = 2 * g;
        // Columns run from the lowest bit up: glyph 5 has bit 10, which is bit 2 of byte 1 in its
        // row.
        bits[size_t(g % height) * rowBytes + bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
    }
    Font font;
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_TRUE(font.Assign(height, std::move(glyphs), std::move(bits)));
    return font;
}

std::array<Font, FontCount> ThreeFonts()
{
    return {SyntheticFont(9), SyntheticFont(11), SyntheticFont(14)};
}

// A fonts.dat image around a raw unpacked body.
std::vector<uint8_t> FileAround(const std::vector<uint8_t>& body, uint16_t version = 1)
{
    MemoryStream out;
    out.Write("GFNT", 4, 1);
    out.WriteU16(version);
    PackDataBody(DataFileKind::Fonts, body.data(), static_cast<uint32_t>(body.size()), out);
    return std::vector<uint8_t>(out.Data(), out.Data() + out.Size());
}

// The unpacked body of a valid file, so that single fields can be damaged.
std::vector<uint8_t> BodyOf(const std::array<Font, FontCount>& fonts)
{
    std::vector<uint8_t> file = WriteFontsFile(fonts);
    MemoryStream unpacked;
    // The block starts behind six plain header bytes, four of magic and two of version.
    EXPECT_NE(UnpackDataBody(DataFileKind::Fonts, file.data() + 6, static_cast<uint32_t>(file.size() - 6), unpacked),
              0u);
    return std::vector<uint8_t>(unpacked.Data(), unpacked.Data() + unpacked.Size());
}

// Three runs of characters fill the glyph numbers without a gap: 0x20 to 0x7E gives 0 to 94, 0xC0
// to 0x17E gives 95 to 285, and 0x401 to 0x45F gives 286 to 380.
TEST(FontFile, CharacterMapRanges)
{
    EXPECT_EQ(FontGlyphOf(u' '), 0);
    EXPECT_EQ(FontGlyphOf(u'~'), 94);
    EXPECT_EQ(FontGlyphOf(0x00C0), 95);
    EXPECT_EQ(FontGlyphOf(0x017E), 285);
    EXPECT_EQ(FontGlyphOf(0x0401), 286);
    EXPECT_EQ(FontGlyphOf(0x045F), 380);
    for (char16_t none : {char16_t(0x1F), char16_t(0x7F), char16_t(0xA9), char16_t(0x017F), char16_t(0x0400),
                          char16_t(0x0460), char16_t(0xFFFF)})
        EXPECT_EQ(FontGlyphOf(none), -1) << int(none);
    for (uint32_t g = 0; g < FontGlyphCount; ++g)
        ASSERT_EQ(FontGlyphOf(FontCharacterOf(g)), int32_t(g));
}

TEST(FontFile, RoundTrip)
{
    const auto fonts = ThreeFonts();
    const std::vector<uint8_t> file = WriteFontsFile(fonts);
    ASSERT_GT(file.size(), 6u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "GFNT");
    EXPECT_EQ(file[4] | file[5] << 8, 1);

    std::array<Font, FontCount> read;
    ASSERT_TRUE(ReadFontsFile(file.data(), static_cast<uint32_t>(file.size()), read));
    for (uint32_t i = 0; i < FontCount; ++i) {
        EXPECT_EQ(read[i].Height(), fonts[i].Height());
        EXPECT_EQ(read[i].Bits(), fonts[i].Bits());
        ASSERT_EQ(read[i].GlyphCount(), FontGlyphCount);
        const Font::GlyphRecord& g = read[i].Glyphs()[200];
        // Glyph 200 starts at column 2 x 200, and its ink is in row 2 for heights 9 and 11 and in
        // row 4 for height 14.
        EXPECT_EQ(g.bitOffset, 400);
        EXPECT_EQ(g.reserved, 200) << "the reserved byte is kept";
        EXPECT_TRUE(read[i].Ink(g, 0, 200 % fonts[i].Height()));
        EXPECT_FALSE(read[i].Ink(g, 1, 200 % fonts[i].Height()));
        EXPECT_EQ(read[i].GlyphNumber(FontCharacterOf(200)), 200);
    }
}

TEST(FontFile, RejectsBadFilesAndLeavesTheFontsAlone)
{
    const auto fonts = ThreeFonts();
    const std::vector<uint8_t> good = WriteFontsFile(fonts);
    const std::vector<uint8_t> body = BodyOf(fonts);
    // Font 0's record: u32 count at 0, u8 height at 4, glyphs from 5, u16 size at 5 + 4 x 381.
    const size_t sizeAt = 5 + 4 * FontGlyphCount;

    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>(); }},
        {"header only", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 6); }},
        {"wrong magic",
         [&] {
             auto f = good;
             f[0] = 'X';
             return f;
         }},
        {"version 2",
         [&] {
             auto f = good;
             f[4] = 2;
             return f;
         }},
        {"truncated", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 3); }},
        {"bit flipped in the block",
         [&] {
             auto f = good;
             // Byte 12 is the first one behind the file header and the block's own six-byte head.
             f[12] ^= 0x10;
             return f;
         }},
        {"trailing bytes",
         [&] {
             auto f = good;
             f.push_back(0);
             return f;
         }},
        {"380 glyphs",
         [&] {
             auto b = body;
             // 381 is 0x17D, so this low byte makes the count 0x17C, or 380.
             b[0] = 0x7C;
             return FileAround(b);
         }},
        {"huge glyph count",
         [&] {
             auto b = body;
             // The count becomes 0x4000017D. At four bytes a record, a 32-bit product wraps to
             // 1524, the very size of 381 records, so the product alone cannot tell the two apart.
             b[3] = 0x40;
             return FileAround(b);
         }},
        {"height 0",
         [&] {
             auto b = body;
             b[4] = 0;
             return FileAround(b);
         }},
        {"row size not a multiple of the height",
         [&] {
             auto b = body;
             // Font 0 has 96 x 9 = 864 bytes of bits, and 863 does not divide into 9 rows.
             b[sizeAt] = static_cast<uint8_t>(b[sizeAt] - 1);
             return FileAround(b);
         }},
        {"glyph past its row",
         [&] {
             auto b = body;
             // The last glyph starts at column 760 of a 768-bit row, so 200 more columns run past
             // its end.
             b[5 + 4 * 380 + 2] = 200;
             return FileAround(b);
         }},
        {"third font cut short", [&] { return FileAround(std::vector<uint8_t>(body.begin(), body.end() - 1)); }},
        {"wrong version inside a good file", [&] { return FileAround(body, 0); }},
    };
    for (const Case& c : cases) {
        std::array<Font, FontCount> out = ThreeFonts();
        // No file here holds a font of height 7, so finding it afterwards shows that font 0 was
        // not replaced, even where only the third font is bad.
        out[0] = SyntheticFont(7);
        const std::vector<uint8_t> bad = c.make();
        EXPECT_FALSE(ReadFontsFile(bad.data(), static_cast<uint32_t>(bad.size()), out)) << c.what;
        EXPECT_EQ(out[0].Height(), 7) << c.what << ": nothing replaced";
    }
    std::array<Font, FontCount> out;
    // The control for the cases above: packing the body again does no harm, so the refusals come
    // from the damage.
    const auto again = FileAround(body);
    EXPECT_TRUE(ReadFontsFile(again.data(), static_cast<uint32_t>(again.size()), out)) << "the untouched body reads";
}

TEST(FontFile, WriterRefusesInvalidFonts)
{
    auto fonts = ThreeFonts();
    // Assign accepts 380 glyphs, so the exact count is the writer's rule and not the font's.
    fonts[1] = SyntheticFont(9, 380);
    EXPECT_TRUE(WriteFontsFile(fonts).empty()) << "the composer's fonts hold 381 glyphs";
    // Starts again from valid fonts, so that the empty one is the only reason to refuse.
    fonts = ThreeFonts();
    fonts[2] = Font();
    EXPECT_TRUE(WriteFontsFile(fonts).empty()) << "an empty font";
}

}  // namespace
