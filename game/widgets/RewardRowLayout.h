#pragma once
// How the rewards dialog lays out n items (1-8): the columns of its first row and its rows. The second
// row holds the rest, centred on its own.

#include <array>
#include <cstdint>

struct RewardRows {
    int32_t columns;
    int32_t rows;
};

inline constexpr int32_t MaxRewardItems = 8;

// Indexed by the item count; no item, no row.
inline constexpr std::array<RewardRows, MaxRewardItems + 1> RewardRowLayout = {{
    {0, 0},
    {1, 1},
    {2, 1},
    {3, 1},
    {4, 1},
    {3, 2},
    {3, 2},
    {4, 2},
    {4, 2},
}};
