#pragma once
#include "game/model/armies/CreatureRecord.h"
#include <array>
#include <cstdint>

// One slot of an army: a creature type (-1 for an empty slot) and its count.
struct CreatureStack {
    CreatureId type = NoCreature;
    int32_t count = 0;

    bool IsEmpty() const { return type == NoCreature; }
    bool operator==(const CreatureStack&) const = default;

    CreatureStack& Set(CreatureId newType, int32_t newCount);
    // Weekly growth of guards and wandering groups, applied `weeks` times.
    void Grow(int weeks);
};

inline constexpr int ArmySlotCount = 7;
inline constexpr int SlowestSpeedCap = 21;

// Seven creature slots, slot 0 first: heroes, garrisons, guards, events and rewards all hold one.
// Every operation that empties a slot leaves it {-1, 0}.
class Army {
public:
    std::array<CreatureStack, ArmySlotCount> slots{};

    CreatureStack& operator[](int slot) { return slots[static_cast<std::size_t>(slot)]; }
    const CreatureStack& operator[](int slot) const { return slots[static_cast<std::size_t>(slot)]; }
    bool operator==(const Army&) const = default;

    void Clear() { slots.fill(CreatureStack{}); }
    void SetSlot(int slot, CreatureId type, int32_t count) { (*this)[slot].Set(type, count); }
    void ClearSlot(int slot) { (*this)[slot] = CreatureStack{}; }

    int StackCount() const;
    uint32_t Strength() const;
    int CountOf(CreatureId type) const;
    bool CanAccept(CreatureId type) const;
    int SlowestSpeed() const;
    // Both are asked only of armies with at least one occupied slot; an empty army answers -1.
    int WeakestSlot() const;
    int WeakestStack() const;
    CreatureId StrongestCreatureType() const;
    int FactionMoraleModifier() const;

    // n > 0 adds creatures to the first slot of the type, else to the first empty slot; n <= 0 removes -n.
    bool AddCreatures(CreatureId type, int32_t n);
    bool MergeDuplicates();
};

// A tally of creatures by type, used by screens and loaders.
using PerCreatureArray = std::array<int32_t, CreatureCount>;
inline void ClearPerCreatureArray(PerCreatureArray& array)
{
    array.fill(0);
}
