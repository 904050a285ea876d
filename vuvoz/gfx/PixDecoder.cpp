#include "vuvoz/gfx/PixDecoder.h"

#include "vuvoz/gfx/PixRangeLimit.h"

#include <algorithm>
#include <cstring>

// Bits are read most significant first. A peek loads the four bytes at the byte position as one big-endian word
// and shifts out the bit offset, which leaves at least 25 valid bits; bytes past the end read as 0. Consuming
// bits past the end is what a truncated image does, and Decode tests for it after every block.
struct ImageDecoder::BitReader {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint64_t position = 0;  // in bits

    uint32_t Peek() const
    {
        const uint64_t byte = position >> 3;
        uint32_t word = 0;
        if (byte + 4 <= size) {
            word = uint32_t(data[byte]) << 24 | uint32_t(data[byte + 1]) << 16 | uint32_t(data[byte + 2]) << 8 |
                uint32_t(data[byte + 3]);
        } else {
            for (uint64_t i = 0; i < 4; ++i)
                word = word << 8 | (byte + i < size ? data[byte + i] : 0u);
        }
        return word << (position & 7);
    }
    // n from 1 to 16.
    uint32_t Bits(int n)
    {
        const uint32_t value = Peek() >> (32 - n);
        position += uint64_t(n);
        return value;
    }
    bool Overrun() const { return position > uint64_t(size) * 8; }
};

namespace {

// The s-bit value of a DC difference or AC coefficient: a leading 1 bit means positive.
inline int32_t ExtendValue(uint32_t bits, int s)
{
    return bits < (1u << (s - 1)) ? int32_t(bits) - (int32_t(1) << s) + 1 : int32_t(bits);
}

const uint8_t* const RangeLimitTable = PixRangeLimit.data();

// v, any sum of components the decoder forms, clamped to 0-255. The table's index is unsigned, which
// leaves the sanitizers a single bound to check.
inline uint32_t RangeLimit(int32_t v)
{
    return RangeLimitTable[uint32_t(v - PixRangeLimitLow)];
}

inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

struct Rgb {
    uint32_t r, g, b;
};

// Luma, Co and Cg (both offset by 128) to clamped red, green and blue.
inline Rgb ToRgb(int y, int co, int cg)
{
    co -= 128;
    cg -= 128;
    return {RangeLimit(y + co - cg), RangeLimit(y + cg), RangeLimit(y - co - cg)};
}

inline void StoreU16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

// One pixel of a format from its components (alpha unused by the formats without it). Bgrx32 leaves its
// fourth byte as it was.
template <PixFormat Format>
inline void StorePixel(uint8_t* p, const Rgb& c, int alpha)
{
    if constexpr (Format == PixFormat::Rgb565) {
        StoreU16(p, Pack565(c.r, c.g, c.b));
    } else if constexpr (Format == PixFormat::Rgb24) {
        p[0] = uint8_t(c.r);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.b);
    } else {
        p[0] = uint8_t(c.b);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.r);
        if constexpr (Format == PixFormat::Bgra32)
            p[3] = RangeLimit(alpha);
    }
}

// Two neighbouring pixels of Rgb565AlphaPairs.
inline void StorePair(uint8_t* p, const Rgb& first, int firstAlpha, const Rgb& second, int secondAlpha)
{
    StoreU16(p, uint16_t(RangeLimit(firstAlpha) << 8 | RangeLimit(secondAlpha)));
    StoreU16(p + 2, Pack565(first.r, first.g, first.b));
    StoreU16(p + 4, Pack565(second.r, second.g, second.b));
}

// What the inverse transform makes of every value of a block whose only coefficient is dc: the row pass
// leaves ((dc << 16) + 4096) >> 13 across the first row and 0 in the others, and the column pass spreads
// that down every column. The same wrapping arithmetic as the full transform, so the same values.
inline int16_t FlatBlockValue(int16_t dc)
{
    const int16_t row = int16_t(int32_t((uint32_t(int32_t(dc)) << 16) + 4096u) >> 13);
    return int16_t(int32_t((uint32_t(int32_t(row)) << 16) + (32u << 16)) >> 22);
}

}  // namespace

bool ImageDecoder::ReadHeader(const uint8_t* data, uint32_t size, PixHeader* out)
{
    Finish();
    if (data == nullptr || size < PixHeaderBytes)
        return false;
    PixHeader header;
    header.width = int32_t(data[0]) << 4 | data[1] >> 4;
    header.height = int32_t(data[1] & 15) << 8 | data[2];
    header.mode = data[3];
    header.quality = data[4];
    if (header.width == 0 || header.height == 0 || (header.width & 7) != 0 || (header.height & 7) != 0)
        return false;
    if (!PixFormatInfoOf(header.mode).valid)
        return false;
    m_data = data;
    m_size = size;
    m_header = header;
    if (out != nullptr)
        *out = header;
    return true;
}

void ImageDecoder::Finish()
{
    m_data = nullptr;
    m_size = 0;
    m_header = PixHeader{};
    m_components = 0;
    m_tables = 0;
}

size_t ImageDecoder::OutputBytes(PixFormat format) const
{
    const PixFormatInfo info = PixFormatInfoOf(format);
    if (m_data == nullptr || !info.valid)
        return 0;
    return size_t(info.bytesPerPixel) * size_t(m_header.width) * size_t(m_header.height);
}

bool ImageDecoder::SetupComponents(PixFormat format)
{
    const PixFormatInfo info = PixFormatInfoOf(format);
    const PixFormatInfo encoded = PixFormatInfoOf(m_header.mode);
    if (m_data == nullptr || !info.valid || !encoded.valid || info.components != encoded.components)
        return false;
    m_components = info.components;
    m_tables = info.tables;
    for (int c = 0; c < m_components; ++c) {
        const int factor = PixComponentFactor(m_header.quality, c);
        for (int k = 0; k < 64; ++k)
            m_quant[c][k] = uint16_t(factor * PixQuantBase[PixComponentBase[c]][PixZigZag[k]]);
        m_predictor[c] = 0;
    }
    return true;
}

bool ImageDecoder::ReadHuffmanTable(BitReader& reader, PixHuffmanSpec& spec)
{
    spec = PixHuffmanSpec{};
    uint64_t at = reader.position >> 3;
    if (at + 1 > reader.size)
        return false;
    const uint32_t n = reader.data[at++];
    if (n > 17 || at + n + 1 > reader.size)
        return false;
    std::memcpy(spec.counts, reader.data + at, n);
    at += n;
    const uint32_t m = reader.data[at++];
    if (at + m > reader.size)
        return false;
    std::memcpy(spec.symbols, reader.data + at, m);
    at += m;
    spec.counts[0] = 0;
    reader.position = at * 8;
    return true;
}

bool ImageDecoder::BuildHuffmanTable(const PixHuffmanSpec& spec, HuffmanTable& table)
{
    table.first.fill(LookupEntry{});
    table.second.clear();

    // Canonical codes; a table whose codes do not fit their lengths (oversubscribed) is refused.
    struct Code {
        uint32_t code;
        int length;
        uint8_t symbol;
    };
    Code codes[PixMaxCodes];
    int count = 0;
    uint32_t code = 0;
    for (int length = 1; length <= PixMaxCodeLength; ++length) {
        for (int i = 0; i < spec.counts[length]; ++i) {
            if (count >= PixMaxCodes)
                return false;
            codes[count] = {code, length, spec.symbols[count]};
            ++count;
            ++code;
        }
        if (code > (1u << length))
            return false;
        code <<= 1;
    }

    // Codes of up to 8 bits fill every first-level entry that begins with them. Longer codes share a
    // second-level table per 8-bit prefix, as wide as the longest code behind that prefix needs.
    int extraBits[256] = {};
    for (int i = 0; i < count; ++i) {
        const Code& c = codes[i];
        if (c.length <= 8) {
            const uint32_t start = c.code << (8 - c.length);
            for (uint32_t j = 0; j < (1u << (8 - c.length)); ++j)
                table.first[start + j] = {c.symbol, uint8_t(c.length), 0};
        } else {
            const uint32_t prefix = c.code >> (c.length - 8);
            extraBits[prefix] = std::max(extraBits[prefix], c.length - 8);
        }
    }
    size_t pool = 0;
    for (int prefix = 0; prefix < 256; ++prefix) {
        if (extraBits[prefix] == 0)
            continue;
        table.first[prefix] = {uint16_t(pool), 0, uint8_t(extraBits[prefix])};
        pool += size_t(1) << extraBits[prefix];
    }
    table.second.assign(pool, LookupEntry{});
    for (int i = 0; i < count; ++i) {
        const Code& c = codes[i];
        if (c.length <= 8)
            continue;
        const int extra = c.length - 8;
        const LookupEntry& head = table.first[c.code >> extra];
        const uint32_t low = c.code & ((1u << extra) - 1);
        const uint32_t start = head.value + (low << (head.subBits - extra));
        for (uint32_t j = 0; j < (1u << (head.subBits - extra)); ++j)
            table.second[start + j] = {c.symbol, uint8_t(extra), 0};
    }
    return true;
}

bool ImageDecoder::ReadTables(BitReader& reader)
{
    for (int t = 0; t < m_tables; ++t) {
        PixHuffmanSpec spec;
        if (!ReadHuffmanTable(reader, spec) || !BuildHuffmanTable(spec, m_huffman[t]))
            return false;
    }
    return true;
}

namespace {

// One code of a table; -1 when the bits start no code.
template <typename Table, typename Reader>
inline int DecodeSymbol(const Table& table, Reader& reader)
{
    const uint32_t word = reader.Peek();
    const auto& entry = table.first[word >> 24];
    if (entry.subBits == 0) {
        if (entry.length == 0)
            return -1;
        reader.position += entry.length;
        return entry.value;
    }
    const auto& sub = table.second[entry.value + ((word << 8) >> (32 - entry.subBits))];
    if (sub.length == 0)
        return -1;
    reader.position += 8u + sub.length;
    return sub.value;
}

}  // namespace

bool ImageDecoder::DecodeBlock(BitReader& reader, int component, int16_t* coefficients, bool raw, bool& acCoded)
{
    const int tables = PixComponentTables[component];
    const HuffmanTable& dc = m_huffman[tables];
    const HuffmanTable& ac = m_huffman[tables + 1];
    const uint16_t* q = m_quant[component];

    const int s = DecodeSymbol(dc, reader);
    if (s < 0 || s > 16)
        return false;
    const int32_t difference = s == 0 ? 0 : ExtendValue(reader.Bits(s), s);
    m_predictor[component] = int16_t(m_predictor[component] + difference);
    coefficients[0] = raw ? m_predictor[component] : int16_t((int32_t(q[0]) * m_predictor[component]) >> 3);

    int k = 1;
    while (k < 64) {
        const int symbol = DecodeSymbol(ac, reader);
        if (symbol < 0)
            return false;
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (run != 15)
                break;
            k += 16;
            if (k > 64)
                return false;
            continue;
        }
        k += run;
        if (k > 63)
            return false;
        const int32_t value = ExtendValue(reader.Bits(size), size);
        coefficients[PixZigZag[k]] = raw ? int16_t(value) : int16_t((int32_t(q[k]) * value) >> 3);
        acCoded = true;
        ++k;
    }
    return !reader.Overrun();
}

namespace {

// One pass of the inverse transform over eight values Stride apart. The stride, rounding and shift are
// constants of the pass, so the sanitizers have no variable shift or stride to check.
template <int Stride, uint32_t Round, int Shift>
inline void InversePass(int16_t* v)
{
    using namespace PixDct;
    const uint32_t in0 = uint32_t(int32_t(v[0])), in1 = uint32_t(int32_t(v[Stride]));
    const uint32_t in2 = uint32_t(int32_t(v[2 * Stride])), in3 = uint32_t(int32_t(v[3 * Stride]));
    const uint32_t in4 = uint32_t(int32_t(v[4 * Stride])), in5 = uint32_t(int32_t(v[5 * Stride]));
    const uint32_t in6 = uint32_t(int32_t(v[6 * Stride])), in7 = uint32_t(int32_t(v[7 * Stride]));

    const uint32_t z1 = (in2 + in6) * uint32_t(C0_541196100);
    const uint32_t t2 = z1 - in6 * uint32_t(C1_847759065);
    const uint32_t t3 = z1 + in2 * uint32_t(C0_765366865);
    const uint32_t t0 = ((in0 + in4) << 16) + Round;
    const uint32_t t1 = ((in0 - in4) << 16) + Round;
    const uint32_t t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;

    const uint32_t z5 = (in1 + in3 + in5 + in7) * uint32_t(C1_175875602);
    const uint32_t zo1 = (in1 + in7) * uint32_t(-C0_899976223);
    const uint32_t zo2 = (in3 + in5) * uint32_t(-C2_562915447);
    const uint32_t zo3 = (in3 + in7) * uint32_t(-C1_961570560) + z5;
    const uint32_t zo4 = (in1 + in5) * uint32_t(-C0_390180644) + z5;
    const uint32_t o0 = in7 * uint32_t(C0_298631336) + zo1 + zo3;
    const uint32_t o1 = in5 * uint32_t(C2_053119869) + zo2 + zo4;
    const uint32_t o2 = in3 * uint32_t(C3_072711026) + zo2 + zo3;
    const uint32_t o3 = in1 * uint32_t(C1_501321110) + zo1 + zo4;

    auto out = [](uint32_t x) { return int16_t(int32_t(x) >> Shift); };
    v[0] = out(t10 + o3);
    v[7 * Stride] = out(t10 - o3);
    v[Stride] = out(t11 + o2);
    v[6 * Stride] = out(t11 - o2);
    v[2 * Stride] = out(t12 + o1);
    v[5 * Stride] = out(t12 - o1);
    v[3 * Stride] = out(t13 + o0);
    v[4 * Stride] = out(t13 - o0);
}

// The accurate integer Loeffler-Ligtenberg-Moschytz inverse, rows then columns, in place. Crafted images can
// push the products past 32 bits; the arithmetic wraps on purpose (unsigned), as the 32-bit original does.
void InverseDct(int16_t* block)
{
    for (int row = 0; row < 8; ++row)
        InversePass<1, 4096u, 13>(block + row * 8);
    for (int column = 0; column < 8; ++column)
        InversePass<8, (32u << 16), 22>(block + column);
}

// One decoded block stored in a format at origin; bit c of acCoded is set when component c has AC
// coefficients. A block whose components all lack them (much of a smooth picture, all of a flat one) is one
// colour, worked out once. Otherwise each component is transformed, a flat one by its constant value, and
// the block converted pixel by pixel.
template <PixFormat Format>
void StoreBlock(int16_t (&blocks)[4][64], uint8_t* origin, size_t rowBytes, uint32_t acCoded)
{
    constexpr PixFormatInfo info = PixFormatInfoOf(Format);
    constexpr int alphaComponent = info.components == 4 ? 3 : 0;
    if (acCoded == 0) {
        const Rgb c = ToRgb(FlatBlockValue(blocks[0][0]), FlatBlockValue(blocks[1][0]), FlatBlockValue(blocks[2][0]));
        const int alpha = FlatBlockValue(blocks[alphaComponent][0]);
        for (int row = 0; row < 8; ++row) {
            uint8_t* p = origin + size_t(row) * rowBytes;
            if constexpr (Format == PixFormat::Rgb565AlphaPairs) {
                for (int x = 0; x < 8; x += 2, p += 6)
                    StorePair(p, c, alpha, c, alpha);
            } else {
                for (int x = 0; x < 8; ++x, p += info.bytesPerPixel)
                    StorePixel<Format>(p, c, alpha);
            }
        }
        return;
    }
    for (int c = 0; c < info.components; ++c) {
        if ((acCoded >> c & 1) != 0) {
            InverseDct(blocks[c]);
        } else {
            const int16_t value = FlatBlockValue(blocks[c][0]);
            std::fill_n(blocks[c], 64, value);
        }
    }
    for (int row = 0; row < 8; ++row) {
        uint8_t* p = origin + size_t(row) * rowBytes;
        const int16_t* y = blocks[0] + row * 8;
        const int16_t* co = blocks[1] + row * 8;
        const int16_t* cg = blocks[2] + row * 8;
        const int16_t* alpha = blocks[alphaComponent] + row * 8;
        if constexpr (Format == PixFormat::Rgb565AlphaPairs) {
            for (int x = 0; x < 8; x += 2, p += 6)
                StorePair(p, ToRgb(y[x], co[x], cg[x]), alpha[x], ToRgb(y[x + 1], co[x + 1], cg[x + 1]), alpha[x + 1]);
        } else {
            for (int x = 0; x < 8; ++x, p += info.bytesPerPixel)
                StorePixel<Format>(p, ToRgb(y[x], co[x], cg[x]), alpha[x]);
        }
    }
}

}  // namespace

template <typename Writer>
bool ImageDecoder::DecodeAll(uint8_t* dest, Writer& writer, const BlockRows& rows)
{
    BitReader reader{m_data, m_size, uint64_t(PixHeaderBytes) * 8};
    if (!ReadTables(reader))
        return false;
    if (rows.from != nullptr) {
        reader.position = rows.from->position;
        std::copy_n(rows.from->predictor, 4, m_predictor);
    }
    const int32_t blockRows = m_header.height / 8;
    if (rows.first < 0 || rows.first > blockRows)
        return false;
    const int32_t last = rows.count < 0 ? blockRows : std::min(blockRows, rows.first + rows.count);
    int16_t blocks[4][64];
    for (int by = rows.first * 8; by < last * 8; by += 8) {
        if (rows.starts != nullptr) {
            BlockRowStart start;
            start.position = reader.position;
            std::copy_n(m_predictor, 4, start.predictor);
            rows.starts->push_back(start);
        }
        for (int bx = 0; bx < m_header.width; bx += 8) {
            for (int c = 0; c < m_components; ++c) {
                std::memset(blocks[c], 0, sizeof blocks[c]);
                if (!writer.DecodeOne(*this, reader, c, blocks[c]))
                    return false;
            }
            writer.Store(blocks, dest, bx, by);
        }
    }
    return true;
}

bool ImageDecoder::Decode(void* dest, size_t destBytes, PixFormat format)
{
    return DecodeRows(dest, destBytes, format, m_header.height, BlockRows{});
}

bool ImageDecoder::DecodeTop(void* dest, size_t destBytes, PixFormat format, int32_t rows,
                             std::vector<BlockRowStart>& starts)
{
    std::vector<BlockRowStart> taken;
    taken.reserve(size_t(m_header.height / 8));
    BlockRows all;
    all.starts = &taken;
    if (!DecodeRows(dest, destBytes, format, std::max(0, rows), all))
        return false;
    starts.swap(taken);
    return true;
}

bool ImageDecoder::DecodeBlockRow(void* dest, size_t destBytes, PixFormat format,
                                  const std::vector<BlockRowStart>& starts, int32_t blockRow)
{
    if (blockRow < 0 || size_t(blockRow) >= starts.size() || blockRow >= m_header.height / 8)
        return false;
    BlockRows one;
    one.first = blockRow;
    one.count = 1;
    one.from = &starts[size_t(blockRow)];
    return DecodeRows(dest, destBytes, format, m_header.height, one);
}

bool ImageDecoder::DecodeRows(void* dest, size_t destBytes, PixFormat format, int32_t storedRows, const BlockRows& rows)
{
    if (dest == nullptr || !SetupComponents(format))
        return false;
    const size_t need = OutputBytes(format);
    if (need == 0 || destBytes < need)
        return false;
    const PixFormatInfo info = PixFormatInfoOf(format);
    const size_t rowBytes = size_t(info.bytesPerPixel) * size_t(m_header.width);
    auto* out = static_cast<uint8_t*>(dest);

    struct Sink {
        PixFormat format;
        size_t rowBytes;
        int bytesPerPixel;
        int32_t storedRows;
        uint32_t acCoded = 0;  // bit c: the block of component c has AC coefficients
        bool DecodeOne(ImageDecoder& decoder, BitReader& reader, int c, int16_t* block)
        {
            bool ac = false;
            if (!decoder.DecodeBlock(reader, c, block, false, ac))
                return false;
            acCoded |= uint32_t(ac) << c;
            return true;
        }
        void Store(int16_t (&blocks)[4][64], uint8_t* base, int bx, int by)
        {
            const uint32_t coded = acCoded;
            acCoded = 0;
            if (by >= storedRows)
                return;
            uint8_t* origin = base + size_t(by) * rowBytes + size_t(bx) * size_t(bytesPerPixel);
            switch (format) {
            case PixFormat::Rgb565:
                StoreBlock<PixFormat::Rgb565>(blocks, origin, rowBytes, coded);
                break;
            case PixFormat::Rgb24:
                StoreBlock<PixFormat::Rgb24>(blocks, origin, rowBytes, coded);
                break;
            case PixFormat::Bgrx32:
                StoreBlock<PixFormat::Bgrx32>(blocks, origin, rowBytes, coded);
                break;
            case PixFormat::Bgra32:
                StoreBlock<PixFormat::Bgra32>(blocks, origin, rowBytes, coded);
                break;
            case PixFormat::Rgb565AlphaPairs:
                StoreBlock<PixFormat::Rgb565AlphaPairs>(blocks, origin, rowBytes, coded);
                break;
            }
        }
    };

    Sink sink{format, rowBytes, info.bytesPerPixel, storedRows};
    if (!DecodeAll(out, sink, rows)) {
        // What was stored goes: a refused image never leaves part of a picture.
        const int32_t first = rows.first * 8;
        const int32_t end = rows.count < 0 ? m_header.height : std::min(m_header.height, first + rows.count * 8);
        const int32_t clearedEnd = std::min(end, std::max(first, ((storedRows + 7) / 8) * 8));
        if (clearedEnd > first)
            std::memset(out + size_t(first) * rowBytes, 0, size_t(clearedEnd - first) * rowBytes);
        return false;
    }
    return true;
}

bool ImageDecoder::CheckCodedData()
{
    if (m_data == nullptr || !SetupComponents(PixFormat(m_header.mode)))
        return false;
    struct Sink {
        bool DecodeOne(ImageDecoder& decoder, BitReader& reader, int c, int16_t* block)
        {
            bool acCoded = false;
            return decoder.DecodeBlock(reader, c, block, false, acCoded);
        }
        void Store(int16_t (&)[4][64], uint8_t*, int, int) { }
    };
    Sink sink;
    return DecodeAll(nullptr, sink, BlockRows{});
}

bool ImageDecoder::DecodeCoefficients(std::vector<int16_t>& out)
{
    const PixFormatInfo encoded = PixFormatInfoOf(m_header.mode);
    if (m_data == nullptr || !SetupComponents(PixFormat(m_header.mode)))
        return false;
    const size_t blocks = size_t(m_header.width / 8) * size_t(m_header.height / 8);
    std::vector<int16_t> values(blocks * encoded.components * 64);

    struct Sink {
        int16_t* next;
        int components;
        bool DecodeOne(ImageDecoder& decoder, BitReader& reader, int c, int16_t* block)
        {
            bool acCoded = false;
            return decoder.DecodeBlock(reader, c, block, true, acCoded);
        }
        void Store(int16_t (&blocks)[4][64], uint8_t*, int, int)
        {
            for (int c = 0; c < components; ++c) {
                std::memcpy(next, blocks[c], 64 * sizeof(int16_t));
                next += 64;
            }
        }
    };
    Sink sink{values.data(), encoded.components};
    if (!DecodeAll(nullptr, sink, BlockRows{}))
        return false;
    out.swap(values);
    return true;
}

bool DecodePixSurface(const uint8_t* data, uint32_t size, Surface& surface)
{
    ImageDecoder decoder;
    PixHeader header;
    if (!decoder.ReadHeader(data, size, &header))
        return false;
    // The decode writes every pixel, or clears them all when it refuses the image.
    Surface image = Surface::ForOverwrite(Size{header.width, header.height}, Rgb565);
    if (image.IsEmpty())
        return false;
    const bool decoded =
        decoder.Decode(image.Pixels(), size_t(image.PixelCount()) * sizeof(uint16_t), PixFormat::Rgb565);
    decoder.Finish();
    if (!decoded)
        return false;
    surface.Swap(image);
    return true;
}

bool NextFramedPix(const uint8_t* data, uint32_t size, uint32_t& offset, const uint8_t*& image, uint32_t& length)
{
    if (data == nullptr || offset > size || size - offset < 4)
        return false;
    const uint8_t* p = data + offset;
    const uint32_t n = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    if (n > size - offset - 4)
        return false;
    image = p + 4;
    length = n;
    offset += 4 + n;
    return true;
}
