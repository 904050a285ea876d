#pragma once

// One side's stacks in a battle, in army slot order with summoned stacks appended. A stack that dies
// stays in the list (gone) until the battle ends: it keeps its losses for the result.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/combat/rules/BattleUnit.h"

class Army;
class BattleLog;
class CombatParticipant;
class CombatSpellBattle;
struct CreatureStack;

class BattleArmy {
public:
    BattleArmy(BattleLog& log, CombatSpellBattle& battle) : m_log(&log), m_battle(&battle) { }

    // One stack for each occupied slot of the army, slot 0 first.
    void Populate(const Army& army, CombatParticipant& participant);
    // A summoned stack, placed on the cell.
    BattleUnit& AddStack(const CreatureStack& slot, Point cell);
    void WriteBack(Army& army) const;
    void Clear();

    int32_t LivingCount() const;
    int32_t Losses() const;
    int64_t GoldValue() const;
    int64_t Strength() const;

    CombatParticipant* Participant() const { return m_participant; }
    void SetParticipant(CombatParticipant* participant) { m_participant = participant; }
    const std::vector<std::unique_ptr<BattleUnit>>& Stacks() const { return m_stacks; }
    size_t Size() const { return m_stacks.size(); }
    BattleUnit& operator[](size_t i) const { return *m_stacks[i]; }

private:
    CombatParticipant* m_participant = nullptr;
    BattleLog* m_log;
    CombatSpellBattle* m_battle;
    std::vector<std::unique_ptr<BattleUnit>> m_stacks;
};
