#pragma once

// A dialog opened from a dialog's handler that answers -1 ended because the program quits: its loop took
// the quit message, which ends every frame loop of the run from then on. The quit is still passed on, so
// that a loop run by frames of its own (not the application's) ends as well, and the flag tells every
// caller that -1 is no Cancel or No.

#include <cstdint>

#include "device/Window.h"
#include "vuvoz/ui/Dialog.h"

// True, with the quit passed on to the loop around, when the nested dialog's result says the program quits.
inline bool PassOnQuit(int32_t nestedResult)
{
    if (nestedResult != DialogRunning)
        return false;
    device::PostQuitMessage(0);
    return true;
}
