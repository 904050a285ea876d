#pragma once
// Small fonts for text tests: every glyph is a solid block of ink columns followed by one blank column,
// so widths and pixels are easy to predict. Font i has height 5 + i and letters 3 + i ink columns wide;
// 'i' has one ink column, the space two blank columns.

#include "game/media/FontFile.h"

#include <array>

inline Font TestFont(int32_t index)
{
    const int32_t height = 5 + index;
    std::vector<Font::GlyphRecord> glyphs(FontGlyphCount);
    std::vector<uint32_t> ink(FontGlyphCount);
    uint32_t column = 0;
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        const char16_t ch = FontCharacterOf(g);
        ink[g] = ch == u' ' ? 0 : (ch == u'i' ? 1 : uint32_t(3 + index));
        const uint32_t width = ch == u' ' ? 2 : ink[g] + 1;
        glyphs[g] = Font::GlyphRecord{static_cast<uint16_t>(column), static_cast<uint8_t>(width - 1), 0};
        column += width;
    }
    const uint32_t rowBytes = (column + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * height, 0);
    for (uint32_t g = 0; g < FontGlyphCount; ++g)
        for (int32_t r = 0; r < height; ++r)
            for (uint32_t c = 0; c < ink[g]; ++c) {
                const uint32_t bit = glyphs[g].bitOffset + c;
                bits[size_t(r) * rowBytes + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
            }
    Font font;
    font.Assign(height, std::move(glyphs), std::move(bits));
    return font;
}

inline std::array<Font, FontCount> TestFonts()
{
    return {TestFont(0), TestFont(1), TestFont(2)};
}
