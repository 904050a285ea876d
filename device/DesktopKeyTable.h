#pragma once

// Which desktop key plays which device key. The arrow keys are the device's direction keys as the
// player sees them (turned with the held device, device/Screen.h); the rest are fixed.

#include <SDL_keycode.h>
#include <cstdint>

#include "device/KeyCodes.h"

namespace device {

struct DesktopKey {
    SDL_Keycode desktop;
    uint16_t device;
    bool turnsWithView;
};

inline constexpr DesktopKey DesktopKeyTable[] = {
    {SDLK_UP, KeyCodeUp, true},         {SDLK_DOWN, KeyCodeDown, true},      {SDLK_LEFT, KeyCodeLeft, true},
    {SDLK_RIGHT, KeyCodeRight, true},   {SDLK_RETURN, KeyCodeReturn, false}, {SDLK_KP_ENTER, KeyCodeReturn, false},
    {SDLK_SPACE, KeyCodeAction, false}, {SDLK_z, DeviceKeyA, false},         {SDLK_x, DeviceKeyB, false},
    {SDLK_c, DeviceKeyC, false},        {SDLK_v, DeviceKeyStart, false},     {SDLK_b, KeyCodeApp5, false},
    {SDLK_n, KeyCodeApp6, false},       {SDLK_ESCAPE, KeyCodeEscape, false}, {SDLK_F1, KeyCodeF1, false},
    {SDLK_F2, KeyCodeF2, false},        {SDLK_F3, KeyCodeF3, false},         {SDLK_F4, KeyCodeF4, false},
    {SDLK_F10, KeyCodeF10, false},
};

}  // namespace device
