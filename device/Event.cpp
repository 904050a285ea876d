/*
 * Named and unnamed events live in heap records, and one mutex guards their flags, reference
 * counts and both tables. Creating an event under a name already in the table shares that record;
 * setting it raises the flag and wakes the waiters on the record's condition variable. Set counts
 * are kept by name, apart from the records, so they outlast a closed event until ResetEvents
 * clears them.
 */
#include "device/Event.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "device/DeviceState.h"

struct device::EventRecord {
    std::u16string name;
    bool manualReset = false;
    bool set = false;
    int32_t references = 1;
    std::condition_variable changed;
};

namespace device {

namespace {

// Events are shared between threads (the sound mixer waits on them); one lock guards them all.
std::mutex& EventLock()
{
    // Never deleted, so code running during static destruction can still lock it.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

struct EventTable {
    std::map<std::u16string, EventRecord*> named;
    std::map<std::u16string, uint32_t> setCounts;
};

EventTable& Events()
{
    static EventTable* table = new EventTable;
    return *table;
}

}  // namespace

EventHandle CreateEvent(const char16_t* name, bool manualReset, bool initiallySet)
{
    std::lock_guard<std::mutex> guard(EventLock());
    EventTable& table = Events();
    if (name != nullptr && *name != 0) {
        auto found = table.named.find(name);
        if (found != table.named.end()) {
            // The existing event keeps its own mode and state; both flags passed here are ignored.
            ++found->second->references;
            return found->second;
        }
    }
    auto* event = new EventRecord;
    event->manualReset = manualReset;
    event->set = initiallySet;
    if (name != nullptr && *name != 0) {
        event->name = name;
        table.named[event->name] = event;
    }
    return event;
}

void SetEvent(EventHandle event)
{
    if (event == nullptr)
        return;
    std::lock_guard<std::mutex> guard(EventLock());
    event->set = true;
    if (!event->name.empty())
        ++Events().setCounts[event->name];
    // Every waiter wakes, but on an automatic event the first to retake the lock clears the flag
    // and the rest wait on.
    event->changed.notify_all();
}

void ResetEvent(EventHandle event)
{
    if (event == nullptr)
        return;
    std::lock_guard<std::mutex> guard(EventLock());
    event->set = false;
}

bool WaitForEvent(EventHandle event, uint32_t milliseconds)
{
    if (event == nullptr)
        return false;
    std::unique_lock<std::mutex> lock(EventLock());
    const auto isSet = [event] { return event->set; };
    bool signalled = false;
    if (milliseconds == WaitForever) {
        event->changed.wait(lock, isSet);
        signalled = true;
    } else {
        // Returns the flag's state at the end, so zero milliseconds just polls.
        signalled = event->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet);
    }
    if (signalled && !event->manualReset)
        event->set = false;
    return signalled;
}

void CloseEvent(EventHandle event)
{
    if (event == nullptr)
        return;
    std::lock_guard<std::mutex> guard(EventLock());
    // Two creates of one name need two closes: 2 to 1 keeps the record, 1 to 0 deletes it.
    if (--event->references > 0)
        return;
    // Unlisted before the delete, or a later CreateEvent would return a freed record.
    if (!event->name.empty())
        Events().named.erase(event->name);
    delete event;
}

void ResetEvents()
{
    std::lock_guard<std::mutex> guard(EventLock());
    Events().setCounts.clear();
}

namespace headless {

uint32_t EventSetCount(const char16_t* name)
{
    std::lock_guard<std::mutex> guard(EventLock());
    auto found = Events().setCounts.find(name == nullptr ? u"" : name);
    return found == Events().setCounts.end() ? 0 : found->second;
}

}  // namespace headless

}  // namespace device
