/*
 * Writes a scenario map, either as a whole file or as single records for its body.
 * WriteScenarioFile takes a body that is already complete, writes the header and sends the body
 * alone through PackDataBody. The record writers append to whatever stream they are given, so the
 * caller decides the order of records.
 */
#include "game/model/files/MapFile.h"

#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/io/MemoryStream.h"

namespace {

inline constexpr uint16_t NewPuzzle = 0xFFFF;

}  // namespace

bool WriteScenarioFile(MemoryStream& out, const ScenarioInfo& header, const MemoryStream& body)
{
    DataFileKind kind;
    // The kind is resolved before the header is written, so a kind without a cipher leaves the
    // output untouched.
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
    // The base record with state 0; the kind's own state follows it in a saved game, and a map leaves it out.
    bool ok = stream.WriteU16(construction.Template().templateIndex);
    // This call adds nothing to ok; the closing stream.Ok() is what reports its failure.
    WritePoint(stream, construction.Position());
    ok = construction.SaveBase(stream, 0) && ok;
    return ok && stream.Ok();
}

bool WriteMapCastleRecord(MemoryStream& stream, const MapCastleRecord& record)
{
    // Refused before the first byte goes out, so a bad record leaves no half castle in the stream.
    if (record.buildingVersion > 1 || record.builtIndices.size() > 0xFFFF)
        return false;
    const CastleRecordHeader header{record.templateIndex, record.name, record.owner, record.position, record.flags};
    bool ok = WriteCastleRecordHeader(stream, header) &&
        WriteCastleRecordGarrison(stream, CastleRecordGarrison{record.garrison, record.canBuildToday});
    ok = stream.WriteU8(record.buildingVersion) && ok;
    // Version 0 ends with the version byte. Version 1 adds a u16 count and three bytes an entry,
    // the index and a 1: two buildings take 2 + 2 * 3 = 8 bytes.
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
