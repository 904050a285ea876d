#pragma once

// The artifacts a hero carries: 14 body slots and an unlimited backpack. Only the body slots act on the
// hero: putting an artifact there runs its apply hook, taking it off its remove hook; the backpack only
// stores ids. The placement rules live here: where an artifact may go, which one a computer hero
// replaces, and how a hero's artifacts are handed over.
//
// Artifact records come from the installed object database; an id it does not know can be stored and
// handed over but fits no slot and has no effect.

#include "game/model/heroes/ArtifactTemplate.h"

#include <array>
#include <cstdint>
#include <vector>

class Hero;

inline constexpr int ArtifactSlotCount = 14;
// The body kind each slot takes, slot 0 first.
inline constexpr std::array<uint32_t, ArtifactSlotCount> ArtifactSlotKinds = {0, 1, 2, 4, 4, 5, 5, 3, 6, 7, 8, 8, 8, 8};
// The largest body slot kind a doll slot takes; an artifact record naming another fits nowhere.
inline constexpr uint32_t MaxBodySlotKind = 8;

class ArtifactSet {
public:
    explicit ArtifactSet(Hero& hero) : m_hero(&hero) { m_slots.fill(NoArtifact); }
    ArtifactSet(const ArtifactSet&) = delete;
    ArtifactSet& operator=(const ArtifactSet&) = delete;

    // The body kind of the artifact in the slot, or the slot's own kind when it is empty.
    uint32_t GetKind(int slot) const;
    bool CanUse(uint16_t id) const;
    bool HasArtifactType(uint32_t type) const;

    // Stores the id and runs its apply hook. False, with nothing changed, for a slot outside 0-13 or one
    // that is filled (taking it off first keeps its bonuses from being lost).
    bool PutInSlot(uint16_t id, int slot);
    void AddToBackpack(uint16_t id) { m_backpack.push_back(id); }
    // From a body slot: empties it and runs the remove hook; from the backpack: removes the entry.
    // NoArtifact when there is nothing at that place.
    uint16_t Take(bool fromBody, int index);
    // Human heroes: the first free slot of the artifact's body kind when the hero may wear it, else the
    // backpack. True when it went into a body slot.
    bool EquipFree(uint16_t id);
    // Computer heroes and the dug-up ultimate artifact: a free slot, else the slot of the lowest-level
    // artifact strictly below the new one's level (whose artifact goes to the backpack), else the
    // backpack. True when it went into a body slot.
    bool AutoEquip(uint16_t id);
    bool CanAutoEquip(uint16_t id) const;

    void TakeBackpack(std::vector<uint16_t>& out);
    // Every body slot in order (remove hooks run), then the backpack; leaves the set empty.
    void TakeAll(std::vector<uint16_t>& out);
    void ListAll(std::vector<uint16_t>& out) const;
    int Count() const;

    uint16_t SlotArtifact(int slot) const;
    const std::vector<uint16_t>& Backpack() const { return m_backpack; }

private:
    const ArtifactTemplate* Record(uint16_t id) const;
    // The slot AutoEquip would choose, -1 for the backpack; `replace` tells whether it holds an artifact.
    int AutoEquipSlot(uint16_t id, bool& replace) const;

    std::array<uint16_t, ArtifactSlotCount> m_slots{};
    std::vector<uint16_t> m_backpack;
    Hero* m_hero;
};
