// The timed events of a map or saved game from untrusted bytes. A refused list must leave the caller's
// list exactly as it was; an accepted one holds only period indexes the period table has, answers the
// due test for any day without fault, and what it writes reads back as the same list (a message's bytes
// may differ only where a zero unit ended it early).
#include "game/model/world/TimedEvent.h"

#include "game/media/LzBlock.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    MemoryStream input;
    input.Attach(data, static_cast<uint32_t>(size));

    TimedEvent kept;
    kept.message = String(u"kept");
    std::vector<TimedEvent> events = {kept};
    if (!ReadTimedEvents(input, events)) {
        if (events.size() != 1 || !(events[0] == kept) || !input.Failed())
            std::abort();
        return 0;
    }
    const uint32_t used = input.Position();
    for (const TimedEvent& event : events) {
        if (event.periodIndex >= TimedEvent::PeriodCount)
            std::abort();
        for (uint32_t day : {0u, 1u, event.firstDay, event.firstDay + 28u, 0xFFFFFFFFu})
            for (int32_t colour : {-1, 0, 5, 31, 32})
                event.IsDue(colour, day);
    }
    MemoryStream output;
    if (!WriteTimedEvents(output, events) || output.Size() > used)
        std::abort();
    MemoryStream again;
    again.Attach(output.Data(), output.Size());
    std::vector<TimedEvent> reread;
    if (!ReadTimedEvents(again, reread) || reread != events || again.Remaining() != 0)
        std::abort();
    return 0;
}
