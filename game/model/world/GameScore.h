#pragma once

// The victory score of a won game: it falls with the days played, more slowly on larger maps, and rises
// with the difficulty; 0 once the days outweigh the map. The hall of fame checks its entries against it.

#include <cstdint>

// The score of a game won on the day, on a map of the size class (0-3) at the difficulty (0-4); both are
// clamped to their ranges.
int32_t GameScore(int32_t day, int32_t sizeClass, int32_t difficulty);

// The highest score any game won on the day can have (the largest map at the hardest difficulty).
int32_t BestGameScore(int32_t day);
