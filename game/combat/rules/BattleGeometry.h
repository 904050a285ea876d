#pragma once

// The 13 x 11 battlefield's geometry: cells, facings, steps and the two distance measures.

#include <cstdint>

#include "game/combat/rules/HexTables.h"
#include "game/model/spells/CombatSpellBattle.h"
#include "vuvoz/base/Rect.h"

// A stack faces right (toward column 12) or left.
inline constexpr int32_t FacingRight = 0;
inline constexpr int32_t FacingLeft = 1;
inline constexpr int32_t BattleCellCount = BattleFieldWidth * BattleFieldHeight;

// The codes of a cell map's low seven bits; bit 7 marks a cell the stack can reach.
enum BattleCellCode : uint8_t {
    CellBlocked = 0,
    CellMoat = 1,
    CellFree = 2,
    CellGate = 3,
    CellFriend = 4,
    CellEnemy = 5,
};
inline constexpr uint8_t CellCodeMask = 0x7F;
inline constexpr uint8_t CellReachable = 0x80;

// The position of a stack placed nowhere yet.
inline constexpr Point NoCell{32767, 32767};

constexpr bool InBattleField(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < BattleFieldWidth && y < BattleFieldHeight;
}
constexpr bool InBattleField(Point cell)
{
    return InBattleField(cell.x, cell.y);
}

// A two-cell stack's tail lies one column behind its head: left of it facing right, right facing left.
constexpr int32_t TailOffset(int32_t facing)
{
    return facing == FacingRight ? -1 : 1;
}

constexpr bool CanStandOn(uint8_t code)
{
    const uint8_t c = code & CellCodeMask;
    return c == CellMoat || c == CellFree || c == CellGate;
}

constexpr Point Offset(Point cell, HexOffset d)
{
    return {cell.x + d.dx, cell.y + d.dy};
}
constexpr Point Neighbour(Point cell, int direction)
{
    return Offset(cell, HexNeighbours[cell.y & 1][direction]);
}
constexpr Point ForwardStep(Point cell, int32_t facing, int step)
{
    return Offset(cell, ForwardSteps[cell.y & 1][facing & 1][step]);
}

// The exact number of steps between two cells of this battlefield.
int HexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
inline int HexDistance(Point a, Point b)
{
    return HexDistance(a.x, a.y, b.x, b.y);
}
// The rough measure a flyer uses to pick where to land on its way to a target.
int ApproachDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A cell's point on the battle view, also used to measure shots against the fortifications.
Point CellToScreen(Point cell);
