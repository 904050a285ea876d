#pragma once

// Which map object stands on each cell: a grid of 16-bit slots (0 none, else a slot of the table of the
// objects on the map) rather than a pointer per cell, so that a map holds two bytes a cell. A slot is
// taken when its object enters its first cell and given back when it leaves its last one. An object that
// fills many cells (a construction's footprint) takes one slot. The object remembers its slot itself, so
// the month's thousands of wandering groups cost the grid no lookup table beside its slot list; an object
// stands in one grid at a time (the World's).
//
// At most MaxObjects distinct objects can stand on the map at once; a write that would need one more is
// refused with the cell left as it was, and the grid remembers it (Overflowed), so a loader can refuse
// the file. Every read and write is checked against the grid.

#include "game/model/world/MapChangeLog.h"
#include "vuvoz/base/Grid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MapEntity;

class ObjectGrid {
public:
    static constexpr uint32_t MaxObjects = 0xFFFF;

    // Every cell empty; false (and an empty grid) for a size Grid refuses.
    bool Init(int32_t width, int32_t height);
    void Free();

    int32_t Width() const { return m_slots.Width(); }
    int32_t Height() const { return m_slots.Height(); }
    bool Contains(int32_t x, int32_t y) const { return m_slots.Contains(x, y); }

    // Null for an empty cell or one outside the grid.
    MapEntity* At(int32_t x, int32_t y) const
    {
        const uint16_t slot = SlotAt(x, y);
        return slot == 0 ? nullptr : m_objects[slot];
    }
    // No object stands there (true outside the grid), told from the cell's slot alone.
    bool IsEmpty(int32_t x, int32_t y) const { return SlotAt(x, y) == 0; }
    // Room for `more` objects beyond those standing, taken at once rather than grown by doubling.
    void ReserveObjects(size_t more);
    // Null empties the cell. False, with nothing changed, outside the grid or when the object would be
    // one past MaxObjects.
    bool Set(int32_t x, int32_t y, MapEntity* entity);

    // Up to `pages` more pages of the grid faulted in ahead, with the rest of its last huge page that the
    // month's groups are carved from: where the system gives small pages, the month would otherwise meet a
    // fault for nearly every page of both in its one frame. False when nothing was left to touch.
    bool TouchAhead(uint32_t pages) { return m_slots.TouchAhead(m_touchedAhead, pages); }

    // How many distinct objects stand on the map.
    uint32_t ObjectCount() const { return m_objectCount; }
    // A write was refused for want of a slot since Init.
    bool Overflowed() const { return m_overflowed; }
    // The cells written since (every one, changed or not); Init and Free change everything.
    const MapChangeLog& Changes() const { return m_changes; }
    void NoteAllChanged() { m_changes.NoteAll(); }

private:
    // A row no object ever entered is not read: on a large map most of the grid's pages are never written,
    // and a read would fault each one in only to find it empty.
    uint16_t SlotAt(int32_t x, int32_t y) const
    {
        return m_slots.Contains(x, y) && m_rowsWritten[static_cast<size_t>(y)] != 0 ? m_slots.At(x, y) : 0;
    }
    // The object's slot, taken for it when it has none; 0 when every slot is in use.
    uint16_t SlotFor(MapEntity* entity);
    void Release(uint16_t slot);

    Grid<uint16_t> m_slots;
    std::vector<uint8_t> m_rowsWritten;  // row -> 1 once an object has entered one of its cells
    std::vector<MapEntity*> m_objects{nullptr};  // slot -> object; slot 0 is never used
    std::vector<uint32_t> m_uses{0};  // slot -> how many cells name it
    std::vector<uint16_t> m_freeSlots;
    size_t m_touchedAhead = 0;  // how far into the grid's mapping TouchAhead has come
    uint32_t m_objectCount = 0;
    bool m_overflowed = false;
    MapChangeLog m_changes;
};
