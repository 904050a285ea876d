#pragma once

// The spell objects: one per spell id, built with the object database and shared by every hero and
// battle; they hold no state of a cast. A spell's behaviour is its class, chosen by its row's kind; its
// numbers are the row's. Adventure spells (Town Portal, Visions) answer the AdventureSpell tag; combat
// spells answer the CombatSpell tag (CombatSpell.h); the Spell tag is the base's own, which no spell the
// game makes answers.

#include "game/model/program/TypedObject.h"
#include "game/model/spells/SpellObjectTable.h"
#include "game/model/spells/SpellTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class Hero;

// The hero's level in the spell's school, 0-3 (stat 17 + school, held to 0-3); 0 without a hero or for
// an id outside the table.
int GetSpellSchoolLevel(int32_t spell, const Hero* hero);
// The base cost; a hero with any level in the spell's school pays the stored level + 1 less.
int GetSpellManaCost(int32_t spell, const Hero* hero);

class Spell : public TypedObject {
    ZV_TYPED_OBJECT(Spell)
public:
    explicit Spell(uint32_t id) : m_id(id) { }
    uint32_t Id() const { return m_id; }
    const SpellInfo& Info() const { return SpellInfoOf(static_cast<int32_t>(m_id)); }
    // The row of the caster's school level.
    const SpellMastery& MasteryFor(const Hero* hero) const;

    // P x A(m) + P x A(m) x E / 100, half again with the ultimate power of kind 1 (P spell power, E the
    // spell effect percentage, m the school level). Computed wide and held within 32 bits.
    int32_t EffectValueA(const Hero& hero) const;
    // The same with B(m).
    int32_t EffectValueB(const Hero& hero) const;
    // As EffectValueA without the ultimate bonus.
    int32_t EffectValueC(const Hero& hero) const;
    // A of the first row, as it stands.
    int32_t BaseValue() const { return Info().mastery[0].valueA; }

private:
    uint32_t m_id;
};

class AdventureSpell : public Spell {
    ZV_TYPED_OBJECT(AdventureSpell)
public:
    using Spell::Spell;
    virtual bool CanCast() const { return true; }
    // True when the spell took effect; the hero's casting takes the cost then.
    virtual bool Cast(Hero& hero) = 0;
    virtual void OnCastDone() { }
};

// Moves the hero to a castle of its player: the nearest one at school level none or basic (refused when
// a hero already stands there), one the player picks at advanced and expert. Only for human players.
class TownPortalSpell final : public AdventureSpell {
public:
    using AdventureSpell::AdventureSpell;
    bool Cast(Hero& hero) override;
};

// Sharpens what the hero's player learns about creatures until the hero's next day.
class VisionsSpell final : public AdventureSpell {
public:
    using AdventureSpell::AdventureSpell;
    bool Cast(Hero& hero) override;
};

// A new spell object of the class of the row's kind; null for an id outside the table or out of memory.
std::unique_ptr<Spell> CreateSpell(int32_t id);
