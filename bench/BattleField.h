#pragma once
// A battlefield for the benchmarks: one stack of a chosen mover on an open field, a field with a few
// blocked cells, or a siege, its cell map made; and the plain breadth-first search over the field's 286
// cell-facing states that the battle benchmarks measure against.
#include <array>
#include <deque>
#include <memory>
#include <utility>

#include "game/combat/rules/BattleLog.h"
#include "game/combat/rules/BattlePathFinder.h"
#include "game/combat/rules/BattleUnit.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/combat/rules/Siege.h"

namespace benchfield {

class QuietLog : public BattleLog {
public:
    void AddLogLine(const String&) override { }
    void ShowFloatingText(const String&, Point) override { }
};

class QuietBattle : public CombatSpellBattle {
public:
    void BuildPassability(ByteGrid&) override { }
    void AddSummonedStack(int32_t, const CreatureStack&, Point) override { }
    bool HasSiege() const override { return false; }
    bool HasStandingWall() const override { return false; }
    void ShowFloatingText(const String&, Point) override { }
};

class BenchSide : public CombatParticipant {
public:
    BenchSide() : CombatParticipant(0) { }
    Army& GetArmy() override { return m_army; }
    MapEntity* Owner() const override { return nullptr; }
    Hero* GetHero() const override { return nullptr; }

private:
    Army m_army;
};

inline constexpr CreatureId Movers[] = {0, 19, 37, 15};  // walker, flyer, 2-cell walker, 2-cell flyer

// One stack of Movers[mover] at the left edge of field 0 (open), 1 (six blocked cells) or 2 (a siege).
struct Field {
    QuietLog log;
    QuietBattle battle;
    BenchSide side;
    std::unique_ptr<BattleUnit> unit;

    Field(int mover, int field)
    {
        const CreatureId creature = Movers[mover];
        unit = std::make_unique<BattleUnit>(CreatureStack{creature, 1}, 0, side, log, battle, 0);
        ByteGrid grid;
        grid.Init(BattleFieldWidth, BattleFieldHeight);
        grid.Fill(CellFree);
        if (field == 1)
            for (Point p : {Point{4, 2}, Point{4, 3}, Point{5, 5}, Point{6, 5}, Point{8, 7}, Point{6, 9}})
                grid.At(p.x, p.y) = CellBlocked;
        Siege siege(SiegeWorks{true, true, true, true, true});
        unit->InitCellMap(grid, field == 2 ? &siege : nullptr);
        unit->SetCell({unit->Size() == 2 ? 1 : 0, 5});
    }
};

using PlainCosts = std::array<uint8_t, BattleCellCount * 2>;

// A plain breadth-first search with a std::deque from the unit's cell and facing over the cell-facing
// states: a turn costs nothing, each forward step 1. Answers the cost of (12, 5) facing right.
inline uint8_t PlainBattleSearch(const BattleUnit& unit, PlainCosts& cost)
{
    cost.fill(255);
    std::deque<std::pair<Point, int>> queue;
    auto index = [](Point c, int facing) { return static_cast<size_t>((c.y * BattleFieldWidth + c.x) * 2 + facing); };
    cost[index(unit.cell, unit.Facing())] = 0;
    queue.push_back({unit.cell, unit.Facing()});
    while (!queue.empty()) {
        auto [at, facing] = queue.front();
        queue.pop_front();
        const uint8_t c = cost[index(at, facing)];
        if (cost[index(at, 1 - facing)] == 255) {
            cost[index(at, 1 - facing)] = c;
            queue.push_back({at, 1 - facing});
        }
        for (int step = 0; step < 3; ++step) {
            const Point n = ForwardStep(at, facing, step);
            if (!InBattleField(n) || cost[index(n, facing)] != 255)
                continue;
            if (!unit.Flies() && !CanStandOn(unit.CellCode(n)))
                continue;
            cost[index(n, facing)] = static_cast<uint8_t>(c + 1);
            queue.push_back({n, facing});
        }
    }
    return cost[index({12, 5}, 0)];
}

}  // namespace benchfield
