#pragma once

// CountedText: the storage rules that String (UTF-16) and NarrowString (bytes) share.
//
// - buffer, capacity, length; the buffer is always zero-terminated at the length.
// - An empty text with capacity 0 points at one shared static zero of its unit type: never written,
//   never freed, so texts that stay empty allocate nothing.
// - Room for n units gives capacity (n + 17) rounded down to a multiple of 16: the smallest multiple of
//   16 that is at least n + 2. Reserving the capacity already held changes nothing; a smaller one keeps
//   min(length, n) units.
// - Assigning copies up to count units and stops at the first zero. A source inside the text's own
//   storage, or off its unit alignment, goes through a copy first, so nothing is read after it is freed.
//
// Derived is the text class itself (String, NarrowString); it must be constructible from
// (const Unit*, uint32_t count), which the pieces Left, Right and Mid return.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

template <typename Unit, typename Derived>
class CountedText {
public:
    CountedText() = default;
    CountedText(const CountedText& other) { Assign(other.m_buffer, other.m_length); }
    CountedText(CountedText&& other) noexcept
        : m_buffer(other.m_buffer), m_capacity(other.m_capacity), m_length(other.m_length)
    {
        other.Forget();
    }
    ~CountedText() { Clear(); }

    CountedText& operator=(const CountedText& other)
    {
        if (this != &other)
            Assign(other.m_buffer, other.m_length);
        return *this;
    }
    CountedText& operator=(CountedText&& other) noexcept
    {
        if (this != &other) {
            Clear();
            m_buffer = other.m_buffer;
            m_capacity = other.m_capacity;
            m_length = other.m_length;
            other.Forget();
        }
        return *this;
    }

    const Unit* Chars() const { return m_buffer; }
    // Writable up to Length(); the terminator must stay.
    Unit* Buffer() { return m_buffer; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    // True while the text points at the shared empty buffer (no storage of its own).
    bool UsesSharedEmpty() const { return m_buffer == s_sharedEmpty; }
    Unit operator[](uint32_t i) const { return m_buffer[i]; }
    std::basic_string_view<Unit> View() const { return std::basic_string_view<Unit>(m_buffer, m_length); }

    static uint32_t CapacityFor(uint32_t n)
    {
        // Wide, so that a huge request cannot wrap around to a tiny buffer.
        uint64_t c = (static_cast<uint64_t>(n) + 17) & ~static_cast<uint64_t>(15);
        return c > MaxCapacity ? MaxCapacity : static_cast<uint32_t>(c);
    }

    // Frees the storage (unless shared) and leaves the empty text.
    void Clear()
    {
        if (m_buffer != s_sharedEmpty)
            delete[] m_buffer;
        Forget();
    }

    void Reserve(uint32_t n)
    {
        uint32_t c = CapacityFor(n);
        if (c == m_capacity)
            return;
        Unit* old = m_buffer;
        if (n > 0) {
            auto* fresh = new Unit[c];
            uint32_t keep = (old == s_sharedEmpty) ? 0 : std::min(m_length, n);
            if (keep > 0)
                std::memcpy(fresh, old, keep * sizeof(Unit));
            fresh[keep] = 0;
            m_buffer = fresh;
            m_capacity = c;
            m_length = keep;
        } else {
            Forget();
        }
        if (old != s_sharedEmpty)
            delete[] old;
    }

    // Up to count units, stopping at the first zero.
    void Assign(const Unit* units, uint32_t count)
    {
        if (units == nullptr || count == 0) {
            Clear();
            return;
        }
        bool misaligned = (reinterpret_cast<uintptr_t>(units) % alignof(Unit)) != 0;
        bool inside = Contains(units);
        if (misaligned || inside) {
            // Never read past our own terminator.
            uint32_t avail = count;
            if (inside) {
                auto offset = static_cast<uint32_t>(units - m_buffer);
                avail = std::min(count, m_length > offset ? m_length - offset : 0u);
            }
            std::unique_ptr<Unit[]> temp(new Unit[avail + 1]);
            std::memcpy(temp.get(), units, avail * sizeof(Unit));
            temp[avail] = 0;
            AssignOutside(temp.get(), avail);
            return;
        }
        AssignOutside(units, count);
    }

    // n = 0 clears; n up to the length cuts there; n beyond the length only reserves n.
    void Truncate(uint32_t n)
    {
        if (n == 0) {
            Clear();
        } else if (n <= m_length) {
            m_length = n;
            m_buffer[n] = 0;
        } else {
            Reserve(n);
        }
    }

    // Removes min(count, length - position) units at position.
    void Erase(uint32_t position, uint32_t count)
    {
        if (count == 0 || position >= m_length)
            return;
        uint32_t n = std::min(count, m_length - position);
        std::memmove(m_buffer + position, m_buffer + position + n, (m_length - position - n) * sizeof(Unit));
        m_length -= n;
        m_buffer[m_length] = 0;
    }

    // Removes leading and trailing units of the zero-terminated set; null: tab, CR, LF and space.
    void Trim(const Unit* set = nullptr)
    {
        static constexpr Unit DefaultSet[] = {Unit('\t'), Unit('\r'), Unit('\n'), Unit(' '), Unit(0)};
        if (set == nullptr)
            set = DefaultSet;
        auto inSet = [set](Unit ch) {
            for (const Unit* p = set; *p != 0; ++p) {
                if (*p == ch)
                    return true;
            }
            return false;
        };
        uint32_t lead = 0;
        while (lead < m_length && inSet(m_buffer[lead]))
            ++lead;
        Erase(0, lead);
        if (m_length == 0) {
            Clear();
            return;
        }
        uint32_t end = m_length;
        while (end > 1 && inSet(m_buffer[end - 1]))
            --end;
        Truncate(end);
    }

    // Index of the first ch at or after start, or -1.
    int32_t Find(Unit ch, uint32_t start = 0) const
    {
        for (uint32_t i = start; i < m_length; ++i) {
            if (m_buffer[i] == ch)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // Index of the last ch, or -1.
    int32_t FindLast(Unit ch) const
    {
        for (uint32_t i = m_length; i > 0; --i) {
            if (m_buffer[i - 1] == ch)
                return static_cast<int32_t>(i - 1);
        }
        return -1;
    }

    // count 0 means to the end; empty when start is not below the length.
    Derived Mid(uint32_t start, uint32_t count) const
    {
        if (m_length == 0 || start >= m_length)
            return Derived();
        uint32_t rest = m_length - start;
        return Derived(m_buffer + start, (count == 0 || count > rest) ? rest : count);
    }
    // The first min(n, length) units.
    Derived Left(uint32_t n) const
    {
        if (m_length == 0 || n == 0)
            return Derived();
        return Derived(m_buffer, std::min(n, m_length));
    }
    // The last min(n, length) units.
    Derived Right(uint32_t n) const
    {
        if (m_length == 0 || n == 0)
            return Derived();
        uint32_t k = std::min(n, m_length);
        return Derived(m_buffer + (m_length - k), k);
    }

protected:
    static constexpr uint32_t MaxCapacity = 0xFFFFFFF0u;
    // No text grows beyond this; an insert that would is refused rather than wrapping the length.
    static constexpr uint32_t MaxLength = MaxCapacity - 16;

    // Inserts count units as they are (zeros included) at position; beyond the length appends.
    void InsertUnits(const Unit* units, uint32_t count, uint32_t position)
    {
        if (units == nullptr || count == 0)
            return;
        if (Contains(units)) {
            // Our storage may move while reserving: take a copy of the units first.
            uint32_t offset = static_cast<uint32_t>(units - m_buffer);
            uint32_t avail = std::min(count, m_capacity - offset);
            std::unique_ptr<Unit[]> temp(new Unit[avail]);
            std::memcpy(temp.get(), units, avail * sizeof(Unit));
            InsertUnits(temp.get(), avail, position);
            return;
        }
        if (static_cast<uint64_t>(m_length) + count > MaxLength)
            return;
        Reserve(m_length + count);
        uint32_t p = std::min(m_length, position);
        std::memmove(m_buffer + p + count, m_buffer + p, (m_length - p) * sizeof(Unit));
        std::memcpy(m_buffer + p, units, count * sizeof(Unit));
        m_length += count;
        m_buffer[m_length] = 0;
    }

    // The count units at units replace the contents as they are (zeros included); units must lie
    // outside this text.
    void SetUnits(const Unit* units, uint32_t count)
    {
        if (count == 0) {
            Clear();
            return;
        }
        Reserve(count);
        std::memcpy(m_buffer, units, count * sizeof(Unit));
        m_length = count;
        m_buffer[count] = 0;
    }

    // After the units up to n (below the capacity) were written through Buffer().
    void SetLength(uint32_t n)
    {
        if (m_buffer == s_sharedEmpty || n >= m_capacity)
            return;
        m_length = n;
        m_buffer[n] = 0;
    }

    bool Contains(const Unit* p) const
    {
        if (m_buffer == s_sharedEmpty)
            return false;
        auto addr = reinterpret_cast<uintptr_t>(p);
        auto begin = reinterpret_cast<uintptr_t>(m_buffer);
        return addr >= begin && addr < begin + static_cast<uintptr_t>(m_capacity) * sizeof(Unit);
    }

private:
    void Forget()
    {
        m_buffer = s_sharedEmpty;
        m_capacity = 0;
        m_length = 0;
    }
    void AssignOutside(const Unit* units, uint32_t count)
    {
        uint32_t i = 0;
        while (i < count && units[i] != 0)
            ++i;
        SetUnits(units, i);
    }

    // The one process-wide empty buffer of this unit type.
    inline static Unit s_sharedEmpty[1] = {};

    Unit* m_buffer = s_sharedEmpty;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
};
