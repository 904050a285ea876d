#pragma once

// The game's small records in a MemoryStream, beside the point and string of vuvoz/io/StreamRecords.h and
// with the same rules (little-endian, unaligned, one after the other):
//
//   ResourceSet     28      seven i32 amounts in resource order
//   CreatureStack   6       creature type as i16 (-1 empty, stored FF FF), count as u32
//   item list       2 + 9k  u16 k, then per item u8 kind, u32 sub-type, u32 amount
//
// Readers never read outside the stream. A record the stream ends inside leaves the destination
// unchanged and sets the stream's sticky failure flag, which the loader tests once per section.
//
// The functions take any type with the fields the records name: a resource set indexed 0-6, a stack's
// type and count, and an item with exactly three fields (kind, sub-type, amount, in that order).

#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <cstdint>
#include <type_traits>
#include <vector>

// ---- Resource sets.
inline constexpr int StreamResourceCount = 7;

template <class R>
void WriteResourceSet(MemoryStream& stream, const R& set)
{
    for (int i = 0; i < StreamResourceCount; ++i) {
        stream.WriteI32(static_cast<int32_t>(set[i]));
    }
}

template <class R>
void ReadResourceSet(MemoryStream& stream, R& set)
{
    if (stream.Remaining() < 4 * StreamResourceCount) {
        stream.Skip(4 * StreamResourceCount);
        return;
    }
    for (int i = 0; i < StreamResourceCount; ++i) {
        int32_t amount = 0;
        stream.ReadI32(amount);
        set[i] = amount;
    }
}

// ---- Creature stacks.
template <class S>
void WriteCreatureStack(MemoryStream& stream, const S& stack)
{
    stream.WriteU16(static_cast<uint16_t>(stack.type));
    stream.WriteU32(static_cast<uint32_t>(stack.count));
}

template <class S>
void ReadCreatureStack(MemoryStream& stream, S& stack)
{
    if (stream.Remaining() < 6) {
        stream.Skip(6);
        return;
    }
    int16_t type = 0;
    uint32_t count = 0;
    stream.ReadI16(type);
    stream.ReadU32(count);
    stack.type = type;
    stack.count = static_cast<decltype(stack.count)>(count);
}

// ---- Item lists.
inline constexpr uint32_t StreamItemSize = 9;

// Only the low byte of the kind is stored. A list longer than 65,535 items cannot be stored: nothing is
// written, the stream is marked failed and the result is false.
template <class Item>
bool WriteItemList(MemoryStream& stream, const std::vector<Item>& list)
{
    if (list.size() > 0xFFFF) {
        stream.MarkFailed();
        return false;
    }
    bool ok = stream.WriteU16(static_cast<uint16_t>(list.size()));
    for (const Item& item : list) {
        const auto& [kind, subType, amount] = item;
        ok = stream.WriteU8(static_cast<uint8_t>(kind)) && ok;
        ok = stream.WriteU32(static_cast<uint32_t>(subType)) && ok;
        ok = stream.WriteU32(static_cast<uint32_t>(amount)) && ok;
    }
    return ok;
}

// Empties the list, then appends the items read. A list the stream ends inside leaves it empty and fails.
template <class Item>
bool ReadItemList(MemoryStream& stream, std::vector<Item>& list)
{
    list.clear();
    uint16_t count = 0;
    if (!stream.ReadU16(count)) {
        return false;
    }
    if (uint64_t{count} * StreamItemSize > stream.Remaining()) {
        stream.Skip(count * StreamItemSize);
        return false;
    }
    list.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint32_t subType = 0;
        uint32_t amount = 0;
        stream.ReadU8(kind);
        stream.ReadU32(subType);
        stream.ReadU32(amount);
        Item item{};
        auto& [itemKind, itemSubType, itemAmount] = item;
        itemKind = static_cast<std::remove_reference_t<decltype(itemKind)>>(kind);
        itemSubType = static_cast<std::remove_reference_t<decltype(itemSubType)>>(subType);
        itemAmount = static_cast<std::remove_reference_t<decltype(itemAmount)>>(amount);
        list.push_back(item);
    }
    return true;
}
