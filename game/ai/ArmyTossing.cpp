/*
 * Keeps one program-wide function pointer and forwards every toss to it.
 */
#include "game/ai/ArmyTossing.h"

namespace {

ArmyTossingFunction& Installed()
{
    // Starts out null and keeps its value between calls, so SetArmyTossing replaces it for all
    // later tosses.
    static ArmyTossingFunction toss = nullptr;
    return toss;
}

}  // namespace

void SetArmyTossing(ArmyTossingFunction toss)
{
    Installed() = toss;
}

ArmyTossingFunction InstalledArmyTossing()
{
    return Installed();
}

void TossArmies(Army& first, Army& second, uint32_t flags, uint32_t target)
{
    if (ArmyTossingFunction toss = Installed())
        toss(first, second, flags, target);
}
