#include "vuvoz/base/GridCells.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)

// The spare room past blocks of AllocateZeroedOnWholeHugePages: [start, end) not lent yet, past the
// block that starts at owner. Few blocks are ever that large at once (a map's object grid); a block
// that finds no free record keeps its whole mapping.
struct SpareRoom {
    uintptr_t owner = 0;
    uintptr_t start = 0;
    uintptr_t end = 0;
};
constexpr size_t SpareRoomRecords = 8;
constinit std::mutex g_spareLock;
SpareRoom g_spareRooms[SpareRoomRecords];

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

void* MapPages(size_t bytes)
{
    void* const mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

// A mapping of `bytes` (whole small pages) that starts on a huge page's boundary, or null. Mapped with
// one huge page to spare, then trimmed at both ends.
void* MapOnHugeBoundary(size_t bytes)
{
    const size_t reserved = bytes + HugePageBytes;
    void* const mapped = MapPages(reserved);
    if (!mapped)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, HugePageBytes);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const uintptr_t end = start + reserved;
    if (end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    return reinterpret_cast<void*>(aligned);
}

// Keeps [cells + own, cells + length) as spare room past the block at cells; false when every record is
// in use.
bool KeepSpareRoom(void* cells, size_t own, size_t length)
{
    const auto owner = reinterpret_cast<uintptr_t>(cells);
    const std::lock_guard<std::mutex> lock(g_spareLock);
    for (SpareRoom& room : g_spareRooms)
        if (room.owner == 0) {
            room = SpareRoom{owner, owner + own, owner + length};
            return true;
        }
    return false;
}

// The record of the spare room past the block at cells, or null; asked with g_spareLock held.
SpareRoom* SpareRoomOf(const void* cells)
{
    const auto owner = reinterpret_cast<uintptr_t>(cells);
    for (SpareRoom& room : g_spareRooms)
        if (room.owner == owner)
            return &room;
    return nullptr;
}

// The spare room past the block at cells that is not lent, given back with the block.
void ReleaseSpareRoom(void* cells)
{
    const std::lock_guard<std::mutex> lock(g_spareLock);
    if (SpareRoom* const room = SpareRoomOf(cells)) {
        munmap(reinterpret_cast<void*>(room->start), room->end - room->start);
        *room = SpareRoom{};
    }
}

#endif

GridCellsBlock FromHeap(size_t bytes, bool zeroed)
{
    return {zeroed ? std::calloc(bytes, 1) : std::malloc(bytes), 0};
}

}  // namespace

GridCellsBlock AllocateGridCells(size_t bytes, bool zeroed, bool hugePages)
{
#if defined(__linux__)
    const bool huge = hugePages && bytes >= HugePageBytes;
    if (huge || (zeroed && bytes >= MappedZeroBytes)) {
        const size_t length = RoundUp(bytes, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
        if (void* cells = huge ? MapOnHugeBoundary(length) : MapPages(length)) {
            // Refused advice leaves small pages, which serve as well.
            if (huge)
                madvise(cells, length / HugePageBytes * HugePageBytes, MADV_HUGEPAGE);
            return {cells, length};
        }
    }
#else
    (void)hugePages;
#endif
    return FromHeap(bytes, zeroed);
}

GridCellsBlock AllocateZeroedOnWholeHugePages(size_t bytes)
{
#if defined(__linux__)
    if (bytes >= HugePageBytes / 2) {
        const size_t length = RoundUp(bytes, HugePageBytes);
        if (void* cells = MapOnHugeBoundary(length)) {
            madvise(cells, length, MADV_HUGEPAGE);
            const size_t own = RoundUp(bytes, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
            return {cells, own < length && KeepSpareRoom(cells, own, length) ? own : length};
        }
    }
#endif
    return AllocateGridCells(bytes, true, false);
}

GridCellsBlock TakeSpareHugePageRoom(size_t most, size_t unit)
{
#if defined(__linux__)
    if (unit == 0 || (unit & (unit - 1)) != 0 || unit % static_cast<size_t>(sysconf(_SC_PAGESIZE)) != 0)
        return {};
    const std::lock_guard<std::mutex> lock(g_spareLock);
    SpareRoom* best = nullptr;
    size_t bestUnits = 0;
    for (SpareRoom& room : g_spareRooms) {
        const uintptr_t first = RoundUp(room.start, unit);
        const size_t units = room.owner != 0 && first < room.end ? (room.end - first) / unit : 0;
        if (units > bestUnits) {
            best = &room;
            bestUnits = units;
        }
    }
    bestUnits = bestUnits < most / unit ? bestUnits : most / unit;
    if (bestUnits == 0)
        return {};
    const uintptr_t first = RoundUp(best->start, unit);
    // The few bytes before the first whole unit are of no use to anyone: they go back now.
    if (first > best->start)
        munmap(reinterpret_cast<void*>(best->start), first - best->start);
    best->start = first + bestUnits * unit;
    if (best->start == best->end)
        *best = SpareRoom{};
    return {reinterpret_cast<void*>(first), bestUnits * unit};
#else
    (void)most;
    (void)unit;
    return {};
#endif
}

void FreeGridCells(const GridCellsBlock& block)
{
#if defined(__linux__)
    if (block.mappedBytes != 0) {
        // The spare room first: once the block is unmapped, its address may be mapped again at once.
        ReleaseSpareRoom(block.cells);
        munmap(block.cells, block.mappedBytes);
        return;
    }
#endif
    std::free(block.cells);
}

size_t TouchPagesAhead(unsigned char* room, size_t from, size_t end, size_t pages)
{
    if (room == nullptr)
        return from;
    // Adding nothing is one write of the byte as it stands: a single fault, where a read and a write back
    // would fault twice (the system's zero page first, then the page's own). The nothing is read as a
    // volatile so that no compiler turns an addition it can see is of 0 into a mere read.
    volatile unsigned char nothing = 0;
    const unsigned char added = nothing;
    size_t at = from;
    for (size_t touched = 0; touched < pages && at < end; ++touched) {
        std::atomic_ref<unsigned char>(room[at]).fetch_add(added, std::memory_order_relaxed);
        at += SmallPageBytes - reinterpret_cast<uintptr_t>(room + at) % SmallPageBytes;
    }
    return at < end ? at : end;
}

bool TouchMappedCellsAhead(void* cells, size_t mappedBytes, size_t& at, size_t pages)
{
    if (cells == nullptr || mappedBytes == 0 || pages == 0)
        return false;
    auto* const room = static_cast<unsigned char*>(cells);
    size_t end = mappedBytes;
    size_t spareStart = mappedBytes;
#if defined(__linux__)
    // Under the lock: the room not lent cannot be lent while it is touched.
    const std::lock_guard<std::mutex> lock(g_spareLock);
    if (const SpareRoom* const spare = SpareRoomOf(cells)) {
        spareStart = spare->start - spare->owner;
        end = spare->end - spare->owner;
    }
#endif
    if (at >= end)
        return false;
    size_t left = pages;
    if (at < mappedBytes) {
        const size_t from = at;
        at = TouchPagesAhead(room, at, mappedBytes, left);
        const size_t touched = (at - from + SmallPageBytes - 1) / SmallPageBytes;
        left = touched < left ? left - touched : 0;
    }
    // What lies between the block's own pages and its spare room was lent.
    if (at >= mappedBytes && at < spareStart)
        at = spareStart;
    if (left != 0 && at < end)
        at = TouchPagesAhead(room, at, end, left);
    return true;
}
