// The silent wave output under the sound device: it reports every block it was given, in order, and
// drops what a reset takes back.

#include "device/WaveOut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

class Recorder : public device::WaveOutListener {
public:
    void OnBlockDone(int block) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_done.push_back(block);
        m_signal.notify_all();
    }
    // Waits until count blocks have been reported (or a generous limit passes); what was reported.
    std::vector<int> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_signal.wait_for(lock, std::chrono::seconds(20), [&] { return m_done.size() >= count; });
        return m_done;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    std::vector<int> m_done;
};

TEST(SilentWaveOut, ReportsEveryBlockInTheOrderWritten)
{
    Recorder recorder;
    std::unique_ptr<device::WaveOut> output = device::OpenSilentWaveOut(recorder);
    ASSERT_TRUE(output);
    EXPECT_TRUE(output->IsSilent());
    std::vector<int16_t> block(200, 7);  // short blocks: 9 ms each
    for (int i : {2, 0, 1})
        ASSERT_TRUE(output->Write(i, block.data(), 200));
    EXPECT_EQ(recorder.WaitFor(3), (std::vector<int>{2, 0, 1}));
    ASSERT_TRUE(output->Write(5, block.data(), 200));
    EXPECT_EQ(recorder.WaitFor(4), (std::vector<int>{2, 0, 1, 5}));
}

TEST(SilentWaveOut, RefusesEmptyBlocksAndAFullQueue)
{
    Recorder recorder;
    std::unique_ptr<device::WaveOut> output = device::OpenSilentWaveOut(recorder);
    std::vector<int16_t> block(22050, 0);  // a second each: the queue cannot drain during the test
    EXPECT_FALSE(output->Write(0, block.data(), 0));
    EXPECT_FALSE(output->Write(0, nullptr, 10));
    for (int i = 0; i < device::WaveOut::MaxQueuedBlocks; ++i)
        EXPECT_TRUE(output->Write(i, block.data(), 22050)) << i;
    EXPECT_FALSE(output->Write(99, block.data(), 22050));
    // A reset drops them all, unreported; the output takes blocks again at once.
    output->Reset();
    std::vector<int16_t> shortBlock(100, 0);
    EXPECT_TRUE(output->Write(42, shortBlock.data(), 100));
    EXPECT_EQ(recorder.WaitFor(1), std::vector<int>{42});
}

TEST(SilentWaveOut, ClosingWithBlocksQueuedReportsNothingAfterwards)
{
    Recorder recorder;
    {
        std::unique_ptr<device::WaveOut> output = device::OpenSilentWaveOut(recorder);
        std::vector<int16_t> block(22050, 0);
        for (int i = 0; i < 3; ++i)
            output->Write(i, block.data(), 22050);
    }
    // The output is gone: its thread has ended; nothing can arrive any more.
    EXPECT_TRUE(recorder.WaitFor(0).empty());
}

}  // namespace
