#pragma once

// The flood's steps as cell indices (row by row, as in a cell map): for every field cell and facing the
// cell each of the three forward steps lands on, and a two-cell stack's tail cell for its head there;
// OffField where that leaves the field. Made from the hex tables once, at compile time.

#include <array>
#include <cstdint>

#include "game/combat/rules/BattleGeometry.h"

inline constexpr uint8_t OffField = 0xFF;
static_assert(BattleCellCount < OffField, "a cell index fits a byte beside OffField");

struct BattleStepCells {
    // [cell][facing][upper, level, lower]
    std::array<std::array<std::array<uint8_t, 3>, 2>, BattleCellCount> forward{};
    // [cell][facing]
    std::array<std::array<uint8_t, 2>, BattleCellCount> tail{};
};

constexpr uint8_t FieldIndexOrOff(Point cell)
{
    return InBattleField(cell) ? static_cast<uint8_t>(cell.y * BattleFieldWidth + cell.x) : OffField;
}

constexpr BattleStepCells MakeBattleStepCells()
{
    BattleStepCells cells;
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x) {
            const Point at{x, y};
            const size_t i = static_cast<size_t>(y * BattleFieldWidth + x);
            for (int32_t facing = 0; facing < 2; ++facing) {
                const size_t f = static_cast<size_t>(facing);
                for (int step = 0; step < 3; ++step)
                    cells.forward[i][f][static_cast<size_t>(step)] = FieldIndexOrOff(ForwardStep(at, facing, step));
                cells.tail[i][f] = FieldIndexOrOff({x + TailOffset(facing), y});
            }
        }
    return cells;
}

inline constexpr BattleStepCells BattleSteps = MakeBattleStepCells();
