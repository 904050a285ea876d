#pragma once

// NarrowString: the 8-bit twin of String for text read byte by byte (the key=value reader). It keeps
// String's storage rules (CountedText): counted, zero-terminated, capacity (n + 17) rounded down to a
// multiple of 16, one shared static zero byte for every empty NarrowString, and assigning stops at the
// first zero byte within the count. Bytes are kept as they are; no encoding is assumed.

#include "vuvoz/base/CountedText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

class NarrowString : public CountedText<char, NarrowString> {
public:
    NarrowString() = default;
    NarrowString(const char* text) { Assign(text); }
    NarrowString(const char* bytes, uint32_t count) { Assign(bytes, count); }

    // From CountedText: Chars, Length, Capacity, IsEmpty, View, Clear, Assign(bytes, count), Reserve,
    // Truncate, Erase, Left, Right, Mid, Trim (null set: tab, CR, LF and space), Find, FindLast.
    using CountedText::Assign;
    void Assign(const char* text)
    {
        size_t n = text != nullptr ? std::strlen(text) : 0;
        Assign(text, static_cast<uint32_t>(n < MaxLength ? n : MaxLength));
    }

    bool operator==(const NarrowString& other) const { return View() == other.View(); }
    bool operator==(const char* text) const { return View() == std::string_view(text != nullptr ? text : ""); }
};
