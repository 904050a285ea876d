#pragma once
// UI texts by id, from the built-in table (UiTextTable.h).

#include "game/media/UiTextTable.h"
#include "vuvoz/base/String.h"

#include <cstdint>

// The text of an id; the empty text for an id outside the table.
constexpr const char16_t* UiText(int32_t id)
{
    return id >= 0 && id < UiTextCount ? UiTextTable[id] : u"";
}

inline String UiTextString(int32_t id)
{
    return String(UiText(id));
}
