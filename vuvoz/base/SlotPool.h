#pragma once

// SlotPool: equal slots for many small objects of one kind, carved from blocks of BlockBytes instead of
// one heap allocation each. A block is aligned to its own size, so a slot finds its block from its
// address alone. A block hands out its slots from its start as they are first asked for (a new block is
// touched no further than it is used); a slot given back goes to its block's list of free slots, taken
// again before any slot never used. A block whose every slot has come back returns to the heap, but for
// the last one the pool holds, kept for the next object.
//
// Blocks come from the heap, but while a burst announced by ExpectBurst lasts (thousands of objects at
// once): its blocks are carved from chunks on huge pages, so that its slots fault in once every 2 MB
// rather than every 4 KB. A chunk is spare room on a huge page that another block already faults in
// (TakeSpareHugePageRoom: the rest of a map's object grid's last huge page), else ChunkBytes mapped on
// huge pages of its own. A chunk's blocks that come back serve the next bursts, and the chunks are given
// back when the pool ends.
//
// Slots are aligned to SlotAlignment. Safe to use from several threads. Under AddressSanitizer a slot
// that is not handed out is poisoned, so a use after Give is reported as for the heap's own blocks, and
// a second Give of one slot stops the program with a message.

#include <cstddef>
#include <mutex>
#include <vector>

class SlotPool {
public:
    static constexpr size_t BlockBytes = size_t{16} << 10;
    static constexpr size_t SlotAlignment = alignof(void*);
    // The least burst that takes chunks: a quarter of one.
    static constexpr size_t BurstBytes = size_t{512} << 10;
    static constexpr size_t ChunkBytes = size_t{2} << 20;

    // Slots of slotBytes rounded up to SlotAlignment; a pool of slots larger than a block less its head
    // hands out none.
    explicit SlotPool(size_t slotBytes);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    // The blocks still held are given back: the pool must outlive every slot it handed out.
    ~SlotPool();

    // About `slots` slots are about to be taken at once: from BurstBytes of them on, the blocks they need
    // come from chunks. It replaces the last announcement: a smaller one (0) ends a burst.
    void ExpectBurst(size_t slots);
    // An uncleared slot; null when no block can be had.
    void* Take();
    // A slot this pool handed out, back to it. Null is ignored.
    void Give(void* slot);

    size_t SlotBytes() const { return m_slotBytes; }
    size_t SlotsPerBlock() const { return m_slotsPerBlock; }
    // Slots handed out and not given back, and the blocks held for them.
    size_t SlotsInUse() const;
    size_t BlocksHeld() const;

private:
    struct Block;
    struct FreeSlot {
        FreeSlot* next;
    };

    Block* NewBlock();
    void* BlockMemory(bool& fromHeap);
    void* ChunkBlock();
    bool NewChunk();
    void ReleaseBlock(Block* block);
    void* TakeFrom(Block& block);
    static void Unlink(Block*& list, Block& block);
    static void LinkFirst(Block*& list, Block& block);

    size_t m_slotBytes;
    size_t m_slotsPerBlock;
    mutable std::mutex m_mutex;
    Block* m_open = nullptr;  // blocks with a slot to hand out, the first used first
    Block* m_full = nullptr;  // blocks whose every slot is out
    size_t m_inUse = 0;
    size_t m_blocks = 0;
    size_t m_burstBlocks = 0;  // blocks still to come from chunks for the burst announced
    struct Chunk {
        void* memory;
        size_t mappedBytes;
    };
    std::vector<Chunk> m_chunks;  // mapped, each a whole number of blocks
    std::vector<void*> m_chunkBlocks;  // blocks of the chunks not in use, taken first
    size_t m_chunkBlocksHeld = 0;  // blocks of every chunk
    size_t m_chunkCarved = 0;  // blocks carved from the last chunk
};
