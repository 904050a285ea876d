#pragma once
// The constants of the map's animations: the walking speeds by the hero speed setting, the screen step
// of each of the eight directions and the speed of a fade, all 16.16 where they are times or rates.

#include <array>
#include <cstdint>

#include "vuvoz/base/Rect.h"

// Cells a second by the hero speed setting 0-4: 2.5, 3.0, 3.5, 4.5, 5.5.
inline constexpr std::array<int32_t, 5> HeroSpeeds = {163840, 196608, 229376, 294912, 360448};

// The screen displacement of one step by direction (0 up, clockwise). The directions that change one
// cell coordinate move 9 pixels up or down, not 10.
inline constexpr std::array<Point, 8> DirectionSteps = {
    Point{0, -20}, Point{20, -9}, Point{40, 0},  Point{20, 9},
    Point{0, 20},  Point{-20, 9}, Point{-40, 0}, Point{-20, -9},
};

// 3.5: a fade runs 0.8 / 3.5 s.
inline constexpr int32_t FadeSpeed = 229376;
// 0.8 s.
inline constexpr int32_t FadeLength = 52428;
// How long a step takes by what it changes: half a cell's length for one coordinate, three quarters for
// both.
inline constexpr int32_t StraightStepLength = 32768;
inline constexpr int32_t DiagonalStepLength = 49152;
// A cross-fade's 0.5 s.
inline constexpr int32_t CrossFadeLength = 32768;
