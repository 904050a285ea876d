#pragma once

// One side of a battle as the battle engine sees it: which army fights, which hero leads it, who owns
// it, the side's combat figures, and what winning and losing do on the adventure map. The kinds (a hero,
// a castle, the guards of a site, an item, an event, a wandering group) are in BattleParticipants.h; each
// answers the type query with its own tag, and the battle tells them apart by asking tags
// (QueryAs<CastleParticipant>(side)), as the map tells its objects apart.

#include <cstdint>

#include "game/combat/rules/BattleResult.h"
#include "game/model/heroes/SkillList.h"
#include "game/model/program/GameBattles.h"

class Army;
class Hero;
class MapEntity;

inline constexpr int32_t AttackerSide = 0;
inline constexpr int32_t DefenderSide = 1;

class CombatParticipant : public BattleParticipant {
public:
    explicit CombatParticipant(int32_t side) : m_side(side) { }

    int32_t Side() const { return m_side; }
    const StatTable& Stats() const { return m_stats; }
    StatTable& Stats() { return m_stats; }

    // Hit points this side's stacks took from enemy stacks: the winner's experience base.
    int32_t DamageTotal() const { return m_damageTotal; }
    void AddDamage(int32_t hitPoints);

    // The side's hero may cast one spell a round.
    bool CastThisRound() const { return m_castThisRound; }
    void SetCastThisRound(bool cast) { m_castThisRound = cast; }

    int32_t OwnerPlayerId() const override { return -1; }
    // Before the battle, once the two sides are paired.
    virtual void MeetOpponent(CombatParticipant& other) { (void)other; }
    virtual void OnWin(const BattleResult& result) { (void)result; }
    virtual void OnLose(const BattleResult& result) { (void)result; }
    // The army that fights; the survivors are written back into it.
    virtual Army& GetArmy() = 0;
    virtual MapEntity* Owner() const = 0;
    virtual Hero* GetHero() const = 0;

private:
    bool m_castThisRound = false;
    int32_t m_damageTotal = 0;
    int32_t m_side;
    StatTable m_stats{};
};
