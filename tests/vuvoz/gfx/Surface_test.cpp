/*
 * Checks 16-bit pixel arithmetic and the classes that own pixel storage, using GoogleTest and
 * exact integer results. The colour tests run tables of inputs through the blend and conversion
 * functions, with spare elements after the counted ones to reveal a write past the count. The
 * surface tests mostly fill an image with numbers that encode position, then copy, crop, resize or
 * swap it and read a few pixels back. Each test builds its own objects, so none depends on another
 * having run first.
 */
#include "vuvoz/gfx/PixelFormat.h"
#include "vuvoz/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Black = 0x0000;

// Expected channel values in their packed widths, not scaled to 8 bits: red and blue run 0 to 31,
// green 0 to 63, so full white is {31, 63, 31}.
struct Channels {
    uint32_t r, g, b;
};

// EXPECT rather than ASSERT, so a wrong red value still lets green and blue be reported.
void ExpectChannels(uint16_t p, uint32_t r, uint32_t g, uint32_t b)
{
    EXPECT_EQ(Red565(p), r);
    EXPECT_EQ(Green565(p), g);
    EXPECT_EQ(Blue565(p), b);
}

// A surface whose pixel (x, y) holds y * 100 + x, so every copied pixel tells where it came from.
Surface Numbered(int32_t w, int32_t h)
{
    Surface s(Size{w, h});
    // The numbers identify a pixel uniquely while the width is at most 100 and y * 100 + x fits in
    // 16 bits. For example, (5, 4) holds 405.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.At(x, y) = static_cast<uint16_t>(y * 100 + x);
    return s;
}

// ---- Colour arithmetic ----

TEST(ColourMath, WeightedBlendTable)
{
    // The expected values follow (d * (255 - a) + s * a) >> 8 per channel. The weights add up to
    // 255 but the shift divides by 256, so even white over white drops: 31 * 255 >> 8 = 30 and 63
    // * 255 >> 8 = 62.
    struct Case {
        uint16_t d, s;
        uint32_t a;
        Channels want;
    };
    const Case cases[] = {
        {White, Black, 0, {30, 62, 30}},  // the destination loses a step at alpha 0
        {Black, White, 255, {30, 62, 30}},  // and the source never quite arrives
        {Black, White, 128, {15, 31, 15}},
        {White, White, 0x1FF, {30, 62, 30}},  // only the low byte of alpha counts (255)
        {MakeRgb565(10, 20, 30),
         MakeRgb565(20, 40, 0),
         0x80,
         {(10 * 127 + 20 * 128) >> 8, (20 * 127 + 40 * 128) >> 8, (30 * 127) >> 8}},
    };
    for (const Case& c : cases) {
        uint16_t out = Blend565(c.d, c.s, c.a);
        ExpectChannels(out, c.want.r, c.want.g, c.want.b);
        // The in-place form must agree with the one that returns its result, so both start from
        // the same destination value.
        uint16_t pixel = c.d;
        BlendPixel565(&pixel, c.s, c.a);
        EXPECT_EQ(pixel, out);
    }
}

TEST(ColourMath, StepBlendTable)
{
    // Here the expected values follow d + ((s - d) * a >> 8), with the shift rounding toward minus
    // infinity. That makes direction matter: at alpha 255, 0 to 31 adds 30, while 31 to 0 adds
    // floor(-30.88) = -31. At alpha 1, a channel at 31 heading for 0 already loses a whole step,
    // but one at 0 heading for 63 gains nothing.
    struct Case {
        uint16_t d, s;
        uint32_t a;
        Channels want;
    };
    const Case cases[] = {
        {Black, White, 255, {30, 62, 30}},  // toward a larger value stops a step short
        {White, Black, 255, {0, 0, 0}},  // toward a smaller value arrives
        {White, Black, 0, {31, 63, 31}},  // alpha 0 changes nothing
        {Black, White, 128, {15, 31, 15}},
        {White, Black, 128, {15, 31, 15}},  // floor of a negative step: 31 - 16 = 15
        {MakeRgb565(31, 0, 1), MakeRgb565(0, 63, 0), 1, {30, 0, 0}},
        {White, Black, 0x100, {31, 63, 31}},  // 0x100 is alpha 0
    };
    for (const Case& c : cases) {
        uint16_t row[3] = {c.d, c.d, c.d};
        BlendRow565(row, c.s, c.a, 2);
        ExpectChannels(row[0], c.want.r, c.want.g, c.want.b);
        EXPECT_EQ(row[1], row[0]);
        EXPECT_EQ(row[2], c.d);  // past the count: untouched

        // BlendRow565 takes one colour for the whole row and BlendRowAlpha565 takes a row of
        // sources. With a uniform source row the two must match, and a count of 1 leaves the
        // second pixel as the guard.
        uint16_t dst[2] = {c.d, c.d};
        const uint16_t src[2] = {c.s, c.s};
        BlendRowAlpha565(dst, src, c.a, 1);
        EXPECT_EQ(dst[0], row[0]);
        EXPECT_EQ(dst[1], c.d);
    }
}

TEST(ColourMath, BlendRowAlphaUsesEachSourcePixel)
{
    // The sources differ, so reusing the first one along the row would fail. The middle red value
    // is 16 * 255 >> 8 = 15.
    uint16_t dst[3] = {Black, Black, White};
    const uint16_t src[3] = {White, MakeRgb565(16, 0, 0), Black};
    BlendRowAlpha565(dst, src, 255, 3);
    ExpectChannels(dst[0], 30, 62, 30);
    ExpectChannels(dst[1], 15, 0, 0);
    EXPECT_EQ(dst[2], Black);
}

TEST(ColourMath, Rgba4444Table)
{
    // Alpha is the low four bits of the source. The expected values scale it to 64ths: 1 gives 4,
    // 8 gives 32, and 15 gives the full 64, which is why an opaque source arrives exactly.
    struct Case {
        uint16_t d, s;
        uint16_t want;
    };
    const Case cases[] = {
        {Black, 0xFFFF, MakeRgb565(30, 60, 30)},  // opaque: expansion leaves low bits 0
        {0x1234, 0xFFF0, 0x1234},  // alpha 0: untouched
        {Black, 0xF008, MakeRgb565(15, 0, 0)},  // half: 30 * 32 / 64
        {White, 0x0008, MakeRgb565(15, 31, 15)},  // half toward black: 31 + floor(-31 / 2) = 15
        {Black, 0xF001, MakeRgb565(1, 0, 0)},  // 30 * 4 / 64 = 1
        {White, 0x0001, MakeRgb565(29, 59, 29)},  // 31 + floor(-31 * 4 / 64) = 29
    };
    for (const Case& c : cases) {
        // The second source pixel is opaque white, so running past the count of 1 would visibly
        // replace 0x5555.
        uint16_t dst[2] = {c.d, 0x5555};
        const uint16_t src[2] = {c.s, 0xFFFF};
        BlendRow4444(dst, src, 1);
        EXPECT_EQ(dst[0], c.want) << std::hex << c.s;
        EXPECT_EQ(dst[1], 0x5555);
    }
    // Each 4-bit channel lands in the top bits of its wider field: 15 becomes 30 in the 5-bit
    // fields and 60 in the 6-bit green one.
    EXPECT_EQ(Expand4444(0xFFFF), (0xF000 | 0x0780 | 0x001E));
}

TEST(ColourMath, Rgba5551)
{
    uint16_t dst[4] = {0x1111, 0x2222, 0x3333, 0x4444};
    const uint16_t src[4] = {0xFFFF, 0xFFFE, 0x0001, 0x0043};
    CopyRowMasked5551(dst, src, 3);
    // Red and green keep their top ten bits (0xFFC0), bit 5 becomes 0, and blue moves down one
    // place to 0x001F, which together make 0xFFDF.
    EXPECT_EQ(dst[0], 0xFFDF);
    EXPECT_EQ(dst[1], 0x2222);  // bit 0 clear: skipped
    // Black with bit 0 set is still copied; it is the flag that decides, not the colour.
    EXPECT_EQ(dst[2], 0x0000);
    EXPECT_EQ(dst[3], 0x4444);  // past the count
    EXPECT_EQ(Convert5551(0x0043), 0x0041);  // green's low bit 0, blue moved down
}

// ---- Surface ----

TEST(Surface, NewSurfacesAreBlackAndRowsAreContiguous)
{
    Surface s(Size{5, 3}, Rgba4444);
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.Height(), 3);
    EXPECT_EQ(s.Format(), Rgba4444);
    // ASSERT stops the test here if the count is wrong, before the loop indexes 15 pixels.
    ASSERT_EQ(s.PixelCount(), 15u);
    for (uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(s.Pixels()[i], 0);
    s.At(2, 1) = 7;
    EXPECT_EQ(s.Pixels()[1 * 5 + 2], 7);
    EXPECT_EQ(s.Row(1) + 2, &s.At(2, 1));
}

TEST(Surface, EmptyAndBadSizes)
{
    Surface empty;
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.PixelCount(), 0u);
    EXPECT_EQ(empty.Pixels(), nullptr);
    EXPECT_EQ(empty.Format(), Rgb565);
    // The largest size guards the count calculation: INT32_MAX squared wraps to 1 in 32 bits,
    // which would pass for a tiny valid surface.
    for (Size bad : {Size{-1, 10}, Size{10, -1}, Size{0, 10}, Size{INT32_MAX, INT32_MAX}}) {
        // Starting from a real 4 by 4 surface shows that a rejected size empties it instead of
        // leaving the old dimensions behind.
        Surface s(Size{4, 4});
        s.Create(bad);
        EXPECT_EQ(s.Width(), 0);
        EXPECT_EQ(s.Height(), 0);
        EXPECT_EQ(s.PixelCount(), 0u);
        const Surface unset = Surface::ForOverwrite(bad);
        EXPECT_EQ(unset.Width(), 0);
        EXPECT_EQ(unset.Height(), 0);
        EXPECT_EQ(unset.Pixels(), nullptr);
    }
}

TEST(Surface, ForOverwriteHasTheSizeAndFormatWithRowsContiguous)
{
    Surface s = Surface::ForOverwrite(Size{5, 3}, Rgba4444);
    ASSERT_EQ(s.PixelCount(), 15u);
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.Height(), 3);
    EXPECT_EQ(s.Format(), Rgba4444);
    EXPECT_EQ(s.Row(2), s.Pixels() + 10);
    // The initial contents are not checked; the pixels are written before being read. The last
    // one, (4, 2), is index 2 * 5 + 4 = 14.
    for (uint32_t i = 0; i < s.PixelCount(); ++i)
        s.Pixels()[i] = uint16_t(i);  // every pixel is the caller's to write
    EXPECT_EQ(s.At(4, 2), 14);
}

TEST(Surface, ResizeDropsTheFormatAndReallocateKeepsIt)
{
    Surface s(Size{2, 2}, Rgba4444);
    s.At(0, 0) = 5;
    s.Resize(Size{3, 3});
    EXPECT_EQ(s.Format(), Rgb565);
    EXPECT_EQ(s.PixelCount(), 9u);
    EXPECT_EQ(s.At(0, 0), 0);

    Surface t(Size{2, 2}, Rgba5551);
    t.At(1, 1) = 9;
    // Both shapes hold four pixels, and old (1, 1) and new (3, 0) are both index 3. Reading 0
    // there proves the storage is cleared even when the count does not change.
    t.Reallocate(Size{4, 1});
    EXPECT_EQ(t.Format(), Rgba5551);
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(t.At(3, 0), 0);

    t.Free();
    EXPECT_EQ(t.Format(), Rgb565);
    EXPECT_EQ(t.Width(), 0);
    EXPECT_EQ(t.Pixels(), nullptr);
}

TEST(Surface, CopiesAreDeep)
{
    Surface a = Numbered(4, 3);
    a.SetFormat(Rgba5551);
    Surface b(a);
    EXPECT_NE(b.Pixels(), a.Pixels());
    EXPECT_EQ(b.Format(), Rgba5551);
    EXPECT_EQ(b.At(3, 2), 203);
    // Writing to the original after the copy shows that the two do not share pixels.
    a.At(3, 2) = 0;
    EXPECT_EQ(b.At(3, 2), 203);

    Surface c;
    c = b;
    EXPECT_EQ(c.At(1, 1), 101);
    EXPECT_EQ(c.GetSize(), (Size{4, 3}));

    Surface d(Size{1, 1});
    d.CopyPixelsFrom(b);
    EXPECT_EQ(d.Format(), Rgb565);  // format stays
    EXPECT_EQ(d.GetSize(), (Size{4, 3}));
    EXPECT_EQ(d.At(2, 1), 102);
}

TEST(Surface, CopyRectFromInsideTheSource)
{
    Surface src = Numbered(10, 8);
    src.SetFormat(Rgba4444);
    // The rect is x, y, width, height. The crop's last pixel (3, 1) comes from source (5, 4),
    // hence 405.
    Surface part = Surface::SurfaceFromRect(src, Rect{2, 3, 4, 2});
    EXPECT_EQ(part.GetSize(), (Size{4, 2}));
    EXPECT_EQ(part.Format(), Rgba4444);
    EXPECT_EQ(part.At(0, 0), 302);
    EXPECT_EQ(part.At(3, 1), 405);
}

// A rect reaching outside the source used to read past the source's rows; it is now clipped.
TEST(Surface, CopyRectFromClipsToTheSource)
{
    Surface src = Numbered(10, 8);
    struct Case {
        Rect rect;
        Size size;
        uint16_t first;
    };
    // Clipping trims the size as well as moving the origin: x from -2 with width 5 ends at 3, so
    // columns 0 to 2 remain, and y from -1 with height 4 leaves rows 0 to 2.
    const Case cases[] = {
        {{-2, -1, 5, 4}, {3, 3}, 0},
        {{8, 6, 10, 10}, {2, 2}, 608},
        {{-100, 0, 1000, 1}, {10, 1}, 0},
    };
    for (const Case& c : cases) {
        Surface part;
        part.CopyRectFrom(src, c.rect);
        EXPECT_EQ(part.GetSize(), c.size);
        EXPECT_EQ(part.At(0, 0), c.first);
    }
    Surface outside(Size{3, 3});
    outside.CopyRectFrom(src, Rect{20, 20, 5, 5});
    EXPECT_EQ(outside.PixelCount(), 0u);
    EXPECT_EQ(outside.Width(), 0);
}

// Copying a surface into itself used to free its pixels before reading them.
TEST(Surface, CopyingASurfaceIntoItself)
{
    Surface s = Numbered(6, 5);
    s.CopyFrom(s);
    EXPECT_EQ(s.GetSize(), (Size{6, 5}));
    EXPECT_EQ(s.At(5, 4), 405);
    s.CopyPixelsFrom(s);
    EXPECT_EQ(s.At(5, 4), 405);
    // The source rect lies in the storage being replaced, so the pixels must be read before it is
    // released. New (2, 1) is old (3, 2), hence 203.
    s.CopyRectFrom(s, Rect{1, 1, 3, 2});
    EXPECT_EQ(s.GetSize(), (Size{3, 2}));
    EXPECT_EQ(s.At(0, 0), 101);
    EXPECT_EQ(s.At(2, 1), 203);
    Surface& alias = s;
    s = alias;
    EXPECT_EQ(s.At(2, 1), 203);
}

TEST(Surface, SwapExchangesEverything)
{
    Surface a = Numbered(2, 2);
    Surface b(Size{3, 1}, Rgba5551);
    a.Swap(b);
    EXPECT_EQ(a.GetSize(), (Size{3, 1}));
    EXPECT_EQ(a.Format(), Rgba5551);
    EXPECT_EQ(b.GetSize(), (Size{2, 2}));
    EXPECT_EQ(b.Format(), Rgb565);
    EXPECT_EQ(b.At(1, 1), 101);
}

TEST(PixelBuffer, AssignFromItsOwnStorage)
{
    PixelBuffer buffer;
    const uint16_t values[4] = {1, 2, 3, 4};
    // Asserted, so that the copy from the array's own storage is never a copy from a null array.
    ASSERT_TRUE(buffer.Assign(values, 4));
    // The source overlaps the destination, shifted by one element. The values 2, 3 and 4 must
    // survive both the move and the shrink from four elements to three.
    buffer.Assign(buffer.Data() + 1, 3);
    ASSERT_EQ(buffer.Count(), 3u);
    EXPECT_EQ(buffer.Data()[0], 2);
    EXPECT_EQ(buffer.Data()[2], 4);
    buffer.CopyFrom(buffer);
    EXPECT_EQ(buffer.Count(), 3u);
    buffer.Resize(0);
    EXPECT_EQ(buffer.Data(), nullptr);
}

TEST(IndexedImage, CreateAndFree)
{
    IndexedImage image(Size{3, 2});
    EXPECT_EQ(image.PixelCount(), 6u);
    EXPECT_EQ(image.Pixels()[5], 0);
    // Row 1, column 2 of a 3-wide image is index 1 * 3 + 2 = 5, so rows follow one another without
    // padding.
    image.Row(1)[2] = 9;
    EXPECT_EQ(image.Pixels()[5], 9);
    image.Free();
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.PixelCount(), 0u);
    EXPECT_EQ(image.Pixels(), nullptr);
    ByteArray bytes;
    bytes.Resize(4);
    EXPECT_EQ(bytes.Data()[3], 0);
}

}  // namespace
