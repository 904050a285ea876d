// The device's registry file as the device reads it at every start (DeviceRegistry.txt in the state
// folder, opened by its name): any bytes load, every well-formed value of them reads back through the
// registry's own calls, and a value written then is saved and read back at the next load with the others.
#include "device/DeviceState.h"
#include "device/Headless.h"
#include "device/Registry.h"
#include "device/RegistryStore.h"
#include "device/Session.h"
#include "device/Utf16.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

ScratchFolder& Folder()
{
    static ScratchFolder folder;
    // Past the first frame, as the program is when it writes a value the player changed: a write is
    // saved at once, not held for the first frame.
    static const bool chosen =
        (device::headless::SetStateFolder(folder.HostFolder()), device::NotePresentedFrame(), true);
    (void)chosen;
    return folder;
}

// The value under "key path\\value name" as the registry answers it, or false when it has none.
bool Lookup(const std::string& name, device::RegistryValue& value)
{
    const size_t cut = name.rfind('\\');
    if (cut == std::string::npos)
        return false;
    const std::u16string key = device::Utf16FromUtf8(name.substr(0, cut));
    const std::u16string valueName = device::Utf16FromUtf8(name.substr(cut + 1));
    device::RegistryKey opened = device::OpenRegistryKey(key.c_str());
    if (opened == nullptr)
        return false;
    uint8_t buffer[4096];
    uint32_t size = sizeof buffer;
    const bool read = device::ReadRegistryValue(opened, valueName.c_str(), value.type, buffer, size);
    device::CloseRegistryKey(opened);
    value.data.assign(buffer, buffer + (read ? size : 0));
    return read;
}

// Whether the game can name the value: its UTF-8 survives the trip to UTF-16 and back, it holds no zero
// (the game's names end at one) and no part of its key path is empty (a key is opened by its trimmed path).
bool Askable(const std::string& name)
{
    return device::Utf8FromUtf16(device::Utf16FromUtf8(name)) == name && name.find('\0') == std::string::npos &&
        name.find("\\\\") == std::string::npos;
}

// Every value of the store reads back as it is there.
void CheckEveryValue(const device::RegistryStore& store)
{
    for (const auto& [name, value] : store) {
        device::RegistryValue seen;
        if (!Askable(name))
            continue;
        if (!Lookup(name, seen) || seen.type != value.type || seen.data != value.data)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    const ScratchFolder& folder = Folder();
    folder.Put("DeviceRegistry.txt", data, size);
    device::ReloadRegistry();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const device::RegistryStore store = device::ParseRegistryText(text);
    CheckEveryValue(store);

    // A write under the file's first key saves the whole store; the next load has it and every value it had.
    if (store.empty())
        return 0;
    const std::string& first = store.begin()->first;
    const std::string keyPath = first.substr(0, first.rfind('\\'));
    if (!Askable(first))
        return 0;
    device::RegistryKey key = device::OpenRegistryKey(device::Utf16FromUtf8(keyPath).c_str());
    if (key == nullptr)
        std::abort();  // a value lives under it
    const uint32_t written = static_cast<uint32_t>(size);
    const bool saved = device::WriteRegistryValue(key, u"FuzzWritten", device::RegistryDWord, &written, 4);
    device::CloseRegistryKey(key);
    if (!saved)
        std::abort();
    device::ReloadRegistry();
    device::RegistryStore expected = store;
    device::RegistryValue value;
    value.type = device::RegistryDWord;
    value.data = {uint8_t(written), uint8_t(written >> 8), uint8_t(written >> 16), uint8_t(written >> 24)};
    expected[keyPath + "\\FuzzWritten"] = value;
    CheckEveryValue(expected);
    return 0;
}
