#pragma once

// The world overview's colour of each terrain kind (RGB565). A corner kind is four bits wide, so the
// table has sixteen rows; kinds 12-15 belong to no terrain and only a damaged map names them.

#include <cstdint>

inline constexpr uint16_t OverviewTerrainColours[16] = {
    0x08F0,  //  0 Water
    0xD5B2,  //  1 Beach
    0x6181,  //  2 Dirt
    0x1B02,  //  3 Grass
    0x0160,  //  4 Swamp
    0x3186,  //  5 Lava
    0xA2A2,  //  6 Wasteland
    0xB443,  //  7 Desert
    0xDEFB,  //  8 Snow
    0xC500,  //  9 Desert
    0xA514,  // 10 Pavement
    0xC614,  // 11 Barren
    0x0020, 0x0000, 0x0040, 0x0000,
};

// The background around the map and the view marker's colours.
inline constexpr uint16_t OverviewBackground = 0x0200;
inline constexpr uint16_t OverviewMarker = 0xFFFF;
inline constexpr uint16_t OverviewPenMarker = 0xFFE0;

// A colour at 3/4 of its brightness: a half plus a quarter, each channel rounded down.
constexpr uint16_t ThreeQuarters(uint16_t c)
{
    return static_cast<uint16_t>(((c >> 1) & 0x7BEF) + ((c >> 2) & 0x39E7));
}
