#include "game/model/files/MapFile.h"

#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstring>

namespace {

inline constexpr uint16_t NewPuzzle = 0xFFFF;
inline constexpr uint32_t StackBytes = 6;

// Copies bytes [from, from + count) of one stream onto the end of another.
bool AppendBytes(MemoryStream& to, const MemoryStream& from, uint32_t start, uint32_t count)
{
    if (uint64_t{start} + count > from.Size())
        return false;
    return count == 0 || to.Write(from.Data() + start, count, 1) == count;
}

}  // namespace

bool WriteScenarioFile(MemoryStream& out, const ScenarioInfo& header, const MemoryStream& body)
{
    DataFileKind kind;
    if (!DataFileKindForScenario(header.kind, kind) || !header.Write(out))
        return false;
    return PackDataBody(kind, body.Data(), body.Size(), out) != 0;
}

bool WriteMapPlayerRecord(MemoryStream& stream)
{
    bool ok = stream.WriteU16(NewPuzzle);
    ok = stream.WriteU32(0) && ok;
    return ok;
}

bool WriteMapVisitableRecord(MemoryStream& stream, const VisitableConstruction& construction)
{
    MemoryStream saved;
    if (!construction.Save(saved))
        return false;
    // The base record's length; the kind's own state follows it and a map leaves it out.
    const uint64_t base = uint64_t{ArmySlotCount} * StackBytes + 4 + 2ull * construction.Message().Length() + 2 +
        2ull * construction.Visitors().size() + 1;
    if (base > saved.Size())
        return false;
    bool ok = stream.WriteU16(construction.Template().templateIndex);
    WritePoint(stream, construction.Position());
    ok = AppendBytes(stream, saved, 0, static_cast<uint32_t>(base - 1)) && ok;
    ok = stream.WriteU8(0) && ok;
    return ok && stream.Ok();
}

bool WriteMapCastleRecord(MemoryStream& stream, const MapCastleRecord& record)
{
    if (record.buildingVersion > 1 || record.builtIndices.size() > 0xFFFF)
        return false;
    const CastleRecordHeader header{record.templateIndex, record.name, record.owner, record.position, record.flags};
    bool ok = WriteCastleRecordHeader(stream, header) &&
        WriteCastleRecordGarrison(stream, CastleRecordGarrison{record.garrison, record.canBuildToday});
    ok = stream.WriteU8(record.buildingVersion) && ok;
    if (record.buildingVersion == 1) {
        ok = stream.WriteU16(static_cast<uint16_t>(record.builtIndices.size())) && ok;
        for (uint16_t index : record.builtIndices) {
            ok = stream.WriteU16(index) && ok;
            ok = stream.WriteU8(1) && ok;
        }
    }
    return ok && stream.Ok();
}

bool WriteCastleRecordWithFlags(MemoryStream& stream, const Castle& castle, uint8_t flags)
{
    return castle.Save(stream, flags) && stream.Ok();
}
