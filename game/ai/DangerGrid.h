#pragma once

// The danger map's grid: a byte a cell, NoDanger where nothing is recorded. An enemy's day of travel
// covers a small part of a large map, so the grid is held in square tiles of a page, made only where a
// cell is recorded; every other cell reads NoDanger without memory behind it. Emptying drops the tiles
// from the grid and keeps their memory for the next cells recorded, so a grid rebuilt every turn takes no
// fresh memory unless its threats spread wider than before.

#include "game/model/mapobjects/MapObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr uint8_t NoDanger = 255;

class DangerGrid {
public:
    // Every cell of a width x height map NoDanger; no cells at all for a size that is not positive.
    void Reset(int32_t width, int32_t height);
    // Every cell NoDanger again, the size kept.
    void Empty();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint8_t Get(MapPoint cell) const
    {
        if (cell.x < 0 || cell.y < 0 || cell.x >= m_width || cell.y >= m_height)
            return NoDanger;
        const uint32_t slot = m_slots[TileOf(cell)];
        return slot == 0 ? NoDanger : m_tiles[slot - 1][InTile(cell)];
    }
    // The cell's byte to write, its tile made if it has none; null outside the grid or when a tile cannot
    // be had (the cell then keeps reading NoDanger).
    uint8_t* At(MapPoint cell);
    // How many tiles hold recorded cells.
    size_t TilesInUse() const { return m_used; }

private:
    static constexpr int TileShift = 6;
    static constexpr int32_t TileSide = 1 << TileShift;
    static constexpr size_t TileBytes = size_t{TileSide} * TileSide;
    size_t TileOf(MapPoint cell) const
    {
        return static_cast<size_t>(cell.y >> TileShift) * m_tilesWide + static_cast<size_t>(cell.x >> TileShift);
    }
    static size_t InTile(MapPoint cell)
    {
        return static_cast<size_t>(cell.y & (TileSide - 1)) << TileShift | static_cast<size_t>(cell.x & (TileSide - 1));
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
    size_t m_tilesWide = 0;
    // Each tile's place in m_tiles + 1; 0 a tile of NoDanger only.
    std::vector<uint32_t> m_slots;
    // The tiles' memory, the first m_used of them in the grid.
    std::vector<std::unique_ptr<uint8_t[]>> m_tiles;
    size_t m_used = 0;
};
