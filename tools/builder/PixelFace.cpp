/*
 * Turns glyphs drawn as text into cells of ink bytes, one byte per pixel. Text is parsed into
 * rows, which are stamped onto a canvas of the requested height, and the canvas's cell is handed
 * back. Accented letters are composed from a base letter and a mark, placed by the base's shape. A
 * missing glyph, malformed art or ink outside the canvas gives an empty optional instead of a
 * partial cell.
 */
#include "tools/builder/PixelFace.h"

#include "tools/builder/SmallFaceArt.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows of art as drawn, before they are put on the font's rows.
struct Art {
    int32_t top = 0;
    int32_t width = 0;
    std::vector<std::vector<uint8_t>> rows;
};

// Rows are split at '|' and '#' is ink, so "#.|##" gives width 2 and the rows 1,0 and 1,1. Uneven
// rows, an empty text or a trailing '|' give nullopt.
std::optional<Art> ParseArt(const char* text, int32_t top)
{
    Art art;
    art.top = top;
    std::vector<uint8_t> row;
    for (const char* p = text;; ++p) {
        if (*p == '|' || *p == '\0') {
            // The first row fixes the width that the later rows must match.
            if (art.rows.empty())
                art.width = static_cast<int32_t>(row.size());
            if (static_cast<int32_t>(row.size()) != art.width || art.width == 0)
                return std::nullopt;
            art.rows.push_back(row);
            row.clear();
            if (*p == '\0')
                break;
            continue;
        }
        row.push_back(*p == '#' ? 1 : 0);
    }
    return art;
}

const PixelGlyph* FindGlyph(std::span<const PixelGlyph> glyphs, char16_t character)
{
    for (const PixelGlyph& glyph : glyphs)
        if (glyph.character == character)
            return &glyph;
    return nullptr;
}

std::optional<Art> GlyphArt(std::span<const PixelGlyph> glyphs, char16_t character)
{
    const PixelGlyph* glyph = FindGlyph(glyphs, character);
    return glyph ? ParseArt(glyph->rows, glyph->top) : std::nullopt;
}

// A glyph cell of `width` columns of ink, plus the blank one after them unless the art is the whole cell,
// with the pieces put at their places.
struct Canvas {
    GlyphCell cell;
    // Cleared by the first ink pixel that falls outside and not set again, so it can be checked
    // once after the last Put.
    bool fits = true;

    // Leaves out the blank column, so ink landing there counts as not fitting.
    int32_t inkColumns = 0;

    Canvas(int32_t width, int32_t height, bool blankAfter = true) : inkColumns(width)
    {
        cell.width = width + (blankAfter ? 1 : 0);
        cell.rows = height;
        cell.ink.assign(size_t(cell.width) * height, 0);
    }
    // Only ink is written, so a later piece adds to an earlier one without erasing it.
    void Put(const Art& art, int32_t x)
    {
        for (size_t r = 0; r < art.rows.size(); ++r) {
            const int32_t row = art.top + static_cast<int32_t>(r);
            for (int32_t c = 0; c < art.width; ++c) {
                if (!art.rows[r][size_t(c)])
                    continue;
                if (row < 0 || row >= cell.rows || x + c < 0 || x + c >= inkColumns) {
                    fits = false;
                    continue;
                }
                cell.ink[size_t(row) * cell.width + size_t(x + c)] = 1;
            }
        }
    }
};

bool IsCapital(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z';
}

// Marks above a capital need its rows: the capital loses its third row and stands on rows 2-7.
Art Shortened(Art capital)
{
    // Seven rows from top 0 become six from top 1, so the bottom stays on row 6. Shorter art is
    // returned unchanged.
    if (capital.rows.size() >= 7) {
        capital.rows.erase(capital.rows.begin() + 2);
        capital.top += 1;
    }
    return capital;
}

std::optional<Art> AccentArtOf(Accent accent, int32_t baseWidth)
{
    // A base of even width takes the even drawing where there is one, since a mark of the same
    // parity centres exactly.
    for (const AccentArt& shape : AccentShapes)
        if (shape.accent == accent)
            return ParseArt(baseWidth % 2 == 0 && shape.evenRows != nullptr ? shape.evenRows : shape.rows, 0);
    return std::nullopt;
}

std::optional<GlyphCell> AccentedCell(const AccentedLetter& letter, int32_t height)
{
    std::optional<Art> base = letter.base == DotlessJ.character ? ParseArt(DotlessJ.rows, DotlessJ.top)
                                                                : GlyphArt(SmallFaceGlyphs, letter.base);
    if (!base)
        return std::nullopt;
    std::optional<Art> mark = AccentArtOf(letter.accent, base->width);
    if (!mark)
        return std::nullopt;
    const bool below = letter.accent == Accent::Cedilla || letter.accent == Accent::Ogonek;
    int32_t baseX = 0, markX = 0, width = 0;
    if (below) {
        // Counted from 0, so a height of 8 or less leaves no room for the mark and the cell is
        // refused.
        mark->top = 8;
        markX = letter.accent == Accent::Ogonek ? base->width - mark->width : (base->width - mark->width) / 2;
        markX = std::max(markX, 0);
    } else if (!IsCapital(letter.base) && base->top < 3) {
        // A letter with an ascender takes its mark beside the ascender, as d and l take the caron.
        markX = base->width;
    } else {
        if (IsCapital(letter.base))
            base = Shortened(*base);
        markX = (base->width - mark->width) / 2;
        // A mark wider than its base moves the base instead: widths 3 and 5 give -1, so the base
        // starts at column 1 and the cell has 5 ink columns.
        if (markX < 0) {
            baseX = -markX;
            markX = 0;
        }
    }
    width = std::max(baseX + base->width, markX + mark->width);
    Canvas canvas(width, height);
    canvas.Put(*base, baseX);
    canvas.Put(*mark, markX);
    if (!canvas.fits)
        return std::nullopt;
    return canvas.cell;
}

}  // namespace

std::optional<GlyphCell> PixelGlyphCell(std::span<const PixelGlyph> glyphs, char16_t character, int32_t height,
                                        bool blankAfter)
{
    const std::optional<Art> art = GlyphArt(glyphs, character);
    if (!art)
        return std::nullopt;
    Canvas canvas(art->width, height, blankAfter);
    canvas.Put(*art, 0);
    if (!canvas.fits)
        return std::nullopt;
    return canvas.cell;
}

std::optional<GlyphCell> SmallFaceCell(char16_t character, int32_t height)
{
    // A glyph drawn whole wins over a composed one; composing is tried only when this yields no
    // cell.
    if (std::optional<GlyphCell> own = PixelGlyphCell(SmallFaceGlyphs, character, height, true))
        return own;
    for (const AccentedLetter& letter : SmallFaceAccentedLetters)
        if (letter.character == character)
            return AccentedCell(letter, height);
    return std::nullopt;
}
