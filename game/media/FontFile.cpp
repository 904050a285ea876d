/*
 * Converts the three composer fonts to and from a fonts.dat image and maps characters to glyph
 * numbers. Writing serialises the fonts into one stream, then packs and enciphers it behind a
 * plain header; reading undoes those steps in reverse. Both directions apply the same usability
 * test to each font.
 */
#include "game/media/FontFile.h"

#include "game/media/LzBlock.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstring>

namespace {

struct GlyphRange {
    char16_t first;
    char16_t last;
    uint32_t firstGlyph;
};

// Each firstGlyph is the sum of the earlier lengths: 95, then 95 + 191 = 286, and the last 95
// bring the total to 381. U+0410 is therefore glyph 286 + 15 = 301.
constexpr GlyphRange GlyphRanges[] = {
    {0x0020, 0x007E, 0},
    {0x00C0, 0x017E, 95},
    {0x0401, 0x045F, 286},
};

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
        if (glyph >= r.firstGlyph && glyph <= r.firstGlyph + uint32_t(r.last - r.first))
            return static_cast<char16_t>(r.first + (glyph - r.firstGlyph));
    return 0;
}

bool IsComposerFont(const Font& font)
{
    // The height is tested before it serves as a divisor.
    if (font.GlyphCount() != FontGlyphCount || font.Height() < 1 || font.Bits().size() % font.Height() != 0)
        return false;
    // lastColumn is inclusive, hence the + 1; 64 bits keep a huge offset from wrapping past the
    // test.
    const uint64_t rowBits = uint64_t{font.RowBytes()} * 8;
    for (const Font::GlyphRecord& g : font.Glyphs())
        if (uint64_t{g.bitOffset} + g.lastColumn + 1 > rowBits)
            return false;
    return true;
}

std::vector<uint8_t> WriteFontsFile(const std::array<Font, FontCount>& fonts)
{
    MemoryStream body;
    for (const Font& font : fonts)
        if (!IsComposerFont(font) || !font.Write(body))
            return {};
    MemoryStream file;
    file.Write(FontsFileMagic, 4, 1);
    file.WriteU16(FontsFileVersion);
    if (file.Failed() || PackDataBody(DataFileKind::Fonts, body.Data(), body.Size(), file) == 0)
        return {};
    return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

bool ReadFontsFile(const uint8_t* data, uint32_t size, std::array<Font, FontCount>& fonts)
{
    if (data == nullptr || size < FontsFileHeaderSize || std::memcmp(data, FontsFileMagic, 4) != 0)
        return false;
    if (static_cast<uint16_t>(data[4] | data[5] << 8) != FontsFileVersion)
        return false;
    // Unpacking deciphers its input in place, so it works on a copy of the caller's constant data.
    std::vector<uint8_t> body(data + FontsFileHeaderSize, data + size);
    MemoryStream unpacked;
    if (UnpackDataBody(DataFileKind::Fonts, body.data(), static_cast<uint32_t>(body.size()), unpacked) == 0)
        return false;
    // Records are loaded in order from one stream, and the caller's fonts are assigned only after
    // the last one passes.
    std::array<Font, FontCount> read;
    for (uint32_t i = 0; i < FontCount; ++i)
        if (!read[i].Load(unpacked, i) || !IsComposerFont(read[i]))
            return false;
    fonts = read;
    return true;
}
