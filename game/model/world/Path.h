#pragma once

// A planned walk: the cell the hero starts from and the steps to its goal, each with what entering its
// cell costs in travel points. The path finder writes kind 1 (a plain move) in every step; the hero's
// planning gives the last step the kind of what waits there.

#include "vuvoz/Rect.h"

#include <cstdint>
#include <vector>

struct PathStep {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cost = 0;
    int32_t kind = 1;
    bool operator==(const PathStep&) const = default;
};

class Path {
public:
    static constexpr int32_t PlainMove = 1;

    Path() = default;
    explicit Path(Point origin) : origin(origin) {}

    // Summed wide: a long walk over dear ground cannot wrap.
    int64_t TotalCost() const
    {
        int64_t total = 0;
        for (const PathStep& step : steps)
            total += step.cost;
        return total;
    }
    void PushFront(Point cell, int32_t cost) { steps.insert(steps.begin(), PathStep{cell.x, cell.y, cost, PlainMove}); }
    bool IsEmpty() const { return steps.empty(); }
    int StepCount() const { return static_cast<int>(steps.size()); }
    // The goal's step; only for a path with steps.
    PathStep& LastStep() { return steps.back(); }
    const PathStep& LastStep() const { return steps.back(); }

    Point origin;
    std::vector<PathStep> steps;
};
