#pragma once

// A turn in a battle: a stack's turn, the catapult's, a turret's; also the castle's fortifications as
// the source of moat damage, and a hero's spell that takes the acting turn's place while it is cast. Each
// kind answers the type query with its own tag, which is how callers tell them apart.

#include <cstdint>

#include "game/combat/rules/CombatParticipant.h"
#include "game/model/program/TypedObject.h"
#include "game/model/spells/CombatSpellBattle.h"

class BattleUnit;

// Fortification turns come before every stack of equal standing.
inline constexpr int32_t FortificationSpeed = 255;

class TurnEntry : public TypedObject {
    ZV_TYPED_OBJECT(TurnEntry)
public:
    explicit TurnEntry(CombatParticipant& participant) : m_participant(&participant) { }

    virtual bool IsValid() const { return true; }
    virtual bool CanWait() const { return false; }
    virtual int32_t Speed() const { return FortificationSpeed; }

    CombatParticipant& Participant() const { return *m_participant; }
    // The hero behind the side: a hero's, a castle's visiting hero, else none.
    Hero* GetHero() const { return m_participant->GetHero(); }

private:
    CombatParticipant* m_participant;
};

class UnitTurn final : public TurnEntry {
    ZV_TYPED_OBJECT(UnitTurn)
public:
    UnitTurn(CombatParticipant& participant, BattleUnit& stack) : TurnEntry(participant), m_stack(&stack) { }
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
    explicit CatapultTurn(CombatParticipant& attacker) : TurnEntry(attacker) { }
};

class TurretTurn : public TurnEntry {
    ZV_TYPED_OBJECT(TurretTurn)
public:
    TurretTurn(CombatParticipant& castleSide, int tower) : TurnEntry(castleSide), m_tower(tower) { }
    int Tower() const { return m_tower; }

private:
    int m_tower;
};

// The castle's fortifications as the source of moat damage; it never takes a turn of its own.
class FortificationSource final : public TurretTurn {
    ZV_TYPED_OBJECT(FortificationSource)
public:
    explicit FortificationSource(CombatParticipant& castleSide) : TurretTurn(castleSide, -1) { }
};

// A hero's spell while it is being cast; the acting turn continues after it.
class SpellCasterTurn final : public TurnEntry, public SpellCaster {
    ZV_TYPED_OBJECT(SpellCasterTurn)
public:
    SpellCasterTurn(CombatParticipant& participant, CombatSpellBattle& battle)
        : TurnEntry(participant), m_battle(&battle)
    { }
    const Hero* CasterHero() const override { return GetHero(); }
    int32_t Side() const override { return Participant().Side(); }
    void AddDamageDealt(int32_t damage) override { Participant().AddDamage(damage); }
    CombatSpellBattle& Battle() override { return *m_battle; }

private:
    CombatSpellBattle* m_battle;
};
