#pragma once

// The hero record of scenario maps and saved games, described once in HeroRecord.cpp for Hero::Save and
// Hero::Load:
//
//   u16 template id, u8 owner (255 none), point position, u8 facing (bit 7: random), point destination,
//   String name, u32 level, u32 experience, u8 count + (u8 skill, u8 level) pairs, u16 count + (u16 id,
//   u16 slot) artifacts, u16 count + modifiers of (u32 origin, u16 stat or FFFF, u16 source, u32 amount),
//   sparse base stats, 7 creature stacks, u8 spells present (then u16 count + known spell ids), u8 count
//   + u16 recent spell ids, i32 spell points, i32 travel points, u8 not moved today.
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
#include <memory>
#include <vector>

class Hero;
class HeroPool;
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

// A whole record as a map or saved game lists it: the template index that Hero::Save writes first, the
// hero of that template taken from the pool, and the rest read into it by Hero::Load. Null when the record
// is short or damaged, or when the pool holds no hero of that template (no such template, or that hero is
// on the map already).
std::unique_ptr<Hero> ReadHeroRecord(MemoryStream& stream, HeroPool& pool, bool onMap, HeroPlacement& placement);
