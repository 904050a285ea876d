// The bitmap font: reading and writing font records, glyph drawing in each mode, and untrusted records.
#include "tests/vuvoz/gfx/DrawTestSupport.h"

#include "vuvoz/gfx/Font.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace drawtest;

namespace {

// The two-glyph record: height 2, rows one byte long (0x05, 0x02); glyph 0 two columns, glyph 1 one.
const std::vector<uint8_t> TwoGlyphRecord = {
    0x02, 0x00, 0x00, 0x00,  // glyph count
    0x02,  // height
    0x00, 0x00, 0x01, 0x00,  // glyph 0: offset 0, last column 1
    0x02, 0x00, 0x00, 0x07,  // glyph 1: offset 2, last column 0, reserved 7
    0x02, 0x00,  // bitmap bytes
    0x05, 0x02,
};

// Loads with flags 0, which later checks rely on to see that a refused load did not store its own
// flags. The stream belongs to the caller so that its position can be checked afterwards.
bool LoadFrom(Font& font, const std::vector<uint8_t>& bytes, MemoryStream& stream)
{
    stream.Attach(bytes.data(), uint32_t(bytes.size()));
    return font.Load(stream, 0);
}

// A font of 381 glyphs, glyph g being (g % 7) + 1 columns wide and, with height rows, one ink column at its
// left edge.
Font MakeFullFont(int32_t height)
{
    // The 381 glyphs fill the character map: 95 from the space to '~', 191 from U+00C0 to U+017E
    // and 95 from U+0401 to U+045F.
    std::vector<Font::GlyphRecord> glyphs;
    uint32_t offset = 0;
    for (int g = 0; g < 381; ++g) {
        const uint8_t last = uint8_t(g % 7);
        glyphs.push_back({uint16_t(offset), last, 0});
        // Glyphs lie side by side in one long row, so each starts where the last one's columns
        // end: 0, 1, 3, 6, 10. The total is 1518 columns, which still fits the 16-bit offset.
        offset += last + 1u;
    }
    // Rounds up to whole bytes: (1518 + 7) / 8 is 190 bytes, or 1520 bits.
    const uint32_t rowBytes = (offset + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * size_t(height), 0);
    // Bits count from the low end of each byte. Glyph 4, at offset 10, gets bit 2 of byte 1 in
    // each row.
    for (int r = 0; r < height; ++r)
        for (const Font::GlyphRecord& g : glyphs)
            bits[size_t(r) * rowBytes + g.bitOffset / 8] |= uint8_t(1u << (g.bitOffset % 8));
    Font font;
    // EXPECT is used because a fatal ASSERT returns without a value, which does not compile in a
    // function returning a Font.
    EXPECT_TRUE(font.Assign(height, glyphs, bits));
    return font;
}

}  // namespace

TEST(Font, ReadsTheRecordAndFindsTheInk)
{
    Font font;
    MemoryStream stream;
    ASSERT_TRUE(LoadFrom(font, TwoGlyphRecord, stream));
    // The load must stop exactly at the record's end, since another font may follow in the same
    // stream.
    EXPECT_EQ(stream.Position(), TwoGlyphRecord.size());
    EXPECT_EQ(font.Height(), 2);
    ASSERT_EQ(font.GlyphCount(), 2u);
    EXPECT_EQ(font.Glyphs()[1].reserved, 7);
    const Font::GlyphRecord& g0 = font.Glyphs()[0];
    const Font::GlyphRecord& g1 = font.Glyphs()[1];
    // Row 0 is 0x05, bits 0 and 2, and row 1 is 0x02, bit 1. Glyph 0 owns bits 0 and 1, which
    // makes a diagonal; glyph 1 starts at bit 2 and has ink in its top row only.
    EXPECT_TRUE(font.Ink(g0, 0, 0));
    EXPECT_FALSE(font.Ink(g0, 1, 0));
    EXPECT_FALSE(font.Ink(g0, 0, 1));
    EXPECT_TRUE(font.Ink(g0, 1, 1));
    EXPECT_TRUE(font.Ink(g1, 0, 0));
    EXPECT_FALSE(font.Ink(g1, 0, 1));

    // '!' is glyph 1: drawn at (3, 2) it inks one pixel and advances 1.
    Surface s = MakeSurface(8, 6, Black);
    DrawStyle style;
    EXPECT_EQ(font.DrawGlyph(u'!', s, Point{3, 2}, style, GlyphDrawMode::Plain), 1);
    EXPECT_EQ(PixelsNot(s, Black), (std::set<std::pair<int, int>>{{3, 2}}));
}

TEST(Font, ReadsFontsOneAfterAnother)
{
    std::vector<uint8_t> two = TwoGlyphRecord;
    two.insert(two.end(), TwoGlyphRecord.begin(), TwoGlyphRecord.end());
    // Byte 4 of a record is its height. The two bitmap bytes then form a single row, so the row
    // length becomes 2 / 1 = 2 bytes, where the first font has 2 / 2 = 1.
    two[TwoGlyphRecord.size() + 4] = 1;  // the second font one row high
    MemoryStream stream;
    stream.Attach(two.data(), uint32_t(two.size()));
    Font a, b;
    ASSERT_TRUE(a.Load(stream, 0x11));
    ASSERT_TRUE(b.Load(stream, 0x22));
    EXPECT_EQ(stream.Position(), two.size());
    EXPECT_EQ(a.Height(), 2);
    EXPECT_EQ(b.Height(), 1);
    // The flags come from the caller's argument and are no part of the record.
    EXPECT_EQ(a.Flags(), 0x11u);
    EXPECT_EQ(b.RowBytes(), 2u);
}

TEST(Font, WriteGivesBackTheRecord)
{
    Font font;
    MemoryStream in;
    ASSERT_TRUE(LoadFrom(font, TwoGlyphRecord, in));
    MemoryStream out;
    ASSERT_TRUE(font.Write(out));
    // The size is asserted first, so a short result stops here. The comparison then covers the
    // reserved 7 as well, which has to survive loading and writing.
    ASSERT_EQ(out.Size(), TwoGlyphRecord.size());
    EXPECT_EQ(std::vector<uint8_t>(out.Data(), out.Data() + out.Size()), TwoGlyphRecord);
}

TEST(Font, RefusesBadRecordsAndKeepsWhatItHad)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Ten bytes end one byte into glyph 1's record, which starts at byte 9.
    std::vector<uint8_t> cutInRecords(TwoGlyphRecord.begin(), TwoGlyphRecord.begin() + 10);
    std::vector<uint8_t> cutInBitmap(TwoGlyphRecord.begin(), TwoGlyphRecord.end() - 1);
    std::vector<uint8_t> heightZero = TwoGlyphRecord;
    heightZero[4] = 0;
    std::vector<uint8_t> pastTheRow = TwoGlyphRecord;
    pastTheRow[7] = 8;  // glyph 0 nine columns wide in an eight-bit row
    std::vector<uint8_t> offsetPastTheRow = TwoGlyphRecord;
    // Glyph 1 is one column wide, but its bit 8 is the first one past a row holding bits 0 to 7.
    offsetPastTheRow[9] = 8;
    std::vector<uint8_t> hugeCount = TwoGlyphRecord;
    // The count becomes 0x40000002. At four bytes a glyph, that is 4294967304, which wraps to 8 in
    // 32 bits, just the size of the two real records. A size check in 32 bits would therefore let
    // it through.
    hugeCount[3] = 0x40;  // a billion glyphs in 17 bytes
    std::vector<uint8_t> tooTall = TwoGlyphRecord;
    tooTall[4] = 3;  // two bitmap bytes give three rows of nothing
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", {0x02, 0x00, 0x00}},
        {"cut in the glyph records", cutInRecords},
        {"cut in the bitmap", cutInBitmap},
        {"height 0", heightZero},
        {"glyph past its row", pastTheRow},
        {"offset past its row", offsetPastTheRow},
        {"huge glyph count", hugeCount},
        {"rows of no bytes", tooTall},
    };
    for (const Case& c : cases) {
        Font font;
        MemoryStream good;
        // Each case starts from a font that loaded well, since only then can the test tell an
        // untouched font from one that was cleared or half replaced.
        ASSERT_TRUE(LoadFrom(font, TwoGlyphRecord, good));
        MemoryStream stream;
        stream.Attach(c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_FALSE(font.Load(stream, 5)) << c.what;
        // A refused load puts the stream back where the record began, not where reading failed.
        EXPECT_EQ(stream.Position(), 0u) << c.what;
        EXPECT_EQ(font.Height(), 2) << c.what << ": the old font stays";
        EXPECT_EQ(font.GlyphCount(), 2u) << c.what;
        EXPECT_EQ(font.Flags(), 0u) << c.what;
    }
}

TEST(Font, CharacterMapRanges)
{
    const Font font = MakeFullFont(3);
    struct Case {
        char16_t ch;
        uint16_t glyph;
    };
    // The cases sit on both sides of each range's ends. The ranges are numbered without gaps: '~'
    // is 94 and U+00C0 is 95, U+017E is 285 and U+0401 is 286.
    const Case cases[] = {
        {u' ', 0},
        {u'~', 94},
        {u'\u007F', Font::NoGlyph},
        {u'\u00BF', Font::NoGlyph},
        {u'\u00C0', 95},
        {u'\u017E', 285},
        {u'\u017F', Font::NoGlyph},
        {u'\u0400', Font::NoGlyph},
        {u'\u0401', 286},
        {u'\u045F', 380},
        {u'\u0460', Font::NoGlyph},
        {u'\u04FF', Font::NoGlyph},
        {u'\u0500', Font::NoGlyph},
        {u'\uFFFF', Font::NoGlyph},
        {u'\n', Font::NoGlyph},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.GlyphNumber(c.ch), c.glyph) << int(c.ch);
        // A glyph advances by its last column plus one: glyph 285 has 285 % 7 = 5, so it advances
        // 6. A character without a glyph advances 0.
        EXPECT_EQ(font.GlyphAdvance(c.ch), c.glyph == Font::NoGlyph ? 0 : (c.glyph % 7) + 1) << int(c.ch);
    }
}

TEST(Font, CharactersWithoutAGlyphDrawNothing)
{
    Font font;
    MemoryStream stream;
    ASSERT_TRUE(LoadFrom(font, TwoGlyphRecord, stream));  // only glyphs 0 and 1
    DrawStyle style;
    // The first three have glyph numbers (33, 95 and 286), but this font holds two glyphs; the
    // others have no number at all. Both kinds must give 0 and draw nothing.
    for (char16_t ch : {u'A', u'\u00C0', u'\u0401', u'\u0500', u'\uFFFF', u'\t'}) {
        Surface s = MakeSurface(8, 8, Black);
        for (GlyphDrawMode mode : {GlyphDrawMode::Plain, GlyphDrawMode::DropShadow, GlyphDrawMode::Outline})
            EXPECT_EQ(font.DrawGlyph(ch, s, Point{2, 2}, style, mode), 0) << int(ch);
        EXPECT_EQ(CountNot(s, Black), 0) << int(ch);
        EXPECT_EQ(font.GlyphAdvance(ch), 0);
    }
}

TEST(Font, SpaceDrawsNothingAndAdvancesByItsGlyph)
{
    Font font;
    MemoryStream stream;
    ASSERT_TRUE(LoadFrom(font, TwoGlyphRecord, stream));
    Surface s = MakeSurface(8, 8, Black);
    // Glyph 0 does have ink in this record, so an empty surface shows that the space is skipped
    // for being a space, while its width of 2 still counts.
    EXPECT_EQ(font.DrawGlyph(u' ', s, Point{0, 0}, DrawStyle{}, GlyphDrawMode::Plain), 2);
    EXPECT_EQ(CountNot(s, Black), 0);
}

TEST(Font, ModesColoursAndAlpha)
{
    const uint16_t ink = 0x07E0, second = 0x001F;
    DrawStyle style;
    style.colour = ink;
    style.secondColour = second;
    using Pixels = std::set<std::pair<int, int>>;

    // A font whose '!' has the diagonal shape of the record's glyph 0 (glyph 0 itself is the space).
    Font shape;
    // Both glyphs point at the same bits, so '!' can draw the shape that the space never shows.
    ASSERT_TRUE(shape.Assign(2, {{0, 1, 0}, {0, 1, 0}}, {0x01, 0x02}));
    Surface p = MakeSurface(8, 8, Black);
    EXPECT_EQ(shape.DrawGlyph(u'!', p, Point{2, 2}, style, GlyphDrawMode::Plain), 2);
    EXPECT_EQ(PixelsNot(p, Black), (Pixels{{2, 2}, {3, 3}}));
    EXPECT_EQ(p.At(2, 2), ink);

    Surface shadow = MakeSurface(8, 8, Black);
    // The shadow is the glyph moved by (1, 1) in the second colour. (2, 2) stays black, so this
    // mode does not draw the glyph itself.
    shape.DrawGlyph(u'!', shadow, Point{2, 2}, style, GlyphDrawMode::DropShadow);
    EXPECT_EQ(PixelsNot(shadow, Black), (Pixels{{3, 3}, {4, 4}}));
    EXPECT_EQ(shadow.At(4, 4), second);

    Surface outline = MakeSurface(8, 8, Black);
    shape.DrawGlyph(u'!', outline, Point{2, 2}, style, GlyphDrawMode::Outline);
    // Each ink pixel becomes a 3 by 3 block around itself: columns and rows 1 to 3 for (2, 2), and
    // 2 to 4 for (3, 3). Together they fill a 4 by 4 square except for two opposite corners.
    Pixels block;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x)
            if (!((x == 4 && y == 1) || (x == 1 && y == 4)))
                block.insert({x, y});
    EXPECT_EQ(PixelsNot(outline, Black), block);
    EXPECT_EQ(outline.At(3, 3), second);

    DrawStyle half = style;
    half.alpha = 128;
    Surface blended = MakeSurface(8, 8, White);
    shape.DrawGlyph(u'!', blended, Point{2, 2}, half, GlyphDrawMode::Plain);
    EXPECT_EQ(blended.At(2, 2), Blend565(White, ink, 128));
    EXPECT_EQ(blended.At(2, 3), White);

    Surface blendedOutline = MakeSurface(8, 8, Black);
    shape.DrawGlyph(u'!', blendedOutline, Point{2, 2}, half, GlyphDrawMode::Outline);
    // The blocks are rect fills, stepped toward the colour: (1, 1) lies in one block (0 + 31 / 2), (2, 2) in
    // both (15 + 16 / 2).
    EXPECT_EQ(blendedOutline.At(1, 1), MakeRgb565(0, 0, 15));
    EXPECT_EQ(blendedOutline.At(2, 2), MakeRgb565(0, 0, 23));
}

TEST(Font, GradientRowsKeepTheLastRampColour)
{
    const Font font = MakeFullFont(10);
    const uint16_t ramp[] = {0x1111, 0x2222};
    DrawStyle style;
    style.gradient = 1;
    style.ramp = ColourRamp{ramp, 2};
    // This colour is not in the ramp, so a row that fell back to it would fail the checks below.
    style.colour = 0x3333;
    Surface s = MakeSurface(8, 12, Black);
    font.DrawGlyph(u'!', s, Point{0, 1}, style, GlyphDrawMode::Plain);
    EXPECT_EQ(s.At(0, 1), 0x1111);
    // The ramp is indexed by the glyph's own row, not by the surface's, so its first colour lands
    // on surface row 1. Rows 1 to 9 run past its two entries and keep the last.
    for (int row = 1; row < 10; ++row)
        EXPECT_EQ(s.At(0, 1 + row), 0x2222) << row;
    EXPECT_EQ(s.At(0, 11), Black);

    // An empty ramp has no last colour to keep, and gives 0.
    EXPECT_EQ(GradientColourAt(ColourRamp{}, 3), 0);
    EXPECT_EQ(GradientColourAt(ColourRamp{ramp, 2}, 0), 0x1111);
    EXPECT_EQ(GradientColourAt(ColourRamp{ramp, 2}, 500), 0x2222);
}

TEST(Font, GlyphsPartlyOutsideDrawTheirVisiblePixels)
{
    const Font font = MakeFullFont(4);
    DrawStyle style;
    // '\u00C0' is glyph 95, five columns wide, ink in its left column.
    ASSERT_EQ(font.GlyphAdvance(u'\u00C0'), 5);
    struct Case {
        Point at;
        int ink;
    };
    // The glyph is four rows high: at y -2, two of its rows are visible. At (7, 5) only the corner
    // pixel is, and at x -1 the ink column is cut off though other columns remain. At the int32_t
    // limits, adding a row or column to the position must not wrap onto the surface.
    const Case cases[] = {
        {{0, -2}, 2}, {{-1, 0}, 0}, {{7, 5}, 1}, {{8, 0}, 0}, {{INT32_MAX, INT32_MAX}, 0}, {{INT32_MIN, INT32_MIN}, 0}};
    for (const Case& c : cases) {
        for (GlyphDrawMode mode : {GlyphDrawMode::Plain, GlyphDrawMode::DropShadow, GlyphDrawMode::Outline}) {
            Surface s = MakeSurface(8, 6, Black);
            // The advance stays 5 even when nothing is visible, so text that starts outside still
            // places its later glyphs correctly.
            EXPECT_EQ(font.DrawGlyph(u'\u00C0', s, c.at, style, mode), 5);
            // Only Plain has a count to check, since the other modes put pixels beside the ink: at
            // x -1 the shadow falls in column 0.
            if (mode == GlyphDrawMode::Plain) {
                EXPECT_EQ(CountNot(s, Black), c.ink) << c.at.x << ", " << c.at.y;
            }
        }
    }
}

TEST(Font, DrawTextAdvancesGlyphByGlyph)
{
    const Font font = MakeFullFont(2);
    DrawStyle style;
    Surface s = MakeSurface(40, 6, Black);
    // '!' glyph 1 (2 wide), '"' glyph 2 (3 wide), '#' glyph 3 (4 wide): ink at x 1, 3 and 6 after the offset.
    font.DrawText(s, Point{0, 1}, style, String(u"!\"#"), Point{1, 1});
    EXPECT_EQ(PixelsNot(s, Black), (std::set<std::pair<int, int>>{{1, 2}, {1, 3}, {3, 2}, {3, 3}, {6, 2}, {6, 3}}));
}
