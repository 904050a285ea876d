/*
 * Steps through a text one item per call: the cursor moves past a carriage return or a complete
 * code but stays on a printable character, which the caller must step over itself. DigitsOf
 * decides how many digits follow a letter, and ParseMarkup writes the result straight into the
 * caller's style or icon. Only an icon code writes icon, so the caller has to reset it to tell a
 * new icon from an old one.
 */
#include "game/media/Markup.h"

namespace {

uint32_t HexDigit(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return 0;
}

bool IsLetter(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

// A result of 0 doubles as the mark of an unknown letter, lower-case ones included.
int32_t DigitsOf(char16_t letter)
{
    switch (static_cast<MarkupCode>(letter)) {
    case MarkupCode::Font:
        return 1;
    case MarkupCode::Colour:
    case MarkupCode::SecondColour:
        return 3;
    case MarkupCode::Alpha:
        return 2;
    case MarkupCode::Icon:
        return 4;
    }
    return 0;
}

}  // namespace

bool ParseMarkup(const char16_t*& cursor, const char16_t* end, int32_t& icon, TextStyle& style)
{
    if (cursor >= end)
        return false;
    if (*cursor == u'\r') {
        ++cursor;
        return false;
    }
    if (*cursor != u'#')
        return true;
    // Mark-up starts with a letter; before anything else the '#' is text ("Button #1", "Soft #2").
    if (cursor + 1 < end && !IsLetter(cursor[1]))
        return true;

    ++cursor;  // the '#'
    if (cursor >= end)
        return false;
    const char16_t letter = *cursor;
    const int32_t digits = DigitsOf(letter);
    if (digits == 0)
        return false;  // the letter is read as text
    // The letter itself is not counted: "#F1" at the end of the text leaves 1 character where 3
    // are needed, so the cursor jumps to the end.
    if (end - cursor - 1 < digits) {
        cursor = end;
        return false;
    }
    ++cursor;
    uint32_t d[4] = {};
    for (int32_t i = 0; i < digits; ++i)
        d[i] = HexDigit(*cursor++);

    switch (static_cast<MarkupCode>(letter)) {
    case MarkupCode::Font:
        if (d[0] <= 2)
            style.font = static_cast<int32_t>(d[0]);
        break;
    case MarkupCode::Colour:
        style.draw.colour = MarkupColour(d[0], d[1], d[2]);
        break;
    case MarkupCode::SecondColour:
        style.draw.secondColour = MarkupColour(d[0], d[1], d[2]);
        break;
    case MarkupCode::Alpha:
        style.draw.alpha = static_cast<uint8_t>(d[0] << 4 | d[1]);
        break;
    case MarkupCode::Icon:
        // For "#I012C" this is 1 << 8 | 2 << 4 | 12 = 300.
        icon = static_cast<int32_t>(d[0] << 12 | d[1] << 8 | d[2] << 4 | d[3]);
        break;
    }
    return false;
}
