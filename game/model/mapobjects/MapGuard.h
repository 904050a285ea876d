#pragma once

// A wandering group of one creature kind on a map cell. When a hero steps onto it the group may offer to
// join, may scatter before a much stronger army, or fights; unless it is told not to, it grows every week.

#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/world/WeekInfo.h"
#include "vuvoz/base/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class Hero;
class MemoryStream;

enum class MapGuardDisposition : int32_t {
    AlwaysJoins = 0,
    MayJoin = 1,
    Hostile = 2
};
enum class MapGuardReaction : int32_t {
    Scatters = 0,
    Fights = 1,
    JoinsElseScatters = 2,
    JoinsElseFights = 3
};

// A guard's creature spec: an id 0-44, 0xF00 any creature, 0xF00 + L (L 1-6) any creature of level L.
inline constexpr int32_t AnyCreatureSpec = 0xF00;
bool IsValidGuardSpec(int32_t spec);
// The creature of a spec (drawing for the random ones); NoCreature for a spec that is not valid, which
// draws nothing.
CreatureId PickGuardCreature(int32_t spec);
// A new group's count: (150 + 10 x level + Random(80)) / ISqrt(value).
int32_t RollGuardCount(CreatureId creature);

class MapGuard final : public MapObject {
    ZV_TYPED_OBJECT(MapGuard)
public:
    // A count of 0 is rolled for the creature.
    MapGuard(MapPoint position, int32_t creatureSpec, int32_t count, int32_t joinValue, MapGuardDisposition disposition,
             bool noGrowth);

    // A month of creatures lays some 13,500 groups on the largest map at once: each takes a slot of one
    // pool rather than a heap block of its own, and gives it back when it is deleted. The plain form stops
    // the program when no memory is left, as the global one does.
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* guard) noexcept;

    MapGuardReaction Reaction(const Hero& hero) const;
    // True when the meeting ended without a battle (the group joined or scattered).
    bool Encounter(Hero& hero, bool isActiveHuman);
    void NewWeek(const WeekInfo& week);

    const CreatureStack& Stack() const { return m_stack; }
    CreatureStack& Stack() { return m_stack; }
    int32_t JoinValue() const { return m_joinValue; }
    MapGuardDisposition Disposition() const { return static_cast<MapGuardDisposition>(m_disposition); }
    bool NoGrowth() const { return m_noGrowth != 0; }
    uint32_t Sprite() const { return m_sprite; }
    const String& Message() const { return m_message; }
    void SetMessage(const String& message) { m_message = message; }

    // Stack, u8 join value, u8 disposition, u8 no-growth flag, position, message.
    bool Save(MemoryStream& stream) const;

private:
    // Packed to 56 bytes, the size of a pool slot: a month of creatures lays some 13,500 groups on the
    // largest map.
    CreatureStack m_stack;
    String m_message;
    int32_t m_joinValue;
    uint16_t m_sprite;
    uint8_t m_disposition;  // a MapGuardDisposition, 0-2
    uint8_t m_noGrowth;
};

// The records of the groups one after another, as each one's Save writes it, in one room of the stream:
// false, the stream marked failed, when the stream cannot hold them.
bool SaveMapGuardRecords(MemoryStream& stream, const std::vector<std::unique_ptr<MapGuard>>& guards);

// Null, with the stream marked failed, for a short record, a creature spec that names no creature, a
// count beyond the i32 range or a disposition other than 0-2.
std::unique_ptr<MapGuard> ReadMapGuardRecord(MemoryStream& stream);
