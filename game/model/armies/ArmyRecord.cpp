#include "game/model/armies/ArmyRecord.h"

#include "game/model/files/GameStreamRecords.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>

void WriteArmy(MemoryStream& stream, const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        WriteCreatureStack(stream, stack);
}

bool ReadArmy(MemoryStream& stream, Army& army)
{
    Army read;
    for (CreatureStack& stack : read.slots) {
        // The count is read as stored, so that one past the i32 range is seen rather than wrapped.
        struct {
            CreatureId type;
            uint32_t count;
        } stored{NoCreature, 0};
        ReadCreatureStack(stream, stored);
        if (stream.Failed())
            return false;
        if (stored.type < NoCreature || stored.type >= CreatureCount ||
            (stored.type != NoCreature && stored.count > INT32_MAX)) {
            stream.MarkFailed();
            return false;
        }
        stack.type = stored.type;
        stack.count = stored.type == NoCreature ? 0 : static_cast<int32_t>(stored.count);
    }
    army = read;
    return true;
}
