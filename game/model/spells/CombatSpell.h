#pragma once

// The combat spell classes. The battle asks a spell which stacks it may land on, applies it to each
// chosen stack and, when a lasting effect ends or is removed, has the spell undo it with the value the
// effect stored. All numbers come from the spell's row: m is the caster's school level, A(m) and B(m)
// the values of row m, P the caster's spell power.
//
// Every kind that changes a figure does so only when its effect is new on the stack, so casting the same
// spell again renews its duration without stacking it. An effect lasts P rounds; a power of 0 or less
// gives an effect of 0 rounds, never a permanent one.

#include "game/model/spells/CombatSpellBattle.h"
#include "game/model/spells/Spell.h"

class CombatSpell : public Spell {
    ZV_TYPED_OBJECT(CombatSpell)
public:
    using Spell::Spell;

    virtual bool CanTarget(SpellCaster& caster, const SpellTarget& target) const;
    // True when the spell was cast on the stack.
    virtual bool Apply(SpellCaster& caster, SpellTarget& target) const = 0;
    virtual void Revert(SpellTarget& target, int32_t value) const
    {
        (void)target;
        (void)value;
    }
    // A line for the spell information; empty unless the kind has one.
    virtual String& Describe(String& out, const Hero* hero) const;
    virtual bool CanTargetDestroyed() const { return false; }

    // An effect of this spell already on the stack only gets the new rounds (false); otherwise a new one
    // is appended (true).
    bool AddEffect(SpellTarget& target, int32_t rounds, int32_t value) const;
    // The rounds a new effect lasts: the caster's spell power, 0 when that is not above 0.
    static int32_t EffectRounds(const SpellCaster& caster);
    // The school level of the caster.
    int SchoolLevel(const SpellCaster& caster) const;
    const SpellMastery& Row(const SpellCaster& caster) const
    {
        return Info().mastery[static_cast<size_t>(SchoolLevel(caster))];
    }
};

class DamageSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    String& Describe(String& out, const Hero* hero) const override;
    // The damage against the stack (resistance held to 0-100 percent, never below 0), or before any
    // resistance without one.
    int32_t Damage(const Hero* hero, const SpellTarget* target) const;
};

class EffectSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

class DisruptingRaySpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

class RaiseDeadSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(SpellCaster& caster, const SpellTarget& target) const override;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    bool CanTargetDestroyed() const override { return true; }
};

class SummonSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    // False, with nothing summoned, when the caster's edge of the battlefield has no free cell left.
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    // The caster's outermost column with a free cell (and a free tail cell beside it for a two-cell
    // creature), a random row of it; false when every column is full.
    static bool FindCell(const ByteGrid& grid, int32_t side, bool twoCell, Point& cell);
};

class BlessCurseSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

class BlindSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

class EarthquakeSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(SpellCaster& caster, const SpellTarget& target) const override;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
};

class DispelSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(SpellCaster& caster, const SpellTarget& target) const override;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
};

class CureSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(SpellCaster& caster, const SpellTarget& target) const override;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
};

class AntiMagicSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

class PrayerSpell final : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Apply(SpellCaster& caster, SpellTarget& target) const override;
    void Revert(SpellTarget& target, int32_t value) const override;
};

// The top creature has fewer hit points than its kind plus the stack's hit-point bonus.
bool IsWounded(const SpellTarget& target);
