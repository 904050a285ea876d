#pragma once

// Who acts next. Within a round every stack that can act gets a turn by speed, the two sides taking
// turns when their stacks are equally fast; a stack may wait once, which moves it behind every stack
// that has not waited; high morale gives a second turn; in a siege the turrets and the catapult get
// turns of their own. The entry now acting is Current.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/combat/rules/TurnEntry.h"

class BattleArmy;
class BattleUnit;
class CombatParticipant;
class Siege;

// Stacks by key, ascending; an equal key goes after the ones already there. A side's next stack is the
// last record.
class StackOrder {
public:
    struct Record {
        int32_t key;
        BattleUnit* stack;
    };
    void Insert(int32_t key, BattleUnit& stack);
    bool Empty() const { return m_records.empty(); }
    const std::vector<Record>& Records() const { return m_records; }
    std::vector<Record> TakeAll();
    // Keys every record again by keyOf and puts them in order, equal keys in the order they had; the
    // stacks that may not act are appended to setAside, in order, and dropped.
    void Resort(int32_t (*keyOf)(const BattleUnit&), bool (*mayAct)(const BattleUnit&),
                std::vector<BattleUnit*>& setAside);
    void PopBack() { m_records.pop_back(); }
    // Takes the stack's record out wherever it is; false when it has none.
    bool Remove(const BattleUnit& stack);

private:
    std::vector<Record> m_records;
};

// Build flags: re-sort the orders, and return set-aside stacks that can act again.
inline constexpr uint32_t ResortOrders = 1;
inline constexpr uint32_t ReturnSetAside = 2;

class TurnQueue {
public:
    TurnQueue() = default;
    TurnQueue(const TurnQueue&) = delete;
    TurnQueue& operator=(const TurnQueue&) = delete;

    void SetSides(CombatParticipant* attacker, CombatParticipant* defender, const Siege* siege);
    // The interrupting entry while a spell is cast, else the current one.
    TurnEntry* Current() const;
    TurnEntry* Acting() const { return m_current.get(); }
    bool StartRound(const BattleArmy& attacker, const BattleArmy& defender, const Siege* siege);
    void Build(uint32_t flags);
    bool Next();
    TurnEntry* Advance();
    TurnEntry* Wait();
    TurnEntry* Rebuild();
    void InsertStack(BattleUnit& stack);
    void SetInterrupting(std::unique_ptr<TurnEntry> entry) { m_interrupting = std::move(entry); }
    TurnEntry* Interrupting() const { return m_interrupting.get(); }
    void ClearEntries() { m_entries.clear(); }
    const std::vector<std::unique_ptr<TurnEntry>>& Entries() const { return m_entries; }
    bool CatapultPending() const { return m_catapultPending; }
    const std::vector<int>& Turrets() const { return m_turrets; }
    int32_t LastSide() const { return m_lastSide; }

private:
    static int32_t ReadyKey(const BattleUnit& stack);
    static int32_t WaitingKey(const BattleUnit& stack);
    static bool CanAct(const BattleUnit& stack);
    void Merge(const std::array<StackOrder, 2>& orders, int32_t& preferred, bool slowerFirst);
    // The stack's turn: the one the last Build made for it when there is one (an entry holds nothing but
    // its side and stack), else a new one.
    std::unique_ptr<TurnEntry> UnitTurnOf(BattleUnit& stack);
    // The same for a turret's turn and the catapult's.
    std::unique_ptr<TurnEntry> TurretTurnOf(CombatParticipant& castleSide, int tower);
    std::unique_ptr<TurnEntry> CatapultTurnOf(CombatParticipant& attacker);

    CombatParticipant* m_sides[2] = {nullptr, nullptr};
    const Siege* m_siege = nullptr;
    std::unique_ptr<TurnEntry> m_current;
    std::unique_ptr<TurnEntry> m_interrupting;
    std::vector<std::unique_ptr<TurnEntry>> m_entries;
    // Only while Build runs: the last Build's entries, by kind. The stacks mostly come in the same order
    // again, so the search for a stack's turn starts behind the last one found.
    std::vector<std::unique_ptr<UnitTurn>> m_spareUnitTurns;
    std::vector<std::unique_ptr<TurnEntry>> m_spareWorksTurns;
    size_t m_spareCursor = 0;
    std::vector<BattleUnit*> m_setAside;
    std::array<StackOrder, 2> m_ready;
    std::array<StackOrder, 2> m_waiting;
    int32_t m_lastSide = 1;
    bool m_catapultPending = false;
    std::vector<int> m_turrets;
};
