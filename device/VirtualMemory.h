#pragma once

// Reserved address space that is committed in steps: a range is first reserved without access rights
// (it costs no memory), then parts of it are made readable and writable, and can be given back again.

#include <cstddef>

namespace device {

// Reserves bytes of address space with no access; null on failure.
void* ReserveAddressSpace(size_t bytes);
// Makes [start, start + bytes) of a reservation readable and writable. start and bytes are page
// multiples. Newly committed memory reads as zero.
bool CommitRange(void* start, size_t bytes);
// Gives the memory of [start, start + bytes) back and removes its access; the addresses stay reserved
// and read as zero when committed again.
bool DecommitRange(void* start, size_t bytes);
// Releases a whole reservation made by ReserveAddressSpace.
void ReleaseAddressSpace(void* start, size_t bytes);

}  // namespace device
