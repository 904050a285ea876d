#pragma once
// The game's folder strings for a suite that runs the Game: the program and save folders in a scratch
// folder of the test's own process, the data and maps of the assembled program folder. The strings are
// cleared and the scratch folder removed when the object goes, once the saves handed to the save writer
// have reached it (what they found goes with the folder).

#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "device/FileSystem.h"
#include "device/SaveWriter.h"
#include "game/model/program/Globals.h"

class SampleGameFolders {
public:
    explicit SampleGameFolders(const std::string& name)
        : m_scratch(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(m_scratch);
        std::filesystem::create_directories(m_scratch / "Save");
        ProgramFolder = GameFolder(m_scratch);
        SaveFolder = GameFolder(m_scratch / "Save");
        DataFolder = GameFolder(std::filesystem::path(ZV_TEST_PROGRAM_DIR) / "Data");
        MapsFolder = GameFolder(std::filesystem::path(ZV_TEST_PROGRAM_DIR) / "Maps");
    }
    ~SampleGameFolders()
    {
        std::ignore = device::FileSystem::WaitForSaveWriter();
        ProgramFolder.Clear();
        SaveFolder.Clear();
        DataFolder.Clear();
        MapsFolder.Clear();
        std::filesystem::remove_all(m_scratch);
    }
    SampleGameFolders(const SampleGameFolders&) = delete;
    SampleGameFolders& operator=(const SampleGameFolders&) = delete;

    const std::filesystem::path& Scratch() const { return m_scratch; }

    static String GameFolder(const std::filesystem::path& path)
    {
        return String(device::GamePath(path.string() + "/").c_str());
    }

private:
    std::filesystem::path m_scratch;
};
