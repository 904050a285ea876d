#pragma once

// A scratch folder of its own for every test of files; paths are handed to the device in the game's form.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/FileSystem.h"

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zv-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_host); }

    // "name" below the scratch folder, in the game's form (backslashes).
    std::u16string Game(const std::string& name) const { return device::GamePath(m_host + "/" + name); }
    std::string Host(const std::string& name) const { return m_host + "/" + name; }

    void Put(const std::string& name, const std::string& content) const
    {
        std::ofstream(Host(name), std::ios::binary) << content;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_host;
};
