#include "game/combat/rules/BattlePathFinder.h"

#include "game/combat/rules/BattleStepCells.h"
#include "game/combat/rules/BattleUnit.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t MoatSurcharge = 20;
constexpr uint8_t MaxCost = 255;

uint8_t Arrival(int step, int32_t facing)
{
    return static_cast<uint8_t>(((2 - step) << 1) | (facing & 1));
}

int32_t ArrivalFacing(uint8_t arrival)
{
    return arrival & 1;
}

int BackStep(uint8_t arrival)
{
    return (arrival >> 1) & 3;
}

// A back-step index read from a damaged cost cell is held to the three steps there are.
int SafeBackStep(uint8_t arrival)
{
    const int b = BackStep(arrival);
    return b > 2 ? 2 : b;
}

// The stack's queue is its own storage, kept from flood to flood: its size is the room, and a flood
// keeps the count of entries queued itself. Before an entry is taken there is room for all it may
// queue; each candidate is written behind the last entry and kept only by counting it, so that which
// ones are kept costs no branch.
FloodEntry* RoomFor(std::vector<FloodEntry>& queue, size_t end, size_t more)
{
    if (queue.size() < end + more)
        queue.resize(std::max(queue.size() * 2, end + more));
    return queue.data();
}

void Prepend(std::vector<BattleStep>& out, std::vector<BattleStep>& reversed)
{
    out.insert(out.begin(), reversed.rbegin(), reversed.rend());
}

}  // namespace

Point StepBack(Point cell, uint8_t arrival)
{
    return ForwardStep(cell, 1 - ArrivalFacing(arrival), SafeBackStep(arrival));
}

void BattlePathFinder::Flood(bool unlimited)
{
    m_stack.ClearCostMap();
    if (m_stack.Size() == 2)
        FloodLarge(unlimited);
    else
        FloodSmall(unlimited);
}

size_t BattlePathFinder::StartQueue() const
{
    std::vector<FloodEntry>& queue = m_stack.FloodQueue();
    if (queue.size() < BattleCellCount * 2 * 3)
        queue.resize(BattleCellCount * 2 * 3);
    const uint8_t start = FieldIndexOrOff(m_stack.cell);
    if (start == OffField)
        return 0;
    queue[0] = {start, 0, static_cast<uint8_t>(m_stack.Facing() & 1)};
    return 1;
}

// Both floods work on cell indices and step through BattleSteps; costs stay below MaxCost, so a stored
// cost of NotReached (MaxCost) is never at most an entry's cost.
void BattlePathFinder::FloodSmall(bool unlimited)
{
    const bool flyer = m_stack.Flies();
    const uint32_t speed = static_cast<uint32_t>(m_stack.Speed());
    uint8_t* const map = m_stack.CellMap().Cells();
    CostCell* const costs = m_stack.CostCells();
    // The cheapest entry queued so far for each cell, the start's own left out. A later entry for the
    // cell that costs no less does nothing when its turn comes: the earlier one, taken first, either
    // could not stand there either or left both facings at most its cost and the cell marked. A step
    // off the field finds the cheapest there already queued.
    std::array<uint8_t, OffField + 1> queued;
    queued.fill(MaxCost);
    queued[OffField] = 0;
    std::vector<FloodEntry>& queue = m_stack.FloodQueue();
    size_t end = StartQueue();
    for (size_t i = 0; i < end; ++i) {
        const FloodEntry entry = queue[i];
        if (!unlimited && entry.cost > speed)
            continue;
        const size_t at = entry.cell;
        uint8_t& cellByte = map[at];
        const uint8_t code = cellByte & CellCodeMask;
        const bool moat = code == CellMoat && entry.cost > 0;
        if (entry.cost > 0) {
            const bool standable = CanStandOn(code);
            if (!standable && !flyer)
                continue;
            if (standable && (entry.cost <= speed || unlimited))
                cellByte |= CellReachable;
        }
        FloodEntry* const out = RoomFor(queue, end, 6);
        const int32_t own = ArrivalFacing(entry.arrival);
        for (int32_t facing : {own, 1 - own}) {
            CostCell& stored = costs[at * 2 + static_cast<size_t>(facing)];
            if (stored.cost <= entry.cost)
                continue;
            stored.cost = entry.cost;
            stored.arrival = entry.arrival;
            // Entering the moat ends a walker's move; planning beyond it pays for the climb out.
            uint32_t next = uint32_t{entry.cost} + 1;
            if (moat && !flyer) {
                if (!unlimited)
                    continue;
                next = entry.cost + MoatSurcharge;
            }
            if (next >= MaxCost)
                continue;
            const uint8_t cost = static_cast<uint8_t>(next);
            const std::array<uint8_t, 3>& steps = BattleSteps.forward[at][static_cast<size_t>(facing)];
            for (int step = 0; step < 3; ++step) {
                const uint8_t n = steps[static_cast<size_t>(step)];
                uint8_t& cheapest = queued[n];
                const bool take = cheapest > cost;
                cheapest = take ? cost : cheapest;
                out[end] = {n, cost, Arrival(step, facing)};
                end += take ? 1 : 0;
            }
        }
    }
}

void BattlePathFinder::FloodLarge(bool unlimited)
{
    const bool flyer = m_stack.Flies();
    const uint32_t speed = static_cast<uint32_t>(m_stack.Speed());
    uint8_t* const map = m_stack.CellMap().Cells();
    CostCell* const costs = m_stack.CostCells();
    // The cheapest entry queued so far for each head cell and facing (which place the stack the same
    // way), the start's own left out: a later one that costs no less does nothing when its turn comes.
    std::array<uint8_t, BattleCellCount * 2> queued;
    queued.fill(MaxCost);
    std::vector<FloodEntry>& queue = m_stack.FloodQueue();
    size_t end = StartQueue();
    for (size_t i = 0; i < end; ++i) {
        const FloodEntry entry = queue[i];
        const int32_t s = ArrivalFacing(entry.arrival);
        const uint8_t head = entry.cell;
        const uint8_t tail = BattleSteps.tail[head][static_cast<size_t>(s)];
        if (tail == OffField)
            continue;
        if (!unlimited && entry.cost > speed)
            continue;
        const uint8_t headCode = map[head] & CellCodeMask;
        const uint8_t tailCode = map[tail] & CellCodeMask;
        const bool standable = CanStandOn(headCode) && CanStandOn(tailCode);
        if (entry.cost > 0 && !standable && !flyer)
            continue;
        const uint8_t next = static_cast<uint8_t>(entry.cost + 1);
        FloodEntry* const out = RoomFor(queue, end, 6);
        const struct {
            uint8_t head;
            int32_t facing;
        } positions[2] = {{head, s}, {tail, 1 - s}};
        for (const auto& position : positions) {
            const size_t at = position.head;
            const size_t f = static_cast<size_t>(position.facing);
            CostCell& stored = costs[at * 2 + f];
            if (stored.cost <= entry.cost)
                continue;
            stored.cost = entry.cost;
            stored.arrival = entry.arrival;
            if ((entry.cost <= speed || unlimited) && (!flyer || standable || entry.cost == 0))
                map[at] |= CellReachable;
            if (entry.cost > 0 && headCode == CellMoat && !flyer)
                continue;
            if (next >= MaxCost)
                continue;
            const std::array<uint8_t, 3>& steps = BattleSteps.forward[at][f];
            for (int step = 0; step < 3; ++step) {
                const uint8_t n = steps[static_cast<size_t>(step)];
                if (n == OffField)
                    continue;
                // Entered facing f, the stack's two positions are its head there facing f and its tail
                // cell facing the other way; when both are already as cheap the entry would do nothing.
                const uint8_t nTail = BattleSteps.tail[n][f];
                const bool fits = nTail != OffField;
                const size_t other = size_t{fits ? nTail : n} * 2 + (1 - f);
                const bool done = fits & (costs[size_t{n} * 2 + f].cost <= next) & (costs[other].cost <= next);
                uint8_t& cheapest = queued[size_t{n} * 2 + f];
                const bool take = !done & (cheapest > next);
                cheapest = take ? next : cheapest;
                out[end] = {n, next, Arrival(step, position.facing)};
                end += take ? 1 : 0;
            }
        }
    }
}

bool BattlePathFinder::QueuePath(Point target, int32_t facing, bool turnAtEnd, std::vector<BattleStep>& steps) const
{
    if (!InBattleField(target))
        return false;
    if (m_stack.CostAt(target, 0).cost == NotReached && m_stack.CostAt(target, 1).cost == NotReached)
        return false;
    if (m_stack.Size() == 2)
        QueuePathLarge(target, facing & 1, turnAtEnd, steps);
    else
        QueuePathSmall(target, facing & 1, steps);
    return true;
}

void BattlePathFinder::QueuePathSmall(Point target, int32_t facing, std::vector<BattleStep>& steps) const
{
    // Walked back from the target; reversed into walking order at the end.
    std::vector<BattleStep> back;
    Point at = target;
    int32_t current = facing;
    for (int guard = 0; guard < BattleCellCount * 2; ++guard) {
        const CostCell& c = m_stack.CostAt(at, current);
        if (c.cost == 0 || c.cost == NotReached)
            break;
        if (current != ArrivalFacing(c.arrival)) {
            back.push_back({BattleStep::Kind::TurnAround, at});
            current = ArrivalFacing(c.arrival);
        }
        back.push_back({BattleStep::Kind::Move, at});
        at = StepBack(at, c.arrival);
    }
    if (current != m_stack.Facing())
        back.push_back({BattleStep::Kind::TurnAround, at});
    Prepend(steps, back);
}

void BattlePathFinder::QueuePathLarge(Point target, int32_t facing, bool turnAtEnd,
                                      std::vector<BattleStep>& steps) const
{
    std::vector<BattleStep> back;
    int32_t current = facing;
    Point head = target;
    if (m_stack.CostAt(target, facing).cost == NotReached) {
        // Reached only the other way round: arrive so, then turn to the facing asked for.
        if (turnAtEnd)
            back.push_back({BattleStep::Kind::TurnAround, target});
        current = 1 - facing;
    }
    for (int guard = 0; guard < BattleCellCount * 2; ++guard) {
        const CostCell& c = m_stack.CostAt(head, current);
        if (c.cost == 0 || c.cost == NotReached)
            break;
        const int32_t s = ArrivalFacing(c.arrival);
        if (current == s) {
            back.push_back({BattleStep::Kind::Move, head});
            head = StepBack(head, c.arrival);
        } else {
            // It arrived facing s with its head on the other cell, and turned here.
            back.push_back({BattleStep::Kind::TurnAround, head});
            const Point arrivalHead{head.x + TailOffset(current), head.y};
            back.push_back({BattleStep::Kind::Move, arrivalHead});
            head = StepBack(arrivalHead, c.arrival);
        }
        current = s;
    }
    if (current != m_stack.Facing())
        back.push_back({BattleStep::Kind::TurnAround, head});
    Prepend(steps, back);
}

// ---- Where a stack that cannot reach its target this turn should go now.

bool BattleUnit::ApproachCellFlyer(Point& target, int32_t& facing) const
{
    const int32_t speed = Speed();
    bool found = false;
    int best = 0;
    Point bestCell;
    int32_t bestFacing = 0;
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x) {
            const Point at{x, y};
            if (at == cell || !CanReach(x, y) || CellCode(at) == CellMoat)
                continue;
            for (int32_t f = 0; f < 2; ++f) {
                if (CostAt(at, f).cost > speed)
                    continue;
                const int d = ApproachDistance(x, y, target.x, target.y);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    bestCell = at;
                    bestFacing = f;
                }
            }
        }
    if (!found)
        return false;
    target = bestCell;
    facing = bestFacing;
    return true;
}

bool BattleUnit::ApproachCell(Point& target, int32_t& facing) const
{
    if (!InBattleField(target))
        return false;
    if (Flies())
        return ApproachCellFlyer(target, facing);
    const int32_t speed = Speed();
    Point at = target;
    int32_t f = facing & 1;
    if (CostAt(at, f).cost == NotReached) {
        // Never reached in that facing: the other one, or nowhere to go.
        if (CostAt(at, 1 - f).cost == NotReached)
            return false;
        f = 1 - f;
    }
    if (CostAt(at, f).cost <= speed) {
        facing = f;
        return true;
    }
    for (int guard = 0; guard < BattleCellCount * 2 && CanReach(at.x, at.y); ++guard) {
        const uint8_t arrival = CostAt(at, f).arrival;
        if (arrival == NotReached)
            return false;
        const int32_t s = arrival & 1;
        const Point plain = StepBack(at, arrival);
        int chosenCost = CostAt(plain, s).cost;
        if (m_size == 2) {
            const Point alt = ForwardStep(at, s, std::min((arrival >> 1) & 3, 2));
            const int altCost = CostAt(alt, 1 - s).cost;
            if (InBattleField(at.x + TailOffset(s), at.y) && InBattleField(alt) && altCost < chosenCost) {
                at = alt;
                f = 1 - f;
                chosenCost = altCost;
            } else {
                at = plain;
            }
        } else {
            at = plain;
            f = s;
        }
        if (chosenCost == NotReached)
            return false;
        if (chosenCost <= speed)
            break;
    }
    target = at;
    facing = f;
    return true;
}
