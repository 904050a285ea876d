#pragma once

// Wandering groups about to come by the thousand (a month of creatures): their pool takes room for them
// on huge pages (see SlotPool::ExpectBurst).

#include <cstddef>

void ExpectManyMapGuards(std::size_t count);
