// What the acting stack can do this turn: where it can move, whom it can strike and from which sides,
// whom it could reach only later, and whom it may shoot at what penalty.

#include "game/combat/rules/Battle.h"

#include "game/combat/rules/CombatSides.h"

namespace {

struct SectorTest {
    int direction;
    int sector;
    int32_t facing;
};

// The six edges of a target cell: right-hand ones are attacked facing left, left-hand ones facing right.
constexpr SectorTest EdgeSectors[] = {
    {UpperRight, 2, FacingLeft}, {Right, 4, FacingLeft},  {LowerRight, 6, FacingLeft},
    {UpperLeft, 0, FacingRight}, {Left, 10, FacingRight}, {LowerLeft, 8, FacingRight},
};

class ReachTester {
public:
    explicit ReachTester(BattleUnit& stack) : m_s(stack), m_speed(stack.Speed()) { }

    bool Within(Point c, int32_t f) const { return m_s.CostAt(c, f).cost <= m_speed; }
    bool Reachable(Point c) const { return m_s.CanReach(c.x, c.y); }

    // One target cell's masks: N approachable, M attackable now.
    void TestCell(Point target, uint16_t& n, uint16_t& m, bool twoCellTarget, bool leftCell) const
    {
        for (const SectorTest& t : EdgeSectors) {
            const Point c = Neighbour(target, t.direction);
            if (!Reachable(c))
                continue;
            if (m_s.Size() == 2) {
                const Point tail{c.x + (t.facing == FacingLeft ? 1 : -1), c.y};
                if (!Reachable(tail))
                    continue;
            }
            n |= static_cast<uint16_t>(1u << t.sector);
            const bool moat = m_s.CellCode(c) == CellMoat && c != m_s.cell;
            if (Within(c, t.facing) && !moat)
                m |= static_cast<uint16_t>(1u << t.sector);
        }
        if (m_s.Size() == 2) {
            Corner(Neighbour(target, UpperRight), Neighbour(target, UpperLeft), 1, n, m);
            Corner(Neighbour(target, LowerRight), Neighbour(target, LowerLeft), 7, n, m);
        }
        if (twoCellTarget) {
            // The cells touching both of the target's cells, above and below them.
            const Point left = leftCell ? target : Point{target.x - 1, target.y};
            const Point up = Neighbour(left, UpperRight);
            const Point down = Neighbour(left, LowerRight);
            Between(up, leftCell ? 3 : 11, n, m);
            Between(down, leftCell ? 5 : 9, n, m);
        }
    }

private:
    void Corner(Point right, Point left, int sector, uint16_t& n, uint16_t& m) const
    {
        if (!Reachable(right) || !Reachable(left))
            return;
        n |= static_cast<uint16_t>(1u << sector);
        if (Within(right, FacingRight) && Within(left, FacingLeft))
            m |= static_cast<uint16_t>(1u << sector);
    }
    void Between(Point c, int sector, uint16_t& n, uint16_t& m) const
    {
        if (!Reachable(c))
            return;
        n |= static_cast<uint16_t>(1u << sector);
        if (Within(c, FacingRight) || Within(c, FacingLeft))
            m |= static_cast<uint16_t>(1u << sector);
    }

    BattleUnit& m_s;
    int32_t m_speed;
};

}  // namespace

void Battle::ComputeReach()
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return;
    ++m_turnsTaken;
    UpdateCellMaps();
    // The computer plans beyond this turn: its sides flood the whole field, as do both in an automatic battle.
    BattlePathFinder(*s).Flood(m_auto || IsComputerSide(&s->Participant()));

    const ReachTester tester(*s);
    const BattleArmy& enemies = ArmyOf(1 - s->side);
    for (const auto& t : enemies.Stacks()) {
        if (t->IsGone())
            continue;
        const bool two = t->Size() == 2;
        Point cells[2] = {t->cell, t->cell};
        if (two) {
            const Point tail = t->TailCell();
            cells[0] = tail.x < t->cell.x ? tail : t->cell;
            cells[1] = tail.x < t->cell.x ? t->cell : tail;
        }
        for (int i = 0; i < (two ? 2 : 1); ++i) {
            uint16_t n = 0;
            uint16_t m = 0;
            tester.TestCell(cells[i], n, m, two, i == 0);
            if (m != 0)
                s->AddMeleeTarget(cells[i], m);
            else if (n != 0)
                s->AddApproachTarget(cells[i], n);
        }
    }

    if (s->Shots() <= 0)
        return;
    for (Point own : {s->cell, s->TailCell()})
        for (int d = 0; d < 6; ++d)
            if (s->CellCode(Neighbour(own, d)) == CellEnemy)
                return;
    for (const auto& t : enemies.Stacks()) {
        if (t->IsGone())
            continue;
        s->AddShotTarget(t->cell, ShotDivisor(*s, t->cell));
        if (t->Size() == 2)
            s->AddShotTarget(t->TailCell(), ShotDivisor(*s, t->TailCell()));
    }
}
