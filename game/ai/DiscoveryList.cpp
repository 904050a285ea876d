/*
 * Finds the open cells that have at least one unexplored corner and keeps them up to date between
 * calls. Points refreshes the pass map, asks the pass map's and the fog's change logs what altered
 * since the last call, and rescans only those rectangles, or everything when it cannot rely on the
 * logs. The points are held as sorted columns per row, and the flat list handed out is rebuilt
 * from these rows.
 */
#include "game/ai/DiscoveryList.h"

#include "game/model/heroes/Player.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/PlayerVisibility.h"

#include <algorithm>

namespace {

bool IsDiscoveryPoint(const PassGrid& costs, const FogMap& fog, int32_t x, int32_t y)
{
    // As a signed byte -1 is 0xFF, the same mark for a closed cell that the block scan below
    // tests.
    if (static_cast<int8_t>(costs.At(x, y)) == -1)
        return false;
    uint8_t corners = 0;
    uint8_t hidden = 0;
    fog.GetCellMasks(x, y, corners, hidden);
    return corners != 0;
}

// Appends the columns of row y's points from left to right (inclusive, within the map). Where the fog
// covers the map a run of cells is tested a block at a time without a branch, and blocks without a point
// (the unexplored distance, the explored middle) are passed over whole.
void AppendRowPoints(const PassGrid& costs, const FogMap& fog, int32_t y, int32_t left, int32_t right,
                     std::vector<int32_t>& out)
{
    // A row the pass map does not store is unexplored throughout: no cell of it is open.
    if (!costs.RowStored(y))
        return;
    if (!fog.Covers(costs.Width(), costs.Height())) {
        for (int32_t x = left; x <= right; ++x)
            if (IsDiscoveryPoint(costs, fog, x, y))
                out.push_back(x);
        return;
    }
    constexpr uint8_t U = FogMap::Unexplored;
    constexpr int32_t Block = 64;
    const uint8_t* top = fog.TopCorners(y);
    // Corners form a grid one wider than the cells, so cell x touches corners x and x + 1 in its
    // top row and in the row after it.
    const uint8_t* bottom = top + fog.Points().Width();
    const uint8_t* cost = costs.Row(y);
    uint8_t flags[Block];
    for (int32_t from = left; from <= right; from += Block) {
        // The last block may be short: columns 0 to 99 are scanned as 64 and then 36.
        const int32_t count = std::min(Block, right - from + 1);
        uint8_t any = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = from + i;
            const uint8_t open = cost[x] != 0xFF;
            const uint8_t unexplored = (top[x] == U) | (top[x + 1] == U) | (bottom[x] == U) | (bottom[x + 1] == U);
            flags[i] = open & unexplored;
            any |= flags[i];
        }
        if (any == 0)
            continue;
        for (int32_t i = 0; i < count; ++i)
            if (flags[i] != 0)
                out.push_back(from + i);
    }
}

}  // namespace

std::vector<MapPoint> ScanDiscoveryPoints(Player& player)
{
    std::vector<MapPoint> points;
    // The pass map has to be built before its grid is read. This scan starts from nothing and
    // leaves no state in a DiscoveryList.
    BuildPassMap(player, PassMapUse::Openness);
    const PassGrid& costs = player.PassMap();
    const FogMap& fog = player.Fog();
    std::vector<int32_t> row;
    for (int32_t y = 0; y < costs.Height(); ++y) {
        row.clear();
        AppendRowPoints(costs, fog, y, 0, costs.Width() - 1, row);
        for (int32_t x : row)
            points.push_back({x, y});
    }
    return points;
}

void DiscoveryList::Rescan(const Player& player, int32_t y, int32_t left, int32_t right)
{
    const PassGrid& costs = player.PassMap();
    const FogMap& fog = player.Fog();
    m_scratch.clear();
    AppendRowPoints(costs, fog, y, left, right, m_scratch);
    std::vector<int32_t>& row = m_rows[static_cast<size_t>(y)];
    // The row is sorted, so two binary searches bound the old points of the range. With 3, 8, 12,
    // 20 and columns 8 to 15 they enclose 8 and 12; if the scan now finds only 9, the row becomes
    // 3, 9, 20.
    const auto from = std::lower_bound(row.begin(), row.end(), left);
    const auto to = std::upper_bound(from, row.end(), right);
    if (to - from == static_cast<std::ptrdiff_t>(m_scratch.size()) && std::equal(from, to, m_scratch.begin()))
        return;
    // Erasing invalidates from and to, so the insertion uses the returned position, which keeps
    // the row sorted.
    const auto at = row.erase(from, to);
    row.insert(at, m_scratch.begin(), m_scratch.end());
}

void DiscoveryList::Rebuild(const Player& player)
{
    m_width = player.PassMap().Width();
    m_height = player.PassMap().Height();
    m_rows.assign(static_cast<size_t>(std::max(m_height, 0)), {});
    const FogMap& fog = player.Fog();
    const bool covered = fog.Covers(m_width, m_height);
    for (int32_t y = 0; y < m_height; ++y) {
        // A point's cell is open, so not all unexplored: none lies beyond the columns ever explored.
        const FogMap::PointColumns explored = covered ? fog.ExploredCells(y) : FogMap::PointColumns{0, m_width - 1};
        // A row with no explored column has first beyond last and stays empty, as assigned above.
        if (explored.first <= explored.last)
            Rescan(player, y, explored.first, explored.last);
    }
}

const std::vector<MapPoint>& DiscoveryList::Points(Player& player)
{
    BuildPassMap(player, PassMapUse::Openness);
    const PassGrid& costs = player.PassMap();
    const MapChangeLog& refills = player.PassMapRefills();
    const MapChangeLog& fogChanges = player.Fog().UnexploredChanges();
    std::vector<MapCellRect> rects;
    const auto add = [&rects](const MapCellRect& r) { rects.push_back(r); };
    bool changed = true;
    // The tests run in order and stop at the first that calls for a rebuild. Rectangles gathered
    // by then go unused, because Rebuild covers the whole map.
    if (!m_valid || m_width != costs.Width() || m_height != costs.Height() ||
        !refills.ForEachSince(m_passRefills, add) || !fogChanges.ForEachSince(m_fogChanges, add)) {
        Rebuild(player);
    } else {
        changed = !rects.empty();
        for (const MapCellRect& r : rects) {
            // Rectangles include their right and bottom edges and are clipped to the map: on a map
            // 100 wide, -3 to 105 becomes 0 to 99. Overlapping ones do no harm, since a rescan
            // replaces its range.
            const int32_t left = std::max(r.left, 0);
            const int32_t right = std::min(r.right, m_width - 1);
            for (int32_t y = std::max(r.top, 0); y <= std::min(r.bottom, m_height - 1) && left <= right; ++y)
                Rescan(player, y, left, right);
        }
    }
    m_valid = true;
    // Both counts are stored after the rows are brought up to date, so the next call asks only for
    // later changes.
    m_passRefills = refills.Count();
    m_fogChanges = fogChanges.Count();
    if (changed) {
        m_points.clear();
        for (int32_t y = 0; y < m_height; ++y)
            for (int32_t x : m_rows[static_cast<size_t>(y)])
                m_points.push_back({x, y});
    }
    // The reference is to the list's own member, whose contents a later call may replace.
    return m_points;
}
