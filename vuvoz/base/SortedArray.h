#pragma once

// SortedArray: entries {key, value} kept in ascending key order, where a new entry goes after every entry
// with the same key. The combat turn queue depends on that for stacks of equal speed and row, the battle
// view's draw list for sprites of equal depth, and the map list's sort for being stable.

#include <cassert>
#include <cstdint>
#include <vector>

template <class Value>
class SortedArray {
public:
    struct Entry {
        int32_t key = 0;
        Value value{};
    };

    SortedArray() = default;

    // Always true. Appending in key order, the common case, takes the shortcut without a search.
    bool Insert(const Value& value, int32_t key)
    {
        const size_t n = m_entries.size();
        if (n == 0 || key >= m_entries.back().key) {
            m_entries.push_back(Entry{key, value});
            return true;
        }
        if (key < m_entries.front().key) {
            m_entries.insert(m_entries.begin(), Entry{key, value});
            return true;
        }
        // Upper bound: the first entry whose key is greater than `key`.
        size_t index = 0;
        size_t count = n;
        while (count > 0) {
            const size_t half = count / 2;
            if (key < m_entries[index + half].key) {
                count = half;
            } else {
                index += half + 1;
                count -= half + 1;
            }
        }
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), Entry{key, value});
        return true;
    }

    uint32_t Size() const { return static_cast<uint32_t>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    // Index 0 holds the smallest key.
    const Value& ValueAt(uint32_t i) const
    {
        assert(i < m_entries.size());
        return m_entries[i].value;
    }
    Value& ValueAt(uint32_t i)
    {
        assert(i < m_entries.size());
        return m_entries[i].value;
    }
    const Entry& EntryAt(uint32_t i) const
    {
        assert(i < m_entries.size());
        return m_entries[i];
    }

    // Removes the entry at i, keeping the order of the others.
    void EraseAt(uint32_t i)
    {
        assert(i < m_entries.size());
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }

    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};
