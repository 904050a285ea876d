#include "device/SaveWriter.h"

#include "device/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace device::FileSystem {

namespace {

std::atomic<uint32_t> g_storageDelay{0};

// The step of the save the writer thread is at (-1 on any other thread and between saves), so that the
// storage steps of ReplaceFile reach the step hook from the writer only.
thread_local int t_saveStep = -1;

struct SaveJob {
    SaveTicket ticket = 0;
    std::u16string temporary;
    std::u16string target;
    std::vector<uint8_t> bytes;
};

// The queue, the save being written and the results not yet answered, all under the mutex. The thread
// runs while there is work and ends when the queue is empty; the next save joins the ended thread (which
// has nothing left to do) and starts a new one.
struct SaveWriter {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<SaveJob> queue;
    std::optional<SaveJob> current;
    std::vector<SaveWriterResult> results;
    std::function<void(int)> stepHook;
    std::vector<uint8_t> spare;
    SaveTicket lastTicket = 0;
    bool running = false;
    std::thread thread;

    ~SaveWriter()
    {
        // The program's end: the saves still queued reach the disk before the process goes.
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return !running; });
        }
        if (thread.joinable())
            thread.join();
    }
};

SaveWriter& TheWriter()
{
    static SaveWriter writer;
    return writer;
}

void CallStepHook(int step)
{
    SaveWriter& writer = TheWriter();
    std::function<void(int)> hook;
    {
        const std::lock_guard<std::mutex> lock(writer.mutex);
        hook = writer.stepHook;
    }
    if (hook)
        hook(step);
}

bool WriteAllBytes(int handle, const std::vector<uint8_t>& bytes)
{
    // In pieces, as a stream writes a large game: a failure anywhere among them fails the save.
    constexpr size_t Piece = 64 * 1024;
    for (size_t done = 0; done < bytes.size();) {
        const auto count = static_cast<uint32_t>(std::min(Piece, bytes.size() - done));
        if (Write(handle, bytes.data() + done, count) != count)
            return false;
        done += count;
    }
    return true;
}

SaveWriterResult WriteJob(const SaveJob& job)
{
    SaveWriterResult result;
    result.ticket = job.ticket;
    result.target = job.target;
    t_saveStep = 0;
    CallStepHook(0);
    const int handle = CreateNew(job.temporary);
    if (handle < 0) {
        result.ok = false;
        result.created = false;
        result.error = LastError();
        t_saveStep = -1;
        return result;
    }
    const bool written = WriteAllBytes(handle, job.bytes);
    if (!written)
        result.error = LastError();
    Close(handle);
    result.ok = written && ReplaceFile(job.temporary, job.target);
    t_saveStep = -1;
    if (!result.ok) {
        if (written)
            result.error = LastError();
        DeleteFile(job.temporary);
    }
    return result;
}

// The larger room of the two is kept for the next save, its size (the bytes it held) with it: the next
// saver fills that much before the vector grows, so it writes only into pages already touched. The caller
// holds the lock.
void KeepSpare(SaveWriter& writer, std::vector<uint8_t> bytes)
{
    if (bytes.capacity() > writer.spare.capacity())
        writer.spare = std::move(bytes);
}

void RunWriter(SaveWriter* writer)
{
    std::unique_lock<std::mutex> lock(writer->mutex);
    while (!writer->queue.empty()) {
        writer->current = std::move(writer->queue.front());
        writer->queue.pop_front();
        lock.unlock();
        SaveWriterResult result = WriteJob(*writer->current);
        lock.lock();
        writer->results.push_back(std::move(result));
        KeepSpare(*writer, std::move(writer->current->bytes));
        writer->current.reset();
        writer->changed.notify_all();
    }
    writer->running = false;
    writer->changed.notify_all();
}

bool HasTarget(const SaveWriter& writer, std::u16string_view target)
{
    if (writer.current && writer.current->target == target)
        return true;
    return std::any_of(writer.queue.begin(), writer.queue.end(),
                       [&](const SaveJob& job) { return job.target == target; });
}

// Joins the thread once it has ended; the caller holds no lock.
void JoinEnded(SaveWriter& writer)
{
    if (writer.thread.joinable())
        writer.thread.join();
}

}  // namespace

SaveTicket QueueSave(std::u16string_view temporary, std::u16string_view target, std::vector<uint8_t> bytes)
{
    SaveWriter& writer = TheWriter();
    std::unique_lock<std::mutex> lock(writer.mutex);
    const SaveTicket ticket = ++writer.lastTicket;
    SaveJob job{ticket, std::u16string(temporary), std::u16string(target), std::move(bytes)};
    const auto waiting = std::find_if(writer.queue.begin(), writer.queue.end(),
                                      [&](const SaveJob& queued) { return queued.target == target; });
    if (waiting != writer.queue.end()) {
        // The older game never reaches the disk: its save is done, and well, for whoever waits on it.
        SaveWriterResult dropped;
        dropped.ticket = waiting->ticket;
        dropped.target = waiting->target;
        writer.results.push_back(std::move(dropped));
        // With one save being written and this one queued, the older bytes are let go, so that the saves
        // hold at most those two; without one being written they are the next save's room.
        if (!writer.current)
            KeepSpare(writer, std::move(waiting->bytes));
        *waiting = std::move(job);
        writer.changed.notify_all();
        return ticket;
    }
    writer.queue.push_back(std::move(job));
    if (!writer.running) {
        // The last thread found the queue empty and has ended (or is ending): no disk step is left in it.
        lock.unlock();
        JoinEnded(writer);
        lock.lock();
        writer.running = true;
        writer.thread = std::thread(RunWriter, &writer);
    }
    return ticket;
}

std::vector<uint8_t> TakeSpareSaveBuffer()
{
    SaveWriter& writer = TheWriter();
    const std::lock_guard<std::mutex> lock(writer.mutex);
    std::vector<uint8_t> spare = std::move(writer.spare);
    writer.spare = {};
    return spare;
}

SaveWriterResult WaitForSave(SaveTicket ticket)
{
    SaveWriter& writer = TheWriter();
    std::unique_lock<std::mutex> lock(writer.mutex);
    for (;;) {
        const auto found = std::find_if(writer.results.begin(), writer.results.end(),
                                        [&](const SaveWriterResult& result) { return result.ticket == ticket; });
        if (found != writer.results.end()) {
            SaveWriterResult result = std::move(*found);
            writer.results.erase(found);
            return result;
        }
        if (ticket == 0 || ticket > writer.lastTicket)
            return {};
        const bool pending = (writer.current && writer.current->ticket == ticket) ||
            std::any_of(writer.queue.begin(), writer.queue.end(),
                        [&](const SaveJob& job) { return job.ticket == ticket; });
        if (!pending)
            return {};  // answered already
        writer.changed.wait(lock);
    }
}

void WaitForSaveTarget(std::u16string_view target)
{
    SaveWriter& writer = TheWriter();
    std::unique_lock<std::mutex> lock(writer.mutex);
    writer.changed.wait(lock, [&] { return !HasTarget(writer, target); });
}

std::vector<SaveWriterResult> TakeFinishedSaves()
{
    SaveWriter& writer = TheWriter();
    const std::lock_guard<std::mutex> lock(writer.mutex);
    std::vector<SaveWriterResult> finished = std::move(writer.results);
    writer.results.clear();
    return finished;
}

std::vector<SaveWriterResult> TakeSaveWriterFailures()
{
    std::vector<SaveWriterResult> failures = TakeFinishedSaves();
    std::erase_if(failures, [](const SaveWriterResult& result) { return result.ok; });
    return failures;
}

std::vector<SaveWriterResult> WaitForSaveWriter()
{
    SaveWriter& writer = TheWriter();
    {
        std::unique_lock<std::mutex> lock(writer.mutex);
        writer.changed.wait(lock, [&] { return !writer.running; });
    }
    JoinEnded(writer);
    return TakeSaveWriterFailures();
}

void SetSaveWriterStepHook(std::function<void(int step)> hook)
{
    SaveWriter& writer = TheWriter();
    const std::lock_guard<std::mutex> lock(writer.mutex);
    writer.stepHook = std::move(hook);
}

void SetStorageDelay(uint32_t milliseconds)
{
    g_storageDelay.store(milliseconds, std::memory_order_relaxed);
}

void WaitAsSlowStorage()
{
    if (t_saveStep >= 0)
        CallStepHook(++t_saveStep);
    const uint32_t delay = g_storageDelay.load(std::memory_order_relaxed);
    if (delay != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

}  // namespace device::FileSystem
