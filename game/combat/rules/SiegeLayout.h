#pragma once

// Where a castle's fortifications stand on the battlefield, the moat's cells and the catapult's
// strength by the attacking hero's ballistics level.

#include <array>
#include <cstdint>

#include "vuvoz/base/Rect.h"

inline constexpr int SiegeElementCount = 12;
inline constexpr int GateElementIndex = 5;
inline constexpr int MainTowerIndex = 6;
inline constexpr int RightTowerIndex = 0;
inline constexpr int LeftTowerIndex = 11;

enum class SiegeElementKind : uint8_t {
    Tower,
    Wall,
    Gate
};

struct SiegeElementPlace {
    SiegeElementKind kind;
    Point cell;  // the main tower stands off the grid
};

inline constexpr std::array<SiegeElementPlace, SiegeElementCount> SiegeElementPlaces = {{
    {SiegeElementKind::Tower, {9, 0}},
    {SiegeElementKind::Wall, {9, 1}},
    {SiegeElementKind::Tower, {8, 2}},
    {SiegeElementKind::Wall, {8, 3}},
    {SiegeElementKind::Tower, {7, 4}},
    {SiegeElementKind::Gate, {7, 5}},
    {SiegeElementKind::Tower, {13, 5}},
    {SiegeElementKind::Tower, {7, 6}},
    {SiegeElementKind::Wall, {8, 7}},
    {SiegeElementKind::Tower, {8, 8}},
    {SiegeElementKind::Wall, {9, 9}},
    {SiegeElementKind::Tower, {9, 10}},
}};

inline constexpr std::array<Point, 11> MoatCells = {{
    {8, 0},
    {8, 1},
    {7, 2},
    {7, 3},
    {6, 4},
    {7, 5},
    {6, 6},
    {7, 7},
    {7, 8},
    {8, 9},
    {8, 10},
}};

// The walls in the order the catapult considers them.
inline constexpr std::array<int, 4> WallElements = {1, 3, 8, 10};
// The towers that may carry a turret, in the order the catapult considers them.
inline constexpr std::array<int, 3> TurretTowers = {RightTowerIndex, LeftTowerIndex, MainTowerIndex};

struct CatapultRow {
    int32_t minDamage;
    int32_t maxDamage;
    int32_t shots;
};
inline constexpr int BallisticsLevels = 4;
inline constexpr std::array<CatapultRow, BallisticsLevels> CatapultTable = {{
    {50, 150, 1},
    {100, 200, 1},
    {100, 200, 2},
    {200, 250, 2},
}};

// Castle buildings the siege reads.
inline constexpr int32_t BuildingFortifications = 63;
inline constexpr int32_t BuildingMoat = 52;
inline constexpr int32_t BuildingMainTurret = 53;
inline constexpr int32_t BuildingLeftTurret = 54;
inline constexpr int32_t BuildingRightTurret = 55;
