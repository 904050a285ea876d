#pragma once

// Growable arrays and the linear searches the game runs over them.
//
// The library's vectors are the standard growable array: storage from the run-time allocator, capacity
// growing by doubling, elements kept in one contiguous run. Nothing in the game relies on more than
// push back, insert at a position, erase a position or a range, clear, size and index.

#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
using Vector = std::vector<T>;

// The first object whose id equals `id`, or null. The objects answer Id() or hold a public `id`.
template <class T>
T* FindEntryById(const Vector<T*>& vector, int32_t id)
{
    for (T* entry : vector) {
        if (entry == nullptr) {
            continue;
        }
        if constexpr (requires { entry->Id(); }) {
            if (entry->Id() == id) {
                return entry;
            }
        } else {
            if (entry->id == id) {
                return entry;
            }
        }
    }
    return nullptr;
}

// Index of the first value equal to `value`, or -1 (also for an empty vector).
inline int32_t IndexOfU16(const Vector<uint16_t>& vector, uint16_t value)
{
    for (size_t i = 0; i < vector.size(); ++i) {
        if (vector[i] == value) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// An 8-byte pair; a vector of them is searched for both halves at once.
struct Pair {
    int32_t a = 0;
    int32_t b = 0;
    bool operator==(const Pair&) const = default;
};

struct PairVector {
    // Index of the first pair equal in both halves, or -1.
    static int32_t IndexOf(const Vector<Pair>& vector, const Pair& pair)
    {
        for (size_t i = 0; i < vector.size(); ++i) {
            if (vector[i] == pair) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
};

// A 16-byte record keyed by its first 32-bit word.
struct KeyedRecord {
    int32_t key = 0;
    int32_t words[3] = {};
};

// True when some record's first word equals `key`.
inline bool FindRecordByKey(const Vector<KeyedRecord>& vector, int32_t key)
{
    for (const KeyedRecord& record : vector) {
        if (record.key == key) {
            return true;
        }
    }
    return false;
}
