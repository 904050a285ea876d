#pragma once
#include <cstdint>

// What a week or month does to the creatures' growth.
enum class WeekKind : int32_t {
    Ordinary = 0,  // every dwelling grows as usual
    Plague = 1,  // a month that halves what the dwellings hold
    WeekOfCreature = 2,  // a week that adds five of the favoured creature
    MonthOfCreature = 3,  // a month that doubles the favoured creature and spawns its groups on the map
};

// The news of the current week: shown at a human's turn start and handed to every weekly update.
struct WeekInfo {
    uint8_t newMonth = 0;
    WeekKind kind = WeekKind::Ordinary;
    int32_t creature = -1;  // the creature the week or month favours, -1 none
    int32_t nameIndex = 0;
    bool operator==(const WeekInfo&) const = default;
};
