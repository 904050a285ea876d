#pragma once

// TossArmies redistributes the creatures of two armies: both are pooled, stacks of one creature merged,
// ordered by weight and dealt out, either to the first army until it reaches a power target or, without
// a target, the seven heaviest to the first army and the rest to the second. A castle's visiting hero
// and its garrison are tossed so before the castle is defended; the computer players toss when a hero
// visits their castle and when two of their heroes meet.

#include <cstdint>

class Army;

// Weight flags of a toss.
inline constexpr uint32_t TossByValue = 1;  // a stack weighs count x creature value (else 1)
inline constexpr uint32_t TossBySpeed = 2;  // ... times the creature's speed / 2
inline constexpr uint32_t TossLeaveOneBehind =
    4;  // an emptied second army keeps one creature of the first's weakest slot

void TossArmies(Army& first, Army& second, uint32_t flags, uint32_t targetPower);
