// The .pix image format: pixel layouts, component set-up and the fixed tables shared by the decoder and encoder.
#pragma once

#include <cstdint>

// The caller's output layout when decoding, the input layout when encoding. Values 0 and 1 are not formats.
enum class PixFormat : uint8_t {
    Rgb565 = 2,  // u16 RGB565 per pixel (decode only)
    Rgb24 = 3,  // bytes R, G, B
    Bgrx32 = 4,  // bytes B, G, R, one byte left alone
    Bgra32 = 5,  // bytes B, G, R, A
    Rgb565AlphaPairs = 6,  // per two pixels: u16 (first alpha << 8 | second alpha), u16 first, u16 second (decode only)
};

struct PixFormatInfo {
    bool valid;
    uint8_t bytesPerPixel;
    uint8_t components;
    uint8_t tables;
    bool encodable;
};

// A format's layout; a value outside the enumeration (a caller's cast) is no format.
constexpr PixFormatInfo PixFormatInfoOf(PixFormat format)
{
    switch (format) {
    case PixFormat::Rgb565:
        return {true, 2, 3, 4, false};
    case PixFormat::Rgb24:
        return {true, 3, 3, 4, true};
    case PixFormat::Bgrx32:
        return {true, 4, 3, 4, true};
    case PixFormat::Bgra32:
        return {true, 4, 4, 6, true};
    case PixFormat::Rgb565AlphaPairs:
        return {true, 3, 4, 6, false};
    }
    return {false, 0, 0, 0, false};
}

// A number from a header: anything but a format's own value is no format.
constexpr PixFormatInfo PixFormatInfoOf(uint32_t mode)
{
    return mode <= UINT8_MAX ? PixFormatInfoOf(PixFormat(mode)) : PixFormatInfo{false, 0, 0, 0, false};
}

// Header: 12-bit width, 12-bit height, 8-bit mode (the format encoded from), 8-bit quality (two factor nibbles).
struct PixHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t mode = 0;
    uint8_t quality = 0;
};

constexpr uint32_t PixHeaderBytes = 5;
constexpr int32_t PixMaxDimension = 4088;  // the largest multiple of 8 that 12 bits hold
constexpr int PixMaxTables = 6;
constexpr int PixMaxCodeLength = 16;
constexpr int PixMaxCodes = 256;
// The longest image of a size the decoder takes: the header, the largest tables (a count, 16 code counts
// and up to 255 symbols each, behind their lengths), and for each 8 x 8 block of each of up to four
// components at most 65 codes (64 coefficients and the block's end), each of at most 16 bits with at most
// 16 bits of value.
constexpr uint64_t PixLargestImageBytes(int32_t width, int32_t height)
{
    const uint64_t blocks = uint64_t(width / 8) * uint64_t(height / 8);
    const uint64_t tableBytes = 1 + 17 + 1 + 255;
    return PixHeaderBytes + PixMaxTables * tableBytes + blocks * 4 * 65 * 4;
}

// Component c uses Huffman tables PixComponentTables[c] (DC) and +1 (AC); Co and Cg share one pair.
constexpr int PixComponentTables[4] = {0, 2, 2, 4};
// The quality nibble (true: high) and quantisation base of each component.
constexpr bool PixComponentUsesHighNibble[4] = {true, false, false, true};
constexpr int PixComponentBase[4] = {0, 1, 1, 0};

// Natural (row-major) index of the coefficient at each zig-zag position.
constexpr uint8_t PixZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Quantisation bases in natural order: base 0 for luma and alpha, base 1 for the two chroma components.
constexpr uint8_t PixQuantBase[2][64] = {
    {
        8,  5,  5,  8,  11, 13, 15, 17,  //
        5,  6,  6,  7,  10, 12, 12, 15,  //
        5,  6,  6,  8,  12, 13, 17, 23,  //
        8,  7,  8,  13, 13, 18, 23, 34,  //
        11, 10, 12, 13, 19, 25, 33, 38,  //
        13, 12, 13, 18, 25, 33, 38, 38,  //
        15, 12, 17, 23, 33, 38, 38, 38,  //
        17, 15, 23, 34, 38, 38, 38, 38,  //
    },
    {
        8,  9,  16, 29, 32, 38, 38, 38,  //
        9,  14, 20, 26, 38, 38, 38, 38,  //
        16, 20, 21, 38, 38, 38, 38, 38,  //
        29, 26, 38, 38, 38, 38, 38, 38,  //
        32, 38, 38, 38, 38, 38, 38, 38,  //
        38, 38, 38, 38, 38, 38, 38, 38,  //
        38, 38, 38, 38, 38, 38, 38, 38,  //
        38, 38, 38, 38, 38, 38, 38, 38,  //
    },
};

// The quality factor (0-15) of a component from the header's quality byte.
constexpr int PixComponentFactor(uint8_t quality, int component)
{
    return PixComponentUsesHighNibble[component] ? (quality >> 4) : (quality & 15);
}

// The transform constants: c x 65536 rounded, 16 fractional bits.
namespace PixDct {
constexpr int32_t C0_298631336 = 19571;
constexpr int32_t C0_390180644 = 25571;
constexpr int32_t C0_541196100 = 35468;
constexpr int32_t C0_765366865 = 50159;
constexpr int32_t C0_899976223 = 58981;
constexpr int32_t C1_175875602 = 77062;
constexpr int32_t C1_501321110 = 98391;
constexpr int32_t C1_847759065 = 121095;
constexpr int32_t C1_961570560 = 128553;
constexpr int32_t C2_053119869 = 134553;
constexpr int32_t C2_562915447 = 167963;
constexpr int32_t C3_072711026 = 201373;
}  // namespace PixDct

// A Huffman table as it travels in the image: counts[0] is unused, symbols by increasing length.
struct PixHuffmanSpec {
    uint8_t counts[17] = {};
    uint8_t symbols[257] = {};
};
