#pragma once
// The one text composer: the three bitmap fonts of fonts.dat and a default style. It measures and draws
// one line of marked-up text (see Markup.h), wraps a text to a width (lines 11 pixels apart whatever the
// font, each line centred), and cuts a text to a width with "..." appended. Inline icons are drawn by
// the sprite manager.

#include "game/media/FontFile.h"
#include "game/media/Markup.h"
#include "game/media/TextStyle.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Font.h"

#include <array>
#include <cstdint>

class Surface;
class SpriteManager;

inline constexpr int32_t WrappedLineHeight = 11;

class TextComposer {
public:
    TextComposer();

    // Reads the three fonts from "fonts.dat" in the data folder (ending in a backslash); false on any
    // failure, and the fonts are then as they were.
    bool LoadFonts(const String& dataFolder);
    bool LoadFontsFromMemory(const uint8_t* data, uint32_t size);
    // Fonts are also given directly (tests, tools).
    void SetFonts(const std::array<Font, FontCount>& fonts) { m_fonts = fonts; }
    // The sprite manager that draws inline icons (the game's own unless changed).
    void SetSpriteManager(const SpriteManager* sprites) { m_sprites = sprites; }

    // A font index outside 0-2 is taken as the nearest one.
    const Font& GetFont(int32_t index) const;
    const TextStyle& DefaultStyle() const { return m_defaultStyle; }

    // Width and height of the text as one line: 2 + the advances in the font current at each character
    // + the icons' widths; the height of the style's font.
    Size Measure(const String& text, const TextStyle& style) const;
    Size Measure(const char16_t* begin, const char16_t* end, const TextStyle& style) const;
    // One line. With an align rect (anything but NullRect or the all-zero rect) the measured box is placed
    // in it by the align flags; then the offset is added.
    void Draw(const TextStyle& style, Surface& surface, Point point, const String& text, const Rect& alignRect,
              uint32_t alignFlags, Point offset) const;
    void Draw(const TextStyle& style, Surface& surface, Point point, const char16_t* begin, const char16_t* end,
              const Rect& alignRect, uint32_t alignFlags, Point offset) const;
    void DrawDefault(Surface& surface, Point point, const String& text, const Rect& alignRect, uint32_t alignFlags,
                     Point offset) const;
    // One line placed in the rect: centred both ways, or pinned to the sides the align flags name (AlignTop:
    // centred across at the rect's top).
    void DrawCentred(const TextStyle& style, Surface& surface, const String& text, const Rect& rect,
                     uint32_t alignFlags = AlignNone) const;
    // One line centred across the top of the column, whose top then moves down by the advance: lines drawn one
    // under another.
    void DrawCentredRow(const TextStyle& style, Surface& surface, const String& text, Rect& column,
                        int32_t advance) const;
    // The size DrawWrapped would use: (0, 0) for an empty text, else the width with the height.
    Size MeasureWrapped(const String& text, int32_t width, const TextStyle& style) const;
    // Draws the text wrapped to the rect's width from its top; the height used (11 a line).
    int32_t DrawWrapped(const TextStyle& style, Surface& surface, const String& text, const Rect& rect) const;
    // The text, or its longest fitting prefix with "..." appended, or an empty text.
    String TruncateToWidth(const String& text, int32_t width, const TextStyle& style) const;
    // The text, or its longest prefix that fits the width as one line (possibly empty): a line cut off
    // where its space ends, for texts that must not be drawn past it.
    String ClipToWidth(const String& text, int32_t width, const TextStyle& style) const;
    // Reads what stands at the cursor (see Markup.h).
    static bool ParseMarkup(const char16_t*& cursor, const char16_t* end, int32_t& icon, TextStyle& style)
    {
        return ::ParseMarkup(cursor, end, icon, style);
    }

private:
    int32_t Wrap(const TextStyle& style, Surface* surface, const String& text, const Rect& rect) const;

    TextStyle m_defaultStyle;
    std::array<Font, FontCount> m_fonts;
    const SpriteManager* m_sprites;
};

// The game's text composer, constructed with empty fonts before the program starts.
extern TextComposer TheTextComposer;
