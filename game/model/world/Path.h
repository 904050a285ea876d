#pragma once

// A planned walk: the cell the hero starts from and the steps to its goal, each with what entering its
// cell costs in travel points. The path finder writes a plain move in every step; the hero's planning
// gives the last step the kind of what waits there.

#include "vuvoz/base/Rect.h"

#include <cstdint>
#include <vector>

// What the hero meets at a step's cell (its values are the path-end sprite offsets).
enum class StepKind : int32_t {
    Move = 1,  // an empty cell, or one the owner cannot see: the hero moves there
    Fight = 2,  // another player's hero, a guard, a castle not its own with a garrison: it stays in front
    Item = 3,  // a map item: visited from the cell in front
    Enter = 4,  // a construction, its own castle or an empty one: it moves onto the cell and acts there
    Meet = 5,  // a hero of the same player: the two meet, the hero stays in front
};

// Whether taking a step of this kind puts the hero on the step's cell.
constexpr bool MovesOntoCell(StepKind kind)
{
    return kind == StepKind::Move || kind == StepKind::Enter;
}

struct PathStep {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cost = 0;
    StepKind kind = StepKind::Move;
    bool operator==(const PathStep&) const = default;
};

class Path {
public:
    Path() = default;
    explicit Path(Point origin) : origin(origin) { }

    // Summed wide: a long walk over dear ground cannot wrap.
    int64_t TotalCost() const
    {
        int64_t total = 0;
        for (const PathStep& step : steps)
            total += step.cost;
        return total;
    }
    void PushFront(Point cell, int32_t cost)
    {
        steps.insert(steps.begin(), PathStep{cell.x, cell.y, cost, StepKind::Move});
    }
    bool IsEmpty() const { return steps.empty(); }
    int StepCount() const { return static_cast<int>(steps.size()); }
    // The goal's step; only for a path with steps.
    PathStep& LastStep() { return steps.back(); }
    const PathStep& LastStep() const { return steps.back(); }

    Point origin;
    std::vector<PathStep> steps;
};
