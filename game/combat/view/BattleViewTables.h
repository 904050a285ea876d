#pragma once
// The battle screen's fixed data: the colours of the top band and the hint line by terrain, and the
// sprite of each fortification element in each state with whether it lies flat on the ground.

#include <array>
#include <cstdint>

#include "game/media/BattleSprite.h"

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
    {{{BattleSprite::Tower, false},
      {BattleSprite::ArmedTower, false},
      {BattleSprite::Tower + 1, false},
      {BattleSprite::Tower + 2, false}}},  // 0
    {{{BattleSprite::UpperWall, false},
      {BattleSprite::UpperWall, false},
      {BattleSprite::UpperWall + 1, false},
      {BattleSprite::UpperWall + 2, false}}},  // 1
    {{{BattleSprite::Tower, false},
      {BattleSprite::Tower, false},
      {BattleSprite::Tower + 1, false},
      {BattleSprite::Tower + 2, false}}},  // 2
    {{{BattleSprite::UpperWall, false},
      {BattleSprite::UpperWall, false},
      {BattleSprite::UpperWall + 1, false},
      {BattleSprite::UpperWall + 2, false}}},  // 3
    {{{BattleSprite::UpperGateWall, false},
      {BattleSprite::UpperGateWall, false},
      {BattleSprite::UpperGateWall, false},
      {BattleSprite::UpperGateWall, false}}},  // 4
    {{{BattleSprite::Gate, false},
      {BattleSprite::OpenGate, true},
      {BattleSprite::Gate, true},
      {BattleSprite::BrokenGate, true}}},  // 5, the gate
    {{{BattleSprite::Tower, false},
      {BattleSprite::ArmedTower, false},
      {BattleSprite::Tower + 1, false},
      {BattleSprite::Tower + 2, false}}},  // 6, the main tower
    {{{BattleSprite::LowerGateWall, false},
      {BattleSprite::LowerGateWall, false},
      {BattleSprite::LowerGateWall, false},
      {BattleSprite::LowerGateWall, false}}},  // 7
    {{{BattleSprite::LowerWall, false},
      {BattleSprite::LowerWall, false},
      {BattleSprite::LowerWall + 1, false},
      {BattleSprite::LowerWall + 2, false}}},  // 8
    {{{BattleSprite::LowerTower, false},
      {BattleSprite::LowerTower, false},
      {BattleSprite::LowerTower + 1, false},
      {BattleSprite::LowerTower + 2, false}}},  // 9
    {{{BattleSprite::LowerWall, false},
      {BattleSprite::LowerWall, false},
      {BattleSprite::LowerWall + 1, false},
      {BattleSprite::LowerWall + 2, false}}},  // 10
    {{{BattleSprite::LowerTower, false},
      {BattleSprite::LowerArmedTower, false},
      {BattleSprite::LowerTower + 1, false},
      {BattleSprite::LowerTower + 2, false}}},  // 11
}};
