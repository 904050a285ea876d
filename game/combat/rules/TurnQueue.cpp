/*
 * Decides who acts next in a battle round. Each side has a ready and a waiting order of stacks,
 * and Build merges them into one list of turns, with pending turrets in front and the catapult
 * before the attacker's first turn. Next takes the front turn and strikes it from the pending
 * records, so Build can run again mid-round without repeating it. SetSides and StartRound come
 * first; Advance then steps through the list.
 */
#include "game/combat/rules/TurnQueue.h"

#include <algorithm>

#include "game/combat/rules/BattleArmy.h"
#include "game/combat/rules/BattleUnit.h"
#include "game/combat/rules/Siege.h"

void StackOrder::Insert(int32_t key, BattleUnit& stack)
{
    // Keys rise towards the back, where Merge reads first; an equal key goes behind those already
    // there, so the later arrival acts earlier.
    const auto at = std::upper_bound(m_records.begin(), m_records.end(), key,
                                     [](int32_t k, const Record& record) { return k < record.key; });
    m_records.insert(at, Record{key, &stack});
}

std::vector<StackOrder::Record> StackOrder::TakeAll()
{
    std::vector<Record> taken;
    taken.swap(m_records);
    return taken;
}

void StackOrder::Resort(int32_t (*keyOf)(const BattleUnit&), bool (*mayAct)(const BattleUnit&),
                        std::vector<BattleUnit*>& setAside)
{
    size_t kept = 0;
    for (const Record& record : m_records) {
        if (!mayAct(*record.stack))
            setAside.push_back(record.stack);
        else
            m_records[kept++] = Record{keyOf(*record.stack), record.stack};
    }
    m_records.resize(kept);
    // Insertion in order, each record behind every one of an equal key: a stable sort.
    for (size_t i = 1; i < m_records.size(); ++i) {
        const Record moving = m_records[i];
        size_t j = i;
        for (; j > 0 && m_records[j - 1].key > moving.key; --j)
            m_records[j] = m_records[j - 1];
        m_records[j] = moving;
    }
}

bool StackOrder::Remove(const BattleUnit& stack)
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->stack == &stack) {
            m_records.erase(std::next(it).base());
            return true;
        }
    return false;
}

void TurnQueue::SetSides(CombatParticipant* attacker, CombatParticipant* defender, const Siege* siege)
{
    m_sides[0] = attacker;
    m_sides[1] = defender;
    m_siege = siege;
}

TurnEntry* TurnQueue::Current() const
{
    return m_interrupting ? m_interrupting.get() : m_current.get();
}

int32_t TurnQueue::ReadyKey(const BattleUnit& stack)
{
    // Speed outweighs the row while rows stay below 20: speed 5 gives 97 on row 3 and 100 on row
    // 0, which acts first, while speed 4 gives at most 80.
    return stack.Speed() * 20 - stack.cell.y;
}

int32_t TurnQueue::WaitingKey(const BattleUnit& stack)
{
    // The negated ready key, so the back of the order holds the slowest: on row 3, speed 5 gives
    // -97 and speed 4 gives -77.
    return stack.cell.y - stack.Speed() * 20;
}

bool TurnQueue::CanAct(const BattleUnit& stack)
{
    return !stack.IsGone() && stack.disabled == 0;
}

bool TurnQueue::StartRound(const BattleArmy& attacker, const BattleArmy& defender, const Siege* siege)
{
    m_siege = siege;
    m_setAside.clear();
    for (StackOrder& order : m_ready)
        order.TakeAll();
    for (StackOrder& order : m_waiting)
        order.TakeAll();
    for (const BattleArmy* army : {&attacker, &defender})
        for (const auto& stack : army->Stacks()) {
            if (!CanAct(*stack))
                m_setAside.push_back(stack.get());
            else
                m_ready[static_cast<size_t>(stack->side & 1)].Insert(ReadyKey(*stack), *stack);
        }
    m_turrets.clear();
    m_catapultPending = false;
    if (siege != nullptr) {
        // The side turrets fall silent with the main tower, which need only stand and need not
        // carry a turret itself.
        const bool mainStands = !siege->Element(MainTowerIndex).Destroyed();
        for (int tower : {RightTowerIndex, LeftTowerIndex})
            if (mainStands && siege->TurretStands(tower))
                m_turrets.push_back(tower);
        if (siege->TurretStands(MainTowerIndex))
            m_turrets.push_back(MainTowerIndex);
        m_catapultPending = siege->AnyStanding();
    }
    Build(0);
    return Next();
}

void TurnQueue::Build(uint32_t flags)
{
    m_spareUnitTurns.clear();
    m_spareWorksTurns.clear();
    m_spareCursor = 0;
    // Old turn objects are kept for reuse, so a stack still in the orders keeps its turn object.
    // The current turn isn't in this list.
    for (std::unique_ptr<TurnEntry>& entry : m_entries) {
        if (auto* unit = QueryAs<UnitTurn>(entry.get())) {
            entry.release();
            m_spareUnitTurns.emplace_back(unit);
        } else if (QueryAs<TurretTurn>(entry.get()) != nullptr || QueryAs<CatapultTurn>(entry.get()) != nullptr) {
            m_spareWorksTurns.push_back(std::move(entry));
        }
    }
    m_entries.clear();
    // Stored keys go stale when a stack's speed or row changes; without this flag the old order
    // stands.
    if ((flags & ResortOrders) != 0) {
        for (StackOrder& order : m_ready)
            order.Resort(&ReadyKey, &CanAct, m_setAside);
        for (StackOrder& order : m_waiting)
            order.Resort(&WaitingKey, &CanAct, m_setAside);
    }
    // Runs after the resort, so stacks just set aside are tested again too. Those that return go
    // by Waited() to the order where Next will look for them.
    if ((flags & ReturnSetAside) != 0) {
        size_t still = 0;
        for (size_t i = 0; i < m_setAside.size(); ++i) {
            BattleUnit* stack = m_setAside[i];
            if (!CanAct(*stack)) {
                m_setAside[still++] = stack;
                continue;
            }
            const size_t side = static_cast<size_t>(stack->side & 1);
            if (stack->Waited())
                m_waiting[side].Insert(WaitingKey(*stack), *stack);
            else
                m_ready[side].Insert(ReadyKey(*stack), *stack);
        }
        m_setAside.resize(still);
    }
    // The side that did not act last gets the first tie, and the preference left by the ready
    // stacks carries on into the waiting ones.
    int32_t preferred = 1 - m_lastSide;
    Merge(m_ready, preferred, false);
    Merge(m_waiting, preferred, true);
    m_spareUnitTurns.clear();

    // Each insertion goes to the front, so right, left, main in m_turrets act as main, left,
    // right.
    if (m_sides[1] != nullptr)
        for (int tower : m_turrets)
            m_entries.insert(m_entries.begin(), TurretTurnOf(*m_sides[1], tower));
    if (m_catapultPending) {
        // The catapult borrows its side from the attacker's first turn; with none queued it gets
        // no turn now but stays pending for a later Build.
        const auto attacker = std::find_if(m_entries.begin(), m_entries.end(),
                                           [](const auto& entry) { return entry->Participant().Side() == 0; });
        if (attacker != m_entries.end()) {
            CombatParticipant& side = (*attacker)->Participant();
            m_entries.insert(attacker, CatapultTurnOf(side));
        }
    }
    m_spareWorksTurns.clear();
}

std::unique_ptr<TurnEntry> TurnQueue::UnitTurnOf(BattleUnit& stack)
{
    const size_t n = m_spareUnitTurns.size();
    for (size_t k = 0; k < n; ++k) {
        // Starts after the last match and wraps: with three spares and the cursor at 2 the order
        // is 2, 0, 1. Spares already handed out are null.
        const size_t i = (m_spareCursor + k) % n;
        std::unique_ptr<UnitTurn>& spare = m_spareUnitTurns[i];
        if (spare && &spare->Stack() == &stack && &spare->Participant() == &stack.Participant()) {
            m_spareCursor = i + 1;
            return std::move(spare);
        }
    }
    return std::make_unique<UnitTurn>(stack.Participant(), stack);
}

std::unique_ptr<TurnEntry> TurnQueue::TurretTurnOf(CombatParticipant& castleSide, int tower)
{
    for (std::unique_ptr<TurnEntry>& spare : m_spareWorksTurns) {
        const TurretTurn* turn = spare ? QueryAs<TurretTurn>(spare.get()) : nullptr;
        if (turn != nullptr && turn->Tower() == tower && &turn->Participant() == &castleSide)
            return std::move(spare);
    }
    return std::make_unique<TurretTurn>(castleSide, tower);
}

std::unique_ptr<TurnEntry> TurnQueue::CatapultTurnOf(CombatParticipant& attacker)
{
    for (std::unique_ptr<TurnEntry>& spare : m_spareWorksTurns)
        if (spare && QueryAs<CatapultTurn>(spare.get()) != nullptr && &spare->Participant() == &attacker)
            return std::move(spare);
    return std::make_unique<CatapultTurn>(attacker);
}

void TurnQueue::Merge(const std::array<StackOrder, 2>& orders, int32_t& preferred, bool slowerFirst)
{
    // Only these counts go down; the records stay in the orders until Next removes them.
    size_t left[2] = {orders[0].Records().size(), orders[1].Records().size()};
    auto next = [&](int side) { return orders[static_cast<size_t>(side)].Records()[left[side] - 1].stack; };
    auto take = [&](int side) {
        BattleUnit* stack = next(side);
        --left[side];
        m_entries.push_back(UnitTurnOf(*stack));
    };
    for (;;) {
        const int p = preferred & 1;
        const int o = 1 - p;
        if (left[0] == 0 && left[1] == 0)
            return;
        if (left[p] == 0 || left[o] == 0) {
            const int side = left[p] != 0 ? p : o;
            take(side);
            preferred = 1 - side;
            continue;
        }
        const int32_t a = next(p)->Speed();
        const int32_t b = next(o)->Speed();
        // Ties go to the preferred side, which then gives up its preference; a faster opponent
        // leaves it in place. With speeds 7 and 5 against a preferred 5, the 7 acts, then the
        // preferred 5, then the other.
        const bool takePreferred = slowerFirst ? a <= b : a >= b;
        if (takePreferred) {
            take(p);
            preferred = o;
        } else {
            take(o);
        }
    }
}

bool TurnQueue::Next()
{
    // Destroys the previous turn, so pointers to it from Current or Advance go dead, even when
    // nothing is left to take.
    m_current.reset();
    if (m_entries.empty())
        return false;
    m_current = std::move(m_entries.front());
    m_entries.erase(m_entries.begin());
    m_lastSide = m_current->Participant().Side();
    if (auto* unit = QueryAs<UnitTurn>(m_current.get())) {
        BattleUnit& stack = unit->Stack();
        const size_t side = static_cast<size_t>(stack.side & 1);
        // Waited() must match the order the record sits in, or the record stays behind and Build
        // queues the stack again.
        if (stack.Waited())
            m_waiting[side].Remove(stack);
        else
            m_ready[side].Remove(stack);
    } else if (QueryAs<CatapultTurn>(m_current.get()) != nullptr) {
        m_catapultPending = false;
    } else if (auto* turret = QueryAs<TurretTurn>(m_current.get())) {
        const auto it = std::find(m_turrets.begin(), m_turrets.end(), turret->Tower());
        if (it != m_turrets.end())
            m_turrets.erase(it);
    }
    return true;
}

TurnEntry* TurnQueue::Advance()
{
    // A finished interruption hands back the suspended turn if that is still valid, without
    // touching the queue.
    if (m_interrupting) {
        m_interrupting.reset();
        if (m_current && m_current->IsValid())
            return m_current.get();
    }
    if (auto* unit = QueryAs<UnitTurn>(m_current.get())) {
        BattleUnit& stack = unit->Stack();
        if (!stack.IsGone() && stack.GetMoraleResult() == MoraleResult::ActsAgain) {
            stack.SetMoraleResult(MoraleResult::Normal);
            return m_current.get();
        }
    }
    if (!m_entries.empty()) {
        Next();
        return m_current.get();
    }
    m_current.reset();
    return nullptr;
}

TurnEntry* TurnQueue::Wait()
{
    if (auto* unit = QueryAs<UnitTurn>(m_current.get())) {
        BattleUnit& stack = unit->Stack();
        // The stack's earlier record went when its turn was taken. It must report Waited() before
        // its next turn is taken from the list.
        m_waiting[static_cast<size_t>(stack.side & 1)].Insert(WaitingKey(stack), stack);
    }
    Build(0);
    Next();
    return Current();
}

TurnEntry* TurnQueue::Rebuild()
{
    Build(0);
    Next();
    return Current();
}

void TurnQueue::InsertStack(BattleUnit& stack)
{
    // The newcomer joins this round's ready stacks; the current turn goes on, since Next isn't
    // called.
    m_ready[static_cast<size_t>(stack.side & 1)].Insert(ReadyKey(stack), stack);
    Build(0);
}
