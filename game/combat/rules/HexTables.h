#pragma once

// The battlefield's hex tables. Even rows lie half a cell to the right of odd rows, so every offset
// table comes in two versions, indexed [row & 1].

#include <array>
#include <cstdint>

struct HexOffset {
    int8_t dx;
    int8_t dy;
};

using HexRing6 = std::array<HexOffset, 6>;
using HexRing8 = std::array<HexOffset, 8>;

// The six neighbours: 0 upper-left, 1 upper-right, 2 right, 3 lower-right, 4 lower-left, 5 left.
inline constexpr std::array<HexRing6, 2> HexNeighbours = {{
    {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}}},
    {{{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}}},
}};

enum HexDirection : int {
    UpperLeft = 0,
    UpperRight = 1,
    Right = 2,
    LowerRight = 3,
    LowerLeft = 4,
    Left = 5,
};

// The three cells a stack may step to, [row & 1][facing][upper, level, lower].
inline constexpr std::array<std::array<std::array<HexOffset, 3>, 2>, 2> ForwardSteps = {{
    {{{{{1, -1}, {1, 0}, {1, 1}}}, {{{0, -1}, {-1, 0}, {0, 1}}}}},
    {{{{{0, -1}, {1, 0}, {0, 1}}}, {{{-1, -1}, {-1, 0}, {-1, 1}}}}},
}};

// The eight cells around a two-cell stack from its head, clockwise from the upper left,
// [row & 1][facing].
inline constexpr std::array<std::array<HexRing8, 2>, 2> TwoCellRing = {{
    {{{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-2, 0}}},
      {{{0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 0}}}}},
    {{{{{-2, -1}, {-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-2, 1}, {-2, 0}}},
      {{{-1, -1}, {0, -1}, {1, -1}, {2, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}}}},
}};

// The cell behind a target struck from a sector, for a two-hex attack, [row & 1][sector]; sectors 1
// and 7 have none: their (0, 0) is the target's own cell, and the target is struck once.
inline constexpr std::array<std::array<HexOffset, 12>, 2> BehindTarget = {{
    {{{1, 1}, {0, 0}, {0, 1}, {1, 1}, {-1, 0}, {1, -1}, {0, -1}, {0, 0}, {1, -1}, {0, -1}, {1, 0}, {0, 1}}},
    {{{0, 1}, {0, 0}, {-1, 1}, {0, 1}, {-1, 0}, {0, -1}, {-1, -1}, {0, 0}, {0, -1}, {-1, -1}, {1, 0}, {-1, 1}}},
}};
