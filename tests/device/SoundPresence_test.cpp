/*
 * Checks device::SoundOutputMayExist against made-up machines, so that the answer does not depend
 * on the sound hardware of the computer running the tests. Each table row empties the host folder,
 * creates its files, puts that folder into its variables and compares the answer with the expected
 * one. The probe reads the environment through a callback into m_variables, so the map has to be
 * filled before the call.
 */
#include "device/SoundPresence.h"

#include "tests/device/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A machine of its own below a scratch folder: the named files exist, the environment holds the named
// variables.
class SoundPresenceTest : public ScratchFolderTest {
protected:
    bool MayExist(const std::vector<std::string>& files, const std::map<std::string, std::string>& variables)
    {
        for (const std::string& file : files) {
            const std::filesystem::path path = Host(file);
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary: the file is written and closed by the end of this
            // statement, before the probe looks for it.
            std::ofstream(path).put('x');
        }
        m_variables = variables;
        device::SoundPlaces places;
        places.environment = [this](const char* name) -> const char* {
            const auto found = m_variables.find(name);
            // Null means unset, as with std::getenv, while a variable set empty yields an empty
            // string, which the last row relies on.
            return found == m_variables.end() ? nullptr : found->second.c_str();
        };
        places.cardNodes = m_host + "/dev/snd";
        places.ossNode = m_host + "/dev/dsp";
        places.systemRuntime = m_host + "/run";
        places.legacySystemRuntime = m_host + "/var/run";
        return device::SoundOutputMayExist(places);
    }

    std::map<std::string, std::string> m_variables;
};

TEST_F(SoundPresenceTest, SoundIsAskedForOnlyWhereAnOutputShowsItself)
{
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::map<std::string, std::string> variables;
        bool mayExist;
    } cases[] = {
        {"nothing at all", {}, {}, false},
        {"a card's control node but no playback or capture", {"dev/snd/controlC0", "dev/snd/timer"}, {}, false},
        {"a card's playback node", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, {}, true},
        {"a card's capture node alone", {"dev/snd/pcmC1D0c"}, {}, true},
        {"the older sound-card node", {"dev/dsp"}, {}, true},
        {"a system-wide sound server", {"run/pulse/native"}, {}, true},
        {"a system-wide sound server, older place", {"var/run/pulse/native"}, {}, true},
        {"the user's sound server", {"user/pulse/native"}, {{"XDG_RUNTIME_DIR", "@/user"}}, true},
        {"the user's media server", {"user/pipewire-0"}, {{"XDG_RUNTIME_DIR", "@/user"}}, true},
        {"a runtime folder without a server", {"user/bus"}, {{"XDG_RUNTIME_DIR", "@/user"}}, false},
        {"a runtime folder that is not a full path", {"user/pulse/native"}, {{"XDG_RUNTIME_DIR", "user"}}, false},
        {"a named output", {}, {{"SDL_AUDIODRIVER", "alsa"}}, true},
        {"a named device", {}, {{"AUDIODEV", "hw:1"}}, true},
        {"a named server", {}, {{"PULSE_SERVER", "tcp:host"}}, true},
        {"variables set empty", {}, {{"SDL_AUDIODRIVER", ""}, {"PULSE_SERVER", ""}}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The rows share one host folder. A playback node left by an earlier row would turn a
        // later false row true.
        std::filesystem::remove_all(m_host);
        std::filesystem::create_directories(m_host);
        std::map<std::string, std::string> variables;
        // The host folder's path is not known when the table is written, so "@/user" becomes
        // m_host + "/user" here. The value "user" has no "@" and stays a relative path.
        for (const auto& [name, value] : row.variables)
            variables[name] = value.rfind("@", 0) == 0 ? m_host + value.substr(1) : value;
        EXPECT_EQ(MayExist(row.files, variables), row.mayExist);
    }
}

}  // namespace
