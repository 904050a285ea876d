#pragma once

// The device's registry: a small store of typed values under key paths ("ControlPanel\\Backlight").
//
// It lives in the text file DeviceRegistry.txt in the program folder, one value a line:
//   ControlPanel\Backlight\BatteryTimeout=dword:30
//   Some\Key\Name=hex(3):0a0b0c
// and every write that changes a value saves the file whole (through a temporary file renamed over it), so
// what the program wrote is still there at the next start and a test can read it back. Writes before the
// program's first frame are saved together after that frame, beside the frames that follow, so that no
// frame waits for the disk; the next write (and a reload) waits for that save first. A missing file is the device as
// it came from the factory: only the backlight time-outs (30 s on battery, 60 s on mains) exist.
// A line that cannot be read is skipped.

#include <cstdint>

namespace device {

enum RegistryValueType : uint32_t {
    RegistryNone = 0,
    RegistryString = 1,
    RegistryBinary = 3,
    RegistryDWord = 4,
};

struct RegistryKeyRecord;
using RegistryKey = RegistryKeyRecord*;

// An existing key of the current user; null when there is no such key (no value lives under it).
RegistryKey OpenRegistryKey(const char16_t* path);
void CloseRegistryKey(RegistryKey key);

// Reads a value: its type, and up to size bytes of its data; size becomes the value's real size. False
// when the value does not exist or is larger than the buffer (size then tells how much it needs).
[[nodiscard]] bool ReadRegistryValue(RegistryKey key, const char16_t* name, uint32_t& type, void* data, uint32_t& size);
// Writes (creates or replaces) a value and saves the store when the value changed; before the first frame
// the save waits for that frame (see the top). False when it cannot be saved.
[[nodiscard]] bool WriteRegistryValue(RegistryKey key, const char16_t* name, uint32_t type, const void* data,
                                      uint32_t size);

}  // namespace device
