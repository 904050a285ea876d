/*
 * Hands out memory by moving a top pointer through one reserved address range and committing pages
 * as the top passes them. AllocAligned works out the new top and calls Commit only when that lies
 * beyond the committed end; SetTop and Trim bring the marks back down. A successful Reserve sets
 * up the order base, top, committed end, reserved end, which IsValid tests. A base of 0 means an
 * empty arena, which refuses allocation until Reserve succeeds.
 */
#include "vuvoz/base/VmArena.h"

#include "device/VirtualMemory.h"

namespace {

constexpr uint64_t MaxReserveBytes = uint64_t(1) << 40;

// The step must be a power of two for the mask to work: 0x4001 with step 0x4000 gives 0x8000.
uintptr_t RoundUp(uintptr_t value, uintptr_t step)
{
    return (value + step - 1) & ~(step - 1);
}

}  // namespace

bool VmArena::Reserve(uint64_t words, uint64_t initialWords)
{
    Release();
    // 65,537 words become 131,072. A count so large that the addition wraps comes out as 0 and is
    // refused below like an empty request.
    uint64_t rounded = (words + ReserveStepWords - 1) / ReserveStepWords * ReserveStepWords;
    if (rounded == 0 || rounded > MaxReserveBytes / 4 || initialWords > rounded)
        return false;
    size_t bytes = static_cast<size_t>(rounded * 4);
    void* start = device::ReserveAddressSpace(bytes);
    if (start == nullptr)
        return false;
    m_base = reinterpret_cast<uintptr_t>(start);
    m_committedEnd = m_base;
    m_top = m_base;
    m_reservedEnd = m_base + bytes;
    if (!Commit(m_base + static_cast<uintptr_t>(initialWords * 4))) {
        Release();
        return false;
    }
    return true;
}

bool VmArena::Commit(uintptr_t end)
{
    if (m_base == 0 || end < m_base)
        return false;
    if (end > m_reservedEnd)
        return false;
    uintptr_t target = m_base + RoundUp(end - m_base, CommitStep);
    if (target > m_reservedEnd)
        return false;
    if (target > m_committedEnd) {
        // The range starts at the base, not at the old committed end, so pages already committed
        // are passed again.
        if (!device::CommitRange(reinterpret_cast<void*>(m_base), target - m_base))
            return false;
        m_committedEnd = target;
    }
    return true;
}

void* VmArena::AllocAligned(uint64_t words, uintptr_t alignment)
{
    if (m_base == 0)
        return nullptr;
    if (alignment == 0)
        alignment = 1;
    if ((alignment & (alignment - 1)) != 0)
        return nullptr;
    uintptr_t p = RoundUp(m_top, alignment);
    // A top below the old one means the rounding wrapped past the end of the address space.
    if (p < m_top || p > m_reservedEnd)
        return nullptr;
    // Dividing the room left, instead of multiplying the words, keeps a huge count from
    // overflowing.
    if (words > (m_reservedEnd - p) / 4)
        return nullptr;
    uintptr_t newTop = p + static_cast<uintptr_t>(words * 4);
    if (newTop > m_committedEnd && !Commit(newTop))
        return nullptr;
    m_top = newTop;
    return reinterpret_cast<void*>(p);
}

bool VmArena::Advance(uint64_t words)
{
    return AllocAligned(words, 1) != nullptr;
}

bool VmArena::SetTop(uintptr_t address)
{
    // The limit is the committed end, not the reserved one, so everything below the top stays
    // backed by memory.
    if (m_base == 0 || address < m_base || address > m_committedEnd)
        return false;
    m_top = address;
    return true;
}

void VmArena::Trim(bool all)
{
    if (m_base == 0 || m_committedEnd <= m_base)
        return;
    // The step that holds the top is kept: with the top 0x4001 bytes above the base, decommitting
    // starts at 0x8000.
    uintptr_t start = all ? m_base : m_base + RoundUp(m_top - m_base, CommitStep);
    if (start >= m_committedEnd)
        return;
    if (!device::DecommitRange(reinterpret_cast<void*>(start), m_committedEnd - start))
        return;
    m_committedEnd = start;
    // Nothing above the committed end may stay reachable through the top.
    if (m_top > m_committedEnd)
        m_top = m_committedEnd;
}

void VmArena::Release()
{
    if (m_base != 0)
        device::ReleaseAddressSpace(reinterpret_cast<void*>(m_base), m_reservedEnd - m_base);
    Clear();
}

void VmArena::Clear()
{
    m_base = 0;
    m_committedEnd = 0;
    m_reservedEnd = 0;
    m_top = 0;
}

bool VmArena::IsValid() const
{
    return m_base != 0 && m_reservedEnd != 0 && m_base < m_reservedEnd && m_base <= m_committedEnd &&
        m_committedEnd <= m_reservedEnd && m_base <= m_top && m_top <= m_committedEnd;
}
