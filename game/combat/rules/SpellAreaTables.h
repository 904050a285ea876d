#pragma once

// The cells an area spell reaches around its centre, as offsets by the centre's row parity ([row & 1]):
// the centre and its six neighbours, the nineteen cells within two steps, and the six neighbours alone.

#include <array>

#include "game/combat/rules/HexTables.h"

inline constexpr std::array<std::array<HexOffset, 7>, 2> SpellAreaSeven = {{
    {{{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}}},
}};

inline constexpr std::array<std::array<HexOffset, 19>, 2> SpellAreaNineteen = {{
    {{{-1, -2},
      {0, -2},
      {1, -2},
      {-1, -1},
      {0, -1},
      {1, -1},
      {2, -1},
      {-2, 0},
      {-1, 0},
      {0, 0},
      {1, 0},
      {2, 0},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 1},
      {-1, 2},
      {0, 2},
      {1, 2}}},
    {{{-1, -2},
      {0, -2},
      {1, -2},
      {-2, -1},
      {-1, -1},
      {0, -1},
      {1, -1},
      {-2, 0},
      {-1, 0},
      {0, 0},
      {1, 0},
      {2, 0},
      {-2, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {-1, 2},
      {0, 2},
      {1, 2}}},
}};

inline constexpr std::array<std::array<HexOffset, 6>, 2> SpellAreaRing = {{
    {{{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}}},
}};
