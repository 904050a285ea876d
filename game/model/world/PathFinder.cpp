#include "game/model/world/PathFinder.h"

#include "device/Debug.h"

#include <algorithm>
#include <new>

PathFinder::PathFinder(int32_t width, int32_t height, const uint8_t* stepCosts)
{
    if (width <= 0 || height <= 0 || !stepCosts)
        return;
    const int64_t count = int64_t{width} * int64_t{height};
    if (count > ByteGrid::MaxCells)
        return;
    m_cells.reset(new (std::nothrow) CellRecord[static_cast<size_t>(count)]);
    if (!m_cells)
        return;
    m_width = width;
    m_height = height;
    m_costs = stepCosts;
}

PathFinder::PathFinder(const ByteGrid& passMap) : PathFinder(passMap.Width(), passMap.Height(), passMap.Cells())
{
}

void PathFinder::FreeScratch()
{
    std::vector<uint32_t>().swap(m_nodes);
    std::vector<HeapEntry>().swap(m_heap);
}

uint32_t PathFinder::Heuristic(Point a, Point b)
{
    const int64_t dx = a.x > b.x ? int64_t{a.x} - b.x : int64_t{b.x} - a.x;
    const int64_t dy = a.y > b.y ? int64_t{a.y} - b.y : int64_t{b.y} - a.y;
    return static_cast<uint32_t>(5 * (dx + dy) - 3 * std::min(dx, dy));
}

uint32_t PathFinder::StepCost(uint8_t costByte, int d)
{
    if (costByte >= 128)
        return 0;
    return (uint32_t{costByte} * PathDirections[d & 7].multiplier) >> 1;
}

uint8_t PathFinder::BorderMask(int32_t x, int32_t y, int32_t width, int32_t height)
{
    uint8_t mask = 0;
    if (y <= 0)
        mask |= 0x07;  // 0, 1, 2
    if (y >= height - 1)
        mask |= 0x70;  // 4, 5, 6
    if (x <= 0)
        mask |= 0xC1;  // 0, 6, 7
    if (x >= width - 1)
        mask |= 0x1C;  // 2, 3, 4
    return mask;
}

PathFinder::CellRecord& PathFinder::Touch(uint32_t index)
{
    CellRecord& cell = m_cells[index];
    if (cell.generation != m_generation) {
        cell.generation = m_generation;
        cell.cost = 0;
        cell.heapPosition = 0;
        cell.state = StateNew;
        cell.direction = 0;
        cell.blocked = 0;
        ++m_touched;
    }
    return cell;
}

bool PathFinder::Neighbour(uint32_t index, int d, uint32_t& out) const
{
    const int32_t x = static_cast<int32_t>(index % static_cast<uint32_t>(m_width)) + PathDirections[d].dx;
    const int32_t y = static_cast<int32_t>(index / static_cast<uint32_t>(m_width)) + PathDirections[d].dy;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    out = static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
    return true;
}

void PathFinder::Place(uint32_t position, const HeapEntry& entry)
{
    m_heap[position] = entry;
    m_cells[entry.cell].heapPosition = position;
}

void PathFinder::SiftUp(uint32_t position)
{
    const HeapEntry entry = m_heap[position];
    while (position > 1 && entry < m_heap[position / 2]) {
        Place(position, m_heap[position / 2]);
        position /= 2;
    }
    Place(position, entry);
}

void PathFinder::Push(const HeapEntry& entry)
{
    m_heap.push_back(entry);
    SiftUp(static_cast<uint32_t>(m_heap.size() - 1));
}

void PathFinder::PopTop()
{
    const uint32_t last = static_cast<uint32_t>(m_heap.size() - 1);
    const HeapEntry moved = m_heap[last];
    m_heap.pop_back();
    const uint32_t count = last - 1;
    if (count == 0)
        return;
    uint32_t position = 1;
    for (;;) {
        uint32_t child = position * 2;
        if (child > count)
            break;
        // The right child when the left one is not smaller than it (and it exists); chosen without a
        // branch, which the search could not predict.
        if (child + 1 <= count)
            child += m_heap[child].key < m_heap[child + 1].key ? 0 : 1;
        if (!(m_heap[child] < moved))
            break;
        Place(position, m_heap[child]);
        position = child;
    }
    Place(position, moved);
}

void PathFinder::SetApproachMasks(uint32_t start, uint32_t goal, uint8_t startExitMask, uint8_t goalEntryMask)
{
    Touch(start).blocked |= static_cast<uint8_t>(~startExitMask);
    const int32_t gx = static_cast<int32_t>(goal % static_cast<uint32_t>(m_width));
    const int32_t gy = static_cast<int32_t>(goal / static_cast<uint32_t>(m_width));
    const uint8_t goalBlocked = static_cast<uint8_t>(BorderMask(gx, gy, m_width, m_height) | Touch(goal).blocked);
    for (int d = 0; d < 8; ++d) {
        if (goalBlocked & (1u << d))
            continue;
        const int reverse = ReversePathDirection(d);
        uint32_t neighbour = 0;
        if ((goalEntryMask & (1u << reverse)) == 0 && Neighbour(goal, d, neighbour))
            Touch(neighbour).blocked |= static_cast<uint8_t>(1u << reverse);
    }
}

int PathFinder::FindPath(Point start, Point goal, Path& path, uint8_t startExitMask, uint8_t goalEntryMask)
{
    if (!m_cells || start.x < 0 || start.y < 0 || start.x >= m_width || start.y >= m_height || goal.x < 0 ||
        goal.y < 0 || goal.x >= m_width || goal.y >= m_height)
        return -1;

    // A new search number makes every record of earlier searches count as new. When the number wraps,
    // the records are cleared once so that no stale record can pass for a current one.
    if (++m_generation == 0) {
        const int64_t count = int64_t{m_width} * m_height;
        for (int64_t i = 0; i < count; ++i)
            m_cells[static_cast<size_t>(i)].generation = 0;
        m_generation = 1;
    }
    m_touched = 0;

    const uint32_t width = static_cast<uint32_t>(m_width);
    const uint32_t startIndex = static_cast<uint32_t>(start.y) * width + static_cast<uint32_t>(start.x);
    const uint32_t goalIndex = static_cast<uint32_t>(goal.y) * width + static_cast<uint32_t>(goal.x);

    m_nodes.clear();
    m_heap.clear();
    m_nodes.push_back(0);  // slot 0 is never used
    m_nodes.push_back(startIndex);
    m_heap.push_back(HeapEntry{0, 0});
    CellRecord& first = Touch(startIndex);
    first.state = StateOpen;
    first.cost = 0;
    Push(HeapEntry{HeapEntry::Key(Heuristic(start, goal), 1), startIndex});
    SetApproachMasks(startIndex, goalIndex, startExitMask, goalEntryMask);

    // What a step in each direction adds to a cell index (the border mask keeps every step on the map).
    uint32_t offsets[8];
    for (int d = 0; d < 8; ++d)
        offsets[d] = static_cast<uint32_t>(PathDirections[d].dy * m_width + PathDirections[d].dx);

    bool reached = false;
    while (m_heap.size() > 1) {
        const HeapEntry top = m_heap[1];
        const uint32_t t = top.cell;
        if (t == goalIndex) {
            reached = true;
            break;
        }
        CellRecord& current = m_cells[t];
        current.state = StateClosed;
        PopTop();
        const uint32_t u = current.cost;
        if (u > m_costLimit)
            continue;

        const int32_t tx = static_cast<int32_t>(t % width);
        const int32_t ty = static_cast<int32_t>(t / width);
        const uint8_t blocked = static_cast<uint8_t>(current.blocked | BorderMask(tx, ty, m_width, m_height));
        bool pending = false;
        for (int d = 0; d < 8; ++d) {
            if (blocked & (1u << d))
                continue;
            const uint32_t c = t + offsets[d];
            const uint8_t costByte = m_costs[c];
            if (costByte >= 128)
                continue;
            CellRecord& next = Touch(c);
            if (next.state == StateClosed)
                continue;
            const uint32_t b = u + StepCost(costByte, d);
            if (next.state == StateNew) {
                next.state = StateOpen;
                next.direction = static_cast<uint8_t>(d);
                next.cost = b;
                const uint32_t slot = static_cast<uint32_t>(m_nodes.size());
                m_nodes.push_back(c);
                const uint32_t f = b + Heuristic(Point{tx + PathDirections[d].dx, ty + PathDirections[d].dy}, goal);
                Push(HeapEntry{HeapEntry::Key(f, slot), c});
                pending = true;
            } else if (b < next.cost) {
                HeapEntry& entry = m_heap[next.heapPosition];
                entry.key -= uint64_t{next.cost - b} << 32;
                next.direction = static_cast<uint8_t>(d);
                next.cost = b;
                SiftUp(next.heapPosition);
                pending = false;
            }
        }
        // The node pushed last takes the closed node's slot, which keeps the slots compact.
        if (pending) {
            const uint32_t last = static_cast<uint32_t>(m_nodes.size() - 1);
            const uint32_t moved = m_nodes[last];
            m_nodes[top.Slot()] = moved;
            HeapEntry& entry = m_heap[m_cells[moved].heapPosition];
            entry.key = HeapEntry::Key(entry.F(), top.Slot());
            m_nodes.pop_back();
        }
    }

    if (!reached)
        return -1;
    const uint32_t goalCost = m_cells[goalIndex].cost;
    if (m_costLimit != NoCostLimit && goalCost >= m_costLimit)
        return -1;

    // Back from the goal to the start, twice: once to count the steps, once to write them from the last
    // into room made for them before whatever the path already holds.
    size_t count = 0;
    for (int32_t x = goal.x, y = goal.y; x != start.x || y != start.y; ++count) {
        const int d = m_cells[static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x)].direction;
        x -= PathDirections[d].dx;
        y -= PathDirections[d].dy;
    }
    path.steps.insert(path.steps.begin(), count, PathStep{});
    int32_t x = goal.x;
    int32_t y = goal.y;
    for (size_t i = count; i-- > 0;) {
        const uint32_t l = static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x);
        const int d = m_cells[l].direction;
        path.steps[i] = PathStep{x, y, static_cast<int32_t>(StepCost(m_costs[l], d)), StepKind::Move};
        x -= PathDirections[d].dx;
        y -= PathDirections[d].dy;
    }
    return 1;
}

String PathFinder::DescribePath(const Path& path)
{
    String text = String::Format(u"Dumping path (%d,%d):\n", path.origin.x, path.origin.y);
    for (const PathStep& step : path.steps)
        text.AppendFormat(u"--- Step (%d,%d) : %d [%d]\n", step.x, step.y, step.cost, static_cast<int32_t>(step.kind));
    text.Append(u"End of Dumping path.\n");
    return text;
}

void PathFinder::DumpPath(const Path& path)
{
    const String text = DescribePath(path);
    device::DebugOutput(text.Chars());
}
