// The generated fonts.dat, loaded and drawn by the game's own composer: letters that a reader takes for
// one another must look apart in every face, and a sheet of every glyph on the game's backgrounds is
// written for the eye (ZV_TEST_DUMP_DIR, or harness-dumps).
#include "device/Headless.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/FontFile.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "tests/media/SurfaceProbe.h"
#include "tests/support/SampleMedia.h"
#include "vuvoz/gfx/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint16_t SheetPaper = 0x0000;
constexpr uint16_t GlyphInk = 0xFFFF;
// Two pictures that differ in fewer pixels than this, at their best overlap, are one picture to a reader.
constexpr int32_t FewestDifferingPixels = 3;

// The ink of a text drawn plainly with the pen at (8, 0).
struct InkPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> ink;
    bool At(int32_t x, int32_t y) const
    {
        return x >= 0 && x < width && y >= 0 && y < height && ink[size_t(y) * width + x] != 0;
    }
};

InkPicture DrawInk(int32_t face, const std::u16string& text)
{
    const int32_t height = TheTextComposer.GetFont(face).Height();
    Surface surface;
    surface.Create(Size{64, height});
    FillSurface(surface, SheetPaper);
    DrawStyle style;
    style.colour = GlyphInk;
    TheTextComposer.GetFont(face).DrawText(surface, Point{8, 0}, style, String(text.c_str()), Point{});
    InkPicture picture{64, height, std::vector<uint8_t>(size_t(64) * height, 0)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < 64; ++x)
            picture.ink[size_t(y) * 64 + x] = surface.At(x, y) == GlyphInk ? 1 : 0;
    return picture;
}

// The fewest pixels in which the two pictures differ when one is moved sideways by up to two columns.
int32_t InkDifference(const InkPicture& a, const InkPicture& b)
{
    int32_t fewest = INT32_MAX;
    for (int32_t shift = -2; shift <= 2; ++shift) {
        int32_t differing = 0;
        for (int32_t y = 0; y < a.height; ++y)
            for (int32_t x = 0; x < a.width; ++x)
                differing += a.At(x, y) != b.At(x + shift, y);
        fewest = std::min(fewest, differing);
    }
    return fewest;
}

int32_t GlyphInkCount(const InkPicture& picture)
{
    return static_cast<int32_t>(std::count(picture.ink.begin(), picture.ink.end(), uint8_t{1}));
}

// The letters a reader mistakes for one another when the strokes that tell them apart are lost.
const std::vector<std::vector<std::u16string>> ConfusedLetters = {
    {u"v", u"r", u"y"},
    {u"G", u"O", u"C", u"Q"},
    {u"a", u"o", u"e", u"c"},
    {u"x", u"c", u"k"},
    {u"n", u"h", u"u"},
    {u"l", u"I", u"1", u"i"},
    {u"0", u"O", u"D"},
    {u"5", u"S"},
    {u"8", u"B"},
    {u"rn", u"m"},
};

class FontLegibility : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSampleSpritesAndFonts()); }
};

TEST_F(FontLegibility, LettersAReaderConfusesLookApartInEveryFace)
{
    for (int32_t face = 0; face < int32_t(FontCount); ++face) {
        for (const std::vector<std::u16string>& group : ConfusedLetters) {
            for (size_t i = 0; i < group.size(); ++i) {
                for (size_t j = i + 1; j < group.size(); ++j) {
                    const InkPicture a = DrawInk(face, group[i]), b = DrawInk(face, group[j]);
                    ASSERT_GT(GlyphInkCount(a), 0);
                    ASSERT_GT(GlyphInkCount(b), 0);
                    EXPECT_GE(InkDifference(a, b), FewestDifferingPixels)
                        << "face " << face << ": " << std::string(group[i].begin(), group[i].end()) << " and "
                        << std::string(group[j].begin(), group[j].end());
                }
            }
        }
    }
}

// The number of runs of inked columns in a picture: strokes with a blank column between them.
int32_t InkedColumnRuns(const InkPicture& picture)
{
    int32_t runs = 0;
    bool inRun = false;
    for (int32_t x = 0; x < picture.width; ++x) {
        bool inked = false;
        for (int32_t y = 0; y < picture.height; ++y)
            inked = inked || picture.At(x, y);
        runs += inked && !inRun ? 1 : 0;
        inRun = inked;
    }
    return runs;
}

// Upright strokes side by side keep a blank column between them, so that "il" never reads as one thick
// stroke ("Battlefild" as "Battlefld").
TEST_F(FontLegibility, NeighbouringStrokesStayApartInEveryFace)
{
    for (int32_t face = 0; face < int32_t(FontCount); ++face)
        for (const char16_t* pair :
             {u"il", u"li", u"ll", u"ii", u"Il", u"lI", u"II", u"1l", u"l1", u"11", u"rl", u"lr"})
            EXPECT_EQ(InkedColumnRuns(DrawInk(face, pair)), 2)
                << "face " << face << ": " << std::string(pair, pair + 2);
}

// The measure of the test itself: a glyph against itself, and the small face's l against a copy with
// one pixel more, are alike.
TEST_F(FontLegibility, APictureAndAPixelMoreAreAlike)
{
    const InkPicture l = DrawInk(0, u"l");
    EXPECT_EQ(InkDifference(l, l), 0);
    InkPicture more = l;
    for (size_t k = 0; k < more.ink.size(); ++k)
        if (!more.ink[k]) {
            more.ink[k] = 1;
            break;
        }
    EXPECT_LT(InkDifference(l, more), FewestDifferingPixels);
    EXPECT_GE(InkDifference(DrawInk(0, u"l"), DrawInk(0, u"m")), FewestDifferingPixels);
}

TEST_F(FontLegibility, TheSmallFaceKeepsItsRowsAndTabularFigures)
{
    const Font& small = TheTextComposer.GetFont(0);
    EXPECT_EQ(small.Height(), 10);
    const int32_t figure = small.GlyphAdvance(u'0');
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        EXPECT_EQ(small.GlyphAdvance(digit), figure) << char(digit);
    EXPECT_LE(figure, 5) << "five figures stand in the 25 columns laid out for them";
    // Every letter, figure and sign of printable ASCII has ink that stays inside the font's rows.
    for (char16_t ch = u'!'; ch <= u'~'; ++ch)
        EXPECT_GT(GlyphInkCount(DrawInk(0, std::u16string(1, ch))), 0) << char(ch);
}

// Every glyph of a face in rows of 32, drawn as the game draws body text, on a dialog's background.
void DrawSheet(Surface& sheet, int32_t face, int32_t top)
{
    const int32_t pitch = TheTextComposer.GetFont(face).Height() + 3;
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        // Glyph by glyph, as the composer draws them, so that '#' is a glyph and not mark-up.
        const Font& font = TheTextComposer.GetFont(face);
        const Point at{12 + int32_t(g % 32) * 12, top + int32_t(g / 32) * pitch};
        const TextStyle& style = TextStylePreset::SmallBody;
        font.DrawGlyph(FontCharacterOf(g), sheet, at, style.draw, GlyphDrawMode::DropShadow);
        font.DrawGlyph(FontCharacterOf(g), sheet, at, style.draw, GlyphDrawMode::Plain);
    }
}

TEST_F(FontLegibility, ASheetOfEveryGlyphOfEachFaceIsWritten)
{
    Surface sheet;
    sheet.Create(Size{408, 660});
    DrawDialogBackground(sheet, Rect{0, 0, 408, 660}, -1, true);
    int32_t top = 12;
    for (int32_t face = 0; face < int32_t(FontCount); ++face) {
        DrawSheet(sheet, face, top);
        top += 12 * (TheTextComposer.GetFont(face).Height() + 3) + 8;
    }
    // Words that the letters of a face make, in the small body style.
    for (const char16_t* line : {u"Corvin leads a Pack of Goblins to Growth: Available, Level, Expert.",
                                 u"Heroes have been met in a land of every kind; 0123456789 OQDCG 5S 8B rn m"}) {
        TheTextComposer.Draw(TextStylePreset::SmallBody, sheet, Point{12, top}, String(line), NullRect, 0, Point{});
        top += 12;
    }
    device::headless::Picture picture{sheet.Width(), sheet.Height(), {}};
    picture.pixels.assign(sheet.Pixels(), sheet.Pixels() + sheet.PixelCount());
    const char* folder = std::getenv("ZV_TEST_DUMP_DIR");
    std::filesystem::path path = folder != nullptr && *folder != 0 ? folder : "harness-dumps";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    EXPECT_TRUE(device::headless::WritePng(picture, (path / "FontLegibility-sheet.png").string()));
}

}  // namespace
