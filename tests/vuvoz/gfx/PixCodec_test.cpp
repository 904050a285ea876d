// The .pix codec: header, worked example, coded values, round trips and untrusted input.
#include "vuvoz/gfx/PixDecoder.h"
#include "vuvoz/gfx/PixEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Exercises ImageEncoder and ImageDecoder through images made in three ways: written out byte by
// byte, assembled bit by bit from small known code tables, or encoded from generated pixels. The
// usual path is SetParams and Encode on one side, then ReadHeader before any decoding call on the
// other. Since the decoder holds the header it last read, a test that reads a new one changes what
// later calls on that decoder mean. Output buffers are filled with 0xEE beforehand, so a test can
// tell bytes that were written, bytes that were cleared and bytes that were left alone.
const std::vector<uint8_t> WorkedExample = {
    0x00, 0x80, 0x08, 0x03, 0x88,  // 8 x 8, mode 3, quality 0x88
    0x02, 0x00, 0x01, 0x01, 0x08,  // DC of Y: one 1-bit code for symbol 8
    0x02, 0x00, 0x01, 0x00,  // AC of Y: one 1-bit code, symbol 0 trimmed
    0x02, 0x00, 0x01, 0x01, 0x08,  // DC of Co and Cg
    0x02, 0x00, 0x01, 0x00,  // AC of Co and Cg
    0x40, 0x10, 0x04, 0x00,  // three blocks: DC 128, end of block
};

// Deterministic pixels: a smooth pattern with some texture, in the byte layout of a format.
std::vector<uint8_t> MakeImage(int w, int h, PixFormat format, unsigned seed, bool noise)
{
    // The format must be Rgb24, Bgrx32 or Bgra32. The second branch below stores four bytes per
    // pixel, so a two-byte format would be written past its pixels.
    const int bpp = PixFormatInfoOf(format).bytesPerPixel;
    std::vector<uint8_t> px(size_t(w) * h * bpp);
    // The multiplier spreads small seeds far apart, so that seeds 1 and 2 do not start
    // neighbouring sequences. The arithmetic wraps at 32 bits, which is well defined for unsigned
    // values.
    uint32_t state = seed * 2654435761u + 1;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the byte is taken from
        // bits 16 to 23.
        return (state >> 16) & 0xFF;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r, g, b, a;
            if (noise) {
                r = int(rnd());
                g = int(rnd());
                b = int(rnd());
                a = int(rnd());
            } else {
                // The ramps reach 0 and 255 exactly at the edges. Without noise both sides must be
                // greater than 1, or these divisions are by zero.
                r = (x * 255) / (w - 1);
                g = (y * 255) / (h - 1);
                // The sine keeps blue between 28 and 228, clear of both clamps.
                b = int(128 + 100 * std::sin((x + y) * 0.05));
                a = (x + y) * 255 / (w + h - 2);
            }
            uint8_t* p = &px[(size_t(y) * w + x) * bpp];
            if (format == PixFormat::Rgb24) {
                p[0] = uint8_t(r);
                p[1] = uint8_t(g);
                p[2] = uint8_t(b);
            } else {
                p[0] = uint8_t(b);
                p[1] = uint8_t(g);
                p[2] = uint8_t(r);
                // The unused fourth byte of Bgrx32 gets a fixed filler instead of alpha, so an
                // encoder that read it would not find it matching any colour channel by design.
                p[3] = format == PixFormat::Bgra32 ? uint8_t(a) : uint8_t(0x5A);
            }
        }
    }
    return px;
}

// The checks here are EXPECTs because an ASSERT cannot leave a function that returns a value. If
// encoding fails the test is marked as failed, but the caller still goes on with whatever bytes
// came back.
std::vector<uint8_t> EncodeImage(const std::vector<uint8_t>& px, int w, int h, PixFormat format, uint8_t quality)
{
    ImageEncoder encoder;
    EXPECT_TRUE(encoder.SetParams(w, h, format, quality));
    std::vector<uint8_t> out;
    EXPECT_TRUE(encoder.Encode(px.data(), px.size(), out));
    return out;
}

// Returns false without touching out when the header is refused, so out is then still empty if the
// caller passed it empty. Tests that compare out with a vector of its own size accept both that
// case and a cleared buffer.
bool DecodeImage(const std::vector<uint8_t>& image, PixFormat format, std::vector<uint8_t>& out)
{
    ImageDecoder decoder;
    if (!decoder.ReadHeader(image.data(), uint32_t(image.size())))
        return false;
    // The 0xEE fill is what later shows that a byte was not written, as with the fourth byte of
    // Bgrx32, or that a refusal came before any decoding.
    out.assign(decoder.OutputBytes(format), 0xEE);
    const bool ok = decoder.Decode(out.data(), out.size(), format);
    decoder.Finish();
    return ok;
}

// Builds a bit string most significant bit first, padded with 0 bits to a byte.
struct Bits {
    // The last byte may be partly filled: used counts bits, so its free low bits are the 0
    // padding.
    std::vector<uint8_t> bytes;
    int used = 0;
    Bits& operator<<(const char* s)
    {
        for (; *s != 0; ++s) {
            if (*s == ' ')
                continue;
            // A new byte starts at bits 0, 8, 16 and so on. Spaces were skipped before this and do
            // not count, so "10 010" takes five bits and gives 0x90.
            if (used % 8 == 0)
                bytes.push_back(0);
            if (*s == '1')
                bytes.back() |= uint8_t(0x80 >> (used % 8));
            ++used;
        }
        return *this;
    }
};

// A three-component image with DC symbols {0, 1, 3} and AC symbols {0x00, 0xF0, 0x71}, each set coded 00, 01, 10.
std::vector<uint8_t> CraftedImage(int w, int h, const std::vector<uint8_t>& data)
{
    // The width's 12 bits fill the first byte and the high half of the second; the height's 12
    // bits take the low half and the third byte. For 16 x 8 this gives 0x01, 0x00, 0x08.
    std::vector<uint8_t> image = {uint8_t(w >> 4), uint8_t((w & 15) << 4 | h >> 8), uint8_t(h), 0x03, 0x88};
    // Three counts follow, for code lengths 0, 1 and 2: no codes, no codes, three codes. Then come
    // the number of symbols and the symbols themselves. Three 2-bit codes are 00, 01 and 10, which
    // leaves 11 unassigned for the test of undecodable codes.
    const std::vector<uint8_t> dc = {0x03, 0x00, 0x00, 0x03, 0x03, 0x00, 0x01, 0x03};
    // An AC symbol holds a run of zeros in its high four bits and a value size in its low four:
    // 0xF0 skips 16 positions, 0x71 skips 7 and then reads a 1-bit value.
    const std::vector<uint8_t> ac = {0x03, 0x00, 0x00, 0x03, 0x03, 0x00, 0xF0, 0x71};
    // The first pair of tables serves Y, the second is shared by Co and Cg.
    for (int pair = 0; pair < 2; ++pair) {
        image.insert(image.end(), dc.begin(), dc.end());
        image.insert(image.end(), ac.begin(), ac.end());
    }
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

// Blocks whose DC values walk through the whole 16-bit range, so that the transform's wrapping shows, in an
// image of three (mode 3) or four (mode 5) components at quality 0x11 (factor 1: coefficient 0 is the DC
// value itself). The DC tables hold symbols 0 and 16 (codes 0, 1), the AC tables the end of block and
// the 1-bit value (codes 0, 1). Luma and alpha, when their bit (0 and 3) is set in withAc, also code the
// value +1 at zig-zag position 1, which dequantises to (5 x 1) >> 3 = 0: the same coefficients, but a block
// with AC codes. (A chroma value there dequantises to at least 1.)
std::vector<uint8_t> WideDcImage(uint8_t mode, uint32_t withAc)
{
    const int components = mode == 5 ? 4 : 3;
    // 512 x 128 makes 1024 blocks. Luma moves on by 67 per block, and 1024 x 67 = 68608 is more
    // than 65536, so it passes through the whole 16-bit range once.
    const int w = 512, h = 128;
    std::vector<uint8_t> image = {uint8_t(w >> 4), uint8_t((w & 15) << 4 | h >> 8), uint8_t(h), mode, 0x11};
    const uint8_t dc[] = {0x02, 0x00, 0x02, 0x02, 0x00, 0x10};
    const uint8_t ac[] = {0x02, 0x00, 0x02, 0x02, 0x00, 0x01};
    // Four components need a third pair of tables, for alpha.
    for (int pair = 0; pair < (components == 4 ? 3 : 2); ++pair) {
        image.insert(image.end(), dc, dc + sizeof dc);
        image.insert(image.end(), ac, ac + sizeof ac);
    }
    std::vector<uint8_t> data;
    int used = 0;
    // Appends the low n bits of value, highest first, opening a new byte whenever the last one is
    // full.
    auto put = [&](uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i, ++used) {
            if (used % 8 == 0)
                data.push_back(0);
            if ((value >> i & 1) != 0)
                data.back() |= uint8_t(0x80 >> (used % 8));
        }
    };
    int32_t predictor[4] = {};
    uint32_t state = 12345;
    for (int block = 0; block < (w / 8) * (h / 8); ++block) {
        for (int c = 0; c < components; ++c) {
            // The generator advances once per component, luma included and whatever withAc says.
            // Images made with different masks therefore carry the same DC values and can be
            // compared byte by byte.
            state = state * 1103515245u + 12345u;
            // Luma steps through the whole 16-bit range; the others jump about values that transform to
            // 64-191, so that the colours do not all clamp.
            const int32_t target = c == 0 ? int16_t(uint16_t(block * 67 + 7)) : int32_t(512 + (state >> 16) % 1024);
            // The difference is taken modulo 65536, because the stored size is 16 bits and the
            // decoder's sum wraps back to the same 16-bit value.
            const int32_t step = (target - predictor[c]) & 0xFFFF;
            if (step == 0) {
                put(0, 1);
            } else {
                put(1, 1);
                // A 16-bit value whose top bit is 0 stands for itself minus 65535, so small steps
                // have to be sent as negative ones. For step 7 the value is 7 - 65536 = -65529,
                // sent as 6, and 6 - 65535 = -65529, which is 7 again modulo 65536. Steps from
                // 32768 up already have the top bit set and go out unchanged.
                put(step >= 32768 ? uint32_t(step) : uint32_t(step - 65536 + 65535), 16);
            }
            predictor[c] = target;
            // The first 1 is the code of symbol 0x01 (no zeros, one value bit), the second is that
            // value bit, meaning +1.
            if ((withAc >> c & 1) != 0)
                put(0b11, 2);
            // The end of block follows in both cases, so without the AC code a block is a DC value
            // and this single bit.
            put(0, 1);
        }
    }
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

}  // namespace

// A header's mode is a format only at a format's own value: the number is not cut to a byte first.
TEST(PixFormat, AModeIsAFormatOnlyAtAFormatsOwnValue)
{
    // Cut to a byte, 0x102 and 0x10005 would become 2 and 5, which are real modes.
    for (const uint32_t mode : {0u, 1u, 7u, 255u, 0x102u, 0x10005u})
        EXPECT_FALSE(PixFormatInfoOf(mode).valid) << mode;
    for (const PixFormat format :
         {PixFormat::Rgb565, PixFormat::Rgb24, PixFormat::Bgrx32, PixFormat::Bgra32, PixFormat::Rgb565AlphaPairs}) {
        const PixFormatInfo byNumber = PixFormatInfoOf(uint32_t(format));
        const PixFormatInfo byFormat = PixFormatInfoOf(format);
        EXPECT_TRUE(byNumber.valid && byFormat.valid) << int(format);
        EXPECT_EQ(byNumber.bytesPerPixel, byFormat.bytesPerPixel) << int(format);
        EXPECT_EQ(byNumber.components, byFormat.components) << int(format);
    }
    EXPECT_FALSE(PixFormatInfoOf(PixFormat(1)).valid);
}

TEST(PixDecoder, ReadsTheHeaderFields)
{
    // The width is 0x14 << 4 = 320 and the height 0x0F0 = 240. Five bytes are enough here: no
    // tables follow, so reading the header must not depend on them.
    const uint8_t header[] = {0x14, 0x00, 0xF0, 0x02, 0x88};
    ImageDecoder decoder;
    PixHeader out;
    ASSERT_TRUE(decoder.ReadHeader(header, sizeof header, &out));
    EXPECT_EQ(out.width, 320);
    EXPECT_EQ(out.height, 240);
    EXPECT_EQ(out.mode, 2);
    EXPECT_EQ(out.quality, 0x88);
}

TEST(PixDecoder, RefusesBadHeaders)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each entry after the first alters one field of the worked example's header: 0x00, 0x90 is
    // width 9 and 0x0C is height 12, while the modes tried lie on both sides of the valid ones.
    const Case cases[] = {
        {"short", {0x00, 0x80, 0x08, 0x03}},
        {"zero width", {0x00, 0x00, 0x08, 0x03, 0x88}},
        {"zero height", {0x00, 0x80, 0x00, 0x03, 0x88}},
        {"width not a multiple of 8", {0x00, 0x90, 0x08, 0x03, 0x88}},
        {"height not a multiple of 8", {0x00, 0x80, 0x0C, 0x03, 0x88}},
        {"mode 0", {0x00, 0x80, 0x08, 0x00, 0x88}},
        {"mode 1", {0x00, 0x80, 0x08, 0x01, 0x88}},
        {"mode 7", {0x00, 0x80, 0x08, 0x07, 0x88}},
    };
    for (const Case& c : cases) {
        ImageDecoder decoder;
        EXPECT_FALSE(decoder.ReadHeader(c.bytes.data(), uint32_t(c.bytes.size()))) << c.what;
    }
}

// Each of the three blocks takes 10 bits: code 0 for symbol 8, the eight bits 10000000 for 128,
// and 0 for the end of block. The 30 bits are padded to the 32 of 40 10 04 00. With no AC values
// each block is flat, so every pixel has the same colour.
TEST(PixDecoder, DecodesTheWorkedExampleToMidGrey)
{
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeImage(WorkedExample, PixFormat::Rgb24, rgb));
    ASSERT_EQ(rgb.size(), 8u * 8u * 3u);
    for (uint8_t v : rgb)
        ASSERT_EQ(v, 128);
    std::vector<uint8_t> bgrx;
    ASSERT_TRUE(DecodeImage(WorkedExample, PixFormat::Bgrx32, bgrx));
    for (size_t i = 0; i < bgrx.size(); ++i)
        ASSERT_EQ(bgrx[i], (i % 4 == 3) ? 0xEE : 128) << "the fourth byte is left alone, index " << i;
}

TEST(PixEncoder, EncodesFlatGreyAsTheWorkedExample)
{
    // A flat 128 transforms to 8 x 128 = 1024, and the coded 128 is that divided by the 8 in
    // quality 0x88. Comparing all the bytes also fixes the table layout, including the trimmed
    // zero symbol and the padding.
    const std::vector<uint8_t> grey(8 * 8 * 3, 128);
    EXPECT_EQ(EncodeImage(grey, 8, 8, PixFormat::Rgb24, 0x88), WorkedExample);
}

// Checks the coefficients before any transform, so an error in the entropy decoding shows at its
// exact position instead of as a blurred colour.
TEST(PixDecoder, ReadsDcDifferencesZeroRunsAndTheRunningPredictor)
{
    // Block 1, Y: DC size 3 "010" = -5; F0, F0, 71 "1": +1 at zig-zag 40; end of block. Co: DC 0, EOB. Cg: DC size
    // 1 "1" = +1, EOB. Block 2, Y: DC size 0 (predictor stays -5), EOB. Co: size 1 "0" = -1, EOB. Cg: size 0, EOB.
    Bits bits;
    // Size 3 with bits 010 is 2 - 7 = -5, as a leading 0 marks a negative value. The AC position
    // starts at 1; two runs of 16 bring it to 33 and the run of 7 to 40.
    bits << "10 010  01 01 10 1  00"
         << "00 00"
         << "01 1 00"
         << "00 00"
         << "01 0 00"
         << "00 00";
    ImageDecoder decoder;
    const std::vector<uint8_t> image = CraftedImage(16, 8, bits.bytes);
    ASSERT_TRUE(decoder.ReadHeader(image.data(), uint32_t(image.size())));
    std::vector<int16_t> values;
    ASSERT_TRUE(decoder.DecodeCoefficients(values));
    ASSERT_EQ(values.size(), 2u * 3u * 64u);
    // The values lie block by block, and inside a block by component: Y, Co and Cg of block 1
    // start at 0, 64 and 128, those of block 2 at 192, 256 and 320. Each component keeps a
    // predictor of its own.
    std::vector<int16_t> expected(values.size(), 0);
    expected[0] = -5;
    // Coefficients are stored in their natural row order, so the zig-zag position has to be
    // mapped.
    expected[PixZigZag[40]] = 1;
    expected[128] = 1;
    // Cg's 1 appears again at 320 though block 2 codes a difference of 0, because the predictor
    // runs on between blocks.
    expected[192] = -5;
    expected[256] = -1;
    expected[320] = 1;
    EXPECT_EQ(values, expected);
}

TEST(PixDecoder, AbsentTrailingSymbolsReadAsZero)
{
    // The AC table lists none of its three symbols: all three are 0, the end of block.
    std::vector<uint8_t> image = {0x00, 0x80, 0x08, 0x03, 0x88};
    for (int pair = 0; pair < 2; ++pair) {
        // Each AC table declares one 1-bit code but a symbol count of 0. The bit 0 must then
        // decode to symbol 0, the end of block, and not be refused as a missing symbol.
        const uint8_t tables[] = {0x02, 0x00, 0x01, 0x01, 0x08, 0x02, 0x00, 0x01, 0x00};
        image.insert(image.end(), tables, tables + sizeof tables);
    }
    const uint8_t data[] = {0x40, 0x10, 0x04, 0x00};
    image.insert(image.end(), data, data + sizeof data);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeImage(image, PixFormat::Rgb24, rgb));
    EXPECT_EQ(rgb, std::vector<uint8_t>(8 * 8 * 3, 128));
}

TEST(PixDecoder, RefusesRunsPastTheBlockAndUndecodableCodes)
{
    struct Case {
        const char* what;
        const char* bits;
    };
    // Each string begins with Y's DC code and fails within that first block, so Co and Cg are left
    // out. In the second case the value at 56 moves the position to 57, and a further run of 7
    // gives 64, one past the last.
    const Case cases[] = {
        // four zero runs of 16 end at 65
        {"zero runs past the block", "00 01 01 01 01"},
        // three runs of 16 and a run of 7 land at 56; two more reach 64 and beyond
        {"coefficient past 63", "00 01 01 01 10 1 10 1 10 1"},
        // code 11 starts no symbol
        {"unassigned code", "11"},
    };
    for (const Case& c : cases) {
        Bits bits;
        bits << c.bits;
        const std::vector<uint8_t> image = CraftedImage(8, 8, bits.bytes);
        ImageDecoder decoder;
        ASSERT_TRUE(decoder.ReadHeader(image.data(), uint32_t(image.size())));
        std::vector<int16_t> values;
        EXPECT_FALSE(decoder.DecodeCoefficients(values)) << c.what;
    }
}

TEST(PixDecoder, RefusesBadTables)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> dcTable;
    };
    // A table has at most 17 counts, for lengths 0 to 16. Three 1-bit codes are one more than
    // exist. The 300 codes of the third case would fit the code space (200/256 + 100/65536 is
    // below 1), so only the limit on their number can refuse them.
    const Case cases[] = {
        {"18 counts", {18, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8}},
        {"oversubscribed", {0x02, 0x00, 0x03, 0x03, 0x01, 0x02, 0x03}},
        {"more than 256 codes", {0x11, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 100, 0}},
        {"counts cut off", {0x05, 0x00, 0x01}},
        {"symbols cut off", {0x02, 0x00, 0x01, 0x09, 0x08}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = {0x00, 0x80, 0x08, 0x03, 0x88};
        image.insert(image.end(), c.dcTable.begin(), c.dcTable.end());
        const uint8_t rest[] = {0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x01, 0x08,
                                0x02, 0x00, 0x01, 0x00, 0x40, 0x10, 0x04, 0x00};
        // The valid remainder must stay off the two cut tables: its bytes would otherwise be read
        // as the missing counts or symbols, and the case would test something else.
        if (std::string(c.what) != "counts cut off" && std::string(c.what) != "symbols cut off")
            image.insert(image.end(), rest, rest + sizeof rest);
        std::vector<uint8_t> rgb;
        EXPECT_FALSE(DecodeImage(image, PixFormat::Rgb24, rgb)) << c.what;
        // The buffer held 0xEE before the call, so zeros prove that the refusal cleared it.
        EXPECT_EQ(rgb, std::vector<uint8_t>(rgb.size(), 0)) << c.what << ": no partial picture";
    }
}

// One decoder is used throughout: refused calls must leave the header it read usable, which the
// successful decode after them shows.
TEST(PixDecoder, RefusesFormatsBuffersAndOversizedImages)
{
    ImageDecoder decoder;
    ASSERT_TRUE(decoder.ReadHeader(WorkedExample.data(), uint32_t(WorkedExample.size())));
    std::vector<uint8_t> buffer(8 * 8 * 4);
    EXPECT_FALSE(decoder.Decode(buffer.data(), buffer.size(), PixFormat::Bgra32)) << "three components, not four";
    EXPECT_FALSE(decoder.Decode(buffer.data(), buffer.size(), PixFormat::Rgb565AlphaPairs));
    EXPECT_FALSE(decoder.Decode(buffer.data(), buffer.size(), PixFormat(7)));
    EXPECT_FALSE(decoder.Decode(buffer.data(), 8 * 8 * 3 - 1, PixFormat::Rgb24)) << "buffer one byte short";
    EXPECT_TRUE(decoder.Decode(buffer.data(), 8 * 8 * 3, PixFormat::Rgb24));

    // The same data claiming 4088 x 4088 runs out of bits long before its blocks end.
    std::vector<uint8_t> huge = WorkedExample;
    // The width becomes 0xFF << 4 | 8 = 4088 and the height 0xFF8 = 4088, the largest multiple of
    // 8 that 12 bits can hold. That is 511 x 511 x 3 blocks against 32 bits of data, enough for
    // three.
    huge[0] = 0xFF;
    huge[1] = 0x8F;
    huge[2] = 0xF8;
    ASSERT_TRUE(decoder.ReadHeader(huge.data(), uint32_t(huge.size())));
    std::vector<uint8_t> big(decoder.OutputBytes(PixFormat::Rgb565));
    EXPECT_EQ(big.size(), size_t(4088) * 4088 * 2);
    EXPECT_FALSE(decoder.Decode(big.data(), big.size(), PixFormat::Rgb565));
}

TEST(PixDecoder, EveryTruncationFailsCleanly)
{
    const std::vector<uint8_t> px = MakeImage(32, 16, PixFormat::Rgb24, 3, false);
    const std::vector<uint8_t> image = EncodeImage(px, 32, 16, PixFormat::Rgb24, 0x22);
    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodeImage(image, PixFormat::Rgb24, out));
    // Starts with an empty image and ends one byte short of the whole, so the encoder must not
    // append a byte that the decoder could do without.
    for (size_t n = 0; n < image.size(); ++n) {
        const std::vector<uint8_t> cut(image.begin(), image.begin() + long(n));
        std::vector<uint8_t> rgb;
        EXPECT_FALSE(DecodeImage(cut, PixFormat::Rgb24, rgb)) << "cut to " << n << " bytes";
        // rgb is empty where the header itself was cut, and the comparison then holds trivially;
        // otherwise it has to be all zeros.
        EXPECT_EQ(rgb, std::vector<uint8_t>(rgb.size(), 0));
    }
}

TEST(PixDecoder, BitFlipsNeverEscapeTheBuffers)
{
    const std::vector<uint8_t> px = MakeImage(16, 16, PixFormat::Bgra32, 5, false);
    const std::vector<uint8_t> image = EncodeImage(px, 16, 16, PixFormat::Bgra32, 0x33);
    int refused = 0;
    // Covers the header and the tables as well as the coded bits, so sizes, mode, quality and code
    // lengths are all damaged in turn. A flip may still give a decodable picture, and its pixels
    // are not checked.
    for (size_t bit = 0; bit < image.size() * 8; ++bit) {
        std::vector<uint8_t> flipped = image;
        flipped[bit / 8] ^= uint8_t(0x80 >> (bit % 8));
        std::vector<uint8_t> out;
        if (!DecodeImage(flipped, PixFormat::Rgb565AlphaPairs, out)) {
            ++refused;
            // Refused before decoding (a header that now names a three-component mode): untouched; refused
            // while decoding: cleared.
            const bool untouched = out == std::vector<uint8_t>(out.size(), 0xEE);
            const bool cleared = out == std::vector<uint8_t>(out.size(), 0);
            EXPECT_TRUE(untouched || cleared) << "bit " << bit;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(PixDecoder, BlocksWithoutAcCodesComeOutAsTheFullTransformMakesThem)
{
    struct Case {
        uint8_t mode;
        PixFormat format;
    };
    const Case cases[] = {
        {3, PixFormat::Rgb565},           {3, PixFormat::Rgb24}, {3, PixFormat::Bgrx32}, {5, PixFormat::Bgra32},
        {5, PixFormat::Rgb565AlphaPairs},
    };
    for (const Case& c : cases) {
        // Bit 0 is Y and bit 3 is alpha, the components where an AC code can be added without
        // changing a coefficient. With all of them set, each block of those components has an AC
        // code, which makes this picture the reference.
        const uint32_t all = c.mode == 5 ? 0x9 : 0x1;
        std::vector<uint8_t> transformed;
        ASSERT_TRUE(DecodeImage(WideDcImage(c.mode, all), c.format, transformed)) << int(c.format);
        // Not all one colour: the luma reaches both ends of the clamp.
        ASSERT_NE(std::count(transformed.begin(), transformed.end(), transformed[0]), long(transformed.size()));
        for (uint32_t withAc = 0; withAc < all; ++withAc) {
            // For mode 5 the masks 1 and 8 remain beside 0, while those naming a chroma component
            // are skipped; for mode 3 only 0 is tried. Each mask must give the reference picture
            // exactly.
            if ((withAc & ~all) != 0)
                continue;
            std::vector<uint8_t> out;
            ASSERT_TRUE(DecodeImage(WideDcImage(c.mode, withAc), c.format, out));
            EXPECT_EQ(out, transformed) << "format " << int(c.format) << ", AC codes in components " << withAc;
        }
    }
}

// CheckCodedData reports whether the image would decode without needing an output buffer. It must
// give the same answer as Decode for whole, cut and flipped images alike, and Decode must still
// work after it.
TEST(PixDecoder, CheckingTheCodedDataAgreesWithTheDecode)
{
    const std::vector<uint8_t> px = MakeImage(24, 16, PixFormat::Bgra32, 9, false);
    const std::vector<uint8_t> good = EncodeImage(px, 24, 16, PixFormat::Bgra32, 0x44);
    std::vector<std::vector<uint8_t>> images = {good, WorkedExample, WideDcImage(3, 0), WideDcImage(5, 0x9)};
    for (size_t n = 0; n < good.size(); n += 7)
        images.emplace_back(good.begin(), good.begin() + long(n));
    for (size_t bit = 0; bit < good.size() * 8; bit += 5) {
        images.push_back(good);
        images.back()[bit / 8] ^= uint8_t(0x80 >> (bit % 8));
    }
    int accepted = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        ImageDecoder decoder;
        PixHeader header;
        if (!decoder.ReadHeader(images[i].data(), uint32_t(images[i].size()), &header)) {
            // After a refused header there is nothing to check, and the answer must be false.
            EXPECT_FALSE(decoder.CheckCodedData()) << i;
            continue;
        }
        const bool checked = decoder.CheckCodedData();
        // The picture is decoded in the mode its own header names, which a flipped bit may have
        // changed from the one it was encoded in.
        std::vector<uint8_t> out(decoder.OutputBytes(PixFormat(header.mode)));
        EXPECT_EQ(decoder.Decode(out.data(), out.size(), PixFormat(header.mode)), checked) << "image " << i;
        accepted += checked ? 1 : 0;
    }
    // Four images in the list are undamaged, so more than four accepted means that some flipped
    // ones decoded too. Without those the agreement would be tested on refusals alone.
    EXPECT_GT(accepted, 4) << "the good images and some flipped ones";
    EXPECT_LT(accepted, int(images.size()) - 20) << "every cut image is refused";
}

// A picture decoded in parts, its top first and then its other block rows in any order, comes out as the
// whole decode does; the top's decode takes and refuses exactly what the whole one does, cut images and
// flipped bits included, and leaves nothing of a refused image behind.
TEST(PixDecoder, DecodingTheTopAndThenEachBlockRowMatchesTheWholeDecode)
{
    struct Case {
        PixFormat encoded;
        PixFormat format;
        int32_t topRows;
    };
    // The top is rounded up to whole block rows: 13 rows become 16. With 0 no row is drawn at this
    // stage, and with 40 the whole picture is.
    const Case cases[] = {
        {PixFormat::Rgb24, PixFormat::Rgb565, 16},
        {PixFormat::Rgb24, PixFormat::Rgb24, 13},
        {PixFormat::Bgra32, PixFormat::Rgb565AlphaPairs, 0},
        {PixFormat::Bgra32, PixFormat::Bgra32, 40},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> image = EncodeImage(MakeImage(24, 40, c.encoded, 4, true), 24, 40, c.encoded, 0x35);
        std::vector<uint8_t> whole;
        ASSERT_TRUE(DecodeImage(image, c.format, whole));
        ImageDecoder decoder;
        ASSERT_TRUE(decoder.ReadHeader(image.data(), uint32_t(image.size())));
        std::vector<uint8_t> parts(decoder.OutputBytes(c.format), 0xEE);
        std::vector<ImageDecoder::BlockRowStart> starts;
        ASSERT_TRUE(decoder.DecodeTop(parts.data(), parts.size(), c.format, c.topRows, starts));
        // 40 rows are five block rows, and each has its start recorded even when topRows is 0. The
        // top's decode thus has to go through all the coded data, which is also how it can refuse
        // damage further down.
        ASSERT_EQ(starts.size(), 5u);
        const size_t rowBytes = parts.size() / 40;
        const size_t topBytes = size_t((c.topRows + 7) / 8 * 8) * rowBytes;
        EXPECT_TRUE(std::equal(parts.begin(), parts.begin() + long(topBytes), whole.begin())) << int(c.format);
        EXPECT_EQ(std::count(parts.begin() + long(topBytes), parts.end(), 0xEE), long(parts.size() - topBytes))
            << "rows below the top are not written";
        // Rows that belong to the top are decoded a second time and must come out the same. The
        // mixed order shows that a row needs only its recorded start, not the rows before it.
        for (int32_t blockRow : {4, 1, 3, 0, 2})
            ASSERT_TRUE(decoder.DecodeBlockRow(parts.data(), parts.size(), c.format, starts, blockRow));
        EXPECT_EQ(parts, whole) << int(c.format);
        // Valid block rows are 0 to 4; both neighbours of that range are refused.
        EXPECT_FALSE(decoder.DecodeBlockRow(parts.data(), parts.size(), c.format, starts, 5));
        EXPECT_FALSE(decoder.DecodeBlockRow(parts.data(), parts.size(), c.format, starts, -1));
    }

    const std::vector<uint8_t> good =
        EncodeImage(MakeImage(24, 40, PixFormat::Rgb24, 6, false), 24, 40, PixFormat::Rgb24, 0x44);
    std::vector<std::vector<uint8_t>> damaged;
    for (size_t n = 0; n < good.size(); n += 5)
        damaged.emplace_back(good.begin(), good.begin() + long(n));
    // Flips begin after the header so that the size stays 24 x 40, which the row arithmetic below
    // depends on.
    for (size_t bit = PixHeaderBytes * 8; bit < good.size() * 8; bit += 7) {
        damaged.push_back(good);
        damaged.back()[bit / 8] ^= uint8_t(0x80 >> (bit % 8));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        std::vector<uint8_t> whole;
        const bool wholeOk = DecodeImage(damaged[i], PixFormat::Rgb565, whole);
        ImageDecoder decoder;
        // Images cut inside the header end here, since there is no size from which to make a
        // buffer. The whole decode must have refused them too.
        if (!decoder.ReadHeader(damaged[i].data(), uint32_t(damaged[i].size())) ||
            decoder.OutputBytes(PixFormat::Rgb565) == 0) {
            EXPECT_FALSE(wholeOk) << i;
            continue;
        }
        std::vector<uint8_t> top(decoder.OutputBytes(PixFormat::Rgb565), 0xEE);
        std::vector<ImageDecoder::BlockRowStart> starts;
        const bool topOk = decoder.DecodeTop(top.data(), top.size(), PixFormat::Rgb565, 8, starts);
        EXPECT_EQ(topOk, wholeOk) << "image " << i;
        if (!topOk) {
            // A row is 24 x 2 = 48 bytes, so the first 384 bytes are checked for zeros.
            const size_t rowBytes = top.size() / 40;
            EXPECT_EQ(std::count(top.begin(), top.begin() + long(8 * rowBytes), 0), long(8 * rowBytes))
                << "the top of a refused image is cleared: " << i;
        }
    }
}

// Only the quantiser and the transform lose anything. The entropy coding after them must be exact,
// so the decoded values are compared with the encoder's own quantised ones without a tolerance.
TEST(PixCodec, CodedValuesRoundTripExactlyAtEveryQuality)
{
    struct Case {
        PixFormat format;
        uint8_t quality;
        bool noise;
    };
    const Case cases[] = {
        {PixFormat::Rgb24, 0x11, true},  {PixFormat::Rgb24, 0x88, false},  {PixFormat::Bgrx32, 0x2F, true},
        {PixFormat::Bgra32, 0x11, true}, {PixFormat::Bgra32, 0xFF, false}, {PixFormat::Bgra32, 0x1F, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> px = MakeImage(48, 40, c.format, unsigned(c.quality), c.noise);
        ImageEncoder encoder;
        ASSERT_TRUE(encoder.SetParams(48, 40, c.format, c.quality));
        std::vector<int16_t> quantised;
        ASSERT_TRUE(encoder.QuantisedCoefficients(px.data(), px.size(), quantised));
        std::vector<uint8_t> image;
        ASSERT_TRUE(encoder.Encode(px.data(), px.size(), image));
        ImageDecoder decoder;
        ASSERT_TRUE(decoder.ReadHeader(image.data(), uint32_t(image.size())));
        EXPECT_EQ(decoder.Header().mode, uint8_t(c.format));
        std::vector<int16_t> decoded;
        ASSERT_TRUE(decoder.DecodeCoefficients(decoded));
        EXPECT_EQ(decoded, quantised) << "format " << int(c.format) << " quality " << int(c.quality);
    }
}

// Blocks of one or two cosine patterns (half of them squared off into hard edges) of random amplitudes: their
// coefficients are sparse and spread over every run length and size, as real pictures at fine factors are.
std::vector<uint8_t> MakeSparseBlocks(int w, int h)
{
    // Both sides must be multiples of 8, because whole blocks are written.
    std::vector<uint8_t> px(size_t(w) * h * 3);
    uint32_t state = 7;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    const double pi = 3.14159265358979323846;
    for (int by = 0; by < h; by += 8) {
        for (int bx = 0; bx < w; bx += 8) {
            const int u = int(rnd() % 8), v = int(rnd() % 8), u2 = int(rnd() % 8), v2 = int(rnd() % 8);
            // This amplitude lies between -127 and 127; the second is half a power of two, from
            // 0.5 to 64 in size, so that large and very small values occur together.
            const double a = double(rnd() % 128) * ((rnd() & 1) ? 1 : -1);
            const double b = double(1 << (rnd() % 8)) * ((rnd() & 1) ? 1 : -1) * 0.5;
            const bool square = rnd() % 2 == 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    double first = std::cos((2 * x + 1) * u * pi / 16) * std::cos((2 * y + 1) * v * pi / 16);
                    // Keeping only the sign turns the smooth wave into steps, which spread over
                    // many more coefficients.
                    if (square)
                        first = first > 0 ? 1 : (first < 0 ? -1 : 0);
                    const double value = 128 + a * first +
                        b * std::cos((2 * x + 1) * u2 * pi / 16) * std::cos((2 * y + 1) * v2 * pi / 16);
                    // The sum can reach 128 + 127 + 64 = 319, so it is clamped before it becomes a
                    // byte.
                    const int p = std::clamp(int(std::lround(value)), 0, 255);
                    uint8_t* out = &px[(size_t(by + y) * w + bx + x) * 3];
                    out[0] = uint8_t(p);
                    out[1] = uint8_t(p);
                    // Blue stays fixed while red and green vary together, so the chroma components
                    // carry detail as well and not just Y.
                    out[2] = 128;
                }
            }
        }
    }
    return px;
}

// 162 is the number of AC symbols in baseline JPEG: 16 runs times 10 sizes, plus the end of block
// and the run of 16 zeros. A decoder with tables limited to that would fail on this picture.
TEST(PixCodec, LowQualityFactorsNeedMoreThan162AcSymbolsAndStillRoundTrip)
{
    const int w = 512, h = 512;
    const std::vector<uint8_t> px = MakeSparseBlocks(w, h);
    const std::vector<uint8_t> image = EncodeImage(px, w, h, PixFormat::Rgb24, 0x11);
    // Table 1 (AC of Y) starts after table 0.
    size_t at = 5;
    // The first step passes the count byte and the counts, the second the symbol count and the
    // symbols. In the worked example this goes from 5 to 8 and then to 10, where the AC table of Y
    // begins.
    at += 1 + image[at];
    at += 1 + image[at];
    const uint8_t n = image[at];
    int total = 0;
    // Index 0 is the count for length 0, so the sum starts at length 1. It gives the number of
    // codes, which also includes trailing zero symbols that the file does not list.
    for (int i = 1; i < n; ++i)
        total += image[at + 1 + i];
    EXPECT_GT(total, 162);
    ImageEncoder encoder;
    ASSERT_TRUE(encoder.SetParams(w, h, PixFormat::Rgb24, 0x11));
    std::vector<int16_t> quantised, decoded;
    ASSERT_TRUE(encoder.QuantisedCoefficients(px.data(), px.size(), quantised));
    ImageDecoder decoder;
    ASSERT_TRUE(decoder.ReadHeader(image.data(), uint32_t(image.size())));
    ASSERT_TRUE(decoder.DecodeCoefficients(decoded));
    EXPECT_EQ(decoded, quantised);
}

TEST(PixCodec, SmoothPicturesComeBackWithinTheQuantiserError)
{
    // The finest quantisers (factor 1) keep a smooth picture within a few steps of every channel; coarser
    // factors lose more. The bound is per channel, over every pixel.
    struct Case {
        PixFormat format;
        uint8_t quality;
        int maxError;
        double meanError;
    };
    const Case cases[] = {
        {PixFormat::Rgb24, 0x11, 4, 1.0},
        {PixFormat::Bgrx32, 0x22, 6, 1.5},
        {PixFormat::Bgra32, 0x11, 4, 1.0},
        {PixFormat::Rgb24, 0x88, 24, 4.0},
    };
    for (const Case& c : cases) {
        const int w = 64, h = 48;
        const std::vector<uint8_t> px = MakeImage(w, h, c.format, 1, false);
        const std::vector<uint8_t> image = EncodeImage(px, w, h, c.format, c.quality);
        std::vector<uint8_t> out;
        ASSERT_TRUE(DecodeImage(image, c.format, out));
        ASSERT_EQ(out.size(), px.size());
        int worst = 0;
        double sum = 0;
        size_t n = 0;
        const int bpp = PixFormatInfoOf(c.format).bytesPerPixel;
        for (size_t i = 0; i < px.size(); ++i) {
            // The decoder does not write the fourth byte of Bgrx32. It must still hold
            // DecodeImage's fill and is kept out of the error and the mean.
            if (c.format == PixFormat::Bgrx32 && i % 4 == 3) {
                EXPECT_EQ(out[i], 0xEE);
                continue;
            }
            const int e = std::abs(int(out[i]) - int(px[i]));
            worst = std::max(worst, e);
            sum += e;
            ++n;
        }
        (void)bpp;
        EXPECT_LE(worst, c.maxError) << "quality " << int(c.quality);
        EXPECT_LE(sum / double(n), c.meanError) << "quality " << int(c.quality);
    }
}

// Decodes one coded image into two layouts and derives one from the other, so any difference comes
// from the packing and not from the loss in coding.
TEST(PixCodec, EveryOutputLayoutCarriesTheSamePixels)
{
    const int w = 24, h = 16;
    const std::vector<uint8_t> px = MakeImage(w, h, PixFormat::Bgra32, 2, false);
    const std::vector<uint8_t> image = EncodeImage(px, w, h, PixFormat::Bgra32, 0x23);
    std::vector<uint8_t> bgra, pairs;
    ASSERT_TRUE(DecodeImage(image, PixFormat::Bgra32, bgra));
    ASSERT_TRUE(DecodeImage(image, PixFormat::Rgb565AlphaPairs, pairs));
    ASSERT_EQ(pairs.size(), size_t(w) * h * 3);
    // Reads blue, green, red order and drops the low bits without rounding: 255, 128, 16 as red,
    // green, blue gives 0xFC02.
    auto pack = [](const uint8_t* p) { return uint16_t((p[2] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[0] >> 3); };
    for (int y = 0; y < h; ++y) {
        // Two pixels share six bytes, two of alpha and then two 16-bit colours, low byte first.
        // The loop therefore steps by 2 and the width has to be even.
        for (int x = 0; x < w; x += 2) {
            const uint8_t* a = &bgra[(size_t(y) * w + x) * 4];
            const uint8_t* b = a + 4;
            const uint8_t* g = &pairs[(size_t(y) * w + x) * 3];
            EXPECT_EQ(g[0], b[3]) << "second pixel's alpha first";
            EXPECT_EQ(g[1], a[3]);
            EXPECT_EQ(uint16_t(g[2] | g[3] << 8), pack(a));
            EXPECT_EQ(uint16_t(g[4] | g[5] << 8), pack(b));
        }
    }

    const std::vector<uint8_t> px3 = MakeImage(w, h, PixFormat::Rgb24, 4, true);
    const std::vector<uint8_t> image3 = EncodeImage(px3, w, h, PixFormat::Rgb24, 0x45);
    std::vector<uint8_t> rgb, r565;
    ASSERT_TRUE(DecodeImage(image3, PixFormat::Rgb24, rgb));
    ASSERT_TRUE(DecodeImage(image3, PixFormat::Rgb565, r565));
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* p = &rgb[i * 3];
        // The same packing as above, but from Rgb24, where red comes first.
        const uint16_t expected = uint16_t((p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3);
        ASSERT_EQ(uint16_t(r565[i * 2] | r565[i * 2 + 1] << 8), expected) << "pixel " << i;
    }
}

// The flat alpha of 200 must survive exactly. An offset of 128 taken off on only one side would
// give 72 instead.
TEST(PixCodec, AlphaIsNotOffsetBy128)
{
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 10;
        px[i + 1] = 20;
        px[i + 2] = 30;
        px[i + 3] = 200;
    }
    const std::vector<uint8_t> image = EncodeImage(px, 8, 8, PixFormat::Bgra32, 0x11);
    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodeImage(image, PixFormat::Bgra32, out));
    for (size_t i = 0; i < out.size(); i += 4)
        EXPECT_EQ(out[i + 3], 200);
}

TEST(PixEncoder, RefusesParametersItCannotHonour)
{
    struct Case {
        const char* what;
        int w, h;
        PixFormat format;
        uint8_t quality;
    };
    const Case cases[] = {
        {"quality high nibble 0", 8, 8, PixFormat::Rgb24, 0x08},
        {"quality low nibble 0", 8, 8, PixFormat::Rgb24, 0x80},
        {"width not a multiple of 8", 12, 8, PixFormat::Rgb24, 0x88},
        {"zero height", 8, 0, PixFormat::Rgb24, 0x88},
        {"too wide for 12 bits", 4096, 8, PixFormat::Rgb24, 0x88},
        {"decode-only Rgb565", 8, 8, PixFormat::Rgb565, 0x88},
        {"decode-only alpha pairs", 8, 8, PixFormat::Rgb565AlphaPairs, 0x88},
    };
    for (const Case& c : cases) {
        ImageEncoder encoder;
        EXPECT_FALSE(encoder.SetParams(c.w, c.h, c.format, c.quality)) << c.what;
        // Large enough for the 8 x 8 and 12 x 8 cases, so that their refusal cannot be put down to
        // a short source.
        const std::vector<uint8_t> px(64 * 64 * 4, 1);
        std::vector<uint8_t> out(4096);
        // Encoding after refused parameters must return 0 bytes and not fall back on some default
        // size.
        EXPECT_EQ(encoder.Encode(px.data(), px.size(), out.data(), out.size()), 0u) << c.what;
    }
}

TEST(PixEncoder, FailsWhenTheOutputDoesNotFit)
{
    const std::vector<uint8_t> grey(8 * 8 * 3, 128);
    ImageEncoder encoder;
    ASSERT_TRUE(encoder.SetParams(8, 8, PixFormat::Rgb24, 0x88));
    std::vector<uint8_t> out(64, 0xCC);
    // The worked example is 27 bytes long, so 26 is one too few. Failure is reported as 0, success
    // as the number of bytes written.
    EXPECT_EQ(encoder.Encode(grey.data(), grey.size(), out.data(), 26), 0u);
    // Index 26 is the first byte outside the capacity that was passed, though still inside the
    // vector.
    EXPECT_EQ(out[26], 0xCC) << "nothing written past the capacity";
    EXPECT_EQ(encoder.Encode(grey.data(), grey.size(), out.data(), 27), 27u);
    EXPECT_EQ(encoder.Encode(grey.data(), grey.size() - 1, out.data(), out.size()), 0u) << "source too small";
}

TEST(PixEncoder, OptimalTablesStayWithin16Bits)
{
    // Fibonacci counts make the deepest possible tree; it must fold back to 16 bits and still be complete.
    uint32_t counts[256] = {};
    // With Fibonacci counts each merge joins the tree so far with the next single symbol. Thirty
    // symbols thus make a chain nearly thirty levels deep, far beyond the 16 bits allowed.
    uint32_t a = 1, b = 1;
    for (int s = 0; s < 30; ++s) {
        counts[s] = a;
        const uint32_t next = a + b;
        a = b;
        b = next;
    }
    const PixHuffmanSpec spec = ImageEncoder::BuildOptimalTable(counts);
    int total = 0;
    double kraft = 0;
    for (int l = 1; l <= 16; ++l) {
        total += spec.counts[l];
        // Each code of length l uses 1/2^l of the code space. A sum above 1 could not be decoded,
        // and exactly 1 would mean that the code of all 1 bits is in use. Sums of such fractions
        // are exact in a double.
        kraft += spec.counts[l] / std::pow(2.0, l);
    }
    EXPECT_EQ(total, 30);
    EXPECT_LT(kraft, 1.0) << "one code left free: no code is all 1 bits";

    // A single symbol still needs a code one bit long, as in the tables of the worked example.
    uint32_t one[256] = {};
    one[8] = 5;
    const PixHuffmanSpec single = ImageEncoder::BuildOptimalTable(one);
    EXPECT_EQ(single.counts[1], 1);
    EXPECT_EQ(single.symbols[0], 8);
}

// The sum of 64 values of 100 is 6400, and the transform scales it by 1/8 to 800. The quantiser's
// factors rely on this scale, so changing it would change the coded values.
TEST(PixEncoder, FlatBlockGivesEightTimesItsValue)
{
    int16_t block[64];
    for (int16_t& v : block)
        v = 100;
    ImageEncoder::ForwardDct(block);
    EXPECT_EQ(block[0], 800);
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(block[i], 0) << i;
}

// The surface starts with a size and a pixel that the image cannot produce, so a partial resize or
// write would show. With two bytes gone, 16 bits are left: enough for the first block of 10 bits,
// not for the second.
TEST(PixCodec, DecodesIntoASurfaceOnlyWhenTheWholeImageIsGood)
{
    Surface surface(Size{3, 3});
    surface.At(1, 1) = 0x1234;
    std::vector<uint8_t> broken = WorkedExample;
    broken.pop_back();
    broken.pop_back();
    EXPECT_FALSE(DecodePixSurface(broken.data(), uint32_t(broken.size()), surface));
    EXPECT_EQ(surface.Width(), 3);
    EXPECT_EQ(surface.At(1, 1), 0x1234);
    ASSERT_TRUE(DecodePixSurface(WorkedExample.data(), uint32_t(WorkedExample.size()), surface));
    ASSERT_EQ(surface.Width(), 8);
    ASSERT_EQ(surface.Height(), 8);
    for (uint32_t i = 0; i < surface.PixelCount(); ++i)
        ASSERT_EQ(surface.Pixels()[i], 0x8410);
}

// Each image is preceded by its length in four bytes, low byte first. Framing does not look at the
// content: the three bytes 1, 2, 3 are no image and still pass through.
TEST(PixCodec, FramedImagesFollowOneAnother)
{
    std::vector<uint8_t> file;
    AppendFramedPix(file, WorkedExample);
    AppendFramedPix(file, {1, 2, 3});
    ASSERT_EQ(file.size(), 4 + WorkedExample.size() + 4 + 3);
    EXPECT_EQ(file[0], WorkedExample.size());
    uint32_t offset = 0, length = 0;
    const uint8_t* image = nullptr;
    // A successful call moves offset past the image it returned, so the same variable has to be
    // handed to the next call.
    ASSERT_TRUE(NextFramedPix(file.data(), uint32_t(file.size()), offset, image, length));
    EXPECT_EQ(std::vector<uint8_t>(image, image + length), WorkedExample);
    ASSERT_TRUE(NextFramedPix(file.data(), uint32_t(file.size()), offset, image, length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(image[2], 3);
    EXPECT_FALSE(NextFramedPix(file.data(), uint32_t(file.size()), offset, image, length)) << "nothing left";

    // The length claims 0xFFFFFFFF bytes. Added to the 4 of the prefix in 32 bits it would wrap to
    // 3 and seem to fit in 6, so the length has to be compared with what remains. offset stays at
    // 0 on refusal.
    std::vector<uint8_t> lying = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
    offset = 0;
    EXPECT_FALSE(NextFramedPix(lying.data(), uint32_t(lying.size()), offset, image, length));
    EXPECT_EQ(offset, 0u);
    // Three bytes are too few even for the length itself.
    lying = {3, 0, 0};
    EXPECT_FALSE(NextFramedPix(lying.data(), uint32_t(lying.size()), offset, image, length));
}
