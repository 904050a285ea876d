#include "game/model/world/ObjectGrid.h"

#include "game/model/mapobjects/MapObject.h"

#include <algorithm>

bool ObjectGrid::Init(int32_t width, int32_t height)
{
    Free();
    // Slot 0 is no object; zeroed cells are taken from the system untouched. A large map's grid is written
    // nearly everywhere once a month of creatures has come: it lies on whole huge pages, the rest of the
    // last one lent to the month's groups (SlotPool's chunks).
    if (!m_slots.InitZeroedOnHugePages(width, height))
        return false;
    m_rowsWritten.assign(static_cast<size_t>(height), 0);
    return true;
}

void ObjectGrid::Free()
{
    m_changes.NoteAll();
    m_slots.Free();
    m_rowsWritten.clear();
    m_objects.assign(1, nullptr);
    m_uses.assign(1, 0);
    m_freeSlots.clear();
    m_touchedAhead = 0;
    m_objectCount = 0;
    m_overflowed = false;
}

void ObjectGrid::ReserveObjects(size_t more)
{
    const size_t wanted = std::min<size_t>(m_objects.size() + more, size_t{MaxObjects} + 1);
    if (wanted <= m_objects.capacity())
        return;
    m_objects.reserve(wanted);
    m_uses.reserve(wanted);
}

uint16_t ObjectGrid::SlotFor(MapEntity* entity)
{
    if (const uint16_t known = entity->m_gridSlot; known != 0 && known < m_objects.size() && m_objects[known] == entity)
        return known;
    uint16_t slot = 0;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_objects[slot] = entity;
    } else if (m_objects.size() <= MaxObjects) {
        slot = static_cast<uint16_t>(m_objects.size());
        m_objects.push_back(entity);
        m_uses.push_back(0);
    } else {
        return 0;
    }
    entity->m_gridSlot = slot;
    ++m_objectCount;
    return slot;
}

void ObjectGrid::Release(uint16_t slot)
{
    if (--m_uses[slot] != 0)
        return;
    // The object may be gone already: its own slot is left as it is, and no longer matches.
    m_objects[slot] = nullptr;
    --m_objectCount;
    m_freeSlots.push_back(slot);
}

bool ObjectGrid::Set(int32_t x, int32_t y, MapEntity* entity)
{
    if (!m_slots.Contains(x, y))
        return false;
    m_changes.NoteCell(x, y);
    const uint16_t slot = entity ? SlotFor(entity) : 0;
    if (entity && slot == 0) {
        m_overflowed = true;
        return false;
    }
    // A row never written holds no slot: its cell is not read before the first write faults its page in.
    uint8_t& rowWritten = m_rowsWritten[static_cast<size_t>(y)];
    const uint16_t old = rowWritten != 0 ? m_slots.At(x, y) : 0;
    if (old == slot)
        return true;
    rowWritten = 1;
    // The new slot is counted before the old one is given back, so an object never loses its slot
    // while it still names the cell.
    if (slot != 0)
        ++m_uses[slot];
    if (old != 0)
        Release(old);
    m_slots.At(x, y) = slot;
    return true;
}
