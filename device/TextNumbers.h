#pragma once

// Numbers written in the device layer's own text files (the settings store, input scripts).

#include <cstdint>
#include <string_view>

namespace device {

// A whole number of decimal digits only, no sign, at most limit (and at most 20 digits); false otherwise,
// value then undefined.
[[nodiscard]] bool ParseDecimal(std::string_view text, uint64_t limit, uint64_t& value);

// The value of one hexadecimal digit of either case, or -1.
int HexDigit(char c);

}  // namespace device
