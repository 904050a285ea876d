/*
 * Forwards the hero's adventure casting to the spell code, for the cost as well as the effect.
 */
#include "game/model/mapobjects/VisitServices.h"

#include "game/model/heroes/Hero.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellObjectTable.h"

int32_t AdventureSpells::ManaCost(int32_t spell, const Hero& hero) const
{
    return GetSpellManaCost(spell, &hero);
}

// A spell without an adventure object, or one whose CanCast refuses, gives false.
bool AdventureSpells::Cast(int32_t spell, Hero& hero)
{
    AdventureSpell* adventure = SpellObjects().AdventureAt(spell);
    return adventure && adventure->CanCast() && adventure->Cast(hero);
}
