#include "device/Registry.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <tuple>

#include "device/DeviceState.h"
#include "device/FileSystem.h"
#include "device/RegistryStore.h"
#include "device/TextNumbers.h"
#include "device/Utf16.h"

struct device::RegistryKeyRecord {
    std::string path;  // UTF-8, no trailing backslash
};

namespace device {

namespace {

constexpr uint32_t MaxValueSize = 4096;
// Far more than the device's few values take; a larger file is not one it wrote.
constexpr uint32_t RegistryFileLargestSize = 1u << 20;

int LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(static_cast<unsigned char>(text[i])) != LowerAscii(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

RegistryStore FactoryStore()
{
    RegistryStore store;
    const auto dword = [](uint32_t v) {
        RegistryValue value;
        value.type = RegistryDWord;
        value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)};
        return value;
    };
    store["ControlPanel\\Backlight\\BatteryTimeout"] = dword(30);
    store["ControlPanel\\Backlight\\ACTimeout"] = dword(60);
    return store;
}

RegistryStore& Store()
{
    static RegistryStore* store = nullptr;
    if (store == nullptr) {
        store = new RegistryStore;
        ReloadRegistry();
    }
    return *store;
}

std::string TrimSlashes(std::string path)
{
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    return path;
}

// The registry file whole, read the one way every file of the folder is: a regular file only, opened at
// once (a pipe planted at the name is refused, not waited on). False for a missing, unreadable or
// oversized file, which the caller takes for no file.
bool ReadRegistryFile(const std::string& path, std::string& text)
{
    const int fd = FileSystem::OpenRead(GamePath(path));
    if (fd < 0)
        return false;
    const auto size = FileSystem::Size(fd);
    bool read = size && *size <= RegistryFileLargestSize;
    if (read) {
        text.assign(*size, '\0');
        read = FileSystem::Read(fd, text.data(), *size) == *size;
    }
    FileSystem::Close(fd);
    return read;
}

// The store as the file holds it, through a temporary made afresh (a link or a pipe planted at its name
// is removed, never written through or waited on) and renamed over the file in one step, each step that
// reaches storage as the saves' do.
bool SaveStore(const RegistryStore& store)
{
    const std::u16string path = GamePath(headless::RegistryFilePath());
    const std::u16string temporary = GamePath(headless::RegistryTemporaryPath());
    const std::string text = FormatRegistryText(store);
    const int fd = FileSystem::CreateNew(temporary);
    if (fd < 0)
        return false;
    const bool written = FileSystem::WriteAll(fd, text.data(), text.size());
    FileSystem::Close(fd);
    if (!written || !FileSystem::ReplaceFile(temporary, path)) {
        std::ignore = FileSystem::DeleteFile(temporary);
        return false;
    }
    return true;
}

// A write before the program's first frame is held until that frame is shown: start-up sets values
// (the backlight's time-outs) that need not reach the disk before the player sees the game. The held
// save then runs on a thread of its own, beside the frames, on a copy of the store; the next save, a
// reload and the program's last write (the time-outs put back) wait for it first, so saves keep their
// order. The thread is never destroyed: a program that ends while it writes leaves the old file whole.
bool g_heldForTheFirstFrame = false;
std::thread* g_heldSave = nullptr;

void FinishHeldSave()
{
    if (g_heldSave != nullptr && g_heldSave->joinable())
        g_heldSave->join();
}

}  // namespace

bool RegistryStoreLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = LowerAscii(static_cast<unsigned char>(a[i]));
        const int cb = LowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

RegistryStore ParseRegistryText(std::string_view text)
{
    RegistryStore store;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string_view::npos)
            continue;
        const std::string name = TrimSlashes(std::string(line.substr(0, equals)));
        const std::string_view data = line.substr(equals + 1);
        // A name must look like one when it is written back: a key path and a value, not a comment.
        if (name.empty() || name[0] == '#' || name.find('\\') == std::string::npos)
            continue;
        RegistryValue value;
        if (data.substr(0, 6) == "dword:") {
            uint64_t number = 0;
            if (!ParseDecimal(data.substr(6), 0xFFFFFFFFull, number))
                continue;
            value.type = RegistryDWord;
            for (int i = 0; i < 4; ++i)
                value.data.push_back(static_cast<uint8_t>(number >> (8 * i)));
        } else if (data.substr(0, 4) == "hex(") {
            const size_t close = data.find("):");
            uint64_t type = 0;
            if (close == std::string_view::npos || !ParseDecimal(data.substr(4, close - 4), 0xFFFFFFFFull, type))
                continue;
            const std::string_view hex = data.substr(close + 2);
            if (hex.size() % 2 != 0 || hex.size() / 2 > MaxValueSize)
                continue;
            bool good = true;
            for (size_t i = 0; good && i < hex.size(); i += 2) {
                const int high = HexDigit(hex[i]);
                const int low = HexDigit(hex[i + 1]);
                good = high >= 0 && low >= 0;
                if (good)
                    value.data.push_back(static_cast<uint8_t>(high * 16 + low));
            }
            if (!good)
                continue;
            value.type = static_cast<uint32_t>(type);
        } else {
            continue;
        }
        store[name] = std::move(value);
    }
    return store;
}

std::string FormatRegistryText(const RegistryStore& store)
{
    std::string text;
    for (const auto& [name, value] : store) {
        text += name;
        if (value.type == RegistryDWord && value.data.size() == 4) {
            const uint32_t number = static_cast<uint32_t>(value.data[0]) | (static_cast<uint32_t>(value.data[1]) << 8) |
                (static_cast<uint32_t>(value.data[2]) << 16) | (static_cast<uint32_t>(value.data[3]) << 24);
            text += "=dword:" + std::to_string(number) + "\n";
        } else {
            static const char digits[] = "0123456789abcdef";
            text += "=hex(" + std::to_string(value.type) + "):";
            for (uint8_t byte : value.data) {
                text += digits[byte >> 4];
                text += digits[byte & 15];
            }
            text += "\n";
        }
    }
    return text;
}

void ReloadRegistry()
{
    RegistryStore& store = Store();
    FinishHeldSave();
    g_heldForTheFirstFrame = false;
    std::string text;
    if (!ReadRegistryFile(headless::RegistryFilePath(), text)) {
        store = FactoryStore();
        return;
    }
    store = ParseRegistryText(text);
}

RegistryKey OpenRegistryKey(const char16_t* path)
{
    if (path == nullptr)
        return nullptr;
    const std::string key = TrimSlashes(Utf8FromUtf16(path));
    if (key.empty())
        return nullptr;
    const RegistryStore& store = Store();
    // A key exists while a value lives under it (or under a key below it).
    const std::string prefix = key + "\\";
    auto it = store.lower_bound(prefix);
    if (it == store.end() || !StartsWithNoCase(it->first, prefix))
        return nullptr;
    return new RegistryKeyRecord{key};
}

void CloseRegistryKey(RegistryKey key)
{
    delete key;
}

bool ReadRegistryValue(RegistryKey key, const char16_t* name, uint32_t& type, void* data, uint32_t& size)
{
    if (key == nullptr || name == nullptr)
        return false;
    const RegistryStore& store = Store();
    auto found = store.find(key->path + "\\" + Utf8FromUtf16(name));
    if (found == store.end())
        return false;
    const uint32_t needed = static_cast<uint32_t>(found->second.data.size());
    type = found->second.type;
    if (needed > size || (needed > 0 && data == nullptr)) {
        size = needed;
        return false;
    }
    if (needed > 0)
        std::memcpy(data, found->second.data.data(), needed);
    size = needed;
    return true;
}

bool WriteRegistryValue(RegistryKey key, const char16_t* name, uint32_t type, const void* data, uint32_t size)
{
    if (key == nullptr || name == nullptr || *name == 0 || size > MaxValueSize || (size > 0 && data == nullptr))
        return false;
    const std::string valueName = Utf8FromUtf16(name);
    if (valueName.find('\\') != std::string::npos || valueName.find('=') != std::string::npos ||
        valueName.find('\n') != std::string::npos)
        return false;
    RegistryValue value;
    value.type = type;
    value.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    const std::string fullName = key->path + "\\" + valueName;
    const auto existing = Store().find(fullName);
    if (existing != Store().end() && existing->second.type == value.type && existing->second.data == value.data)
        return true;  // nothing changes, nothing to save
    RegistryStore updated = Store();
    updated[fullName] = std::move(value);
    FinishHeldSave();
    if (State().presentedFrames == 0) {
        g_heldForTheFirstFrame = true;
    } else if (!SaveStore(updated)) {
        return false;
    }
    Store() = std::move(updated);
    return true;
}

void SaveRegistryHeldForTheFirstFrame()
{
    if (!g_heldForTheFirstFrame)
        return;
    g_heldForTheFirstFrame = false;
    FinishHeldSave();
    delete g_heldSave;
    // Nobody asked for this save to be told: a failure leaves the file as it was, and the next write
    // saves the whole store again.
    g_heldSave = new std::thread([store = Store()] { std::ignore = SaveStore(store); });
}

namespace headless {

std::string RegistryFilePath()
{
    return State().stateFolder + "/DeviceRegistry.txt";
}

std::string RegistryTemporaryPath()
{
    return RegistryFilePath() + ".tmp";
}

}  // namespace headless

}  // namespace device
