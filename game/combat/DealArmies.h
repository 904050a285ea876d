#pragma once

// DealArmies redistributes the creatures of two armies: both are pooled, stacks of one creature merged, ordered by
// weight and dealt out, either to the first army until it reaches a power target or, without a target,
// the seven heaviest to the first army and the rest to the second. A castle's visiting hero and its
// garrison are tossed so before the castle is defended; the computer players toss at castles and hero
// meetings.

#include <cstdint>

class Army;

enum DealFlags : uint32_t {
    DealByPower = 1,           // weight count x creature value (else every stack weighs 1)
    DealBySpeed = 2,           // weight x speed / 2
    DealKeepOneInSecond = 4,   // a second army left empty gets one creature of the first's weakest slot
};

void DealArmies(Army& first, Army& second, uint32_t flags, uint32_t targetPower);
