// The device's registry file: any bytes must load, and what loads must save and load back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/RegistryStore.h"
#include "tests/fuzz/LargestInput.h"

// Parses the input into a store, formats that store as text and parses it once more, then walks
// the two stores in step and traps at the first entry whose type or data differ.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const device::RegistryStore store = device::ParseRegistryText(text);
    const device::RegistryStore again = device::ParseRegistryText(device::FormatRegistryText(store));
    // Equal sizes are settled first, because the loop below tests only a against its end.
    if (again.size() != store.size())
        __builtin_trap();
    auto a = store.begin();
    auto b = again.begin();
    for (; a != store.end(); ++a, ++b) {
        if (a->second.type != b->second.type || a->second.data != b->second.data)
            __builtin_trap();
    }
    return 0;
}
