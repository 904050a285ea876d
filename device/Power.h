#pragma once

// The system's power status: the battery's charge in percent.

#include <cstdint>

namespace device {

inline constexpr uint8_t BatteryUnknown = 255;

// The charge, 0-100, or BatteryUnknown when the host cannot tell (no battery, no power supply class, a
// headless process). False only when the status cannot be asked at all.
bool GetBatteryPercent(uint8_t& percent);

}  // namespace device
