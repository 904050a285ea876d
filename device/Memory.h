#pragma once

// How much memory the system has and how much of it is free.

#include <cstdint>

namespace device {

struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

// From the system's own accounting (/proc/meminfo); false when it cannot be read.
bool GetMemoryStatus(MemoryStatus& status);

}  // namespace device
