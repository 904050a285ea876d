#pragma once

// Time: the millisecond tick, sleeping and the local date and time.
//
// The tick is monotonic and wraps at 2^32. In a headless process it is simulated: it starts at 0 and
// moves only when the program sleeps (or a test moves it), and the local time is a fixed date plus the
// simulated milliseconds, so that headless runs are the same every time.

#include <cstdint>

namespace device {

uint32_t TickCount();
void Sleep(uint32_t milliseconds);

struct LocalTime {
    uint16_t year = 0;
    uint16_t month = 0;  // 1-12
    uint16_t dayOfWeek = 0;  // 0 Sunday
    uint16_t day = 0;  // 1-31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

LocalTime GetLocalTime();
// A date and time as a file time: 100-nanosecond steps since 1 January 1601. False for a date out of range.
bool LocalTimeToFileTime(const LocalTime& time, uint64_t& fileTime);

}  // namespace device
