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
    bool ReadHeader(const uint8_t* data, uint32_t size, PixHeader* out = nullptr);

    // Decodes the whole image into dest, which must hold bytes per pixel x width x height bytes; the format must
    // have as many components as the image's mode. False on any fault in the image; dest is then zeroed.
    bool Decode(void* dest, size_t destBytes, PixFormat format);

    // Whether Decode would take the image in a format of its mode's components: the tables and every
    // block's codes are read as Decode reads them, and nothing is transformed or stored. A caller that only
    // throws a refused picture away asks this first and allocates nothing for a damaged image.
    bool CheckCodedData();

    // The coded values of every block without dequantising or transforming them (the DC as its running
    // predictor), 64 per component per block in natural order, blocks in raster order, components interleaved.
    bool DecodeCoefficients(std::vector<int16_t>& out);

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

    bool SetupComponents(PixFormat format);
    bool ReadTables(BitReader& reader);
    static bool ReadHuffmanTable(BitReader& reader, PixHuffmanSpec& spec);
    static bool BuildHuffmanTable(const PixHuffmanSpec& spec, HuffmanTable& table);
    // Reads one block's coefficients (dequantised unless raw); acCoded becomes true when an AC one is coded.
    bool DecodeBlock(BitReader& reader, int component, int16_t* coefficients, bool raw, bool& acCoded);
    template <typename Writer>
    bool DecodeAll(uint8_t* dest, Writer& writer);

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
bool DecodePixSurface(const uint8_t* data, uint32_t size, Surface& surface);

// Files that hold several images frame each with a u32 little-endian byte length. The image that starts at
// offset: its bytes and length, and offset moved past it; false when the length or the bytes are not there.
bool NextFramedPix(const uint8_t* data, uint32_t size, uint32_t& offset, const uint8_t*& image, uint32_t& length);
