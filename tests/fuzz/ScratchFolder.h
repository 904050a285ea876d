// A private folder for the targets whose loader opens a file by its name: each input is written to a file
// there and read back through the loader's own open. The folder is made once and removed at exit.
#pragma once

#include "device/FileSystem.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/zv-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        m_host = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_host); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder in the game's form, ending with a backslash.
    String Folder() const { return String(device::GamePath(m_host + "/").c_str()); }
    // A file of the folder in the game's form.
    String Path(const std::string& name) const { return String(device::GamePath(m_host + "/" + name).c_str()); }
    std::string Host(const std::string& name) const { return m_host + "/" + name; }
    const std::string& HostFolder() const { return m_host; }

    // The bytes as the file's whole content.
    void Put(const std::string& name, const uint8_t* data, size_t size) const
    {
        std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }

private:
    std::string m_host;
};
