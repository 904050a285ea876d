#include "device/SoundPresence.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace device {
namespace {

bool Exists(const std::string& path)
{
    struct stat info { };
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool Set(const SoundPlaces& places, const char* name)
{
    const char* value = places.environment ? places.environment(name) : nullptr;
    return value != nullptr && value[0] != '\0';
}

// A card's playback or capture node: pcmC<card>D<device><p|c>.
bool HoldsPcmNode(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "pcmC", 4) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The sockets a sound server answers on: its own below the user's runtime folder, or a system-wide one.
bool ServerSocketExists(const SoundPlaces& places)
{
    const char* runtime = places.environment ? places.environment("XDG_RUNTIME_DIR") : nullptr;
    if (runtime != nullptr && runtime[0] == '/') {
        const std::string user = runtime;
        if (Exists(user + "/pulse/native") || Exists(user + "/pipewire-0"))
            return true;
    }
    return Exists(places.systemRuntime + "/pulse/native") || Exists(places.legacySystemRuntime + "/pulse/native");
}

}  // namespace

SoundPlaces HostSoundPlaces()
{
    SoundPlaces places;
    places.environment = [](const char* name) -> const char* { return std::getenv(name); };
    return places;
}

bool SoundOutputMayExist(const SoundPlaces& places)
{
    // A player who names an output, a device or a server is always taken at his word.
    if (Set(places, "SDL_AUDIODRIVER") || Set(places, "AUDIODEV") || Set(places, "PULSE_SERVER"))
        return true;
    return HoldsPcmNode(places.cardNodes) || Exists(places.ossNode) || ServerSocketExists(places);
}

}  // namespace device
