#include "vuvoz/base/SlotPool.h"

#include "vuvoz/base/GridCells.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_SLOT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_SLOT_POOL_ASAN 1
#endif
#endif

#if defined(ZV_SLOT_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

struct SlotPool::Block {
    bool fromHeap = true;
    Block* prev = nullptr;
    Block* next = nullptr;
    FreeSlot* freeSlots = nullptr;  // slots given back, taken again first
    size_t used = 0;  // slots handed out now
    size_t carved = 0;  // slots handed out at least once, from the block's start
};

namespace {

// The room of a block's head, before its first slot.
constexpr size_t HeadBytes = 64;

void Poison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes)
{
#if defined(ZV_SLOT_POOL_ASAN)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes)
{
#if defined(ZV_SLOT_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

// Only the sanitizer keeps the knowledge: a slot poisoned as it comes back was back already.
bool AlreadyGiven([[maybe_unused]] void* slot)
{
#if defined(ZV_SLOT_POOL_ASAN)
    return __asan_address_is_poisoned(slot) != 0;
#else
    return false;
#endif
}

uint8_t* SlotsOf(void* block)
{
    return static_cast<uint8_t*>(block) + HeadBytes;
}

}  // namespace

SlotPool::SlotPool(size_t slotBytes)
    : m_slotBytes(((slotBytes < sizeof(FreeSlot) ? sizeof(FreeSlot) : slotBytes) + SlotAlignment - 1) / SlotAlignment *
                  SlotAlignment),
      m_slotsPerBlock(m_slotBytes <= BlockBytes - HeadBytes ? (BlockBytes - HeadBytes) / m_slotBytes : 0)
{
    static_assert(sizeof(Block) <= HeadBytes, "a block's head fits before its first slot");
}

SlotPool::~SlotPool()
{
    for (Block* list : {m_open, m_full})
        while (list) {
            Block* next = list->next;
            if (list->fromHeap) {
                Unpoison(list, BlockBytes);
                std::free(list);
            }
            list = next;
        }
    for (const Chunk& chunk : m_chunks) {
        Unpoison(chunk.memory, chunk.mappedBytes);
        FreeGridCells({chunk.memory, chunk.mappedBytes});
    }
}

size_t SlotPool::SlotsInUse() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

size_t SlotPool::BlocksHeld() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocks;
}

void SlotPool::Unlink(Block*& list, Block& block)
{
    if (block.prev)
        block.prev->next = block.next;
    else
        list = block.next;
    if (block.next)
        block.next->prev = block.prev;
    block.prev = nullptr;
    block.next = nullptr;
}

void SlotPool::LinkFirst(Block*& list, Block& block)
{
    block.prev = nullptr;
    block.next = list;
    if (list)
        list->prev = &block;
    list = &block;
}

void SlotPool::ExpectBurst(size_t slots)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Each announcement replaces the last: a small one ends a burst.
    m_burstBlocks = m_slotsPerBlock != 0 && slots >= BurstBytes / m_slotBytes ? slots / m_slotsPerBlock + 1 : 0;
}

// A block's memory: from the heap, but in a burst a chunk's block that came back, else the next block of
// the last chunk, a new chunk mapped when it has none left.
void* SlotPool::BlockMemory(bool& fromHeap)
{
    fromHeap = m_burstBlocks == 0;
    if (fromHeap)
        return std::aligned_alloc(BlockBytes, BlockBytes);
    --m_burstBlocks;
    if (void* const memory = ChunkBlock())
        return memory;
    fromHeap = true;
    return std::aligned_alloc(BlockBytes, BlockBytes);
}

void* SlotPool::ChunkBlock()
{
    if (!m_chunkBlocks.empty()) {
        void* const memory = m_chunkBlocks.back();
        m_chunkBlocks.pop_back();
        return memory;
    }
    if ((m_chunks.empty() || m_chunkCarved == m_chunks.back().mappedBytes / BlockBytes) && !NewChunk())
        return nullptr;
    return static_cast<uint8_t*>(m_chunks.back().memory) + m_chunkCarved++ * BlockBytes;
}

// The next chunk: spare room on a huge page already mapped, else a chunk of its own.
bool SlotPool::NewChunk()
{
    if (m_chunks.size() == m_chunks.capacity())
        m_chunks.reserve(m_chunks.size() * 2 + 4);
    GridCellsBlock chunk = TakeSpareHugePageRoom(ChunkBytes, BlockBytes);
    if (!chunk.cells)
        chunk = AllocateZeroedOnWholeHugePages(ChunkBytes);
    // Blocks are found from their slots' addresses: a chunk must start on a block's boundary and hold
    // whole blocks, and a heap block is not freed as a mapping is.
    if (!chunk.cells || chunk.mappedBytes < BlockBytes || chunk.mappedBytes % BlockBytes != 0 ||
        reinterpret_cast<uintptr_t>(chunk.cells) % BlockBytes != 0) {
        if (chunk.cells)
            FreeGridCells(chunk);
        return false;
    }
    // A block that comes back is listed without allocating.
    m_chunkBlocksHeld += chunk.mappedBytes / BlockBytes;
    m_chunkBlocks.reserve(m_chunkBlocksHeld);
    Poison(chunk.cells, chunk.mappedBytes);
    m_chunks.push_back({chunk.cells, chunk.mappedBytes});
    m_chunkCarved = 0;
    return true;
}

SlotPool::Block* SlotPool::NewBlock()
{
    bool fromHeap = true;
    void* const memory = BlockMemory(fromHeap);
    if (!memory)
        return nullptr;
    Unpoison(memory, sizeof(Block));
    Block* const block = new (memory) Block();
    block->fromHeap = fromHeap;
    Poison(SlotsOf(block), BlockBytes - HeadBytes);
    ++m_blocks;
    return block;
}

void SlotPool::ReleaseBlock(Block* block)
{
    --m_blocks;
    if (block->fromHeap) {
        Unpoison(block, BlockBytes);
        std::free(block);
        return;
    }
    Poison(block, BlockBytes);
    m_chunkBlocks.push_back(block);
}

void* SlotPool::TakeFrom(Block& block)
{
    void* slot = nullptr;
    if (block.freeSlots) {
        Unpoison(block.freeSlots, m_slotBytes);
        slot = block.freeSlots;
        block.freeSlots = block.freeSlots->next;
    } else {
        slot = SlotsOf(&block) + block.carved * m_slotBytes;
        ++block.carved;
        Unpoison(slot, m_slotBytes);
    }
    ++block.used;
    ++m_inUse;
    if (block.used == m_slotsPerBlock) {
        Unlink(m_open, block);
        LinkFirst(m_full, block);
    }
    return slot;
}

void* SlotPool::Take()
{
    if (m_slotsPerBlock == 0)
        return nullptr;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open) {
        Block* const block = NewBlock();
        if (!block)
            return nullptr;
        LinkFirst(m_open, *block);
    }
    return TakeFrom(*m_open);
}

void SlotPool::Give(void* slot)
{
    if (!slot)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (AlreadyGiven(slot)) {
        std::fprintf(stderr, "SlotPool: a slot given back twice (%p)\n", slot);
        std::abort();
    }
    auto* const block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t{BlockBytes - 1});
    if (block->used == m_slotsPerBlock) {
        Unlink(m_full, *block);
        LinkFirst(m_open, *block);
    }
    auto* const given = static_cast<FreeSlot*>(slot);
    given->next = block->freeSlots;
    block->freeSlots = given;
    Poison(slot, m_slotBytes);
    --block->used;
    --m_inUse;
    // An empty block goes back to the heap unless it is the only one left to hand slots from.
    if (block->used == 0 && (block->prev || block->next)) {
        Unlink(m_open, *block);
        ReleaseBlock(block);
    }
}
