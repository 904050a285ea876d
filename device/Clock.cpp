/*
 * Serves time from one of two sources, chosen on each call by the headless flag in the shared
 * DeviceState: the system clocks, or a simulated tick that Sleep advances without waiting. The
 * simulated local time derives from that same tick, so the two move together. Turning a date into
 * a file time is pure arithmetic and reads no clock.
 */
#include "device/Clock.h"

#include <ctime>
#include <time.h>

#include "device/DeviceState.h"

namespace device {

namespace {

// The date a headless process lives on: Thursday 1 January 2026, 12:00.
constexpr int64_t HeadlessEpochSeconds = 1767268800;

uint32_t RealTick()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so 4294967301 ms gives 5.
    return static_cast<uint32_t>(ms);
}

LocalTime FromTm(const std::tm& tm, uint32_t milliseconds)
{
    LocalTime time;
    time.year = static_cast<uint16_t>(tm.tm_year + 1900);
    time.month = static_cast<uint16_t>(tm.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    time.day = static_cast<uint16_t>(tm.tm_mday);
    time.hour = static_cast<uint16_t>(tm.tm_hour);
    time.minute = static_cast<uint16_t>(tm.tm_min);
    time.second = static_cast<uint16_t>(tm.tm_sec);
    time.milliseconds = static_cast<uint16_t>(milliseconds);
    return time;
}

// Days from 1 January 1601 to the given civil date (proleptic Gregorian).
int64_t DaysSince1601(int64_t year, int64_t month, int64_t day)
{
    // Days from 1970-01-01 (the well-known civil-from-days inverse), then shifted.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Years run from March here, which puts a leap day last: 1 March gives 0, 1 January 306. For 1
    // January 1601 the year is by now 1600, so era is 4 and yearOfEra 0, which makes -134774 days
    // from 1970 and 0 after the shift.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = era * 146097 + dayOfEra - 719468;
    return daysSince1970 + 134774;
}

}  // namespace

uint32_t TickCount()
{
    DeviceState& state = State();
    return state.headless ? state.simulatedTick : RealTick();
}

void Sleep(uint32_t milliseconds)
{
    DeviceState& state = State();
    if (state.headless) {
        state.simulatedTick += milliseconds;
        return;
    }
    timespec wait{};
    wait.tv_sec = milliseconds / 1000;
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal ends nanosleep early with the time left written to wait, so the loop sleeps only
    // the rest.
    while (nanosleep(&wait, &wait) != 0) { }
}

LocalTime GetLocalTime()
{
    DeviceState& state = State();
    std::tm tm{};
    if (state.headless) {
        // A tick of 61500 gives 12:01:01 and 500 ms; gmtime_r keeps the host's time zone out of
        // it.
        const time_t seconds = static_cast<time_t>(HeadlessEpochSeconds + state.simulatedTick / 1000);
        gmtime_r(&seconds, &tm);
        return FromTm(tm, state.simulatedTick % 1000);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &tm);
    return FromTm(tm, static_cast<uint32_t>(now.tv_nsec / 1000000));
}

bool LocalTimeToFileTime(const LocalTime& time, uint64_t& fileTime)
{
    // On false, fileTime is left as it was.
    if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
        time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999)
        return false;
    const int64_t days = DaysSince1601(time.year, time.month, time.day);
    const int64_t ms = ((days * 24 + time.hour) * 60 + time.minute) * 60000 + time.second * 1000 + time.milliseconds;
    // A millisecond is 10000 steps: 1.5 seconds into 1601 gives 15000000.
    fileTime = static_cast<uint64_t>(ms) * 10000u;
    return true;
}

}  // namespace device
