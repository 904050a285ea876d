#pragma once

// The victory score of a won game: it falls with the days played, more slowly on larger maps, and rises
// with the difficulty; 0 once the days outweigh the map.

#include <cstdint>

// The score of a game won on the day, on a map of the size class (0-3) at the difficulty (0-4); both are
// clamped to their ranges.
int32_t GameScore(int32_t day, int32_t sizeClass, int32_t difficulty);
