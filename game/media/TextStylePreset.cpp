/*
 * Picks a shared caption style from button flags: 5, pressed and disabled, gives ButtonDisabled.
 */
#include "game/media/TextStylePreset.h"

const TextStyle& ButtonTextStyle(uint32_t flags)
{
    if (flags & ButtonDisabledFlag)
        return TextStylePreset::ButtonDisabled;
    if (flags & ButtonPressedFlag)
        return TextStylePreset::ButtonPressed;
    return TextStylePreset::Button;
}
