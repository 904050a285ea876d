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
// Beside the cell words the map keeps, per cell, the back direction of each cost on its own, and for
// each gate exit reached the gate a jump came from, so a walk back always follows the move that set the
// cost it reads and never has to guess which gate led to an exit (several gates of a group may lead to
// one).
//
// A flood costs what it visits, not the map's size: each cell's rule (cost, entry sides, stop kind, gate
// link) is worked out from the World the first time the flood looks at it, and a cell's record carries
// the number of the flood it belongs to, so a record of an earlier flood reads as unreached and nothing
// is ever cleared or filled. The records are 12 bytes a cell, taken from the system zeroed, so a map's
// pages are first touched only where a flood goes.

#include "game/model/mapobjects/MapObject.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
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
    PathStopVisit = 1,  // stepped onto at the reach cost, walked through at the pass cost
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

class PathMap;

// The one flood map of the computer players' planning and danger floods, made for the size when first
// asked for and made again for another size. Every flood is read only within the decision that asked for
// it (the danger map keeps what it read in a grid of its own), so a flood from another kingdom or from
// the danger map, run while a hero walks, never pulls a map from under a reader.
PathMap& SharedPathMap(int32_t width, int32_t height);

class PathMap {
public:
    // A size that is not positive or cannot be allocated leaves a map without cells: every flood then
    // reaches nothing.
    PathMap(int32_t width, int32_t height);

    // Sets what the cost, entry-mask, stop and gate-link answers are worked out for, from the installed
    // World; each cell's rule is read from the World when first asked for. The last flood's costs are
    // forgotten.
    void Prepare(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId);
    // Prepare, then the flood. Costs above the budget (at most PathBudgetLimit) are never recorded.
    void Flood(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId, int32_t budget);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Contains(MapPoint cell) const
    {
        return m_cells && cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height;
    }
    MapPoint Start() const { return m_start; }

    // The cell word: bits 0-3 back direction, 4-17 pass cost, 18-31 reach cost; all bits set outside the
    // map and where the last flood did not go.
    uint32_t Word(MapPoint cell) const
    {
        if (!Contains(cell))
            return Unreached;
        const CellState& state = StateAt(cell.x, cell.y);
        return state.stamp == m_generation ? state.word : Unreached;
    }
    uint32_t PassCost(MapPoint cell) const { return (Word(cell) >> 4) & 0x3FFF; }
    uint32_t ReachCost(MapPoint cell) const { return Word(cell) >> 18; }
    uint32_t BackDirection(MapPoint cell) const { return Word(cell) & 0xF; }
    bool IsReached(MapPoint cell) const { return PassCost(cell) != PathCostUnset || ReachCost(cell) != PathCostUnset; }

    int32_t CostAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).cost : -1; }
    uint8_t EntryMaskAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).entry : 0; }
    uint8_t StopKindAt(MapPoint cell) const { return Contains(cell) ? RuleAt(cell.x, cell.y).stop : 0; }
    // The index in the World's travel-gate list of the gate a flood jumps to from the cell; -1 none.
    int32_t GateLinkAt(MapPoint cell) const
    {
        return Contains(cell) ? static_cast<int32_t>(RuleAt(cell.x, cell.y).link) - 1 : -1;
    }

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
    static constexpr uint32_t Unreached = 0xFFFFFFFFu;

    // What a cell is to the prepared flood and what the flood found there; `stamp` names the preparation
    // it was worked out for, and a record of another reads as a cell not looked at yet.
    struct CellState {
        uint32_t word;  // the cell word
        uint16_t stamp;
        uint16_t link;  // the gate a jump from the cell leads to, as its index + 1; 0 none
        int8_t cost;
        uint8_t entry;
        uint8_t stop;
        uint8_t backs;  // the pass cost's back direction in the low half, the reach cost's in the high
    };
    struct FreeCells {
        void operator()(CellState* cells) const { std::free(cells); }
    };

    CellState& StateAt(int32_t x, int32_t y) const
    {
        return m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    }
    // The cell's rule for the current preparation, worked out now if it has not been yet.
    const CellState& RuleAt(int32_t x, int32_t y) const
    {
        CellState& state = StateAt(x, y);
        if (state.stamp != m_generation)
            WorkOutRule(x, y, state);
        return state;
    }
    // The back direction of the pass cost (shift 0) or of the reach cost (shift 4); none where the last
    // flood did not go.
    uint32_t BackOf(MapPoint cell, int shift) const
    {
        const CellState& state = StateAt(cell.x, cell.y);
        return state.stamp == m_generation ? (state.backs >> shift) & 0xFu : PathNoDirection;
    }
    void WorkOutRule(int32_t x, int32_t y, CellState& rule) const;
    void PrepareObject(MapPoint cell, MapEntity& object, CellState& rule) const;
    bool ItemOpen(MapEntity& object, const MapItem& item) const;
    void PrepareVisit(bool open, CellState& rule) const;
    void PrepareHero(MapPoint cell, Hero& hero, CellState& rule) const;
    void PrepareHeroOnGate(bool atStart, bool own, bool strongerEnemy, int32_t exit, CellState& rule) const;
    void LinkGate(int32_t exitIndex, CellState& rule) const;
    void SetPass(MapPoint cell, uint32_t cost, uint32_t direction);
    void SetReach(MapPoint cell, uint32_t cost, uint32_t direction);
    void NoteJump(MapPoint exit, MapPoint from);
    bool JumpedFrom(MapPoint exit, MapPoint& from) const;

    // The preparation: the World as it was installed, and the flooding hero's terms.
    const World* m_world = nullptr;
    uint32_t m_strength = 0;
    int32_t m_percent = 0;
    int32_t m_playerId = -1;
    uint16_t m_generation = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<CellState[], FreeCells> m_cells;
    // Each gate exit the flood reached and the gate cell its cheapest jump left from.
    std::vector<std::pair<MapPoint, MapPoint>> m_jumps;
    std::vector<MapPoint> m_reached;
    // The open list's stacks, one per cost, kept between floods for their room.
    std::vector<std::vector<uint32_t>> m_buckets;
    MapPoint m_start{0, 0};
    uint64_t m_floods = 0;
    std::vector<FloodRequest>* m_recorded = nullptr;
};
