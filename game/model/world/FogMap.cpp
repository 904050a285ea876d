#include "game/model/world/FogMap.h"

#include "vuvoz/base/SpanList.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

bool FogMap::Init(int32_t width, int32_t height, bool fogMode, Start start)
{
    m_fogMode = fogMode;
    m_unwritten = false;
    ++m_exploredResets;
    ForgetReveals();
    m_unexploredChanges.NoteAll();
    if (width <= 0 || height <= 0 || width > INT32_MAX - 2 * Border || height > INT32_MAX - 2 * Border) {
        m_points.Free();
        m_lit.clear();
        m_explored.clear();
        m_litBands.clear();
        m_exploredBands.clear();
        return false;
    }
    // Zero is Unexplored: a fog that starts unexplored is left as the system gives it.
    if (!m_points.InitZeroed(width + 2 * Border, height + 2 * Border)) {
        m_lit.clear();
        m_explored.clear();
        m_litBands.clear();
        m_exploredBands.clear();
        return false;
    }
    m_pointsZero = true;
    m_lit.assign(static_cast<size_t>(m_points.Height()), LitColumns{});
    // Points left unwritten may hold anything until they are written.
    m_explored.assign(static_cast<size_t>(m_points.Height()), PointColumns{0, m_points.Width() - 1});
    const size_t bands = (static_cast<size_t>(height) + BandRows - 1) >> BandShift;
    m_litBands.assign(bands, PointColumns{});
    m_exploredBands.assign(bands, PointColumns{0, width - 1});
    if (start == Start::Unexplored)
        ForgetExploration();  // the points are zero, unexplored, already
    m_unwritten = start == Start::Unwritten;
    m_unexploredChanges.NoteAll();
    return true;
}

void FogMap::MarkAllUnexplored()
{
    // Points never written since they were made zero are left alone. Others are replaced by fresh zeroed
    // ones, which cost no writes (the system gives them zero), and cleared only when none can be had.
    if (!m_pointsZero) {
        ByteGrid fresh;
        if (m_points.HasCells() && fresh.InitZeroed(m_points.Width(), m_points.Height()))
            m_points = std::move(fresh);
        else
            m_points.Fill(Unexplored);
        m_pointsZero = true;
    }
    ForgetExploration();
}

void FogMap::ForgetExploration()
{
    for (LitColumns& row : m_lit)
        row = LitColumns{};
    for (PointColumns& row : m_explored)
        row = PointColumns{};
    std::fill(m_litBands.begin(), m_litBands.end(), PointColumns{});
    std::fill(m_exploredBands.begin(), m_exploredBands.end(), PointColumns{});
    ++m_exploredResets;
    ForgetReveals();
    m_unwritten = false;
    m_unexploredChanges.NoteAll();
}

void FogMap::MarkAllLit()
{
    for (LitColumns& row : m_lit)
        row = LitColumns{0, m_points.Width() - 1};
    RebuildBands(m_lit, m_litBands);
}

void FogMap::WidenBands(std::vector<PointColumns>& bands, int64_t top, int64_t bottom, int64_t first,
                        int64_t last) const
{
    // Point (gx, gy) is a corner of the cells gx - Border - 1 and gx - Border across, gy - Border - 1 and
    // gy - Border down.
    const int64_t cellsAcross = m_points.Width() - int64_t{2 * Border};
    const int64_t cellsDown = m_points.Height() - int64_t{2 * Border};
    const int32_t left = static_cast<int32_t>(std::max<int64_t>(first - Border - 1, 0));
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(last - Border, cellsAcross - 1));
    const int64_t upper = std::max<int64_t>(top - Border - 1, 0);
    const int64_t lower = std::min<int64_t>(bottom - Border, cellsDown - 1);
    if (left > right || upper > lower)
        return;
    for (int64_t band = upper >> BandShift; band <= lower >> BandShift && band < static_cast<int64_t>(bands.size());
         ++band) {
        PointColumns& columns = bands[static_cast<size_t>(band)];
        columns.first = std::min(columns.first, left);
        columns.last = std::max(columns.last, right);
    }
}

void FogMap::RebuildBands(const std::vector<PointColumns>& rows, std::vector<PointColumns>& bands) const
{
    std::fill(bands.begin(), bands.end(), PointColumns{});
    for (size_t gy = 0; gy < rows.size(); ++gy)
        if (rows[gy].first <= rows[gy].last)
            WidenBands(bands, static_cast<int64_t>(gy), static_cast<int64_t>(gy), rows[gy].first, rows[gy].last);
}

void FogMap::DimVisible()
{
    if (!m_fogMode || !m_points.HasCells())
        return;
    m_pointsZero = false;
    uint8_t* const points = m_points.Cells();
    const size_t width = static_cast<size_t>(m_points.Width());
    for (size_t gy = 0; gy < m_lit.size(); ++gy) {
        LitColumns& lit = m_lit[gy];
        if (lit.first > lit.last)
            continue;
        uint8_t* row = points + gy * width + static_cast<size_t>(lit.first);
        const size_t count = static_cast<size_t>(lit.last - lit.first) + 1;
        // Branch-free, so the pass runs many points at a time.
        for (size_t i = 0; i < count; ++i)
            row[i] = static_cast<uint8_t>(row[i] - (row[i] == InSight ? 1 : 0));
        lit = LitColumns{};
    }
    std::fill(m_litBands.begin(), m_litBands.end(), PointColumns{});
    ForgetReveals();
}

namespace {

// The disc of the radius: the usual sight radii come from a table made once, any other is made now.
const SpanList& DiscOf(int radius, SpanList& made)
{
    constexpr int Kept = 32;
    static const std::vector<SpanList> discs = [] {
        std::vector<SpanList> all(Kept + 1);
        for (int r = 0; r <= Kept; ++r)
            all[static_cast<size_t>(r)] = SpanList::MakeShape(SpanList::ShapeDisc, r);
        return all;
    }();
    if (radius >= 0 && radius <= Kept)
        return discs[static_cast<size_t>(radius)];
    made = SpanList::MakeShape(SpanList::ShapeDisc, radius);
    return made;
}

}  // namespace

void FogMap::ApplySpans(int32_t x, int32_t y, int radius, bool hide)
{
    if (!m_points.HasCells())
        return;
    // A reveal made since the last write that lowered a point would write what its points hold already.
    if (!hide && RevealedSinceLastChange(x, y, radius))
        return;
    if (hide)
        ForgetReveals();
    const uint8_t value = hide ? Unexplored : InSight;
    m_pointsZero = false;
    SpanList made;
    const SpanList& spans = DiscOf(radius, made);
    // Every cell of a span sets its four corners: on the span's own point row and the one below, the
    // points from the first cell's left corner to the last cell's right corner. Those runs are clipped to
    // the grid and filled; sums are done in 64 bits, so a centre near the i32 limits cannot wrap into it.
    const int64_t gridWidth = m_points.Width();
    const int64_t gridHeight = m_points.Height();
    uint8_t* points = m_points.Cells();
    struct Box {
        int64_t left = INT64_MAX, top = INT64_MAX, right = -1, bottom = -1;
        void Add(int64_t from, int64_t to, int64_t row)
        {
            left = std::min(left, from);
            right = std::max(right, to);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    } changed, written;
    for (int i = 0; i < spans.Count(); ++i) {
        const Span& span = spans.At(i);
        if (span.last < span.first)
            continue;
        const int64_t from = std::max<int64_t>(int64_t{x} + span.first + Border, 0);
        const int64_t to = std::min<int64_t>(int64_t{x} + span.last + Border + 1, gridWidth - 1);
        if (from > to)
            continue;
        const int64_t top = int64_t{y} + span.row + Border;
        for (int64_t gy = top; gy <= top + 1; ++gy) {
            if (gy < 0 || gy >= gridHeight)
                continue;
            uint8_t* const run = points + gy * gridWidth + from;
            const size_t length = static_cast<size_t>(to - from + 1);
            // Only a reveal of an unexplored point, or a hide, changes what is unexplored.
            if (hide || std::memchr(run, Unexplored, length) != nullptr)
                changed.Add(from, to, gy);
            std::memset(run, value, length);
            if (!hide) {
                written.Add(from, to, gy);
                for (PointColumns* columns : {&m_lit[static_cast<size_t>(gy)], &m_explored[static_cast<size_t>(gy)]}) {
                    columns->first = std::min(columns->first, static_cast<int32_t>(from));
                    columns->last = std::max(columns->last, static_cast<int32_t>(to));
                }
            }
        }
    }
    if (written.right >= 0) {
        WidenBands(m_litBands, written.top, written.bottom, written.left, written.right);
        WidenBands(m_exploredBands, written.top, written.bottom, written.left, written.right);
    }
    if (!hide)
        NoteReveal(x, y, radius);
    // The cells around the changed points: point (gx, gy) is a corner of the cells (gx - Border - 1 or
    // gx - Border, gy - Border - 1 or gy - Border).
    if (changed.right >= 0)
        m_unexploredChanges.Note(
            {static_cast<int32_t>(changed.left - Border - 1), static_cast<int32_t>(changed.top - Border - 1),
             static_cast<int32_t>(changed.right - Border), static_cast<int32_t>(changed.bottom - Border)});
}

bool FogMap::GetCellMasks(int32_t x, int32_t y, uint8_t& unexplored, uint8_t& hidden) const
{
    unexplored = 0;
    hidden = 0;
    const int64_t gx = int64_t{x} + Border;
    const int64_t gy = int64_t{y} + Border;
    const int64_t corners[4][2] = {{gx, gy}, {gx + 1, gy}, {gx + 1, gy + 1}, {gx, gy + 1}};
    for (int bit = 0; bit < 4; ++bit) {
        const int64_t px = corners[bit][0];
        const int64_t py = corners[bit][1];
        if (px < 0 || py < 0 || px >= m_points.Width() || py >= m_points.Height())
            continue;
        const uint8_t value = m_points.At(static_cast<int32_t>(px), static_cast<int32_t>(py));
        if (value == Unexplored) {
            unexplored |= static_cast<uint8_t>(1u << bit);
            hidden |= static_cast<uint8_t>(1u << bit);
        } else if (value == Explored && m_fogMode) {
            hidden |= static_cast<uint8_t>(1u << bit);
        }
    }
    return unexplored == 0 && hidden == 0;
}

bool FogMap::HiddenAtEdge(int32_t x, int32_t y) const
{
    uint8_t unexplored = 0;
    uint8_t hidden = 0;
    GetCellMasks(x, y, unexplored, hidden);
    return hidden == 15;
}

bool FogMap::UnexploredAtEdge(int32_t x, int32_t y) const
{
    uint8_t unexplored = 0;
    uint8_t hidden = 0;
    GetCellMasks(x, y, unexplored, hidden);
    return unexplored == 15;
}

bool FogMap::Save(MemoryStream& stream) const
{
    const uint32_t count = static_cast<uint32_t>(m_points.CellCount());
    if (count == 0)
        return true;
    const size_t width = static_cast<size_t>(m_points.Width());
    // A measuring stream only counts the bytes, so it takes the plain write, which reads none of them.
    if (stream.IsMeasuring() || m_explored.size() != static_cast<size_t>(m_points.Height()))
        return stream.Write(m_points.Cells(), count, 1) == count;
    // Only the columns a row may have explored are read from the points, the rest written as the
    // Unexplored they hold: the points' pages never written (the system's zero) are not faulted in only
    // to be copied, which on a large map is most of them at the first save.
    uint8_t* const out = stream.WritableSpan(count);
    if (out == nullptr) {
        stream.MarkFailed();
        return false;
    }
    for (size_t gy = 0; gy < m_explored.size(); ++gy) {
        uint8_t* const row = out + gy * width;
        const PointColumns& explored = m_explored[gy];
        const size_t first = static_cast<size_t>(std::max(explored.first, 0));
        const size_t last = std::min(static_cast<size_t>(std::max(explored.last, -1) + 1), width);
        if (first >= last) {
            std::memset(row, Unexplored, width);
            continue;
        }
        std::memset(row, Unexplored, first);
        std::memcpy(row + first, m_points.Cells() + gy * width + first, last - first);
        std::memset(row + last, Unexplored, width - last);
    }
    stream.Commit(count);
    return true;
}

bool FogMap::Load(MemoryStream& stream)
{
    const uint32_t count = static_cast<uint32_t>(m_points.CellCount());
    if (count == 0)
        return true;
    if (stream.Remaining() < count) {
        stream.MarkFailed();
        return false;
    }
    // Checked where they lie, and copied only when every one is a fog value.
    const uint8_t* const bytes = stream.Data() + stream.Position();
    uint8_t highest = 0;
    for (uint32_t i = 0; i < count; ++i)
        highest = std::max(highest, bytes[i]);
    if (highest > InSight) {
        stream.MarkFailed();
        return false;
    }
    std::memcpy(m_points.Cells(), bytes, count);
    m_pointsZero = false;
    stream.Skip(count);
    ForgetReveals();
    m_unwritten = false;
    MarkAllLit();
    const size_t width = static_cast<size_t>(m_points.Width());
    for (size_t gy = 0; gy < m_explored.size(); ++gy) {
        const uint8_t* row = m_points.Cells() + gy * width;
        PointColumns& explored = m_explored[gy];
        explored = PointColumns{};
        for (size_t gx = 0; gx < width; ++gx)
            if (row[gx] != Unexplored) {
                explored.first = std::min(explored.first, static_cast<int32_t>(gx));
                explored.last = static_cast<int32_t>(gx);
            }
    }
    RebuildBands(m_explored, m_exploredBands);
    ++m_exploredResets;
    m_unexploredChanges.NoteAll();
    return true;
}
