/*
 * Measures distances between cells and places cells on the battle view, by arithmetic alone with
 * no bounds checks.
 */
#include "game/combat/rules/BattleGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Axial column of a cell on this layout (even rows shifted right).
int32_t AxialColumn(int32_t x, int32_t y)
{
    // The parity bit makes odd rows round up: rows 1 and 2 both take off 1.
    return x - (y + (y & 1)) / 2;
}

}  // namespace

int HexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t dq = AxialColumn(x2, y2) - AxialColumn(x1, y1);
    const int32_t dy = y2 - y1;
    return std::max({std::abs(dq), std::abs(dy), std::abs(dq + dy)});
}

int ApproachDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t dx = std::abs(x1 - x2);
    const int32_t dy = std::abs(y1 - y2);
    // Three rows apart, 1 column gives 1 + 1 = 2 and 2 columns give 2 + 2 = 4.
    return (dx & 1) != 0 ? dx + dy / 2 : dx + (dy + 1) / 2;
}

Point CellToScreen(Point cell)
{
    return {cell.x * 22 + 22 - ((cell.y & 1) != 0 ? 11 : 0), cell.y * 17 + 10};
}
