#include "tools/builder/FontBuilder.h"

#include "device/FileSystem.h"
#include "vuvoz/io/FileStream.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

GlyphRasteriser::GlyphRasteriser()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

GlyphRasteriser::~GlyphRasteriser()
{
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool GlyphRasteriser::Open(const std::string& path, uint32_t pixelSize)
{
    if (!m_library)
        return false;
    if (m_face) {
        FT_Done_Face(static_cast<FT_Face>(m_face));
        m_face = nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) != 0)
        return false;
    m_face = face;
    return FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0;
}

bool GlyphRasteriser::Render(char32_t codePoint, RasterGlyph& out)
{
    FT_Face face = static_cast<FT_Face>(m_face);
    if (!face)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int32_t>(bitmap.width);
    out.rows = static_cast<int32_t>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    out.ink.assign(size_t(out.width) * out.rows, 0);
    for (int32_t y = 0; y < out.rows; ++y) {
        const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            const bool set =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            out.ink[size_t(y) * out.width + x] = set ? 1 : 0;
        }
    }
    return true;
}

bool BuildFont(const FontSpec& spec, const std::string& fontFolder, Font& out)
{
    GlyphRasteriser rasteriser;
    if (!rasteriser.Open(fontFolder + spec.face, spec.pixelSize))
        return false;
    GlyphRasteriser figures;
    if (spec.figuresFace != nullptr && !figures.Open(fontFolder + spec.figuresFace, spec.pixelSize))
        return false;
    const auto isFigure = [&](char32_t ch) { return spec.figuresFace != nullptr && ch >= U'0' && ch <= U'9'; };

    struct Cell {
        RasterGlyph glyph;
        int32_t width;  // columns of the glyph cell, its advance
        int32_t inkAt;  // column of the ink's left edge inside the cell
    };
    std::vector<Cell> cells(FontGlyphCount);
    uint32_t totalColumns = 0;
    int32_t figureWidth = 1;
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        Cell& c = cells[g];
        const char32_t ch = FontCharacterOf(g);
        if (!(isFigure(ch) ? figures : rasteriser).Render(ch, c.glyph))
            return false;
        // Ink that starts left of the pen is moved into the cell; the cell grows to hold all ink and is at
        // least one column (a glyph has lastColumn + 1 columns).
        c.inkAt = std::max(0, c.glyph.left);
        c.width = std::max({1, c.glyph.advance, c.inkAt + c.glyph.width});
        c.width = std::min(c.width, 256);
        if (isFigure(ch))
            figureWidth = std::max(figureWidth, c.inkAt + c.glyph.width);
    }
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        if (isFigure(FontCharacterOf(g)))
            cells[g].width = figureWidth;
        totalColumns += static_cast<uint32_t>(cells[g].width);
    }

    const uint32_t rowBytes = (totalColumns + 7) / 8;
    std::vector<Font::GlyphRecord> glyphs(FontGlyphCount);
    std::vector<uint8_t> bits(size_t(rowBytes) * spec.height, 0);
    uint32_t column = 0;
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        const Cell& c = cells[g];
        glyphs[g].bitOffset = static_cast<uint16_t>(column);
        glyphs[g].lastColumn = static_cast<uint8_t>(c.width - 1);
        // The space keeps its width and no ink.
        if (g != 0) {
            for (int32_t y = 0; y < c.glyph.rows; ++y) {
                const int32_t row = spec.baseline - c.glyph.top + y;
                if (row < 0 || row >= spec.height)
                    continue;  // accents above the first row and deep descenders are cut
                for (int32_t x = 0; x < c.glyph.width; ++x) {
                    const int32_t at = c.inkAt + x;
                    if (!c.glyph.ink[size_t(y) * c.glyph.width + x] || at >= c.width)
                        continue;
                    const uint32_t bit = column + static_cast<uint32_t>(at);
                    bits[size_t(row) * rowBytes + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
                }
            }
        }
        column += static_cast<uint32_t>(c.width);
    }
    Font font;
    if (column > 0xFFFF || !font.Assign(spec.height, std::move(glyphs), std::move(bits)) || !IsComposerFont(font))
        return false;
    out = font;
    return true;
}

bool BuildFontsFile(const std::string& dataFolder, const std::string& fontFolder)
{
    std::array<Font, FontCount> fonts;
    for (uint32_t i = 0; i < FontCount; ++i) {
        if (!BuildFont(SampleFonts[i], fontFolder, fonts[i])) {
            std::fprintf(stderr, "fonts.dat: cannot rasterise %s%s\n", fontFolder.c_str(), SampleFonts[i].face);
            return false;
        }
    }
    const std::vector<uint8_t> file = WriteFontsFile(fonts);
    if (file.empty())
        return false;
    // A new file renamed over the old one: a running game that maps or reads the old one keeps its bytes.
    const String path(device::GamePath(dataFolder + "fonts.dat").c_str());
    return ReplaceWholeFile(path, file.data(), static_cast<uint32_t>(file.size()));
}
