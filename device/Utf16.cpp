/*
 * Converts text between UTF-16 and UTF-8 by way of whole code points. Each direction decodes one
 * code point at a time, puts U+FFFD in place of what it cannot decode, and encodes the result at
 * once. Neither reports an error, so a caller cannot tell a replacement from a U+FFFD already in
 * the text.
 */
#include "device/Utf16.h"

namespace device {

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate; Utf8FromUtf16 sees to both. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8FromUtf16(const char16_t* text)
{
    if (text == nullptr)
        return {};
    return Utf8FromUtf16(std::u16string_view(text));
}

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        uint32_t c = 0xFFFD;
        size_t length = 1;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            // The smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and
            // is refused as an overlong form.
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        } else {
            length = 0;
        }
        if (length > 1) {
            bool good = i + length <= text.size();
            for (size_t k = 1; good && k < length; ++k) {
                const uint8_t next = static_cast<uint8_t>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    good = false;
                else
                    c = (c << 6) | (next & 0x3F);
            }
            if (!good || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                c = 0xFFFD;
                // Only the lead byte is consumed, so decoding resumes at the very next byte: E2 82
                // 41 gives U+FFFD twice, then 'A', and the letter is not swallowed.
                length = 1;
            }
        } else if (length == 0) {
            c = 0xFFFD;
            length = 1;
        }
        // Values above 0xFFFF do not fit one unit and are split into a high and a low surrogate,
        // ten bits each.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

}  // namespace device
