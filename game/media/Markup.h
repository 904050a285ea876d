#pragma once
// The inline mark-up of texts: '#' and an upper-case letter with a fixed number of upper-case hex digits
// (any other character counts as the digit 0). Codes change the style of the text they stand in from
// that point on:
//   #S d    font index (0-2; a higher digit is ignored)
//   #F rgb  colour, 4 bits a channel: R << 12 | G << 7 | B << 1
//   #B rgb  second colour, the same encoding
//   #A hh   alpha
//   #I hhhh an icon: a bank-0 sprite index drawn inline
// A '#' before any other letter is dropped and the letter read as text; a '#' before anything that is not a
// letter is text itself. A carriage return is skipped everywhere. A code cut off by the end of the text is
// dropped (a '#' at the very end too): nothing is read past the end.

#include "game/media/TextStyle.h"

#include <cstdint>

enum class MarkupCode : char16_t {
    Font = u'S',
    Colour = u'F',
    SecondColour = u'B',
    Alpha = u'A',
    Icon = u'I',
};

constexpr int32_t NoMarkupIcon = -1;

// Reads what stands at the cursor. A printable character: true, the cursor left on it. A carriage return:
// false, the cursor after it. A code: false, the style changed (or icon set to the sprite index), the
// cursor after its last digit; an unknown letter leaves the cursor on the letter. At the end: false.
bool ParseMarkup(const char16_t*& cursor, const char16_t* end, int32_t& icon, TextStyle& style);

// The RGB565 colour of three 4-bit digits.
constexpr uint16_t MarkupColour(uint32_t r, uint32_t g, uint32_t b)
{
    return static_cast<uint16_t>((r & 15) << 12 | (g & 15) << 7 | (b & 15) << 1);
}
