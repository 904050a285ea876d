/*
 * Checks how TextComposer measures, draws, wraps and truncates marked-up text, using test fonts
 * whose letters are solid blocks. That makes results countable: a font 1 letter is 4 x 6 ink
 * pixels, so Count(Ink) tells how many were drawn and FirstOf where the text began. The fixture
 * gives the composer its fonts and a sprite manager with one icon, then clears a 120 x 60 surface.
 * The widths in the tables are 2 plus the advances of characters and icons; colour and font codes
 * add nothing themselves.
 */
#include "game/media/TextComposer.h"

#include "game/media/Markup.h"
#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "tests/media/TextTestFonts.h"
#include "vuvoz/gfx/Surface.h"

#include "tests/media/SurfaceProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// These three, the icon's 0x07E0 and the 0xF000 of #FF00 all differ, so each colour can be counted
// by itself.
constexpr uint16_t Ink = 0xFFFF;
constexpr uint16_t Shadow = 0x0841;
constexpr uint16_t TextBg = 0x2104;

class TextComposerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        composer.SetFonts(TestFonts());
        // Sprite 0x05A3 (1443): a raw 6 x 4 icon in 0x07E0.
        SpriteBankWriter w;
        SpriteImage icon;
        icon.Resize(6, 4, 0x07E0);
        // Text names an icon by four hex digits, so #I05A3 finds this index in bank 0. The indexes
        // below it are empty records, which makes #I0000 an icon without pixels.
        w.Set(0x05A3, icon);
        const auto bank = w.Build();
        ASSERT_TRUE(sprites.LoadBankFromMemory(0, bank.data(), bank.size()));
        composer.SetSpriteManager(&sprites);
        surface.Create(Size{120, 60});
        Fill();
        plain = TextStyle(1, Ink, Shadow, TextDecoration::None);
    }
    void Fill() { FillSurface(surface, TextBg); }
    int Count(uint16_t c) const { return CountColour(surface, c); }
    // The first column and row holding a colour, or -1.
    Point FirstOf(uint16_t c) const
    {
        // Columns form the outer loop, so the result is the leftmost pixel and, within that
        // column, the topmost. For a solid letter that is its top-left corner.
        for (int32_t x = 0; x < surface.Width(); ++x)
            for (int32_t y = 0; y < surface.Height(); ++y)
                if (surface.At(x, y) == c)
                    return Point{x, y};
        return Point{-1, -1};
    }

    TextComposer composer;
    SpriteManager sprites;
    Surface surface;
    TextStyle plain;
};

// Font 1: letters 4 ink columns + 1 blank (advance 5), 'i' advance 2, space 2; height 6.
TEST_F(TextComposerTest, MeasureTable)
{
    struct Case {
        std::u16string text;
        int32_t width;
    };
    // The empty text shows the fixed 2, and "a b" adds 5 + 2 + 5 to it. Carriage returns add
    // nothing, while the two accented capitals in the last case count 5 each.
    const Case cases[] = {
        {u"", 2},
        {u"a", 7},
        {u"ab", 12},
        {u"a b", 14},
        {u"ii", 6},
        {u"#S0ab", 2 + 4 + 4},  // font 0: advance 4
        {u"a#S2b", 2 + 5 + 6},  // font 2 from the code on
        {u"#FF00ab", 12},  // colours do not change widths
        {u"a\u00A9b", 12},  // unmapped: 0
        {u"a\r\rb", 12},
        {u"#I05A3a", 2 + 6 + 5},  // icons count their width
        {u"#Qa", 2 + 5 + 5},  // the '#' is dropped, the Q is text
        {u"a #1", 2 + 5 + 2 + 5 + 5},  // before a digit the '#' is text
        {u"##FF00a", 2 + 5 + 5},  // the first '#' is text, the second starts a code
        {u"\u0401\u00C0", 12},
    };
    for (const Case& c : cases) {
        const Size s = composer.Measure(String(c.text.c_str()), plain);
        EXPECT_EQ(s.w, c.width) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(s.h, 6) << "the height of the style's font, whatever the codes";
    }
    TextStyle small = plain;
    small.font = 0;
    EXPECT_EQ(composer.Measure(String(u"a"), small), (Size{6, 5}));
    small.font = 9;
    EXPECT_EQ(composer.Measure(String(u"a"), small).h, 7) << "indexes past 2 take the last font";
}

TEST_F(TextComposerTest, DrawsPlainShadowAndOutline)
{
    // Without an align rect the point and the offset are added: (3, 2) + (1, 1) = (4, 3).
    composer.Draw(plain, surface, Point{3, 2}, String(u"a"), NullRect, 0, Point{1, 1});
    EXPECT_EQ(Count(Ink), 4 * 6);
    EXPECT_EQ(FirstOf(Ink), (Point{4, 3}));

    Fill();
    TextStyle shadowed(1, Ink, Shadow, TextDecoration::DropShadow);
    composer.Draw(shadowed, surface, Point{3, 2}, String(u"a"), NullRect, 0, Point{});
    EXPECT_EQ(Count(Ink), 24);
    // The shadow is the same block one pixel right and down. The ink covers 3 x 5 = 15 of its 24
    // pixels and leaves an L of 9, whose far corner is (7, 8).
    EXPECT_EQ(Count(Shadow), 4 + 6 - 1) << "the shadow shows right and below the ink";
    EXPECT_EQ(surface.At(7, 8), Shadow);

    Fill();
    TextStyle outlined(1, Ink, Shadow, TextDecoration::Outline);
    composer.Draw(outlined, surface, Point{3, 2}, String(u"a"), NullRect, 0, Point{});
    EXPECT_EQ(Count(Ink), 24);
    EXPECT_EQ(Count(Shadow), 6 * 8 - 24) << "a one-pixel ring around the block";
}

TEST_F(TextComposerTest, ColourAndAlphaCodesApplyFromTheirPlace)
{
    composer.Draw(plain, surface, Point{0, 0}, String(u"a#FF00a"), NullRect, 0, Point{});
    EXPECT_EQ(surface.At(0, 0), Ink);
    // A colour digit of 15 becomes red 30, not 31, so #FF00 gives 0xF000 rather than 0xF800. The
    // second letter starts at x = 5, the advance of the first.
    EXPECT_EQ(surface.At(5, 0), 0xF000);
    EXPECT_EQ(Count(0xF000), 24);

    Fill();
    composer.Draw(plain, surface, Point{0, 0}, String(u"#A80a"), NullRect, 0, Point{});
    EXPECT_EQ(surface.At(0, 0), Blend565(TextBg, Ink, 0x80)) << "alpha 0x80 mixes every pixel";

    Fill();
    composer.Draw(plain, surface, Point{0, 0}, String(u"#Qa"), NullRect, 0, Point{});
    EXPECT_EQ(Count(Ink), 48) << "the Q and the a are both drawn";
}

TEST_F(TextComposerTest, IconsDrawInlineAndAdvance)
{
    composer.Draw(plain, surface, Point{10, 10}, String(u"#I05A3a"), NullRect, 0, Point{});
    EXPECT_EQ(FirstOf(0x07E0), (Point{11, 12})) << "top-left at pen x + 1, line y + 2";
    EXPECT_EQ(FirstOf(Ink), (Point{16, 10})) << "the pen moved by the icon's width";
    // The icon covers columns 11 to 16, but the pen moves from 10 only to 16, so the letter drawn
    // there overwrites column 16, four pixels high.
    EXPECT_EQ(Count(0x07E0), 24 - 4) << "so the next glyph covers the icon's last column";

    Fill();
    composer.Draw(plain, surface, Point{0, 0}, String(u"#A80#I05A3"), NullRect, 0, Point{});
    EXPECT_EQ(Count(0x07E0), 24) << "raw icons are drawn opaque even when blended";

    Fill();
    composer.Draw(plain, surface, Point{0, 0}, String(u"#IFFFFa#I0000"), NullRect, 0, Point{});
    EXPECT_EQ(Count(Ink), 24) << "an icon id that names no sprite draws nothing and advances nothing";
    EXPECT_EQ(FirstOf(Ink), (Point{0, 0}));
}

TEST_F(TextComposerTest, AlignRectPlacesTheMeasuredBox)
{
    // "ab" measures 12 x 6; centred in (0, 0, 40, 20): (14, 7).
    composer.Draw(plain, surface, Point{90, 90}, String(u"ab"), Rect{0, 0, 40, 20}, 0, Point{});
    EXPECT_EQ(FirstOf(Ink), (Point{14, 7}));
    Fill();
    // Aligning gives x = 10 + 40 - 12 = 38 and y = 10 + 20 - 6 = 24; the offset (1, 0) is added
    // afterwards.
    composer.Draw(plain, surface, Point{}, String(u"ab"), Rect{10, 10, 40, 20}, AlignRight | AlignBottom, Point{1, 0});
    EXPECT_EQ(FirstOf(Ink), (Point{10 + 40 - 12 + 1, 10 + 20 - 6}));
    Fill();
    composer.Draw(plain, surface, Point{5, 6}, String(u"ab"), NullRect, AlignRight, Point{});
    EXPECT_EQ(FirstOf(Ink), (Point{5, 6})) << "no align rect: drawn at the point, flags unused";
}

TEST_F(TextComposerTest, DrawingClipsToTheSurface)
{
    composer.Draw(plain, surface, Point{-3, -2}, String(u"ab"), NullRect, 0, Point{});
    composer.Draw(plain, surface, Point{117, 57}, String(u"ab"), NullRect, 0, Point{});
    // The first text shows one column of its a and all four of its b, both cut to four rows. The
    // second shows a 3 x 3 corner of its a, and its b would start at x = 122, off the surface.
    EXPECT_EQ(Count(Ink), 1 * 4 + 4 * 4 + 3 * 3);
}

TEST_F(TextComposerTest, WrapsAtTheLastSpace)
{
    // "ab cd" is 2 + 10 + 2 + 10 = 24 wide; a rect of 23 breaks after the space.
    const String text(u"ab cd");
    // Each line takes 11 pixels, 5 more than the font's height, and the call returns the total for
    // all lines.
    EXPECT_EQ(composer.DrawWrapped(plain, surface, text, Rect{0, 0, 23, 40}), 22);
    // Line 1 "ab " (14 wide) is centred in 23: x = 11 - 7 = 4, y = 5 - 3 = 2; line 2 "cd" (12): x = 5, y = 13.
    EXPECT_EQ(FirstOf(Ink), (Point{4, 2}));
    EXPECT_EQ(surface.At(5, 13), Ink);
    EXPECT_EQ(surface.At(5, 12), TextBg);
    EXPECT_EQ(Count(Ink), 4 * 24);
    EXPECT_EQ(composer.DrawWrapped(plain, surface, text, Rect{0, 0, 24, 40}), 11) << "it fits exactly";
    // The width returned is the limit passed in, not the 14 of the longest line.
    EXPECT_EQ(composer.MeasureWrapped(text, 23, plain), (Size{23, 22}));
}

TEST_F(TextComposerTest, WrapHeights)
{
    struct Case {
        std::u16string text;
        int32_t width;
        int32_t height;
    };
    // Heights are lines times 11. A newline ends a line without opening another, so "ab\n" stays
    // at one. In 12, "abcdefgh" fits two letters a line, 2 + 5 + 5, which makes four lines. A line
    // takes at least one character even if it does not fit, or wrapping could never move on.
    const Case cases[] = {
        {u"", 50, 0},
        {u"ab", 50, 11},
        {u"ab\ncd", 50, 22},
        {u"ab\r\ncd", 50, 22},
        {u"ab\n", 50, 11},
        {u"ab\n\n", 50, 22},
        {u"\n", 50, 11},
        {u"abcdefgh", 12, 44},  // no space: the line breaks before the character that does not fit
        {u"abc", 3, 33},  // nothing fits: each character alone on its line
        {u"#FF00#S0abc", 3, 33},  // leading codes do not make an empty line
        {u"aa aa aa", 24, 22},
        // Each character measures the line again in the running style: after "#S0" all of "abcde"
        // counts at font 0 (2 + 5 x 4 = 22), so it fits in 22 although "abcd" alone was 22 at font 1.
        {u"abcd#S0e", 22, 11},
        {u"abcd#S0e", 21, 22},
        {u"ab#S2cd", 20, 22},  // "abc" at font 2 is 20; "d" goes on
        {u"#I05A3#I05A3ab", 24, 11},  // icons count: 2 + 6 + 6 + 10
        {u"#I05A3#I05A3ab", 23, 22},
        {u"ab #I05A3cd", 25, 22},  // 2 + 12 + 6 + 5 = 25 fits at "c"; "d" breaks after the space
        {u"ab\n#I05A3abc", 23, 22},  // the icon starts the second line: 2 + 6 + 15
        {u"ab\n#I05A3abc", 22, 33},
    };
    for (const Case& c : cases) {
        Fill();
        const String text(c.text.c_str());
        EXPECT_EQ(composer.DrawWrapped(plain, surface, text, Rect{0, 0, c.width, 60}), c.height)
            << std::string(c.text.begin(), c.text.end()) << " in " << c.width;
        // Measuring has to break lines exactly as drawing does, or text would not fit the height
        // measured for it.
        EXPECT_EQ(composer.MeasureWrapped(text, c.width, plain).h, c.height);
    }
    EXPECT_EQ(composer.MeasureWrapped(String(), 50, plain), (Size{0, 0}));
}

TEST_F(TextComposerTest, CrLfWrapsLikeLf)
{
    composer.DrawWrapped(plain, surface, String(u"ab\ncd ef"), Rect{0, 0, 30, 60});
    // The copy must have its own pixels: Fill and the second draw change the surface, and with a
    // shared buffer the loop would compare it with itself.
    const Surface lf = surface;
    Fill();
    composer.DrawWrapped(plain, surface, String(u"ab\r\ncd ef"), Rect{0, 0, 30, 60});
    for (uint32_t i = 0; i < surface.PixelCount(); ++i)
        ASSERT_EQ(surface.Pixels()[i], lf.Pixels()[i]);
}

TEST_F(TextComposerTest, WrappedLinesKeepTheCodesReadSoFar)
{
    // The whole text measures 24, so in 20 it breaks after the space. The code stands on the first
    // line only, so the second has to start with the style in force where the first ended.
    composer.DrawWrapped(plain, surface, String(u"#FF00ab cd"), Rect{0, 0, 20, 60});
    EXPECT_EQ(Count(Ink), 0);
    EXPECT_EQ(Count(0xF000), 4 * 24);
}

TEST_F(TextComposerTest, Truncate)
{
    const String text(u"abcdef");  // 32 wide; "..." is 2 + 3 x 5 = 17
    EXPECT_EQ(composer.TruncateToWidth(text, 32, plain), text);
    EXPECT_EQ(composer.TruncateToWidth(String(), 0, plain), String());
    // Prefix "ab" leaves 2 + 10 = 12: 17 + 12 = 29 <= 30.
    EXPECT_EQ(composer.TruncateToWidth(text, 30, plain), String(u"ab..."));
    // The prefix and the dots are measured separately and each brings its own fixed 2. So "a..."
    // needs 7 + 17 = 24, although as one text it measures 22, and a width of 23 gives an empty
    // string.
    EXPECT_EQ(composer.TruncateToWidth(text, 24, plain), String(u"a..."));
    EXPECT_EQ(composer.TruncateToWidth(text, 23, plain), String()) << "not even one character and the dots";
}

TEST_F(TextComposerTest, LoadsFontsFromTheDataFolder)
{
    const auto file = WriteFontsFile(TestFonts());
    ASSERT_FALSE(file.empty());
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp ? tmp : "/tmp") + "/";
    FILE* f = std::fopen((folder + "fonts.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    TextComposer fresh;
    EXPECT_EQ(fresh.GetFont(1).GlyphCount(), 0u);
    ASSERT_TRUE(fresh.LoadFonts(String(folder.c_str())));
    EXPECT_EQ(fresh.GetFont(2).Height(), 7);
    EXPECT_FALSE(fresh.LoadFonts(String("/nonexistent/folder/")));
    EXPECT_EQ(fresh.GetFont(2).Height(), 7) << "a failed load keeps the fonts";
    std::vector<uint8_t> bad = file;
    // Flipping the bits of one byte has to be noticed, and font 0 keeping its height of 5 shows
    // the loaded fonts stay.
    bad[10] ^= 0xFF;
    EXPECT_FALSE(fresh.LoadFontsFromMemory(bad.data(), static_cast<uint32_t>(bad.size())));
    EXPECT_EQ(fresh.GetFont(0).Height(), 5);
    std::remove((folder + "fonts.dat").c_str());

    EXPECT_EQ(fresh.DefaultStyle().font, 1);
    EXPECT_EQ(fresh.DefaultStyle().draw.colour, 0xFFFF);
    EXPECT_EQ(fresh.DefaultStyle().Decoration(), TextDecoration::DropShadow);
}

}  // namespace

namespace {

TEST_F(TextComposerTest, SecondColourCodeColoursTheShadow)
{
    const TextStyle shadowed(1, Ink, Shadow, TextDecoration::DropShadow);
    composer.Draw(shadowed, surface, Point{0, 0}, String(u"a#B0F0a"), NullRect, 0, Point{});
    // The letters cover x = 0 to 3 and 5 to 8 down to y = 5, so the corners of their shadows are
    // at (4, 6) and (9, 6).
    EXPECT_EQ(surface.At(4, 6), Shadow) << "the first letter's shadow";
    EXPECT_EQ(surface.At(9, 6), MarkupColour(0, 15, 0)) << "the second letter's shadow after the code";
}

TEST_F(TextComposerTest, FontCodeSwitchesGlyphsMidLine)
{
    composer.Draw(plain, surface, Point{0, 0}, String(u"a#S2a"), NullRect, 0, Point{});
    // Font 1 'a': 4 x 6 ink; font 2 'a' from x = 5: 5 x 7 ink.
    EXPECT_EQ(Count(Ink), 24 + 35);
    EXPECT_EQ(surface.At(9, 6), Ink);
    EXPECT_EQ(surface.At(4, 6), TextBg);
}

}  // namespace
