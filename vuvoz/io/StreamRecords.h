#pragma once

// The small records every saver and loader shares, written into and read from a MemoryStream
// (little-endian, unaligned, one after the other):
//
//   point           4       x as i16, y as i16 (written truncated to 16 bits, read sign-extended)
//   String          4 + 2n  u32 n, then n UTF-16 units, no terminator
//
// Readers never read outside the stream. A record the stream ends inside leaves the destination
// unchanged and sets the stream's sticky failure flag, which the loader tests once per section.
//
// The point functions take any type with an x and a y. The game's own records (resource sets, creature
// stacks, item lists) are written the same way by the model.

#include "vuvoz/base/String.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <type_traits>
#include <vector>

// ---- Points.
template <class P>
void WritePoint(MemoryStream& stream, const P& point)
{
    stream.WriteU16(static_cast<uint16_t>(point.x));
    stream.WriteU16(static_cast<uint16_t>(point.y));
}

template <class P>
void ReadPoint(MemoryStream& stream, P& point)
{
    int16_t x = 0;
    int16_t y = 0;
    if (stream.Remaining() < 4) {
        stream.Skip(4);  // fails and sets the flag, like any short read
        return;
    }
    stream.ReadI16(x);
    stream.ReadI16(y);
    point.x = x;
    point.y = y;
}

// ---- Strings. True when all of it was written / read; a failed read leaves the string unchanged.
bool WriteString(MemoryStream& stream, const String& string);
bool ReadString(MemoryStream& stream, String& string);
