#include "game/model/world/TimedEvent.h"

#include "game/model/files/GameStreamRecords.h"
#include "vuvoz/io/MemoryStream.h"

#include <utility>

bool TimedEvent::IsDue(int32_t colour, uint32_t day) const
{
    if (colour < 0 || colour >= 32 || (playerMask & (uint32_t{1} << colour)) == 0)
        return false;
    if (day < firstDay)
        return false;
    if (day == firstDay)
        return true;
    if (periodIndex == 0 || periodIndex >= PeriodCount)
        return false;
    return (day - firstDay) % TimedEventPeriodDays[periodIndex] == 0;
}

bool WriteTimedEvent(MemoryStream& stream, const TimedEvent& event)
{
    bool ok = WriteString(stream, event.message);
    ok = stream.WriteU32(event.playerMask) && ok;
    ok = stream.WriteU32(event.firstDay) && ok;
    ok = stream.WriteU32(event.periodIndex) && ok;
    WriteResourceSet(stream, event.amounts);
    return ok && stream.Ok();
}

bool ReadTimedEvent(MemoryStream& stream, TimedEvent& event)
{
    TimedEvent read;
    if (!ReadString(stream, read.message)) {
        stream.MarkFailed();
        return false;
    }
    if (stream.Remaining() < TimedEvent::MinRecordBytes - 4) {
        stream.MarkFailed();
        return false;
    }
    stream.ReadU32(read.playerMask);
    stream.ReadU32(read.firstDay);
    stream.ReadU32(read.periodIndex);
    ReadResourceSet(stream, read.amounts);
    if (stream.Failed() || read.periodIndex >= TimedEvent::PeriodCount) {
        stream.MarkFailed();
        return false;
    }
    event = std::move(read);
    return true;
}

bool WriteTimedEvents(MemoryStream& stream, const std::vector<TimedEvent>& events)
{
    if (events.size() > 0xFFFF) {
        stream.MarkFailed();
        return false;
    }
    bool ok = stream.WriteU16(static_cast<uint16_t>(events.size()));
    for (const TimedEvent& event : events)
        ok = WriteTimedEvent(stream, event) && ok;
    return ok;
}

bool ReadTimedEvents(MemoryStream& stream, std::vector<TimedEvent>& events)
{
    uint16_t count = 0;
    if (!stream.ReadU16(count)) {
        stream.MarkFailed();
        return false;
    }
    if (uint64_t{count} * TimedEvent::MinRecordBytes > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    std::vector<TimedEvent> read;
    read.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        TimedEvent event;
        if (!ReadTimedEvent(stream, event))
            return false;
        read.push_back(std::move(event));
    }
    events = std::move(read);
    return true;
}
