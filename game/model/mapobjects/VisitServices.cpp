#include "game/model/mapobjects/VisitServices.h"

#include "game/model/heroes/Hero.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellObjectTable.h"

namespace {

template <class T>
T& InstalledOr(T* installed)
{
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

int32_t AdventureSpells::ManaCost(int32_t spell, const Hero& hero) const
{
    return GetSpellManaCost(spell, &hero);
}

bool AdventureSpells::Cast(int32_t spell, Hero& hero)
{
    AdventureSpell* adventure = SpellObjects().AdventureAt(spell);
    return adventure && adventure->CanCast() && adventure->Cast(hero);
}
