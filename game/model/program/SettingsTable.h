#pragma once

// The ranged settings' limits and defaults and the default key assignments, by settings word.

#include <array>
#include <cstdint>

struct SettingRange {
    int32_t minimum;
    int32_t maximum;  // -1: no upper limit
    int32_t defaultValue;
};

inline constexpr int RangedSettingCount = 15;
inline constexpr int KeySettingCount = 5;
inline constexpr int SettingWordCount = RangedSettingCount + KeySettingCount;

inline constexpr std::array<SettingRange, RangedSettingCount> SettingRanges = {{
    {0, 10, 5},  // 0 "Sound Volume"
    {0, 4, 0},  // 1 "Display Gamma"
    {0, 4, 2},  // 2 "Map Scroll"
    {0, 4, 2},  // 3 "Hero Speed"
    {0, 4, 2},  // 4 "Combat Speed"
    {0, 1, 0},  // 5 "Quick Combat"
    {0, 1, 1},  // 6 "Show Hero Reminder"
    {0, 1, 0},  // 7 "Left Hand Mode"
    {0, 1, 0},  // 8 "Show Map Grid"
    {0, 1, 1},  // 9 "Show combat grid"
    {0, 1, 1},  // 10 "Show Travel Points"
    {0, 1, 1},  // 11 "Smoothed Survey Map"
    {0, 1, 0},  // 12 "4x Survey Map Scale"
    {0, 2, 2},  // 13 scenario list sort key: 0 size, 1 players, 2 name
    {0, -1, 0},  // 14 last selected entry of the scenario list
}};

// Words 15-19: logical key numbers, -1 for none.
inline constexpr std::array<int32_t, KeySettingCount> DefaultKeyAssignments = {
    0,  // 15 "Help Mode"
    5,  // 16 "Hand Mode"
    6,  // 17 "Survey Map"
    7,  // 18 "Minimize"
    -1,  // 19 "Make Screenshot"
};
