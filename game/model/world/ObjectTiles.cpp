/*
 * Buckets map objects into row-major blocks of cells. Add and Remove both pick the list through
 * ListFor from the object's current position, so that position must give the same list at both
 * calls.
 */
#include "game/model/world/ObjectTiles.h"

void ObjectTiles::Init(int32_t width, int32_t height)
{
    const bool sized = width > 0 && height > 0;
    m_width = sized ? width : 0;
    m_height = sized ? height : 0;
    // Rounded up so a partial block at the edge counts: width 33 gives (33 + 31) >> 5 = 2. The sum
    // is 64-bit because a width near the int32_t limit would overflow.
    m_across = sized ? static_cast<int32_t>((int64_t{width} + TileSide - 1) >> TileShift) : 0;
    m_down = sized ? static_cast<int32_t>((int64_t{height} + TileSide - 1) >> TileShift) : 0;
    m_tiles.clear();
    m_tiles.resize(static_cast<std::size_t>(m_across) * static_cast<std::size_t>(m_down));
    m_offMap.clear();
    m_count = 0;
}

void ObjectTiles::Clear()
{
    // Emptying each list, not m_tiles, keeps the blocks and the capacity ReserveEach gave them.
    for (std::vector<Entry>& tile : m_tiles)
        tile.clear();
    m_offMap.clear();
    m_count = 0;
}

std::vector<ObjectTiles::Entry>& ObjectTiles::ListFor(MapPoint cell)
{
    // Tested before the shifts, since a negative coordinate would become a huge index.
    if (cell.x < 0 || cell.y < 0 || cell.x >= m_width || cell.y >= m_height)
        return m_offMap;
    // Cell (40, 70) falls in block (1, 2); with 4 blocks across, that is list 2 * 4 + 1 = 9.
    const std::size_t tx = static_cast<std::size_t>(cell.x >> TileShift);
    const std::size_t ty = static_cast<std::size_t>(cell.y >> TileShift);
    return m_tiles[ty * static_cast<std::size_t>(m_across) + tx];
}

void ObjectTiles::Add(MapEntity& entity)
{
    ListFor(entity.Position()).push_back(Entry{entity.Position(), &entity});
    ++m_count;
}

void ObjectTiles::ReserveEach(std::size_t more)
{
    for (std::vector<Entry>& tile : m_tiles)
        tile.reserve(tile.size() + more);
}

void ObjectTiles::Remove(const MapEntity& entity)
{
    std::vector<Entry>& list = ListFor(entity.Position());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].entity == &entity) {
            // The order within a block means nothing: the last entry fills the gap.
            list[i] = list.back();
            list.pop_back();
            --m_count;
            return;
        }
}
