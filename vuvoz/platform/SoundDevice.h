#pragma once

// SoundDevice: the sound-effect output of the Application. Up to eight samples (8-bit signed mono,
// 22,050 Hz) play at once on SoundChannels; a mixer thread sums them into 2,000-sample 16-bit blocks
// and keeps three blocks queued at the wave output, refilling each one as it finishes.
//
// Threads: every public operation belongs to the main thread; the mixer thread only mixes. One lock,
// the device lock, guards the channels and the master volume. The mixer holds it while it mixes a
// block; every channel operation and the master volume take it.
//
// Volumes are on a scale where 256 is unity; they are clamped to 0..256. A channel moves its volume one
// step per sample toward its target, so a fade from unity to silence takes 256 samples (11.6 ms).

#include "device/WaveOut.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

constexpr int32_t SoundFullVolume = 256;

// Clamps a volume to 0..SoundFullVolume.
constexpr int32_t ClampSoundVolume(int32_t volume)
{
    return volume < 0 ? 0 : (volume > SoundFullVolume ? SoundFullVolume : volume);
}

// One mixer channel: its own copy of a sample and where it is in it.
class SoundChannel {
public:
    static constexpr int32_t FlagLoop = 1;

    // Makes the channel's buffer hold at least length bytes. The buffer only grows. False when the
    // memory cannot be had (the channel keeps its old buffer).
    bool Reserve(uint32_t length);
    // Puts a buffer of the given capacity in place of the channel's own and hands the old one back,
    // so that a buffer allocated outside the device lock is installed inside it and the old one is
    // freed outside it again.
    std::unique_ptr<int8_t[]> SwapBuffer(std::unique_ptr<int8_t[]> buffer, uint32_t capacity);
    uint32_t Capacity() const { return m_capacity; }

    // Copies the sample and plays it from its start at full volume. A sample of length 0 cannot play,
    // nor one longer than the buffer (Reserve first): both give false and leave the channel as it was.
    bool Start(const int8_t* sample, uint32_t length, bool loop);
    // Moves the volume toward target, one step per sample.
    void SetTargetVolume(int32_t volume) { m_targetVolume = ClampSoundVolume(volume); }
    // Fades out and ends. A channel without the loop flag still plays to its end, silent once faded.
    void RequestStop()
    {
        m_stopRequest = 1;
        m_targetVolume = 0;
    }
    // Adds count samples of this channel, times its volume, into the accumulator and advances. A
    // channel that has reached its end becomes inactive.
    void MixInto(int32_t* accumulator, uint32_t count);

    bool IsActive() const { return m_active != 0; }
    bool IsLooping() const { return (m_flags & FlagLoop) != 0; }
    bool StopRequested() const { return m_stopRequest != 0; }
    uint32_t Length() const { return m_length; }
    uint32_t Position() const { return m_position; }
    int32_t Volume() const { return m_volume; }
    int32_t TargetVolume() const { return m_targetVolume; }

private:
    void End();

    int32_t m_stopRequest = 0;
    int32_t m_flags = 0;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    uint32_t m_position = 0;
    int32_t m_active = 0;
    int32_t m_volume = SoundFullVolume;
    int32_t m_targetVolume = SoundFullVolume;
    std::unique_ptr<int8_t[]> m_sample;
};

// Turns a mixed accumulator into 16-bit samples: each entry times the master volume, shifted down by
// 8 and clipped to -32768..32767.
void ConvertSoundBlock(const int32_t* accumulator, int32_t masterVolume, int16_t* block, uint32_t count);

// The whole mixing of one block, without threads or locks: clears an accumulator, mixes every active
// channel into it and converts it into block. The channels advance as they would on the device.
// count may be at most SoundDevice::BlockSamples.
void MixSoundBlock(SoundChannel* channels, int channelCount, int32_t masterVolume, int16_t* block, uint32_t count);

class SoundDevice : private device::WaveOutListener {
public:
    static constexpr int ChannelCount = 8;
    static constexpr int BlockCount = 3;
    static constexpr uint32_t BlockSamples = 2000;

    // Makes the wave output for a device that is opening; the device is the output's listener.
    using OutputFactory = std::function<std::unique_ptr<device::WaveOut>(device::WaveOutListener&)>;

    SoundDevice() = default;
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Closes first, then opens the system's wave output (the silent one when headless or when there is
    // no audio device), queues three silent blocks and starts the mixer. False on failure, with
    // everything undone: the device is then closed.
    bool Open();
    // The same on an output of the caller's making (tests drive the blocks by hand through it).
    bool Open(const OutputFactory& makeOutput);
    // Stops the mixer thread and waits for it to end, then releases the output, the channels and the
    // blocks. Nothing when closed; safe to call again.
    void Close();
    bool IsOpen() const { return m_output != nullptr; }

    // Clamped to 0..256. Kept while the device is closed, for the next open.
    void SetMasterVolume(int32_t volume);
    int32_t MasterVolume() const;

    // Copies the sample to the first channel (0 to 7) that is not playing and starts it. The channel,
    // or -1 when all eight are busy, the device is closed, the sample is empty or no memory is left.
    int Play(const int8_t* sample, uint32_t length, bool loop);
    // Restarts the channel at once with another sample, looping, at full volume, without a fade. The
    // channel, or -1 (closed device, channel outside 0..7, empty sample, no memory).
    int PlayOnChannel(int channel, const int8_t* sample, uint32_t length);
    // The channel's volume moves toward this target. Channels outside 0..7 are ignored.
    void SetChannelVolume(int channel, int32_t volume);
    // The channel fades out over at most 256 samples and ends. Channels outside 0..7 are ignored.
    void StopChannel(int channel);
    // Whether the channel is playing (false when closed or outside 0..7).
    bool IsChannelActive(int channel) const;

private:
    void OnBlockDone(int block) override;  // on the output's thread
    void MixerLoop();  // the mixer thread
    int StartChannel(int channel, const int8_t* sample, uint32_t length, bool loop);
    void Release();  // frees what Open built; the thread must not run

    std::unique_ptr<device::WaveOut> m_output;  // non-null while open
    std::thread m_mixer;
    int m_nextBlock = 0;  // the mixer's; 0-2
    std::unique_ptr<int16_t[]> m_blocks;  // BlockCount x BlockSamples, written by the mixer

    // The device lock and what it guards.
    mutable std::mutex m_lock;
    std::unique_ptr<SoundChannel[]> m_channels;  // ChannelCount while open, null while closed
    int32_t m_masterVolume = SoundFullVolume;

    // The mixer thread's messages: blocks done, and the request to quit.
    std::mutex m_messageLock;
    std::condition_variable m_messageSignal;
    int m_blocksDone = 0;
    bool m_quit = false;
};
