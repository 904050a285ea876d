/*
 * Checks the headless device's clock, where sleeps, the tick count and the local time all follow
 * one millisecond counter that the tests move by hand, and then the conversion of local times to
 * file times.
 */
#include "device/Clock.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

using ClockTest = DeviceTest;

TEST_F(ClockTest, HeadlessTickMovesOnlyWithSleeps)
{
    // Read twice, since reading must not move the clock.
    EXPECT_EQ(device::TickCount(), 0u);
    EXPECT_EQ(device::TickCount(), 0u);
    device::Sleep(1);
    device::Sleep(30);
    EXPECT_EQ(device::TickCount(), 31u);
    device::headless::AdvanceClock(9);
    EXPECT_EQ(device::TickCount(), 40u);
}

TEST_F(ClockTest, TickWrapsAtTwoToThe32)
{
    // 16 ms short of 2^32, so sleeping 32 leaves 16.
    device::headless::SetTickCount(0xFFFFFFF0u);
    device::Sleep(32);
    EXPECT_EQ(device::TickCount(), 16u);
}

TEST_F(ClockTest, HeadlessLocalTimeIsAFixedDatePlusTheClock)
{
    // 61500 ms is 1 min 1.5 s past the fixed noon.
    device::headless::SetTickCount(61500);
    const device::LocalTime time = device::GetLocalTime();
    EXPECT_EQ(time.year, 2026);
    EXPECT_EQ(time.month, 1);
    EXPECT_EQ(time.day, 1);
    EXPECT_EQ(time.dayOfWeek, 4);  // a Thursday
    EXPECT_EQ(time.hour, 12);
    EXPECT_EQ(time.minute, 1);
    EXPECT_EQ(time.second, 1);
    EXPECT_EQ(time.milliseconds, 500);
}

TEST_F(ClockTest, FileTimesCountFrom1601)
{
    struct Case {
        device::LocalTime time;
        bool valid;
        uint64_t fileTime;
    };
    // File times count 100 ns units, so one minute is 60 * 10,000,000. The third field, the
    // weekday, stays 0 even in valid rows: it is not checked.
    const Case cases[] = {
        {{1601, 1, 0, 1, 0, 0, 0, 0}, true, 0},
        {{1601, 1, 0, 1, 0, 1, 0, 0}, true, 600000000ull},
        {{1970, 1, 0, 1, 0, 0, 0, 0}, true, 116444736000000000ull},
        {{2000, 3, 0, 1, 0, 0, 0, 0}, true, 125963424000000000ull},
        {{1600, 12, 0, 31, 0, 0, 0, 0}, false, 0},
        {{2026, 13, 0, 1, 0, 0, 0, 0}, false, 0},
        {{2026, 1, 0, 1, 24, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // Starts nonzero so that the 1601 row's 0 must really be written.
        uint64_t fileTime = 12345;
        EXPECT_EQ(device::LocalTimeToFileTime(c.time, fileTime), c.valid) << c.time.year << "-" << c.time.month;
        if (c.valid) {
            EXPECT_EQ(fileTime, c.fileTime) << c.time.year;
        }
    }
}

}  // namespace
