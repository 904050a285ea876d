#pragma once
#include <cstdint>

// The news of the current week: shown at a human's turn start and handed to every weekly update.
struct WeekInfo {
    uint8_t newMonth = 0;
    int32_t kind = 0;       // 1 the plague month; the others raise growth
    int32_t creature = -1;  // the creature the week or month favours, -1 none
    int32_t nameIndex = 0;
    bool operator==(const WeekInfo&) const = default;
};
