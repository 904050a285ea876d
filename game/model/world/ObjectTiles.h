#pragma once

// The map items and guards by the 32 x 32 block of cells they stand in, each with its cell, so that a
// kingdom working out what it sees reads only the blocks where it may see anything instead of every
// object on the map. Items and guards never move: an entry's cell is the object's for as long as it is
// on the map. Objects off the map's cells are kept in a list of their own, which every pass reads.

#include "game/model/mapobjects/MapObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectTiles {
public:
    static constexpr int32_t TileShift = 5;
    static constexpr int32_t TileSide = 1 << TileShift;

    struct Entry {
        MapPoint cell;
        MapEntity* entity = nullptr;
    };

    // Empty, with blocks for a map of the size (none for a size that is not positive).
    void Init(int32_t width, int32_t height);
    // Every entry out, the size kept.
    void Clear();
    void Add(MapEntity& entity);
    // Room in every block for `more` entries beyond those it holds.
    void ReserveEach(std::size_t more);
    // The entry of that object; nothing when it holds none.
    void Remove(const MapEntity& entity);
    std::size_t Count() const { return m_count; }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t TilesAcross() const { return m_across; }
    int32_t TilesDown() const { return m_down; }
    // Block (tx, ty) covers the cells tx x 32 .. tx x 32 + 31 across, and as much down.
    const std::vector<Entry>& Tile(int32_t tx, int32_t ty) const
    {
        return m_tiles[static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_across) +
                       static_cast<std::size_t>(tx)];
    }
    const std::vector<Entry>& OffMap() const { return m_offMap; }

private:
    std::vector<Entry>& ListFor(MapPoint cell);

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_across = 0;
    int32_t m_down = 0;
    std::size_t m_count = 0;
    std::vector<std::vector<Entry>> m_tiles;
    std::vector<Entry> m_offMap;
};
