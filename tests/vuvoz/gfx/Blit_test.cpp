// Image blits: clipping, each mode's colour arithmetic, palettes and blits of a surface onto itself.
#include "tests/vuvoz/gfx/DrawTestSupport.h"

#include "vuvoz/gfx/Blit.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace drawtest;

// Draws small sources onto destinations filled with a known colour or pattern, then compares the
// pixels with counts, tabled colours or a per-pixel formula worked out in the test. The tables
// carry a label for each case, which the failure message prints, so a new case needs only a row.
// Clipping comes first, then placement, colour arithmetic, keyed sprites, palettes and overlapping
// blits. The tests share no state: each builds its own surfaces, and KeyedSprite takes its random
// seed from the caller. Counting changed pixels works only while the drawn colours differ from the
// background.
TEST(Blit, RowsOutsideTheTopAreCut)
{
    const Surface source = MakePattern(10, 50);
    Surface screen = MakeSurface(320, 240, Black);
    // Point y of -20 puts source rows 0 to 19 above the screen, so source row 20 lands on screen
    // row 0.
    Blit(source, screen, Point{0, -20});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(screen.At(x, y), source.At(x, y + 20));
    // 50 rows less the 20 cut leave 30 rows of 10 pixels. The count also shows that nothing was
    // drawn beside or below them.
    EXPECT_EQ(CountNot(screen, Black), 300);
}

TEST(Blit, ClippingTable)
{
    struct Case {
        const char* what;
        Point point;
        Rect sourceRect;
        int drawn;  // pixels changed on a 20 x 10 destination
    };
    // The source is 6 x 4. At x = -4 only columns 4 and 5 stay visible, 2 x 4 = 8 pixels; at {17,
    // 8} there is room for 3 columns and 2 rows, 6 pixels. A source rect at {4, 2} of 10 x 10
    // shrinks to the 2 x 2 that exists. The extreme rows place edges where adding a size to a
    // position, as in INT32_MAX + 4, no longer fits 32 bits.
    const Case cases[] = {
        {"inside", {2, 3}, {0, 0, 6, 4}, 24},
        {"right edge", {20, 0}, {0, 0, 6, 4}, 0},
        {"bottom edge", {0, 10}, {0, 0, 6, 4}, 0},
        {"left of it", {-6, 0}, {0, 0, 6, 4}, 0},
        {"partly left", {-4, 0}, {0, 0, 6, 4}, 8},
        {"partly right and below", {17, 8}, {0, 0, 6, 4}, 6},
        {"source rect partly outside the source", {0, 0}, {-2, -1, 6, 4}, 12},
        {"source rect past the source's corner", {0, 0}, {4, 2, 10, 10}, 4},
        {"source rect wholly outside the source", {0, 0}, {6, 0, 3, 3}, 0},
        {"extreme point", {INT32_MIN, INT32_MAX}, {0, 0, 6, 4}, 0},
        {"extreme negative point", {INT32_MIN, INT32_MIN}, {0, 0, 6, 4}, 0},
        {"extreme source rect", {0, 0}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0},
        {"empty source rect", {0, 0}, {1, 1, 0, 3}, 0},
    };
    const Surface source = MakeSurface(6, 4, White);
    for (const Case& c : cases) {
        Surface d = MakeSurface(20, 10, Black);
        BlitRect(source, d, c.sourceRect, c.point, 255);
        EXPECT_EQ(CountNot(d, Black), c.drawn) << c.what;
        // The same clipping must hold on the blending path. White at alpha 128 over black is still
        // not black, so the expected counts stay the same.
        Surface e = MakeSurface(20, 10, Black);
        BlitRect(source, e, c.sourceRect, c.point, 128);
        EXPECT_EQ(CountNot(e, Black), c.drawn) << c.what << " blended";
    }
    Surface d = MakeSurface(320, 240, Black);
    // On a 320-wide surface the last column is 319, so a point at x = 320 is the first that draws
    // nothing.
    Blit(MakeSurface(10, 10, White), d, Point{320, 0});
    EXPECT_EQ(CountNot(d, Black), 0);
    // A surface without pixels has to work as destination and as source, and neither call may draw
    // or crash.
    Surface empty;
    Blit(source, empty, Point{0, 0});
    Blit(empty, d, Point{0, 0});
    EXPECT_EQ(CountNot(d, Black), 0);
}

TEST(Blit, OpaqueCopiesPutEveryPixelInItsPlace)
{
    // Whole rows of equal widths (one copy of the block), narrower sources, offsets and clipped rects.
    struct Case {
        const char* what;
        Size source;
        Size destination;
        Rect sourceRect;
        Point point;
    };
    // Both equal-width cuts start at x = 0, so source and destination rows line up. With the point
    // at y = 25 on 30 rows only 5 of the 12 rows fit.
    const Case cases[] = {
        {"equal widths", {40, 12}, {40, 30}, {0, 0, 40, 12}, {0, 5}},
        {"equal widths, rows from the middle", {40, 12}, {40, 30}, {0, 3, 40, 6}, {0, 20}},
        {"equal widths cut at the bottom", {40, 12}, {40, 30}, {0, 0, 40, 12}, {0, 25}},
        {"narrower source", {13, 7}, {40, 30}, {0, 0, 13, 7}, {9, 4}},
        {"wider source cut at the right", {50, 7}, {40, 30}, {0, 0, 50, 7}, {0, 0}},
        {"source rect inside", {20, 20}, {40, 30}, {3, 5, 9, 8}, {-2, 1}},
    };
    for (const Case& c : cases) {
        const Surface source = MakePattern(c.source.w, c.source.h);
        Surface screen = MakeSurface(c.destination.w, c.destination.h, Black);
        BlitRect(source, screen, c.sourceRect, c.point, 255);
        for (int32_t y = 0; y < screen.Height(); ++y)
            for (int32_t x = 0; x < screen.Width(); ++x) {
                // Maps a screen pixel back to the source pixel that should be there. In the last
                // case, with rect {3, 5, 9, 8} and point {-2, 1}, screen (0, 1) gives sx = 0 + 2 +
                // 3 = 5 and sy = 1 - 1 + 5 = 5.
                const int32_t sx = x - c.point.x + c.sourceRect.x;
                const int32_t sy = y - c.point.y + c.sourceRect.y;
                // A pixel must lie in the source rect and also in the source itself; everywhere
                // else the screen must still be black, which catches writes that spill over.
                const bool inside = sx >= c.sourceRect.x && sy >= c.sourceRect.y &&
                    sx < c.sourceRect.x + c.sourceRect.w && sy < c.sourceRect.y + c.sourceRect.h && sx < c.source.w &&
                    sy < c.source.h;
                ASSERT_EQ(screen.At(x, y), inside ? source.At(sx, sy) : Black) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(Blit, AWholeSurfaceLandsWhereverItIsPlaced)
{
    // Flush with each edge of the destination, one pixel over it, and wholly inside: every pixel where the
    // point puts it and nothing else drawn; a 4444 source still goes by its alpha, a surface onto itself as
    // from a copy.
    const Point points[] = {{0, 0}, {3, 2}, {28, 0}, {29, 0}, {0, 23}, {0, 24}, {28, 23}, {-1, 5}, {5, -1}};
    const Surface source = MakePattern(12, 7);
    for (const Point point : points) {
        Surface screen = MakeSurface(40, 30, Black);
        Blit(source, screen, point);
        for (int32_t y = 0; y < screen.Height(); ++y)
            for (int32_t x = 0; x < screen.Width(); ++x) {
                const int32_t sx = x - point.x, sy = y - point.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height();
                ASSERT_EQ(screen.At(x, y), inside ? source.At(sx, sy) : Black)
                    << "at " << point.x << "," << point.y << ": pixel " << x << "," << y;
            }
    }
    // The low nibble of a 4444 pixel is its alpha, so 0xFFF0 is white with alpha 0. Copying the
    // raw words would change the screen, although the source fits wholly inside it.
    Surface translucent = MakeSurface(4, 4, 0xFFF0);
    translucent.SetFormat(Rgba4444);
    Surface screen = MakeSurface(8, 8, 0x1234);
    Blit(translucent, screen, Point{2, 2});
    EXPECT_EQ(CountNot(screen, 0x1234), 0) << "a transparent 4444 source is no plain copy";
    Surface self = MakePattern(12, 10);
    // Source and destination are the same pixels at the same place, so the picture must come out
    // unchanged.
    Blit(self, self, Point{0, 0});
    EXPECT_TRUE(SamePixels(self, MakePattern(12, 10)));
}

TEST(Blit, EachModesColourArithmetic)
{
    struct Case {
        const char* what;
        uint16_t destination;
        uint16_t source;
        SurfaceFormat format;
        int mode;  // 0 Blit, 1 BlitAlpha, 2 BlitRect, 3 BlitKeyed (key 0x0001)
        uint32_t alpha;
        uint16_t expected;
    };
    // 4444 channels widen by shifts, so 15 becomes 30 for red and blue and 60 for green. Alpha 255
    // is divided by 256: 31 * 255 / 256 is cut to 30 when rising, while rounding down a negative
    // difference takes 31 all the way to 0. The keyed rows fit (source * alpha + destination *
    // (255 - alpha)) >> 8, whose weights add up to 255 only, so even alpha 0 turns a white
    // destination's 31 into 30.
    const Case cases[] = {
        {"opaque copy", 0x1234, 0xBEEF, Rgb565, 0, 255, 0xBEEF},
        {"4444 opaque nibble", Black, 0xFFFF, Rgba4444, 0, 255, MakeRgb565(30, 60, 30)},
        {"4444 transparent nibble", 0x1234, 0xFFF0, Rgba4444, 0, 255, 0x1234},
        {"5551 opaque bit", Black, 0xFFFF, Rgba5551, 0, 255, 0xFFDF},
        {"5551 clear bit", 0x1234, 0xFFFE, Rgba5551, 0, 255, 0x1234},
        {"unknown format draws nothing", 0x1234, 0xFFFF, SurfaceFormat(3), 0, 255, 0x1234},
        {"alpha 255 rising stops a step short", Black, White, Rgb565, 1, 255, MakeRgb565(30, 62, 30)},
        {"alpha 255 falling reaches black", White, Black, Rgb565, 1, 255, Black},
        {"alpha 0 leaves it", 0x1234, White, Rgb565, 1, 0, 0x1234},
        {"alpha ignores the format", Black, 0xFFFE, Rgba5551, 1, 128, MakeRgb565(15, 31, 15)},
        {"rect at 255 uses the format", 0x1234, 0xFFFE, Rgba5551, 2, 255, 0x1234},
        {"rect at 128 blends even a clear bit", Black, 0xFFFE, Rgba5551, 2, 128, MakeRgb565(15, 31, 15)},
        {"keyed at 255 weighs", Black, White, Rgb565, 3, 255, MakeRgb565(30, 62, 30)},
        {"keyed at 0 still darkens", White, Black, Rgb565, 3, 0, MakeRgb565(30, 62, 30)},
        {"key colour skipped", 0x1234, 0x0001, Rgb565, 3, 255, 0x1234},
    };
    for (const Case& c : cases) {
        Surface source = MakeSurface(3, 2, c.source);
        source.SetFormat(c.format);
        // The destination is one pixel larger than the source on each side, so a blit at (1, 1)
        // leaves a border whose pixels must keep their colour.
        Surface d = MakeSurface(5, 4, c.destination);
        switch (c.mode) {
        case 0:
            Blit(source, d, Point{1, 1});
            break;
        case 1:
            BlitAlpha(source, d, Point{1, 1}, c.alpha);
            break;
        case 2:
            BlitRect(source, d, source.Bounds(), Point{1, 1}, c.alpha);
            break;
        case 3:
            BlitKeyed(source, d, Point{1, 1}, 0x0001, c.alpha);
            break;
        }
        // The 3 x 2 source covers columns 1 to 3 and rows 1 to 2. Pixel (2, 2) lies inside, while
        // (0, 0) and (4, 3) touch its corners from outside.
        EXPECT_EQ(d.At(2, 2), c.expected) << c.what << ": got " << Channels(d.At(2, 2));
        EXPECT_EQ(d.At(0, 0), c.destination) << c.what << ": outside the blit";
        EXPECT_EQ(d.At(4, 3), c.destination) << c.what << ": outside the blit";
    }
}

namespace {

// A sprite of random colours (every channel's ends included) with its key pixels laid out by `layout`:
// 0 none, 1 all, 2 in 8 x 8 checks, 3 on about half the pixels at random, 4 every second pixel,
// 5 in runs of 1 to 20 pixels.
Surface KeyedSprite(int32_t w, int32_t h, uint16_t key, int layout, uint32_t& seed)
{
    // The seed is the caller's and moves on with each draw, so successive sprites differ but a run
    // repeats exactly. The shift drops the low bits, which in this kind of generator repeat after
    // short periods.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const uint16_t ends[] = {0x0000, 0xFFFF, 0x0821, 0xF800, 0x07E0, 0x001F, 0xF7DE};
    Surface s(Size{w, h});
    bool keyed = false;
    int32_t runLeft = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint16_t colour = next() % 4 == 0 ? ends[next() % 7] : static_cast<uint16_t>(next());
            // A random colour that happens to equal the key would make a hole the layout did not
            // ask for. Flipping the lowest bit prevents that: with key 0x0000 the colour becomes
            // 0x0001.
            if (colour == key)
                colour ^= 1;
            // The pixel that starts a run counts as part of it, so a draw of 0 gives a run of 1
            // and a draw of 19 gives 20. The counter is not reset between rows, so a run may
            // continue on the next row.
            if (runLeft-- <= 0) {
                keyed = !keyed;
                runLeft = static_cast<int32_t>(next() % 20);
            }
            // In a sprite lower than 8 rows the checks of layout 2 become upright bands, since y
            // never reaches bit 3: columns 0 to 7 are colour and 8 to 15 are key.
            const bool isKey = layout == 1 || (layout == 2 && ((x ^ y) & 8) != 0) || (layout == 3 && next() % 2 == 0) ||
                (layout == 4 && (x + y) % 2 == 0) || (layout == 5 && keyed);
            s.At(x, y) = isKey ? key : colour;
        }
    return s;
}

}  // namespace

TEST(Blit, KeyedAtFullAlphaMatchesTheWeightedBlendOfEveryPixel)
{
    // The keyed blit at alpha 255 stores its runs straight from the source; each result must be what
    // blending every pixel one by one gives, over sprites of every width around the eight-pixel steps,
    // several layouts of key pixels and key colours, and points that cut the sprite at each side.
    const int32_t widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 64, 77};
    const uint16_t keys[] = {0xF81F, 0x0000, 0xFFFF};
    // On a 40 x 24 screen {30, 20} leaves 10 columns and 4 rows. At x = -70 only the 77-wide
    // sprite still shows, by its last 7 columns, and the narrower ones must draw nothing.
    const Point points[] = {{0, 0}, {5, 3}, {-4, -2}, {30, 20}, {-70, 1}};
    // 0x1FF has 255 as its low byte and must give the same picture as 255.
    const uint32_t alphas[] = {255, 0x1FF};
    uint32_t seed = 7;
    for (const int32_t w : widths)
        for (const uint16_t key : keys)
            for (int layout = 0; layout < 6; ++layout)
                for (const Point point : points)
                    for (const uint32_t alpha : alphas) {
                        const Surface sprite = KeyedSprite(w, 5, key, layout, seed);
                        const Surface before = MakePattern(40, 24, static_cast<uint16_t>(seed));
                        // The untouched backdrop is kept because the expected colour of a blended
                        // pixel is worked out from what was there before the blit.
                        Surface screen = before;
                        BlitKeyed(sprite, screen, point, key, alpha);
                        for (int32_t y = 0; y < screen.Height(); ++y)
                            for (int32_t x = 0; x < screen.Width(); ++x) {
                                const int32_t sx = x - point.x, sy = y - point.y;
                                uint16_t expected = before.At(x, y);
                                if (sx >= 0 && sy >= 0 && sx < sprite.Width() && sy < sprite.Height() &&
                                    sprite.At(sx, sy) != key)
                                    expected = Blend565(expected, sprite.At(sx, sy), 255);
                                ASSERT_EQ(screen.At(x, y), expected)
                                    << "width " << w << " key " << key << " layout " << layout << " at " << point.x
                                    << "," << point.y << ": pixel " << x << "," << y;
                            }
                    }
}

TEST(Blit, IndexedImagesThroughAPalette)
{
    IndexedImage image(Size{4, 1});
    const uint8_t indices[] = {0, 1, 2, 9};
    for (int i = 0; i < 4; ++i)
        image.Row(0)[i] = indices[i];
    // Index 0 has a real colour here, so a blit that drew it would show 0x1111. The image's index
    // 9 lies beyond the 3 entries passed as the count.
    const uint16_t palette[] = {0x1111, White, PaletteKeyColour};

    Surface d = MakeSurface(4, 1, Black);
    BlitIndexed(image, d, Point{0, 0}, palette, 3, 255);
    EXPECT_EQ(d.At(0, 0), Black) << "index 0 is transparent";
    EXPECT_EQ(d.At(1, 0), White);
    EXPECT_EQ(d.At(2, 0), PaletteKeyColour) << "the plain blit draws the key colour";
    EXPECT_EQ(d.At(3, 0), Black) << "an index past the palette draws nothing";

    Surface k = MakeSurface(4, 1, Black);
    BlitIndexedKeyed(image, k, Rect{0, 0, 4, 1}, Point{0, 0}, palette, 3, 255);
    EXPECT_EQ(k.At(1, 0), White);
    EXPECT_EQ(k.At(2, 0), Black) << "the keyed blit skips the key colour";

    Surface a = MakeSurface(4, 1, Black);
    BlitIndexed(image, a, Point{0, 0}, palette, 3, 128);
    EXPECT_EQ(a.At(1, 0), Blend565(Black, White, 128));

    Surface r = MakeSurface(4, 2, Black);
    // The rect picks indices 1 and 2, bound for (2, 1) and (3, 1). The second is the key colour
    // and is skipped, which leaves one changed pixel.
    BlitIndexedKeyed(image, r, Rect{1, 0, 2, 1}, Point{2, 1}, palette, 3, 255);
    EXPECT_EQ(r.At(2, 1), White);
    EXPECT_EQ(CountNot(r, Black), 1);

    // A new image holds index 0 throughout, so drawing it over a pattern must change nothing.
    IndexedImage zeros(Size{8, 8});
    Surface z = MakePattern(8, 8);
    const Surface before = z;
    BlitIndexed(zeros, z, Point{0, 0}, palette, 3, 255);
    EXPECT_TRUE(SamePixels(z, before));
    // With a count of 0 there is no valid index, so the null palette must not be read.
    BlitIndexed(image, z, Point{0, 0}, nullptr, 0, 255);
    EXPECT_TRUE(SamePixels(z, before));
}

TEST(Blit, ASurfaceOntoItselfBehavesAsFromACopy)
{
    // Moves in both directions matter. Going down by one row, a top-to-bottom copy would overwrite
    // rows it has yet to read; going up, a bottom-to-top copy would.
    const Point moves[] = {{0, 1}, {0, -1}, {3, 0}, {-3, 0}, {2, 2}, {-2, 3}, {5, -4}, {0, 0}};
    for (const Point move : moves) {
        for (int mode = 0; mode < 4; ++mode) {
            Surface self = MakePattern(12, 10);
            // The copy must be taken before any blit, as it supplies the unchanged source for the
            // expected picture.
            const Surface copy = self;
            Surface expected = self;
            const Rect rect{1, 1, 9, 7};
            const Point to{rect.x + move.x, rect.y + move.y};
            if (mode == 0) {
                BlitRect(copy, expected, rect, to, 255);
                BlitRect(self, self, rect, to, 255);
            } else if (mode == 1) {
                BlitRect(copy, expected, rect, to, 100);
                BlitRect(self, self, rect, to, 100);
            } else {
                const uint32_t alpha = mode == 2 ? 200 : 255;
                // The keyed blit takes no rect and moves the whole surface, so even the move {0,
                // 0} shifts the picture by (1, 1). The key is one of the pattern's own colours, so
                // at least one pixel is skipped.
                BlitKeyed(copy, expected, to, copy.At(3, 3), alpha);
                BlitKeyed(self, self, to, self.At(3, 3), alpha);
            }
            EXPECT_TRUE(SamePixels(self, expected)) << "move " << move.x << ", " << move.y << " mode " << mode;
        }
    }
}
