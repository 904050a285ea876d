/*
 * Runs SpriteManager's queries and draw calls and compares the surface with expected pixels. The
 * fixture builds one bank in memory, loads it into slot 0 and fills a 16 x 12 surface with grey,
 * so whatever differs from grey was drawn. Expected pixels come from formulas, with PlusAt giving
 * the shape of run-length sprite 1. Tests that draw several times refill the surface in between,
 * since draws add to what is already there. The gamma test uses its own manager and surfaces and a
 * temporary file.
 */
#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Surface.h"

#include "tests/media/SurfaceProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Red 16, green 32, blue 16. No test sprite contains this colour, so CountNot(GreyBg) misses no
// pixel of a plain draw.
constexpr uint16_t GreyBg = 0x8410;  // mid grey background
constexpr uint16_t Red = 0xF800;
constexpr uint16_t Blue = 0x001F;

// Sprite 0: raw 4 x 3, pixel (x, y) = 0x0100 * (y + 1) + x, anchor (-1, -2).
// Sprite 1: run-length 5 x 4, a plus shape in red: row 0 and 3 only column 2, rows 1-2 columns 0-4;
//           anchor (0, 0), kind 3.
// Sprite 2: raw 10 x 2 in blue, anchor (0, 0), for tiling.
// Sprite 3: run-length 5 x 4, a full box mask (every pixel opaque), anchor (0, 0).
// Sprite 4: raw 5 x 4, pixel (x, y) = 0x0020 * (y * 5 + x + 1), anchor (0, 0).
std::vector<uint8_t> TestBank()
{
    SpriteBankWriter w;
    SpriteImage raw;
    raw.Resize(4, 3);
    raw.anchorX = -1;
    raw.anchorY = -2;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            raw.At(x, y) = static_cast<uint16_t>(0x0100 * (y + 1) + x);
    w.Set(0, raw);

    SpriteImage plus;
    // Starts fully transparent, and Put makes single pixels opaque. Without the last argument
    // Resize gives an opaque image, as the box mask below needs.
    plus.Resize(5, 4, 0, false);
    plus.rle = true;
    plus.kind = 3;
    plus.Put(2, 0, Red);
    plus.Put(2, 3, Red);
    for (int x = 0; x < 5; ++x) {
        plus.Put(x, 1, Red);
        plus.Put(x, 2, Red);
    }
    w.Set(1, plus);

    SpriteImage strip;
    strip.Resize(10, 2, Blue);
    w.Set(2, strip);

    SpriteImage box;
    box.Resize(5, 4, 0x1111);
    box.rle = true;
    w.Set(3, box);

    // Green is bits 5 to 10, so the pixels have green 1 to 20 in reading order. The gamma test
    // relies on the first one being green 1.
    SpriteImage tile;
    tile.Resize(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            tile.At(x, y) = static_cast<uint16_t>(0x0020 * (y * 5 + x + 1));
    w.Set(4, tile);
    return w.Build();
}

// Takes coordinates relative to the sprite's corner and returns false outside the 5 x 4 box, so
// callers can pass a surface position minus the draw position without a bounds check.
bool PlusAt(int x, int y)
{
    return (y == 1 || y == 2) ? (x >= 0 && x < 5) : ((y == 0 || y == 3) && x == 2);
}

class SpriteManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bank = TestBank();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // empty slot.
        ASSERT_TRUE(sprites.LoadBankFromMemory(0, bank.data(), bank.size()));
        surface.Create(Size{16, 12});
        Fill(GreyBg);
    }
    void Fill(uint16_t c) { FillSurface(surface, c); }
    int CountNot(uint16_t c) const { return static_cast<int>(surface.PixelCount()) - CountColour(surface, c); }

    std::vector<uint8_t> bank;
    SpriteManager sprites;
    Surface surface;
};

TEST_F(SpriteManagerTest, QueriesAndUnknownIds)
{
    EXPECT_EQ(sprites.GetSize(0), (Size{4, 3}));
    EXPECT_EQ(sprites.GetAnchor(0), (Point{-1, -2}));
    EXPECT_EQ(sprites.GetKind(1), 3);
    // The ids cover an index one past the last sprite, a far larger one, banks with nothing loaded
    // and all bits set. Queries answer with zeros and draws leave the surface alone.
    for (SpriteId bad :
         {SpriteId{5}, SpriteId{0xFFFF}, MakeSpriteId(1, 0), MakeSpriteId(15, 2), SpriteId{0xFFFFFFFF}}) {
        EXPECT_EQ(sprites.GetSize(bad), (Size{0, 0}));
        EXPECT_EQ(sprites.GetAnchor(bad), (Point{0, 0}));
        EXPECT_EQ(sprites.GetKind(bad), 0);
        sprites.Draw(bad, surface, 3, 3);
        sprites.DrawBlended(bad, surface, 3, 3, 32);
        sprites.DrawEffect(bad, surface, 3, 3, 2);
        sprites.DrawThroughMask(bad, 3, surface, 3, 3);
        sprites.TileRect(bad, surface, Rect{0, 0, 16, 12});
    }
    EXPECT_EQ(CountNot(GreyBg), 0) << "an id that names no sprite draws nothing";
    EXPECT_FALSE(sprites.LoadBankFromMemory(16, bank.data(), bank.size()));
}

TEST_F(SpriteManagerTest, RawDrawHonoursTheAnchor)
{
    sprites.Draw(0, surface, 3, 4);  // top-left at (2, 2)
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(surface.At(2 + x, 2 + y), 0x0100 * (y + 1) + x);
    EXPECT_EQ(CountNot(GreyBg), 12);
}

TEST_F(SpriteManagerTest, RleDrawLeavesTransparentPixels)
{
    sprites.Draw(1, surface, 6, 5);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(surface.At(x, y), PlusAt(x - 6, y - 5) ? Red : GreyBg) << x << "," << y;
}

TEST_F(SpriteManagerTest, ClippedDrawsShowExactlyTheVisiblePart)
{
    // For the 5 x 4 plus these places cut the left and top, the right and bottom, all but one
    // column, and all but the last or first row. At (14, -3) only row 3 is in range, and its
    // single pixel would be at x = 16, so nothing may appear.
    const Point places[] = {{-2, -1}, {13, 10}, {-4, 4}, {14, -3}, {7, 11}};
    for (Point p : places) {
        Fill(GreyBg);
        sprites.Draw(1, surface, p.x, p.y);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(surface.At(x, y), PlusAt(x - p.x, y - p.y) ? Red : GreyBg) << p.x << "," << p.y;
        Fill(GreyBg);
        sprites.Draw(0, surface, p.x, p.y);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // The anchor (-1, -2) puts the sprite's corner at (p.x - 1, p.y - 2), and this
                // undoes it. With p = (-2, -1), surface (0, 0) is sprite position (3, 3), below
                // the last row, and stays grey.
                const int sx = x - p.x + 1, sy = y - p.y + 2;
                const bool in = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                ASSERT_EQ(surface.At(x, y), in ? 0x0100 * (sy + 1) + sx : GreyBg) << p.x << "," << p.y;
            }
    }
    Fill(GreyBg);
    // The first four places touch an edge from outside: at x = -5 the sprite's last column is at
    // -1.
    for (Point p : {Point{-5, 0}, Point{16, 0}, Point{0, -4}, Point{0, 12}, Point{-100000, 5}})
        sprites.Draw(1, surface, p.x, p.y);
    EXPECT_EQ(CountNot(GreyBg), 0) << "wholly outside draws nothing";

    // A freed surface has no pixels to reach.
    Surface empty;
    sprites.Draw(1, empty, 0, 0);
    sprites.TileRect(2, empty, Rect{0, 0, 10, 10});
    sprites.DrawEffect(1, empty, 0, 0, SpriteEffect::SlantedShadow);
    sprites.DrawThroughMask(4, 1, empty, 0, 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(SpriteManagerTest, DrawPartTakesTheSourceRect)
{
    sprites.DrawPart(4, surface, Rect{1, 2, 3, 2}, 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.At(x, y), 0x0020 * ((y + 2) * 5 + x + 1 + 1));
    EXPECT_EQ(CountNot(GreyBg), 6);
    // Run-length part: rows 1-2 of the plus, columns 1-3.
    Fill(GreyBg);
    sprites.DrawPart(1, surface, Rect{1, 1, 3, 2}, 4, 4);
    EXPECT_EQ(CountNot(GreyBg), 6);
    EXPECT_EQ(surface.At(4, 4), Red);
    EXPECT_EQ(surface.At(6, 5), Red);
    // A negative source origin moves the destination by as much.
    Fill(GreyBg);
    // The source covers columns -2 to 0, and only column 0 exists. It keeps its distance from the
    // source's left edge and lands at x = 2.
    sprites.DrawPart(4, surface, Rect{-2, 0, 3, 1}, 0, 0);
    EXPECT_EQ(surface.At(2, 0), 0x0020);
    EXPECT_EQ(CountNot(GreyBg), 1);
}

TEST_F(SpriteManagerTest, BlendedDraw)
{
    sprites.DrawBlended(1, surface, 0, 0, 0);
    EXPECT_EQ(CountNot(GreyBg), 0) << "alpha 0 draws nothing";

    sprites.DrawBlended(1, surface, 0, 0, 32);
    // Halfway: d + floor((s - d) x 32 / 64): red 16 + 7 = 23, green 32 - 16 = 16, blue 16 - 8 = 8.
    EXPECT_EQ(surface.At(2, 0), (23 << 11) | (16 << 5) | 8);
    EXPECT_EQ(surface.At(0, 0), GreyBg);

    Surface opaque = surface;
    Fill(GreyBg);
    // By the formula above, alpha 63 would stop short: red 16 + floor(15 x 63 / 64) = 30, not 31.
    // The top alpha has to draw opaque to match a plain draw.
    sprites.DrawBlended(1, surface, 0, 0, 63);
    opaque.Create(Size{16, 12});
    for (uint32_t i = 0; i < opaque.PixelCount(); ++i)
        opaque.Pixels()[i] = GreyBg;
    sprites.Draw(1, opaque, 0, 0);
    for (uint32_t i = 0; i < opaque.PixelCount(); ++i)
        ASSERT_EQ(surface.Pixels()[i], opaque.Pixels()[i]) << "alpha 63 is a plain draw";

    Fill(GreyBg);
    sprites.DrawBlended(1, surface, 0, 0, 500);  // clamped to 63
    EXPECT_EQ(surface.At(2, 0), Red);

    Fill(GreyBg);
    sprites.DrawBlended(0, surface, 1, 2, 10);
    EXPECT_EQ(surface.At(0, 0), 0x0100) << "raw sprites are drawn opaque when blended";
}

TEST_F(SpriteManagerTest, Effects)
{
    // Shifting the whole word moves each channel's low bit into the top of the next one, and the
    // mask 0x7BEF clears those top bits. Grey (16, 32, 16) halves to (8, 16, 8), and adding half
    // of that again gives (12, 24, 12), three quarters.
    const uint16_t d75 = static_cast<uint16_t>(((GreyBg >> 1) & 0x7BEF) + ((((GreyBg >> 1) & 0x7BEF) >> 1) & 0x7BEF));
    const uint16_t d50 = static_cast<uint16_t>((GreyBg >> 1) & 0x7BEF);

    sprites.DrawEffect(1, surface, 3, 3, SpriteEffect::Darken75);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(surface.At(x, y), PlusAt(x - 3, y - 3) ? d75 : GreyBg);

    Fill(GreyBg);
    // The shadow falls one pixel left and two down from the sprite's own place: drawn at (3, 3),
    // its corner is at (2, 5).
    sprites.DrawEffect(1, surface, 3, 3, SpriteEffect::DropShadow);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(surface.At(x, y), PlusAt(x - 2, y - 5) ? d50 : GreyBg);

    // Slanted: H = 4, K = 2; rows 0 and 2 land at (x - 2, y + 4 - 2 - 1) and one lower, one further right.
    Fill(GreyBg);
    sprites.DrawEffect(1, surface, 5, 3, SpriteEffect::SlantedShadow);
    EXPECT_EQ(surface.At(5 - 2 + 2, 4), d50) << "row 0: its single pixel at column 2";
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(surface.At(5 - 2 + 1 + x, 5), d50) << "row 2, shifted right by one";
    // One pixel from row 0 and five from row 2; rows 1 and 3 are left out, which halves the
    // shadow's height.
    EXPECT_EQ(CountNot(GreyBg), 6);

    Fill(GreyBg);
    sprites.DrawEffect(0, surface, 3, 3, SpriteEffect::Darken75);
    EXPECT_EQ(CountNot(GreyBg), 0) << "effects on a raw sprite draw nothing";
    sprites.DrawEffect(1, surface, 0, 0, 4);
    EXPECT_EQ(surface.At(2, 0), Red) << "effect 4 is a plain draw";

    // Shadows clip like plain draws.
    Fill(GreyBg);
    sprites.DrawEffect(1, surface, -1, 8, SpriteEffect::SlantedShadow);
    sprites.DrawEffect(1, surface, 14, -2, SpriteEffect::DropShadow);
    sprites.DrawEffect(1, surface, 14, 10, SpriteEffect::Darken75);
    EXPECT_GT(CountNot(GreyBg), 0);
}

TEST_F(SpriteManagerTest, DrawThroughMaskCopiesTheRawPixelsUnderTheMask)
{
    sprites.DrawThroughMask(4, 1, surface, 2, 2);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const int sx = x - 2, sy = y - 2;
            EXPECT_EQ(surface.At(x, y), PlusAt(sx, sy) ? 0x0020 * (sy * 5 + sx + 1) : GreyBg);
        }
    Fill(GreyBg);
    sprites.DrawThroughMask(4, 1, surface, -1, 10);  // cut on the left and at the bottom
    // With the draw at x = -1, surface (0, 11) is sprite pixel (1, 1). Row 1 shows its columns 1
    // to 4 and row 0 its single pixel, hence 4 + 1 below.
    EXPECT_EQ(surface.At(0, 11), 0x0020 * (1 * 5 + 1 + 1));
    EXPECT_EQ(CountNot(GreyBg), 4 + 1);

    Fill(GreyBg);
    sprites.DrawThroughMask(1, 3, surface, 0, 0);  // the sprite is not raw
    sprites.DrawThroughMask(4, 4, surface, 0, 0);  // the mask is not run-length
    sprites.DrawThroughMask(0, 3, surface, 0, 0);  // sizes differ
    EXPECT_EQ(CountNot(GreyBg), 0);
}

TEST_F(SpriteManagerTest, TileRectCutsTheLastRowAndColumn)
{
    sprites.TileRect(2, surface, Rect{0, 1, 25, 3});  // 10 x 2 sprite: 3 columns, 2 rows
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(surface.At(x, y), (y >= 1 && y < 4) ? Blue : GreyBg);
    // The 16-pixel surface hides the right end of the tiling. On this wider one the third column
    // has to stop at 2 + 25 = 27, and the third row, cut to one line, before y = 5.
    Surface wide(Size{40, 6});
    sprites.TileRect(2, wide, Rect{2, 0, 25, 5});
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(wide.At(x, 4), (x >= 2 && x < 27) ? Blue : 0) << x;
    EXPECT_EQ(wide.At(2, 5), 0);

    Surface tiles(Size{12, 10});
    // The 2 x 2 part repeats from the target's corner, at x = 1, 3, 5 and y = 1, 3, and the last
    // column and row keep one pixel of two. Each tile starts with source pixel (1, 1), value
    // 0x00E0.
    sprites.TileRectPart(4, tiles, Rect{1, 1, 2, 2}, Rect{1, 1, 5, 3});
    EXPECT_EQ(tiles.At(1, 1), 0x0020 * (5 + 1 + 1));
    EXPECT_EQ(tiles.At(3, 1), 0x0020 * (5 + 1 + 1));
    EXPECT_EQ(tiles.At(5, 3), 0x0020 * (5 + 1 + 1));
    EXPECT_EQ(tiles.At(6, 1), 0);
    EXPECT_EQ(tiles.At(1, 4), 0);
    sprites.TileRectPart(4, tiles, Rect{0, 0, 0, 2}, Rect{0, 0, 10, 10});  // empty source: nothing
    // The right and bottom edges are at 100,000,000, still within 32 bits. About 200 million tile
    // columns lie left of the surface, so walking through them one by one would stall the test.
    sprites.TileRect(2, tiles, Rect{-2000000000, -2000000000, 2100000000, 2100000000});  // huge: only what shows
    EXPECT_EQ(tiles.At(11, 9), Blue);
}

std::string WriteTemp(const std::vector<uint8_t>& bytes, const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST_F(SpriteManagerTest, GammaAppliesToMemoryBanksAndReloadAll)
{
    const std::string path = WriteTemp(bank, "zv_sprite_manager_gamma.gfx");
    SpriteManager m;
    // Both slots hold the same file and differ only in mode, so a difference after the reload
    // comes from the mode.
    ASSERT_TRUE(m.LoadBank(0, String(path.c_str()), SpriteBankMode::InMemory));
    ASSERT_TRUE(m.LoadBank(1, String(path.c_str()), SpriteBankMode::Mapped));
    Surface a(Size{4, 4}), b(Size{4, 4});
    m.Draw(4, a, 0, 0);
    EXPECT_EQ(a.At(0, 0), 0x0020);

    m.SetGammaLevel(3);
    m.ReloadAll();
    m.Draw(4, a, 0, 0);
    EXPECT_EQ(a.At(0, 0), 4 << 5) << "green 1 becomes 4 at level 3";
    m.Draw(MakeSpriteId(1, 4), b, 0, 0);
    EXPECT_EQ(b.At(0, 0), 0x0020) << "a mapped bank is never converted";

    m.SetGammaLevel(9);
    EXPECT_EQ(m.GammaLevel(), 4);

    // A failed load keeps what the slot held.
    EXPECT_FALSE(m.LoadBank(0, String("/nonexistent/none.gfx"), SpriteBankMode::InMemory));
    // The file exists, so only the mode value can be the reason for this refusal.
    EXPECT_FALSE(m.LoadBank(0, String(path.c_str()), static_cast<SpriteBankMode>(3)));
    EXPECT_EQ(m.GetSize(4), (Size{5, 4}));
    // A reload whose file has gone keeps the pixels it had.
    std::remove(path.c_str());
    m.ReloadAll();
    EXPECT_EQ(m.GetSize(4), (Size{5, 4}));
}

}  // namespace
