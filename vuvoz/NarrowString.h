#pragma once

// NarrowString: the 8-bit twin of String for text read byte by byte (the key=value reader). Counted,
// zero-terminated, capacity (n + 17) rounded down to a multiple of 16, and every empty NarrowString
// points at one shared static zero byte. Assigning stops at the first zero byte within the count.
// Bytes are kept as they are; no encoding is assumed.

#include <cstdint>
#include <string_view>

class NarrowString {
public:
    NarrowString() = default;
    NarrowString(const char* text) { Assign(text); }
    NarrowString(const char* bytes, uint32_t count) { Assign(bytes, count); }
    NarrowString(const NarrowString& other) { Assign(other.m_data, other.m_length); }
    NarrowString(NarrowString&& other) noexcept;
    ~NarrowString() { Clear(); }
    NarrowString& operator=(const NarrowString& other);
    NarrowString& operator=(NarrowString&& other) noexcept;

    const char* Chars() const { return m_data; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    bool UsesSharedEmpty() const { return m_data == s_sharedEmpty; }
    std::string_view View() const { return std::string_view(m_data, m_length); }
    char operator[](uint32_t i) const { return m_data[i]; }
    bool operator==(const NarrowString& other) const { return View() == other.View(); }
    bool operator==(const char* text) const { return View() == std::string_view(text != nullptr ? text : ""); }

    void Clear();
    // Up to count bytes, stopping at a zero; the source may lie inside this string.
    void Assign(const char* bytes, uint32_t count);
    void Assign(const char* text);
    void Reserve(uint32_t n);
    void Truncate(uint32_t n);
    void Erase(uint32_t position, uint32_t count);
    NarrowString Left(uint32_t n) const;
    NarrowString Right(uint32_t n) const;
    // Leading and trailing bytes of the set removed; null set: tab, CR, LF and space.
    void Trim(const char* set = nullptr);
    // Index of the first ch, or -1.
    int32_t Find(char ch) const;

private:
    char* m_data = s_sharedEmpty;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;

    static char s_sharedEmpty[1];
};
