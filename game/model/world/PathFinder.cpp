#include "game/model/world/PathFinder.h"

#include "device/Debug.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

PathFinder::PathFinder(int32_t width, int32_t height, const uint8_t* stepCosts)
{
    if (width <= 0 || height <= 0 || !stepCosts)
        return;
    const int64_t count = int64_t{width} * int64_t{height};
    if (count > ByteGrid::MaxCells)
        return;
    m_cells.reset(static_cast<uint32_t*>(std::calloc(static_cast<size_t>(count), sizeof(uint32_t))));
    // Only cells a search reaches are read, and it writes their direction first.
    m_directions.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count))));
    if (!m_cells || !m_directions) {
        m_cells.reset();
        m_directions.reset();
        return;
    }
    // Room in the slot bits for every slot a search can hand out (one a cell and the two first), the rest
    // of the word for the search number.
    m_slotBits = static_cast<uint32_t>(std::bit_width(static_cast<uint64_t>(count) + 1));
    m_slotMask = (uint32_t{1} << m_slotBits) - 1;
    m_lastGeneration = UINT32_MAX >> m_slotBits;
    m_width = width;
    m_height = height;
    m_costs = stepCosts;
}

PathFinder::PathFinder(const ByteGrid& passMap) : PathFinder(passMap.Width(), passMap.Height(), passMap.Cells())
{ }

void PathFinder::FreeMemory::operator()(void* block) const
{
    std::free(block);
}

bool PathFinder::UseCosts(const ByteGrid& passMap)
{
    if (!m_cells || passMap.Width() != m_width || passMap.Height() != m_height || !passMap.Cells())
        return false;
    m_costs = passMap.Cells();
    return true;
}

void PathFinder::FreeScratch()
{
    std::vector<NodeSlot>().swap(m_nodes);
    std::vector<uint64_t>().swap(m_heap);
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

uint32_t& PathFinder::Touch(uint32_t index)
{
    uint32_t& cell = m_cells[index];
    if (cell >> m_slotBits != m_generation) {
        cell = m_generation << m_slotBits | UnreachedSlot;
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

namespace {

// The open list on the finder's storage, held in locals for the length of one search so that the heap
// and slot pointers stay in registers. A minimum heap from position 1; every move writes the entry's new
// position into its slot, which the low half of the key names.
template <typename Slot>
struct OpenList {
    uint64_t* keys;
    Slot* slots;
    uint32_t count;

    static uint64_t Key(uint32_t f, uint32_t slot) { return uint64_t{f} << 32 | slot; }
    static uint32_t SlotOf(uint64_t key) { return static_cast<uint32_t>(key); }

    void Place(uint32_t position, uint64_t key)
    {
        keys[position] = key;
        slots[SlotOf(key)].heapPosition = position;
    }

    void SiftUp(uint32_t position)
    {
        const uint64_t key = keys[position];
        while (position > 1 && key < keys[position / 2]) {
            Place(position, keys[position / 2]);
            position /= 2;
        }
        Place(position, key);
    }

    void PopTop()
    {
        const uint64_t moved = keys[count];
        if (--count == 0)
            return;
        // The moved entry still stands just past the end, so a last left child is compared with it as its
        // right sibling: when the moved entry is the smaller, it is chosen and then stays put, as it would
        // with no sibling at all.
        uint32_t position = 1;
        for (;;) {
            uint32_t child = position * 2;
            if (child > count)
                break;
            // The right child when the left one is not smaller than it; chosen without a branch, which the
            // search could not predict.
            child += keys[child] < keys[child + 1] ? 0 : 1;
            if (!(keys[child] < moved))
                break;
            Place(position, keys[child]);
            position = child;
        }
        Place(position, moved);
    }
};

}  // namespace

uint32_t PathFinder::GrowScratch(size_t needed)
{
    // Doubling, up to what a search can hold: one slot and one open entry per cell, and the two first of
    // each, never a node's. The open list and the slots stay the same size and are kept for the next search.
    const size_t most = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) + FirstNodeSlot;
    const size_t size = m_nodes.size();
    if (size < needed) {
        const size_t grown = std::max(std::min(needed, most), std::min(size * 2, most));
        m_nodes.resize(grown);
        m_heap.resize(grown);
    }
    return static_cast<uint32_t>(m_nodes.size());
}

// The start's exit mask closes directions of the first step, the goal's entry mask the sides of the last;
// the expansion reads both from the finder. The cells they close count as touched by the search.
void PathFinder::SetApproachMasks(uint32_t start, uint32_t goal, uint8_t startExitMask, uint8_t goalEntryMask)
{
    m_startBlocked = static_cast<uint8_t>(~startExitMask);
    m_goalEntries = goalEntryMask;
    Touch(start);
    Touch(goal);
    const int32_t gx = static_cast<int32_t>(goal % static_cast<uint32_t>(m_width));
    const int32_t gy = static_cast<int32_t>(goal / static_cast<uint32_t>(m_width));
    // A goal that is the start is reached before anything is expanded.
    const uint8_t goalBlocked =
        static_cast<uint8_t>(BorderMask(gx, gy, m_width, m_height) | (goal == start ? m_startBlocked : 0));
    for (int d = 0; d < 8; ++d) {
        if (goalBlocked & (1u << d))
            continue;
        uint32_t neighbour = 0;
        if ((goalEntryMask & (1u << ReversePathDirection(d))) == 0 && Neighbour(goal, d, neighbour))
            Touch(neighbour);
    }
}

void PathFinder::NewGeneration()
{
    // A new search number makes every record of earlier searches count as new. When the number wraps,
    // the records are cleared once so that no stale record can pass for a current one.
    if (++m_generation > m_lastGeneration) {
        const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
        std::fill(m_cells.get(), m_cells.get() + count, 0u);
        m_generation = 1;
    }
    m_touched = 0;
    ++m_searches;
}

void PathFinder::Seed(uint32_t startIndex, uint32_t goalIndex, Point start, Point goal, uint8_t startExitMask,
                      uint8_t goalEntryMask)
{
    GrowScratch(1024);
    m_nodes[ClosedSlot].cost = 0;
    m_nodes[UnreachedSlot].cost = NotReached;
    // The start takes the first node slot and is the open list's only entry.
    m_nodes[FirstNodeSlot] = NodeSlot{startIndex, 0, 0};
    SetApproachMasks(startIndex, goalIndex, startExitMask, goalEntryMask);
    m_cells[startIndex] = m_generation << m_slotBits | FirstNodeSlot;
    OpenList<NodeSlot> open{m_heap.data(), m_nodes.data(), 1};
    open.Place(1, OpenList<NodeSlot>::Key(Heuristic(start, goal), FirstNodeSlot));
}

bool PathFinder::Expand(uint32_t startIndex, uint32_t goalIndex, Point goal, const uint32_t* offsets)
{
    const uint32_t width = static_cast<uint32_t>(m_width);
    uint32_t room = static_cast<uint32_t>(m_nodes.size());
    uint32_t* const cells = m_cells.get();
    uint8_t* const directions = m_directions.get();
    const uint8_t* const costs = m_costs;
    const uint32_t slotBits = m_slotBits;
    const uint32_t slotMask = m_slotMask;
    const uint32_t stamp = m_generation << slotBits;
    const uint32_t costLimit = m_costLimit;
    const uint8_t startBlocked = m_startBlocked;
    const uint8_t goalEntries = m_goalEntries;
    OpenList<NodeSlot> open{m_heap.data(), m_nodes.data(), 1};
    uint32_t slotCount = FirstNodeSlot + 1;
    uint32_t touched = m_touched;

    bool reached = false;
    while (open.count > 0) {
        const uint32_t topSlot = OpenList<NodeSlot>::SlotOf(open.keys[1]);
        const uint32_t t = open.slots[topSlot].cell;
        if (t == goalIndex) {
            m_goalCost = open.slots[topSlot].cost;
            reached = true;
            break;
        }
        const uint32_t u = open.slots[topSlot].cost;
        cells[t] = stamp | ClosedSlot;
        open.PopTop();
        if (u > costLimit)
            continue;

        const int32_t tx = static_cast<int32_t>(t % width);
        const int32_t ty = static_cast<int32_t>(t / width);
        const uint8_t blocked =
            static_cast<uint8_t>(BorderMask(tx, ty, m_width, m_height) | (t == startIndex ? startBlocked : 0));
        // The cell pushed last while this node expands, if it is still the last thing done; kept here
        // so that the slot hand-over below reads no slot just written.
        bool pending = false;
        uint32_t pushed = 0;
        for (int d = 0; d < 8; ++d) {
            if (blocked & (1u << d))
                continue;
            const uint32_t c = t + offsets[d];
            const uint8_t costByte = costs[c];
            if (costByte >= 128 || (c == goalIndex && !(goalEntries & (1u << d))))
                continue;
            const uint32_t record = cells[c];
            // A record of an earlier search stands for a cell not reached yet.
            const bool stale = (record & ~slotMask) != stamp;
            const uint32_t known = stale ? NotReached : open.slots[record & slotMask].cost;
            const uint32_t b = u + StepCost(costByte, d);
            if (b >= known)
                continue;
            directions[c] = static_cast<uint8_t>(d);
            if (known != NotReached) {
                NodeSlot& node = open.slots[record & slotMask];
                open.keys[node.heapPosition] -= uint64_t{known - b} << 32;
                node.cost = b;
                open.SiftUp(node.heapPosition);
                pending = false;
                continue;
            }
            if (stale)
                ++touched;
            // Every open entry holds a slot of its own, so room for the next slot is room for its entry too.
            if (slotCount == room) {
                room = GrowScratch(size_t{slotCount} + 1);
                open.keys = m_heap.data();
                open.slots = m_nodes.data();
            }
            const uint32_t slot = slotCount++;
            cells[c] = stamp | slot;
            open.slots[slot].cell = c;
            open.slots[slot].cost = b;
            const uint32_t f = b + Heuristic(Point{tx + PathDirections[d].dx, ty + PathDirections[d].dy}, goal);
            open.keys[++open.count] = OpenList<NodeSlot>::Key(f, slot);
            open.SiftUp(open.count);
            pending = true;
            pushed = c;
        }
        // The node pushed last takes the closed node's slot, which keeps the slots compact. Its entry
        // keeps its place in the heap.
        if (pending) {
            const NodeSlot last = open.slots[--slotCount];
            open.slots[topSlot] = last;
            cells[pushed] = stamp | topSlot;
            uint64_t& key = open.keys[last.heapPosition];
            key = OpenList<NodeSlot>::Key(static_cast<uint32_t>(key >> 32), topSlot);
        }
    }
    m_touched = touched;
    return reached;
}

// Back from the goal to the start, twice: once to count the steps, once to write them from the last
// into room made for them before whatever the path already holds. A step back moves the cell index
// by the direction's offset, so neither walk multiplies.
void PathFinder::WalkBack(uint32_t startIndex, uint32_t goalIndex, Point goal, const uint32_t* offsets,
                          Path& path) const
{
    const uint8_t* const directions = m_directions.get();
    size_t count = 0;
    for (uint32_t l = goalIndex; l != startIndex; ++count)
        l -= offsets[directions[l]];
    path.steps.insert(path.steps.begin(), count, PathStep{});
    int32_t x = goal.x;
    int32_t y = goal.y;
    uint32_t l = goalIndex;
    for (size_t i = count; i-- > 0;) {
        const int d = directions[l];
        path.steps[i] = PathStep{x, y, static_cast<int32_t>(StepCost(m_costs[l], d)), StepKind::Move};
        x -= PathDirections[d].dx;
        y -= PathDirections[d].dy;
        l -= offsets[d];
    }
}

int PathFinder::FindPath(Point start, Point goal, Path& path, uint8_t startExitMask, uint8_t goalEntryMask)
{
    if (!m_cells || start.x < 0 || start.y < 0 || start.x >= m_width || start.y >= m_height || goal.x < 0 ||
        goal.y < 0 || goal.x >= m_width || goal.y >= m_height)
        return -1;
    NewGeneration();
    const uint32_t width = static_cast<uint32_t>(m_width);
    const uint32_t startIndex = static_cast<uint32_t>(start.y) * width + static_cast<uint32_t>(start.x);
    const uint32_t goalIndex = static_cast<uint32_t>(goal.y) * width + static_cast<uint32_t>(goal.x);
    Seed(startIndex, goalIndex, start, goal, startExitMask, goalEntryMask);

    // What a step in each direction adds to a cell index (the border mask keeps every step on the map).
    uint32_t offsets[8];
    for (int d = 0; d < 8; ++d)
        offsets[d] = static_cast<uint32_t>(PathDirections[d].dy * m_width + PathDirections[d].dx);
    if (!Expand(startIndex, goalIndex, goal, offsets))
        return -1;
    if (m_costLimit != NoCostLimit && m_goalCost >= m_costLimit)
        return -1;
    WalkBack(startIndex, goalIndex, goal, offsets, path);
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
