/*
 * Keeps byte text in a buffer that is either a heap block owned by one object or the shared static
 * zero. Copies go through Assign, which sizes the block with Reserve, while moves hand the block
 * over. Pointer, capacity and length change together, and capacity 0 goes with the shared zero.
 */
#include "vuvoz/NarrowString.h"

#include <algorithm>
#include <cstring>
#include <memory>

char NarrowString::s_sharedEmpty[1] = {0};

namespace {

// Below the cap the result is at least n + 2: 14 gives 31 and so 16, 15 gives 32. The sum is
// 64-bit, so a huge n meets the cap instead of wrapping to a small size.
uint32_t CapacityFor(uint32_t n)
{
    uint64_t c = (static_cast<uint64_t>(n) + 17) & ~static_cast<uint64_t>(15);
    return c > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<uint32_t>(c);
}

} // namespace

NarrowString::NarrowString(NarrowString&& other) noexcept
    : m_data(other.m_data), m_capacity(other.m_capacity), m_length(other.m_length)
{
    // Without this both destructors would delete the same block.
    other.m_data = s_sharedEmpty;
    other.m_capacity = 0;
    other.m_length = 0;
}

NarrowString& NarrowString::operator=(const NarrowString& other)
{
    if (this != &other)
        Assign(other.m_data, other.m_length);
    return *this;
}

NarrowString& NarrowString::operator=(NarrowString&& other) noexcept
{
    if (this != &other) {
        // Frees our own block before its pointer is overwritten; on a self-move that would be the
        // very block being taken.
        Clear();
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        other.m_data = s_sharedEmpty;
        other.m_capacity = 0;
        other.m_length = 0;
    }
    return *this;
}

void NarrowString::Clear()
{
    if (m_data != s_sharedEmpty)
        delete[] m_data;
    m_data = s_sharedEmpty;
    m_capacity = 0;
    m_length = 0;
}

void NarrowString::Reserve(uint32_t n)
{
    uint32_t c = CapacityFor(n);
    // An unchanged capacity leaves the text alone, even when n is below the length: 10 bytes in a
    // block of 16 survive Reserve(5).
    if (c == m_capacity)
        return;
    char* old = m_data;
    if (n > 0) {
        auto* fresh = new char[c];
        uint32_t keep = (old == s_sharedEmpty) ? 0 : std::min(m_length, n);
        if (keep > 0)
            std::memcpy(fresh, old, keep);
        fresh[keep] = 0;
        m_data = fresh;
        m_capacity = c;
        m_length = keep;
    } else {
        m_data = s_sharedEmpty;
        m_capacity = 0;
        m_length = 0;
    }
    if (old != s_sharedEmpty)
        delete[] old;
}

void NarrowString::Assign(const char* bytes, uint32_t count)
{
    if (bytes == nullptr || count == 0) {
        Clear();
        return;
    }
    uint32_t i = 0;
    while (i < count && bytes[i] != 0)
        ++i;
    if (i == 0) {
        Clear();
        return;
    }
    // Reserving may free our own storage: a source inside it goes through a copy.
    bool inside = m_data != s_sharedEmpty && bytes >= m_data && bytes < m_data + m_capacity;
    std::unique_ptr<char[]> temp;
    if (inside) {
        temp.reset(new char[i]);
        std::memcpy(temp.get(), bytes, i);
        bytes = temp.get();
    }
    Reserve(i);
    std::memcpy(m_data, bytes, i);
    m_length = i;
    m_data[i] = 0;
}

void NarrowString::Assign(const char* text)
{
    // The clamp keeps the length within the capacity cap: 0xFFFFFFE0 + 17 rounds down to
    // 0xFFFFFFF0, which still has room for the terminator.
    Assign(text, text != nullptr ? static_cast<uint32_t>(std::min<size_t>(std::strlen(text), 0xFFFFFFE0u)) : 0);
}

void NarrowString::Truncate(uint32_t n)
{
    if (n == 0) {
        Clear();
    } else if (n <= m_length) {
        m_length = n;
        m_data[n] = 0;
    } else {
        Reserve(n);
    }
}

void NarrowString::Erase(uint32_t position, uint32_t count)
{
    if (count == 0 || position >= m_length)
        return;
    uint32_t n = std::min(count, m_length - position);
    // Erase(1, 2) on "abcdef" moves the 3 bytes of "def" to index 1 and leaves "adef".
    std::memmove(m_data + position, m_data + position + n, m_length - position - n);
    m_length -= n;
    m_data[m_length] = 0;
}

NarrowString NarrowString::Left(uint32_t n) const
{
    if (m_length == 0 || n == 0)
        return NarrowString();
    return NarrowString(m_data, std::min(n, m_length));
}

NarrowString NarrowString::Right(uint32_t n) const
{
    if (m_length == 0 || n == 0)
        return NarrowString();
    uint32_t k = std::min(n, m_length);
    return NarrowString(m_data + (m_length - k), k);
}

void NarrowString::Trim(const char* set)
{
    if (set == nullptr)
        set = "\t\r\n ";
    // strchr also matches the set's own terminator, so a zero byte is ruled out first.
    auto inSet = [set](char ch) { return ch != 0 && std::strchr(set, ch) != nullptr; };
    uint32_t lead = 0;
    while (lead < m_length && inSet(m_data[lead]))
        ++lead;
    Erase(0, lead);
    if (m_length == 0) {
        Clear();
        return;
    }
    uint32_t end = m_length;
    // The first byte is known to be outside the set by now, so end stays at least 1 and Truncate
    // never clears here.
    while (end > 1 && inSet(m_data[end - 1]))
        --end;
    Truncate(end);
}

int32_t NarrowString::Find(char ch) const
{
    for (uint32_t i = 0; i < m_length; ++i) {
        if (m_data[i] == ch)
            return static_cast<int32_t>(i);
    }
    return -1;
}
