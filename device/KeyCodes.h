#pragma once

// The device's virtual-key codes: what its key messages carry.

#include <cstdint>

namespace device {

enum VirtualKey : uint16_t {
    KeyCodeReturn = 0x0D,
    KeyCodeEscape = 0x1B,
    KeyCodeLeft = 0x25,
    KeyCodeUp = 0x26,
    KeyCodeRight = 0x27,
    KeyCodeDown = 0x28,
    KeyCodeF1 = 0x70,
    KeyCodeF2 = 0x71,
    KeyCodeF3 = 0x72,
    KeyCodeF4 = 0x73,
    KeyCodeF10 = 0x79,
    KeyCodeAction = 0x86,
    KeyCodeApp1 = 0xC1,  // the device's key A
    KeyCodeApp2 = 0xC2,  // key B
    KeyCodeApp3 = 0xC3,  // key C
    KeyCodeApp4 = 0xC4,  // the start key
    KeyCodeApp5 = 0xC5,
    KeyCodeApp6 = 0xC6,
};

// The device's own key layout (what the key library's default-keys call reports).
inline constexpr uint16_t DeviceKeyA = KeyCodeApp1;
inline constexpr uint16_t DeviceKeyB = KeyCodeApp2;
inline constexpr uint16_t DeviceKeyC = KeyCodeApp3;
inline constexpr uint16_t DeviceKeyStart = KeyCodeApp4;

}  // namespace device
