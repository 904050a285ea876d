/*
 * Moves artifact ids between a hero's body slots and backpack while keeping the hero's bonuses in
 * step. PutInSlot and the body branch of Take change the slots and run the hooks, and the
 * equipping and hand-over methods go through them. EquipFree and AutoEquip look for a suitable
 * slot and fall back to the backpack, so the id passed in is kept either way. Records are looked
 * up by id at each use, and an id without one is still stored and returned, with no hook run.
 */
#include "game/model/heroes/ArtifactSet.h"

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"

const ArtifactTemplate* ArtifactSet::Record(uint16_t id) const
{
    const GameObjectDatabase* database = Services().database;
    return database ? database->artifacts.Find(id) : nullptr;
}

uint32_t ArtifactSet::GetKind(int slot) const
{
    if (slot < 0 || slot >= ArtifactSlotCount)
        return 0xFFFFFFFFu;
    const uint16_t id = m_slots[static_cast<size_t>(slot)];
    if (id != NoArtifact)
        if (const ArtifactTemplate* record = Record(id))
            return record->bodySlotKind;
    // Reached for an empty slot and also for a held id that has no record.
    return ArtifactSlotKinds[static_cast<size_t>(slot)];
}

bool ArtifactSet::CanUse(uint16_t id) const
{
    const ArtifactTemplate* record = Record(id);
    return record && record->IsAllowedFor(*m_hero);
}

bool ArtifactSet::HasArtifactType(uint32_t type) const
{
    // Only worn artifacts count; one of this type in the backpack does not.
    for (uint16_t id : m_slots) {
        if (id == NoArtifact)
            continue;
        const ArtifactTemplate* record = Record(id);
        if (record && record->type == type)
            return true;
    }
    return false;
}

uint16_t ArtifactSet::SlotArtifact(int slot) const
{
    return slot >= 0 && slot < ArtifactSlotCount ? m_slots[static_cast<size_t>(slot)] : NoArtifact;
}

bool ArtifactSet::PutInSlot(uint16_t id, int slot)
{
    // Neither the body kind nor the hero's level and skill is checked here; EquipFree and
    // AutoEquip apply those rules before they call this.
    if (slot < 0 || slot >= ArtifactSlotCount || m_slots[static_cast<size_t>(slot)] != NoArtifact || id == NoArtifact)
        return false;
    m_slots[static_cast<size_t>(slot)] = id;
    if (const ArtifactTemplate* record = Record(id))
        record->Apply(*m_hero);
    return true;
}

uint16_t ArtifactSet::Take(bool fromBody, int index)
{
    if (fromBody) {
        if (index < 0 || index >= ArtifactSlotCount)
            return NoArtifact;
        const uint16_t id = m_slots[static_cast<size_t>(index)];
        if (id == NoArtifact)
            return NoArtifact;
        m_slots[static_cast<size_t>(index)] = NoArtifact;
        if (const ArtifactTemplate* record = Record(id))
            record->Remove(*m_hero);
        return id;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_backpack.size())
        return NoArtifact;
    const uint16_t id = m_backpack[static_cast<size_t>(index)];
    // Later entries move down by one, so backpack indexes noted before this call no longer match
    // beyond the removed one.
    m_backpack.erase(m_backpack.begin() + index);
    return id;
}

bool ArtifactSet::EquipFree(uint16_t id)
{
    if (CanUse(id)) {
        // CanUse has already found the record, so the lookup needs no null check.
        const uint32_t kind = Record(id)->bodySlotKind;
        for (int slot = 0; slot < ArtifactSlotCount; ++slot)
            if (ArtifactSlotKinds[static_cast<size_t>(slot)] == kind &&
                m_slots[static_cast<size_t>(slot)] == NoArtifact)
                return PutInSlot(id, slot);
    }
    AddToBackpack(id);
    return false;
}

int ArtifactSet::AutoEquipSlot(uint16_t id, bool& replace) const
{
    replace = false;
    // The hero's own AcceptsArtifact is asked here as well, which EquipFree does not do.
    if (!CanUse(id) || !m_hero->AcceptsArtifact(id))
        return -1;
    const ArtifactTemplate* record = Record(id);
    int lowestSlot = -1;
    uint32_t lowestLevel = 0;
    for (int slot = 0; slot < ArtifactSlotCount; ++slot) {
        if (ArtifactSlotKinds[static_cast<size_t>(slot)] != record->bodySlotKind)
            continue;
        const uint16_t held = m_slots[static_cast<size_t>(slot)];
        // A free slot wins at once, with `replace` still false, even if an earlier slot was
        // already noted for replacement.
        if (held == NoArtifact)
            return slot;
        const ArtifactTemplate* heldRecord = Record(held);
        // A held id without a record counts as level 0, so any artifact of level 1 or more can
        // displace it.
        const uint32_t heldLevel = heldRecord ? heldRecord->level : 0;
        // For a new artifact of level 3 and slots 3 and 4 holding levels 2 and 1, slot 3 is noted
        // first and slot 4 then beats it. Equal held levels keep the earlier slot, and a held
        // level of 3 is not replaced.
        if (heldLevel < record->level && (lowestSlot < 0 || heldLevel < lowestLevel)) {
            lowestSlot = slot;
            lowestLevel = heldLevel;
        }
    }
    replace = lowestSlot >= 0;
    return lowestSlot;
}

bool ArtifactSet::AutoEquip(uint16_t id)
{
    bool replace = false;
    const int slot = AutoEquipSlot(id, replace);
    if (slot < 0) {
        AddToBackpack(id);
        return false;
    }
    // The old artifact must come off first: PutInSlot refuses a filled slot, and Take runs the
    // remove hook that withdraws its bonuses.
    if (replace)
        AddToBackpack(Take(true, slot));
    return PutInSlot(id, slot);
}

bool ArtifactSet::CanAutoEquip(uint16_t id) const
{
    bool replace = false;
    return AutoEquipSlot(id, replace) >= 0;
}

void ArtifactSet::TakeBackpack(std::vector<uint16_t>& out)
{
    // Appends, so what `out` already holds stays; no hooks run, as the backpack gave no bonuses.
    out.insert(out.end(), m_backpack.begin(), m_backpack.end());
    m_backpack.clear();
}

void ArtifactSet::TakeAll(std::vector<uint16_t>& out)
{
    for (int slot = 0; slot < ArtifactSlotCount; ++slot)
        if (m_slots[static_cast<size_t>(slot)] != NoArtifact)
            out.push_back(Take(true, slot));
    TakeBackpack(out);
}

void ArtifactSet::ListAll(std::vector<uint16_t>& out) const
{
    // Gives the same order as TakeAll, but runs no hooks and leaves the set unchanged.
    for (uint16_t id : m_slots)
        if (id != NoArtifact)
            out.push_back(id);
    out.insert(out.end(), m_backpack.begin(), m_backpack.end());
}

int ArtifactSet::Count() const
{
    int count = static_cast<int>(m_backpack.size());
    for (uint16_t id : m_slots)
        if (id != NoArtifact)
            ++count;
    return count;
}
