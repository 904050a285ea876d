#include "device/WaveOut.h"

#include "device/Session.h"

#include "device/SdlLibrary.h"
#include "device/SoundPresence.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace device {
namespace {

// Sound libraries under SDL (ALSA among them) write their own complaints to standard error when no
// card answers. While one of these lives the terminal's standard error goes to /dev/null, so a machine
// without sound says so once, in the game's own words.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && sink >= 0)
            dup2(sink, STDERR_FILENO);
        if (sink >= 0)
            close(sink);
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};

// The blocks waiting to be played, oldest first. Each slot keeps its storage, so steady playing
// allocates nothing once every slot has held a block.
class BlockQueue {
public:
    bool Push(int block, const int16_t* samples, uint32_t count)
    {
        if (count == 0 || samples == nullptr || m_count == WaveOut::MaxQueuedBlocks)
            return false;
        Slot& slot = m_slots[(m_first + m_count) % WaveOut::MaxQueuedBlocks];
        slot.block = block;
        slot.samples.assign(samples, samples + count);
        slot.played = 0;
        ++m_count;
        return true;
    }
    bool IsEmpty() const { return m_count == 0; }
    void Clear() { m_count = 0; }
    uint32_t FrontLength() const { return static_cast<uint32_t>(m_slots[m_first].samples.size()); }
    int PopFront()
    {
        int block = m_slots[m_first].block;
        m_first = (m_first + 1) % WaveOut::MaxQueuedBlocks;
        --m_count;
        return block;
    }
    // Copies up to count samples of the oldest block into out; sets *finished to the block number when
    // that block is used up (and drops it), else leaves it. Returns the samples copied.
    uint32_t Take(int16_t* out, uint32_t count, int* finished)
    {
        Slot& slot = m_slots[m_first];
        uint32_t left = static_cast<uint32_t>(slot.samples.size()) - slot.played;
        uint32_t n = std::min(left, count);
        std::memcpy(out, slot.samples.data() + slot.played, n * sizeof(int16_t));
        slot.played += n;
        if (slot.played == slot.samples.size())
            *finished = PopFront();
        return n;
    }

private:
    struct Slot {
        int block = 0;
        std::vector<int16_t> samples;
        uint32_t played = 0;
    };
    std::array<Slot, WaveOut::MaxQueuedBlocks> m_slots;
    int m_first = 0;
    int m_count = 0;
};

// The sound card. SDL pulls samples through its callback on its own audio thread; a block is done
// when its last sample has been handed over.
class SdlWaveOut final : public WaveOut {
public:
    explicit SdlWaveOut(WaveOutListener& listener) : m_listener(listener) { }
    ~SdlWaveOut() override
    {
        QuietStandardError quiet;
        if (m_device != 0)
            Sdl().CloseAudioDevice(m_device);  // waits for a running callback to return
        if (m_audioInitialised)
            Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open()
    {
        if (!OpenSdl())
            return false;
        QuietStandardError quiet;
        if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_audioInitialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(WaveSampleRate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &SdlWaveOut::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained;
        // No changes allowed: SDL converts to whatever the card really plays.
        m_device = Sdl().OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0)
            return false;
        Sdl().PauseAudioDevice(m_device, 0);
        return true;
    }

    bool Write(int block, const int16_t* samples, uint32_t count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_queue.Push(block, samples, count);
    }
    void Reset() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.Clear();
    }
    bool IsSilent() const override { return false; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes)
    {
        static_cast<SdlWaveOut*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                             static_cast<uint32_t>(bytes) / sizeof(int16_t));
    }

    void Fill(int16_t* out, uint32_t count)
    {
        std::array<int, MaxQueuedBlocks> done;
        int doneCount = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            while (count > 0 && !m_queue.IsEmpty()) {
                int finished = -1;
                uint32_t n = m_queue.Take(out, count, &finished);
                out += n;
                count -= n;
                if (finished >= 0 && doneCount < MaxQueuedBlocks)
                    done[doneCount++] = finished;
            }
        }
        // An underrun plays silence rather than repeating stale samples.
        if (count > 0)
            std::memset(out, 0, count * sizeof(int16_t));
        for (int i = 0; i < doneCount; ++i)
            m_listener.OnBlockDone(done[i]);
    }

    WaveOutListener& m_listener;
    SDL_AudioDeviceID m_device = 0;
    bool m_audioInitialised = false;
    std::mutex m_lock;
    BlockQueue m_queue;
};

// Plays nothing, but takes exactly as long as the card would: a block of n samples is done n / 22,050
// seconds after the one before it (or after it was written, when the queue had run dry).
class SilentWaveOut final : public WaveOut {
public:
    explicit SilentWaveOut(WaveOutListener& listener) : m_listener(listener), m_thread([this] { Run(); }) { }
    ~SilentWaveOut() override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    bool Write(int block, const int16_t* samples, uint32_t count) override
    {
        bool taken;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            taken = m_queue.Push(block, samples, count);
        }
        if (taken)
            m_wake.notify_all();
        return taken;
    }
    void Reset() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.Clear();
        m_playing = false;
    }
    bool IsSilent() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;

    static Clock::duration PlayTime(uint32_t samples)
    {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::nanoseconds(static_cast<int64_t>(samples) * 1000000000 / WaveSampleRate));
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stop) {
            if (m_queue.IsEmpty()) {
                m_playing = false;
                m_wake.wait(lock, [this] { return m_stop || !m_queue.IsEmpty(); });
                continue;
            }
            if (!m_playing) {
                m_playing = true;
                m_frontEnds = Clock::now() + PlayTime(m_queue.FrontLength());
            }
            if (Clock::now() < m_frontEnds) {
                m_wake.wait_until(lock, m_frontEnds);
                continue;  // woken early by a write, a reset or the stop: look again
            }
            int block = m_queue.PopFront();
            if (!m_queue.IsEmpty())
                m_frontEnds += PlayTime(m_queue.FrontLength());
            else
                m_playing = false;
            lock.unlock();
            m_listener.OnBlockDone(block);
            lock.lock();
        }
    }

    WaveOutListener& m_listener;
    std::mutex m_lock;
    std::condition_variable m_wake;
    BlockQueue m_queue;
    bool m_stop = false;
    bool m_playing = false;  // m_frontEnds is the time the oldest block ends
    Clock::time_point m_frontEnds{};
    std::thread m_thread;  // last: starts once every other member is built
};

}  // namespace

std::unique_ptr<WaveOut> OpenSilentWaveOut(WaveOutListener& listener)
{
    return std::make_unique<SilentWaveOut>(listener);
}

std::unique_ptr<WaveOut> OpenWaveOut(WaveOutListener& listener)
{
    if (!IsHeadless()) {
        if (SoundOutputMayExist(HostSoundPlaces())) {
            auto card = std::make_unique<SdlWaveOut>(listener);
            if (card->Open())
                return card;
        }
        std::fprintf(stderr, "No sound device found, so the game plays without sound.\n");
        std::fflush(stderr);
    }
    return OpenSilentWaveOut(listener);
}

}  // namespace device
