/*
 * Holds the state of one battle: the field grid, both armies, the siege works, the turn order and
 * the queue of combat events. Setup fills and places the armies, and NewRound, EnsureTurn and
 * NextTurn see to it that a turn is current. Actions are queued as events; PumpEvents finishes the
 * running one, starts the next and rebuilds the turn order. The cell maps and the passability grid
 * are derived from the field grid, the siege and the standing stacks, so they go stale when one of
 * these changes. Finish hands the armies back and takes the siege down.
 */
#include "game/combat/rules/Battle.h"

#include <algorithm>
#include <array>

#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"

namespace {

// Indexed by the number of stacks, so that a small army spreads over the eleven rows: three stacks
// start in rows 2, 5 and 8.
const std::array<std::vector<int32_t>, 8> StartRowTable = {{
    {},
    {5},
    {3, 7},
    {2, 5, 8},
    {0, 4, 6, 10},
    {0, 2, 5, 8, 10},
    {0, 2, 4, 6, 8, 10},
    {0, 2, 4, 5, 6, 8, 10},
}};

void Place(BattleArmy& army, const ByteGrid& grid, const Siege* siege, int32_t column, int32_t twoCellColumn)
{
    const std::vector<int32_t>& rows = StartRows(army.Size());
    for (size_t i = 0; i < army.Size(); ++i) {
        BattleUnit& stack = army[i];
        stack.InitCellMap(grid, siege);
        // The head of a two-cell stack starts one column further in than a one-cell stack: 1
        // instead of 0 for the attacker, 11 instead of 12 for the defender.
        stack.SetCell({stack.Size() == 2 ? twoCellColumn : column, rows[i]});
    }
}

// Calls `visit` with the index of every field cell a standing stack of the army stands on, once a stack.
template <typename Visit>
void ForEachStandingCell(const BattleArmy& army, Visit visit)
{
    for (const auto& stack : army.Stacks()) {
        if (stack->IsGone())
            continue;
        const Point head = stack->cell;
        const Point tail = stack->TailCell();
        for (Point at : {head, tail}) {
            if (InBattleField(at))
                visit(static_cast<size_t>(at.y * BattleFieldWidth + at.x));
            // A one-cell stack has its tail on its head. Visited twice, it would count as two
            // friends on one cell in UpdateCellMaps.
            if (tail == head)
                break;
        }
    }
}

}  // namespace

const std::vector<int32_t>& StartRows(size_t n)
{
    // Summoned stacks never pass through here; a side has at most seven slots.
    return StartRowTable[std::min<size_t>(n, StartRowTable.size() - 1)];
}

int32_t FacingToward(Point from, Point to, int32_t facing)
{
    // Counts how many columns the target lies ahead, and a negative count turns the stack round.
    // Odd rows are taken as lying half a cell further left: facing right from (5,2) to (5,3) gives
    // 0, lowered to -1, so the stack turns, while from (5,3) to (5,2) the count stays 0 and the
    // facing is kept. The flip relies on the two facings being 0 and 1.
    int32_t d = facing == FacingRight ? to.x - from.x : from.x - to.x;
    const bool fromOdd = (from.y & 1) != 0;
    const bool toOdd = (to.y & 1) != 0;
    if ((facing == FacingRight && !fromOdd && toOdd) || (facing == FacingLeft && fromOdd && !toOdd))
        --d;
    return d < 0 ? 1 - facing : facing;
}

Battle::Battle(BattleLog& log) : m_attackerArmy(log, *this), m_defenderArmy(log, *this), m_log(&log)
{
    m_grid.Init(BattleFieldWidth, BattleFieldHeight);
    m_grid.Fill(CellFree);
}

Battle::~Battle()
{
    // Queued events such as moves and gate events refer to stacks, so they go before the armies
    // that own those stacks.
    ClearEvents();
    m_defenderArmy.Clear();
    m_attackerArmy.Clear();
}

// ---- Set-up, rounds and turns.

void Battle::Setup(CombatParticipant& attacker, CombatParticipant& defender)
{
    const Castle* castle =
        QueryAs<CastleParticipant>(&defender) != nullptr ? QueryAs<Castle>(defender.Owner()) : nullptr;
    // A siege takes both a defender that fights as a castle's side and an owner that is a castle;
    // anything else is fought in the open field.
    if (castle != nullptr) {
        const SiegeWorks works = SiegeWorks::Of(*castle);
        Setup(attacker, defender, &works);
    } else {
        Setup(attacker, defender, nullptr);
    }
}

void Battle::Setup(CombatParticipant& attacker, CombatParticipant& defender, const SiegeWorks* works)
{
    m_attacker = &attacker;
    m_defender = &defender;
    m_attackerArmy.Populate(attacker.GetArmy(), attacker);
    m_defenderArmy.Populate(defender.GetArmy(), defender);
    // Made before the turn order and the placing, which both take the siege. The moat source also
    // records whose castle it is, which CastleSide reads.
    if (works != nullptr) {
        m_siege = std::make_unique<Siege>(*works);
        m_moatSource = std::make_unique<FortificationSource>(defender);
    }
    m_turns.SetSides(&attacker, &defender, m_siege.get());
    Place(m_attackerArmy, m_grid, m_siege.get(), 0, 1);
    Place(m_defenderArmy, m_grid, m_siege.get(), 12, 11);
    m_running_flag = true;
}

void Battle::NewRound()
{
    ++m_round;
    // The stacks start their round before the turn order is drawn up from them.
    for (BattleArmy* army : {&m_attackerArmy, &m_defenderArmy})
        for (const auto& stack : army->Stacks())
            stack->StartRound();
    m_turns.StartRound(m_attackerArmy, m_defenderArmy, m_siege.get());
    if (m_log->KeepsTexts()) {
        String line(u"#S1#FFFF");
        line.AppendFormat(UiText(UiTextId::LogRound), m_round);
        m_log->AddLogLine(line);
    }
    for (CombatParticipant* side : {m_attacker, m_defender})
        if (side != nullptr)
            side->SetCastThisRound(false);
}

bool Battle::EnsureTurn()
{
    // A round whose turns have all been taken is followed by the next however long the battle has
    // lasted: a player fights on as long as it takes. A round in which nobody can act (every stack
    // blinded, say) passes, its effects still counting down, but only up to the round cap: from there
    // such a round ends the battle.
    for (bool ranOut = true; m_turns.Current() == nullptr; ranOut = false) {
        if (!ranOut && m_round >= BattleRoundCap)
            return false;
        NewRound();
    }
    // Reached at once when a turn is already current, so a repeated call begins no extra round.
    return true;
}

bool Battle::NextTurn()
{
    m_turns.Advance();
    if (!EnsureTurn())
        return false;
    ComputeReach();
    return true;
}

void Battle::Finish(const BattleResult& result)
{
    // The armies are written back before OnWin and OnLose, so that these find the participants'
    // armies as the battle left them.
    if (m_attacker != nullptr)
        m_attackerArmy.WriteBack(m_attacker->GetArmy());
    if (m_defender != nullptr)
        m_defenderArmy.WriteBack(m_defender->GetArmy());
    if (result.winner != nullptr)
        result.winner->OnWin(result);
    if (result.loser != nullptr)
        result.loser->OnLose(result);
    ClearEvents();
    // The loop walks a copy of the gate's list, because RemoveStack changes the list itself.
    if (GateElement* gate = m_siege ? &m_siege->Gate() : nullptr)
        for (BattleUnit* stack : std::vector<BattleUnit*>(gate->Stacks()))
            gate->RemoveStack(*stack);
    m_siege.reset();
    m_running_flag = false;
}

CombatParticipant* Battle::CastleSide() const
{
    return m_moatSource ? &m_moatSource->Participant() : nullptr;
}

BattleUnit* Battle::ActingStack() const
{
    auto* unit = QueryAs<UnitTurn>(m_turns.Current());
    // Null while the current turn belongs to the catapult or a turret.
    return unit != nullptr ? &unit->Stack() : nullptr;
}

// ---- Who stands where.

BattleUnit* Battle::StackAt(Point cell, bool includeGone) const
{
    BattleUnit* corpse = nullptr;
    for (const BattleArmy* army : {&m_attackerArmy, &m_defenderArmy})
        for (const auto& stack : army->Stacks()) {
            if (!stack->Covers(cell))
                continue;
            if (!stack->IsGone())
                return stack.get();
            // A standing stack wins over any fallen one on the cell, so the search goes on after a
            // corpse. Of several corpses the first found is returned, the attacker's army coming
            // first.
            if (includeGone && corpse == nullptr)
                corpse = stack.get();
        }
    return corpse;
}

std::vector<BattleUnit*> Battle::StacksAt(Point cell, const CombatParticipant* participant, bool includeGone) const
{
    std::vector<BattleUnit*> found;
    for (const BattleArmy* army : {&m_attackerArmy, &m_defenderArmy})
        for (const auto& stack : army->Stacks()) {
            if (!stack->Covers(cell) || (stack->IsGone() && !includeGone))
                continue;
            // Judged by the stack's own participant, not by the army that holds it; a null
            // participant takes both sides.
            if (participant != nullptr && &stack->Participant() != participant)
                continue;
            found.push_back(stack.get());
        }
    return found;
}

void Battle::BuildPassability(ByteGrid& grid)
{
    grid.CopyFrom(m_grid);
    if (m_siege)
        m_siege->MarkGrid(grid, false);
    // Stacks of both sides get the same mark, since this grid only tells where a stack stands and
    // not whose it is. They are marked last, over the siege's marks, and a tail outside the field
    // is skipped.
    for (const BattleArmy* army : {&m_attackerArmy, &m_defenderArmy})
        for (const auto& stack : army->Stacks())
            if (!stack->IsGone())
                for (Point at : {stack->cell, stack->TailCell()})
                    if (grid.Contains(at.x, at.y))
                        grid.At(at.x, at.y) = CellEnemy;
}

void Battle::UpdateCellMaps()
{
    // A side's stacks all see the same field and the same stacks but themselves: the side's maps are
    // made once and each stack's taken from them.
    for (int32_t side = 0; side < 2; ++side) {
        const BattleArmy& own = ArmyOf(side);
        const BattleArmy& enemy = ArmyOf(1 - side);
        const CombatParticipant* participant = own.Participant();
        ByteGrid& field = m_sideField[side];
        ByteGrid& marked = m_sideMarked[side];
        if (participant != nullptr) {
            // The grids are set up once and reused by later calls. If that fails, the null
            // participant sends each stack of this side to the slower path, which builds its map
            // on its own.
            if (!field.HasCells() &&
                (!field.Init(BattleFieldWidth, BattleFieldHeight) || !marked.Init(BattleFieldWidth, BattleFieldHeight)))
                participant = nullptr;
        }
        // How many of the side's standing stacks stand on each cell, and where an enemy stands.
        std::array<uint8_t, BattleCellCount> friendsOn{};
        std::array<bool, BattleCellCount> enemyOn{};
        if (participant != nullptr) {
            BattleUnit::FieldCellMap(field, m_grid, m_siege.get(), QueryAs<CastleParticipant>(participant) != nullptr);
            std::copy_n(field.Cells(), static_cast<size_t>(BattleCellCount), marked.Cells());
            // No stack is left out here, so the shared map also marks the very stack it is handed
            // to; its own one or two cells are corrected afterwards.
            BattleUnit::MarkStacks(marked, own, enemy, nullptr);
            ForEachStandingCell(own, [&friendsOn](size_t at) { ++friendsOn[at]; });
            ForEachStandingCell(enemy, [&enemyOn](size_t at) { enemyOn[at] = true; });
        }
        // A stack's own cells show what stands there without it: an enemy (marked last, as in the side's
        // map), else another friend, else the field.
        auto without = [&](Point at) {
            if (!InBattleField(at))
                return uint8_t{CellBlocked};
            const size_t i = static_cast<size_t>(at.y * BattleFieldWidth + at.x);
            // The count includes the stack itself: 1 means it stands there alone and the field
            // shows through, 2 means another friend shares the cell.
            return enemyOn[i] ? uint8_t{CellEnemy} : friendsOn[i] > 1 ? uint8_t{CellFriend} : field.Cells()[i];
        };
        for (const auto& stack : own.Stacks()) {
            if (stack->IsGone())
                continue;
            // A stack whose participant differs from its army's cannot use the side's map and gets
            // one of its own.
            if (participant != nullptr && &stack->Participant() == participant)
                stack->UpdateCellMap(marked, without(stack->cell), without(stack->TailCell()));
            else
                stack->UpdateCellMap(m_grid, own, enemy, m_siege.get());
        }
    }
}

void Battle::AddSummonedStack(int32_t side, const CreatureStack& slot, Point cell)
{
    if (slot.type < 0 || slot.type >= CreatureCount || slot.count <= 0)
        return;
    BattleArmy& army = ArmyOf(side);
    if (army.Participant() == nullptr)
        return;
    BattleUnit& stack = army.AddStack(slot, cell);
    // Its map first, so that a summoned stack placed in the moat knows it.
    stack.InitCellMap(m_grid, m_siege.get());
    stack.SetCell(cell);
    m_turns.InsertStack(stack);
}

// ---- The event queue.

CombatEvent& Battle::Append(std::unique_ptr<CombatEvent> event)
{
    // Counts the events ever queued, not the length of the queue: neither PumpEvents nor
    // ClearEvents lowers it.
    ++m_queuedEvents;
    m_events.push_back(std::move(event));
    return *m_events.back();
}

CombatEvent& Battle::InsertFront(std::unique_ptr<CombatEvent> event)
{
    ++m_queuedEvents;
    m_events.push_front(std::move(event));
    return *m_events.front();
}

CombatEvent& Battle::InsertAfter(const CombatEvent& at, std::unique_ptr<CombatEvent> event)
{
    ++m_queuedEvents;
    auto it = std::find_if(m_events.begin(), m_events.end(), [&at](const auto& e) { return e.get() == &at; });
    // An event that is no longer queued leaves the iterator at the end, which must not be stepped
    // past; the new event is then appended.
    if (it != m_events.end())
        ++it;
    return **m_events.insert(it, std::move(event));
}

CombatEvent& Battle::InsertBefore(const CombatEvent& at, std::unique_ptr<CombatEvent> event)
{
    ++m_queuedEvents;
    auto it = std::find_if(m_events.begin(), m_events.end(), [&at](const auto& e) { return e.get() == &at; });
    // Here too an event that is not found puts the new one at the end of the queue.
    return **m_events.insert(it, std::move(event));
}

void Battle::ClearEvents()
{
    m_events.clear();
    // It points into the queue just emptied and would dangle.
    m_running = nullptr;
}

void Battle::SyncGate()
{
    if (!m_siege || m_siege->Gate().Destroyed())
        return;
    GateElement& gate = m_siege->Gate();
    // A stack that died in the gate no longer holds it open; one raised where it fell stands in it again.
    for (BattleUnit* stack : std::vector<BattleUnit*>(gate.Stacks()))
        if (stack->IsGone())
            gate.RemoveStack(*stack);
    const Point c = gate.Cell();
    for (const auto& stack : m_defenderArmy.Stacks()) {
        // Only stacks of the castle's own side can hold the gate open.
        if (stack->IsGone() || &stack->Participant() != CastleSide())
            continue;
        const bool inGate = stack->Covers({c.x - 1, c.y}) || stack->Covers(c) || stack->Covers({c.x + 1, c.y});
        const bool listed = std::find(gate.Stacks().begin(), gate.Stacks().end(), stack.get()) != gate.Stacks().end();
        // A stack still on the move is left alone, because GateCheck queues the gate events that
        // belong to moves.
        if (inGate && !listed && stack->state != UnitMoving)
            gate.AddStack(*stack);
    }
}

void Battle::GateCheck(MoveEvent& move)
{
    if (!m_siege || m_siege->Gate().Destroyed() || move.GateHandled())
        return;
    BattleUnit& s = move.Stack();
    const bool two = s.Size() == 2;
    // A two-cell stack is in the gate when either of its cells is, so it has left only once head
    // and tail are both out.
    const bool inNow = s.CellCode(s.cell) == CellGate || (two && s.CellCode(s.TailCell()) == CellGate);
    const Point d = move.Destination();
    // The tail's cell at the destination is worked out from the present facing.
    const bool inAfter =
        s.CellCode(d) == CellGate || (two && s.CellCode({d.x + TailOffset(s.Facing()), d.y}) == CellGate);
    if (inNow && !inAfter) {
        // The gate event follows the move when the stack leaves and comes ahead of it when the
        // stack enters. A move that stays inside or outside needs none.
        move.SetGateHandled();
        InsertAfter(move, std::make_unique<GateEvent>(s, m_siege->Gate(), false));
    } else if (!inNow && inAfter) {
        // Marked first, because the move comes to the front again after the gate event and would
        // otherwise get another one each time.
        move.SetGateHandled();
        InsertFront(std::make_unique<GateEvent>(s, m_siege->Gate(), true));
    }
}

std::unique_ptr<CombatEvent> Battle::PumpEvents()
{
    std::unique_ptr<CombatEvent> finished;
    // The running event finishes only while it is still at the front. If another was inserted
    // ahead of it, that one starts now and the earlier one is started again when it comes back to
    // the front.
    if (m_running != nullptr && !m_events.empty() && m_events.front().get() == m_running) {
        // Taken out of the queue before OnFinish, which can then queue or clear events without
        // touching this one. The caller gets the object and reads its duration.
        finished = std::move(m_events.front());
        m_events.pop_front();
        m_running = nullptr;
        finished->OnFinish(*this);
        SyncGate();
        if (m_defenderArmy.LivingCount() == 0 || m_attackerArmy.LivingCount() == 0) {
            // The battle is decided: whatever was still to come is dropped unstarted.
            ClearEvents();
            return finished;
        }
    }
    while (!m_events.empty()) {
        CombatEvent& first = *m_events.front();
        // An event that is not valid or not ready when it comes to the front is dropped, not put
        // off.
        if (first.IsValid() && first.Ready())
            break;
        m_events.pop_front();
    }
    if (!m_events.empty()) {
        if (auto* move = QueryAs<MoveEvent>(m_events.front().get()))
            GateCheck(*move);
        // The front is read anew, as GateCheck may have put a gate event ahead of the move.
        m_running = m_events.front().get();
        m_running->OnStart(*this);
    }
    // Events may have changed the stacks, so the turn order is built again after each pump, except
    // when the battle was decided above.
    m_turns.Build(ResortOrders | ReturnSetAside);
    return finished;
}
