#pragma once
// The cell block of a map or saved game read in one pass: every cell copied out of the file's bytes,
// checked, and its ground cost laid in the passability, a run of PassabilityRun cells at a time.

#include <cstddef>
#include <cstdint>

// Copies `count` cells (little-endian words) from `bytes` into `cells`, writes each cell's ground cost into
// `costs` (as LayGround) and, when `decorated` is given, the word of decorated cells of every run (one
// per PassabilityRun cells, the last run possibly short). Answers false when any cell is damaged: a corner
// kind of 12 to 15, or a decoration that is no avatar below `avatarCount`, no road or river kind below
// `pathElementCount` and not NoDecoration. Every cell is written either way. With null `bytes` the cells
// are already in place in `cells` (host order) and are only checked.
[[nodiscard]] bool ReadCellRuns(const uint8_t* bytes, size_t count, uint32_t* cells, int8_t* costs, uint32_t* decorated,
                                uint32_t avatarCount, uint32_t pathElementCount);
