#pragma once

// A timed event of a scenario: on its first day, and every period after it when it repeats, the players
// of its mask receive (or lose) the amounts and read the message. The World keeps them in map order; they
// are stored with the game.
//
// Stored record (little-endian): String message, u32 player mask, u32 first day, u32 period index,
// ResourceSet amounts. The list is a u16 count followed by that many records.

#include "game/model/armies/ResourceSet.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>
#include <vector>

class MemoryStream;

struct TimedEvent {
    static constexpr uint32_t AllPlayers = 63;
    static constexpr uint32_t PeriodCount = 11;  // index 0 once, then 1-7, 14, 21 and 28 days
    // The smallest stored record: an empty message, the three numbers and the amounts.
    static constexpr uint32_t MinRecordBytes = 4 + 4 + 4 + 4 + 4 * ResourceKindCount;

    String message;
    uint32_t playerMask = AllPlayers;
    uint32_t firstDay = 1;
    uint32_t periodIndex = 0;
    ResourceSet amounts;

    // Whether the event fires for the player of the colour on the day: the colour's bit is in the mask
    // (colours outside 0-31 have none), and the day is the first day or, for a repeating event, a whole
    // number of periods after it. A period index without a table entry fires once.
    bool IsDue(int32_t colour, uint32_t day) const;

    bool operator==(const TimedEvent&) const = default;
};

// Days between repeats, by period index (0: the event fires once).
inline constexpr std::array<uint32_t, TimedEvent::PeriodCount> TimedEventPeriodDays = {0, 1, 2,  3,  4, 5,
                                                                                       6, 7, 14, 21, 28};

// ---- Records of maps and saved games.
// Writes one record; false when the stream refused a byte.
bool WriteTimedEvent(MemoryStream& stream, const TimedEvent& event);
// Reads one record. False, with the event unchanged and the stream's failure flag set, when the stream
// ends inside the record or the period index has no table entry.
bool ReadTimedEvent(MemoryStream& stream, TimedEvent& event);

// The whole list: u16 count, then the records. More than 65,535 events cannot be stored: nothing is
// written, the stream is marked failed and the answer is false.
bool WriteTimedEvents(MemoryStream& stream, const std::vector<TimedEvent>& events);
// Replaces the list with the records read. A count the rest of the stream cannot hold or any damaged
// record answers false, sets the stream's failure flag and leaves the list as it was.
bool ReadTimedEvents(MemoryStream& stream, std::vector<TimedEvent>& events);
