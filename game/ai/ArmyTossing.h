#pragma once

// Redistributing two armies between them (pool, merge, order by weight, deal out) belongs to the battle
// engine, which tosses a castle's visiting hero and garrison before a siege. The computer players toss
// through this seam so that there is one implementation; the program installs the engine's at start-up.
// With nothing installed a toss leaves both armies as they are.

#include <cstdint>

class Army;

// Weight flags of a toss.
inline constexpr uint32_t TossByValue = 1;         // a stack weighs count x creature value
inline constexpr uint32_t TossBySpeed = 2;         // ... times the creature's speed / 2
inline constexpr uint32_t TossLeaveOneBehind = 4;  // an emptied second army keeps one creature

using ArmyTossingFunction = void (*)(Army& first, Army& second, uint32_t flags, uint32_t target);

void SetArmyTossing(ArmyTossingFunction toss);
ArmyTossingFunction InstalledArmyTossing();
// The installed toss; nothing without one.
void TossArmies(Army& first, Army& second, uint32_t flags, uint32_t target);
