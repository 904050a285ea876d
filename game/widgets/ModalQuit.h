#pragma once

// A dialog opened from a dialog's handler that answers -1 ended because the program quits: its loop took
// the quit message, and the dialog around it would run on. Passing the quit on ends that one too, and
// so on outwards, so every caller sees -1 and none takes it for Cancel or No.

#include <cstdint>

#include "device/Window.h"
#include "vuvoz/Dialog.h"

// True, with the quit passed on to the loop around, when the nested dialog's result says the program quits.
inline bool PassOnQuit(int32_t nestedResult)
{
    if (nestedResult != DialogRunning)
        return false;
    device::PostQuitMessage(0);
    return true;
}
