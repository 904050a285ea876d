#pragma once

// Text crossing into the host: the game's UTF-16 to the UTF-8 that SDL, the terminal and files speak.

#include <string>
#include <string_view>

namespace device {

// Unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
// Stops at the first zero unit; a null pointer is empty text.
std::string Utf8FromUtf16(const char16_t* text);
// Malformed bytes become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace device
