#include "device/VirtualMemory.h"

#include <sys/mman.h>

namespace device {

void* ReserveAddressSpace(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool CommitRange(void* start, size_t bytes)
{
    if (start == nullptr)
        return false;
    if (bytes == 0)
        return true;
    return mprotect(start, bytes, PROT_READ | PROT_WRITE) == 0;
}

bool DecommitRange(void* start, size_t bytes)
{
    if (start == nullptr)
        return false;
    if (bytes == 0)
        return true;
    // Mapping fresh anonymous pages over the range drops the old ones at once and leaves it reserved.
    void* p = mmap(start, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    return p != MAP_FAILED;
}

void ReleaseAddressSpace(void* start, size_t bytes)
{
    if (start != nullptr && bytes > 0)
        munmap(start, bytes);
}

}  // namespace device
