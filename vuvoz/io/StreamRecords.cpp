#include "vuvoz/io/StreamRecords.h"

#include <vector>

bool WriteString(MemoryStream& stream, const String& string)
{
    const uint32_t n = string.Length();
    // Reserve both parts first so that a string is written whole or not at all.
    const uint64_t bytes = 4 + uint64_t{n} * 2;
    if (bytes > UINT32_MAX || !stream.Reserve(static_cast<uint32_t>(bytes))) {
        stream.MarkFailed();
        return false;
    }
    if (!stream.WriteU32(n)) {
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (!stream.WriteU16(string[i])) {
            return false;
        }
    }
    return true;
}

bool ReadString(MemoryStream& stream, String& string)
{
    uint32_t n = 0;
    if (!stream.ReadU32(n)) {
        return false;
    }
    // Compared in 64 bits: a huge count must not wrap into a small one.
    if (uint64_t{n} * 2 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    if (n == 0) {
        string.Clear();
        return true;
    }
    // The units need not be 2-byte aligned in the buffer; an embedded zero ends the string there.
    std::vector<char16_t> units(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t unit = 0;
        stream.ReadU16(unit);
        units[i] = static_cast<char16_t>(unit);
    }
    string.Assign(units.data(), n);
    return true;
}
