/*
 * Writes and reads an army through the same TransferArmy routine, staging the read so that a
 * refused record changes nothing.
 */
#include "game/model/armies/ArmyRecord.h"

#include "game/model/files/RecordFields.h"
#include "vuvoz/io/MemoryStream.h"

void WriteArmy(MemoryStream& stream, const Army& army)
{
    RecordWriter w(stream);
    TransferArmy(w, army);
}

bool ReadArmy(MemoryStream& stream, Army& army)
{
    Army read;
    if (!ReadRecord(stream, read, [](auto& a, auto& fields) { TransferArmy(a, fields); }))
        return false;
    army = read;
    return true;
}
