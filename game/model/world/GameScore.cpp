#include "game/model/world/GameScore.h"

#include <array>
#include <cstddef>

namespace {

// Score factors by map size class (the larger the map, the slower the score falls) and by difficulty.
inline constexpr std::array<uint64_t, 4> ScoreSizeFactors = {120, 100, 80, 60};
inline constexpr std::array<int64_t, 5> ScoreDifficultyFactors = {70, 100, 120, 140, 160};

}  // namespace

int32_t GameScore(int32_t day, int32_t sizeClass, int32_t difficulty)
{
    const size_t size = static_cast<size_t>(sizeClass < 0 ? 0 : sizeClass > 3 ? 3 : sizeClass);
    const size_t level = static_cast<size_t>(difficulty < 0 ? 0 : difficulty > 4 ? 4 : difficulty);
    // Wide: a very long game must not wrap back into a good score.
    const int64_t a = 200 - static_cast<int64_t>(ScoreSizeFactors[size] * static_cast<uint32_t>(day) / 100);
    if (a < 1)
        return 0;
    return static_cast<int32_t>(ScoreDifficultyFactors[level] * a / 100);
}
