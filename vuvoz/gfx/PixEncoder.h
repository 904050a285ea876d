// ImageEncoder: writes the .pix format from pixels in memory, with Huffman tables built for the image itself.
#pragma once

#include "vuvoz/gfx/PixFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ImageEncoder {
public:
    // Width and height non-zero multiples of 8 up to 4088; an input format (Rgb24, Bgrx32 or Bgra32); both
    // quality nibbles at least 1 (a factor of 0 would make every quantiser 0). False when refused.
    bool SetParams(int32_t width, int32_t height, PixFormat format, uint8_t quality);

    // The most bytes an image of this size and format can take, tables and padding included.
    static size_t MaxEncodedSize(int32_t width, int32_t height, PixFormat format);

    // Encodes the source (rows of bytes per pixel x width bytes) into out; the number of bytes written, or 0
    // when the parameters were refused, the source is too small or the output would not fit in capacity.
    uint32_t Encode(const uint8_t* source, size_t sourceBytes, uint8_t* out, size_t capacity);

    // Encode into a vector sized for it; false on failure.
    bool Encode(const uint8_t* source, size_t sourceBytes, std::vector<uint8_t>& out);

    // The quantised coefficients the image codes as, in the layout of ImageDecoder::DecodeCoefficients.
    bool QuantisedCoefficients(const uint8_t* source, size_t sourceBytes, std::vector<int16_t>& out);

    void Finish();

    // Builds the code lengths of a table from symbol counts (the procedure of the JPEG standard's Annex K.2,
    // lengths limited to 16 bits); public for its tests.
    static PixHuffmanSpec BuildOptimalTable(const uint32_t (&counts)[256]);

    // The 8 x 8 forward transform in place (rows, then columns); public for its tests.
    static void ForwardDct(int16_t* block);

private:
    struct CodeEntry {
        int16_t length = 0;
        uint16_t code = 0;
    };
    struct BitWriter;

    bool SetupComponents();
    void ReadBlock(const uint8_t* source, int bx, int by, int16_t (&blocks)[4][64]) const;
    bool QuantiseImage(const uint8_t* source, size_t sourceBytes);
    void CountBlockSymbols(const int16_t* block, int component);
    static bool WriteHuffmanTable(BitWriter& writer, const PixHuffmanSpec& spec);
    static void BuildCodeTable(const PixHuffmanSpec& spec, CodeEntry (&table)[256]);
    bool EncodeBlock(BitWriter& writer, const int16_t* block, int component);

    int32_t m_width = 0;
    int32_t m_height = 0;
    PixFormat m_format = PixFormat::Rgb24;
    uint8_t m_quality = 0;
    bool m_ready = false;
    int m_components = 0;
    int m_tables = 0;
    int m_bytesPerPixel = 0;
    uint16_t m_quant[4][64] = {};  // natural order
    int16_t m_predictor[4] = {};
    uint32_t m_counts[PixMaxTables][256] = {};
    PixHuffmanSpec m_specs[PixMaxTables];
    CodeEntry m_codes[PixMaxTables][256];
    std::vector<int16_t> m_quantised;  // every block's quantised coefficients, natural order
    bool m_tooLarge = false;  // a value beyond what a code symbol can carry
};

// Appends an image to a file of several, framed by its u32 little-endian byte length (see NextFramedPix).
void AppendFramedPix(std::vector<uint8_t>& file, const std::vector<uint8_t>& image);
