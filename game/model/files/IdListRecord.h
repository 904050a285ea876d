#pragma once

// A counted list of ids as every record stores it (the spells a hero knows, the heroes who visited a site
// or a building, the spells a mage guild offers): a u16 count, then that many u16 ids.

#include <cstdint>
#include <vector>

class MemoryStream;

inline constexpr uint32_t MaxIdListCount = 0xFFFF;

// More ids than the count can hold are no list the game can store: nothing is written, the stream is
// marked failed and the answer is false.
bool WriteIdList(MemoryStream& stream, const std::vector<uint16_t>& ids);

// Replaces the list with the ids read. A count above maxCount or beyond the bytes left, or an id that
// `valid` refuses (when given), answers false, sets the stream's failure flag and leaves the list as it
// was.
bool ReadIdList(MemoryStream& stream, std::vector<uint16_t>& ids, uint32_t maxCount = MaxIdListCount,
                bool (*valid)(uint16_t) = nullptr);
