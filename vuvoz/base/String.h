#pragma once

// String: the library's one text type, a counted, growable run of UTF-16 code units that is always
// zero-terminated at its length.
//
// - Every empty string with no storage of its own points at one shared static zero, so objects that
//   hold strings which stay empty allocate nothing.
// - Capacity grows in steps of 16 characters and is always at least length + 2 when storage is owned.
// - Copies are by value: every copy owns its storage.
// - Formatting is printf-style over char16_t (never wchar_t): %s takes a zero-terminated UTF-16 text,
//   %S or %hs a narrow (UTF-8) text, %c a UTF-16 unit; results are limited to FormatLimit characters.
//
// Helpers for the host side: String::FromUtf8 / the explicit const char* constructor read UTF-8 (or plain
// ASCII) text, String::ToUtf8 gives a std::string for device calls and log lines.

#include "vuvoz/base/CountedText.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class String : public CountedText<char16_t, String> {
public:
    // The most characters one formatting call produces; longer output is cut to this many.
    static constexpr uint32_t FormatLimit = 8911;

    String() = default;
    String(const char16_t* text);  // zero-terminated UTF-16; null gives the empty string
    String(const char16_t* chars, uint32_t count);  // stops early at a zero unit
    explicit String(const char* utf8);  // zero-terminated UTF-8 or ASCII; null gives empty
    String(const String& other) = default;
    String(String&& other) noexcept = default;
    ~String() = default;

    String& operator=(const String& other) = default;
    String& operator=(String&& other) noexcept = default;
    String& operator=(const char16_t* text);

    // From CountedText: Chars, Buffer, Length, Capacity, IsEmpty, UsesSharedEmpty, operator[], View;
    // Clear; Assign(chars, count) (the source may lie inside this string); Reserve(n): capacity
    // (n + 17) rounded down to a multiple of 16, keeping min(length, n) characters when it shrinks;
    // Truncate(n): 0 clears, n <= length cuts, n > length only reserves; Erase(position, count);
    // Trim(set), null set: tab, CR, LF and space; Find, FindLast: an index or -1; Mid(start, count)
    // with count 0 meaning to the end; Left(n); Right(n).
    using CountedText::Assign;
    void Assign(const char16_t* text);
    void AssignRepeated(char16_t ch, uint32_t n);

    static String Concat(const String& a, const String& b);
    static String ConcatLiteral(const String& a, const char16_t* text);
    static String ConcatLiteralFirst(const char16_t* text, const String& a);
    static String Format(const char16_t* format, ...);

    // Inserts a zero-terminated text at position (beyond the length appends). The text may lie inside
    // this string (appending a string to itself works).
    void Insert(const char16_t* text, uint32_t position);
    void Insert(const char16_t* chars, uint32_t count, uint32_t position);
    void Append(const String& other);
    void Append(const char16_t* text);
    void Append(char16_t ch);
    // Replace the contents by the formatted text; the buffer, or null when the result is empty.
    const char16_t* AssignFormat(const char16_t* format, ...);
    const char16_t* VFormat(const char16_t* format, va_list args);
    // Append the formatted text; the new length.
    uint32_t AppendFormat(const char16_t* format, ...);
    uint32_t AppendFormatV(const char16_t* format, va_list args);

    // Position of the first occurrence of pattern at or after start; -1 when there is none, when
    // either string is empty or when start is not below the length.
    static int32_t FindFrom(const String& string, const char16_t* pattern, uint32_t start);

    // Ordinal comparison of the code units: <0, 0 or >0.
    int Compare(const String& other) const;
    bool operator==(const String& other) const { return View() == other.View(); }
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator==(const char16_t* text) const;
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    bool operator<(const String& other) const { return Compare(other) < 0; }
    String& operator+=(const String& other)
    {
        Append(other);
        return *this;
    }
    String& operator+=(const char16_t* text)
    {
        Append(text);
        return *this;
    }

    // UTF-8 in and out. Malformed input bytes and unpaired surrogates become U+FFFD.
    static String FromUtf8(const char* utf8);
    static String FromUtf8(const char* bytes, size_t count);
    std::string ToUtf8() const;
};

inline String operator+(const String& a, const String& b)
{
    return String::Concat(a, b);
}
inline String operator+(const String& a, const char16_t* b)
{
    return String::ConcatLiteral(a, b);
}
inline String operator+(const char16_t* a, const String& b)
{
    return String::ConcatLiteralFirst(a, b);
}

// Length of a zero-terminated UTF-16 text (0 for null).
uint32_t TextLength(const char16_t* text);

// The formatter under String::VFormat, for code that formats into its own storage: writes at most
// limit characters to out and then a terminator (out must hold limit + 1 units). Returns the count
// written (never above limit); *truncated, when given, tells whether output was cut.
uint32_t FormatText(char16_t* out, uint32_t limit, const char16_t* format, va_list args, bool* truncated = nullptr);
