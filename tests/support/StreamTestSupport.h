#pragma once
// The bytes a MemoryStream holds, and a stream reading a byte vector in place: for the tests of the
// records written into streams.

#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> Bytes(const MemoryStream& stream)
{
    return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

inline MemoryStream Over(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream;
    stream.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream;
}
