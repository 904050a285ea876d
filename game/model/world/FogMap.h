#pragma once

// A player's fog of war, kept per cell corner so that the map can draw soft edges: grid point (gx, gy) is
// the top-left corner of cell (gx - 16, gy - 16), and a border of 16 points on every side lets reveals near
// the map's edge run without special cases. Points are 0 unexplored, 1 explored but out of sight, 2 in
// sight. Every write is checked against the grid, so no radius or centre writes outside it.
//
// The fog remembers, for every point row, the columns that may hold points in sight (the span of every
// reveal since the last dimming; the whole row after a load), so dimming visits only what was lit, and
// the columns that may hold explored points (every reveal's span since the fog was last all unexplored),
// so that whole passes over the map pass over the distance never explored without reading it. Both are
// also summed up over bands of 32 cell rows, so that a pass over a map's blocks of cells asks 32 times
// fewer questions.

#include "game/model/world/MapChangeLog.h"
#include "vuvoz/base/Grid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class MemoryStream;

class FogMap {
public:
    static constexpr int Border = 16;
    static constexpr uint8_t Unexplored = 0;
    static constexpr uint8_t Explored = 1;
    static constexpr uint8_t InSight = 2;

    // What Init writes into the points: all unexplored, or nothing, for a reader that writes every point
    // next (Load, or MarkAllUnexplored when the file holds no fog).
    enum class Start {
        Unexplored,
        Unwritten
    };
    // A grid of (width + 32) x (height + 32) points, all unexplored unless left unwritten. False (and an
    // empty fog) when the map size is not positive or too large.
    bool Init(int32_t width, int32_t height, bool fogMode, Start start = Start::Unexplored);
    // Every point unexplored, as a new fog.
    void MarkAllUnexplored();
    // Made with Start::Unwritten and neither loaded nor marked since.
    bool Unwritten() const { return m_unwritten; }

    // With fog mode on, every point in sight becomes explored; with it off nothing changes.
    void DimVisible();
    // Reveals (or, with hide, resets to unexplored) the four corners of every cell of a disc around (x, y).
    void ApplySpans(int32_t x, int32_t y, int radius, bool hide);

    // Corner masks of a cell: bit 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left. True when both are
    // 0. Corners outside the grid set no bit.
    bool GetCellMasks(int32_t x, int32_t y, uint8_t& unexplored, uint8_t& hidden) const;
    // All four corners hidden (unexplored, or explored and out of sight in fog mode) / unexplored.
    bool IsCellHidden(int32_t x, int32_t y) const
    {
        const uint8_t* top = InsideCorners(x, y);
        if (top == nullptr)
            return HiddenAtEdge(x, y);
        const size_t row = static_cast<size_t>(m_points.Width());
        const uint8_t hiddenAbove = m_fogMode ? Explored : Unexplored;
        return top[0] <= hiddenAbove && top[1] <= hiddenAbove && top[row] <= hiddenAbove && top[row + 1] <= hiddenAbove;
    }
    bool IsCellUnexplored(int32_t x, int32_t y) const
    {
        const uint8_t* top = InsideCorners(x, y);
        if (top == nullptr)
            return UnexploredAtEdge(x, y);
        const size_t row = static_cast<size_t>(m_points.Width());
        return (top[0] | top[1] | top[row] | top[row + 1]) == Unexplored;
    }

    bool FogMode() const { return m_fogMode; }
    void SetFogMode(bool on) { m_fogMode = on; }
    const ByteGrid& Points() const { return m_points; }
    // Whether the fog was made for a map of this size, so that every corner of its cells lies inside.
    bool Covers(int32_t width, int32_t height) const
    {
        return m_points.Width() == int64_t{width} + 2 * Border && m_points.Height() == int64_t{height} + 2 * Border;
    }
    // For whole passes over a map the fog Covers: the top corners of row y's cells, cell x's at [x] and
    // [x + 1]; their bottom corners follow one point row on, at + Points().Width().
    const uint8_t* TopCorners(int32_t y) const { return &m_points.At(Border, y + Border); }
    uint8_t PointAt(int32_t gx, int32_t gy) const { return m_points.Get(gx, gy, Unexplored); }

    // The saved form: the grid's bytes row by row. Reading needs a fog already sized for the map; a short
    // stream or a value above 2 leaves the fog as it was and answers false.
    bool Save(MemoryStream& stream) const;
    bool Load(MemoryStream& stream);

    // The cells (of the map, border excluded) where a corner may have become explored or unexplored.
    const MapChangeLog& UnexploredChanges() const { return m_unexploredChanges; }
    // How many times the explored columns were worked out afresh (an Init, a reset or a load); between two
    // such times they only widen.
    uint64_t ExploredResets() const { return m_exploredResets; }

    // Columns first to last of a point row; none when first > last.
    struct PointColumns {
        int32_t first = INT32_MAX;
        int32_t last = -1;
    };
    // For a fog that Covers the map: the cells of map row y that may have a corner explored, clipped to
    // the map's columns (none when first > last); every other cell of the row is unexplored.
    PointColumns ExploredCells(int32_t y) const { return CellsOf(m_explored, y); }
    // Likewise the cells of row y that may not be hidden (IsCellHidden false): every other cell is.
    PointColumns UnhiddenCells(int32_t y) const
    {
        return m_fogMode && !m_unwritten ? CellsOf(m_lit, y) : CellsOf(m_explored, y);
    }
    // Band b is the map rows b x 32 to b x 32 + 31. For a fog that Covers the map: the cells of those rows
    // that may not be hidden, every row's UnhiddenCells within them (none when first > last).
    static constexpr int32_t BandShift = 5;
    static constexpr int32_t BandRows = 1 << BandShift;
    PointColumns UnhiddenCellsOfBand(int32_t band) const
    {
        const std::vector<PointColumns>& bands = m_fogMode && !m_unwritten ? m_litBands : m_exploredBands;
        return band >= 0 && static_cast<size_t>(band) < bands.size() ? bands[static_cast<size_t>(band)]
                                                                     : PointColumns{};
    }

private:
    // Every row's lit and explored spans and the bands emptied, the reveals forgotten: what an unexplored
    // fog holds beside its points.
    void ForgetExploration();
    using LitColumns = PointColumns;
    void MarkAllLit();
    // The cell's top-left corner when all four of its corners lie in the grid, else null.
    const uint8_t* InsideCorners(int32_t x, int32_t y) const
    {
        const int64_t gx = int64_t{x} + Border;
        const int64_t gy = int64_t{y} + Border;
        if (gx < 0 || gy < 0 || gx + 1 >= m_points.Width() || gy + 1 >= m_points.Height())
            return nullptr;
        return m_points.Cells() + gy * m_points.Width() + gx;
    }
    bool HiddenAtEdge(int32_t x, int32_t y) const;
    // The cells of row y with a corner in the columns of point row y + Border or the one below it.
    PointColumns CellsOf(const std::vector<PointColumns>& rows, int32_t y) const
    {
        const int64_t top = int64_t{y} + Border;
        if (top < 0 || top + 1 >= static_cast<int64_t>(rows.size()))
            return {};
        const PointColumns& a = rows[static_cast<size_t>(top)];
        const PointColumns& b = rows[static_cast<size_t>(top + 1)];
        const int64_t cells = m_points.Width() - int64_t{2 * Border};
        // Cell x's corners are the points x + Border and x + Border + 1.
        const int64_t first = std::min(a.first, b.first) - int64_t{Border} - 1;
        const int64_t last = std::max(a.last, b.last) - int64_t{Border};
        return {static_cast<int32_t>(std::max<int64_t>(first, 0)),
                static_cast<int32_t>(std::min<int64_t>(last, cells - 1))};
    }
    bool UnexploredAtEdge(int32_t x, int32_t y) const;
    // Widens the bands of the cells that have a corner among points first to last of point rows top to
    // bottom.
    void WidenBands(std::vector<PointColumns>& bands, int64_t top, int64_t bottom, int64_t first, int64_t last) const;
    // The reveals made since a write last lowered a point (a dimming, a hide, a load or a reset): one made
    // again would change nothing. They are kept in a table of 64 slots by their centre and radius, each
    // stamped with the era it was made in, so a look-up and forgetting them all cost one step; a reveal
    // whose slot another took is only made again.
    struct Reveal {
        int32_t x = 0;
        int32_t y = 0;
        int radius = 0;
        uint32_t era = 0;
    };
    static size_t RevealSlot(int32_t x, int32_t y, int radius)
    {
        const uint32_t key = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
            static_cast<uint32_t>(radius) * 0xC2B2AE3Du;
        return (key >> 26) & 63u;
    }
    bool RevealedSinceLastChange(int32_t x, int32_t y, int radius) const
    {
        const Reveal& slot = m_reveals[RevealSlot(x, y, radius)];
        return slot.era == m_revealEra && slot.x == x && slot.y == y && slot.radius == radius;
    }
    void NoteReveal(int32_t x, int32_t y, int radius)
    {
        m_reveals[RevealSlot(x, y, radius)] = {x, y, radius, m_revealEra};
    }
    // Era 0 is never current, so the table's first contents count as forgotten; when the count comes
    // round, the table is emptied so that no slot of an old era can match again.
    void ForgetReveals()
    {
        if (++m_revealEra == 0) {
            m_reveals.fill(Reveal{});
            m_revealEra = 1;
        }
    }
    // Every band worked out again from the point rows' columns.
    void RebuildBands(const std::vector<PointColumns>& rows, std::vector<PointColumns>& bands) const;

    ByteGrid m_points;
    std::vector<LitColumns> m_lit;  // one a point row
    std::vector<PointColumns> m_explored;  // one a point row
    std::vector<PointColumns> m_litBands;  // one a band of cell rows
    std::vector<PointColumns> m_exploredBands;  // one a band of cell rows
    uint64_t m_exploredResets = 0;
    std::array<Reveal, 64> m_reveals{};
    uint32_t m_revealEra = 1;
    MapChangeLog m_unexploredChanges;
    bool m_fogMode = false;
    bool m_unwritten = false;
    bool m_pointsZero = false;  // every point Unexplored since the points were made or last cleared
};
