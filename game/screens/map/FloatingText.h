#pragma once
// A short-lived text: over a map cell (2.0 s), on the adventure screen's message lines (4.0 s) or over a
// battlefield cell. Its remaining time falls by each frame's time; its level (0-255) is what the owner's
// tick last made of that time, and the drawing fades by it.

#include <cstdint>

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/String.h"

struct FloatingText {
    int32_t remaining = 0;  // 16.16 seconds
    String text;
    uint8_t level = 0;
    MapPoint cell = InvalidMapPoint;
};
