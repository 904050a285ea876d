#pragma once

// The twelve terrain kinds a cell corner can have, with what stepping onto a cell costs and which hole a
// dig leaves. A map cell's low half holds its four corner kinds, four bits each; its high half holds the
// decoration (NoDecoration nothing, PathElementDecoration + n a road or river of kind n, else an avatar).
//
// A cell costs what its cheapest-to-block corner says: the LOWEST corner kind picks the step cost (water,
// kind 0, blocks), and the HIGHEST corner kind picks the hole sprite.

#include <cstdint>

#include "game/media/MapSprite.h"

struct TerrainKindInfo {
    int8_t stepCost;  // -1 blocks
    uint16_t holeSprite;  // NoHoleSprite: digging leaves nothing
};

inline constexpr int TerrainKindCount = 12;
inline constexpr int WaterTerrain = 0;
inline constexpr int DirtTerrain = 2;
inline constexpr uint16_t NoHoleSprite = 0xFFFF;
inline constexpr int TerrainNameTextBase = 314;
inline constexpr int CoastNameText = 326;

inline constexpr TerrainKindInfo TerrainKinds[TerrainKindCount] = {
    /*  0 Water */ {-1, NoHoleSprite},
    /*  1 Beach */ {12, MapSprite::Hole + 0},
    /*  2 Dirt */ {6, MapSprite::Hole + 1},
    /*  3 Grass */ {6, MapSprite::Hole + 1},
    /*  4 Swamp */ {14, MapSprite::Hole + 1},
    /*  5 Lava */ {10, MapSprite::Hole + 2},
    /*  6 Wasteland */ {8, MapSprite::Hole + 3},
    /*  7 Desert */ {12, MapSprite::Hole + 4},
    /*  8 Snow */ {10, MapSprite::Hole + 1},
    /*  9 Desert */ {12, MapSprite::Hole + 4},
    /* 10 Pavement */ {4, MapSprite::Hole + 1},
    /* 11 Barren */ {9, MapSprite::Hole + 3},
};

constexpr int CornerKind(uint32_t cell, int corner)
{
    return static_cast<int>((cell >> (4 * (corner & 3))) & 0xF);
}

constexpr int LowestCornerKind(uint32_t cell)
{
    int lowest = CornerKind(cell, 0);
    for (int corner = 1; corner < 4; ++corner)
        lowest = CornerKind(cell, corner) < lowest ? CornerKind(cell, corner) : lowest;
    return lowest;
}

constexpr int HighestCornerKind(uint32_t cell)
{
    int highest = CornerKind(cell, 0);
    for (int corner = 1; corner < 4; ++corner)
        highest = CornerKind(cell, corner) > highest ? CornerKind(cell, corner) : highest;
    return highest;
}

// Kinds 12-15 have no row: a damaged map's cell of such a kind blocks, leaves no hole and is named like
// water, rather than reading past the table.
constexpr int8_t TerrainStepCost(int kind)
{
    return kind >= 0 && kind < TerrainKindCount ? TerrainKinds[kind].stepCost : -1;
}
constexpr uint16_t TerrainHoleSprite(int kind)
{
    return kind >= 0 && kind < TerrainKindCount ? TerrainKinds[kind].holeSprite : NoHoleSprite;
}
constexpr int TerrainNameText(int kind)
{
    return TerrainNameTextBase + (kind >= 0 && kind < TerrainKindCount ? kind : WaterTerrain);
}

constexpr uint16_t CellDecorationOf(uint32_t cell)
{
    return static_cast<uint16_t>(cell >> 16);
}
constexpr uint32_t WithDecoration(uint32_t cell, uint16_t decoration)
{
    return (cell & 0xFFFFu) | (uint32_t{decoration} << 16);
}
// A cell of four corners of one kind and no decoration.
constexpr uint32_t UniformCell(int kind)
{
    const uint32_t k = static_cast<uint32_t>(kind) & 0xF;
    return 0xFFFF0000u | k | (k << 4) | (k << 8) | (k << 12);
}
