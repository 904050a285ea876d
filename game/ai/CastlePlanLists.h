#pragma once

// The building lists a computer castle chooses from, each in the order it is worked through. The third
// list opens with every race's level-5 dwelling, in race order.

#include <array>
#include <cstdint>

inline constexpr std::array<uint16_t, 6> DefenceBuildings = {73, 52, 53, 54, 55, 63};
inline constexpr std::array<uint16_t, 18> GrowthBuildings = {42, 0,  6,  12, 18, 24, 30, 1,  7,
                                                             8,  19, 25, 31, 44, 43, 36, 45, 72};
inline constexpr std::array<uint16_t, 23> SecondBuildings = {64, 2,  13, 14, 20, 26, 32, 56, 57, 58, 59, 60,
                                                             61, 62, 37, 66, 3,  9,  15, 21, 27, 33, 65};
inline constexpr std::array<uint16_t, 14> ThirdBuildings = {4, 10, 16, 22, 28, 34, 41, 5, 11, 17, 23, 29, 35, 38};
inline constexpr std::array<uint16_t, 9> EconomyBuildings = {68, 46, 47, 48, 49, 50, 51, 70, 71};
