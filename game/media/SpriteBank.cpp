#include "game/media/SpriteBank.h"

#include "game/media/GammaCurves.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

uint16_t GetU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

// Walks the rows of a run-length sprite starting after its word count; false when a run leaves the
// sprite's data or its width, or the rows are not exactly the sprite's height.
bool CheckRleRows(const SpriteRecord& record, const uint16_t* words, uint32_t count)
{
    uint32_t pos = 0;
    uint32_t rows = 0;
    while (pos < count) {
        if (rows == record.height)
            return false;
        uint32_t column = 0;
        for (;;) {
            if (pos >= count)
                return false;
            const uint32_t run = words[pos++];
            column += ((run >> 8) & 0x7F) + (run & 0xFF);
            if (column > record.width)
                return false;
            const uint32_t pixels = run & 0xFF;
            if (pixels > count - pos)
                return false;
            pos += pixels;
            if (run & SpriteRunLast)
                break;
        }
        ++rows;
    }
    return rows == record.height;
}

int32_t ClampGamma(int32_t level)
{
    return std::clamp(level, 0, GammaLevelCount - 1);
}

// Applies the colour map to every sprite's pixels once. The words each sprite's pixels occupy are found on
// the unconverted block first: records may overlap, and a word that one record reads as a run word or
// word count must keep its value (it is never recoloured), or a later walk would leave the block.
void ConvertPixels(uint16_t* pixels, uint32_t pixelWords, const std::vector<SpriteRecord>& records, const uint16_t* map)
{
    enum : uint8_t {
        Untouched = 0,
        Colour = 1,
        Structure = 2
    };
    std::vector<uint8_t> role(pixelWords, Untouched);
    for (const SpriteRecord& record : records) {
        if (!record.IsRle()) {
            const uint32_t n = static_cast<uint32_t>(record.width) * record.height;
            for (uint32_t i = 0; i < n; ++i)
                role[record.pixelOffset + i] |= Colour;
            continue;
        }
        role[record.pixelOffset] |= Structure;
        const uint32_t total = pixels[record.pixelOffset];
        uint32_t pos = record.pixelOffset + 1;
        const uint32_t end = pos + total;
        while (pos < end) {
            const uint32_t n = pixels[pos] & 0xFF;
            role[pos++] |= Structure;
            for (uint32_t i = 0; i < n; ++i)
                role[pos + i] |= Colour;
            pos += n;
        }
    }
    for (uint32_t i = 0; i < pixelWords; ++i)
        if (role[i] == Colour)
            pixels[i] = map[pixels[i]];
}

}  // namespace

bool CheckSpriteData(const SpriteRecord& record, const uint16_t* pixels, uint32_t pixelWords)
{
    if (!record.IsRle()) {
        const uint64_t n = static_cast<uint64_t>(record.width) * record.height;
        return record.pixelOffset <= pixelWords && n <= pixelWords - record.pixelOffset;
    }
    if (record.pixelOffset >= pixelWords)
        return false;
    const uint32_t total = pixels[record.pixelOffset];
    if (total > pixelWords - record.pixelOffset - 1)
        return false;
    return CheckRleRows(record, pixels + record.pixelOffset + 1, total);
}

bool ParseSpriteBank(const uint8_t* data, size_t size, std::vector<SpriteRecord>& records, uint32_t& pixelWords)
{
    if (data == nullptr || size < SpriteBankHeaderSize)
        return false;
    const uint32_t count = GetU32(data + 4);
    const uint32_t pixelBytes = GetU32(data + 8);
    if (pixelBytes % 2 != 0)
        return false;
    const uint64_t recordsAt = uint64_t{SpriteBankHeaderSize} + pixelBytes + SpriteBankGapSize;
    const uint64_t needed = recordsAt + uint64_t{count} * SpriteRecordSize;
    if (needed > size)
        return false;

    const uint32_t words = pixelBytes / 2;
    // The pixel block is read through an aligned copy only when the caller's buffer is not aligned.
    const uint8_t* block = data + SpriteBankHeaderSize;
    std::unique_ptr<uint16_t[]> aligned;
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(block);
    if (reinterpret_cast<uintptr_t>(block) % alignof(uint16_t) != 0) {
        aligned = std::make_unique<uint16_t[]>(words ? words : 1);
        std::memcpy(aligned.get(), block, pixelBytes);
        pixels = aligned.get();
    }

    std::vector<SpriteRecord> parsed(count);
    const uint8_t* p = data + recordsAt;
    for (uint32_t i = 0; i < count; ++i, p += SpriteRecordSize) {
        SpriteRecord& r = parsed[i];
        r.flags = p[0];
        r.pixelOffset = GetU32(p + 1);
        r.width = GetU16(p + 5);
        r.height = GetU16(p + 7);
        r.anchorX = static_cast<int16_t>(GetU16(p + 9));
        r.anchorY = static_cast<int16_t>(GetU16(p + 11));
        if (!CheckSpriteData(r, pixels, words))
            return false;
    }
    records.swap(parsed);
    pixelWords = words;
    return true;
}

void BuildGammaColourMap(int32_t level, uint16_t* map)
{
    const GammaCurve& curve = GammaCurves[ClampGamma(level)];
    uint32_t v = 0;
    for (uint32_t r = 0; r < 32; ++r)
        for (uint32_t g = 0; g < 64; ++g)
            for (uint32_t b = 0; b < 32; ++b)
                map[v++] = static_cast<uint16_t>(curve.c5[r] << 11 | curve.c6[g] << 5 | curve.c5[b]);
}

SpriteBank::SpriteBank() = default;
SpriteBank::~SpriteBank()
{
    Free();
}

void SpriteBank::Free()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_ownedPixels.reset();
    m_mapping.reset();
    m_pixels = nullptr;
    m_pixelWords = 0;
    m_mode = SpriteBankMode::Empty;
}

SpriteBank::PixelBlock SpriteBank::AllocatePixelBlock(size_t words)
{
    size_t bytes = (words ? words : 1) * sizeof(uint16_t);
    const size_t tail = bytes % HugePageBytes;
    if (tail >= HugePageBytes / 4 * 3)
        bytes += HugePageBytes - tail;
    const GridCellsBlock block = AllocateGridCells(bytes, false, true);
    return PixelBlock(static_cast<uint16_t*>(block.cells), FreeSpriteBankBlock{block.mappedBytes});
}

bool SpriteBank::Load(const String& path, int32_t gammaLevel)
{
    // The file is read once, into the block the pixels then stay in: the bank never holds a second copy
    // of its file, and no byte is written before the read fills it. A size that cannot be read (a file of
    // 4 GB or more reads as 0) is too short for the header and refused.
    FileStreamRef file(FileStream::Open(path));
    if (!file)
        return false;
    const uint32_t length = file->GetSize();
    const size_t words = (size_t{length} + 1) / 2;
    PixelBlock block = AllocatePixelBlock(words);
    if (!block || (length > 0 && file->Read(block.get(), length) != length))
        return false;
    std::vector<SpriteRecord> records;
    uint32_t pixelWords = 0;
    if (!ParseSpriteBank(reinterpret_cast<const uint8_t*>(block.get()), length, records, pixelWords))
        return false;
    return Adopt(std::move(block), SpriteBankHeaderSize / 2, pixelWords, std::move(records), gammaLevel, path);
}

bool SpriteBank::Map(const String& path)
{
    auto mapping = std::make_unique<device::FileSystem::MappedFile>();
    if (!mapping->Open(path.View()))
        return false;
    std::vector<SpriteRecord> records;
    uint32_t words = 0;
    if (!ParseSpriteBank(mapping->Data(), mapping->Size(), records, words))
        return false;

    SpriteBank mapped;
    mapped.m_records = std::move(records);
    // The view is page-aligned, so the block 16 bytes in is aligned for 16-bit words.
    mapped.m_pixels = reinterpret_cast<const uint16_t*>(mapping->Data() + SpriteBankHeaderSize);
    mapped.m_mapping = std::move(mapping);
    mapped.m_pixelWords = words;
    mapped.m_mode = SpriteBankMode::Mapped;
    mapped.m_path = path;
    Swap(mapped);
    return true;
}

bool SpriteBank::LoadFromMemory(const uint8_t* data, size_t size, int32_t gammaLevel, const String& path)
{
    std::vector<SpriteRecord> records;
    uint32_t words = 0;
    if (!ParseSpriteBank(data, size, records, words))
        return false;

    PixelBlock pixels = AllocatePixelBlock(words);
    if (!pixels)
        return false;
    std::memcpy(pixels.get(), data + SpriteBankHeaderSize, size_t{words} * 2);
    return Adopt(std::move(pixels), 0, words, std::move(records), gammaLevel, path);
}

bool SpriteBank::Adopt(PixelBlock block, size_t offset, uint32_t words, std::vector<SpriteRecord> records,
                       int32_t gammaLevel, const String& path)
{
    uint16_t* const pixels = block.get() + offset;
    const int32_t level = ClampGamma(gammaLevel);
    if (level != 0) {
        std::unique_ptr<uint16_t[]> map(new (std::nothrow) uint16_t[65536]);
        if (!map)
            return false;
        BuildGammaColourMap(level, map.get());
        ConvertPixels(pixels, words, records, map.get());
    }

    SpriteBank loaded;
    loaded.m_records = std::move(records);
    loaded.m_ownedPixels = std::move(block);
    loaded.m_pixels = pixels;
    loaded.m_pixelWords = words;
    loaded.m_mode = SpriteBankMode::InMemory;
    loaded.m_path = path;
    Swap(loaded);
    return true;
}

void SpriteBank::Swap(SpriteBank& other)
{
    m_records.swap(other.m_records);
    m_ownedPixels.swap(other.m_ownedPixels);
    m_mapping.swap(other.m_mapping);
    std::swap(m_pixels, other.m_pixels);
    std::swap(m_pixelWords, other.m_pixelWords);
    std::swap(m_mode, other.m_mode);
    std::swap(m_path, other.m_path);
}
