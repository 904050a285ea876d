/*
 * Keeps one byte per map cell in tiles that are handed out on the first write to an area. A slot
 * holds a tile's index plus one, and m_used divides the tiles in the grid from those kept for
 * reuse.
 */
#include "game/ai/DangerGrid.h"

#include <algorithm>
#include <cstring>
#include <new>

void DangerGrid::Reset(int32_t width, int32_t height)
{
    const bool sized = width > 0 && height > 0;
    m_width = sized ? width : 0;
    m_height = sized ? height : 0;
    // Rounds up so a partial tile at the edge counts: a width of 100 gives (100 + 63) / 64 = 2.
    m_tilesWide = sized ? (static_cast<size_t>(width) + TileSide - 1) / TileSide : 0;
    const size_t tilesHigh = sized ? (static_cast<size_t>(height) + TileSide - 1) / TileSide : 0;
    m_slots.assign(m_tilesWide * tilesHigh, 0);
    m_used = 0;
}

void DangerGrid::Empty()
{
    std::fill(m_slots.begin(), m_slots.end(), 0u);
    m_used = 0;
}

uint8_t* DangerGrid::At(MapPoint cell)
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= m_width || cell.y >= m_height)
        return nullptr;
    uint32_t& slot = m_slots[TileOf(cell)];
    if (slot == 0) {
        if (m_used == m_tiles.size()) {
            std::unique_ptr<uint8_t[]> tile(new (std::nothrow) uint8_t[TileBytes]);
            if (!tile)
                return nullptr;
            m_tiles.push_back(std::move(tile));
        }
        // A reused tile still holds bytes from before the last emptying.
        std::memset(m_tiles[m_used].get(), NoDanger, TileBytes);
        slot = static_cast<uint32_t>(++m_used);
    }
    return &m_tiles[slot - 1][InTile(cell)];
}
