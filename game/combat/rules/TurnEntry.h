#pragma once

// A turn in a battle: a stack's turn, the catapult's, a turret's; also the castle's fortifications as
// the source of moat damage, and a hero's spell that takes the acting turn's place while it is cast.

#include <cstdint>

#include "game/combat/rules/CombatParticipant.h"
#include "game/model/program/TypedObject.h"
#include "game/model/spells/CombatSpellBattle.h"

class BattleUnit;

enum class TurnKind : int32_t {
    Unit = 1,
    Catapult = 2,
    Turret = 3,
    Fortification = 4,
    Spell = 5,
};

// Fortification turns come before every stack of equal standing.
inline constexpr int32_t FortificationSpeed = 255;

class TurnEntry : public TypedObject {
    ZV_TYPED_OBJECT(TurnEntry)
public:
    TurnEntry(CombatParticipant& participant, TurnKind kind) : m_participant(&participant), m_kind(kind) { }

    virtual bool IsValid() const { return true; }
    virtual bool CanWait() const { return false; }
    virtual int32_t Speed() const { return FortificationSpeed; }

    CombatParticipant& Participant() const { return *m_participant; }
    TurnKind Kind() const { return m_kind; }
    // The hero behind the side: a hero's, a castle's visiting hero, else none.
    Hero* GetHero() const { return m_participant->GetHero(); }

private:
    CombatParticipant* m_participant;
    TurnKind m_kind;
};

class UnitTurn final : public TurnEntry {
    ZV_TYPED_OBJECT(UnitTurn)
public:
    UnitTurn(CombatParticipant& participant, BattleUnit& stack)
        : TurnEntry(participant, TurnKind::Unit), m_stack(&stack)
    { }
    bool IsValid() const override;
    bool CanWait() const override;
    int32_t Speed() const override;
    BattleUnit& Stack() const { return *m_stack; }

private:
    BattleUnit* m_stack;
};

class CatapultTurn final : public TurnEntry {
    ZV_TYPED_OBJECT(CatapultTurn)
public:
    explicit CatapultTurn(CombatParticipant& attacker) : TurnEntry(attacker, TurnKind::Catapult) { }
};

class TurretTurn : public TurnEntry {
    ZV_TYPED_OBJECT(TurretTurn)
public:
    TurretTurn(CombatParticipant& castleSide, int tower) : TurretTurn(castleSide, tower, TurnKind::Turret) { }
    int Tower() const { return m_tower; }

protected:
    TurretTurn(CombatParticipant& castleSide, int tower, TurnKind kind)
        : TurnEntry(castleSide, kind), m_tower(tower) { }

private:
    int m_tower;
};

// The castle's fortifications as the source of moat damage; it never takes a turn of its own.
class FortificationSource final : public TurretTurn {
public:
    explicit FortificationSource(CombatParticipant& castleSide)
        : TurretTurn(castleSide, -1, TurnKind::Fortification) { }
};

// A hero's spell while it is being cast; the acting turn continues after it.
class SpellCasterTurn final : public TurnEntry, public SpellCaster {
    ZV_TYPED_OBJECT(SpellCasterTurn)
public:
    SpellCasterTurn(CombatParticipant& participant, CombatSpellBattle& battle)
        : TurnEntry(participant, TurnKind::Spell), m_battle(&battle)
    { }
    const Hero* CasterHero() const override { return GetHero(); }
    int32_t Side() const override { return Participant().Side(); }
    void AddDamageDealt(int32_t damage) override { Participant().AddDamage(damage); }
    CombatSpellBattle& Battle() override { return *m_battle; }

private:
    CombatSpellBattle* m_battle;
};
