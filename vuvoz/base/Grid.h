#pragma once

// Grid: a width x height array of cells, row-major (cell (x, y) at index y * width + x). The map's
// passability, fog and object lookups are grids of bytes, chars and 32-bit words.
//
// A grid either has cells for every position or none at all: Init rejects a size it cannot allocate
// (zero, negative, or more than MaxCells) and leaves the grid 0 x 0 then, so a failed init never
// leaves a width and height that indexing would trust. The cells are plain values; InitZeroed takes them
// from the system already zero, so a page of a large grid is first touched where the grid is written.
// InitWhole is Init for a grid written whole at once: a large one is laid on huge pages (see GridCells).
//
// A grid may also borrow cells that live in someone else's memory (Borrow): it frees nothing then, and
// tells their Lender which grid holds them (a move hands them on) and when it lets them go (Free, a new
// Init, destruction). Own copies borrowed cells into memory of the grid's own, for a lender that wants its
// memory back.

#include "vuvoz/base/GridCells.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

template <class Cell>
class Grid {
    static_assert(std::is_trivially_default_constructible_v<Cell> && std::is_trivially_destructible_v<Cell>,
                  "a grid holds plain values");

public:
    // A safety bound far above any map (the largest map is a few hundred cells on a side).
    static constexpr int64_t MaxCells = int64_t{1} << 26;

    // The owner of cells lent to a grid. HeldBy names the grid that holds them, at Borrow and after every
    // move; Returned comes once the grid holding them lets them go, and then no grid reads them.
    class Lender {
    public:
        virtual void HeldBy(Grid& grid) = 0;
        virtual void Returned() = 0;

    protected:
        ~Lender() = default;
    };

    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    Grid(Grid&& other) noexcept { *this = static_cast<Grid&&>(other); }
    Grid& operator=(Grid&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_width = other.m_width;
            m_height = other.m_height;
            m_cells = static_cast<std::unique_ptr<Cell[], FreeCells>&&>(other.m_cells);
            other.m_width = 0;
            other.m_height = 0;
            if (m_cells && m_cells.get_deleter().lender)
                m_cells.get_deleter().lender->HeldBy(*this);
        }
        return *this;
    }
    virtual ~Grid() { Free(); }

    // Frees the old cells, then allocates width x height cells (uninitialised). False, with the grid left
    // empty at 0 x 0, when the size is not positive, too large or cannot be allocated.
    bool Init(int32_t width, int32_t height) { return Allocate(width, height, false, false); }
    // Init with every cell zero.
    bool InitZeroed(int32_t width, int32_t height) { return Allocate(width, height, true, false); }
    // Init for a grid whose every cell is written straight after: its whole huge pages are asked for.
    bool InitWhole(int32_t width, int32_t height) { return Allocate(width, height, false, true); }
    // InitZeroed for a grid of a megabyte or more that comes to be written nearly everywhere in time (the
    // map's object grid, which a month of creatures fills): its mapping is rounded up to whole huge pages,
    // so it faults in at once on its first write rather than a page at every 4 KB; the rest of its last
    // huge page is lent as spare room (see GridCells).
    bool InitZeroedOnHugePages(int32_t width, int32_t height) { return Allocate(width, height, true, false, true); }
    // Frees the old cells, then reads and writes width x height cells at `cells`, which stay lender's: the
    // grid never frees them. False, with the grid left empty at 0 x 0, for a size Init refuses, null cells
    // or cells not aligned for their type.
    bool Borrow(int32_t width, int32_t height, Cell* cells, Lender& lender)
    {
        Free();
        if (width <= 0 || height <= 0 || int64_t{width} * int64_t{height} > MaxCells || cells == nullptr ||
            reinterpret_cast<uintptr_t>(cells) % alignof(Cell) != 0) {
            return false;
        }
        m_cells = std::unique_ptr<Cell[], FreeCells>(cells, FreeCells{0, &lender});
        m_width = width;
        m_height = height;
        lender.HeldBy(*this);
        return true;
    }
    bool IsBorrowed() const { return m_cells && m_cells.get_deleter().lender; }
    // Borrowed cells copied into memory of the grid's own (as InitWhole takes it) and returned to their
    // lender; nothing to do for a grid that owns its cells or has none. False, still borrowing, when the
    // memory cannot be had.
    bool Own()
    {
        if (!IsBorrowed()) {
            return true;
        }
        const size_t bytes = static_cast<size_t>(CellCount()) * sizeof(Cell);
        const GridCellsBlock block = AllocateGridCells(bytes, false, true);
        if (block.cells == nullptr) {
            return false;
        }
        std::memcpy(block.cells, m_cells.get(), bytes);
        m_cells = std::unique_ptr<Cell[], FreeCells>(static_cast<Cell*>(block.cells), FreeCells{block.mappedBytes});
        return true;
    }

private:
    bool Allocate(int32_t width, int32_t height, bool zeroed, bool hugePages, bool roundedUp = false)
    {
        Free();
        if (width <= 0 || height <= 0) {
            return false;
        }
        const int64_t count = int64_t{width} * int64_t{height};
        if (count > MaxCells) {
            return false;
        }
        const size_t bytes = static_cast<size_t>(count) * sizeof(Cell);
        const GridCellsBlock block =
            roundedUp ? AllocateZeroedOnWholeHugePages(bytes) : AllocateGridCells(bytes, zeroed, hugePages);
        m_cells = std::unique_ptr<Cell[], FreeCells>(static_cast<Cell*>(block.cells), FreeCells{block.mappedBytes});
        if (!m_cells) {
            return false;
        }
        m_width = width;
        m_height = height;
        return true;
    }

public:
    // Every cell to value; nothing when there are no cells. Cells of plain bytes are set in whole runs: a
    // value whose bytes are all alike is one memset; for any other a few cells are set one by one and then
    // copied on in runs that double up to FillRunBytes. A loop cell by cell costs a check per cell in the
    // sanitizer builds.
    void Fill(Cell value)
    {
        if (!m_cells) {
            return;
        }
        const size_t count = static_cast<size_t>(CellCount());
        if constexpr (std::is_trivially_copyable_v<Cell>) {
            unsigned char bytes[sizeof(Cell)];
            std::memcpy(bytes, &value, sizeof(Cell));
            if (std::all_of(bytes, bytes + sizeof(Cell), [&](unsigned char b) { return b == bytes[0]; })) {
                std::memset(static_cast<void*>(m_cells.get()), bytes[0], count * sizeof(Cell));
                return;
            }
            // Every cell before done holds value, so any run of them may be copied on.
            size_t done = std::min<size_t>(count, 16);
            std::fill_n(m_cells.get(), done, value);
            while (done < count) {
                const size_t run = std::min({done, count - done, FillRunCells});
                std::memcpy(static_cast<void*>(m_cells.get() + done), m_cells.get(), run * sizeof(Cell));
                done += run;
            }
        } else {
            std::fill_n(m_cells.get(), count, value);
        }
    }

    void Free()
    {
        m_cells.reset();
        m_width = 0;
        m_height = 0;
    }

    // Makes this grid a copy of other (its size and cells); false and empty when allocation fails.
    bool CopyFrom(const Grid& other)
    {
        if (this == &other) {
            return true;
        }
        if (!other.m_cells) {
            Free();
            return true;
        }
        if (!Init(other.m_width, other.m_height)) {
            return false;
        }
        for (int64_t i = 0; i < CellCount(); ++i) {
            m_cells[static_cast<size_t>(i)] = other.m_cells[static_cast<size_t>(i)];
        }
        return true;
    }

    // Up to `pages` more pages of cells the system mapped faulted in ahead, from the offset `at` on, as
    // their first write everywhere would (for InitZeroedOnHugePages, the spare room of the last huge page
    // too; see TouchMappedCellsAhead); false when nothing was left to touch.
    bool TouchAhead(size_t& at, size_t pages)
    {
        return m_cells && !IsBorrowed() &&
            TouchMappedCellsAhead(m_cells.get(), m_cells.get_deleter().mappedBytes, at, pages);
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int64_t CellCount() const { return int64_t{m_width} * int64_t{m_height}; }
    bool HasCells() const { return m_cells != nullptr; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Cell* Cells() { return m_cells.get(); }
    const Cell* Cells() const { return m_cells.get(); }

    Cell& At(int32_t x, int32_t y)
    {
        assert(Contains(x, y));
        return m_cells[static_cast<size_t>(int64_t{y} * m_width + x)];
    }
    const Cell& At(int32_t x, int32_t y) const
    {
        assert(Contains(x, y));
        return m_cells[static_cast<size_t>(int64_t{y} * m_width + x)];
    }

    // The cell, or fallback for a position outside the grid.
    Cell Get(int32_t x, int32_t y, Cell fallback) const { return Contains(x, y) ? At(x, y) : fallback; }

private:
    static constexpr size_t FillRunBytes = 16 * 1024;
    static constexpr size_t FillRunCells = sizeof(Cell) < FillRunBytes ? FillRunBytes / sizeof(Cell) : 1;

    struct FreeCells {
        size_t mappedBytes = 0;
        // Set for borrowed cells: they are handed back rather than freed.
        Lender* lender = nullptr;
        void operator()(Cell* cells) const
        {
            if (lender)
                lender->Returned();
            else
                FreeGridCells({cells, mappedBytes});
        }
    };

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<Cell[], FreeCells> m_cells;
};

using ByteGrid = Grid<uint8_t>;
using CharGrid = Grid<int8_t>;
using IntGrid = Grid<int32_t>;
