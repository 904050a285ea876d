#pragma once
// How a text is drawn: the font index, then the glyph drawing style (gradient flag and colours, colour,
// second colour for the shadow or outline, decoration, alpha). Styles are copied by value.

#include "vuvoz/gfx/Font.h"

#include <cstdint>

enum class TextDecoration : int32_t {
    None = 0,
    DropShadow = 1,  // one pixel right and one down, in the second colour
    Outline = 2,  // every ink pixel also paints the 3 x 3 block around it
};

struct TextStyle {
    int32_t font = 1;
    DrawStyle draw;

    constexpr TextStyle() = default;
    constexpr TextStyle(int32_t fontIndex, uint16_t colour, uint16_t secondColour, TextDecoration decoration,
                        uint8_t alpha = 255, const uint16_t* gradient = nullptr, int32_t gradientCount = 0)
        : font(fontIndex)
    {
        draw.gradient = gradientCount > 0 ? 1 : 0;
        draw.ramp = ColourRamp{gradient, gradientCount};
        draw.colour = colour;
        draw.secondColour = secondColour;
        draw.decoration = static_cast<int32_t>(decoration);
        draw.alpha = alpha;
    }
    constexpr TextStyle(const TextStyle&) = default;
    // Assignment copies every field after the font index: callers that assign a style set the font index
    // themselves (the mark-up and the presets rely on this).
    constexpr TextStyle& operator=(const TextStyle& other)
    {
        draw = other.draw;
        return *this;
    }

    constexpr TextDecoration Decoration() const { return static_cast<TextDecoration>(draw.decoration); }
};
