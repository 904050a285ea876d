/*
 * Plays signed 8-bit samples by mixing the channels on a separate thread and handing 16-bit blocks
 * to a wave output in rotation. The output reports each finished block to OnBlockDone, which
 * counts it and wakes MixerLoop to mix, convert and write the next one. m_lock covers the channels
 * and the master volume, m_messageLock the finished-block count and the quit flag, and the two are
 * not held together. Open creates the buffers before the output and starts the thread last; Close
 * joins the thread before Release frees what it uses.
 */
#include "vuvoz/platform/SoundDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

// ---- SoundChannel ----

bool SoundChannel::Reserve(uint32_t length)
{
    // The buffer only grows here. When the allocation fails, the old buffer and whatever it is
    // playing remain as they were.
    if (length <= m_capacity)
        return true;
    std::unique_ptr<int8_t[]> buffer(new (std::nothrow) int8_t[length]);
    if (!buffer)
        return false;
    SwapBuffer(std::move(buffer), length);
    return true;
}

// Hands the old buffer back so that the caller can free it after leaving the lock. Sample data is
// not carried over, so StartChannel calls Start under the same lock before the mixer can read the
// new buffer.
std::unique_ptr<int8_t[]> SoundChannel::SwapBuffer(std::unique_ptr<int8_t[]> buffer, uint32_t capacity)
{
    std::unique_ptr<int8_t[]> old = std::move(m_sample);
    m_sample = std::move(buffer);
    m_capacity = m_sample ? capacity : 0;
    if (m_length > m_capacity)
        End();  // the sample it was playing went with the old buffer
    return old;
}

bool SoundChannel::Start(const int8_t* sample, uint32_t length, bool loop)
{
    if (sample == nullptr || length == 0 || length > m_capacity)
        return false;
    // The sample is copied, so the caller may free its own once this returns. Current and target
    // volume are set equal below, so a new sound starts at full level without a ramp.
    std::memcpy(m_sample.get(), sample, length);
    m_flags = loop ? FlagLoop : 0;
    m_active = 1;
    m_length = length;
    m_position = 0;
    m_volume = SoundFullVolume;
    m_targetVolume = SoundFullVolume;
    m_stopRequest = 0;
    return true;
}

// The buffer and its capacity stay, ready for the next Start on this channel.
void SoundChannel::End()
{
    m_length = 0;
    m_position = 0;
    m_active = 0;
}

void SoundChannel::MixInto(int32_t* accumulator, uint32_t count)
{
    if (m_active == 0)
        return;
    const int8_t* sample = m_sample.get();
    uint32_t done = 0;
    for (;;) {
        // A channel with nothing (left) to play ends here; a zero-length loop would never advance.
        if (m_length == 0 || m_position >= m_length || sample == nullptr) {
            End();
            return;
        }
        // A pass stops at the end of the block or of the sample, whichever comes first. A loop of
        // 30 samples in a block of 100 takes passes of 30, 30, 30 and 10, and the next block goes
        // on from position 10.
        uint32_t n = std::min(count - done, m_length - m_position);
        uint32_t distance = static_cast<uint32_t>(std::abs(m_targetVolume - m_volume));
        // The volume moves by one unit per sample until it meets the target: from 10 to 7 the
        // first three samples use 9, 8 and 7, and the rest of the pass stays at 7. An unfinished
        // ramp carries on in the next pass or block.
        uint32_t ramp = std::min(n, distance);
        int32_t step = m_targetVolume > m_volume ? 1 : -1;
        const int8_t* in = sample + m_position;
        int32_t* out = accumulator + done;
        uint32_t i = 0;
        for (; i < ramp; ++i) {
            m_volume += step;
            out[i] += m_volume * in[i];
        }
        const int32_t volume = m_volume;
        for (; i < n; ++i)
            out[i] += volume * in[i];
        m_position += n;
        done += n;

        // One pass is enough for a one-shot: it has either filled the block or reached the
        // sample's end.
        if ((m_flags & FlagLoop) == 0) {
            if (m_position >= m_length)
                End();
            return;
        }
        // A stopping loop ends only once its ramp has reached zero, so it fades instead of being
        // cut off. The rest of the block then gets nothing from this channel.
        if (m_stopRequest != 0 && m_volume == 0) {
            End();
            return;
        }
        // A loop wraps as soon as it reaches its end, also when that falls on the block's end: the next
        // block goes on from the sample's start.
        if (m_position >= m_length)
            m_position = 0;
        if (done >= count)
            return;
    }
}

void ConvertSoundBlock(const int32_t* accumulator, int32_t masterVolume, int16_t* block, uint32_t count)
{
    const int64_t master = ClampSoundVolume(masterVolume);
    for (uint32_t i = 0; i < count; ++i) {
        // The product is taken in 64 bits so that it cannot overflow before the limits are
        // applied. The limits are the 16-bit range times 256: a product of 256000 gives 1000, and
        // one of 10240000 gives 32767 instead of wrapping.
        int64_t v = master * accumulator[i];
        if (v < -8388608)
            block[i] = -32768;
        else if (v > 8388607)
            block[i] = 32767;
        else
            block[i] = static_cast<int16_t>(v >> 8);
    }
}

void MixSoundBlock(SoundChannel* channels, int channelCount, int32_t masterVolume, int16_t* block, uint32_t count)
{
    int32_t accumulator[SoundDevice::BlockSamples];
    // The accumulator on the stack holds BlockSamples entries; a longer request is cut, and the
    // block beyond that length is left unwritten.
    count = std::min(count, SoundDevice::BlockSamples);
    std::fill(accumulator, accumulator + count, 0);
    for (int c = 0; c < channelCount; ++c)
        channels[c].MixInto(accumulator, count);
    ConvertSoundBlock(accumulator, masterVolume, block, count);
}

// ---- SoundDevice ----

SoundDevice::~SoundDevice()
{
    Close();
}

bool SoundDevice::Open()
{
    return Open([](device::WaveOutListener& listener) { return device::OpenWaveOut(listener); });
}

bool SoundDevice::Open(const OutputFactory& makeOutput)
{
    // Opening again is a full restart: the old thread, output and channels go first.
    Close();

    // Everything the mixer touches exists before the output can report a finished block.
    m_blocks.reset(new (std::nothrow) int16_t[BlockCount * BlockSamples]());
    std::unique_ptr<SoundChannel[]> channels(new (std::nothrow) SoundChannel[ChannelCount]);
    if (!m_blocks || !channels) {
        Release();
        return false;
    }
    {
        // StartChannel and the volume calls test m_channels under this lock, so they see either no
        // channels or the finished array.
        std::lock_guard<std::mutex> guard(m_lock);
        m_channels = std::move(channels);
    }
    m_nextBlock = 0;
    m_blocksDone = 0;
    m_quit = false;

    // An empty factory counts as a failed open, the same as one that returns no output.
    m_output = makeOutput ? makeOutput(*this) : nullptr;
    if (!m_output) {
        Release();
        return false;
    }
    // Three silent blocks in flight; each one that finishes asks the mixer for the next.
    for (int i = 0; i < BlockCount; ++i) {
        if (!m_output->Write(i, m_blocks.get() + i * BlockSamples, BlockSamples)) {
            Release();
            return false;
        }
    }
    // A block may finish before the thread runs. Nothing is lost, because the report is kept as a
    // count that the thread tests before it sleeps.
    m_mixer = std::thread([this] { MixerLoop(); });
    return true;
}

void SoundDevice::Close()
{
    if (!m_output && !m_mixer.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_messageLock);
        // Set under the lock so that the mixer cannot test the flag, miss the change and then
        // sleep through the notification.
        m_quit = true;
    }
    m_messageSignal.notify_all();
    // The mixer waits only on its messages and never blocks elsewhere, so it ends at once; it must be
    // gone before the channels and the blocks it uses are freed.
    if (m_mixer.joinable())
        m_mixer.join();
    Release();
}

void SoundDevice::Release()
{
    // The output goes before the blocks, since it was given pointers into them.
    if (m_output)
        m_output->Reset();
    m_output.reset();  // no block-done report after this
    std::unique_ptr<SoundChannel[]> channels;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Moved out under the lock and freed after it. From here on a Play finds no channels and
        // answers -1.
        channels = std::move(m_channels);
    }
    channels.reset();
    m_blocks.reset();
    m_nextBlock = 0;
    std::lock_guard<std::mutex> guard(m_messageLock);
    m_blocksDone = 0;
    m_quit = false;
}

// The block's number is not used: the mixer keeps its own rotation in m_nextBlock, which relies on
// blocks finishing in the order they were written. The mixer does not hold m_messageLock while
// mixing, so a report does not wait for a mix.
void SoundDevice::OnBlockDone(int)
{
    {
        std::lock_guard<std::mutex> guard(m_messageLock);
        ++m_blocksDone;
    }
    m_messageSignal.notify_all();
}

void SoundDevice::MixerLoop()
{
    std::unique_ptr<int32_t[]> accumulator(new (std::nothrow) int32_t[BlockSamples]);
    if (!accumulator)
        return;  // the output then plays its three silent blocks and stops; nothing breaks
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_messageLock);
            m_messageSignal.wait(lock, [this] { return m_quit || m_blocksDone > 0; });
            // Quit is tested before the count, so blocks still waiting to be refilled do not delay
            // Close.
            if (m_quit)
                break;
            // One report is used up per turn; two blocks finished together give two turns.
            --m_blocksDone;
        }

        std::fill(accumulator.get(), accumulator.get() + BlockSamples, 0);
        int32_t master;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_channels)
                for (int c = 0; c < ChannelCount; ++c)
                    m_channels[c].MixInto(accumulator.get(), BlockSamples);
            // Copied while the lock is held, so that conversion and writing can run without it and
            // a Play call waits only for the mixing.
            master = m_masterVolume;
        }
        int16_t* block = m_blocks.get() + m_nextBlock * BlockSamples;
        ConvertSoundBlock(accumulator.get(), master, block, BlockSamples);
        m_output->Write(m_nextBlock, block, BlockSamples);
        // Open wrote the blocks from 0 upwards, so block 0 finishes first, which is where
        // m_nextBlock starts.
        m_nextBlock = (m_nextBlock + 1) % BlockCount;

        // A short rest between blocks, cut short by a quit.
        std::unique_lock<std::mutex> lock(m_messageLock);
        if (m_messageSignal.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_quit; }))
            break;
    }
}

void SoundDevice::SetMasterVolume(int32_t volume)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Clamped before it is stored; the change is heard from the next block mixed, not in those
    // already written.
    m_masterVolume = ClampSoundVolume(volume);
}

int32_t SoundDevice::MasterVolume() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_masterVolume;
}

int SoundDevice::Play(const int8_t* sample, uint32_t length, bool loop)
{
    return StartChannel(-1, sample, length, loop);
}

int SoundDevice::PlayOnChannel(int channel, const int8_t* sample, uint32_t length)
{
    if (channel < 0 || channel >= ChannelCount)
        return -1;
    // A sound on a chosen channel always loops, and it replaces what that channel was playing.
    return StartChannel(channel, sample, length, true);
}

// Returns the channel used, or -1 for an empty sample, a closed device, no free channel or no
// memory. At most two rounds are needed: with a capacity of 500 and a length of 800 the first
// round allocates 800 bytes and the second swaps them in and starts.
int SoundDevice::StartChannel(int channel, const int8_t* sample, uint32_t length, bool loop)
{
    if (sample == nullptr || length == 0)
        return -1;
    std::unique_ptr<int8_t[]> grown;
    for (;;) {
        // Declared outside the locked block, so a replaced buffer is freed only after the lock has
        // been released.
        std::unique_ptr<int8_t[]> old;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_channels)
                return -1;
            // Chosen anew in each round, because another call may have taken the free channel
            // while the lock was open. If the new choice is already large enough, the grown buffer
            // is simply freed on return.
            int c = channel;
            if (c < 0) {
                for (int i = 0; i < ChannelCount && c < 0; ++i)
                    if (!m_channels[i].IsActive())
                        c = i;
                if (c < 0)
                    return -1;
            }
            SoundChannel& target = m_channels[c];
            if (target.Capacity() < length && grown)
                old = target.SwapBuffer(std::move(grown), length);
            if (target.Capacity() >= length) {
                target.Start(sample, length, loop);
                return c;
            }
        }
        // The channel's buffer is too small: allocate outside the lock, so the mixer is never kept
        // waiting on the allocator, then look again (the old buffer, if any, is freed here too).
        old.reset();
        grown.reset(new (std::nothrow) int8_t[length]);
        if (!grown)
            return -1;
    }
}

void SoundDevice::SetChannelVolume(int channel, int32_t volume)
{
    // The -1 of a failed Play ends here, so callers may pass a result on without checking it.
    if (channel < 0 || channel >= ChannelCount)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_channels)
        m_channels[channel].SetTargetVolume(volume);
}

void SoundDevice::StopChannel(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return;
    // The lock keeps the request from landing in the middle of a mix of this channel.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_channels)
        m_channels[channel].RequestStop();
}

bool SoundDevice::IsChannelActive(int channel) const
{
    if (channel < 0 || channel >= ChannelCount)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // The answer can be out of date as soon as the lock is released, since the mixer may end the
    // channel in its next block.
    return m_channels && m_channels[channel].IsActive();
}
