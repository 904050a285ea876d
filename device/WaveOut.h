#pragma once

// The wave output: 16-bit mono PCM at 22,050 samples per second, fed in numbered blocks.
//
// The sound device keeps a few blocks queued here; each time one has played, the output tells its
// listener, on the output's own thread, and the device refills that slot. Two outputs exist:
// - the sound card through SDL audio, and
// - a silent output that consumes every block in the time it would take to play, used when the
//   process runs headless (ZV_HEADLESS=1) and on machines without an audio device, so that the mixer
//   runs exactly as it would with sound.

#include <cstdint>
#include <memory>

namespace device {

constexpr uint32_t WaveSampleRate = 22050;

class WaveOutListener {
public:
    virtual ~WaveOutListener() = default;
    // Block `block` has finished playing. Called on the output's thread: keep it short, take no lock
    // that the caller of WaveOut::Write may hold.
    virtual void OnBlockDone(int block) = 0;
};

class WaveOut {
public:
    virtual ~WaveOut() = default;  // stops playing; no OnBlockDone arrives after it returns

    // Queues count samples as block number `block`; the samples are copied. False when the output
    // cannot take it (count 0, or too many blocks queued).
    virtual bool Write(int block, const int16_t* samples, uint32_t count) = 0;
    // Drops every queued block at once; no OnBlockDone is sent for them.
    virtual void Reset() = 0;
    // True for the silent output.
    virtual bool IsSilent() const = 0;

    // The most blocks that may be queued at once.
    static constexpr int MaxQueuedBlocks = 8;
};

// The system's default output: the sound card, or the silent output when the process is headless, the
// machine shows no sound output (see SoundPresence) or none can be opened. Never null.
std::unique_ptr<WaveOut> OpenWaveOut(WaveOutListener& listener);
// The silent output alone.
std::unique_ptr<WaveOut> OpenSilentWaveOut(WaveOutListener& listener);

}  // namespace device
