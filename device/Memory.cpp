/*
 * Fills in the system's memory figures, from an override in the shared state when one is set and
 * otherwise by scanning the kernel's meminfo table line by line.
 */
#include "device/Memory.h"

#include <cstdio>
#include <cstring>

#include "device/DeviceState.h"

namespace device {

bool GetMemoryStatus(MemoryStatus& status)
{
    DeviceState& state = State();
    if (state.memoryOverridden) {
        status = state.memory;
        return true;
    }
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr)
        return false;
    uint64_t totalKb = 0;
    uint64_t availableKb = 0;
    bool haveTotal = false;
    bool haveAvailable = false;
    char line[256];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        unsigned long long value = 0;
        if (std::sscanf(line, "MemTotal: %llu kB", &value) == 1) {
            totalKb = value;
            haveTotal = true;
        } else if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
            availableKb = value;
            haveAvailable = true;
        }
    }
    std::fclose(file);
    // Both figures must have been found; otherwise the answer is false and status keeps what the
    // caller had in it.
    if (!haveTotal || !haveAvailable)
        return false;
    // The table counts in units of 1024 bytes: 2048 kB becomes 2097152.
    status.totalPhysical = totalKb * 1024u;
    status.availablePhysical = availableKb * 1024u;
    return true;
}

}  // namespace device
