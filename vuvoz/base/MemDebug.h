#pragma once

// MemDbg: the library's allocation tracker (unit duv.memdbg). It wraps each block in a header that
// records where it was asked for, keeps a list of live blocks and counts allocations by size class.
// The game's own allocations go straight to the platform allocator; the tracker is a debugging aid
// for code that asks for it.
//
// Freeing is checked: a pointer that is not a live block of the tracker (freed twice, or never from
// it) is refused and counted, and nothing is read through it. Under AddressSanitizer the headers are
// poisoned while the block is live, so a write below a block is caught where it happens; the blocks
// themselves come from the ordinary allocator, so ASan sees overruns past the end as usual.

#include <cstddef>
#include <cstdint>
#include <mutex>

struct MemDbgClassStats {
    uint64_t allocations = 0;  // in total
    uint64_t inUse = 0;
    uint64_t peak = 0;
};

struct MemDbgStats {
    uint64_t bytesTotal = 0;
    uint64_t bytesInUse = 0;
    uint64_t bytesPeak = 0;
    uint64_t allocations = 0;
    uint64_t blocksInUse = 0;
    uint64_t blocksPeak = 0;
    uint64_t rejectedFrees = 0;  // frees of pointers that were not live blocks
    // Class c (0-7) counts blocks of at most 8 << c bytes that fit no smaller class (class 7 ends at
    // 1,023); class 8 counts blocks of 1,024 bytes and more.
    MemDbgClassStats classes[9];
};

class MemDbg {
public:
    static constexpr uint32_t ClassCount = 9;
    static constexpr uint32_t Guard = 0xDEADBEEF;

    // The tracker, made on first use.
    static MemDbg& Instance();

    // Where the next allocation comes from (file text kept by pointer, so a literal).
    void SetOrigin(const char* file, int32_t line);
    // size usable bytes, aligned for any type; null when size is beyond what can be tracked.
    void* Alloc(size_t size, uint32_t tag = 0);
    // null is ignored. Anything that is not a live block of the tracker is refused: false.
    bool Free(void* p);
    static uint32_t SizeClass(size_t size);

    MemDbgStats Stats() const;
    // The live blocks, newest first, walking the list.
    uint32_t CountLiveBlocks() const;
    // What the header of a live block says; false for anything else.
    struct BlockInfo {
        const char* file = nullptr;
        int32_t line = -1;
        size_t size = 0;
        uint32_t tag = 0;
    };
    bool Describe(const void* p, BlockInfo& info) const;
    const char* Name() const { return "vuvoz\\duv.memdbg"; }

private:
    struct Header;

    MemDbg() = default;
    Header* FindLive(const void* p) const;  // with the lock held

    mutable std::mutex m_lock;
    MemDbgStats m_stats;
    const char* m_file = nullptr;
    int32_t m_line = -1;
    Header* m_head = nullptr;
};

// Registered by start-up before its first global is constructed, so it runs after their destructors.
// It only makes sure the tracker exists; it reports nothing.
void MemDbgExitHook();
