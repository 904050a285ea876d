#pragma once
// Where the battle screen puts the field: a cell's sprite point, the cell under the pen and the attack
// direction the pen points at around an enemy. Cells are 24 pixels apart across and 17 down from the
// origin (12, 31); odd rows sit 13 pixels left of even rows.

#include <cstdint>

#include "vuvoz/base/Rect.h"

inline constexpr Point BattleFieldOrigin{12, 31};
inline constexpr int32_t BattleCellStepX = 24;
inline constexpr int32_t BattleCellStepY = 17;
inline constexpr int32_t BattleOddRowShift = 13;
// From a cell's sprite point to its centre.
inline constexpr Point BattleCellCentre{10, 9};

// The sprite point of a cell.
Point BattleCellPoint(Point cell);
// The cell under a screen point, both divisions rounding down; InvalidPoint off the 13 x 11 cells (the
// hint band above the field included).
Point BattleCellAt(Point point);
// The attack sector (0-11) the pen points at around the target cell, among the sectors of the mask (bit s
// for sector s); -1 farther than 30 pixels from the cell's centre or for a sector outside the mask.
int32_t AttackSectorAt(Point pen, Point targetCell, uint16_t sectorMask);
