// The words of an army grid seen from afar ("Several", "Throng") stay inside their own cells, in the
// generated small face, so that two neighbouring stacks never read as one word.
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "tests/media/SurfaceProbe.h"
#include "tests/support/SampleMedia.h"
#include "vuvoz/gfx/Surface.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

constexpr uint16_t WordsGround = 0x1234;
constexpr uint16_t WordInk = 0xC618;
constexpr Size WordCell{30, 32};
constexpr Point WordGridAt{10, 4};

// Cell i of the grid as DrawArmyGrid places it.
Rect GridCellOf(int32_t i)
{
    const bool firstRow = i < 3;
    const int32_t column = firstRow ? i : i - 3;
    return Rect{WordGridAt.x + (firstRow ? 15 : 0) + 31 * column, WordGridAt.y + (firstRow ? 0 : WordCell.h + 1),
                WordCell.w, WordCell.h};
}

bool InsideCell(const Rect& rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

struct WordsCase {
    const char* name;
    int32_t counts[7];  // one count word a cell
};

// Few 1, Several 5, Pack 10, Lots 20, Horde 50, Throng 100, Swarm 250, Legion 500.
const WordsCase WordsCases[] = {
    {"the widest words side by side", {5, 100, 5, 100, 5, 100, 5}},
    {"every word", {1, 5, 10, 20, 50, 100, 250}},
    {"legions and several", {500, 5, 500, 5, 500, 5, 500}},
};

class ArmyCellWords : public ::testing::TestWithParam<WordsCase> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSampleSpritesAndFonts()); }
};

TEST_P(ArmyCellWords, NoWordCrossesItsCell)
{
    Surface surface;
    surface.Create(Size{120, 80});
    FillSurface(surface, WordsGround);
    ArmyCellStack stacks[7];
    for (int32_t i = 0; i < 7; ++i)
        stacks[i] = ArmyCellStack{i, GetParam().counts[i]};
    DrawArmyGrid(surface, WordGridAt, WordCell, stacks, 1);

    for (int32_t i = 0; i < 7; ++i) {
        const Rect cell = GridCellOf(i);
        const Rect band{cell.x, cell.y + cell.h - 11, cell.w, 11};
        int32_t inkInBand = 0;
        for (int32_t y = band.y; y < band.y + band.h; ++y)
            for (int32_t x = band.x; x < band.x + band.w; ++x)
                inkInBand += surface.At(x, y) == WordInk;
        EXPECT_GT(inkInBand, 8) << GetParam().name << ": cell " << i << " shows its word";
    }
    // Nothing but the cells is drawn: the gaps between them and the ground around them stay bare.
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            bool inCell = false;
            for (int32_t i = 0; i < 7; ++i)
                inCell = inCell || InsideCell(GridCellOf(i), x, y);
            if (!inCell) {
                ASSERT_EQ(surface.At(x, y), WordsGround) << GetParam().name << ": ink at " << x << ", " << y;
            }
        }
    }
}

void PrintTo(const WordsCase& words, std::ostream* out)
{
    *out << words.name;
}

INSTANTIATE_TEST_SUITE_P(Words, ArmyCellWords, ::testing::ValuesIn(WordsCases));

int32_t WordInkCount(const Surface& surface)
{
    return CountColour(surface, WordInk);
}

// A word that fits is drawn whole; one that does not is cut, and still shows its first letters.
TEST(ArmyCellWordsCut, AWordThatFitsStandsWholeAndOneThatDoesNotIsCut)
{
    ASSERT_TRUE(LoadSampleSpritesAndFonts());
    const TextStyle style(0, WordInk, 0, TextDecoration::DropShadow);
    for (const auto& [count, word, fits] : {std::tuple{500, u"Legion", true}, std::tuple{5, u"Several", false}}) {
        Surface cell;
        // Room on both sides, so that a word running out of its cell is drawn there, not clipped.
        cell.Create(Size{WordCell.w + 40, WordCell.h});
        FillSurface(cell, WordsGround);
        DrawArmyCell(cell, Rect{20, 0, WordCell.w, WordCell.h}, 0, count, 1);
        Surface alone;
        alone.Create(Size{80, 11});
        FillSurface(alone, WordsGround);
        TheTextComposer.Draw(style, alone, Point{0, 0}, String(word), NullRect, 0, Point{});
        EXPECT_EQ(TheTextComposer.Measure(String(word), style).w <= WordCell.w, fits)
            << "the face's measure of the word";
        if (fits)
            EXPECT_EQ(WordInkCount(cell), WordInkCount(alone)) << "whole";
        else
            EXPECT_LT(WordInkCount(cell), WordInkCount(alone)) << "cut";
        EXPECT_GT(WordInkCount(cell), 0);
    }
}

}  // namespace
