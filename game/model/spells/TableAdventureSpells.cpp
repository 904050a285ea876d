/*
 * Forwards adventure spell costs and casts to the spell table through one shared object without
 * fields of its own.
 */
#include "game/model/spells/TableAdventureSpells.h"

#include "game/model/heroes/Hero.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellObjectTable.h"

int32_t TableAdventureSpells::ManaCost(int32_t spell, const Hero& hero) const
{
    return GetSpellManaCost(spell, &hero);
}

bool TableAdventureSpells::Cast(int32_t spell, Hero& hero)
{
    AdventureSpell* adventure = SpellObjects().AdventureAt(spell);
    // No spell object, or one that cannot cast, answers false.
    return adventure && adventure->CanCast() && adventure->Cast(hero);
}

TableAdventureSpells& TheTableAdventureSpells()
{
    static TableAdventureSpells spells;
    return spells;
}
