#include "game/model/files/SaveSlots.h"

#include "game/media/UiText.h"

namespace {

inline constexpr int32_t MonthNameTextBase = 123;  // + month 1-12
inline constexpr int64_t MinutesPerDay = 24 * 60;
// Days from 1 March of year 0 (proleptic calendar), where the conversion below counts from, to 1 January
// 1601.
inline constexpr int64_t DaysFrom0000March = 584694;

struct CalendarDate {
    int64_t year;
    int month;
    int day;
};

// The civil date of a day number counted from 1 January 1601.
CalendarDate DateOfDay(int64_t daysSince1601)
{
    // Counted from 1 March of year 0, so that the leap day ends each cycle's year.
    const int64_t z = daysSince1601 + DaysFrom0000March;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

}  // namespace

String SaveSlotPath(const String& saveFolder, int index)
{
    if (index < 0 || index >= SaveSlotCount)
        return String();
    return String::Concat(saveFolder, String::Format(u"save%02d.zvs", index + 1));
}

String FormatSaveTime(uint32_t minutes, bool withTime)
{
    const int64_t total = minutes;
    const CalendarDate date = DateOfDay(total / MinutesPerDay);
    const int64_t inDay = total % MinutesPerDay;
    const String month = UiTextString(MonthNameTextBase + date.month);
    if (withTime)
        return String::Format(u"%d %s %d (%d:%02d)", date.day, month.Chars(), static_cast<int>(date.year),
                              static_cast<int>(inDay / 60), static_cast<int>(inDay % 60));
    return String::Format(u"%d %s %d", date.day, month.Chars(), static_cast<int>(date.year));
}
