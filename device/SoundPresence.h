#pragma once

// Whether this machine may have somewhere to play sound: a sound card's device nodes, a sound server's
// socket, or a player's own choice of output in the environment. Asking the sound system itself costs
// far more on a machine with none: it loads and configures every client library it has (about a
// megabyte that stays resident all game) only to find nothing to open.

#include <functional>
#include <string>

namespace device {

// Where a sound output would show itself; the defaults are the host's own.
struct SoundPlaces {
    // The value of an environment variable, or null when it is not set.
    std::function<const char*(const char*)> environment;
    std::string cardNodes = "/dev/snd";  // holds pcmC*D* nodes, one a card's playback or capture
    std::string ossNode = "/dev/dsp";  // the older sound-card interface
    std::string systemRuntime = "/run";  // a system-wide sound server's socket lies below it
    std::string legacySystemRuntime = "/var/run";
};

SoundPlaces HostSoundPlaces();

// True when a sound output may answer: then the sound system is asked; false plays silent at once.
bool SoundOutputMayExist(const SoundPlaces& places);

}  // namespace device
