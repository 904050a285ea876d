#include "vuvoz/gfx/PixEncoder.h"

#include <cstring>

// Codes and value bits go out most significant bit first, with no stuffing; every byte is checked against the
// capacity, and a write that would pass it marks the writer failed.
struct ImageEncoder::BitWriter {
    uint8_t* out = nullptr;
    size_t capacity = 0;
    size_t bytes = 0;
    uint64_t pending = 0;
    int pendingBits = 0;
    bool failed = false;

    void Put(uint32_t value, int n)
    {
        if (n == 0)
            return;
        pending = pending << n | (value & ((uint64_t(1) << n) - 1));
        pendingBits += n;
        while (pendingBits >= 8) {
            pendingBits -= 8;
            Emit(uint8_t(pending >> pendingBits));
        }
    }
    void Emit(uint8_t byte)
    {
        if (bytes >= capacity) {
            failed = true;
            return;
        }
        out[bytes++] = byte;
    }
    void AlignToByte()
    {
        if (pendingBits > 0)
            Put(0, 8 - pendingBits);
    }
};

namespace {

// Bits needed for |v|: 0 for 0.
inline int ValueSize(int32_t v)
{
    uint32_t magnitude = uint32_t(v < 0 ? -v : v);
    int size = 0;
    while (magnitude != 0) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

// Walks a quantised block in the order it is coded: the DC difference from the predictor (which takes the
// block's DC), then the AC coefficients in zig-zag order as runs of zeros. emit(isDc, symbol, value, size) is
// called for every symbol (a DC symbol is its size; 0xF0 is sixteen zeros, 0x00 the end of the block, both
// without value bits); the walk stops when emit returns false.
template <typename Emit>
bool WalkBlock(const int16_t* block, int16_t& predictor, Emit emit)
{
    const int32_t difference = int32_t(block[0]) - predictor;
    predictor = block[0];
    const int dcSize = ValueSize(difference);
    if (!emit(true, dcSize, difference, dcSize))
        return false;
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int32_t v = block[PixZigZag[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        for (; run > 15; run -= 16)
            if (!emit(false, 0xF0, 0, 0))
                return false;
        const int size = ValueSize(v);
        if (!emit(false, run << 4 | size, v, size))
            return false;
        run = 0;
    }
    return run == 0 || emit(false, 0x00, 0, 0);
}

inline int16_t Quantise(int32_t c, int32_t q)
{
    return int16_t(c > 0 ? (16 * c + q) / (2 * q) : (16 * c - q) / (2 * q));
}

}  // namespace

bool ImageEncoder::SetParams(int32_t width, int32_t height, PixFormat format, uint8_t quality)
{
    m_ready = false;
    const PixFormatInfo info = PixFormatInfoOf(format);
    if (!info.valid || !info.encodable)
        return false;
    if (width <= 0 || height <= 0 || width > PixMaxDimension || height > PixMaxDimension || (width & 7) != 0 ||
        (height & 7) != 0)
        return false;
    if ((quality >> 4) == 0 || (quality & 15) == 0)
        return false;
    m_width = width;
    m_height = height;
    m_format = format;
    m_quality = quality;
    m_ready = SetupComponents();
    return m_ready;
}

size_t ImageEncoder::MaxEncodedSize(int32_t width, int32_t height, PixFormat format)
{
    const PixFormatInfo info = PixFormatInfoOf(format);
    if (!info.valid || width <= 0 || height <= 0)
        return 0;
    // A block of one component takes at most a 16-bit code and 16 bits of DC, and 63 times a 16-bit code and
    // 15 value bits: under 2,048 bits.
    const size_t blocks = size_t((width + 7) / 8) * size_t((height + 7) / 8);
    return PixHeaderBytes + size_t(info.tables) * (2 + 17 + 256) + blocks * info.components * 256 + 8;
}

void ImageEncoder::Finish()
{
    m_quantised.clear();
    m_quantised.shrink_to_fit();
    m_ready = false;
}

bool ImageEncoder::SetupComponents()
{
    const PixFormatInfo info = PixFormatInfoOf(m_format);
    m_components = info.components;
    m_tables = info.tables;
    m_bytesPerPixel = info.bytesPerPixel;
    for (int c = 0; c < m_components; ++c) {
        const int factor = PixComponentFactor(m_quality, c);
        for (int i = 0; i < 64; ++i)
            m_quant[c][i] = uint16_t(factor * PixQuantBase[PixComponentBase[c]][i]);
    }
    return true;
}

// The reversible colour transform into Y, Co + 128, Cg + 128 and alpha unchanged.
void ImageEncoder::ReadBlock(const uint8_t* source, int bx, int by, int16_t (&blocks)[4][64]) const
{
    const size_t rowBytes = size_t(m_bytesPerPixel) * size_t(m_width);
    for (int row = 0; row < 8; ++row) {
        const uint8_t* p = source + size_t(by + row) * rowBytes + size_t(bx) * size_t(m_bytesPerPixel);
        for (int x = 0; x < 8; ++x, p += m_bytesPerPixel) {
            int r, g, b, a = 255;
            if (m_format == PixFormat::Rgb24) {
                r = p[0];
                g = p[1];
                b = p[2];
            } else {
                b = p[0];
                g = p[1];
                r = p[2];
                a = p[3];
            }
            const int i = row * 8 + x;
            blocks[0][i] = int16_t((r + 2 * g + b + 2) >> 2);
            blocks[1][i] = int16_t(((2 * (r + 1) - 2 * b) >> 2) + 128);
            blocks[2][i] = int16_t(((2 * g - r - b + 2) >> 2) + 128);
            blocks[3][i] = int16_t(a);
        }
    }
}

// The forward integer Loeffler-Ligtenberg-Moschytz transform, the decoder's inverse mirrored. Products are
// formed in 64 bits so that no input can overflow them.
void ImageEncoder::ForwardDct(int16_t* block)
{
    using namespace PixDct;
    auto pass = [](int16_t* v, int stride, bool columns) {
        const int64_t in0 = v[0], in1 = v[stride], in2 = v[2 * stride], in3 = v[3 * stride];
        const int64_t in4 = v[4 * stride], in5 = v[5 * stride], in6 = v[6 * stride], in7 = v[7 * stride];
        const int64_t t0 = in0 + in7, t7 = in0 - in7, t1 = in1 + in6, t6 = in1 - in6;
        const int64_t t2 = in2 + in5, t5 = in2 - in5, t3 = in3 + in4, t4 = in3 - in4;
        const int64_t t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
        const int64_t z1 = (t12 + t13) * C0_541196100;
        const int64_t z5 = (t4 + t5 + t6 + t7) * C1_175875602;
        const int64_t zo1 = (t4 + t7) * -C0_899976223;
        const int64_t zo2 = (t5 + t6) * -C2_562915447;
        const int64_t zo3 = z5 - (t4 + t6) * C1_961570560;
        const int64_t zo4 = z5 - (t5 + t7) * C0_390180644;
        int64_t out[8];
        if (!columns) {
            constexpr int64_t half = int64_t(1) << 13;
            out[0] = (t10 + t11) * 4;
            out[4] = (t10 - t11) * 4;
            out[2] = (z1 + t13 * C0_765366865 + half) >> 14;
            out[6] = (z1 - t12 * C1_847759065 + half) >> 14;
            out[7] = ((zo3 + half) >> 14) + ((t4 * C0_298631336 + zo1 + half) >> 14);
            out[5] = ((zo4 + half) >> 14) + ((t5 * C2_053119869 + zo2 + half) >> 14);
            out[3] = ((zo3 + half) >> 14) + ((t6 * C3_072711026 + zo2 + half) >> 14);
            out[1] = ((zo4 + half) >> 14) + ((t7 * C1_501321110 + zo1 + half) >> 14);
        } else {
            constexpr int64_t half = int64_t(1) << 20;
            out[0] = (t10 + t11 + 15) >> 5;
            out[4] = (t10 - t11 + 15) >> 5;
            out[2] = (z1 + t13 * C0_765366865 + half) >> 21;
            out[6] = (z1 - t12 * C1_847759065 + half) >> 21;
            out[7] = (t4 * C0_298631336 + zo1 + zo3 + half) >> 21;
            out[5] = (t5 * C2_053119869 + zo2 + zo4 + half) >> 21;
            out[3] = (t6 * C3_072711026 + zo2 + zo3 + half) >> 21;
            out[1] = (t7 * C1_501321110 + zo1 + zo4 + half) >> 21;
        }
        for (int i = 0; i < 8; ++i)
            v[i * stride] = int16_t(out[i]);
    };
    for (int row = 0; row < 8; ++row)
        pass(block + row * 8, 1, false);
    for (int column = 0; column < 8; ++column)
        pass(block + column, 8, true);
}

bool ImageEncoder::QuantiseImage(const uint8_t* source, size_t sourceBytes)
{
    if (!m_ready || source == nullptr)
        return false;
    if (sourceBytes < size_t(m_bytesPerPixel) * size_t(m_width) * size_t(m_height))
        return false;
    const size_t blockCount = size_t(m_width / 8) * size_t(m_height / 8);
    m_quantised.assign(blockCount * size_t(m_components) * 64, 0);
    int16_t* next = m_quantised.data();
    int16_t blocks[4][64];
    for (int by = 0; by < m_height; by += 8) {
        for (int bx = 0; bx < m_width; bx += 8) {
            ReadBlock(source, bx, by, blocks);
            for (int c = 0; c < m_components; ++c, next += 64) {
                ForwardDct(blocks[c]);
                for (int i = 0; i < 64; ++i)
                    next[i] = Quantise(blocks[c][i], m_quant[c][i]);
            }
        }
    }
    return true;
}

bool ImageEncoder::QuantisedCoefficients(const uint8_t* source, size_t sourceBytes, std::vector<int16_t>& out)
{
    if (!QuantiseImage(source, sourceBytes))
        return false;
    out = m_quantised;
    return true;
}

void ImageEncoder::CountBlockSymbols(const int16_t* block, int component)
{
    uint32_t(&dc)[256] = m_counts[PixComponentTables[component]];
    uint32_t(&ac)[256] = m_counts[PixComponentTables[component] + 1];
    WalkBlock(block, m_predictor[component], [&](bool isDc, int symbol, int32_t, int size) {
        // Sizes beyond a code symbol's nibble (16 for a DC difference) cannot be written.
        if (size > (isDc ? 16 : 15)) {
            m_tooLarge = true;
            return false;
        }
        ++(isDc ? dc : ac)[symbol];
        return true;
    });
}

PixHuffmanSpec ImageEncoder::BuildOptimalTable(const uint32_t (&counts)[256])
{
    // Symbol 256 is the reserved one: with frequency 1 it keeps any real code from being all 1 bits.
    constexpr int Symbols = 257;
    constexpr int MaxLength = Symbols;  // a depth the merging can never exceed
    uint64_t freq[Symbols];
    int codeSize[Symbols] = {};
    int others[Symbols];
    bool any = false;
    for (int i = 0; i < 256; ++i) {
        freq[i] = counts[i];
        any = any || counts[i] != 0;
    }
    freq[256] = 1;
    for (int& o : others)
        o = -1;

    PixHuffmanSpec spec;
    if (!any)
        return spec;

    for (;;) {
        // The least frequent, the larger symbol among equals; then the next least frequent.
        int c1 = -1;
        uint64_t v = ~uint64_t(0);
        for (int i = 0; i < Symbols; ++i) {
            if (freq[i] != 0 && freq[i] <= v) {
                v = freq[i];
                c1 = i;
            }
        }
        int c2 = -1;
        v = ~uint64_t(0);
        for (int i = 0; i < Symbols; ++i) {
            if (freq[i] != 0 && freq[i] <= v && i != c1) {
                v = freq[i];
                c2 = i;
            }
        }
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codeSize[c1];
        while (others[c1] >= 0) {
            c1 = others[c1];
            ++codeSize[c1];
        }
        others[c1] = c2;
        ++codeSize[c2];
        while (others[c2] >= 0) {
            c2 = others[c2];
            ++codeSize[c2];
        }
    }

    uint32_t bits[MaxLength + 1] = {};
    for (int i = 0; i < Symbols; ++i)
        if (codeSize[i] != 0)
            ++bits[codeSize[i]];

    // Fold lengths beyond 16 back: a pair at the longest length becomes one code a step shorter, and a shorter
    // code splits to take the other.
    for (int i = MaxLength; i > PixMaxCodeLength; --i) {
        while (bits[i] > 0) {
            int j = i - 2;
            while (bits[j] == 0)
                --j;
            bits[i] -= 2;
            bits[i - 1] += 1;
            bits[j + 1] += 2;
            bits[j] -= 1;
        }
    }
    int longest = PixMaxCodeLength;
    while (bits[longest] == 0)
        --longest;
    bits[longest] -= 1;  // the reserved symbol's code

    for (int i = 1; i <= PixMaxCodeLength; ++i)
        spec.counts[i] = uint8_t(bits[i]);
    int p = 0;
    for (int length = 1; length <= MaxLength; ++length)
        for (int s = 0; s < 256; ++s)
            if (codeSize[s] == length)
                spec.symbols[p++] = uint8_t(s);
    return spec;
}

bool ImageEncoder::WriteHuffmanTable(BitWriter& writer, const PixHuffmanSpec& spec)
{
    int n = 17;
    while (n > 0 && spec.counts[n - 1] == 0)
        --n;
    int total = 0;
    for (int i = 1; i <= PixMaxCodeLength; ++i)
        total += spec.counts[i];
    if (total > 255)
        return false;  // the symbol count travels in one byte; the table sizes keep it below
    // Every symbol in use is written, however many; trailing zero symbols read back as zeros.
    int m = total;
    while (m > 0 && spec.symbols[m - 1] == 0)
        --m;
    writer.Put(uint32_t(n), 8);
    for (int i = 0; i < n; ++i)
        writer.Put(spec.counts[i], 8);
    writer.Put(uint32_t(m), 8);
    for (int i = 0; i < m; ++i)
        writer.Put(spec.symbols[i], 8);
    return true;
}

void ImageEncoder::BuildCodeTable(const PixHuffmanSpec& spec, CodeEntry (&table)[256])
{
    for (CodeEntry& e : table)
        e = CodeEntry{};
    uint32_t code = 0;
    int p = 0;
    for (int length = 1; length <= PixMaxCodeLength; ++length) {
        for (int i = 0; i < spec.counts[length]; ++i, ++p, ++code)
            table[spec.symbols[p]] = {int16_t(length), uint16_t(code)};
        code <<= 1;
    }
}

bool ImageEncoder::EncodeBlock(BitWriter& writer, const int16_t* block, int component)
{
    const CodeEntry(&dc)[256] = m_codes[PixComponentTables[component]];
    const CodeEntry(&ac)[256] = m_codes[PixComponentTables[component] + 1];
    return WalkBlock(block, m_predictor[component], [&](bool isDc, int symbol, int32_t value, int size) {
        const CodeEntry& e = (isDc ? dc : ac)[symbol & 255];
        if (e.length == 0)
            return false;
        writer.Put(e.code, e.length);
        writer.Put(uint32_t(value > 0 ? value : value - 1), size);  // negative values as value - 1
        return !writer.failed;
    });
}

uint32_t ImageEncoder::Encode(const uint8_t* source, size_t sourceBytes, uint8_t* out, size_t capacity)
{
    if (out == nullptr || !QuantiseImage(source, sourceBytes))
        return 0;
    const size_t stride = size_t(m_components) * 64;
    const size_t blockCount = m_quantised.size() / stride;

    // Pass one: the symbols every block needs, and tables built for them.
    std::memset(m_counts, 0, sizeof m_counts);
    m_tooLarge = false;
    for (int c = 0; c < m_components; ++c)
        m_predictor[c] = 0;
    for (size_t b = 0; b < blockCount; ++b)
        for (int c = 0; c < m_components; ++c)
            CountBlockSymbols(&m_quantised[b * stride + size_t(c) * 64], c);
    if (m_tooLarge)
        return 0;
    for (int t = 0; t < m_tables; ++t)
        m_specs[t] = BuildOptimalTable(m_counts[t]);

    // Pass two: header, tables, blocks.
    BitWriter writer{out, capacity};
    writer.Put(uint32_t(m_width), 12);
    writer.Put(uint32_t(m_height), 12);
    writer.Put(uint32_t(m_format), 8);
    writer.Put(m_quality, 8);
    for (int t = 0; t < m_tables; ++t) {
        if (!WriteHuffmanTable(writer, m_specs[t]))
            return 0;
        BuildCodeTable(m_specs[t], m_codes[t]);
    }
    writer.AlignToByte();
    for (int c = 0; c < m_components; ++c)
        m_predictor[c] = 0;
    for (size_t b = 0; b < blockCount; ++b)
        for (int c = 0; c < m_components; ++c)
            if (!EncodeBlock(writer, &m_quantised[b * stride + size_t(c) * 64], c))
                return 0;
    writer.AlignToByte();
    if (writer.failed)
        return 0;
    return uint32_t(writer.bytes);
}

bool ImageEncoder::Encode(const uint8_t* source, size_t sourceBytes, std::vector<uint8_t>& out)
{
    if (!m_ready)
        return false;
    std::vector<uint8_t> buffer(MaxEncodedSize(m_width, m_height, m_format));
    const uint32_t written = Encode(source, sourceBytes, buffer.data(), buffer.size());
    if (written == 0)
        return false;
    buffer.resize(written);
    out.swap(buffer);
    return true;
}

void AppendFramedPix(std::vector<uint8_t>& file, const std::vector<uint8_t>& image)
{
    const auto n = uint32_t(image.size());
    const uint8_t length[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    file.insert(file.end(), length, length + 4);
    file.insert(file.end(), image.begin(), image.end());
}
