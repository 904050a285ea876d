#pragma once

// Writing a Surface as a Windows bitmap file: 16-bit (X1R5G5B5, the screenshot key's "screenshot.bmp") or
// 32-bit (B, G, R, 0). Rows are stored top row first (a negative height), 600 pixels per metre, no
// compression; a 16-bit row of odd width is padded with two zero bytes, which the file size counts.
//
// The whole file is checked on the way out: when it cannot be created, or a byte of it cannot be written
// through, the result is false and no partial file is left behind.

#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdint>
#include <vector>

constexpr uint32_t BmpHeaderBytes = 54;

// The bytes of the file, header included.
std::vector<uint8_t> EncodeBmp16(const Surface& surface);
std::vector<uint8_t> EncodeBmp32(const Surface& surface);

[[nodiscard]] bool SaveBmp16(const Surface& surface, const String& path);
[[nodiscard]] bool SaveBmp32(const Surface& surface, const String& path);
