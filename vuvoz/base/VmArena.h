#pragma once

// VmArena: a bump allocator over a reserved range of address space. The range costs nothing until it
// is committed, which happens in 16 KB steps as the top moves up; Trim gives committed memory back.
// Sizes are counted in 32-bit words, addresses in bytes.

#include <cstddef>
#include <cstdint>

class VmArena {
public:
    static constexpr uintptr_t CommitStep = 0x4000;  // bytes
    static constexpr uint64_t ReserveStepWords = 65536;  // 256 KB

    VmArena() = default;
    // Reserve(words, initialWords); check IsValid for the outcome.
    VmArena(uint64_t words, uint64_t initialWords) { Reserve(words, initialWords); }
    ~VmArena() { Release(); }
    VmArena(const VmArena&) = delete;
    VmArena& operator=(const VmArena&) = delete;

    // Reserves words rounded up to a multiple of 65,536 and commits the first initialWords. An arena
    // that already holds a reservation releases it first. Failure: false and an empty arena.
    bool Reserve(uint64_t words, uint64_t initialWords);
    // Commits from the base up to end rounded up to 16 KB; false beyond the reservation or on failure.
    bool Commit(uintptr_t end);
    // words 32-bit words at top rounded up to alignment (a power of two in bytes); null when it does
    // not fit (the top stays).
    void* AllocAligned(uint64_t words, uintptr_t alignment);
    bool Advance(uint64_t words);
    uintptr_t GetTop() const { return m_top; }
    // Moves the top back (or forward) within the committed range; false and no change outside it.
    bool SetTop(uintptr_t address);
    // Gives back the committed memory above the top (rounded up to 16 KB), or all of it.
    void Trim(bool all);
    // Releases the reservation; every field 0.
    void Release();
    // Every field 0, without releasing (the state of a fresh arena).
    void Clear();
    bool IsValid() const;

    uintptr_t Base() const { return m_base; }
    uintptr_t CommittedEnd() const { return m_committedEnd; }
    uintptr_t ReservedEnd() const { return m_reservedEnd; }

private:
    uintptr_t m_base = 0;
    uintptr_t m_committedEnd = 0;
    uintptr_t m_reservedEnd = 0;
    uintptr_t m_top = 0;
};
