/*
 * Hands out the visit services from one shared set of pointers. Each call looks at the set again
 * and falls back to a default object where the pointer is null, so callers need no null check.
 */
#include "game/model/VisitServices.h"

namespace {

template <class T>
T& InstalledOr(T* installed)
{
    // One default per service type, shared by later calls.
    static T defaults;
    return installed ? *installed : defaults;
}

}  // namespace

VisitServiceSet& VisitServices()
{
    static VisitServiceSet services;
    return services;
}

VisitDialogs& VisitDialogBoxes() { return InstalledOr(VisitServices().dialogs); }
BattleStarter& Battles() { return InstalledOr(VisitServices().battles); }
MoveFeedback& Feedback() { return InstalledOr(VisitServices().feedback); }
ComputerHeroHooks& ComputerHooks() { return InstalledOr(VisitServices().computers); }
AdventureSpells& SpellCasting() { return InstalledOr(VisitServices().spells); }
