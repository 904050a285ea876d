/*
 * Fills, joins, searches and converts UTF-16 strings, and formats text in the manner of printf.
 * Inserts and appends all meet in InsertUnits. Formatting runs in FormatText, which walks the
 * format once, reads the flags, width, precision and length of a conversion in that order, takes
 * its argument and puts the units into a Sink that stops at a limit. VFormat runs this over a
 * stack buffer and only then changes the string. The formatter's helpers share one argument list
 * by reference, so each takes up where the last one stopped.
 */
#include "vuvoz/base/String.h"

#include "device/Utf16.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

uint32_t TextLength(const char16_t* text)
{
    // Null counts as length 0, so callers that measure a text first need no null check of their
    // own.
    if (text == nullptr)
        return 0;
    uint32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// ---- Construction and assignment ----------------------------------------------------------------

String::String(const char16_t* text)
{
    Assign(text);
}

String::String(const char16_t* chars, uint32_t count)
{
    Assign(chars, count);
}

String::String(const char* utf8)
{
    // For null the string stays as default construction left it, empty.
    if (utf8 != nullptr)
        *this = FromUtf8(utf8);
}

String& String::operator=(const char16_t* text)
{
    Assign(text);
    return *this;
}

void String::Assign(const char16_t* text)
{
    Assign(text, TextLength(text));
}

void String::AssignRepeated(char16_t ch, uint32_t n)
{
    Reserve(n);
    // A zero unit would end the text at once, so a run of zeros is the empty string, whatever n
    // is.
    if (n == 0 || ch == 0) {
        Clear();
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        Buffer()[i] = ch;
    SetLength(n);
}

// ---- New strings --------------------------------------------------------------------------------

String String::Concat(const String& a, const String& b)
{
    String result;
    // Room for both parts is reserved up front, so the second insert does not have to grow the
    // storage again.
    result.Reserve(a.Length() + b.Length());
    result.Insert(a.Chars(), a.Length(), 0);
    result.Insert(b.Chars(), b.Length(), result.Length());
    return result;
}

String String::ConcatLiteral(const String& a, const char16_t* text)
{
    String result(a);
    result.Append(text);
    return result;
}

String String::ConcatLiteralFirst(const char16_t* text, const String& a)
{
    String result(text);
    result.Append(a);
    return result;
}

String String::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    String temp;
    temp.VFormat(format, args);
    va_end(args);
    // Assigning stops at a zero that the format produced (a "%c" with 0 ends the text there).
    return String(temp.Chars(), temp.Length());
}

// ---- Changing in place --------------------------------------------------------------------------

void String::Insert(const char16_t* chars, uint32_t count, uint32_t position)
{
    InsertUnits(chars, count, position);
}

void String::Insert(const char16_t* text, uint32_t position)
{
    InsertUnits(text, TextLength(text), position);
}

void String::Append(const String& other)
{
    InsertUnits(other.Chars(), other.Length(), Length());
}

void String::Append(const char16_t* text)
{
    InsertUnits(text, TextLength(text), Length());
}

void String::Append(char16_t ch)
{
    // A zero unit is dropped, so appending the terminator of some other text leaves this string as
    // it was.
    if (ch != 0)
        InsertUnits(&ch, 1, Length());
}

const char16_t* String::VFormat(const char16_t* format, va_list args)
{
    // One unit more than the limit, for the terminator that FormatText writes after the text.
    // Output beyond FormatLimit is cut without notice here, as the truncated flag is not asked
    // for.
    char16_t temp[FormatLimit + 1];
    uint32_t n = FormatText(temp, FormatLimit, format, args);
    if (n == 0) {
        Clear();
        return nullptr;
    }
    // The text is complete in our own stack buffer before this string changes, so arguments that point
    // into its storage were read intact. Every unit is kept, a formatted zero included.
    SetUnits(temp, n);
    return Chars();
}

const char16_t* String::AssignFormat(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const char16_t* result = VFormat(format, args);
    va_end(args);
    return result;
}

uint32_t String::AppendFormatV(const char16_t* format, va_list args)
{
    // The text is formatted into a string of its own first, so an argument may point into this
    // string: it is read before Append can move or change the storage.
    String temp;
    temp.VFormat(format, args);
    Append(temp);
    return Length();
}

uint32_t String::AppendFormat(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    uint32_t result = AppendFormatV(format, args);
    va_end(args);
    return result;
}

// ---- Searching and comparing --------------------------------------------------------------------

int32_t String::FindFrom(const String& string, const char16_t* pattern, uint32_t start)
{
    uint32_t n = TextLength(pattern);
    // A start at or past the end finds nothing, and neither does an empty pattern, which the
    // view's own find would report as found at start.
    if (string.Length() == 0 || n == 0 || start >= string.Length())
        return -1;
    std::size_t at = string.View().find(std::u16string_view(pattern, n), start);
    // The index counts from the beginning of the string, not from start: "b" in "abab" from 2
    // gives 3.
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int String::Compare(const String& other) const
{
    // The order is that of the unit values, not of any language, and a text sorts before a longer
    // one that begins with it. Surrogates lie below U+E000, so U+1F600 sorts before U+FF01.
    return View().compare(other.View());
}

bool String::operator==(const char16_t* text) const
{
    // Null compares as the empty text, so it equals an empty string.
    return View() == std::u16string_view(text != nullptr ? text : u"");
}

// ---- UTF-8 --------------------------------------------------------------------------------------

String String::FromUtf8(const char* utf8)
{
    return utf8 != nullptr ? FromUtf8(utf8, std::strlen(utf8)) : String();
}

String String::FromUtf8(const char* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return String();
    // The count is in bytes and the text needs no terminator. The converted length is held to
    // MaxLength before the cast, so a huge input is cut rather than wrapped to a small 32-bit
    // count.
    std::u16string wide = device::Utf16FromUtf8(std::string_view(bytes, count));
    // Assigning stops at a zero unit, as for every text.
    return String(wide.data(), static_cast<uint32_t>(std::min<size_t>(wide.size(), MaxLength)));
}

std::string String::ToUtf8() const
{
    return device::Utf8FromUtf16(View());
}

// ---- The formatter ------------------------------------------------------------------------------
//
// printf over UTF-16: flags - + space # 0, width and precision (digits or *), the length modifiers
// hh h l ll L j z t w I I32 I64, and the conversions d i u o x X c C s S p e E f F g G a A %.
// %s and %ls/%ws take UTF-16 text, %S and %hs narrow UTF-8 text; %c takes a UTF-16 unit, %C and %hc a
// narrow character. %n is consumed and writes nothing: no format may store through an argument.

namespace {

// Bounded output for one formatting call. Units past the limit are dropped and remembered as
// truncation, which the loops that feed the sink test in order to stop early. It writes no
// terminator; FormatText does that at the end.
class Sink {
public:
    Sink(char16_t* out, uint32_t limit) : m_out(out), m_limit(limit) { }

    void Put(char16_t ch)
    {
        // Truncation is set by the first unit that does not fit, so output of exactly the limit
        // does not count as cut.
        if (m_pos < m_limit)
            m_out[m_pos++] = ch;
        else
            m_truncated = true;
    }
    void Repeat(char16_t ch, int64_t n)
    {
        for (int64_t i = 0; i < n && !m_truncated; ++i)
            Put(ch);
    }
    uint32_t Count() const { return m_pos; }
    bool Truncated() const { return m_truncated; }

private:
    char16_t* m_out;
    uint32_t m_limit;
    uint32_t m_pos = 0;
    bool m_truncated = false;
};

// What stands between the '%' and the length modifier of one conversion. A precision of -1 means
// none was given, which differs from 0: "%.0d" prints nothing for the value 0, "%d" prints "0".
struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
};

enum class Length {
    None,
    Char,
    Short,
    Long,
    LongLong,
    LongDouble,
    IntMax,
    Size,
    PtrDiff,
    Wide,
    Narrow
};

// Widths and precisions beyond what one call can output are cut down to it; nothing changes for the
// output, and huge numbers cannot make the float path allocate without bound.
int ClampCount(int64_t v)
{
    // The extra one keeps a cut visible: a width of 10000 becomes 8912, still one more than a sink
    // of FormatLimit units holds, so it is marked as truncated.
    return static_cast<int>(std::min<int64_t>(v, String::FormatLimit + 1));
}

void EmitPadded(Sink& sink, const Directive& directive, const char16_t* prefix, uint32_t prefixLen,
                const char16_t* body, uint32_t bodyLen, uint32_t zeros)
{
    // The order is spaces, prefix, zeros, body, or the spaces last when left-aligned. Width 8 with
    // prefix "-", two zeros and body "42" has a total of 5 and so 3 spaces: "   -0042".
    int64_t total = static_cast<int64_t>(prefixLen) + zeros + bodyLen;
    int64_t pad = directive.width > total ? directive.width - total : 0;
    if (!directive.left)
        sink.Repeat(u' ', pad);
    for (uint32_t i = 0; i < prefixLen && !sink.Truncated(); ++i)
        sink.Put(prefix[i]);
    sink.Repeat(u'0', zeros);
    for (uint32_t i = 0; i < bodyLen && !sink.Truncated(); ++i)
        sink.Put(body[i]);
    if (directive.left)
        sink.Repeat(u' ', pad);
}

void EmitInteger(Sink& sink, Directive directive, uint64_t magnitude, bool negative, unsigned base, bool upper,
                 bool isSigned, char16_t conv)
{
    // Octal needs the most digits of the bases used here, 22 for a 64-bit value, so the array has
    // room for any magnitude.
    char16_t digits[72];
    uint32_t n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The value 0 with precision 0 has no digits at all; the do loop below otherwise yields at
    // least one.
    if (!(magnitude == 0 && directive.precision == 0)) {
        uint64_t v = magnitude;
        do {
            digits[n++] = static_cast<char16_t>(set[v % base]);
            v /= base;
        } while (v != 0);
    }
    // digits[] is least significant first; reverse into place.
    std::reverse(digits, digits + n);

    char16_t prefix[3];
    uint32_t prefixLen = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLen++] = u'-';
        else if (directive.plus)
            prefix[prefixLen++] = u'+';
        else if (directive.space)
            prefix[prefixLen++] = u' ';
    }
    uint32_t zeros = 0;
    // Precision is a least number of digits, made up with zeros: 42 with precision 5 gets three.
    if (directive.precision >= 0 && static_cast<uint32_t>(directive.precision) > n)
        zeros = static_cast<uint32_t>(directive.precision) - n;
    if (directive.alt) {
        // '#' promises octal a leading zero. One is added only if neither the precision nor the
        // digits supply it, so 8 gives "010" and 0 stays "0", while 0 with precision 0 gets its
        // only digit here.
        if (conv == u'o' && zeros == 0 && (n == 0 || digits[0] != u'0'))
            zeros = 1;
        else if ((conv == u'x' || conv == u'X') && magnitude != 0) {
            prefix[prefixLen++] = u'0';
            prefix[prefixLen++] = conv;
        }
    }
    // Zero padding gives way to '-' and to an explicit precision. It is counted as zeros, not as
    // pad, so it lands after the sign or "0x": "%08d" of -42 uses 3 units and gets 5 zeros,
    // "-0000042".
    if (directive.zero && !directive.left && directive.precision < 0) {
        int64_t used = static_cast<int64_t>(prefixLen) + zeros + n;
        if (directive.width > used)
            zeros += static_cast<uint32_t>(directive.width - used);
    }
    EmitPadded(sink, directive, prefix, prefixLen, digits, n, zeros);
}

// One code unit at a time out of a narrow UTF-8 text, at most maxUnits of them.
uint32_t NarrowToUnits(const char* text, std::u16string& out, int precision)
{
    // The whole text is converted before it is cut, so it must be zero-terminated even when a
    // precision is given. The precision counts UTF-16 units, not bytes: two letters of two bytes
    // each fit a precision of 2.
    String wide = String::FromUtf8(text);
    uint32_t n = wide.Length();
    if (precision >= 0 && static_cast<uint32_t>(precision) < n)
        n = static_cast<uint32_t>(precision);
    out.assign(wide.Chars(), n);
    return n;
}

void EmitFloat(Sink& sink, const Directive& directive, Length length, char16_t conv, va_list& args)
{
    // A float argument arrives as a double. Widening to long double lets one format, always with
    // 'L', serve both kinds.
    long double value =
        (length == Length::LongDouble) ? va_arg(args, long double) : static_cast<long double>(va_arg(args, double));
    char fmt[32];
    int k = 0;
    fmt[k++] = '%';
    if (directive.left)
        fmt[k++] = '-';
    if (directive.plus)
        fmt[k++] = '+';
    if (directive.space)
        fmt[k++] = ' ';
    if (directive.alt)
        fmt[k++] = '#';
    if (directive.zero)
        fmt[k++] = '0';
    // Width and precision are passed as arguments, so the rebuilt format is at most 11 characters
    // and its terminator, however large the numbers are.
    fmt[k++] = '*';
    fmt[k++] = '.';
    fmt[k++] = '*';
    fmt[k++] = 'L';
    fmt[k++] = static_cast<char>(conv);
    fmt[k] = 0;
    int precision = directive.precision < 0 ? 6 : directive.precision;
    // The first call only measures, the second writes. The flags, sign and padding are all done by
    // snprintf, so the result goes to the sink directly and not through EmitPadded.
    int needed = std::snprintf(nullptr, 0, fmt, directive.width, precision, value);
    if (needed <= 0)
        return;
    std::vector<char> text(static_cast<size_t>(needed) + 1);
    std::snprintf(text.data(), text.size(), fmt, directive.width, precision, value);
    for (int i = 0; i < needed && !sink.Truncated(); ++i)
        sink.Put(static_cast<char16_t>(static_cast<unsigned char>(text[static_cast<size_t>(i)])));
}

// A width or precision written out in digits, clamped as it is read.
int ReadCount(const char16_t*& f)
{
    int64_t v = 0;
    while (*f >= u'0' && *f <= u'9') {
        // Clamping at each digit keeps v * 10 far from overflow: "99999" goes 9, 99, 999, 8912,
        // 8912. With no digits the result is 0, so "%.f" has precision 0.
        v = std::min<int64_t>(v * 10 + (*f - u'0'), String::FormatLimit + 1);
        ++f;
    }
    return ClampCount(v);
}

// The flags, width and precision of one conversion; f stands just after its '%'.
Directive ReadDirective(const char16_t*& f, va_list& args)
{
    Directive directive;
    // Flags may come in any order and repeat. A '0' here is a flag, and digits after it are the
    // width: "%08d" is zero padding with width 8.
    for (;; ++f) {
        if (*f == u'-')
            directive.left = true;
        else if (*f == u'+')
            directive.plus = true;
        else if (*f == u' ')
            directive.space = true;
        else if (*f == u'#')
            directive.alt = true;
        else if (*f == u'0')
            directive.zero = true;
        else
            break;
    }
    if (*f == u'*') {
        int w = va_arg(args, int);
        // A negative '*' width means left alignment at its magnitude. It is widened before the
        // sign is turned, as the least int has no positive counterpart.
        if (w < 0) {
            directive.left = true;
            directive.width = ClampCount(-static_cast<int64_t>(w));
        } else {
            directive.width = ClampCount(w);
        }
        ++f;
    } else {
        directive.width = ReadCount(f);
    }
    if (*f == u'.') {
        ++f;
        if (*f == u'*') {
            int p = va_arg(args, int);
            // A negative '*' precision counts as none given, not as 0.
            directive.precision = p < 0 ? -1 : ClampCount(p);
            ++f;
        } else {
            directive.precision = ReadCount(f);
        }
    }
    return directive;
}

// Moves f past the modifier, if there is one, to the conversion letter. A format that ends here is
// left at its terminator for FormatText to see.
Length ReadLength(const char16_t*& f)
{
    Length length = Length::None;
    switch (*f) {
    case u'h':
        ++f;
        if (*f == u'h') {
            length = Length::Char;
            ++f;
        } else
            length = Length::Short;
        break;
    case u'l':
        ++f;
        if (*f == u'l') {
            length = Length::LongLong;
            ++f;
        } else
            length = Length::Long;
        break;
    case u'L':
        length = Length::LongDouble;
        ++f;
        break;
    case u'j':
        length = Length::IntMax;
        ++f;
        break;
    case u'z':
        length = Length::Size;
        ++f;
        break;
    case u't':
        length = Length::PtrDiff;
        ++f;
        break;
    case u'w':
        length = Length::Wide;
        ++f;
        break;
    case u'I':
        if (f[1] == u'6' && f[2] == u'4') {
            length = Length::LongLong;
            f += 3;
        } else if (f[1] == u'3' && f[2] == u'2') {
            length = Length::None;
            f += 3;
        } else {
            length = Length::Size;
            ++f;
        }
        break;
    default:
        break;
    }
    return length;
}

// The type named to va_arg must be the one the caller passed, or this and later arguments are
// misread. Char and short arrive promoted to int and are cut back here: "%hhd" of 300 gives 44.
// Modifiers that mean nothing for integers read an int.
int64_t ReadSigned(Length length, va_list& args)
{
    switch (length) {
    case Length::Char:
        return static_cast<signed char>(va_arg(args, int));
    case Length::Short:
        return static_cast<short>(va_arg(args, int));
    case Length::Long:
        return va_arg(args, long);
    case Length::LongLong:
        return va_arg(args, long long);
    case Length::IntMax:
        return va_arg(args, intmax_t);
    case Length::Size:
        return static_cast<int64_t>(va_arg(args, size_t));
    case Length::PtrDiff:
        return va_arg(args, ptrdiff_t);
    default:
        return va_arg(args, int);
    }
}

uint64_t ReadUnsigned(Length length, va_list& args)
{
    switch (length) {
    case Length::Char:
        return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short:
        return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::Long:
        return va_arg(args, unsigned long);
    case Length::LongLong:
        return va_arg(args, unsigned long long);
    case Length::IntMax:
        return va_arg(args, uintmax_t);
    case Length::Size:
        return va_arg(args, size_t);
    case Length::PtrDiff:
        return static_cast<uint64_t>(va_arg(args, ptrdiff_t));
    default:
        return va_arg(args, unsigned);
    }
}

// %C and %S take the other width than %c and %s; h and l/w name the width outright.
bool TakesNarrow(char16_t conv, Length length, char16_t swapped)
{
    // So %s and %ls take UTF-16 while %S and %hs take narrow text; %lS and %wS turn the swapped
    // letter back to UTF-16.
    return (conv == swapped && length != Length::Wide && length != Length::Long) || length == Length::Short;
}

void EmitCharacter(Sink& sink, const Directive& directive, Length length, char16_t conv, va_list& args)
{
    int v = va_arg(args, int);
    // A narrow character is widened by its number, not decoded as UTF-8. A zero is put out as a
    // unit like any other, so the formatted text can hold one.
    char16_t ch = TakesNarrow(conv, length, u'C') ? static_cast<char16_t>(static_cast<unsigned char>(v))
                                                  : static_cast<char16_t>(v);
    EmitPadded(sink, directive, nullptr, 0, &ch, 1, 0);
}

void EmitText(Sink& sink, const Directive& directive, Length length, char16_t conv, va_list& args)
{
    if (TakesNarrow(conv, length, u'S')) {
        const char* text = va_arg(args, const char*);
        std::u16string units;
        uint32_t n = NarrowToUnits(text != nullptr ? text : "(null)", units, directive.precision);
        EmitPadded(sink, directive, nullptr, 0, units.data(), n, 0);
        return;
    }
    const char16_t* text = va_arg(args, const char16_t*);
    if (text == nullptr)
        text = u"(null)";
    uint32_t n = 0;
    // With a precision the text need not be terminated within it.
    while ((directive.precision < 0 || n < static_cast<uint32_t>(directive.precision)) && text[n] != 0)
        ++n;
    EmitPadded(sink, directive, nullptr, 0, text, n, 0);
}

// One conversion, its flags read; [start, end) is the conversion as written, copied through when unknown.
void EmitConversion(Sink& sink, const Directive& directive, Length length, char16_t conv, const char16_t* start,
                    const char16_t* end, va_list& args)
{
    switch (conv) {
    case u'%':
        // Flags and width have no effect on a percent sign, though a '*' in them has already taken
        // its argument.
        sink.Put(u'%');
        break;
    case u'd':
    case u'i': {
        int64_t v = ReadSigned(length, args);
        bool negative = v < 0;
        // Negating as unsigned also works for the least 64-bit value, whose magnitude of 2^63 does
        // not fit int64_t.
        uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        EmitInteger(sink, directive, magnitude, negative, 10, false, true, conv);
        break;
    }
    case u'u':
    case u'o':
    case u'x':
    case u'X': {
        unsigned base = conv == u'u' ? 10 : (conv == u'o' ? 8 : 16);
        EmitInteger(sink, directive, ReadUnsigned(length, args), false, base, conv == u'X', false, conv);
        break;
    }
    case u'p': {
        auto v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        Directive p = directive;
        // Pointers print at full length in upper case without "0x", 16 digits where a pointer has
        // 8 bytes. Setting a precision also turns off the zero flag, so a larger width pads with
        // spaces.
        p.precision = static_cast<int>(sizeof(void*) * 2);
        p.alt = false;
        EmitInteger(sink, p, v, false, 16, true, false, u'X');
        break;
    }
    case u'c':
    case u'C':
        EmitCharacter(sink, directive, length, conv, args);
        break;
    case u's':
    case u'S':
        EmitText(sink, directive, length, conv, args);
        break;
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        EmitFloat(sink, directive, length, conv, args);
        break;
    // The argument is still taken, so that the conversions after it read their own.
    case u'n':
        // Consumed, never written through.
        va_arg(args, void*);
        break;
    // No argument is taken for an unknown letter, so "%5y" comes out as "%5y" and the next
    // conversion gets the next argument.
    default:
        // Unknown conversions are copied through as they stand.
        for (const char16_t* p = start; p < end; ++p)
            sink.Put(*p);
        break;
    }
}

}  // namespace

uint32_t FormatText(char16_t* out, uint32_t limit, const char16_t* format, va_list argsIn, bool* truncated)
{
    Sink sink(out, limit);
    va_list args;
    // The helpers need a va_list they can take by reference. Where va_list is an array type, as on
    // 64-bit Linux, the parameter is only a pointer and would not bind; a local copy does.
    va_copy(args, argsIn);
    const char16_t* f = format != nullptr ? format : u"";
    // Once the output is cut the rest of the format is skipped, and its arguments are never read.
    while (*f != 0 && !sink.Truncated()) {
        if (*f != u'%') {
            sink.Put(*f++);
            continue;
        }
        const char16_t* start = f;
        ++f;
        Directive directive = ReadDirective(f, args);
        Length length = ReadLength(f);
        char16_t conv = *f;
        // This test comes before f moves on, as stepping over the terminator would let the loop
        // read past the format.
        if (conv == 0) {
            // A lone '%' (or an unfinished conversion) at the end is kept as it stands.
            for (const char16_t* p = start; p < f; ++p)
                sink.Put(*p);
            break;
        }
        ++f;
        EmitConversion(sink, directive, length, conv, start, f, args);
    }
    va_end(args);
    uint32_t n = sink.Count();
    // n is at most limit, so this is why out must hold limit + 1 units. With a limit of 0 only the
    // terminator is written.
    out[n] = 0;
    if (truncated != nullptr)
        *truncated = sink.Truncated();
    return n;
}
