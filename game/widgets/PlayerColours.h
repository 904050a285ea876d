#pragma once

// The colour of each player id in RGB565 (red, green, blue, cyan, purple, yellow), and of unowned things.

#include <cstdint>

inline constexpr uint16_t PlayerColours[6] = {0xF800, 0x0600, 0x001F, 0x061F, 0xE81F, 0xEF00};
inline constexpr uint16_t UnownedColour = 0xC618;

// The colour of a player id; unowned for an id outside 0-5.
constexpr uint16_t PlayerColourOf(int32_t player)
{
    return player >= 0 && player < 6 ? PlayerColours[player] : UnownedColour;
}
