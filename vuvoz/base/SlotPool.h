#pragma once

// SlotPool: equal slots for many small objects of one kind, carved from blocks of BlockBytes instead of
// one heap allocation each. A block is aligned to its own size, so a slot finds its block from its
// address alone. A block hands out its slots from its start as they are first asked for (a new block is
// touched no further than it is used); a slot given back goes to its block's list of free slots, taken
// again before any slot never used. A block whose every slot has come back returns to the heap, but for
// the last one the pool holds, kept for the next object.
//
// Slots are aligned to SlotAlignment. Safe to use from several threads. Under AddressSanitizer a slot
// that is not handed out is poisoned, so a use after Give is reported as for the heap's own blocks, and
// a second Give of one slot stops the program with a message.

#include <cstddef>
#include <mutex>

class SlotPool {
public:
    static constexpr size_t BlockBytes = size_t{16} << 10;
    static constexpr size_t SlotAlignment = alignof(void*);

    // Slots of slotBytes rounded up to SlotAlignment; a pool of slots larger than a block less its head
    // hands out none.
    explicit SlotPool(size_t slotBytes);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    // The blocks still held are given back: the pool must outlive every slot it handed out.
    ~SlotPool();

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
};
