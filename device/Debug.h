#pragma once

// The debugger output: diagnostic lines go to standard error as they are, with no newline added.

namespace device {

void DebugOutput(const char16_t* text);

}  // namespace device
