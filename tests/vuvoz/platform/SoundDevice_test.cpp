// The sound device: exact mixing of channels into blocks (volume ramps, loops, stops, clipping), and the
// device with its mixer thread on an output the test drives by hand, and on the silent output.

#include "vuvoz/platform/SoundDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Fixed sample numbers up to 500 are read from a block below, so the block length must stay above
// 500 for these tests to hold.
constexpr uint32_t N = SoundDevice::BlockSamples;

std::vector<int8_t> Constant(uint32_t length, int8_t value)
{
    return std::vector<int8_t>(length, value);
}

// A channel started on the given sample.
void StartOn(SoundChannel& channel, const std::vector<int8_t>& sample, bool loop)
{
    // Start refuses a channel with no buffer reserved, so Reserve comes first. Callers pass
    // temporaries that die with their statement, so the channel has to play from its own copy. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(channel.Reserve(static_cast<uint32_t>(sample.size())));
    ASSERT_TRUE(channel.Start(sample.data(), static_cast<uint32_t>(sample.size()), loop));
}

// Mixes one block into a buffer prefilled with 12345, so a sample left unwritten shows up as a
// wrong value where silence is expected. The channels move on with each call, so repeated calls
// give successive stretches of the sound.
std::vector<int16_t> MixOne(SoundChannel* channels, int count, int32_t master)
{
    std::vector<int16_t> block(N, 12345);
    MixSoundBlock(channels, count, master, block.data(), N);
    return block;
}

// ---- Mixing, without threads.

TEST(SoundMixing, OneChannelAtUnityGivesSampleTimes256)
{
    SoundChannel channel;
    // The ramp runs from -128 to 127 and starts over after 256 samples, so the block holds each
    // value of a signed byte. The extremes come out as -32768 and 32512, which both fit 16 bits
    // without clipping.
    std::vector<int8_t> sample(N);
    for (uint32_t i = 0; i < N; ++i)
        sample[i] = static_cast<int8_t>(static_cast<int>(i % 256) - 128);
    StartOn(channel, sample, false);
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    for (uint32_t i = 0; i < N; ++i)
        ASSERT_EQ(block[i], sample[i] * 256) << i;
    // The sample ended exactly at the block's end.
    EXPECT_FALSE(channel.IsActive());
    // An ended channel reports zero for both, not the length and end of the sample it played.
    EXPECT_EQ(channel.Length(), 0u);
    EXPECT_EQ(channel.Position(), 0u);
}

TEST(SoundMixing, MasterVolumeScalesAndShiftsDown)
{
    // The result is sample x 256 x master, shifted down by 8. For master 64 and sample -128 that
    // is -32768 x 64 = -2097152, and shifted -8192.
    struct Case {
        int32_t master;
        int8_t sample;
        int16_t expected;
    };
    const Case cases[] = {
        {256, 100, 25600}, {128, 100, 12800}, {0, 100, 0},
        {1, 100, 100},     {64, -128, -8192}, {300, 100, 25600},  // out of range masters are clamped
        {-5, 100, 0},
    };
    for (const Case& c : cases) {
        // The sample ends with the block, so each case starts a channel of its own.
        SoundChannel channel;
        StartOn(channel, Constant(N, c.sample), false);
        std::vector<int16_t> block = MixOne(&channel, 1, c.master);
        // First and last sample must agree: the master volume applies to the whole block at once
        // and does not ramp.
        EXPECT_EQ(block[0], c.expected) << "master " << c.master;
        EXPECT_EQ(block[N - 1], c.expected) << "master " << c.master;
    }
}

TEST(SoundMixing, VolumeRampsOneStepBeforeEachSample)
{
    SoundChannel channel;
    // Four blocks of sample keep the one-shot sounding through both ramps. With a sample of 1 and
    // master 256 the output is the channel volume itself.
    StartOn(channel, Constant(4 * N, 1), false);
    channel.SetTargetVolume(100);
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    // 255, 254, ... 100, then 100 for the rest of the block.
    for (uint32_t i = 0; i < N; ++i) {
        // The volume starts at 256 and steps before it is applied: sample 0 gets 255, sample 155
        // gets 255 - 155 = 100, and from sample 156 on it holds there.
        int expected = i < 156 ? 255 - static_cast<int>(i) : 100;
        ASSERT_EQ(block[i], expected) << i;
    }
    EXPECT_EQ(channel.Volume(), 100);

    channel.SetTargetVolume(1000);  // clamped to unity
    EXPECT_EQ(channel.TargetVolume(), 256);
    // The way back goes on from the 100 the last block reached: 101 at sample 0, 256 at sample
    // 155. Sample 156 shows that the ramp stops at its target and does not run on to 257.
    block = MixOne(&channel, 1, 256);
    for (uint32_t i = 0; i < 156; ++i)
        ASSERT_EQ(block[i], 101 + static_cast<int>(i)) << i;
    EXPECT_EQ(block[156], 256);
    channel.SetTargetVolume(-20);
    EXPECT_EQ(channel.TargetVolume(), 0);
}

TEST(SoundMixing, StoppedLoopFadesOverTwoHundredFiftySixSamplesAndEndsWithTheBlock)
{
    SoundChannel channel;
    StartOn(channel, Constant(300, 2), true);
    channel.RequestStop();
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    for (uint32_t i = 0; i < N; ++i) {
        // The stop ramps the volume to 0 and the sample of 2 doubles it: 510 at sample 0, 2 at
        // sample 254, 0 from sample 255 on.
        int expected = i < 256 ? (255 - static_cast<int>(i)) * 2 : 0;
        ASSERT_EQ(block[i], expected) << i;
    }
    // A loop has no end of its own, so a faded one must give its channel up here or it would hold
    // it for good.
    EXPECT_FALSE(channel.IsActive());
}

TEST(SoundMixing, StoppedOneShotPlaysOutSilently)
{
    SoundChannel channel;
    StartOn(channel, Constant(3 * N, 5), false);
    channel.RequestStop();
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    // The fade is the same as for a loop, starting at 255 x 5 = 1275, but a one-shot keeps its
    // channel until its samples run out.
    EXPECT_EQ(block[0], 255 * 5);
    EXPECT_EQ(block[300], 0);
    // Still playing, silent, until its end.
    EXPECT_TRUE(channel.IsActive());
    // The position moves on by a full block although most of it was silent.
    EXPECT_EQ(channel.Position(), N);
    MixOne(&channel, 1, 256);
    EXPECT_TRUE(channel.IsActive());
    // The third block uses up the last of the 3 x N samples, which frees the channel.
    block = MixOne(&channel, 1, 256);
    EXPECT_FALSE(channel.IsActive());
    EXPECT_EQ(block[N - 1], 0);
}

TEST(SoundMixing, LoopWrapsWithinTheBlock)
{
    SoundChannel channel;
    // Three samples wrap many times within a block, giving 256, 512, 768 and over again. The
    // position left behind is N % 3, from where the next block has to go on.
    const std::vector<int8_t> sample = {1, 2, 3};
    StartOn(channel, sample, true);
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    for (uint32_t i = 0; i < N; ++i)
        ASSERT_EQ(block[i], 256 * (1 + static_cast<int>(i % 3))) << i;
    EXPECT_TRUE(channel.IsActive());
    EXPECT_EQ(channel.Position(), N % 3);

    // A loop of one sample, too.
    SoundChannel single;
    // The shortest loop there is: it wraps after each sample.
    StartOn(single, Constant(1, -7), true);
    block = MixOne(&single, 1, 256);
    EXPECT_EQ(block[0], -7 * 256);
    EXPECT_EQ(block[N - 1], -7 * 256);
    EXPECT_TRUE(single.IsActive());
}

TEST(SoundMixing, LoopsWhoseEndMeetsABlockEndGoOnFromTheirStart)
{
    // Loops shorter than, equal to and longer than a block, each ending on block ends.
    for (uint32_t length : {N / 2, N, 2 * N}) {
        // The values step by 7 modulo 255, so neighbours differ and a sample skipped or repeated
        // at the wrap shows up as a mismatch.
        std::vector<int8_t> sample(length);
        for (uint32_t i = 0; i < length; ++i)
            sample[i] = static_cast<int8_t>(static_cast<int>((i * 7) % 255) - 127);
        SoundChannel channel;
        StartOn(channel, sample, true);
        // Counts across all ten blocks, so played % length is the place the loop should have
        // reached. With length 2 x N, the fourth block starts at 3N % 2N = N, the second half of
        // the sample.
        uint64_t played = 0;
        for (int b = 0; b < 10; ++b) {
            std::vector<int16_t> block = MixOne(&channel, 1, 256);
            for (uint32_t i = 0; i < N; ++i, ++played)
                ASSERT_EQ(block[i], sample[played % length] * 256) << "loop " << length << " block " << b;
            ASSERT_TRUE(channel.IsActive()) << "loop " << length << " block " << b;
            // A loop whose end meets the block's end must already stand at 0. Left at length, it
            // would have the next block read past the sample.
            EXPECT_LT(channel.Position(), length);
        }
    }
}

TEST(SoundMixing, OneShotEndingInsideTheBlockLeavesSilenceAfterIt)
{
    SoundChannel channel;
    StartOn(channel, Constant(500, 10), false);
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    // Index 499 is the last of the 500 samples, 10 x 256 = 2560; index 500 is the first one after
    // the end.
    EXPECT_EQ(block[499], 2560);
    EXPECT_EQ(block[500], 0);
    EXPECT_EQ(block[N - 1], 0);
    EXPECT_FALSE(channel.IsActive());
}

TEST(SoundMixing, SumsBeyondSixteenBitsClipInsteadOfWrapping)
{
    SoundChannel loud[2];
    StartOn(loud[0], Constant(N, 127), false);
    StartOn(loud[1], Constant(N, 127), false);
    // The sum is 2 x 127 x 256 = 65024, whose low 16 bits alone would read as -512.
    EXPECT_EQ(MixOne(loud, 2, 256)[0], 32767);

    SoundChannel low[2];
    StartOn(low[0], Constant(N, -128), false);
    StartOn(low[1], Constant(N, -128), false);
    // The sum is -65536, whose low 16 bits are all 0, so wrapping would turn the loudest sound
    // into silence.
    EXPECT_EQ(MixOne(low, 2, 256)[0], -32768);

    // Eight channels at their extremes stay clipped, not wrapped, at any master volume.
    SoundChannel eight[8];
    // Eight channels add up to 8 x -32768 = -262144. Times a master of 256 that is -67108864,
    // still within 32 bits, so the clip sees the true value.
    for (SoundChannel& c : eight)
        StartOn(c, Constant(N, -128), false);
    EXPECT_EQ(MixOne(eight, 8, 256)[10], -32768);
}

TEST(SoundMixing, ConversionBoundaries)
{
    // master x a at the edges of what 16 bits hold after the shift by 8.
    const int32_t acc[] = {32767, 32768, -32768, -32769, 0, 255, -1};
    // Master 256 and the shift by 8 cancel out, so a total passes unchanged, sign included, until
    // it leaves the 16-bit range: 32768 becomes 32767 and -32769 becomes -32768.
    const int16_t expected[] = {32767, 32767, -32768, -32768, 0, 255, -1};
    int16_t out[7];
    ConvertSoundBlock(acc, 256, out, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(SoundMixing, EmptySamplesNeverStart)
{
    SoundChannel channel;
    const int8_t one = 1;
    EXPECT_FALSE(channel.Start(&one, 0, true));  // a zero-length loop would never end
    EXPECT_FALSE(channel.Start(nullptr, 1, true));
    EXPECT_FALSE(channel.Start(&one, 1, true));  // no buffer reserved yet
    EXPECT_FALSE(channel.IsActive());
    // Mixing an idle channel still has to overwrite the 12345 in the block with silence.
    std::vector<int16_t> block = MixOne(&channel, 1, 256);
    EXPECT_EQ(block[0], 0);
}

TEST(SoundMixing, BufferGrowsButNeverShrinks)
{
    SoundChannel channel;
    ASSERT_TRUE(channel.Reserve(100));
    EXPECT_EQ(channel.Capacity(), 100u);
    // A smaller request succeeds and leaves the capacity alone, so a channel keeps room for the
    // longest sample reserved so far.
    ASSERT_TRUE(channel.Reserve(10));
    EXPECT_EQ(channel.Capacity(), 100u);
    ASSERT_TRUE(channel.Reserve(1000));
    EXPECT_EQ(channel.Capacity(), 1000u);
}

// ---- The device on an output driven by the test.

// Records what the mixer writes; the test plays the part of the output's thread through Finish.
class ManualOutput : public device::WaveOut {
public:
    // Shared by the test and the output, so it can be read after the device has destroyed the
    // output. Write runs on the mixer's thread while a test looks on, hence the lock.
    struct Record {
        std::mutex lock;
        std::condition_variable written;
        // The block's number and a copy of its samples, in the order written.
        std::vector<std::pair<int, std::vector<int16_t>>> blocks;
        bool destroyed = false;
        bool refuseWrites = false;
    };

    ManualOutput(device::WaveOutListener& listener, std::shared_ptr<Record> record)
        : m_listener(listener), m_record(std::move(record))
    { }
    ~ManualOutput() override
    {
        std::lock_guard<std::mutex> guard(m_record->lock);
        m_record->destroyed = true;
    }
    // Copies the samples, because the device fills the same few blocks again in turn.
    bool Write(int block, const int16_t* samples, uint32_t count) override
    {
        std::lock_guard<std::mutex> guard(m_record->lock);
        if (m_record->refuseWrites)
            return false;
        m_record->blocks.emplace_back(block, std::vector<int16_t>(samples, samples + count));
        m_record->written.notify_all();
        return true;
    }
    // Recorded blocks stay, so the tests can count on what was written.
    void Reset() override { }
    bool IsSilent() const override { return true; }

    // Reports on the caller's thread without taking the record's lock. Not to be called once the
    // device has closed, as the output is gone by then.
    void Finish(int block) { m_listener.OnBlockDone(block); }

private:
    device::WaveOutListener& m_listener;
    std::shared_ptr<Record> m_record;
};

class SoundDeviceTest : public ::testing::Test {
protected:
    // The device owns the output the factory returns; m_output merely borrows it and dangles after
    // Close. A new record for each open keeps an earlier run's blocks out of the count.
    bool OpenManual()
    {
        m_record = std::make_shared<ManualOutput::Record>();
        return m_device.Open([this](device::WaveOutListener& listener) {
            auto output = std::make_unique<ManualOutput>(listener, m_record);
            m_output = output.get();
            return output;
        });
    }
    // Finishes a block and waits for the mixer to write its replacement; the block the mixer wrote.
    std::pair<int, std::vector<int16_t>> Advance()
    {
        // The count is taken before the report, so a block written before the wait begins still
        // counts as new. The lock is let go around Finish because Write needs it.
        std::unique_lock<std::mutex> lock(m_record->lock);
        size_t before = m_record->blocks.size();
        lock.unlock();
        // The report names block 0 each time; which block the mixer fills next follows from its
        // own turn, not from this number.
        m_output->Finish(0);
        lock.lock();
        bool arrived = m_record->written.wait_for(lock, std::chrono::seconds(10),
                                                  [&] { return m_record->blocks.size() > before; });
        EXPECT_TRUE(arrived) << "the mixer wrote no block";
        if (!arrived)
            return {};
        return m_record->blocks[before];
    }

    // Declared first and so destroyed last, after m_record. The output holds its own share of the
    // record, which its destructor still writes to.
    SoundDevice m_device;
    std::shared_ptr<ManualOutput::Record> m_record;
    ManualOutput* m_output = nullptr;
};

TEST_F(SoundDeviceTest, MasterVolumeIsClamped)
{
    const int32_t in[] = {300, -5, 0, 256, 128};
    const int32_t stored[] = {256, 0, 0, 256, 128};
    for (int i = 0; i < 5; ++i) {
        m_device.SetMasterVolume(in[i]);
        EXPECT_EQ(m_device.MasterVolume(), stored[i]) << in[i];
    }
}

TEST_F(SoundDeviceTest, ClosedDeviceRefusesEverything)
{
    const int8_t sample[4] = {1, 2, 3, 4};
    EXPECT_FALSE(m_device.IsOpen());
    EXPECT_EQ(m_device.Play(sample, 4, false), -1);
    EXPECT_EQ(m_device.PlayOnChannel(0, sample, 4), -1);
    // These calls return nothing; the test is that they do no harm without an output or a mixer.
    m_device.SetChannelVolume(0, 10);
    m_device.StopChannel(0);
    EXPECT_FALSE(m_device.IsChannelActive(0));
    m_device.Close();
    m_device.Close();
}

TEST_F(SoundDeviceTest, OpenQueuesThreeSilentBlocks)
{
    ASSERT_TRUE(OpenManual());
    EXPECT_TRUE(m_device.IsOpen());
    // Let go at the end of the test body, before the fixture destroys the device: the output's
    // destructor takes the same lock.
    std::lock_guard<std::mutex> guard(m_record->lock);
    ASSERT_EQ(m_record->blocks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_record->blocks[i].first, i);
        ASSERT_EQ(m_record->blocks[i].second.size(), N);
        EXPECT_EQ(m_record->blocks[i].second[0], 0);
        EXPECT_EQ(m_record->blocks[i].second[N - 1], 0);
    }
}

TEST_F(SoundDeviceTest, NinthSoundIsRefusedWhileEightPlay)
{
    ASSERT_TRUE(OpenManual());
    const std::vector<int8_t> sample = Constant(10000, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m_device.Play(sample.data(), 10000, false), i);
    EXPECT_EQ(m_device.Play(sample.data(), 10000, false), -1);
    // A channel that ends is free again: stop channel 3 (one-shots play out, so use a loop there).
    m_device.PlayOnChannel(3, sample.data(), 10000);
    m_device.StopChannel(3);
    // The fade takes 256 samples, less than a block, so one mixed block frees channel 3. The
    // others still have part of their 10000 samples left, which makes 3 the one free channel.
    Advance();
    EXPECT_FALSE(m_device.IsChannelActive(3));
    EXPECT_EQ(m_device.Play(sample.data(), 10000, false), 3);
}

TEST_F(SoundDeviceTest, BadRequestsAreIgnored)
{
    ASSERT_TRUE(OpenManual());
    const int8_t sample[2] = {1, 2};
    EXPECT_EQ(m_device.Play(sample, 0, true), -1);
    EXPECT_EQ(m_device.Play(nullptr, 2, true), -1);
    EXPECT_EQ(m_device.PlayOnChannel(0, sample, 0), -1);
    // Channels run from 0 to 7, so 8 and -1 are the nearest numbers out of range.
    EXPECT_EQ(m_device.PlayOnChannel(8, sample, 2), -1);
    EXPECT_EQ(m_device.PlayOnChannel(-1, sample, 2), -1);
    m_device.SetChannelVolume(-1, 0);
    m_device.SetChannelVolume(8, 0);
    m_device.StopChannel(-1);
    m_device.StopChannel(99);
    EXPECT_FALSE(m_device.IsChannelActive(8));
    for (int c = 0; c < SoundDevice::ChannelCount; ++c)
        EXPECT_FALSE(m_device.IsChannelActive(c));
}

TEST_F(SoundDeviceTest, MixerWritesTheMixedBlockWithTheMasterVolume)
{
    ASSERT_TRUE(OpenManual());
    m_device.SetMasterVolume(128);
    const std::vector<int8_t> sample = Constant(2 * N, 40);
    // Two blocks long: blocks 0 and 1 carry the sound at 40 x 256 x 128 >> 8 = 5120, block 2 is
    // silent, and then the turn comes back to block 0.
    ASSERT_EQ(m_device.Play(sample.data(), 2 * N, false), 0);
    auto [index, block] = Advance();
    EXPECT_EQ(index, 0);  // the mixer fills the blocks in turn, from the first
    ASSERT_EQ(block.size(), N);
    EXPECT_EQ(block[0], 40 * 128);
    EXPECT_EQ(block[N - 1], 40 * 128);
    auto second = Advance();
    EXPECT_EQ(second.first, 1);
    auto third = Advance();
    EXPECT_EQ(third.first, 2);
    EXPECT_EQ(third.second[0], 0);  // the sound has ended
    EXPECT_EQ(Advance().first, 0);
}

TEST_F(SoundDeviceTest, PlayOnChannelReplacesTheSampleAtOnce)
{
    ASSERT_TRUE(OpenManual());
    const std::vector<int8_t> first = Constant(N / 2, 10);
    const std::vector<int8_t> second = Constant(3 * N, 20);  // larger: the channel's buffer grows
    ASSERT_EQ(m_device.Play(first.data(), N / 2, true), 0);
    // Brings the old loop down to volume 100 within the next block. A new sound that inherited it
    // would give 20 x 100 = 2000 instead of 20 x 256 = 5120.
    m_device.SetChannelVolume(0, 100);
    Advance();
    EXPECT_EQ(m_device.PlayOnChannel(0, second.data(), 3 * N), 0);
    auto [index, block] = Advance();
    // No fade from the old sound: full volume, the new sample from its first sample.
    EXPECT_EQ(block[0], 20 * 256);
    EXPECT_EQ(block[N - 1], 20 * 256);
    EXPECT_TRUE(m_device.IsChannelActive(0));
}

TEST_F(SoundDeviceTest, CallerMayReuseItsBufferAtOnce)
{
    ASSERT_TRUE(OpenManual());
    std::vector<int8_t> sample = Constant(N, 9);
    ASSERT_EQ(m_device.Play(sample.data(), N, false), 0);
    // Changes the sign before anything is mixed: a device that kept the caller's pointer would
    // write -2304 instead of 2304.
    std::fill(sample.begin(), sample.end(), int8_t(-9));
    auto [index, block] = Advance();
    EXPECT_EQ(block[N / 2], 9 * 256);
}

TEST_F(SoundDeviceTest, CloseEndsTheMixerAndLaterCallsAreHarmless)
{
    ASSERT_TRUE(OpenManual());
    const std::vector<int8_t> sample = Constant(N, 3);
    ASSERT_EQ(m_device.Play(sample.data(), N, true), 0);
    std::shared_ptr<ManualOutput::Record> record = m_record;
    m_device.Close();
    EXPECT_FALSE(m_device.IsOpen());
    {
        std::lock_guard<std::mutex> guard(record->lock);
        // Close has to destroy the output before it returns, not leave that to another thread.
        EXPECT_TRUE(record->destroyed);
    }
    EXPECT_EQ(m_device.Play(sample.data(), N, true), -1);
    m_device.StopChannel(0);
    m_device.SetChannelVolume(0, 5);
    m_device.Close();
    // And it opens again.
    ASSERT_TRUE(OpenManual());
    EXPECT_EQ(m_device.Play(sample.data(), N, true), 0);
}

TEST_F(SoundDeviceTest, FailedOpenLeavesTheDeviceClosed)
{
    EXPECT_FALSE(m_device.Open([](device::WaveOutListener&) { return std::unique_ptr<device::WaveOut>(); }));
    EXPECT_FALSE(m_device.IsOpen());

    auto record = std::make_shared<ManualOutput::Record>();
    // This output can be created but takes no block, so Open fails while queueing its first ones
    // and has to destroy the output again.
    record->refuseWrites = true;
    EXPECT_FALSE(m_device.Open(
        [record](device::WaveOutListener& listener) { return std::make_unique<ManualOutput>(listener, record); }));
    EXPECT_FALSE(m_device.IsOpen());
    EXPECT_TRUE(record->destroyed);
    const int8_t one = 1;
    EXPECT_EQ(m_device.Play(&one, 1, false), -1);
}

TEST_F(SoundDeviceTest, VolumeChangesWhileTheMixerRuns)
{
    ASSERT_TRUE(OpenManual());
    const std::vector<int8_t> sample = Constant(N, 4);
    // Main-thread calls racing the mixer: the lock keeps them apart (run under ThreadSanitizer).
    std::thread output([this] {
        for (int i = 0; i < 20; ++i)
            m_output->Finish(i % 3);
    });
    for (int i = 0; i < 200; ++i) {
        // One-shots and loops take turns. With all eight channels busy c is -1, which the calls
        // below have to ignore.
        int c = m_device.Play(sample.data(), N, (i & 1) != 0);
        m_device.SetChannelVolume(c, i);
        m_device.SetMasterVolume(i);
        if (i % 7 == 0)
            m_device.StopChannel(c);
    }
    // Joined before Close, which destroys the output this thread calls through m_output.
    output.join();
    EXPECT_EQ(m_device.MasterVolume(), 199);
    // Every finished block was mixed and written again: the three silent ones, then one per report.
    std::unique_lock<std::mutex> lock(m_record->lock);
    // Reports may come faster than the mixer answers them, so the test waits for the rest. The
    // count must reach exactly 3 + 20 = 23: no report may be lost or merged with another.
    EXPECT_TRUE(
        m_record->written.wait_for(lock, std::chrono::seconds(20), [&] { return m_record->blocks.size() == 23; }));
    // Close destroys the output, whose destructor takes this lock; holding it here would deadlock.
    lock.unlock();
    m_device.Close();
    EXPECT_FALSE(m_device.IsOpen());
}

// ---- The silent output, as headless runs use it.

TEST(SoundDeviceHeadless, SilentOutputPlaysSoundsOutOnTheClock)
{
    // Set before Open, which gets no factory here and chooses the output itself. The variable
    // stays set for the rest of the process.
    setenv("ZV_HEADLESS", "1", 1);
    SoundDevice device;
    ASSERT_TRUE(device.Open());
    const std::vector<int8_t> sample = Constant(N, 1);  // one block's worth, about 91 ms
    ASSERT_EQ(device.Play(sample.data(), N, false), 0);
    auto start = std::chrono::steady_clock::now();
    // The channel goes inactive once the mixer has used up its sample. The limit of 20 seconds
    // turns a hang into a failure.
    while (device.IsChannelActive(0) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device.IsChannelActive(0)) << "the mixer never played the sound out";
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    device.Close();
    // Open, close at once, many times over: the thread always ends.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(device.Open());
        device.Close();
    }
}

}  // namespace
