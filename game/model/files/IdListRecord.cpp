/*
 * Stores a list of 16-bit ids behind a u16 count and reads it back through a local vector, which
 * replaces the caller's list in the last step, once the whole run has been read and accepted.
 */
#include "game/model/files/IdListRecord.h"

#include "vuvoz/io/MemoryStream.h"

#include <utility>

bool WriteIdList(MemoryStream& stream, const std::vector<uint16_t>& ids)
{
    if (ids.size() > MaxIdListCount) {
        stream.MarkFailed();
        return false;
    }
    bool ok = stream.WriteU16(static_cast<uint16_t>(ids.size()));
    for (uint16_t id : ids)
        ok = stream.WriteU16(id) && ok;
    return ok && stream.Ok();
}

bool ReadIdList(MemoryStream& stream, std::vector<uint16_t>& ids, uint32_t maxCount, bool (*valid)(uint16_t))
{
    uint16_t count = 0;
    // The size test comes before the allocation: a count of 5 needs 10 bytes left, so a short
    // stream never gets a vector made for it.
    if (!stream.ReadU16(count) || count > maxCount || uint64_t{count} * 2 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    std::vector<uint16_t> read(count);
    for (uint16_t& id : read) {
        stream.ReadU16(id);
        if (valid != nullptr && !valid(id)) {
            stream.MarkFailed();
            return false;
        }
    }
    if (stream.Failed())
        return false;
    ids = std::move(read);
    return true;
}
