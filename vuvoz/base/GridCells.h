#pragma once

// The memory under a grid's cells. Small grids take theirs from the heap. A large grid asked for zero is
// mapped from the system, which gives it zero untouched: the heap's zeroed block would be cleared by
// hand, every page of it faulted in, while a map's fog and object grids are written only where something
// is seen or stands. A grid that is written whole as
// soon as it is made (a map's cells, read from its file) may ask for huge pages: a block of at least
// HugePageBytes is then mapped from the system on a HugePageBytes boundary and its whole huge pages are
// advised as such, so the first write faults once every 2 MB rather than every 4 KB. Only whole huge
// pages inside the block are advised: its tail keeps small pages, and the block takes no more memory
// than the heap's would. Where the system maps no such block the heap's is used; where it refuses the
// advice the block keeps small pages. Mapped memory is zero, as the heap's zeroed blocks are.

#include <cstddef>

inline constexpr size_t SmallPageBytes = size_t{4} << 10;
inline constexpr size_t HugePageBytes = size_t{2} << 20;
// The least zeroed block mapped rather than taken from the heap.
inline constexpr size_t MappedZeroBytes = size_t{256} << 10;

struct GridCellsBlock {
    void* cells = nullptr;
    // The length of the mapping, 0 for a block from the heap.
    size_t mappedBytes = 0;
};

// Null cells when the memory cannot be had. `zeroed` asks for every byte zero (a mapped block always is).
GridCellsBlock AllocateGridCells(size_t bytes, bool zeroed, bool hugePages);
// A zeroed block that will be written nearly everywhere: from half a huge page on, mapped on a huge
// page's boundary with its length rounded up to whole huge pages, every one advised; smaller ones as
// AllocateGridCells gives zeroed blocks. The block's own mapping ends at its last small page: the rest
// of its last huge page, which faults in with the block's first write and so is resident whether used
// or not, is kept as spare room for TakeSpareHugePageRoom to lend.
GridCellsBlock AllocateZeroedOnWholeHugePages(size_t bytes);
// A piece of the spare room past a block of AllocateZeroedOnWholeHugePages, for memory that would
// otherwise be mapped on huge pages of its own (a pool's chunks): a whole number of units (a power of
// two from a small page up), aligned to one, at most `most` bytes, taken from the spare room that holds
// the most; never written, so zero. {nullptr, 0} when no spare room holds a unit. The piece is its
// taker's from then on, freed with FreeGridCells, and may outlive the block it lay past.
GridCellsBlock TakeSpareHugePageRoom(size_t most, size_t unit);
// Memory that a coming step will write for the first time, faulted in ahead of it a few pages at a time
// in frames that wait for nothing, so that the step's own frame does not meet the faults: the pages of
// room[from, end) from `from` on, at most `pages` of them, each by writing one of its bytes back as it
// stands (what the memory holds is kept). The offset touched up to: `end` once every page is resident.
size_t TouchPagesAhead(unsigned char* room, size_t from, size_t end, size_t pages);
// A mapped block (`mappedBytes` its own mapping, as a GridCellsBlock gives it) faulted in ahead as a
// first write everywhere would fault it, where the system gives it small pages: its own pages from `at`
// on, then its spare room not lent (a block of AllocateZeroedOnWholeHugePages, whose huge page brings
// that room in with its first write), at most `pages` of them, each by TouchPagesAhead. A piece of the
// spare room that was lent is its taker's and is left alone. `at`, an offset from the cells, moves on;
// false when nothing was left to touch (a block from the heap never has any).
bool TouchMappedCellsAhead(void* cells, size_t mappedBytes, size_t& at, size_t pages);
// Gives a block back; for a block of AllocateZeroedOnWholeHugePages, the spare room not lent goes too.
void FreeGridCells(const GridCellsBlock& block);
