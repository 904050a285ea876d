#pragma once
// Where a hero's flag sits on its horse: by direction (0-7) and walking frame (0 standing, 1-8), the
// pixel offset added to the hero's point before the flag's own (-5, -41).

#include <array>

#include "vuvoz/base/Rect.h"

inline constexpr std::array<std::array<Point, 9>, 8> HeroFlagOffsets = {{
    {{{4, 7}, {4, 5}, {4, 4}, {4, 5}, {4, 7}, {4, 6}, {4, 4}, {4, 5}, {4, 6}}},
    {{{8, 7}, {9, 7}, {8, 7}, {9, 8}, {10, 8}, {10, 7}, {9, 7}, {8, 7}, {7, 7}}},
    {{{11, 8}, {12, 8}, {11, 8}, {10, 8}, {10, 9}, {9, 9}, {10, 8}, {11, 8}, {10, 8}}},
    {{{13, 7}, {14, 7}, {13, 8}, {11, 9}, {13, 9}, {14, 10}, {14, 9}, {14, 8}, {12, 7}}},
    {{{32, 8}, {32, 9}, {32, 10}, {32, 8}, {32, 9}, {32, 10}, {32, 11}, {32, 8}, {32, 9}}},
    {{{20, 7}, {19, 7}, {20, 8}, {19, 9}, {20, 9}, {19, 10}, {19, 9}, {19, 8}, {22, 7}}},
    {{{22, 8}, {21, 8}, {22, 8}, {23, 8}, {23, 9}, {24, 9}, {23, 8}, {22, 8}, {23, 8}}},
    {{{25, 7}, {24, 7}, {25, 7}, {24, 8}, {23, 8}, {23, 7}, {24, 7}, {25, 7}, {26, 7}}},
}};

// The flag's own offset from the hero's point on the map (the survey map puts it one pixel lower).
inline constexpr Point HeroFlagBase{-5, -41};
inline constexpr Point SurveyHeroFlagBase{-5, -40};
