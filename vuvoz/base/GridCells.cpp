#include "vuvoz/base/GridCells.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)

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
            return {cells, length};
        }
    }
#endif
    return AllocateGridCells(bytes, true, false);
}

void FreeGridCells(const GridCellsBlock& block)
{
#if defined(__linux__)
    if (block.mappedBytes != 0) {
        munmap(block.cells, block.mappedBytes);
        return;
    }
#endif
    std::free(block.cells);
}
