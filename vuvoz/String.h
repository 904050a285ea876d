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

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class String {
public:
    // The most characters one formatting call produces; longer output is cut to this many.
    static constexpr uint32_t FormatLimit = 8911;

    String() = default;
    String(const char16_t* text);                    // zero-terminated UTF-16; null gives the empty string
    String(const char16_t* chars, uint32_t count);   // stops early at a zero unit
    explicit String(const char* utf8);               // zero-terminated UTF-8 or ASCII; null gives empty
    String(const String& other);
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char16_t* text);

    // Contents.
    const char16_t* Chars() const { return m_buffer; }
    char16_t* Buffer() { return m_buffer; }  // writable up to Length(); the terminator must stay
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    // True while the string points at the shared empty buffer (no storage of its own).
    bool UsesSharedEmpty() const;
    char16_t operator[](uint32_t i) const { return m_buffer[i]; }
    std::u16string_view View() const { return std::u16string_view(m_buffer, m_length); }

    // Frees the storage (unless shared) and leaves the empty string.
    void Clear();
    // Copies up to count characters, stopping at the first zero. The source may lie inside this string.
    void Assign(const char16_t* chars, uint32_t count);
    void Assign(const char16_t* text);
    // Room for n characters: capacity (n + 17) rounded down to a multiple of 16; n = 0 frees.
    // A smaller capacity keeps min(length, n) characters.
    void Reserve(uint32_t n);
    // n = 0 clears; n <= length cuts to n; n > length only reserves n.
    void Truncate(uint32_t n);
    void AssignRepeated(char16_t ch, uint32_t n);

    static String Concat(const String& a, const String& b);
    static String ConcatLiteral(const String& a, const char16_t* text);
    static String ConcatLiteralFirst(const char16_t* text, const String& a);
    // count 0 means to the end.
    String Mid(uint32_t start, uint32_t count) const;
    String Left(uint32_t n) const;
    String Right(uint32_t n) const;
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
    void Erase(uint32_t position, uint32_t count);
    // Removes leading and trailing characters of the set; null set: tab, CR, LF and space.
    void Trim(const char16_t* set = nullptr);

    // Index of the last ch, or -1.
    int32_t FindLast(char16_t ch) const;
    // Index of the first ch at or after start, or -1.
    int32_t Find(char16_t ch, uint32_t start = 0) const;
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
    String& operator+=(const String& other) { Append(other); return *this; }
    String& operator+=(const char16_t* text) { Append(text); return *this; }

    // UTF-8 in and out. Malformed input bytes and unpaired surrogates become U+FFFD.
    static String FromUtf8(const char* utf8);
    static String FromUtf8(const char* bytes, size_t count);
    std::string ToUtf8() const;

private:
    void AssignOwned(const char16_t* chars, uint32_t count);  // source known to be outside this string
    bool Contains(const char16_t* p) const;

    char16_t* m_buffer = s_sharedEmpty;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;

    // The one process-wide empty buffer: a single zero, never written, never freed.
    static char16_t s_sharedEmpty[1];
};

inline String operator+(const String& a, const String& b) { return String::Concat(a, b); }
inline String operator+(const String& a, const char16_t* b) { return String::ConcatLiteral(a, b); }
inline String operator+(const char16_t* a, const String& b) { return String::ConcatLiteralFirst(a, b); }

// Length of a zero-terminated UTF-16 text (0 for null).
uint32_t TextLength(const char16_t* text);

// The formatter under String::VFormat, for code that formats into its own storage: writes at most
// limit characters to out and then a terminator (out must hold limit + 1 units). Returns the count
// written (never above limit); *truncated, when given, tells whether output was cut.
uint32_t FormatText(char16_t* out, uint32_t limit, const char16_t* format, va_list args,
                    bool* truncated = nullptr);
