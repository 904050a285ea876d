#pragma once

// What the combat spells need of a battle, and nothing more: the stack a spell lands on, the side that
// casts it, and the few services of the battle itself. The battle engine implements these (its battle
// units, turn entries and battle); the spells never see the engine's own types, and tests implement them
// with small records.
//
// The stack's figures are a plain record the spells read and change directly (its stat table in hero-stat
// order, its lasting effects, its flags); the operations that count creatures and hit points, and the
// battle's own services, are the engine's.

#include "game/model/armies/Army.h"
#include "game/model/heroes/HeroStat.h"
#include "vuvoz/base/Grid.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>
#include <vector>

class CombatSpell;
class CombatSpellBattle;
class Hero;

inline constexpr int32_t BattleFieldWidth = 13;
inline constexpr int32_t BattleFieldHeight = 11;
inline constexpr int32_t PermanentEffect = -1;
inline constexpr int32_t StackDestroyed = 8;
inline constexpr uint8_t FreeBattleCell = 2;  // low seven bits of a free cell in the battle's passability
inline constexpr int StatHitPointBonus = 33;
inline constexpr int StatSpeedBonus = 34;
inline constexpr int StatFirstSpellResistance = 21;  // + school: air, earth, fire, water

// A lasting effect on a stack: the spell that left it, rounds left (PermanentEffect: until removed) and
// the value its undoing needs.
struct SpellEffectEntry {
    const CombatSpell* spell = nullptr;
    int32_t rounds = 0;
    int32_t value = 0;
};

// The figures of a stack that spells read and change.
struct SpellTargetState {
    std::array<int32_t, HeroStatCount> stats{};
    int32_t immunityMask = 0;  // bit n: immune to spells of level n + 1
    std::vector<SpellEffectEntry> effects;
    uint8_t disabled = 0;
    int32_t retaliationFactor = 1;
    int32_t damageMode = 0;  // -1 always minimum damage, +1 always maximum
    int32_t state = 0;  // StackDestroyed when wiped out
    CreatureId creature = NoCreature;
    int32_t count = 0;
    int32_t topHitPoints = 0;  // of the top creature
    Point cell;
    int32_t side = 0;  // 0 attacker, 1 defender
};

// A battle stack as spells see it.
class SpellTarget : public SpellTargetState {
public:
    virtual ~SpellTarget() = default;
    virtual CombatSpellBattle& Battle() = 0;
    // Lost creatures or a wounded top creature; never for creatures that cannot be restored.
    virtual bool CanRestore() const = 0;
    // Hit points to the top creature, up to its full health; nobody comes back.
    virtual void Heal(int32_t hitPoints) = 0;
    // Hit points to the top creature, then lost creatures back up to the stack's first count; the number
    // of creatures restored.
    virtual int32_t Resurrect(int32_t hitPoints) = 0;
    // Takes the damage (lowered to what the stack had when it is wiped out); the creatures killed.
    virtual int32_t TakeDamage(int32_t& damage) = 0;

    // The effect list's operations, the same for every battle: appending, and removing with the spell's
    // undoing run on the stored value.
    virtual void AddEffect(const CombatSpell& spell, int32_t rounds, int32_t value);
    void RemoveEffectAt(size_t index);
    void RemoveEffectsOf(uint32_t spellId);
    // The index of the first effect of the spell, or -1.
    int FindEffect(uint32_t spellId) const;
};

// The side casting a spell: its hero and the tally of damage it dealt.
class SpellCaster {
public:
    virtual ~SpellCaster() = default;
    // The casting hero (the battle casts only with one); null answers every strength as for no skill.
    virtual const Hero* CasterHero() const = 0;
    virtual int32_t Side() const = 0;
    virtual void AddDamageDealt(int32_t damage) = 0;
    virtual CombatSpellBattle& Battle() = 0;
};

// The battle's services the spells call.
class CombatSpellBattle {
public:
    virtual ~CombatSpellBattle() = default;
    // The 13 x 11 cells: walls, moat and gate marked, cells under living stacks 5; a free cell has 2 in
    // its low seven bits.
    virtual void BuildPassability(ByteGrid& grid) = 0;
    virtual void AddSummonedStack(int32_t side, const CreatureStack& stack, Point cell) = 0;
    virtual bool HasSiege() const = 0;
    virtual bool HasStandingWall() const = 0;
    // The battle controller's floating text over a cell.
    virtual void ShowFloatingText(const String& text, Point cell) = 0;
};
