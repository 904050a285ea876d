#pragma once
// Scenario files for the dialog suites: a scratch folder standing in for the save or maps folder, and
// headers written into it as the game writes them.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

// A header with the given name, size class and slots (allowed control of each slot).
inline ScenarioInfo MakeScenario(const char16_t* name, int32_t sizeClass, std::vector<int32_t> allowed,
                                 uint16_t kind = 0)
{
    ScenarioInfo info;
    info.kind = kind;
    info.name = String(name);
    info.description = String(u"A land of rivers.");
    info.mapSizeClass = sizeClass;
    info.difficulty = kind == ScenarioInfo::KindSavedGame ? 2 : -1;
    info.width = 36;
    info.height = 36;
    for (size_t i = 0; i < allowed.size(); ++i) {
        PlayerSlot slot;
        slot.colour = static_cast<int32_t>(i);
        slot.typeByte = allowed[i];
        slot.control = kind == ScenarioInfo::KindSavedGame ? (i == 0 ? 1 : 2) : 0;
        slot.race = static_cast<int32_t>(i % 7);
        info.slots.push_back(slot);
    }
    return info;
}

// A scratch folder swapped in for one of the game's folder strings while the object lives.
class ScratchFolder {
public:
    explicit ScratchFolder(String& folder) : m_folder(folder), m_saved(folder)
    {
        char pattern[] = "/tmp/zv-dialog-files-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_host = pattern;
        m_folder = String::FromUtf8((m_host + "/").c_str());
    }
    ~ScratchFolder()
    {
        m_folder = m_saved;
        if (!m_host.empty())
            std::system(("rm -rf '" + m_host + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The header and a few bytes of body; raw bytes for damaged files.
    void Write(const char* name, const ScenarioInfo& info)
    {
        MemoryStream written;
        ASSERT_TRUE(info.Write(written));
        std::vector<uint8_t> bytes(written.Data(), written.Data() + written.Size());
        bytes.insert(bytes.end(), {'B', 'O', 'D', 'Y'});
        WriteBytes(name, bytes);
    }
    void WriteBytes(const char* name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(ReplaceWholeFile(Path(name), bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    String Path(const char* name) const { return m_folder + String::FromUtf8(name); }

private:
    String& m_folder;
    String m_saved;
    std::string m_host;
};
