/*
 * Turns pictures into the bytes of a sprite bank file. Set encodes a picture, appends its words to
 * one shared pixel list and notes in the record where they start; Build then writes the header,
 * the pixels, the gap and the records in file order. A picture has to be finished with Resize, Put
 * and Clear before it goes to Set, which keeps its own copy of the words.
 */
#include "game/media/SpriteBankWriter.h"

namespace {

// Writes the low byte first whatever the host's byte order; bits above 16 are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The header words the loader does not interpret: a tag for people reading a dump, and a version.
constexpr uint32_t BankTag = 0x5846475A;  // "ZGFX"
constexpr uint32_t BankVersion = 1;

}  // namespace

void SpriteImage::Resize(uint16_t w, uint16_t h, uint16_t colour, bool allOpaque)
{
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h, colour);
    opaque.assign(static_cast<size_t>(w) * h, allOpaque ? 1 : 0);
}

void SpriteImage::Put(int32_t x, int32_t y, uint16_t colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * width + x] = colour;
    if (!opaque.empty())
        opaque[static_cast<size_t>(y) * width + x] = 1;
}

void SpriteImage::Clear(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // An empty mask means all opaque, so it must be filled with ones before one pixel can be
    // cleared.
    if (opaque.empty())
        opaque.assign(pixels.size(), 1);
    opaque[static_cast<size_t>(y) * width + x] = 0;
}

// Each row is coded on its own, and transparent pixels after its last run are not stored. A row of
// two clear pixels, A, B and one clear pixel becomes 0x8202, A, B: last run, skip 2, count 2.
std::vector<uint16_t> EncodeRleSprite(const SpriteImage& image)
{
    std::vector<uint16_t> words(1, 0);
    for (int32_t y = 0; y < image.height; ++y) {
        int32_t x = 0;
        size_t lastRun = SIZE_MAX;
        for (;;) {
            int32_t skip = 0;
            while (x < image.width && !image.IsOpaque(x, y)) {
                ++skip;
                ++x;
            }
            if (x >= image.width)
                break;  // the rest of the row is transparent
            // Skips longer than a run word holds go out as empty runs.
            while (skip > 127) {
                // A skip of 300 gives two of these words and leaves 46 for the run that carries
                // the pixels.
                words.push_back(static_cast<uint16_t>(127 << 8));
                skip -= 127;
            }
            int32_t count = 0;
            while (x + count < image.width && image.IsOpaque(x + count, y) && count < 255)
                ++count;
            lastRun = words.size();
            words.push_back(static_cast<uint16_t>(skip << 8 | count));
            for (int32_t i = 0; i < count; ++i)
                words.push_back(image.pixels[static_cast<size_t>(y) * image.width + x + i]);
            x += count;
        }
        // A row without an opaque pixel has no run to mark, so it gets an empty last run; a reader
        // would otherwise take the next row's runs for this one.
        if (lastRun == SIZE_MAX || lastRun + 1 + (words[lastRun] & 0xFF) != words.size())
            words.push_back(static_cast<uint16_t>(SpriteRunLast));
        else
            words[lastRun] = static_cast<uint16_t>(words[lastRun] | SpriteRunLast);
        // A row left open by empty skip runs (all transparent after them) was closed by the 0x8000 above.
    }
    if (words.size() - 1 > SpriteRleMaxWords)
        return {};
    words[0] = static_cast<uint16_t>(words.size() - 1);
    return words;
}

void SpriteBankWriter::Resize(uint32_t count)
{
    m_records.resize(count);
    m_set.resize(count, false);
}

bool SpriteBankWriter::Set(uint32_t index, const SpriteImage& image)
{
    // Encoding and the size check come before any change, so a refused picture leaves the bank as
    // it was.
    std::vector<uint16_t> data;
    if (image.rle) {
        data = EncodeRleSprite(image);
        if (data.empty())
            return false;
    } else {
        data = image.pixels;
        data.resize(static_cast<size_t>(image.width) * image.height, 0);
    }
    // At 0x7FFFFFFF words the block is 0xFFFFFFFE bytes, which still fits the header's u32 size.
    if (m_pixels.size() + data.size() > 0x7FFFFFFFu)
        return false;
    if (index >= m_records.size())
        Resize(index + 1);
    SpriteRecord& r = m_records[index];
    r.flags = static_cast<uint8_t>((image.rle ? SpriteFlagRle : 0) | (image.kind & 7) << 1);
    r.pixelOffset = static_cast<uint32_t>(m_pixels.size());
    r.width = image.width;
    r.height = image.height;
    r.anchorX = image.anchorX;
    r.anchorY = image.anchorY;
    m_pixels.insert(m_pixels.end(), data.begin(), data.end());
    m_set[index] = true;
    return true;
}

std::vector<uint8_t> SpriteBankWriter::Build() const
{
    std::vector<uint8_t> out;
    const uint32_t pixelBytes = static_cast<uint32_t>(m_pixels.size() * 2);
    out.reserve(SpriteBankHeaderSize + pixelBytes + SpriteBankGapSize + m_records.size() * SpriteRecordSize);
    PutU32(out, BankTag);
    PutU32(out, static_cast<uint32_t>(m_records.size()));
    PutU32(out, pixelBytes);
    PutU32(out, BankVersion);
    for (uint16_t v : m_pixels)
        PutU16(out, v);
    out.insert(out.end(), SpriteBankGapSize, 0);
    for (const SpriteRecord& r : m_records) {
        // Written field by field, because the packed 13 bytes have no room for the padding a
        // SpriteRecord may hold in memory.
        out.push_back(r.flags);
        PutU32(out, r.pixelOffset);
        PutU16(out, r.width);
        PutU16(out, r.height);
        PutU16(out, static_cast<uint16_t>(r.anchorX));
        PutU16(out, static_cast<uint16_t>(r.anchorY));
    }
    return out;
}
