#pragma once
// fonts.dat: the three bitmap fonts of the text composer.
//
//   0  4  "GFNT"
//   4  2  u16 version, 1
//   6  -  body: an LZ block enciphered with the fonts.dat key words; unpacked, three font records back to
//         back (font 0, 1, 2) in the layout of Font::Load.
//
// Every font holds the 381 glyphs of the fixed character map in order: U+0020-U+007E, U+00C0-U+017E,
// U+0401-U+045F. The file is untrusted: the reader accepts it only when all three records are whole and
// usable (381 glyphs, a height of at least 1, rows a whole number of bytes, every glyph inside its row)
// and then replaces all three fonts at once.

#include "game/media/LzBlock.h"
#include "vuvoz/gfx/Font.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr uint32_t FontCount = 3;
inline constexpr uint32_t FontGlyphCount = 381;
inline constexpr uint16_t FontsFileVersion = 1;
inline constexpr uint8_t FontsFileMagic[4] = {'G', 'F', 'N', 'T'};
inline constexpr uint32_t FontsFileHeaderSize = 6;
// The largest fonts.dat: the header and the longest body.
inline constexpr uint32_t FontsFileLargestSize = FontsFileHeaderSize + LzBlockLargestSize;

// The glyph number of a UTF-16 code unit by the fixed map, -1 for none.
int32_t FontGlyphOf(char16_t ch);
// The code unit of a glyph number (0-380); 0 past the last.
char16_t FontCharacterOf(uint32_t glyph);

// True for a font the composer can use: the glyph count, a height of at least 1 and whole rows.
bool IsComposerFont(const Font& font);

// The whole fonts.dat image; empty when a font is not usable or packing fails.
std::vector<uint8_t> WriteFontsFile(const std::array<Font, FontCount>& fonts);

// Reads a fonts.dat image into three fonts; false (the fonts untouched) on any fault.
bool ReadFontsFile(const uint8_t* data, uint32_t size, std::array<Font, FontCount>& fonts);
