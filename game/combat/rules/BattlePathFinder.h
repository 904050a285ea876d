#pragma once

// Movement on the battlefield, per stack: a flood fill writes the cheapest number of steps to every cell
// in each facing into the stack's cost map, with the step by which the cell was entered, and marks the
// cells the stack can reach in its cell map. A path to a chosen cell is then read back from the cost map
// as steps and turns in walking order. The finder is made on the stack for each use; between uses
// nothing survives but what it wrote into the stack.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuvoz/base/Rect.h"

class BattleUnit;
struct FloodEntry;

// One step of a path: a step forward onto the cell, or a turn in place.
struct BattleStep {
    enum class Kind : uint8_t {
        Move,
        TurnAround
    };
    Kind kind = Kind::Move;
    Point cell;  // the head cell after a move

    bool operator==(const BattleStep&) const = default;
};

class BattlePathFinder {
public:
    explicit BattlePathFinder(BattleUnit& stack) : m_stack(stack) { }

    // Limited floods stop at the stack's speed; unlimited ones cover the whole field (the computer plans
    // beyond this turn with them). The cell map must be fresh.
    void Flood(bool unlimited);
    // The path to the cell, arriving in the facing, put in front of the steps already in the list;
    // false, with the list unchanged, when the flood never got to the cell.
    bool QueuePath(Point target, int32_t facing, bool turnAtEnd, std::vector<BattleStep>& steps) const;

private:
    // Puts the stack's cell first in its queue; the entries queued (none off the field).
    size_t StartQueue() const;
    void FloodSmall(bool unlimited);
    void FloodLarge(bool unlimited);
    void QueuePathSmall(Point target, int32_t facing, std::vector<BattleStep>& steps) const;
    void QueuePathLarge(Point target, int32_t facing, bool turnAtEnd, std::vector<BattleStep>& steps) const;

    BattleUnit& m_stack;
};

// The cell a stack entered a cell from: the step back by the arrival byte.
Point StepBack(Point cell, uint8_t arrival);
