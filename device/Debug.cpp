/*
 * Converts UTF-16 text to UTF-8 and writes it to standard error, flushed at once.
 */
#include "device/Debug.h"

#include <cstdio>

#include "device/Utf16.h"

namespace device {

void DebugOutput(const char16_t* text)
{
    const std::string line = Utf8FromUtf16(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace device
