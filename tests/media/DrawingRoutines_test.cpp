/*
 * Tests the routines that draw frames, buttons, bars, dialogs, portraits and army slots by reading
 * single pixels back and counting colours. The sprites come from a small bank built in memory,
 * coloured so that a pixel's value tells which sprite was drawn there and often which part of it.
 * The fixture loads that bank into slot 0 of the shared sprite manager and paints the surface with
 * one background colour; tests repaint it between cases, and untouched pixels are found by that
 * colour. Tests that load a further bank free it themselves.
 */
#include "game/media/DrawingRoutines.h"

#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "tests/media/TextTestFonts.h"
#include "vuvoz/gfx/PixelFormat.h"
#include "vuvoz/gfx/Surface.h"

#include "tests/media/SurfaceProbe.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Bg = 0x4208;
constexpr uint16_t TileColour = 0x1234;
constexpr uint16_t LitTileColour = 0x7BEF;

// The factor 0x0800 is one step of the red channel, so the nine pieces have red 1 to 9 and leave
// the low bits free for the face number; Piece(1, 1) is 0x2800.
uint16_t Piece(int32_t px, int32_t py)
{
    return static_cast<uint16_t>(0x0800 * (1 + px + 3 * py));
}
// Halves the three channels at once. The mask clears the bits that the shift pushes into the
// channel below: 0x4208 becomes 0x2104.
uint16_t Half(uint16_t c)
{
    return static_cast<uint16_t>((c >> 1) & 0x7BEF);
}
uint16_t ThreeQuarters(uint16_t c)
{
    return static_cast<uint16_t>(Half(c) + ((Half(c) >> 1) & 0x7BEF));
}
// Runs the real row blend on a single pixel, so expected values carry its rounding. The tests that
// use it check place, colour and strength, not the blend itself.
uint16_t Step(uint16_t d, uint16_t s, uint32_t a)
{
    uint16_t p = d;
    BlendRow565(&p, s, a, 1);
    return p;
}

// A bank holding the sprites the routines draw: tiles, a nine-slice button face whose nine 3 x 3 pieces
// each have their own colour, frame pieces, icons, marks and portraits.
std::vector<uint8_t> RoutineBank()
{
    SpriteBankWriter w;
    auto raw = [&](uint32_t index, uint16_t width, uint16_t height, uint16_t colour, int16_t ax = 0, int16_t ay = 0) {
        SpriteImage s;
        s.Resize(width, height, colour);
        s.anchorX = ax;
        s.anchorY = ay;
        w.Set(index, s);
    };
    raw(1, 4, 4, TileColour);
    raw(2, 4, 4, LitTileColour);
    for (uint32_t face : {42u, 43u, 44u}) {
        SpriteImage s;
        s.Resize(9, 9);
        // Dividing by 3 turns the pixel into its piece, and adding 0, 1 or 2 marks the face, so
        // button states can be told apart by colour.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x)
                s.At(x, y) = static_cast<uint16_t>(Piece(x / 3, y / 3) + (face - 42));
        w.Set(face, s);
    }
    // c starts at -1 because a dialog can be drawn with colour -1. The three runs fill 17 to 23,
    // 24 to 30 and 35 to 41, and the colour's low part is c + 1, from 0 to 6.
    for (int32_t c = -1; c < 6; ++c) {
        raw(static_cast<uint32_t>(18 + c), 8, 10, static_cast<uint16_t>(0x0100 + c + 1));
        raw(static_cast<uint32_t>(25 + c), 10, 8, static_cast<uint16_t>(0x0200 + c + 1));
        raw(static_cast<uint32_t>(36 + c), 10, 10, static_cast<uint16_t>(0x0300 + c + 1));
    }
    for (uint32_t i = 31; i <= 34; ++i)
        raw(i, 30, 30, static_cast<uint16_t>(0x0400 + i));
    for (uint32_t i = 115; i <= 120; ++i)
        raw(i, 4, 3, static_cast<uint16_t>(0xA000 + i), -1, -1);
    for (uint32_t i = 139; i <= 146; ++i)
        raw(i, 5, 5, static_cast<uint16_t>(0xB000 + i));
    // Creature 0: a 10 x 8 small portrait whose column c is 0xC000 + c; creature 2 the same with rows
    // 0xD000 + r; large ones likewise.
    for (uint32_t base : {861u, 1086u}) {
        for (uint32_t creature : {0u, 2u}) {
            SpriteImage s;
            // Sixteen rows are enough for creature 2, whose drawing starts at row 10, to have six
            // rows left.
            s.Resize(10, 16);
            s.anchorX = -4;
            s.anchorY = -9;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 10; ++x)
                    s.At(x, y) = static_cast<uint16_t>(creature == 0 ? 0xC000 + x : 0xD000 + y);
            w.Set(base + creature, s);
        }
    }
    raw(50, 6, 4, 0xE000, -3, 5);  // an icon with an anchor, for centring
    return w.Build();
}

// Each test starts with the bank in slot 0, the test fonts in the text composer and a bare 120 x
// 100 surface. The manager and the composer are shared between tests; TearDown frees the bank but
// leaves the composer set up.
class DrawingRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bank = RoutineBank();
        ASSERT_TRUE(TheSpriteManager.LoadBankFromMemory(0, bank.data(), bank.size()));
        TheTextComposer.SetFonts(TestFonts());
        TheTextComposer.SetSpriteManager(&TheSpriteManager);
        surface.Create(Size{120, 100});
        Fill(Bg);
    }
    void TearDown() override { TheSpriteManager.FreeBank(0); }
    void Fill(uint16_t c) { FillSurface(surface, c); }
    int Count(uint16_t c) const { return CountColour(surface, c); }
    int CountInRect(const Rect& r, uint16_t c) const
    {
        int n = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                n += surface.At(x, y) == c;
        return n;
    }

    std::vector<uint8_t> bank;
    Surface surface;
};

TEST_F(DrawingRoutinesTest, SpriteFrameOfTheSpritesOwnSizeDrawsEachPieceInPlace)
{
    DrawSpriteFrame(surface, Rect{5, 6, 9, 9}, 44);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x)
            ASSERT_EQ(surface.At(5 + x, 6 + y), Piece(x / 3, y / 3) + 2) << x << "," << y;
    EXPECT_EQ(Count(Bg), 120 * 100 - 81);
}

TEST_F(DrawingRoutinesTest, SpriteFrameStretchesByRepeatingPieces)
{
    // The middle to fill is 14 x 5, not a multiple of 3, so the last repeats must be cut. The
    // pieces are flat in colour, so the checks show which piece lies where and that there is no
    // gap or overrun.
    const Rect r{10, 10, 20, 11};
    DrawSpriteFrame(surface, r, 44);
    EXPECT_EQ(surface.At(10, 10), Piece(0, 0) + 2);
    EXPECT_EQ(surface.At(29, 20), Piece(2, 2) + 2);
    EXPECT_EQ(surface.At(29, 10), Piece(2, 0) + 2);
    EXPECT_EQ(surface.At(10, 20), Piece(0, 2) + 2);
    EXPECT_EQ(surface.At(20, 10), Piece(1, 0) + 2) << "top edge";
    EXPECT_EQ(surface.At(10, 15), Piece(0, 1) + 2) << "left edge";
    EXPECT_EQ(surface.At(20, 15), Piece(1, 1) + 2) << "centre";
    EXPECT_EQ(CountInRect(r, Bg), 0) << "the whole rect is covered";
    EXPECT_EQ(Count(Bg), 120 * 100 - 20 * 11);
}

TEST_F(DrawingRoutinesTest, SpriteFrameOfATinySpriteDrawsNothing)
{
    DrawSpriteFrame(surface, Rect{0, 0, 30, 30}, 115);  // 4 x 3: pieces of 1 x 1 still work
    EXPECT_LT(Count(Bg), 120 * 100);
    Fill(Bg);
    SpriteBankWriter w;
    SpriteImage tiny;
    tiny.Resize(2, 2, 0xFFFF);
    w.Set(0, tiny);
    const auto b = w.Build();
    ASSERT_TRUE(TheSpriteManager.LoadBankFromMemory(1, b.data(), b.size()));
    DrawSpriteFrame(surface, Rect{0, 0, 30, 30}, MakeSpriteId(1, 0));
    EXPECT_EQ(Count(Bg), 120 * 100) << "a sprite under 3 pixels has no pieces";
    // TearDown frees slot 0 alone, so the test removes its own bank, and does so while its bytes
    // still exist.
    TheSpriteManager.FreeBank(1);
}

TEST_F(DrawingRoutinesTest, LineFrameHasCutCorners)
{
    DrawLineFrame(surface, Rect{10, 10, 8, 6}, 0xFFFF);
    EXPECT_EQ(surface.At(10, 10), Bg);
    EXPECT_EQ(surface.At(17, 15), Bg);
    EXPECT_EQ(surface.At(11, 10), 0xFFFF);
    EXPECT_EQ(surface.At(16, 10), 0xFFFF);
    EXPECT_EQ(surface.At(10, 11), 0xFFFF);
    EXPECT_EQ(surface.At(10, 14), 0xFFFF);
    EXPECT_EQ(surface.At(11, 11), 0xFFFF);
    EXPECT_EQ(surface.At(16, 14), 0xFFFF);
    EXPECT_EQ(surface.At(12, 12), Bg);
    // Two rows of 6 and two columns of 4 leave the corners open; the other 4 pixels sit diagonally
    // inside the corners. That makes 24.
    EXPECT_EQ(Count(0xFFFF), 6 * 2 + 4 * 2 + 4);

    Fill(Bg);
    DrawFilledFrame(surface, Rect{10, 10, 8, 6}, 0xFFFF, 0x001F);
    EXPECT_EQ(surface.At(12, 12), 0x001F);
    EXPECT_EQ(Count(0x001F), 6 * 4 - 4);
}

TEST_F(DrawingRoutinesTest, BevelLightAndDark)
{
    DrawBevel(surface, Rect{10, 10, 6, 5}, 0);
    EXPECT_EQ(surface.At(11, 10), Step(Bg, 0xFFFF, 64)) << "top row light (stepped)";
    // Rows and columns take different blend functions, so each expected value uses the same one as
    // its edge.
    EXPECT_EQ(surface.At(10, 11), Blend565(Bg, 0xFFFF, 64)) << "left column light (weighted)";
    EXPECT_EQ(surface.At(11, 14), Step(Bg, 0x0000, 64));
    EXPECT_EQ(surface.At(15, 11), Blend565(Bg, 0x0000, 64));
    EXPECT_EQ(surface.At(10, 10), Bg);
    EXPECT_EQ(surface.At(12, 12), Bg);
    Fill(Bg);
    DrawBevel(surface, Rect{10, 10, 6, 5}, ButtonPressedFlag);
    EXPECT_EQ(surface.At(11, 10), Step(Bg, 0x0000, 64)) << "sunken: dark on top";
}

TEST_F(DrawingRoutinesTest, ButtonFaceByStateWithABlackRim)
{
    // The second number is the face's offset from sprite 42: 2 at rest, 1 pressed, 0 disabled, and
    // disabled wins over pressed.
    const std::pair<uint32_t, uint16_t> states[] = {
        {0, 2}, {ButtonPressedFlag, 1}, {ButtonDisabledFlag, 0}, {ButtonDisabledFlag | ButtonPressedFlag, 0}};
    for (auto [flags, face] : states) {
        Fill(Bg);
        DrawButtonFace(surface, Rect{20, 20, 9, 9}, flags);
        EXPECT_EQ(surface.At(24, 24), Piece(1, 1) + face) << flags;
        // The rim lies one pixel outside the rectangle, at 19 and 29 around 20 to 28, so a caller
        // needs that much room; its corners stay open.
        EXPECT_EQ(surface.At(21, 19), 0);
        EXPECT_EQ(surface.At(21, 29), 0);
        EXPECT_EQ(surface.At(19, 21), 0);
        EXPECT_EQ(surface.At(29, 21), 0);
        EXPECT_EQ(surface.At(19, 19), Bg);
    }
}

TEST_F(DrawingRoutinesTest, ProgressBar)
{
    const uint16_t c = 0x07E0;
    const Rect r{10, 10, 40, 6};
    auto filled = [&] { return CountInRect(Rect{11, 11, 38, 4}, c); };

    DrawProgressBar(false, surface, r, c, 10, 40);
    // The inside is 38 wide, and 38 * 10 / 40 is 9.5, cut to 9 columns of 4 pixels.
    EXPECT_EQ(filled(), 9 * 4) << "a quarter from the left";
    EXPECT_EQ(surface.At(12, 12), c);
    EXPECT_EQ(surface.At(30, 12), Half(c));
    EXPECT_EQ(surface.At(10, 10), Step(c, 0xFFFF, 48));

    // Values past the maximum fill the bar, and negative values or a maximum of 0 or less leave it
    // empty. 2000000000 * 38 does not fit in 32 bits, so a product formed in that width would fail
    // here.
    for (auto [value, maximum, cells] : {std::tuple{50, 40, 38 * 4}, std::tuple{-5, 40, 0}, std::tuple{5, 0, 0},
                                         std::tuple{2000000000, 2000000000, 38 * 4}, std::tuple{5, -1, 0}}) {
        Fill(Bg);
        DrawProgressBar(false, surface, r, c, value, maximum);
        EXPECT_EQ(filled(), cells) << value << " of " << maximum;
        EXPECT_EQ(surface.At(30, 12), cells ? c : Half(c));
    }
    Fill(Bg);
    // Half of the 38 inside rows is 19, so rows 30 to 48 are filled and row 15 is still dim.
    DrawProgressBar(true, surface, Rect{10, 10, 6, 40}, c, 1, 2);
    EXPECT_EQ(surface.At(12, 45), c) << "vertical bars fill from the bottom";
    EXPECT_EQ(surface.At(12, 15), Half(c));
}

TEST_F(DrawingRoutinesTest, DialogBackgroundUnlit)
{
    const Rect r{10, 10, 60, 50};
    // Colour 2 selects sprites 20, 27 and 38, whose colours all end in 3 because the bank counts
    // from c = -1.
    DrawDialogBackground(surface, r, 2, false);
    EXPECT_EQ(surface.At(35, 35), TileColour) << "the inside tiled with sprite 1";
    EXPECT_EQ(surface.At(10, 10), 0x0300 + 3) << "corner 36 + c";
    EXPECT_EQ(surface.At(69, 59), 0x0300 + 3);
    EXPECT_EQ(surface.At(30, 14), 0x0100 + 3) << "top border 18 + c between its gradient lines";
    EXPECT_EQ(surface.At(14, 30), 0x0200 + 3) << "side border 25 + c";
    EXPECT_EQ(surface.At(72, 30), Half(Bg)) << "the shadow right of the frame";
    EXPECT_EQ(surface.At(30, 62), Half(Bg)) << "and below it";
    EXPECT_EQ(surface.At(72, 12), Bg) << "the shadow starts 5 rows down";
    // The gradient line at y + 1: dark red at its ends, gold in the middle.
    EXPECT_EQ(surface.At(20, 11), 0x4000);
    EXPECT_EQ(surface.At(40, 11), 0xFE08);

    Fill(Bg);
    DrawDialogBackground(surface, Rect{10, 10, 0, 20}, 0, true);
    EXPECT_EQ(Count(Bg), 120 * 100) << "an empty rect draws nothing";
    DrawDialogBackground(surface, Rect{10, 10, 60, 50}, 99, false);
    EXPECT_EQ(surface.At(10, 10), 0x0300 + 6) << "a colour index past 5 takes the last frame";
}

TEST_F(DrawingRoutinesTest, DialogBackgroundLitIsShaded)
{
    const Rect r{0, 0, 100, 90};
    DrawDialogBackground(surface, r, -1, true);
    EXPECT_EQ(surface.At(0, 0), 0x0400 + 31) << "lit corners 31-34";
    EXPECT_EQ(surface.At(99, 89), 0x0400 + 34);
    // The inside (10, 10, 80, 70), tile 0x7BEF: its top row fully shaded; inside row 4, column 20 keeps
    // o = 216 of 255 (row value 12544 + radial 13363); row 36, column 20 keeps o = 206 (256 + 28627).
    EXPECT_EQ(surface.At(50, 10), 0);
    // The tile's channels are 15, 31 and 15. Kept at 216 they become 12, 26, 12 and at 206 they
    // become 12, 24, 12, so green alone separates the two points.
    EXPECT_EQ(surface.At(30, 14), (15 * 216 >> 8) << 11 | (31 * 216 >> 8) << 5 | (15 * 216 >> 8));
    EXPECT_EQ(surface.At(30, 46), (15 * 206 >> 8) << 11 | (31 * 206 >> 8) << 5 | (15 * 206 >> 8));
}

TEST_F(DrawingRoutinesTest, ShadingSmallAndHugeInsides)
{
    surface.At(5, 5) = 0xFFFF;
    ShadeDialogBackground(surface, Rect{5, 5, 1, 1});
    ShadeDialogBackground(surface, Rect{5, 5, 1, 30});
    EXPECT_EQ(surface.At(5, 5), 0xFFFF) << "an inside under 2 x 2 is left alone";
    // Both rectangles begin off the surface and end beyond it, so the routines must clip to the
    // 120 x 100 pixels that exist.
    ShadeDialogBackground(surface, Rect{-500, -400, 2000, 1500});
    DrawDialogBackground(surface, Rect{-300, -300, 1000, 900}, 1, true);
    EXPECT_NE(surface.At(60, 50), Bg) << "rects larger than the screen are clipped";
}

TEST_F(DrawingRoutinesTest, SpriteCenteredCancelsTheAnchor)
{
    DrawSpriteCentered(surface, 50, Rect{10, 10, 20, 10}, 63, Point{1, 2});
    // Box 6 x 4 centred in (10, 10, 20, 10): (10 + 10 + 1 - 3, 10 + 5 + 2 - 2) = (18, 15).
    EXPECT_EQ(surface.At(18, 15), 0xE000);
    EXPECT_EQ(surface.At(23, 18), 0xE000);
    EXPECT_EQ(Count(0xE000), 24);
}

TEST_F(DrawingRoutinesTest, IconAndGlyphButtons)
{
    DrawIconButton(surface, Rect{0, 0, 20, 20}, ButtonDisabledFlag, 50);
    EXPECT_EQ(surface.At(10, 3), ThreeQuarters(TileColour));
    Fill(Bg);
    DrawIconButton(surface, Rect{0, 0, 20, 20}, ButtonHighlightedFlag, 50);
    EXPECT_EQ(surface.At(10, 3), Step(TileColour, 0xFE00, 96));
    EXPECT_EQ(surface.At(9, 9), 0xE000);
    Fill(Bg);
    DrawGlyphButton(surface, Rect{30, 30, 18, 18}, ButtonPressedFlag, 50);
    EXPECT_EQ(surface.At(30 + 9 - 3 + 1, 30 + 9 - 2 + 1), 0xE000) << "pressed glyphs move by (1, 1)";
}

TEST_F(DrawingRoutinesTest, TextButtonCaptionInTheButtonGradient)
{
    DrawTextButton(surface, Rect{10, 10, 60, 19}, 0, 730);  // "Citadel"
    // Any of the gradient's colours may fall on a letter, so their pixels are summed instead of
    // testing fixed points.
    int gradient = 0;
    for (uint16_t c : ButtonGradient)
        gradient += Count(c);
    EXPECT_GT(gradient, 20);
    Fill(Bg);
    DrawTextButton(surface, Rect{10, 10, 60, 19}, ButtonDisabledFlag, 730);
    EXPECT_GT(Count(0xA304), 20);
    Fill(Bg);
    DrawTextButton(surface, Rect{10, 10, 60, 19}, 0, 0);
    EXPECT_EQ(Count(0xA304) + Count(ButtonGradient[5]), 0) << "text id 0: the face alone";
}

TEST_F(DrawingRoutinesTest, CreaturePortraitCrops)
{
    // Fits: 10 columns centred in 30: x = 10 + 15 - 5.
    DrawCreaturePortrait(surface, Rect{10, 10, 30, 12}, 0, false);
    EXPECT_EQ(surface.At(20, 10), 0xC000);
    EXPECT_EQ(surface.At(29, 21), 0xC000 + 9);
    EXPECT_EQ(surface.At(20, 22), Bg) << "rows cut to the rect's height";
    // Too narrow: the small portrait shows its rightmost columns, the large its leftmost.
    Fill(Bg);
    DrawCreaturePortrait(surface, Rect{10, 10, 6, 12}, 0, false);
    EXPECT_EQ(surface.At(10, 10), 0xC000 + 4);
    EXPECT_EQ(surface.At(16, 10), Bg);
    Fill(Bg);
    DrawCreaturePortrait(surface, Rect{10, 10, 6, 12}, 0, true);
    EXPECT_EQ(surface.At(10, 10), 0xC000);
    // Creature 2 starts its source at row 10.
    Fill(Bg);
    DrawCreaturePortrait(surface, Rect{10, 10, 30, 12}, 2, false);
    EXPECT_EQ(surface.At(20, 10), 0xD000 + 10);
    Fill(Bg);
    // The bank has no entry for creature 40, and -900 is not a creature at all; both must be
    // passed over without drawing.
    DrawCreaturePortrait(surface, Rect{10, 10, 30, 12}, 40, false);
    DrawCreaturePortrait(surface, Rect{10, 10, 30, 12}, -900, true);
    EXPECT_EQ(Count(Bg), 120 * 100) << "creatures without a sprite draw nothing";
}

TEST_F(DrawingRoutinesTest, ArmySlots)
{
    const Rect r{10, 10, 30, 26};
    DrawArmySlot(surface, r, -1, 0, 2, 0, false, false);
    EXPECT_EQ(surface.At(20, 20), ThreeQuarters(Bg)) << "an empty slot is darkened";

    Fill(Bg);
    DrawArmySlot(surface, r, 0, 7, 2, 0, false, false);
    // Shrunk by 2 the rectangle is (12, 12, 26, 22), so the ten columns start at 12 + 13 - 5 = 20.
    EXPECT_EQ(surface.At(20, 13), 0xC000) << "the portrait centred inside the rect shrunk by 2";
    EXPECT_EQ(surface.At(28, 13), 0xC000 + 8);
    EXPECT_EQ(surface.At(12, 34), Half(Step(Bg, 0x8410, 32))) << "the count band";
    EXPECT_GT(CountInRect(Rect{10, 25, 30, 11}, 0xC618), 0) << "the count";

    Fill(Bg);
    DrawArmySlot(surface, r, 0, 7, 2, 0, true, false);
    EXPECT_EQ(CountInRect(r, 0xC000 + 8), 0) << "a lifted stack shows only its background";
    // Row 10 lies above the portrait and shows the slot's own layers: grey, then white, then blue.
    // The innermost call is the first layer, and the order matters because a blend depends on what
    // is under it.
    EXPECT_EQ(surface.At(20, 10), Step(Step(Step(Bg, 0x8410, 32), 0xFFFF, 64), 0x001F, 64));

    Fill(Bg);
    DrawArmyCell(surface, r, -1, 0, 2);
    EXPECT_EQ(surface.At(20, 20), Step(Bg, 0, 32));

    Fill(Bg);
    const ArmyCellStack stacks[7] = {{0, 1}, {-1, 0}, {-1, 0}, {2, 5}, {-1, 0}, {-1, 0}, {0, 9}};
    DrawArmyGrid(surface, Point{0, 0}, Size{30, 26}, stacks, 2);
    EXPECT_EQ(surface.At(15 + 10 + 8, 3), 0xC000 + 8) << "cell 0 at (15, 0)";
    // The portrait begins 2 rows into the cell, so cell row 3 shows source row 10 + 1.
    EXPECT_EQ(surface.At(12, 27 + 3), 0xD000 + 11) << "cell 3 at (0, 27), creature 2 cropped from row 10";
    EXPECT_EQ(surface.At(93 + 10 + 8, 27 + 3), 0xC000 + 8) << "cell 6 at (93, 27)";
}

TEST_F(DrawingRoutinesTest, SpellLevelMarks)
{
    DrawSpellLevelMarks(surface, Rect{20, 5, 40, 10}, 1, 2);
    // Marks start 12 pixels apart: the first two come from sprite 140 and the third from 144, four
    // entries further on.
    EXPECT_EQ(surface.At(22, 5), 0xB000 + 140);
    EXPECT_EQ(surface.At(34, 5), 0xB000 + 140);
    EXPECT_EQ(surface.At(46, 5), 0xB000 + 144);
}

TEST_F(DrawingRoutinesTest, MoraleAndLuckIcons)
{
    auto icons = [&](uint16_t c) { return Count(c) / 12; };
    DrawMoraleIcons(surface, Rect{0, 0, 60, 20}, -5);
    EXPECT_EQ(icons(0xA000 + 117), 3) << "three copies 6 apart (4 wide, so none overlap)";
    Fill(Bg);
    DrawLuckIcons(surface, Rect{0, 0, 60, 20}, -5);
    EXPECT_EQ(icons(0xA000 + 120), 1);
    Fill(Bg);
    DrawMoraleIcons(surface, Rect{0, 0, 60, 20}, 0);
    EXPECT_EQ(icons(0xA000 + 116), 1);
    // One icon 4 x 3 centred in (0, 0, 60, 20): (28, 9).
    EXPECT_EQ(surface.At(28, 9), 0xA000 + 116);
    Fill(Bg);
    DrawLuckIcons(surface, Rect{0, 0, 60, 20}, 2);
    EXPECT_EQ(icons(0xA000 + 118), 2);
    Fill(Bg);
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated to get a
    // number of icons; it still gives three.
    DrawMoraleIcons(surface, Rect{0, 0, 60, 20}, INT32_MIN);
    EXPECT_EQ(Count(0xA000 + 117), 4 * 3 * 3);
}

TEST_F(DrawingRoutinesTest, LoadingScreen)
{
    Surface screen(Size{320, 240});
    // White makes the dimming plain: a quarter of it is 0x39E7, and the band covers columns 27 to
    // 292 and rows 98 to 141.
    for (uint32_t i = 0; i < screen.PixelCount(); ++i)
        screen.Pixels()[i] = 0xFFFF;
    DrawLoadingScreen(screen, Size{320, 240});
    // The band (27, 98, 266, 44) at a quarter of its brightness, the title text inside it.
    EXPECT_EQ(screen.At(28, 99), Half(Half(0xFFFF)));
    EXPECT_EQ(screen.At(26, 99), 0xFFFF);
    EXPECT_EQ(screen.At(28, 142), 0xFFFF);
    int title = 0;
    for (int32_t y = 98; y < 142; ++y)
        for (int32_t x = 27; x < 293; ++x)
            title += screen.At(x, y) == 0xFDA8;
    EXPECT_GT(title, 30);
}

}  // namespace

namespace {

TEST_F(DrawingRoutinesTest, BattleArmySlotTakesItsCountText)
{
    DrawBattleArmySlot(surface, Rect{10, 10, 30, 26}, 0, String(u"12K"), 2, 0, false, true);
    EXPECT_EQ(surface.At(28, 13), 0xC000 + 8);
    EXPECT_GT(CountInRect(Rect{10, 25, 30, 11}, 0xC618), 20) << "the given text in the band";
    // The first two layers match those of a lifted slot; highlighting ends with 0xFFE0 where
    // lifting ended with 0x001F.
    EXPECT_EQ(surface.At(20, 10), Step(Step(Step(Bg, 0x8410, 32), 0xFFFF, 64), 0xFFE0, 64)) << "highlighted";
}

TEST_F(DrawingRoutinesTest, SpriteCenteredBlendsBelowOpaque)
{
    SpriteBankWriter w;
    SpriteImage s;
    s.Resize(4, 4, 0, false);
    s.rle = true;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            s.Put(x, y, 0xF800);
    w.Set(0, s);
    const auto b = w.Build();
    ASSERT_TRUE(TheSpriteManager.LoadBankFromMemory(2, b.data(), b.size()));
    DrawSpriteCentered(surface, MakeSpriteId(2, 0), Rect{0, 0, 10, 10}, 32, Point{});
    // An alpha of 32 out of 64 goes half-way from the background to red: red 8 to 19, green 16 to
    // 8, blue 8 to 4, which is 0x9904.
    const uint16_t half = static_cast<uint16_t>((8 + ((31 - 8) * 32 >> 6)) << 11 | (16 + ((0 - 16) * 32 >> 6)) << 5 |
                                                (8 + ((0 - 8) * 32 >> 6)));
    EXPECT_EQ(surface.At(4, 4), half);
    TheSpriteManager.FreeBank(2);
}

}  // namespace

namespace {

TEST(DialogShading, ProfilesAndDistance)
{
    EXPECT_EQ(ApproxDistance(0, 0), 0);
    // 6168500 >> 16 is 94, so along an axis the estimate falls short of the true 100.
    EXPECT_EQ(ApproxDistance(100, 0), 100 * 61685 >> 16);
    EXPECT_EQ(ApproxDistance(-3, 4), ApproxDistance(4, 3));
    ShadingProfile profile;
    EXPECT_FALSE(BuildDialogShading(profile, Rect{0, 0, 1, 50}));
    EXPECT_FALSE(BuildDialogShading(profile, Rect{0, 0, 50, 1}));
    ASSERT_TRUE(BuildDialogShading(profile, Rect{0, 0, 80, 70}));
    EXPECT_EQ(profile.rows.size(), 70u);
    EXPECT_EQ(profile.rows[0], 254 * 254) << "a = 255 at the top row, v = 254";
    EXPECT_EQ(profile.rows[35], (256 - 256) * 64);
    EXPECT_EQ(profile.radial[0], 32768);
    EXPECT_EQ(profile.radial[70], 0) << "zero from the shorter side outward";
    // The same profile object is built again for a taller inside, so its 70 rows must give way to
    // 700.
    ASSERT_TRUE(BuildDialogShading(profile, Rect{0, 0, 1000, 700})) << "taller than the old 256-row table";
    EXPECT_EQ(profile.rows.size(), 700u);
}

}  // namespace
