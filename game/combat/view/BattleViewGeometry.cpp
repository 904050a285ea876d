/*
 * Maps battlefield cells to screen pixels and back, and turns a pen position near a target cell
 * into an attack sector. BattleCellPoint and BattleCellAt undo each other, so both must apply the
 * same odd-row shift: cell (2, 1) gives point (47, 48), which gives (2, 1) again. AttackSectorAt
 * builds on BattleCellPoint to measure from the cell's centre.
 */
#include "game/combat/view/BattleViewGeometry.h"

#include <cstdlib>

#include "game/combat/rules/BattleGeometry.h"

namespace {

// Rounds toward minus infinity: -1 / 17 gives -1, where plain division gives 0 and would count
// pixels just above the field as row 0.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

bool Has(uint16_t mask, int32_t sector)
{
    return (mask & (1u << sector)) != 0;
}

}  // namespace

Point BattleCellPoint(Point cell)
{
    const int32_t shift = (cell.y & 1) != 0 ? BattleOddRowShift : 0;
    return Point{BattleFieldOrigin.x + BattleCellStepX * cell.x - shift,
                 BattleFieldOrigin.y + BattleCellStepY * cell.y};
}

Point BattleCellAt(Point point)
{
    const int32_t row = FloorDiv(point.y - BattleFieldOrigin.y, BattleCellStepY);
    const int32_t shift = (row & 1) != 0 ? BattleOddRowShift : 0;
    const int32_t column = FloorDiv(shift + point.x - BattleFieldOrigin.x, BattleCellStepX);
    if (row < 0 || row >= BattleFieldHeight || column < 0 || column >= BattleFieldWidth)
        return InvalidPoint;
    return Point{column, row};
}

int32_t AttackSectorAt(Point pen, Point targetCell, uint16_t mask)
{
    const Point at = BattleCellPoint(targetCell);
    const int32_t dx = pen.x - (at.x + BattleCellCentre.x);
    const int32_t dy = pen.y - (at.y + BattleCellCentre.y);
    if (std::abs(dx) > 30 || std::abs(dy) > 30)
        return -1;
    const int32_t ady = std::abs(dy), adx = std::abs(dx);
    int32_t sector = -1;
    // Order matters: the wide side sectors and the narrow 1 and 7 are tried only when the mask
    // offers them; otherwise their area falls to the neighbours. With dx 5, dy -20 the result is 1
    // if offered, else 2.
    if ((Has(mask, 11) || Has(mask, 9)) && dx <= 0 && -dx > ady)
        sector = dy < 0 ? 11 : 9;
    else if ((Has(mask, 3) || Has(mask, 5)) && dx > 0 && dx > ady)
        sector = dy < 0 ? 3 : 5;
    else if (Has(mask, 1) && dy <= 0 && -dy > 3 * adx)
        sector = 1;
    else if (dx <= 0 && dy <= 0 && -dy > -dx)
        sector = 0;
    else if (dx > 0 && dy <= 0 && -dy > dx)
        sector = 2;
    else if (Has(mask, 7) && dy > 0 && dy > 3 * adx)
        sector = 7;
    else if (dx <= 0) {
        if (dy > 0 && dy > -dx)
            sector = 8;
        else if (ady <= -dx)
            sector = 10;
    } else {
        if (dy > 0 && dy > dx)
            sector = 6;
        else if (ady <= dx)
            sector = 4;
    }
    return sector >= 0 && Has(mask, sector) ? sector : -1;
}
