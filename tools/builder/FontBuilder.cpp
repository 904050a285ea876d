/*
 * Turns font outlines and hand-drawn cells into the one-bit fonts of the game and writes them to
 * one file. BuildFontsFile runs BuildFont for each entry of SampleFonts; BuildFont has BuildCells
 * make one cell per character and packs the cells side by side into a single wide bitmap.
 * GlyphRasteriser wraps FreeType and must have a face opened before it renders. A failure at any
 * step returns false up the chain, and the file is replaced only after every font has been built.
 */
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
    // On failure the pointer stays null, and Open reports it, since a constructor has no result to
    // return.
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

GlyphRasteriser::~GlyphRasteriser()
{
    // The face goes first because it belongs to the library, which would otherwise take it along.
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
    // Stored before the size is set, so that the destructor frees the face even when that last
    // step fails.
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
    // The advance is in 64ths of a pixel, and adding 32 rounds to the nearest: 355 becomes 387 >>
    // 6 = 6.
    out.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    out.ink.assign(size_t(out.width) * out.rows, 0);
    for (int32_t y = 0; y < out.rows; ++y) {
        const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            // FreeType packs the leftmost pixel into the highest bit: x = 10 is bit 5 of byte 1.
            // Bitmaps with a byte per pixel are cut at half intensity.
            const bool set =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            out.ink[size_t(y) * out.width + x] = set ? 1 : 0;
        }
    }
    return true;
}

namespace {

// The rasterised glyph put into its cell: ink that starts left of the pen is moved into the cell, the cell
// grows to hold all ink and is at least one column; rows above the first and below the last are cut
// (accents of capitals, deep descenders). The space keeps its width and no ink.
GlyphCell RasterCell(const RasterGlyph& glyph, const FontSpec& spec, int32_t width, bool blank)
{
    GlyphCell cell;
    cell.width = width;
    cell.rows = spec.height;
    cell.ink.assign(size_t(width) * spec.height, 0);
    const int32_t inkAt = std::max(0, glyph.left);
    for (int32_t y = 0; y < glyph.rows && !blank; ++y) {
        // The glyph's top is counted up from the baseline: with baseline 10 and top 7 its first
        // row lands on row 3.
        const int32_t row = spec.baseline - glyph.top + y;
        if (row < 0 || row >= spec.height)
            continue;
        for (int32_t x = 0; x < glyph.width; ++x)
            if (glyph.ink[size_t(y) * glyph.width + x] && inkAt + x < width)
                cell.ink[size_t(row) * width + size_t(inkAt + x)] = 1;
    }
    return cell;
}

int32_t RasterWidth(const RasterGlyph& glyph)
{
    // Takes the larger of pen step and ink: advance 5, left 1 and width 6 give 7. The limit of 256
    // exists because the font stores the last column in one byte.
    return std::clamp(std::max(glyph.advance, std::max(0, glyph.left) + glyph.width), 1, 256);
}

// Every glyph's cell: drawn ones first, the rest rasterised; the figures of a figures face all as wide as
// the widest of them counting its left bearing but no room on its right.
bool BuildCells(const FontSpec& spec, const std::string& fontFolder, std::vector<GlyphCell>& cells)
{
    GlyphRasteriser rasteriser;
    if (!rasteriser.Open(fontFolder + spec.face, spec.pixelSize))
        return false;
    GlyphRasteriser figures;
    if (spec.figuresFace != nullptr && !figures.Open(fontFolder + spec.figuresFace, spec.pixelSize))
        return false;
    const auto isFigure = [&](char32_t ch) { return spec.figuresFace != nullptr && ch >= U'0' && ch <= U'9'; };

    std::vector<RasterGlyph> raster(FontGlyphCount);
    int32_t figureWidth = 1;
    // A pass of its own, as the widest figure must be known before any figure's cell is made.
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        const char32_t ch = FontCharacterOf(g);
        if (!(isFigure(ch) ? figures : rasteriser).Render(ch, raster[g]))
            return false;
        if (isFigure(ch))
            figureWidth = std::max(figureWidth, std::max(0, raster[g].left) + raster[g].width);
    }
    cells.assign(FontGlyphCount, GlyphCell{});
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        const char16_t ch = FontCharacterOf(g);
        std::optional<GlyphCell> drawn;
        // Small face art is asked first, then the drawn glyphs, and the raster fills in what
        // neither has. Glyph 0, the space, skips the small face art.
        if (spec.smallFaceArt && g != 0)
            drawn = SmallFaceCell(ch, spec.height);
        if (!drawn && !spec.drawnGlyphs.empty())
            drawn = PixelGlyphCell(spec.drawnGlyphs, ch, spec.height, false);
        const int32_t width = isFigure(ch) ? figureWidth : RasterWidth(raster[g]);
        if (drawn && isFigure(ch) && drawn->width != figureWidth)
            return false;  // a drawn figure keeps the figures' one width
        cells[g] = drawn ? std::move(*drawn) : RasterCell(raster[g], spec, width, g == 0);
    }
    return true;
}

}  // namespace

// Leaves out untouched unless the whole font has been built and accepted.
bool BuildFont(const FontSpec& spec, const std::string& fontFolder, Font& out)
{
    std::vector<GlyphCell> cells;
    if (!BuildCells(spec, fontFolder, cells))
        return false;
    uint32_t totalColumns = 0;
    for (const GlyphCell& cell : cells)
        totalColumns += static_cast<uint32_t>(cell.width);
    // Rounded up to whole bytes: 1001 columns need 126.
    const uint32_t rowBytes = (totalColumns + 7) / 8;
    std::vector<Font::GlyphRecord> glyphs(FontGlyphCount);
    std::vector<uint8_t> bits(size_t(rowBytes) * spec.height, 0);
    uint32_t column = 0;
    for (uint32_t g = 0; g < FontGlyphCount; ++g) {
        const GlyphCell& cell = cells[g];
        if (cell.width < 1 || cell.width > 256 || cell.rows != spec.height)
            return false;
        // May be cut to 16 bits here; the check of column against 0xFFFF after the loop rejects
        // such a font.
        glyphs[g].bitOffset = static_cast<uint16_t>(column);
        glyphs[g].lastColumn = static_cast<uint8_t>(cell.width - 1);
        for (int32_t row = 0; row < cell.rows; ++row)
            for (int32_t x = 0; x < cell.width; ++x) {
                if (!cell.ink[size_t(row) * cell.width + x])
                    continue;
                const uint32_t bit = column + static_cast<uint32_t>(x);
                // The lowest bit is the leftmost pixel, the reverse of FreeType's order: column 10
                // sets bit 2 of byte 1.
                bits[size_t(row) * rowBytes + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
            }
        column += static_cast<uint32_t>(cell.width);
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
