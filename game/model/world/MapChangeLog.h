#pragma once

// The last changes of a map grid, as rectangles of cells, for readers that keep something worked out from
// the grid: a reader keeps the count it last read up to and asks for what changed since. A reader too
// far behind, or one reading across a change of everything (NoteAll), is told to work it all out again.

#include <cstddef>
#include <cstdint>

struct MapCellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;  // inclusive; right < left is empty
    int32_t bottom = -1;
};

class MapChangeLog {
public:
    static constexpr uint64_t Capacity = 2048;

    // The entries are not written until they are noted (a reader is handed only those noted since it last
    // read), so that the log's pages are touched as it fills, not all at once when a large map's players
    // and grids are made.
    MapChangeLog() { }

    void Note(const MapCellRect& cells)
    {
        m_entries[static_cast<std::size_t>(m_count % Capacity)] = {cells.left, cells.top, cells.right, cells.bottom};
        ++m_count;
    }
    void NoteCell(int32_t x, int32_t y) { Note({x, y, x, y}); }
    // Everything changed: every reader works it all out again.
    void NoteAll()
    {
        ++m_count;
        m_wholeAt = m_count;
    }

    uint64_t Count() const { return m_count; }
    // Each rectangle noted after `since` (in order, perhaps overlapping) to f; false, with nothing
    // passed, when they are not all known any more.
    template <class F>
    bool ForEachSince(uint64_t since, F&& f) const
    {
        if (since < m_wholeAt || since > m_count || m_count - since > Capacity)
            return false;
        for (uint64_t i = since; i < m_count; ++i) {
            const Entry& entry = m_entries[static_cast<std::size_t>(i % Capacity)];
            f(MapCellRect{entry.left, entry.top, entry.right, entry.bottom});
        }
        return true;
    }

private:
    // A rectangle as noted, without the default a new MapCellRect is given.
    struct Entry {
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    };
    Entry m_entries[Capacity];
    uint64_t m_count = 1;
    uint64_t m_wholeAt = 1;
};
