#pragma once

// The registry's text form (see device/Registry.h), read and written by one pair of functions so that
// what is saved is what is loaded.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// Keyed by "key path\\value name" in UTF-8, compared without regard to ASCII case.
struct RegistryStoreLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using RegistryStore = std::map<std::string, RegistryValue, RegistryStoreLess>;

// Reads every line that is well formed and skips the others; never fails.
RegistryStore ParseRegistryText(std::string_view text);
std::string FormatRegistryText(const RegistryStore& store);

}  // namespace device
