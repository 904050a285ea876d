#pragma once

// The hero record of scenario maps and saved games, and the small table and list records it shares with
// the object database's hero templates.
//
//   u16 template id, u8 owner (255 none), point position, u8 facing (bit 7: random), point destination,
//   String name, u32 level, u32 experience, skill pairs, artifact list, modifiers, sparse base stats,
//   7 creature stacks, u8 spells present (then known spell ids), u8 count + u16 recent spell ids,
//   i32 spell points, i32 travel points, u8 not moved today.
//
// A map leaves values to the freshly built hero: 0 for level or experience, -1 for spell or travel
// points, bit 7 of the facing, an all-empty army and a spells byte of 0 keep what the hero has.
//
// Records come from files the player can replace: the reader checks every value that later indexes a
// table (skills and levels, artifact ids and body slots, modifier stats, creatures, spell ids) and
// refuses the record whole rather than apply part of it.

#include "game/model/heroes/HeroModifier.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/MapObject.h"

#include <array>
#include <cstdint>
#include <vector>

class MemoryStream;

inline constexpr uint8_t HeroRecordNoOwner = 0xFF;
inline constexpr uint16_t BackpackSlot = 0xFFFF;
inline constexpr int MaxHeroSkills = 8;
// More than any hero can carry; a bound on what a damaged record makes the reader allocate.
inline constexpr uint32_t MaxRecordArtifacts = 1024;
inline constexpr uint32_t MaxRecordModifiers = 4096;

// Where a record puts its hero: applied by the World once the hero's owner exists.
struct HeroPlacement {
    int32_t owner = NoOwner;
    MapPoint position = InvalidMapPoint;
    uint8_t facing = 0;
    MapPoint destination = InvalidMapPoint;
};

struct ArtifactEntry {
    uint16_t id = 0;
    uint16_t slot = BackpackSlot;  // 0-13 a body slot
    bool operator==(const ArtifactEntry&) const = default;
};

// ---- The shared table and list records.
// u16 count of non-zero entries, then (u16 index, i16 value) in ascending index order. False (the
// stream marked failed) for a value that does not fit 16 bits.
bool WriteSparseTable(MemoryStream& stream, const std::array<int32_t, HeroStatCount>& table);
// Count 0 leaves the table untouched; otherwise every entry becomes 0 before the listed ones are set and
// indexes of 45 or more are skipped. False for a short table.
bool ReadSparseTable(MemoryStream& stream, std::array<int32_t, HeroStatCount>& table);
// u8 count, then (u8 skill, u8 level) pairs.
bool WriteSkillPairs(MemoryStream& stream, const std::vector<SkillEntry>& pairs);
// Count 0 leaves the list untouched; otherwise it is emptied before the pairs are appended. False for a
// short list, more than eight pairs, a skill or level outside the table, or a skill named twice.
bool ReadSkillPairs(MemoryStream& stream, std::vector<SkillEntry>& pairs);
// u16 count, then (u16 id, u16 slot) pairs.
bool WriteArtifactList(MemoryStream& stream, const std::vector<ArtifactEntry>& list);
// Empties the list, then appends the pairs. False for a short list or more than the limit.
bool ReadArtifactList(MemoryStream& stream, std::vector<ArtifactEntry>& list);
// u16 count, then the u16 ids.
bool WriteSpellIds(MemoryStream& stream, const std::vector<uint16_t>& ids);
// Count 0 leaves the list untouched; otherwise it is emptied and every id below 46 is appended once.
// False for a short list.
bool ReadSpellIds(MemoryStream& stream, std::vector<uint16_t>& ids);
