#pragma once
// The step cost of bare ground for every low half a cell can have (its four corner kinds): what the
// passability pass looks up once per cell instead of finding the lowest corner each time. It is filled
// when the program starts: as a constant expression its 65,536 entries pass clang's step limit.

#include "game/model/world/Terrain.h"

#include <array>
#include <cstdint>

inline const std::array<int8_t, 0x10000> GroundCostTable = [] {
    std::array<int8_t, 0x10000> table{};
    for (uint32_t corners = 0; corners < table.size(); ++corners)
        table[corners] = TerrainStepCost(LowestCornerKind(corners));
    return table;
}();

// The cost of the cell's ground, as TerrainStepCost(LowestCornerKind(cell)).
inline int8_t GroundCost(uint32_t cell)
{
    return GroundCostTable[cell & 0xFFFFu];
}
