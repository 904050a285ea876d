#include "device/Shell.h"

#include "device/DeviceState.h"

namespace device {

int32_t ShellFullScreen(WindowHandle window, uint32_t flags)
{
    DeviceState& state = State();
    state.lastFullScreenFlags = flags;
    // There is no task bar, input panel or start icon over a desktop window; what the call is for already
    // holds, so it reports success.
    return IsWindow(window) ? 1 : 0;
}

void SystemIdleTimerReset()
{
    ++State().idleTimerResets;
}

namespace headless {

uint32_t IdleTimerResets()
{
    return State().idleTimerResets;
}
uint32_t LastFullScreenFlags()
{
    return State().lastFullScreenFlags;
}

}  // namespace headless

}  // namespace device
