#include "game/media/FontFile.h"

#include "game/model/LzBlock.h"
#include "vuvoz/MemoryStream.h"

#include <cstring>

namespace {

struct GlyphRange {
    char16_t first;
    char16_t last;
    uint32_t firstGlyph;
};

constexpr GlyphRange GlyphRanges[] = {
    {0x0020, 0x007E, 0},
    {0x00C0, 0x017E, 95},
    {0x0401, 0x045F, 286},
};

bool ReadFontRecord(MemoryStream& in, FontImage& font)
{
    uint32_t count = 0;
    uint8_t height = 0;
    in.ReadU32(count);
    in.ReadU8(height);
    if (in.Failed() || count != FontGlyphCount || height == 0)
        return false;
    FontImage read;
    read.height = height;
    read.glyphs.resize(count);
    for (FontGlyphEntry& g : read.glyphs) {
        in.ReadU16(g.bitOffset);
        in.ReadU8(g.lastColumn);
        in.ReadU8(g.reserved);
    }
    uint16_t size = 0;
    in.ReadU16(size);
    if (in.Failed())
        return false;
    read.bits.resize(size);
    if (size != 0)
        in.Read(read.bits.data(), size, 1);
    if (in.Failed() || !IsValidFontImage(read))
        return false;
    font = std::move(read);
    return true;
}

void WriteFontRecord(MemoryStream& out, const FontImage& font)
{
    out.WriteU32(static_cast<uint32_t>(font.glyphs.size()));
    out.WriteU8(font.height);
    for (const FontGlyphEntry& g : font.glyphs) {
        out.WriteU16(g.bitOffset);
        out.WriteU8(g.lastColumn);
        out.WriteU8(g.reserved);
    }
    out.WriteU16(static_cast<uint16_t>(font.bits.size()));
    if (!font.bits.empty())
        out.Write(font.bits.data(), static_cast<uint32_t>(font.bits.size()), 1);
}

}  // namespace

int32_t FontGlyphOf(char16_t ch)
{
    for (const GlyphRange& r : GlyphRanges)
        if (ch >= r.first && ch <= r.last)
            return static_cast<int32_t>(r.firstGlyph + (ch - r.first));
    return -1;
}

char16_t FontCharacterOf(uint32_t glyph)
{
    for (const GlyphRange& r : GlyphRanges)
        if (glyph >= r.firstGlyph && glyph <= r.firstGlyph + (r.last - r.first))
            return static_cast<char16_t>(r.first + (glyph - r.firstGlyph));
    return 0;
}

bool FontImage::Ink(uint32_t glyph, uint32_t column, uint32_t row) const
{
    if (glyph >= glyphs.size() || row >= height || column > glyphs[glyph].lastColumn)
        return false;
    const uint32_t bit = glyphs[glyph].bitOffset + column;
    const uint32_t rowBytes = RowBytes();
    if (bit / 8 >= rowBytes)
        return false;
    return (bits[size_t(row) * rowBytes + bit / 8] >> (bit % 8)) & 1;
}

bool IsValidFontImage(const FontImage& font)
{
    if (font.glyphs.size() != FontGlyphCount || font.height == 0 || font.bits.size() > 0xFFFF ||
        font.bits.size() % font.height != 0)
        return false;
    const uint64_t rowBits = uint64_t{font.RowBytes()} * 8;
    for (const FontGlyphEntry& g : font.glyphs)
        if (uint64_t{g.bitOffset} + g.lastColumn + 1 > rowBits)
            return false;
    return true;
}

std::vector<uint8_t> WriteFontsFile(const std::array<FontImage, FontCount>& fonts)
{
    MemoryStream body;
    for (const FontImage& font : fonts) {
        if (!IsValidFontImage(font))
            return {};
        WriteFontRecord(body, font);
    }
    if (body.Failed())
        return {};
    MemoryStream packed;
    packed.Write(FontsFileMagic, 4, 1);
    packed.WriteU16(FontsFileVersion);
    if (packed.Failed() || PackDataBody(DataFileKind::Fonts, body.Data(), body.Size(), packed) == 0)
        return {};
    return std::vector<uint8_t>(packed.Data(), packed.Data() + packed.Size());
}

bool ReadFontsFile(const uint8_t* data, uint32_t size, std::array<FontImage, FontCount>& fonts)
{
    if (data == nullptr || size < FontsFileHeaderSize || std::memcmp(data, FontsFileMagic, 4) != 0)
        return false;
    if (static_cast<uint16_t>(data[4] | data[5] << 8) != FontsFileVersion)
        return false;
    std::vector<uint8_t> body(data + FontsFileHeaderSize, data + size);
    MemoryStream unpacked;
    if (UnpackDataBody(DataFileKind::Fonts, body.data(), static_cast<uint32_t>(body.size()), unpacked) == 0)
        return false;
    std::array<FontImage, FontCount> read;
    for (FontImage& font : read)
        if (!ReadFontRecord(unpacked, font))
            return false;
    fonts = std::move(read);
    return true;
}
