#pragma once
// Per-creature adjustments of the portrait crop, by creature id: a shift of the source x, the top row of
// the source, and a shift of the destination y. Creatures not listed take none.

#include <cstdint>

struct CreaturePortraitCrop {
    int32_t creature;
    int32_t sourceXShift;
    int32_t sourceY;
    int32_t destinationYShift;
};

inline constexpr CreaturePortraitCrop CreaturePortraitCrops[] = {
    {2, 0, 10, 0}, {3, 0, -2, 0}, {41, 0, -2, 0}, {42, 0, -2, 0}, {43, 0, -2, 0}, {44, 0, -2, 0}, {4, -5, 0, 0},
    {6, 0, 0, 5},  {19, 0, 0, 5}, {25, 0, 0, 5},  {14, 0, 5, 0},  {15, 0, 5, 0},  {35, -6, 5, 0}, {37, -2, 0, 0},
};

constexpr CreaturePortraitCrop PortraitCropOf(int32_t creature)
{
    for (const CreaturePortraitCrop& c : CreaturePortraitCrops)
        if (c.creature == creature)
            return c;
    return CreaturePortraitCrop{creature, 0, 0, 0};
}
