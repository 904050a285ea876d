#pragma once

// Font: one 1-bit bitmap font. A fixed map from UTF-16 code units to glyph numbers, a glyph table, and one
// bitmap in which every glyph stands beside the others: height rows of equal length, pixel (c, r) of a glyph
// at bit offset o being bit (o + c) & 7 of byte (o + c) >> 3 of row r, least significant bit first; a set
// bit is ink.
//
// A font record (little-endian, back to back): u32 glyph count N, u8 height, N x {u16 bit offset, u8 last
// column, u8 reserved}, u16 bitmap byte count S, S bytes. The text composer reads three of them in a row
// from fonts.dat, and the data builder writes them with Font::Write.
//
// Records are untrusted: Load refuses a height of 0, a glyph that reaches past its bitmap row, and counts
// that the bytes left cannot hold, and leaves the font as it was. Drawing reads nothing outside the map,
// the glyph table or the bitmap: a code unit without a glyph draws nothing and advances 0.

#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <vector>

// Per-row ink colours of a gradient text.
struct ColourRamp {
    const uint16_t* colours = nullptr;
    int32_t count = 0;
};

// The style a glyph is drawn in: a text style without its font index.
struct DrawStyle {
    int32_t gradient = 0;  // 1: row r takes GradientColourAt(ramp, r)
    ColourRamp ramp;
    uint16_t colour = 0xFFFF;
    uint16_t secondColour = 0;
    int32_t decoration = 0;  // the text composer's; DrawGlyph takes its mode as an argument
    uint8_t alpha = 255;  // 255 opaque, else the weighted blend
};

enum class GlyphDrawMode : int32_t {
    Plain = 0,
    DropShadow = 1,  // the ink one pixel right and down, in the second colour
    Outline = 2,  // a 3 x 3 block around every ink pixel, in the second colour
};

// colours[min(row, count - 1)]; black for an empty ramp.
uint16_t GradientColourAt(const ColourRamp& ramp, int32_t row);

class Font {
public:
    struct GlyphRecord {
        uint16_t bitOffset = 0;  // the glyph's first column within every bitmap row
        uint8_t lastColumn = 0;  // the glyph is lastColumn + 1 pixels wide
        uint8_t reserved = 0;  // kept, not interpreted
    };

    static constexpr uint32_t CharacterMapSize = 1280;
    static constexpr uint16_t NoGlyph = 0xFFFF;

    Font();

    // Reads one font record at the stream's position and leaves the position after it. False when the
    // stream ends first or the record is not a usable font; the font and the position are then unchanged.
    bool Load(MemoryStream& stream, uint32_t flags);
    // Sets the font from parts, with the checks of Load; false (and nothing changed) when refused.
    bool Assign(int32_t height, std::vector<GlyphRecord> glyphs, std::vector<uint8_t> bits);
    // Appends the font record; false when the stream could not take it or the font does not fit the record.
    bool Write(MemoryStream& stream) const;

    // Draws one glyph with its top-left at point; the advance in pixels. The space draws nothing and
    // advances by its glyph's width.
    int32_t DrawGlyph(char16_t ch, Surface& surface, Point point, const DrawStyle& style, GlyphDrawMode mode) const;
    // Every code unit drawn plain, from origin + offset; no mark-up, no line breaks.
    void DrawText(Surface& surface, Point origin, const DrawStyle& style, const String& text, Point offset) const;
    // lastColumn + 1 of the character's glyph; 0 for a character without one.
    int32_t GlyphAdvance(char16_t ch) const;

    // The glyph of a code unit, or null when it has none.
    const GlyphRecord* GlyphOf(char16_t ch) const;
    // The map entry of a code unit (NoGlyph past the map).
    uint16_t GlyphNumber(char16_t ch) const;

    int32_t Height() const { return m_height; }
    uint32_t Flags() const { return m_flags; }
    uint32_t GlyphCount() const { return uint32_t(m_glyphs.size()); }
    const std::vector<GlyphRecord>& Glyphs() const { return m_glyphs; }
    const std::vector<uint8_t>& Bits() const { return m_bits; }
    // Bytes of one bitmap row.
    uint32_t RowBytes() const { return m_height > 0 ? uint32_t(m_bits.size()) / uint32_t(m_height) : 0; }
    bool Ink(const GlyphRecord& glyph, int32_t column, int32_t row) const;

private:
    static bool Usable(int32_t height, const std::vector<GlyphRecord>& glyphs, const std::vector<uint8_t>& bits);

    int32_t m_height = 0;
    std::vector<GlyphRecord> m_glyphs;
    uint16_t m_map[CharacterMapSize];
    uint32_t m_flags = 0;
    std::vector<uint8_t> m_bits;
};
