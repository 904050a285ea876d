#pragma once

// Shrinking a Surface by a power of two into a destination that already has its size (the callers make it
// the source's size divided by 2^n). Only the destination pixels whose source pixels exist are written, so a
// destination larger than that, or a shift too big for the source, reads nothing outside the source.

#include "vuvoz/gfx/Surface.h"

#include <cstdint>

// Destination pixel (x, y) = source pixel (x << n, y << n).
void DownscaleNearest(const Surface& source, Surface& destination, uint32_t n);
// Destination pixel (x, y) = the channel-wise mean (fractions dropped) of the 2^n x 2^n source block whose
// top-left is (x << n, y << n).
void DownscaleAverage(const Surface& source, Surface& destination, uint32_t n);
