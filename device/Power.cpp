/*
 * Reads the battery's charge from the first of two Linux sysfs files that holds a number from 0 to
 * 100, and otherwise answers BatteryUnknown.
 */
#include "device/Power.h"

#include <cstdio>

#include "device/DeviceState.h"

namespace device {

bool GetBatteryPercent(uint8_t& percent)
{
    percent = BatteryUnknown;
    // A headless run answers the same on every host.
    if (State().headless)
        return true;
    for (const char* path : {"/sys/class/power_supply/BAT0/capacity", "/sys/class/power_supply/BAT1/capacity"}) {
        std::FILE* file = std::fopen(path, "r");
        if (file == nullptr)
            continue;
        int value = -1;
        const bool read = std::fscanf(file, "%d", &value) == 1;
        std::fclose(file);
        // Checked before narrowing to 8 bits, where 300 would become 44.
        if (read && value >= 0 && value <= 100) {
            percent = static_cast<uint8_t>(value);
            return true;
        }
    }
    return true;
}

}  // namespace device
