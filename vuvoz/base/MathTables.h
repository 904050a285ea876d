#pragma once

// Two small numeric facilities: the sine and cosine tables of 256 angle steps (float and 16.16 fixed
// point), filled once by InitSinCosTables at application start, and PositionHash, a stable
// pseudo-random number per cell position that renderers use to pick a tile variant the same way on
// every frame and every run.

#include <array>
#include <cstdint>

#include "vuvoz/base/Rect.h"

inline constexpr int SinCosSteps = 256;

// Entry i belongs to the angle (i / 256) x 2 pi - pi / 2: entry 0 is a quarter turn back, so
// SinTable[0] = -1 and CosTable[64] = 1.
extern float SinTable[SinCosSteps];
extern float CosTable[SinCosSteps];
extern int32_t FixedSinTable[SinCosSteps];
extern int32_t FixedCosTable[SinCosSteps];

void InitSinCosTables();

// The standard CRC-32 table of the reflected polynomial 0xEDB88320.
extern const std::array<uint32_t, 256> Crc32Table;

// A value in 0 .. n - 1 that depends only on the position and n; n = 0 gives 0.
uint32_t PositionHash(Point position, uint32_t n);
