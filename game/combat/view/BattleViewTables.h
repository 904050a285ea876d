#pragma once
// The battle screen's fixed data: the colours of the top band and the hint line by terrain, and the
// sprite of each fortification element in each state with whether it lies flat on the ground.

#include <array>
#include <cstdint>

struct BattleTerrainColours {
    uint16_t bandTop;
    uint16_t bandBottom;  // also the shadow lines under the band
    uint16_t hint;
    uint16_t hintOutline;
};

inline constexpr BattleTerrainColours LavaColours{0x1000, 0xF800, 0xFC10, 0x1000};
inline constexpr BattleTerrainColours BarrenColours{0xFFFF, 0x461F, 0xFFFF, 0x0210};
inline constexpr BattleTerrainColours PlainColours{0xFFFF, 0x461F, 0xDEFF, 0x210C};

constexpr const BattleTerrainColours& ColoursOfTerrain(int32_t terrain)
{
    if (terrain == 5)
        return LavaColours;
    if (terrain == 6 || terrain == 11)
        return BarrenColours;
    return PlainColours;
}

struct FortificationLook {
    uint16_t sprite;
    bool flat;
};

// By element (0-11), then state (0 intact, 1 open gate or armed tower, 2 damaged, 3 destroyed).
inline constexpr std::array<std::array<FortificationLook, 4>, 12> FortificationLooks = {{
    {{{1401, false}, {1409, false}, {1402, false}, {1403, false}}},  // 0
    {{{1395, false}, {1395, false}, {1396, false}, {1397, false}}},  // 1
    {{{1401, false}, {1401, false}, {1402, false}, {1403, false}}},  // 2
    {{{1395, false}, {1395, false}, {1396, false}, {1397, false}}},  // 3
    {{{1407, false}, {1407, false}, {1407, false}, {1407, false}}},  // 4
    {{{1415, false}, {1416, true}, {1415, true}, {1417, true}}},  // 5, the gate
    {{{1401, false}, {1409, false}, {1402, false}, {1403, false}}},  // 6, the main tower
    {{{1408, false}, {1408, false}, {1408, false}, {1408, false}}},  // 7
    {{{1398, false}, {1398, false}, {1399, false}, {1400, false}}},  // 8
    {{{1404, false}, {1404, false}, {1405, false}, {1406, false}}},  // 9
    {{{1398, false}, {1398, false}, {1399, false}, {1400, false}}},  // 10
    {{{1404, false}, {1412, false}, {1405, false}, {1406, false}}},  // 11
}};
