#pragma once
// The global text styles shared by every screen. All are opaque, with second colour 0 and no gradient
// unless said otherwise; they never change.

#include "game/media/TextStyle.h"

#include <cstdint>

// Button captions, one colour a glyph row from the top: orange to pale gold; rows below the 13th keep
// the last colour.
inline constexpr uint16_t ButtonGradient[13] = {0xFD00, 0xFD21, 0xFD42, 0xFD64, 0xFDA6, 0xFDE8, 0xFE0A,
                                                0xFE4D, 0xFE8F, 0xFED1, 0xFF13, 0xFF35, 0xFF56};
inline constexpr int32_t ButtonGradientCount = 13;

struct TextStylePreset {
    // Captions and column heads.
    static constexpr TextStyle Caption{1, 0xFFE0, 0, TextDecoration::DropShadow};
    static constexpr TextStyle SmallCaption{0, 0xFFE0, 0, TextDecoration::DropShadow};
    // Titles of message dialogs and of the hall of fame, the "Loading..." text.
    static constexpr TextStyle Title{2, 0xFDA8, 0, TextDecoration::DropShadow};
    // Texts of message dialogs, the credits lines.
    static constexpr TextStyle Body{1, 0xD69B, 0, TextDecoration::DropShadow};
    static constexpr TextStyle SmallBody{0, 0xD69B, 0, TextDecoration::DropShadow};
    // Button captions.
    static constexpr TextStyle Button{1, 0, 0, TextDecoration::Outline, 255, ButtonGradient, ButtonGradientCount};
    static constexpr TextStyle ButtonPressed{
        1, 0, 0, TextDecoration::Outline, 255, ButtonGradient, ButtonGradientCount};
    static constexpr TextStyle ButtonDisabled{1, 0xA304, 0, TextDecoration::Outline};
};

// Button state flags shared by the button routines.
enum ButtonStateFlags : uint32_t {
    ButtonPressedFlag = 1,  // bit 0
    ButtonHighlightedFlag = 2,  // bit 1 (icon buttons only)
    ButtonDisabledFlag = 4,  // bit 2
};

// The caption style of a button in a state: disabled, else pressed, else normal.
const TextStyle& ButtonTextStyle(uint32_t flags);
