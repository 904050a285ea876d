/*
 * Decides on which days a timed event fires for a player, and stores events singly or as a counted
 * list. One field-by-field transfer serves reader and writer, and both readers fill a local first,
 * so a failed read leaves the caller's data alone.
 */
#include "game/model/world/TimedEvent.h"

#include "game/model/files/RecordFields.h"
#include "vuvoz/io/MemoryStream.h"

#include <utility>

bool TimedEvent::IsDue(int32_t colour, uint32_t day) const
{
    // The range test guards the shift, which is undefined for counts outside 0-31.
    if (colour < 0 || colour >= 32 || (playerMask & (uint32_t{1} << colour)) == 0)
        return false;
    if (day < firstDay)
        return false;
    if (day == firstDay)
        return true;
    // Index 0 has a period of 0 days, which would divide by zero below.
    if (periodIndex == 0 || periodIndex >= PeriodCount)
        return false;
    // First day 3 with index 8 (14 days) fires on days 3, 17 and 31.
    return (day - firstDay) % TimedEventPeriodDays[periodIndex] == 0;
}

namespace {

template <typename Archive>
void TransferTimedEvent(Archive& a, RecordRef<Archive, TimedEvent> event)
{
    TransferString(a, event.message);
    a.template As<uint32_t>(event.playerMask);
    a.template As<uint32_t>(event.firstDay);
    a.template As<uint32_t>(event.periodIndex);
    for (int k = 0; k < ResourceKindCount; ++k)
        a.template As<int32_t>(event.amounts[k]);
    // Keeps loaded indexes inside the period table; the writer does not test this.
    if constexpr (Archive::Reading)
        a.Require(event.periodIndex < TimedEvent::PeriodCount);
}

// A generic lambda can be passed as an argument, which a function template cannot.
constexpr auto TransferOne = [](auto& a, auto& event) { TransferTimedEvent(a, event); };

}  // namespace

bool WriteTimedEvent(MemoryStream& stream, const TimedEvent& event)
{
    return WriteRecord(stream, event, TransferOne);
}

bool ReadTimedEvent(MemoryStream& stream, TimedEvent& event)
{
    TimedEvent read;
    if (!ReadRecord(stream, read, TransferOne))
        return false;
    event = std::move(read);
    return true;
}

bool WriteTimedEvents(MemoryStream& stream, const std::vector<TimedEvent>& events)
{
    RecordWriter w(stream);
    w.List<uint16_t>(events, TimedEvent::MinRecordBytes, 0xFFFF, TransferOne);
    return RecordDone(w);
}

bool ReadTimedEvents(MemoryStream& stream, std::vector<TimedEvent>& events)
{
    std::vector<TimedEvent> read;
    RecordReader r(stream);
    r.List<uint16_t>(read, TimedEvent::MinRecordBytes, 0xFFFF, TransferOne);
    if (!RecordDone(r))
        return false;
    events = std::move(read);
    return true;
}
