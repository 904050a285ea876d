#pragma once

// The shell's services that the program finds in its libraries by name (device/Module.h).

#include <cstdint>

#include "device/Window.h"

namespace device {

// Hiding and showing the task bar, the input-panel button and the start icon (flag bits). A desktop
// window has none of them to hide: the call answers success and changes nothing.
enum FullScreenFlags : uint32_t {
    FullScreenShowTaskBar = 0x01,
    FullScreenHideTaskBar = 0x02,
    FullScreenShowInputPanel = 0x04,
    FullScreenHideInputPanel = 0x08,
    FullScreenShowStartIcon = 0x10,
    FullScreenHideStartIcon = 0x20,
};
int32_t ShellFullScreen(WindowHandle window, uint32_t flags);

// Keeps the device from dimming and sleeping; the desktop manages its own power, so this only counts.
void SystemIdleTimerReset();

}  // namespace device
