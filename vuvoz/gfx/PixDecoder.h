// ImageDecoder: turns one .pix image held in memory into pixels in a caller's buffer.
//
// The image is untrusted: every table, code, run and length is checked against the bytes given and the
// buffer given, and a bad image makes Decode return false with the buffer cleared (never half a picture).
#pragma once

#include "vuvoz/gfx/PixFormat.h"
#include "vuvoz/gfx/Surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ImageDecoder {
public:
    // Reads and checks the 5-byte header (size a non-zero multiple of 8, a known mode) and remembers the image.
    [[nodiscard]] bool ReadHeader(const uint8_t* data, uint32_t size, PixHeader* out = nullptr);

    // Decodes the whole image into dest, which must hold bytes per pixel x width x height bytes; the format must
    // have as many components as the image's mode. False on any fault in the image; dest is then zeroed.
    [[nodiscard]] bool Decode(void* dest, size_t destBytes, PixFormat format);

    // Where a row of 8 x 8 blocks begins in the coded data: its bit position and the components' running DC
    // values there, so that the row can be decoded on its own later.
    struct BlockRowStart {
        uint64_t position = 0;
        int16_t predictor[4] = {};
    };

    // Decode in parts, for a picture whose top is shown first: its pixel rows from 0 up to `rows` (rounded
    // up to whole block rows) are stored as Decode stores them, and every later row of blocks is read as
    // CheckCodedData reads it, so that a bad image is refused whole. `starts` receives the start of every
    // block row. False on any fault in the image; the rows stored are then zeroed.
    bool DecodeTop(void* dest, size_t destBytes, PixFormat format, int32_t rows, std::vector<BlockRowStart>& starts);
    // Decodes one row of blocks (pixel rows 8 x blockRow to 8 x blockRow + 7) into dest, the buffer of the
    // whole image as Decode takes it, from the starts DecodeTop kept. False for a row out of range or a
    // fault (neither happens after DecodeTop took the same image).
    bool DecodeBlockRow(void* dest, size_t destBytes, PixFormat format, const std::vector<BlockRowStart>& starts,
                        int32_t blockRow);

    // Whether Decode would take the image in a format of its mode's components: the tables and every
    // block's codes are read as Decode reads them, and nothing is transformed or stored. A caller that only
    // throws a refused picture away asks this first and allocates nothing for a damaged image.
    bool CheckCodedData();

    // The coded values of every block without dequantising or transforming them (the DC as its running
    // predictor), 64 per component per block in natural order, blocks in raster order, components interleaved.
    [[nodiscard]] bool DecodeCoefficients(std::vector<int16_t>& out);

    // Ends a decode: forgets the image.
    void Finish();

    const PixHeader& Header() const { return m_header; }

    // Bytes of output a format needs for the image whose header was read (0 before a header).
    size_t OutputBytes(PixFormat format) const;

private:
    struct LookupEntry {
        uint16_t value = 0;  // symbol, or the offset of the second-level table
        uint8_t length = 0;  // code bits this level consumes; 0: no code starts with these bits
        uint8_t subBits = 0;  // non-zero: a second-level table indexed by this many further bits
    };
    struct HuffmanTable {
        std::array<LookupEntry, 256> first{};
        std::vector<LookupEntry> second;  // sized for this table's long codes
    };
    struct BitReader;
    // The block rows a decode walks: from `first` on, `count` of them (all that are left when negative),
    // starting at `from` when given (else at the first block), their starts appended to `starts` when given.
    struct BlockRows {
        int32_t first = 0;
        int32_t count = -1;
        const BlockRowStart* from = nullptr;
        std::vector<BlockRowStart>* starts = nullptr;
    };

    bool SetupComponents(PixFormat format);
    // Decode's work over some block rows: the pixel rows below storedRows are stored, the others only read.
    bool DecodeRows(void* dest, size_t destBytes, PixFormat format, int32_t storedRows, const BlockRows& rows);
    bool ReadTables(BitReader& reader);
    static bool ReadHuffmanTable(BitReader& reader, PixHuffmanSpec& spec);
    static bool BuildHuffmanTable(const PixHuffmanSpec& spec, HuffmanTable& table);
    // Reads one block's coefficients (dequantised unless raw); acCoded becomes true when an AC one is coded.
    bool DecodeBlock(BitReader& reader, int component, int16_t* coefficients, bool raw, bool& acCoded);
    template <typename Writer>
    bool DecodeAll(uint8_t* dest, Writer& writer, const BlockRows& rows);

    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    PixHeader m_header;
    int m_components = 0;
    int m_tables = 0;
    HuffmanTable m_huffman[PixMaxTables];
    uint16_t m_quant[4][64] = {};  // zig-zag order
    int16_t m_predictor[4] = {};
};

// A whole .pix image decoded into an Rgb565 surface of its size; false (and the surface as it was) when the
// image is refused.
[[nodiscard]] bool DecodePixSurface(const uint8_t* data, uint32_t size, Surface& surface);

// Files that hold several images frame each with a u32 little-endian byte length. The image that starts at
// offset: its bytes and length, and offset moved past it; false when the length or the bytes are not there.
bool NextFramedPix(const uint8_t* data, uint32_t size, uint32_t& offset, const uint8_t*& image, uint32_t& length);
