#pragma once

// The whole state of one battle on the 13 x 11 field: both sides' stacks, the turn order, the queue of
// combat events, a siege's fortifications and the field's grid. It sets a battle up from its two sides,
// starts rounds and turns, answers who stands where, runs the event queue and plays the actions of a
// turn. It is embedded in its controller, which is also where its texts go.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/combat/rules/BattleArmy.h"
#include "game/combat/rules/BattleLog.h"
#include "game/combat/rules/BattlePathFinder.h"
#include "game/combat/rules/BattleResult.h"
#include "game/combat/rules/CombatEvent.h"
#include "game/combat/rules/Siege.h"
#include "game/combat/rules/TurnQueue.h"
#include "game/model/spells/CombatSpellBattle.h"
#include "vuvoz/base/Grid.h"

class CombatParticipant;
class CombatSpell;

// A battle that no player watches is ended by its driver as the defender's win when it reaches this
// round undecided; in any battle, a round from this one on in which no stack can act ends it so.
inline constexpr int32_t BattleRoundCap = 1000;

class Battle final : public CombatSpellBattle {
public:
    explicit Battle(BattleLog& log);
    ~Battle() override;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // ---- Set-up, rounds and turns.
    // A castle defender brings the siege of what its castle has built.
    void Setup(CombatParticipant& attacker, CombatParticipant& defender);
    // The same with the castle's works given (null: no siege).
    void Setup(CombatParticipant& attacker, CombatParticipant& defender, const SiegeWorks* works);
    void NewRound();
    // The next turn, starting rounds until one has an entry; false when a round from the round cap on
    // has no entry to act (the driver then ends the battle).
    bool NextTurn();
    // Starts rounds until an entry is acting; false when a round from the round cap on has none.
    bool EnsureTurn();
    void Finish(const BattleResult& result);

    // ---- Outcome.
    int32_t Outcome() const;
    void ComputeResult(BattleResult& result) const;
    int32_t SurrenderCost(const CombatParticipant& participant) const;

    // ---- Who stands where.
    BattleUnit* StackAt(Point cell, bool includeGone) const;
    std::vector<BattleUnit*> StacksAt(Point cell, const CombatParticipant* participant, bool includeGone) const;
    void UpdateCellMaps();
    void ComputeReach();

    // ---- CombatSpellBattle.
    void BuildPassability(ByteGrid& grid) override;
    void AddSummonedStack(int32_t side, const CreatureStack& stack, Point cell) override;
    bool HasSiege() const override { return m_siege != nullptr; }
    bool HasStandingWall() const override { return m_siege != nullptr && m_siege->HasStandingWall(); }
    void ShowFloatingText(const String& text, Point cell) override { m_log->ShowFloatingText(text, cell); }

    // ---- The event queue.
    // Finishes the running event and starts the next; the finished one, or none when nothing ran.
    std::unique_ptr<CombatEvent> PumpEvents();
    CombatEvent* RunningEvent() const { return m_running; }
    bool EventsQueued() const { return !m_events.empty(); }
    size_t EventCount() const { return m_events.size(); }
    const std::list<std::unique_ptr<CombatEvent>>& Events() const { return m_events; }
    CombatEvent& Append(std::unique_ptr<CombatEvent> event);
    CombatEvent& InsertFront(std::unique_ptr<CombatEvent> event);
    CombatEvent& InsertAfter(const CombatEvent& at, std::unique_ptr<CombatEvent> event);
    CombatEvent& InsertBefore(const CombatEvent& at, std::unique_ptr<CombatEvent> event);
    void ClearEvents();
    // Every event ever queued in this battle, and every turn whose reach was worked out (the
    // benchmarks' counters).
    uint64_t QueuedEventTotal() const { return m_queuedEvents; }
    uint64_t TurnTotal() const { return m_turnsTaken; }

    // ---- Actions of the acting stack.
    void MoveActive(Point target, int32_t facing);
    void MeleeActive(Point target, int sector);
    void ShootActive(Point target, int32_t divisor);
    void Wait();
    bool Defend();
    void SkipLowMorale();
    bool CurrentCanWait() const;
    void CatapultTurn(int target);
    void TurretTurn(BattleUnit& target);
    MeleeEvent& Melee(BattleUnit& attacker, BattleUnit& target, Point cell, int32_t divisor, int sector,
                      bool retaliation);
    ShootEvent& Shoot(BattleUnit& shooter, BattleUnit& target, Point cell, int32_t divisor);
    void QueueMoatDamage(BattleUnit& stack, bool stoodInMoat);
    int32_t ShotDivisor(const BattleUnit& shooter, Point cell) const;
    int32_t ProjectedFacing(const BattleUnit& stack) const;
    void ProjectedPosition(const BattleUnit& stack, Point& cell, int32_t& facing) const;

    // ---- Spells.
    // Casts the spell of the acting side's hero at the cell (shape 3: at the stack); false, with nothing
    // queued or logged, when it reaches nothing. The mana is paid when the spell lands.
    bool CastSpell(const CombatSpell& spell, Point cell, BattleUnit* target);
    // The cells of an area spell around the centre at the school level, those off the field left out;
    // nothing for other shapes.
    void SpellAreaCells(const CombatSpell& spell, int level, Point centre, std::vector<Point>& cells) const;
    // Every stack the spell may land on, the attacker's first; a corpse under a living stack is left out.
    void CollectMassSpellTargets(const CombatSpell& spell, std::vector<BattleUnit*>& stacks);
    // The head (and tail) cells of those stacks.
    void MassSpellCells(const CombatSpell& spell, std::vector<Point>& cells);

    // ---- State.
    BattleUnit* ActingStack() const;
    bool IsAuto() const { return m_auto; }
    void SetAuto(bool automatic) { m_auto = automatic; }
    bool Running() const { return m_running_flag; }
    int32_t Round() const { return m_round; }
    CombatParticipant* Attacker() const { return m_attacker; }
    CombatParticipant* Defender() const { return m_defender; }
    CombatParticipant* CastleSide() const;
    Siege* GetSiege() const { return m_siege.get(); }
    TurnQueue& Turns() { return m_turns; }
    const TurnQueue& Turns() const { return m_turns; }
    BattleArmy& AttackerArmy() { return m_attackerArmy; }
    BattleArmy& DefenderArmy() { return m_defenderArmy; }
    const BattleArmy& AttackerArmy() const { return m_attackerArmy; }
    const BattleArmy& DefenderArmy() const { return m_defenderArmy; }
    BattleArmy& ArmyOf(int32_t side) { return side == 1 ? m_defenderArmy : m_attackerArmy; }
    const BattleArmy& ArmyOf(int32_t side) const { return side == 1 ? m_defenderArmy : m_attackerArmy; }
    ByteGrid& Grid() { return m_grid; }
    BattleLog& Log() const { return *m_log; }
    const TurnEntry* MoatSource() const { return m_moatSource.get(); }

private:
    void GateCheck(MoveEvent& move);
    void SyncGate();
    void QueueSteps(BattleUnit& stack, const std::vector<BattleStep>& steps, bool front);
    void EndOfAction(BattleUnit& stack);

    bool m_auto = false;
    std::unique_ptr<Siege> m_siege;
    bool m_running_flag = false;
    CombatParticipant* m_attacker = nullptr;
    CombatParticipant* m_defender = nullptr;
    int32_t m_round = 0;
    TurnQueue m_turns;
    std::list<std::unique_ptr<CombatEvent>> m_events;
    CombatEvent* m_running = nullptr;
    BattleArmy m_attackerArmy;
    BattleArmy m_defenderArmy;
    ByteGrid m_grid;
    // Each side's field and its field with every stack marked, for the turn's cell maps.
    ByteGrid m_sideField[2];
    ByteGrid m_sideMarked[2];
    BattleLog* m_log;
    std::unique_ptr<TurnEntry> m_moatSource;
    uint64_t m_queuedEvents = 0;
    uint64_t m_turnsTaken = 0;
};

// The spell at the school level asks for a cell or a stack (one stack or an area).
bool SpellTargetsStacks(const CombatSpell& spell, int level);
// The facing that turns a stack toward a cell: it turns only when the cell lies behind it.
int32_t FacingToward(Point from, Point to, int32_t facing);
// The start rows of n stacks, in army slot order.
const std::vector<int32_t>& StartRows(size_t n);
