#pragma once
// fonts.dat: the three bitmap fonts of the text composer.
//
//   0  4  "GFNT"
//   4  2  u16 version, 1
//   6  -  body: an LZ block enciphered with the fonts.dat key words; unpacked, three font records back to
//         back (font 0, 1, 2), each {u32 glyph count, u8 height, per glyph {u16 bit offset, u8 last column,
//         u8 reserved}, u16 bitmap size S, S bytes: height rows of S / height bytes, least significant bit
//         first}.
//
// Every font holds the 381 glyphs of the fixed character map in order: U+0020-U+007E, U+00C0-U+017E,
// U+0401-U+045F. The file is untrusted: the reader accepts it only when every record is whole and every
// glyph lies inside its row, and then replaces all three fonts at once.

#include <array>
#include <cstdint>
#include <vector>

class Font;

inline constexpr uint32_t FontCount = 3;
inline constexpr uint32_t FontGlyphCount = 381;
inline constexpr uint16_t FontsFileVersion = 1;
inline constexpr uint8_t FontsFileMagic[4] = {'G', 'F', 'N', 'T'};
inline constexpr uint32_t FontsFileHeaderSize = 6;

// The glyph number of a UTF-16 code unit by the fixed map, -1 for none.
int32_t FontGlyphOf(char16_t ch);
// The code unit of a glyph number (0-380).
char16_t FontCharacterOf(uint32_t glyph);

struct FontGlyphEntry {
    uint16_t bitOffset = 0;  // the glyph's first column in every bitmap row
    uint8_t lastColumn = 0;  // the glyph is lastColumn + 1 pixels wide (and advances that much)
    uint8_t reserved = 0;
};

// One font as stored.
struct FontImage {
    uint8_t height = 0;
    std::vector<FontGlyphEntry> glyphs;
    std::vector<uint8_t> bits;  // height rows of bits.size() / height bytes

    uint32_t RowBytes() const { return height ? static_cast<uint32_t>(bits.size() / height) : 0; }
    bool Ink(uint32_t glyph, uint32_t column, uint32_t row) const;
};

// Checks a font record as the reader would: the glyph count, a height of at least 1, a row size that is a
// multiple of it and every glyph inside its row.
bool IsValidFontImage(const FontImage& font);

// The whole fonts.dat image; empty when a font is not valid or packing fails.
std::vector<uint8_t> WriteFontsFile(const std::array<FontImage, FontCount>& fonts);

// Reads a fonts.dat image into three font images; false (outputs untouched) on any fault.
bool ReadFontsFile(const uint8_t* data, uint32_t size, std::array<FontImage, FontCount>& fonts);
