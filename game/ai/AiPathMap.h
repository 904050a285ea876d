#pragma once

// The computer players' own flood of the map: from one cell and within a cost budget it records, for
// every cell, what it costs a hero of a given army strength to stand there with the right to go on (the
// pass cost) and to step onto what stands there (the reach cost), and the direction back toward the
// start. One flood answers many questions: which targets a hero reaches and how far they are, how far an
// enemy reaches in a day, whether a defender can catch an intruder.
//
// The flood knows the map objects: castles, mines and sites are entered only from their front sides;
// guards, items and enemy heroes may be stepped onto but not walked through; the player's own heroes are
// reached but never passed; travel gates jump to their exits; anything guarded by a stronger army is a
// wall.
//
// Beside the cell words the map keeps, per cell, the back direction of each cost on its own and the gate
// a jump came from, so a walk back always follows the move that set the cost it reads and never has to
// guess which gate led to an exit (several gates of a group may lead to one).
//
// A flood costs what it visits, not the map's size: each cell's rule (cost, entry sides, stop kind, gate
// link) is worked out from the World the first time the flood looks at it, stamped with the flood's
// generation, and the next flood clears only the cells the last one reached.

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/Grid.h"

#include <cstdint>
#include <vector>

class Hero;
class MapItem;
class Path;
class World;

inline constexpr uint32_t PathCostUnset = 0x3FFF;
// Back directions are the path finder's (PathDirections: 0-7 clockwise from the upper left), or these.
inline constexpr uint32_t PathNoDirection = 15;
inline constexpr uint32_t PathGateDirection = 8;
inline constexpr int32_t PathBudgetLimit = 10000;

enum PathStopKind : uint8_t {
    PathStopNone = 0,
    PathStopVisit = 1,    // stepped onto at the reach cost, walked through at the pass cost
    PathStopOwnHero = 2,  // reached, never passed through
};

// What a flood was asked for: enough to run the same flood again.
struct FloodRequest {
    MapPoint start;
    uint32_t strength;
    int32_t pathfindingPercent;
    int32_t playerId;
    int32_t budget;
};

class PathMap {
public:
    PathMap(int32_t width, int32_t height);

    // Sets what the cost, entry-mask, stop and gate-link answers are worked out for, from the installed
    // World; each cell's rule is read from the World when first asked for.
    void Prepare(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId);
    // Prepare, then the flood. Costs above the budget (at most PathBudgetLimit) are never recorded.
    void Flood(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId, int32_t budget);

    int32_t Width() const { return m_cells.Width(); }
    int32_t Height() const { return m_cells.Height(); }
    bool Contains(MapPoint cell) const { return m_cells.Contains(cell.x, cell.y); }
    MapPoint Start() const { return m_start; }

    // The cell word: bits 0-3 back direction, 4-17 pass cost, 18-31 reach cost; all bits set outside the map.
    uint32_t Word(MapPoint cell) const { return m_cells.Get(cell.x, cell.y, 0xFFFFFFFFu); }
    uint32_t PassCost(MapPoint cell) const { return (Word(cell) >> 4) & 0x3FFF; }
    uint32_t ReachCost(MapPoint cell) const { return Word(cell) >> 18; }
    uint32_t BackDirection(MapPoint cell) const { return Word(cell) & 0xF; }
    bool IsReached(MapPoint cell) const { return PassCost(cell) != PathCostUnset || ReachCost(cell) != PathCostUnset; }

    int32_t CostAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).cost : -1; }
    uint8_t EntryMaskAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).entry : 0; }
    uint8_t StopKindAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).stop : 0; }
    // The index in the World's travel-gate list of the gate a flood jumps to from the cell; -1 none.
    int32_t GateLinkAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).link : -1; }

    // The walk back from the target to the flood's start as a hero path ending at the first object on the
    // way (Path::origin must be the start). Answers the cell where the path stops: the start itself when
    // the first move would be a gate jump or the target was not reached.
    MapPoint BuildPath(MapPoint target, Path& path) const;

    // The cells the last flood gave a cost, each once, in the order they were first reached.
    const std::vector<MapPoint>& ReachedCells() const { return m_reached; }

    // How many floods this map has run (the benchmarks' counter).
    uint64_t FloodCount() const { return m_floods; }
    // Appends every flood asked for from now on to the list (the benchmarks replay a turn's floods alone);
    // null stops.
    void RecordFloods(std::vector<FloodRequest>* requests) { m_recorded = requests; }

private:
    // What a cell is to the prepared flood; `stamp` names the preparation it was worked out for.
    struct CellRule {
        int8_t cost = -1;
        uint8_t entry = 0;
        uint8_t stop = 0;
        int32_t link = -1;
        uint32_t stamp = 0;
    };

    // The cell's rule for the current preparation, worked out now if it has not been yet.
    const CellRule& RuleAt(int32_t x, int32_t y) const
    {
        CellRule& rule = m_rules.At(x, y);
        if (rule.stamp != m_generation)
            WorkOutRule(x, y, rule);
        return rule;
    }
    void WorkOutRule(int32_t x, int32_t y, CellRule& rule) const;
    void PrepareObject(MapPoint cell, MapEntity& object, CellRule& rule) const;
    bool ItemOpen(MapEntity& object, const MapItem& item) const;
    void PrepareVisit(bool open, CellRule& rule) const;
    void PrepareHero(MapPoint cell, Hero& hero, CellRule& rule) const;
    void PrepareHeroOnGate(bool atStart, bool own, bool strongerEnemy, int32_t exit, CellRule& rule) const;
    void LinkGate(int32_t exitIndex, CellRule& rule) const;
    void ClearReached();
    void SetPass(MapPoint cell, uint32_t cost, uint32_t direction);
    void SetReach(MapPoint cell, uint32_t cost, uint32_t direction);

    // The preparation: the World as it was installed, and the flooding hero's terms.
    const World* m_world = nullptr;
    uint32_t m_strength = 0;
    int32_t m_percent = 0;
    int32_t m_playerId = -1;
    uint32_t m_generation = 0;
    mutable Grid<CellRule> m_rules;

    Grid<uint32_t> m_cells;
    ByteGrid m_passBack;
    ByteGrid m_reachBack;
    Grid<int32_t> m_jumpFrom;  // the gate index a jump to the cell left from
    std::vector<MapPoint> m_reached;
    // The open list's stacks, one per cost, kept between floods for their room.
    std::vector<std::vector<uint32_t>> m_buckets;
    MapPoint m_start{0, 0};
    uint64_t m_floods = 0;
    std::vector<FloodRequest>* m_recorded = nullptr;
};
