#pragma once

// The seven kinds of battle side: a hero (either side), a castle, and the guards of an ownable
// construction, a visitable construction, a map item, a map event, or a wandering group (always the
// defender). Each says which army fights and who leads and owns it, and applies the result to the
// adventure map when the battle ends. The battle tells the kinds apart by their tags; the hero's and the
// castle's, which the battle treats apart from the others, may be derived from, so that a test can field a
// side of that kind with an army of its own.

#include <cstdint>

#include "game/combat/rules/CombatParticipant.h"
#include "game/model/armies/Army.h"

class Castle;
class Hero;
class MapEvent;
class MapGuard;
class MapItem;
class OwnableConstruction;
class VisitableConstruction;

class HeroParticipant : public CombatParticipant {
    ZV_TYPED_OBJECT(HeroParticipant)
public:
    HeroParticipant(Hero& hero, int32_t side);
    int32_t OwnerPlayerId() const override;
    void OnWin(const BattleResult& result) override;
    void OnLose(const BattleResult& result) override;
    Army& GetArmy() override;
    MapEntity* Owner() const override;
    Hero* GetHero() const override { return &m_hero; }

private:
    Hero& m_hero;
};

class CastleParticipant : public CombatParticipant {
    ZV_TYPED_OBJECT(CastleParticipant)
public:
    explicit CastleParticipant(Castle& castle);
    int32_t OwnerPlayerId() const override;
    void MeetOpponent(CombatParticipant& other) override;
    void OnWin(const BattleResult& result) override;
    void OnLose(const BattleResult& result) override;
    Army& GetArmy() override;
    MapEntity* Owner() const override;
    Hero* GetHero() const override;

private:
    Castle& m_castle;
};

// Guards that stand for a map object: they fight with its guard army and apply nothing themselves when
// they win; the winning hero's visit follows their defeat.
class GuardParticipant : public CombatParticipant {
public:
    GuardParticipant(MapEntity& owner, Army& guards) : CombatParticipant(DefenderSide), m_owner(owner), m_guards(guards)
    { }
    Army& GetArmy() override { return m_guards; }
    MapEntity* Owner() const override { return &m_owner; }
    Hero* GetHero() const override { return nullptr; }

private:
    MapEntity& m_owner;
    Army& m_guards;
};

class OwnableConstructionParticipant final : public GuardParticipant {
    ZV_TYPED_OBJECT(OwnableConstructionParticipant)
public:
    explicit OwnableConstructionParticipant(OwnableConstruction& construction);
    int32_t OwnerPlayerId() const override;
    void OnLose(const BattleResult& result) override;

private:
    OwnableConstruction& m_construction;
};

class VisitableConstructionParticipant final : public GuardParticipant {
    ZV_TYPED_OBJECT(VisitableConstructionParticipant)
public:
    explicit VisitableConstructionParticipant(VisitableConstruction& site);
    void OnLose(const BattleResult& result) override;

private:
    VisitableConstruction& m_site;
};

class MapItemParticipant final : public GuardParticipant {
    ZV_TYPED_OBJECT(MapItemParticipant)
public:
    explicit MapItemParticipant(MapItem& item);
    void OnLose(const BattleResult& result) override;

private:
    MapItem& m_item;
};

class MapEventParticipant final : public GuardParticipant {
    ZV_TYPED_OBJECT(MapEventParticipant)
public:
    explicit MapEventParticipant(MapEvent& event);
    void OnLose(const BattleResult& result) override;

private:
    MapEvent& m_event;
};

// A wandering group fights as up to six stacks split from its one stack by the opponent's strength.
class MapGuardParticipant final : public CombatParticipant {
    ZV_TYPED_OBJECT(MapGuardParticipant)
public:
    explicit MapGuardParticipant(MapGuard& guard);
    void MeetOpponent(CombatParticipant& other) override;
    void OnWin(const BattleResult& result) override;
    void OnLose(const BattleResult& result) override;
    Army& GetArmy() override { return m_army; }
    MapEntity* Owner() const override;
    Hero* GetHero() const override { return nullptr; }

private:
    Army m_army;
    MapGuard& m_guard;
};

// The split of a wandering group of n creatures against an army of the strength: up to six stacks.
void SplitWanderingGroup(Army& army, CreatureId creature, int32_t n, uint32_t opponentStrength);
// The hero behind a side when the battle ends: a hero's, a castle's visiting hero.
Hero* WinningHero(const BattleResult& result);
