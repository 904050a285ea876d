#pragma once

// PassGrid: a kingdom's pass map, a byte a cell (see PlayerVisibility.h for what the bytes mean). Only a
// band of rows is stored: from the first to the last row a fill found a cell explored in, and a row on
// either side. Every row outside the band has never had a cell explored, so each of its cells is
// PassUnexplored, which the grid answers without storing it: the memory under those rows comes from the
// system untouched, and a kingdom that has seen only a corner of a large map keeps pages only for the
// rows of that corner. The band only widens, each row it takes in set to PassUnexplored first, until the
// grid is sized again.
//
// A path search reads the stored bytes straight (Bytes()). It reads the costs of the cells next to the
// start and to the cells it opens; an open cell has been explored, so its neighbours lie in the band, and
// a caller keeps the start's rows in the band with StoreRows before it searches.

#include "vuvoz/base/Grid.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

// Pass map values besides step costs: never explored (no path enters), and a known object's own cell (a
// path may end there but not pass through).
inline constexpr uint8_t PassUnexplored = 255;
inline constexpr uint8_t PassObjectAnchor = 254;

class PassGrid {
public:
    // Sizes the grid with no row stored: every cell answers PassUnexplored. False, with the grid left 0 x
    // 0, when the size is not positive or cannot be allocated.
    bool Init(int32_t width, int32_t height)
    {
        m_top = 0;
        m_bottom = -1;
        return m_bytes.InitZeroed(width, height);
    }

    int32_t Width() const { return m_bytes.Width(); }
    int32_t Height() const { return m_bytes.Height(); }
    bool Contains(int32_t x, int32_t y) const { return m_bytes.Contains(x, y); }
    bool RowStored(int32_t y) const { return y >= m_top && y <= m_bottom; }

    // The cell's byte (the cell must lie in the grid).
    uint8_t At(int32_t x, int32_t y) const
    {
        assert(Contains(x, y));
        return RowStored(y) ? m_bytes.At(x, y) : PassUnexplored;
    }
    // Writes a cell of a stored row.
    void Set(int32_t x, int32_t y, uint8_t value)
    {
        assert(RowStored(y));
        m_bytes.At(x, y) = value;
    }
    // Row y's cells, to be read or written whole (the row must be stored).
    uint8_t* Row(int32_t y)
    {
        assert(RowStored(y));
        return &m_bytes.At(0, y);
    }
    const uint8_t* Row(int32_t y) const
    {
        assert(RowStored(y));
        return &m_bytes.At(0, y);
    }

    // Takes rows top to bottom (clipped to the grid) into the band, with every row between them and the
    // band; each row taken in holds PassUnexplored, as it answered before.
    void StoreRows(int32_t top, int32_t bottom)
    {
        top = std::max(top, 0);
        bottom = std::min(bottom, Height() - 1);
        if (top > bottom || (RowStored(top) && RowStored(bottom)))
            return;
        if (m_top > m_bottom) {
            SetRows(top, bottom);
            m_top = top;
            m_bottom = bottom;
            return;
        }
        if (top < m_top) {
            SetRows(top, m_top - 1);
            m_top = top;
        }
        if (bottom > m_bottom) {
            SetRows(m_bottom + 1, bottom);
            m_bottom = bottom;
        }
    }

    // The bytes a path search reads: a stored row's cells; a row outside the band holds nothing of meaning.
    const ByteGrid& Bytes() const { return m_bytes; }

private:
    void SetRows(int32_t top, int32_t bottom)
    {
        std::memset(&m_bytes.At(0, top), PassUnexplored, static_cast<size_t>(bottom - top + 1) * size_t(Width()));
    }

    ByteGrid m_bytes;
    // The band of stored rows; none while m_top > m_bottom.
    int32_t m_top = 0;
    int32_t m_bottom = -1;
};
