#include "device/SaveWriter.h"

#include "device/FileSystem.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace device::FileSystem {

namespace {

std::atomic<uint32_t> g_storageDelay{0};

// The writer's one replace: the thread, whether it has finished, and its result, which the thread writes
// before it finishes and the caller reads only after joining it.
struct SaveWriter {
    std::thread thread;
    std::atomic<bool> finished{true};
    SaveWriterResult result;

    ~SaveWriter()
    {
        // The program's end: a replace still running completes before the process goes.
        if (thread.joinable())
            thread.join();
    }
};

SaveWriter& TheWriter()
{
    static SaveWriter writer;
    return writer;
}

void Replace(std::u16string source, std::u16string target, SaveWriter* writer)
{
    SaveWriterResult result;
    result.ok = ReplaceFile(source, target);
    if (!result.ok) {
        result.error = LastError();
        DeleteFile(source);
    }
    writer->result = result;
    writer->finished.store(true, std::memory_order_release);
}

}  // namespace

void ReplaceFileInBackground(std::u16string_view source, std::u16string_view target)
{
    WaitForSaveWriter();
    SaveWriter& writer = TheWriter();
    writer.finished.store(false, std::memory_order_relaxed);
    writer.thread = std::thread(Replace, std::u16string(source), std::u16string(target), &writer);
}

bool SaveWriterBusy()
{
    return TheWriter().thread.joinable();
}

bool SaveWriterIdle()
{
    return TheWriter().finished.load(std::memory_order_acquire);
}

SaveWriterResult WaitForSaveWriter()
{
    SaveWriter& writer = TheWriter();
    if (!writer.thread.joinable())
        return {};
    writer.thread.join();
    const SaveWriterResult result = writer.result;
    writer.result = {};
    if (!result.ok)
        SetLastError(result.error);
    return result;
}

void SetStorageDelay(uint32_t milliseconds)
{
    g_storageDelay.store(milliseconds, std::memory_order_relaxed);
}

void WaitAsSlowStorage()
{
    const uint32_t delay = g_storageDelay.load(std::memory_order_relaxed);
    if (delay != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

}  // namespace device::FileSystem
