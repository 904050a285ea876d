#pragma once
// The small fields that the saved game's records share, described once for RecordReader and RecordWriter
// (game/model/files/RecordArchive.h) in the layouts of vuvoz/StreamRecords.h and GameStreamRecords.h:
//
//   point           4       x as i16, y as i16 (written truncated to 16 bits, read sign-extended)
//   String          4 + 2n  u32 n, then n UTF-16 units
//   army            42      seven stacks of i16 creature (-1 empty) and u32 count
//   item list       2 + 9k  u16 k, then k of (u8 kind, u32 sub-type, u32 amount)
//   stat table      2 + 4k  u16 k, then k of (u16 stat, i16 value): the stats that are not 0
//   id list         2 + 2k  u16 k, then k u16 ids (IdListRecord.h)
//
// A reader that meets a field it cannot take fails the record and marks the stream failed, as the
// stream's own readers do, so that a caller holding only the stream sees the failure too.

#include "game/model/armies/Army.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/files/IdListRecord.h"
#include "game/model/files/RecordArchive.h"
#include "game/model/heroes/HeroStat.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/StreamRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Ends the walk of a record: false, with the stream marked failed, when any field failed.
template <typename Archive>
bool RecordDone(Archive& a)
{
    if (a.Ok())
        return true;
    a.Stream().MarkFailed();
    return false;
}

// A record written whole by transfer(RecordWriter&, record): false, the stream marked failed, when a
// field does not fit its file.
template <typename Record, typename Transfer>
bool WriteRecord(MemoryStream& stream, const Record& record, Transfer transfer)
{
    RecordWriter w(stream);
    transfer(w, record);
    return RecordDone(w);
}

// count records, record(i) giving each, written one after another by transfer(archive, record) as
// WriteRecord would write them, but sized first and then written in place into one room of the stream: a
// list of thousands costs no call of the stream a field. Counted as written whole or not at all: false,
// the stream marked failed and its position and size as they were, when a field does not fit its file or
// the stream cannot make the room. A stream that only measures counts them record by record.
template <typename At, typename Transfer>
bool WriteRecordRun(MemoryStream& stream, size_t count, At record, Transfer transfer)
{
    if (stream.IsMeasuring()) {
        bool ok = true;
        for (size_t i = 0; ok && i < count; ++i) {
            const auto& fields = record(i);
            ok = WriteRecord(stream, fields, transfer);
        }
        return ok;
    }
    RecordSizer sizer;
    for (size_t i = 0; sizer.Ok() && i < count; ++i) {
        const auto& fields = record(i);
        transfer(sizer, fields);
    }
    uint8_t* const room =
        sizer.Ok() && sizer.Bytes() <= UINT32_MAX ? stream.WritableSpan(static_cast<uint32_t>(sizer.Bytes())) : nullptr;
    if (room == nullptr && sizer.Bytes() != 0) {
        stream.MarkFailed();
        return false;
    }
    RecordBlockWriter block(room, room + sizer.Bytes());
    for (size_t i = 0; block.Ok() && i < count; ++i) {
        const auto& fields = record(i);
        transfer(block, fields);
    }
    if (!block.Ok() || !block.AtEnd()) {
        stream.MarkFailed();
        return false;
    }
    stream.Commit(static_cast<uint32_t>(sizer.Bytes()));
    return stream.Ok();
}

// A record read whole by transfer(RecordReader&, record): false, the stream marked failed, when it is
// short or a field is out of range. The record is then in no particular state, so callers read into one
// of their own.
template <typename Record, typename Transfer>
bool ReadRecord(MemoryStream& stream, Record& record, Transfer transfer)
{
    RecordReader r(stream);
    transfer(r, record);
    return RecordDone(r);
}

template <typename Archive, typename Point>
void TransferPoint(Archive& a, Point& point)
{
    a.template As<int16_t>(point.x);
    a.template As<int16_t>(point.y);
}

template <typename Archive>
void TransferString(Archive& a, RecordRef<Archive, String> s)
{
    if constexpr (requires { a.Text(s.Chars(), s.Length()); })
        a.Text(s.Chars(), s.Length());
    else
        TransferThrough(
            a, [&s](auto& stream) { return ReadString(stream, s); },
            [&s](auto& stream) { return WriteString(stream, s); });
}

// A stack of a creature of the table or none. The count is read as stored, so that one past the i32
// range is seen rather than wrapped; an empty slot reads as {-1, 0} whatever count it stored.
template <typename Archive>
void TransferStack(Archive& a, RecordRef<Archive, CreatureStack> stack)
{
    a.template As<int16_t>(stack.type);
    uint32_t count = static_cast<uint32_t>(stack.count);
    a.template As<uint32_t>(count);
    if constexpr (Archive::Reading) {
        a.Require(stack.type >= NoCreature && stack.type < CreatureCount);
        a.Require(stack.type == NoCreature || count <= static_cast<uint32_t>(INT32_MAX));
        stack.count = stack.type == NoCreature ? 0 : static_cast<int32_t>(count);
    }
}

// Any list of items of three fields (kind, sub-type, amount), as GameStreamRecords.h lays them out.
template <typename Archive, typename Items>
void TransferItemList(Archive& a, Items& items)
{
    TransferThrough(
        a, [&items](auto& stream) { return ReadItemList(stream, items); },
        [&items](auto& stream) { return WriteItemList(stream, items); });
}

// A list of ids; a reader refuses more than maxCount of them.
template <typename Archive>
void TransferIdList(Archive& a, RecordRef<Archive, std::vector<uint16_t>> ids, uint32_t maxCount = MaxIdListCount)
{
    TransferThrough(
        a, [&ids, maxCount](auto& stream) { return ReadIdList(stream, ids, maxCount); },
        [&ids](auto& stream) { return WriteIdList(stream, ids); });
}

template <typename Archive>
void TransferArmy(Archive& a, RecordRef<Archive, Army> army)
{
    for (auto& stack : army.slots)
        TransferStack(a, stack);
}

// A table of hero stats stored sparse: a reader sets every stat not listed to 0 and skips entries of
// stats it does not know; a writer fails on a value that does not fit 16 bits.
template <typename Archive>
void TransferStatTable(Archive& a, RecordRef<Archive, std::array<int32_t, HeroStatCount>> table)
{
    if constexpr (Archive::Reading) {
        table.fill(0);
        size_t entries = 0;
        if (!a.template CountOnly<uint16_t>(entries, 4))
            return;
        for (size_t i = 0; i < entries && a.Ok(); ++i) {
            uint16_t stat = 0;
            int16_t value = 0;
            a.template As<uint16_t>(stat);
            a.template As<int16_t>(value);
            if (a.Ok() && stat < HeroStatCount)
                table[stat] = value;
        }
    } else {
        std::vector<uint16_t> used;
        for (int stat = 0; stat < HeroStatCount; ++stat)
            if (table[static_cast<size_t>(stat)] != 0)
                used.push_back(static_cast<uint16_t>(stat));
        for (uint16_t stat : used)
            a.Require(table[stat] >= INT16_MIN && table[stat] <= INT16_MAX);
        if (!a.Ok() || !a.template Count<uint16_t>(used, 4))
            return;
        for (uint16_t stat : used) {
            a.template As<uint16_t>(stat);
            a.template As<int16_t>(table[stat]);
        }
    }
}
