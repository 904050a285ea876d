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
// link) is worked out from the World the first time the flood looks at it, and nothing is filled for
// cells it never looks at. The records lie in square tiles of a page each, every tile carrying the number
// of the flood it was last cleared for: a tile of an earlier flood reads as unreached and is cleared when
// the flood first comes into it. A flood over a small area thus touches the few pages of its tiles, not a
// stretch of every row it crosses, and the tiles are taken from the system untouched. A record is 4
// bytes; the reach costs, set only on cells with something to visit and on gate exits, are kept beside
// the tiles in a small table.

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

// Whether a flood lists the cells it reached (PathMap::ReachedCells). A flood of the whole largest map
// reaches every cell, and a planning flood reads its cells one by one, so only the floods whose every
// cell is gone through keep the list.
enum class ReachedListing : uint8_t {
    Listed,
    Unlisted
};

// What a flood was asked for: enough to run the same flood again.
struct FloodRequest {
    MapPoint start;
    uint32_t strength;
    int32_t pathfindingPercent;
    int32_t playerId;
    int32_t budget;
    ReachedListing listing = ReachedListing::Listed;
};

class PathMap;

// A cell in one word, x in the low 16 bits and y in the high: the map's sides are below 65536 (PathMap
// refuses larger), so a cell fits its word. The flood's open list and its reached cells hold cells so.
inline uint32_t PackCellWord(MapPoint cell)
{
    return static_cast<uint32_t>(cell.x) | static_cast<uint32_t>(cell.y) << 16;
}
inline MapPoint UnpackCellWord(uint32_t packed)
{
    return {static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16)};
}

// The cells a flood reached, in the order it reached them. A flood of the whole largest map reaches every
// cell, so each is held in one word and read back as a point.
class ReachedCellList {
public:
    class Iterator {
    public:
        explicit Iterator(const uint32_t* at) : m_at(at) { }
        MapPoint operator*() const { return UnpackCellWord(*m_at); }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const uint32_t* m_at;
    };

    Iterator begin() const { return Iterator(m_cells.data()); }
    Iterator end() const { return Iterator(m_cells.data() + m_cells.size()); }
    size_t size() const { return m_cells.size(); }
    bool empty() const { return m_cells.empty(); }
    bool operator==(const ReachedCellList&) const = default;

    void clear() { m_cells.clear(); }
    void push_back(MapPoint cell) { m_cells.push_back(PackCellWord(cell)); }

private:
    std::vector<uint32_t> m_cells;
};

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
    void Flood(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId, int32_t budget,
               ReachedListing listing = ReachedListing::Listed);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Contains(MapPoint cell) const
    {
        return m_records && cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height;
    }
    MapPoint Start() const { return m_start; }

    // The cell word: bits 0-3 back direction, 4-17 pass cost, 18-31 reach cost; all bits set outside the
    // map and where the last flood did not go.
    uint32_t Word(MapPoint cell) const
    {
        if (!Contains(cell))
            return Unreached;
        const uint32_t record = RecordOf(cell.x, cell.y);
        if (!(record & WorkedOut))
            return Unreached;
        if (!(record & HasReach))
            return (record & PassBits) | PathCostUnset << 18;
        const uint32_t reach = ReachOf(cell);
        const uint32_t direction = reach & ReachSetLast ? (reach >> 14) & 0xF : record & 0xF;
        return (reach & 0x3FFF) << 18 | (record & (PassBits & ~0xFu)) | direction;
    }
    uint32_t PassCost(MapPoint cell) const { return (Word(cell) >> 4) & 0x3FFF; }
    uint32_t ReachCost(MapPoint cell) const { return Word(cell) >> 18; }
    uint32_t BackDirection(MapPoint cell) const { return Word(cell) & 0xF; }
    bool IsReached(MapPoint cell) const { return PassCost(cell) != PathCostUnset || ReachCost(cell) != PathCostUnset; }

    int32_t CostAt(MapPoint cell) const { return Contains(cell) ? CostOf(RuleAt(cell.x, cell.y)) : -1; }
    uint8_t EntryMaskAt(MapPoint cell) const { return Contains(cell) ? EntryMask(RuleAt(cell.x, cell.y)) : 0; }
    uint8_t StopKindAt(MapPoint cell) const { return Contains(cell) ? StopKind(RuleAt(cell.x, cell.y)) : 0; }
    // The index in the World's travel-gate list of the gate a flood jumps to from the cell; -1 none.
    int32_t GateLinkAt(MapPoint cell) const { return Contains(cell) ? GateLinkOf(cell.x, cell.y) : -1; }

    // How many floods the records tell apart: after that many their numbers are cleared once.
    static constexpr uint16_t FloodNumbers = 0xFFFF;

    // The walk back from the target to the flood's start as a hero path ending at the first object on the
    // way (Path::origin must be the start). Answers the cell where the path stops: the start itself when
    // the first move would be a gate jump or the target was not reached.
    MapPoint BuildPath(MapPoint target, Path& path) const;

    // The cells the last flood gave a cost, each once, in the order they were first reached; none when it
    // was not listed.
    const ReachedCellList& ReachedCells() const { return m_reached; }

    // How many tiles of 32 x 32 cells (a page of records each) the last flood and the reads since came
    // into: the memory a flood touched.
    size_t TilesInUse() const;

    // How many floods this map has run (the benchmarks' counter).
    uint64_t FloodCount() const { return m_floods; }
    // Appends every flood asked for from now on to the list (the benchmarks replay a turn's floods alone);
    // null stops.
    void RecordFloods(std::vector<FloodRequest>* requests) { m_recorded = requests; }

private:
    static constexpr uint32_t Unreached = 0xFFFFFFFFu;

    // What a cell is to the prepared flood, as the preparation works it out.
    struct CellRule {
        int8_t cost;
        uint8_t entry;
        uint8_t stop;
        uint16_t link;  // the gate a jump from the cell leads to, as its index + 1; 0 none
    };
    // The sides a cell may be left and entered by, one of four masks: open, a castle's front, a
    // construction's front, and a construction's front whose gate leads on (the link is in m_links; a
    // link is only ever made for a travel gate, which is entered from its front as every construction).
    static constexpr uint8_t CastleFront = 40;  // left toward directions 3 and 5 only
    static constexpr uint8_t ConstructionFront = 56;  // directions 3, 4 and 5
    enum EntryKind : uint8_t {
        EntryOpen,
        EntryCastle,
        EntryConstruction,
        EntryGate
    };
    static constexpr uint8_t EntryMasks[4] = {255, CastleFront, ConstructionFront, ConstructionFront};
    // A cell's record: bits 0-3 the pass cost's back direction, 4-17 the pass cost (the low 18 bits of the
    // cell word), 18-25 the entry cost as a signed byte, 26-27 the entry kind, 28-29 the stop kind, 30
    // whether the reach table holds a reach cost for the cell, 31 whether the rule is worked out. Zero is
    // a cell not looked at yet.
    static constexpr uint32_t PassBits = 0x3FFFFu;
    static constexpr int CostShift = 18;
    static constexpr int EntryShift = 26;
    static constexpr int StopShift = 28;
    static constexpr uint32_t HasReach = 1u << 30;
    static constexpr uint32_t WorkedOut = 1u << 31;
    static constexpr uint32_t PassCostBits = PathCostUnset << 4;
    static uint32_t PassCostOf(uint32_t record) { return (record & PassCostBits) >> 4; }
    static int8_t CostOf(uint32_t record) { return static_cast<int8_t>(static_cast<uint8_t>(record >> CostShift)); }
    static uint8_t EntryKindOf(uint32_t record) { return (record >> EntryShift) & 3; }
    static uint8_t EntryMask(uint32_t record) { return EntryMasks[EntryKindOf(record)]; }
    static uint8_t StopKind(uint32_t record) { return (record >> StopShift) & 3; }
    // A reach entry: bits 0-13 the reach cost, 14-17 its back direction, 18 whether it was set after the
    // pass cost (the cell word then shows its direction).
    static constexpr uint32_t ReachSetLast = 1u << 18;
    struct ReachSlot {
        uint32_t key;  // the cell's index + 1; 0 an empty slot
        uint32_t reach;
    };

    // Tiles of 32 x 32 records, 4 KB: one page each where the system's pages are 4 KB.
    static constexpr int TileShift = 5;
    static constexpr int32_t TileSide = 1 << TileShift;
    static constexpr size_t TileRecords = size_t{TileSide} * TileSide;
    size_t TileOf(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y >> TileShift) * m_tilesWide + static_cast<size_t>(x >> TileShift);
    }
    static size_t InTile(int32_t x, int32_t y)
    {
        return static_cast<size_t>(y & (TileSide - 1)) << TileShift | static_cast<size_t>(x & (TileSide - 1));
    }
    static uint32_t CellIndex(MapPoint cell, int32_t width)
    {
        return static_cast<uint32_t>(cell.y) * static_cast<uint32_t>(width) + static_cast<uint32_t>(cell.x);
    }
    // The record as the last flood left it, or 0 where that flood never came into the cell's tile.
    uint32_t RecordOf(int32_t x, int32_t y) const
    {
        const size_t tile = TileOf(x, y);
        return m_tileStamps[tile] == m_generation ? m_records[tile * TileRecords + InTile(x, y)] : 0;
    }
    // The record for the current preparation: its tile cleared first when the flood comes into it.
    uint32_t& CurrentRecord(int32_t x, int32_t y) const
    {
        const size_t tile = TileOf(x, y);
        if (m_tileStamps[tile] != m_generation)
            ClearTile(tile);
        return m_records[tile * TileRecords + InTile(x, y)];
    }
    void ClearTile(size_t tile) const;
    // The cell's rule for the current preparation, worked out now if it has not been yet.
    uint32_t RuleAt(int32_t x, int32_t y) const
    {
        uint32_t& record = CurrentRecord(x, y);
        if (!(record & WorkedOut))
            WorkOutRule(x, y, record);
        return record;
    }
    // The cell's reach entry; the record must say it has one.
    uint32_t ReachOf(MapPoint cell) const { return m_reachSlots[ReachSlotOf(cell)].reach; }
    size_t ReachSlotOf(MapPoint cell) const;
    uint32_t& AddReach(MapPoint cell);
    // The first empty slot for the key, where its entry goes.
    size_t FreeReachSlot(uint32_t key) const;
    uint32_t ReachCostOf(MapPoint cell, uint32_t record) const
    {
        return record & HasReach ? ReachOf(cell) & 0x3FFF : PathCostUnset;
    }
    // The back direction of the pass cost (shift 0) or of the reach cost (shift 4); none where the last
    // flood did not go.
    uint32_t BackOf(MapPoint cell, int shift) const;
    // The gate link of a cell whose rule is worked out: the exit's index in the travel-gate list, -1 none.
    int32_t GateLinkOf(int32_t x, int32_t y) const;
    void WorkOutRule(int32_t x, int32_t y, uint32_t& record) const;
    void PrepareObject(MapPoint cell, MapEntity& object, CellRule& rule) const;
    bool ItemOpen(MapEntity& object, const MapItem& item) const;
    void PrepareVisit(bool open, CellRule& rule) const;
    void PrepareHero(MapPoint cell, Hero& hero, CellRule& rule) const;
    void PrepareHeroOnGate(bool atStart, bool own, bool strongerEnemy, int32_t exit, CellRule& rule) const;
    void LinkGate(int32_t exitIndex, CellRule& rule) const;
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
    size_t m_tilesWide = 0;
    struct FreeRecords {
        size_t mappedBytes;
        void operator()(uint32_t* records) const;
    };
    std::unique_ptr<uint32_t[], FreeRecords> m_records;
    // The number of the flood each tile was last cleared for; 0 none.
    mutable std::vector<uint16_t> m_tileStamps;
    // The reach costs of this flood by cell (open addressing, a power of two of slots), and the slots
    // taken, which the next preparation empties.
    std::vector<ReachSlot> m_reachSlots;
    std::vector<uint32_t> m_reachTaken;
    // The cells of this preparation whose gate leads on (as cell indexes) and their links, in the order
    // they were worked out; a map has few gates.
    mutable std::vector<std::pair<uint32_t, uint16_t>> m_links;
    // Each gate exit the flood reached and the gate cell its cheapest jump left from.
    std::vector<std::pair<MapPoint, MapPoint>> m_jumps;
    ReachedCellList m_reached;
    bool m_listing = true;
    // The open list's stacks, one per cost, kept between floods for their room. No step costs as much as
    // OpenCosts (a diagonal step onto the dearest ground and a visit: 127 + 63 + 7), so the costs still
    // open at any time fit one round of stacks, each cost on the stack of its remainder.
    static constexpr int32_t OpenCosts = 256;
    std::vector<std::vector<uint32_t>> m_buckets = std::vector<std::vector<uint32_t>>(OpenCosts);
    MapPoint m_start{0, 0};
    uint64_t m_floods = 0;
    std::vector<FloodRequest>* m_recorded = nullptr;
};
