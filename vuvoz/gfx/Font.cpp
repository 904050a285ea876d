/*
 * Turns character codes into glyphs of a bitmap font and plots them, and reads and writes the font
 * as a binary record. The constructor fills the character map once; Load and Assign replace the
 * height, glyph table and bitmap together, after Usable has passed the new parts. That check is
 * what lets Ink address a glyph's columns in the shared bitmap without running into the next row.
 * Drawing goes from DrawText to DrawGlyph, which finds the record with GlyphOf, tests pixels with
 * Ink and returns the advance that places the next character.
 */
#include "vuvoz/gfx/Font.h"

#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/PixelFormat.h"

#include <algorithm>
#include <utility>

namespace {

// The character ranges every font maps, to consecutive glyph numbers from 0.
struct MappedRange {
    char16_t first;
    char16_t last;
};
// The constructor numbers the ranges in this order and writes m_map without a bounds check, so
// each range must end below CharacterMapSize (the last ends at 0x45F, or 1119, against 1280). A
// range inserted in the middle would shift the glyph numbers of the later ones and so the records
// they pick in existing fonts.
constexpr MappedRange MappedRanges[] = {
    {u'\u0020', u'\u007E'},  // glyphs 0-94
    {u'\u00C0', u'\u017E'},  // glyphs 95-285
    {u'\u0401', u'\u045F'},  // glyphs 286-380
};

constexpr uint32_t GlyphRecordBytes = 4;

}  // namespace

uint16_t GradientColourAt(const ColourRamp& ramp, int32_t row)
{
    if (ramp.colours == nullptr || ramp.count <= 0)
        return 0;
    // Rows outside the ramp take the nearest end: with 4 colours, row 9 gives colours[3] and row
    // -2 gives colours[0]. std::clamp needs an upper bound of at least 0, which the count check
    // above ensures.
    return ramp.colours[std::clamp(row, 0, ramp.count - 1)];
}

Font::Font()
{
    // Codes that no range covers, such as 0x7F, keep NoGlyph. The loop below then gives 'A' (0x41)
    // glyph 33 and 0x410 glyph 301.
    std::fill(std::begin(m_map), std::end(m_map), NoGlyph);
    uint16_t glyph = 0;
    for (const MappedRange& range : MappedRanges)
        for (uint32_t ch = range.first; ch <= range.last; ++ch)
            m_map[ch] = glyph++;
}

bool Font::Usable(int32_t height, const std::vector<GlyphRecord>& glyphs, const std::vector<uint8_t>& bits)
{
    // A height of 0 would divide by zero when rows are measured; the record keeps the height in a byte and
    // the bitmap size in 16 bits.
    if (height <= 0 || height > 255 || bits.size() > 0xFFFF)
        return false;
    // The division drops bytes that do not fill a whole row, as RowBytes does. With 200 bytes and
    // height 10 a row has 160 bits: a glyph at offset 150 with last column 9 ends exactly at 160
    // and passes, one with last column 10 is refused.
    const uint64_t rowBits = uint64_t(bits.size() / size_t(height)) * 8;
    for (const GlyphRecord& g : glyphs)
        if (uint64_t(g.bitOffset) + g.lastColumn + 1 > rowBits)
            return false;
    return true;
}

bool Font::Load(MemoryStream& stream, uint32_t flags)
{
    // Every refusal goes back to this position, so a caller can try something else on the same
    // stream.
    const uint32_t start = stream.Position();
    auto refuse = [&stream, start] {
        stream.SetPosition(start);
        return false;
    };
    uint32_t count = 0;
    uint8_t height = 0;
    if (!stream.ReadU32(count) || !stream.ReadU8(height))
        return refuse();
    // The glyph records and the bitmap size must be there before anything is allocated for them.
    if (uint64_t(count) * GlyphRecordBytes + 2 > stream.Remaining())
        return refuse();
    std::vector<GlyphRecord> glyphs(count);
    for (GlyphRecord& g : glyphs)
        if (!stream.ReadU16(g.bitOffset) || !stream.ReadU8(g.lastColumn) || !stream.ReadU8(g.reserved))
            return refuse();
    uint16_t size = 0;
    if (!stream.ReadU16(size) || size > stream.Remaining())
        return refuse();
    std::vector<uint8_t> bits(size);
    if (size != 0 && stream.Read(bits.data(), 1, size) != 1)
        return refuse();
    if (!Usable(height, glyphs, bits))
        return refuse();
    // All reads and checks are done on locals, so the members change together or not at all. The
    // character map is not part of the record and stays.
    m_height = height;
    m_glyphs = std::move(glyphs);
    m_bits = std::move(bits);
    m_flags = flags;
    return true;
}

bool Font::Assign(int32_t height, std::vector<GlyphRecord> glyphs, std::vector<uint8_t> bits)
{
    // Unlike Load, this leaves m_flags as it was.
    if (!Usable(height, glyphs, bits))
        return false;
    m_height = height;
    m_glyphs = std::move(glyphs);
    m_bits = std::move(bits);
    return true;
}

bool Font::Write(MemoryStream& stream) const
{
    // The limits tested here are also what makes the narrowing casts below lossless. A font that
    // was never filled has height 0 and is not written.
    if (!Usable(m_height, m_glyphs, m_bits))
        return false;
    bool ok = stream.WriteU32(uint32_t(m_glyphs.size())) && stream.WriteU8(uint8_t(m_height));
    for (const GlyphRecord& g : m_glyphs)
        ok = ok && stream.WriteU16(g.bitOffset) && stream.WriteU8(g.lastColumn) && stream.WriteU8(g.reserved);
    ok = ok && stream.WriteU16(uint16_t(m_bits.size()));
    if (ok && !m_bits.empty())
        ok = stream.Write(m_bits.data(), 1, uint32_t(m_bits.size())) == 1;
    return ok;
}

uint16_t Font::GlyphNumber(char16_t ch) const
{
    return ch < CharacterMapSize ? m_map[ch] : NoGlyph;
}

const Font::GlyphRecord* Font::GlyphOf(char16_t ch) const
{
    const uint16_t number = GlyphNumber(ch);
    // The map covers more characters than a small font may hold, so a mapped number can still lie
    // past the glyph table.
    if (number == NoGlyph || number >= m_glyphs.size())
        return nullptr;
    return &m_glyphs[number];
}

int32_t Font::GlyphAdvance(char16_t ch) const
{
    const GlyphRecord* g = GlyphOf(ch);
    return g == nullptr ? 0 : int32_t(g->lastColumn) + 1;
}

bool Font::Ink(const GlyphRecord& glyph, int32_t column, int32_t row) const
{
    // Bit offset 10 and column 3 give bit 13: byte 1 of the row, bit 5. The column is not compared
    // with lastColumn; a larger one would read the neighbouring glyph's ink.
    const uint32_t bit = uint32_t(glyph.bitOffset) + uint32_t(column);
    const size_t at = size_t(row) * RowBytes() + (bit >> 3);
    return at < m_bits.size() && ((m_bits[at] >> (bit & 7)) & 1) != 0;
}

int32_t Font::DrawGlyph(char16_t ch, Surface& surface, Point point, const DrawStyle& style, GlyphDrawMode mode) const
{
    const GlyphRecord* g = GlyphOf(ch);
    if (g == nullptr)
        return 0;
    const int32_t advance = int32_t(g->lastColumn) + 1;
    if (ch == u' ')
        return advance;

    const bool opaque = style.alpha == 255;
    // Coordinates are kept in 64 bits so that a point near the 32-bit limits plus a row or column
    // cannot wrap back onto the surface.
    const int64_t width = surface.Width(), height = surface.Height();
    auto plot = [&](int64_t x, int64_t y, uint16_t colour) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint16_t& pixel = surface.At(int32_t(x), int32_t(y));
        pixel = opaque ? colour : Blend565(pixel, colour, style.alpha);
    };

    for (int32_t r = 0; r < m_height; ++r) {
        // The ramp is indexed by the row within the glyph, so the gradient does not depend on
        // where the text stands.
        const uint16_t ink = style.gradient == 1 ? GradientColourAt(style.ramp, r) : style.colour;
        const int64_t y = int64_t(point.y) + r;
        for (int32_t c = 0; c <= g->lastColumn; ++c) {
            if (!Ink(*g, c, r))
                continue;
            const int64_t x = int64_t(point.x) + c;
            switch (mode) {
            case GlyphDrawMode::Plain:
                plot(x, y, ink);
                break;
            // This mode and Outline draw only the second colour; the glyph itself needs a separate
            // Plain call, made afterwards if it is to lie on top.
            case GlyphDrawMode::DropShadow:
                plot(x + 1, y + 1, style.secondColour);
                break;
            case GlyphDrawMode::Outline:
                // Only blocks that can touch the surface are handed on, so the rect always fits 32 bits.
                if (x + 1 >= 0 && y + 1 >= 0 && x - 1 < width && y - 1 < height)
                    FillRect(surface, Rect{int32_t(x - 1), int32_t(y - 1), 3, 3}, style.secondColour, style.alpha);
                break;
            }
        }
    }
    return advance;
}

void Font::DrawText(Surface& surface, Point origin, const DrawStyle& style, const String& text, Point offset) const
{
    int64_t x = int64_t(origin.x) + offset.x;
    const int64_t y = int64_t(origin.y) + offset.y;
    // The pen runs in 64 bits and is pinned when handed on as a Point, so very long text stays off
    // the surface instead of wrapping round to its left side.
    auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    for (uint32_t i = 0; i < text.Length(); ++i)
        x += DrawGlyph(text[i], surface, Point{narrow(x), narrow(y)}, style, GlyphDrawMode::Plain);
}
