#pragma once
// The state word the game's widgets draw with: the button's own state flags (bit 0 while pressed), bit 2
// when the widget or any parent is disabled, and bit 1 where a class has an "on" or selected look.

#include "game/media/TextStylePreset.h"
#include "vuvoz/ui/Button.h"

inline uint32_t WidgetState(const Button& button, bool on = false)
{
    uint32_t state = button.State();
    if (!button.IsEnabled())
        state |= ButtonDisabledFlag;
    if (on)
        state |= ButtonHighlightedFlag;
    return state;
}
