#include "vuvoz/base/MemDebug.h"

#include <algorithm>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_MEMDBG_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_MEMDBG_ASAN 1
#endif
#endif

#if defined(ZV_MEMDBG_ASAN) && __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#define ZV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ZV_POISON(p, n) ((void)(p), (void)(n))
#define ZV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// The header in front of every block, in the order the tracker has always kept it: the block allocated
// before it, the address of the pointer that points at this block (the list head or the next-newer
// block's "next"), the origin, the size asked for, the caller's tag, and the guard right before the
// caller's bytes. It is padded to the strictest alignment so the caller's block is aligned for any type.
struct alignas(alignof(std::max_align_t)) MemDbg::Header {
    Header* next;
    Header** link;
    const char* file;
    int32_t line;
    uint32_t tag;
    size_t size;
    uint32_t reserved;
    uint32_t guard;
};

namespace {

void Raise(uint64_t& peak, uint64_t value)
{
    peak = std::max(peak, value);
}

// Headers are opened (unpoisoned) only while the tracker reads or writes them under its lock.
template <typename H>
void Open(H* h)
{
    if (h != nullptr)
        ZV_UNPOISON(h, sizeof(H));
}
template <typename H>
void Close(H* h)
{
    if (h != nullptr)
        ZV_POISON(h, sizeof(H));
}
}  // namespace

MemDbg& MemDbg::Instance()
{
    // Never destroyed: the exit hook and late frees run after every static destructor.
    static MemDbg* instance = new MemDbg();
    return *instance;
}

void MemDbg::SetOrigin(const char* file, int32_t line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_file = file;
    m_line = line;
}

uint32_t MemDbg::SizeClass(size_t size)
{
    if (size >= 1024)
        return 8;
    uint32_t c = 0;
    while ((size_t(8) << c) < size)
        ++c;
    return c;
}

void* MemDbg::Alloc(size_t size, uint32_t tag)
{
    if (size > (size_t(1) << 40))
        return nullptr;  // nothing honest asks for this; refuse before the header sum can wrap
    void* raw = ::operator new(sizeof(Header) + size, std::nothrow);
    if (raw == nullptr)
        return nullptr;
    auto* h = static_cast<Header*>(raw);

    std::lock_guard<std::mutex> guard(m_lock);
    Header* oldHead = m_head;
    h->next = oldHead;
    h->link = &m_head;
    h->file = m_file;
    h->line = m_line;
    h->tag = tag;
    h->size = size;
    h->reserved = 0;
    h->guard = Guard;
    if (oldHead != nullptr) {
        Open(oldHead);
        oldHead->link = &h->next;
        Close(oldHead);
    }
    m_head = h;
    Close(h);

    m_stats.bytesTotal += size;
    m_stats.bytesInUse += size;
    Raise(m_stats.bytesPeak, m_stats.bytesInUse);
    m_stats.allocations += 1;
    m_stats.blocksInUse += 1;
    Raise(m_stats.blocksPeak, m_stats.blocksInUse);
    MemDbgClassStats& cls = m_stats.classes[SizeClass(size)];
    cls.allocations += 1;
    cls.inUse += 1;
    Raise(cls.peak, cls.inUse);
    return h + 1;
}

MemDbg::Header* MemDbg::FindLive(const void* p) const
{
    // Only addresses that are on the live list are ever read as headers: a block freed twice or one
    // from elsewhere is recognised without touching its memory.
    for (Header* h = m_head; h != nullptr;) {
        Open(h);
        Header* next = h->next;
        bool match = static_cast<const void*>(h + 1) == p;
        Close(h);
        if (match)
            return h;
        h = next;
    }
    return nullptr;
}

bool MemDbg::Free(void* p)
{
    if (p == nullptr)
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    Header* h = FindLive(p);
    if (h == nullptr) {
        m_stats.rejectedFrees += 1;
        return false;
    }
    Open(h);
    if (h->guard != Guard) {
        // The caller wrote below its block: the header cannot be trusted to unlink, so the block stays
        // listed (and leaks) rather than corrupting the list or the heap.
        Close(h);
        m_stats.rejectedFrees += 1;
        return false;
    }
    h->guard = 0;
    if (h->next != nullptr) {
        Open(h->next);
        h->next->link = h->link;
        Close(h->next);
    }
    if (h->link == &m_head) {
        m_head = h->next;
    } else {
        // link is the "next" field of the newer block's header.
        auto* newer = reinterpret_cast<Header*>(reinterpret_cast<char*>(h->link) - offsetof(Header, next));
        Open(newer);
        *h->link = h->next;
        Close(newer);
    }
    size_t size = h->size;
    m_stats.bytesInUse -= std::min<uint64_t>(m_stats.bytesInUse, size);
    if (m_stats.blocksInUse > 0)
        m_stats.blocksInUse -= 1;
    MemDbgClassStats& cls = m_stats.classes[SizeClass(size)];
    if (cls.inUse > 0)
        cls.inUse -= 1;
    ::operator delete(static_cast<void*>(h));
    return true;
}

MemDbgStats MemDbg::Stats() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stats;
}

uint32_t MemDbg::CountLiveBlocks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    uint32_t n = 0;
    for (Header* h = m_head; h != nullptr;) {
        Open(h);
        Header* next = h->next;
        Close(h);
        ++n;
        h = next;
    }
    return n;
}

bool MemDbg::Describe(const void* p, BlockInfo& info) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    Header* h = FindLive(p);
    if (h == nullptr)
        return false;
    Open(h);
    info.file = h->file;
    info.line = h->line;
    info.size = h->size;
    info.tag = h->tag;
    Close(h);
    return true;
}

void MemDbgExitHook()
{
    MemDbg::Instance();
}
