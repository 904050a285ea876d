#pragma once
// Glyphs drawn as pixel art (tools/builder/PixelGlyph.h) turned into the glyph cells the font builder
// packs: the small face whole, and single glyphs that replace what the rasteriser draws in the larger faces.

#include "tools/builder/PixelGlyph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One glyph cell: `width` columns of `rows` rows, ink 0 or 1, row 0 at the top of the font.
struct GlyphCell {
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> ink;
};

// The cell of one glyph of a table, with a blank column after it when `blankAfter` (else the art is the
// whole cell); none when the table lacks it or its rows are not all of one width or do not fit the height.
std::optional<GlyphCell> PixelGlyphCell(std::span<const PixelGlyph> glyphs, char16_t character, int32_t height,
                                        bool blankAfter);

// The small face's cell of a character: its own glyph, or its base letter with the mark; none for a
// character the face does not draw.
std::optional<GlyphCell> SmallFaceCell(char16_t character, int32_t height);
