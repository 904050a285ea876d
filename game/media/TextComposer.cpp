/*
 * Measures, draws, wraps and cuts marked-up text. Measure, Draw and Wrap scan alike: ParseMarkup
 * returns true with the cursor on a printable character, which the caller steps over itself, or
 * moves past a code, updating the running style and perhaps giving an icon. Draw places an aligned
 * line by the box Measure returns. Wrap finds the breaks by width and hands each finished line to
 * Draw, or only counts lines when there is no surface.
 */
#include "game/media/TextComposer.h"

#include "game/media/Markup.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <vector>

namespace {

bool IsNoAlignRect(const Rect& r)
{
    return r == NullRect || r == Rect{};
}

// Whether a printable character stands in [begin, end) (codes and carriage returns are not).
bool HasPrintable(const char16_t* begin, const char16_t* end)
{
    // Codes are applied to this throwaway style, so looking ahead leaves the caller's running
    // style alone.
    TextStyle scratch;
    for (const char16_t* p = begin; p < end;) {
        int32_t icon = NoMarkupIcon;
        if (ParseMarkup(p, end, icon, scratch))
            return true;
    }
    return false;
}

// Every decoration but Outline maps to the drop shadow, so Draw rules out None before asking.
GlyphDrawMode DecorationMode(const TextStyle& style)
{
    return style.Decoration() == TextDecoration::Outline ? GlyphDrawMode::Outline : GlyphDrawMode::DropShadow;
}

}  // namespace

// Only the address of TheSpriteManager is taken, so it does not matter which of the two globals is
// constructed first.
TextComposer::TextComposer() : m_defaultStyle(1, 0xFFFF, 0, TextDecoration::DropShadow), m_sprites(&TheSpriteManager)
{ }

bool TextComposer::LoadFonts(const String& dataFolder)
{
    MemoryStream file;
    return ReadWholeFile(dataFolder + u"fonts.dat", file, FontsFileLargestSize) &&
        LoadFontsFromMemory(file.Data(), file.Size());
}

bool TextComposer::LoadFontsFromMemory(const uint8_t* data, uint32_t size)
{
    return ReadFontsFile(data, size, m_fonts);
}

const Font& TextComposer::GetFont(int32_t index) const
{
    // Font codes in a text can change the index, so it is clamped here before it reaches the
    // array.
    return m_fonts[static_cast<size_t>(std::clamp<int32_t>(index, 0, FontCount - 1))];
}

Size TextComposer::Measure(const String& text, const TextStyle& style) const
{
    return Measure(text.Chars(), text.Chars() + text.Length(), style);
}

Size TextComposer::Measure(const char16_t* begin, const char16_t* end, const TextStyle& style) const
{
    TextStyle running = style;
    running.font = style.font;
    // Even an empty text is 2 wide; glyphs advancing 6 and 7 give 2 + 6 + 7 = 15. The sum is
    // 64-bit so that a huge text is capped at the end instead of overflowing.
    int64_t width = 2;
    for (const char16_t* p = begin; p < end;) {
        int32_t icon = NoMarkupIcon;
        if (ParseMarkup(p, end, icon, running)) {
            width += GetFont(running.font).GlyphAdvance(*p);
            ++p;
        } else if (icon != NoMarkupIcon && m_sprites) {
            width += m_sprites->GetSize(static_cast<SpriteId>(icon)).w;
        }
    }
    return Size{static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), GetFont(style.font).Height()};
}

void TextComposer::Draw(const TextStyle& style, Surface& surface, Point point, const String& text,
                        const Rect& alignRect, uint32_t alignFlags, Point offset) const
{
    Draw(style, surface, point, text.Chars(), text.Chars() + text.Length(), alignRect, alignFlags, offset);
}

void TextComposer::Draw(const TextStyle& style, Surface& surface, Point point, const char16_t* begin,
                        const char16_t* end, const Rect& alignRect, uint32_t alignFlags, Point offset) const
{
    TextStyle running = style;
    running.font = style.font;
    // With an align rect the caller's point is replaced; without one the text starts at the point
    // itself.
    if (!IsNoAlignRect(alignRect)) {
        Rect placed;
        PlaceRect(placed, Measure(begin, end, style), alignRect.x, alignRect.y, alignRect.w, alignRect.h, alignFlags);
        point = placed.Origin();
    }
    int64_t x = int64_t{point.x} + offset.x;
    const int32_t y = point.y + offset.y;
    for (const char16_t* p = begin; p < end;) {
        int32_t icon = NoMarkupIcon;
        if (ParseMarkup(p, end, icon, running)) {
            const Font& font = GetFont(running.font);
            // Half the int32 range leaves the glyph code room to add its own offsets without
            // overflow.
            const Point at{static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2)), y};
            // The decoration goes down first so that the plain glyph covers its middle; only the
            // plain draw moves x.
            if (running.Decoration() != TextDecoration::None)
                font.DrawGlyph(*p, surface, at, running.draw, DecorationMode(running));
            x += font.DrawGlyph(*p, surface, at, running.draw, GlyphDrawMode::Plain);
            ++p;
        } else if (icon != NoMarkupIcon && m_sprites) {
            const SpriteId id = static_cast<SpriteId>(icon);
            const int32_t ix = static_cast<int32_t>(std::clamp<int64_t>(x + 1, INT32_MIN / 2, INT32_MAX / 2));
            // Text alpha runs to 255 but sprite alpha to 63, hence the shift: 128 becomes 32, and
            // 3 becomes 0, which draws nothing.
            if (running.draw.alpha == 255)
                m_sprites->Draw(id, surface, ix, y + 2);
            else
                m_sprites->DrawBlended(id, surface, ix, y + 2, running.draw.alpha >> 2);
            x += m_sprites->GetSize(id).w;
        }
    }
}

void TextComposer::DrawDefault(Surface& surface, Point point, const String& text, const Rect& alignRect,
                               uint32_t alignFlags, Point offset) const
{
    Draw(m_defaultStyle, surface, point, text, alignRect, alignFlags, offset);
}

void TextComposer::DrawCentred(const TextStyle& style, Surface& surface, const String& text, const Rect& rect,
                               uint32_t alignFlags) const
{
    // The origin matters only when the rect counts as no align rect; otherwise Draw works out its
    // own point.
    Draw(style, surface, rect.Origin(), text, rect, alignFlags, Point{});
}

void TextComposer::DrawCentredRow(const TextStyle& style, Surface& surface, const String& text, Rect& column,
                                  int32_t advance) const
{
    DrawCentred(style, surface, text, column, AlignTop);
    column.y += advance;
    // Shrinking the height by the same amount keeps the bottom edge still: y 10, h 100 and advance
    // 14 give y 24, h 86.
    column.h -= advance;
}

// A null surface runs the same breaks without drawing, which keeps MeasureWrapped and DrawWrapped
// in agreement. The rect's height is not read, so lines go on past its bottom.
int32_t TextComposer::Wrap(const TextStyle& style, Surface* surface, const String& text, const Rect& rect) const
{
    if (text.IsEmpty())
        return 0;
    const char16_t* const begin = text.Chars();
    const char16_t* const end = begin + text.Length();
    Rect line{rect.x, rect.y, rect.w, WrappedLineHeight};
    TextStyle running = style;
    running.font = style.font;
    int32_t lines = 0;
    const char16_t* start = begin;
    const char16_t* lastSpace = nullptr;

    // An empty line draws nothing but still takes its 11 pixels. The line is drawn in the running
    // style as it stands at the break, the style its width was measured with.
    auto emit = [&](const char16_t* from, const char16_t* to) {
        if (surface && from < to)
            Draw(running, *surface, line.Origin(), from, to, line, 0, Point{});
        line.y += WrappedLineHeight;
        ++lines;
    };

    // The line is measured as it grows: width is what Measure(start, q, running) gives, kept up to date
    // one character or icon at a time. Measuring runs the line's codes again from the running style, so
    // a font code changes how the whole line measures: it is measured afresh then, as it is after a break.
    int64_t width = Measure(start, start, running).w;
    for (const char16_t* q = begin; q < end;) {
        int32_t icon = NoMarkupIcon;
        const int32_t font = running.font;
        if (!ParseMarkup(q, end, icon, running)) {
            // A code or a carriage return: the running style has taken it.
            if (running.font != font)
                width = Measure(start, q, running).w;
            else if (icon != NoMarkupIcon && m_sprites)
                width += m_sprites->GetSize(static_cast<SpriteId>(icon)).w;
            continue;
        }
        if (*q == u'\n') {
            emit(start, q);
            start = q + 1;
            lastSpace = nullptr;
            ++q;
            width = Measure(start, start, running).w;
            continue;
        }
        // Noted before the fit test, so a space that overflows becomes the break itself and does
        // not open the next line.
        if (*q == u' ')
            lastSpace = q;
        const int64_t through = width + GetFont(running.font).GlyphAdvance(*q);
        // Capped as in Measure, so a rect INT32_MAX wide never breaks a line for width.
        if (std::min<int64_t>(through, INT32_MAX) <= rect.w) {
            width = through;
            ++q;
            continue;
        }
        // The line is full: break after its last space, else before this character; a character that
        // does not fit even on an empty line stands alone on its line.
        const char16_t* breakAt = lastSpace ? lastSpace : q - 1;
        // With only codes or icons before it, the character is taken onto this line; breaking
        // before it would make no progress.
        if (!lastSpace && !HasPrintable(start, q))
            breakAt = q;
        emit(start, breakAt + 1);
        start = breakAt + 1;
        lastSpace = nullptr;
        if (q < start)
            q = start;
        // The character that did not fit is tried again on the new line. With 7-pixel advances and
        // a width of 30, "ab cd" reaches 30 at c; d would make 37, so "ab " is emitted and the new
        // line starts at 2 + 7 = 9 for c.
        width = Measure(start, q, running).w;
    }
    // A text ending in a newline has nothing left here, so it gets no extra empty line.
    if (start < end)
        emit(start, end);
    return lines * WrappedLineHeight;
}

Size TextComposer::MeasureWrapped(const String& text, int32_t width, const TextStyle& style) const
{
    if (text.IsEmpty())
        return Size{};
    return Size{width, Wrap(style, nullptr, text, Rect{0, 0, width, 0})};
}

int32_t TextComposer::DrawWrapped(const TextStyle& style, Surface& surface, const String& text, const Rect& rect) const
{
    return Wrap(style, &surface, text, rect);
}

String TextComposer::TruncateToWidth(const String& text, int32_t width, const TextStyle& style) const
{
    int64_t remaining = Measure(text, style).w;
    if (text.IsEmpty() || remaining <= width)
        return text;
    const String dots(u"...");
    const int64_t dotsWidth = Measure(dots, style).w;
    const Font& font = GetFont(style.font);
    // Takes characters off the end by their advance in the style's font, without reading codes.
    // With letters of 6, dots of 2 and a width of 30, "abcdef" falls from 38 to 20, and 20 + 8
    // fits, giving "abc...". At least one character stays before the dots.
    for (uint32_t n = text.Length(); n > 1; --n) {
        remaining -= font.GlyphAdvance(text[n - 1]);
        if (int64_t{width} >= dotsWidth + remaining)
            return text.Left(n - 1) + dots;
    }
    return String();
}

String TextComposer::ClipToWidth(const String& text, int32_t width, const TextStyle& style) const
{
    int64_t remaining = Measure(text, style).w;
    const Font& font = GetFont(style.font);
    uint32_t n = text.Length();
    // Even no text measures 2, so for a width below 2 it is the check on n that ends the loop,
    // with an empty result.
    while (n > 0 && remaining > width) {
        remaining -= font.GlyphAdvance(text[n - 1]);
        --n;
    }
    return n == text.Length() ? text : text.Left(n);
}
