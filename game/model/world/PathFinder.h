#pragma once

// The hero's route planner: an A* search over a movement-cost grid (one byte a cell, read as signed: a
// negative byte blocks the cell, 0-127 is what entering it costs) in eight directions, a diagonal step
// costing one and a half times the cell's cost. Constructions are left and entered only through certain
// sides, which the caller passes as two direction masks.
//
// Every finder owns its scratch: the per-cell records, the node slots and the open list. Nothing is
// shared between finders, so one finder's teardown can never pull storage from under another. The open
// list and the node slots grow with the search, so a search on the largest map cannot run out of room.
// Each cell record carries the number of the search that last touched it; a record of an older search
// counts as new, so a search costs what it visits, not the size of the map, and a finder can be kept and
// asked again. The records come from the system zeroed (number 0, which no search has), so a map's
// pages are first touched only where a search goes.
//
// A record is one word, because a kept finder ends up with every page of its map resident: the search
// number in the high bits and the cell's node slot in the low ones, as many as the map's cells need. What
// else a cell holds lives where fewer cells need it: the cost so far in the node slot (only open cells
// have one), the approach masks beside the search (only the start and the goal have them), the
// direction a cell was reached by in a byte grid of its own.
//
// Ties are broken the same way every time: the open list is ordered by estimated total cost, then by
// node slot (the smaller first), and a closed node's slot goes to the node pushed last when it expanded.
// The estimate 5 x (dx + dy) - 3 x min(dx, dy) assumes a step costs at least 5; on cheaper ground it can
// overestimate, and the walk it finds may then not be the very cheapest (the game's paths have always
// been planned that way).

#include "game/model/world/Path.h"
#include "vuvoz/base/Grid.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

// Directions 0-7 clockwise from north-west: 0 NW, 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W.
struct PathDirectionInfo {
    int8_t dx;
    int8_t dy;
    uint8_t multiplier;  // step cost = cell cost x multiplier / 2
};
inline constexpr PathDirectionInfo PathDirections[8] = {
    {-1, -1, 3}, {0, -1, 2}, {1, -1, 3}, {1, 0, 2}, {1, 1, 3}, {0, 1, 2}, {-1, 1, 3}, {-1, 0, 2},
};
constexpr int ReversePathDirection(int d)
{
    return (d + 4) & 7;
}

class PathFinder {
public:
    static constexpr uint8_t AllDirections = 0xFF;
    // Exit masks of a hero standing on a construction: east, south-east, south; a castle: east, south.
    static constexpr uint8_t ConstructionExits = 0x38;
    static constexpr uint8_t CastleExits = 0x28;
    // No bound on the cost of a walk: a path is found whenever one exists.
    static constexpr uint32_t NoCostLimit = UINT32_MAX;
    // The classic bound of a day's planning horizon, for callers that want a cheap bounded search.
    static constexpr uint32_t TravelCostCap = 2048;

    // Borrows the costs (width x height bytes, row-major), which must outlive the finder. A size that is
    // not positive or cannot be allocated leaves a finder whose every search fails.
    PathFinder(int32_t width, int32_t height, const uint8_t* stepCosts);
    explicit PathFinder(const ByteGrid& passMap);
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    bool IsValid() const { return m_cells != nullptr; }
    // Borrows another grid of the finder's size for the next searches; false (nothing changed) for
    // another size.
    bool UseCosts(const ByteGrid& passMap);
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Searches with a walk cost above the limit are cut there: nodes dearer than the limit are not
    // expanded and a goal costing the limit or more is unreachable. NoCostLimit by default.
    void SetCostLimit(uint32_t limit) { m_costLimit = limit; }
    uint32_t CostLimit() const { return m_costLimit; }

    // 1 when a path was found, its steps (every cell after the start up to the goal, in walking order)
    // put before the path's existing steps; -1 otherwise, with the path untouched. The start's first step
    // may only take a direction of startExitMask, and the goal may only be entered by a step moving in a
    // direction of goalEntryMask. A start or goal outside the grid is unreachable; start = goal answers 1
    // with no steps.
    int FindPath(Point start, Point goal, Path& path, uint8_t startExitMask = AllDirections,
                 uint8_t goalEntryMask = AllDirections);

    // Gives the open list and node slots back; the next search allocates them again.
    void FreeScratch();
    // How many cells the last search touched (opened or reached for the approach masks).
    uint32_t CellsTouched() const { return m_touched; }
    // How many searches the finder has run.
    uint64_t SearchCount() const { return m_searches; }
    // How many searches the records tell apart: after that many the records are cleared once.
    uint32_t SearchNumbers() const { return m_lastGeneration; }

    // 5 x (dx + dy) - 3 x min(dx, dy).
    static uint32_t Heuristic(Point a, Point b);
    // What entering a cell of that cost byte in direction d costs; 0 for a blocking byte.
    static uint32_t StepCost(uint8_t costByte, int d);
    // Directions that would leave a width x height map from (x, y) (every border mask OR'd, so a map one
    // cell wide or high blocks both sides).
    static uint8_t BorderMask(int32_t x, int32_t y, int32_t width, int32_t height);
    // The diagnostic listing of a path; DumpPath writes it to the debugger output.
    static String DescribePath(const Path& path);
    static void DumpPath(const Path& path);

private:
    // A record's node slot also says where the cell stands in this search: slot 0 once it is closed, slot
    // 1 when only the approach masks touched it, else the open node's own slot. The two first slots are
    // never a node's; their costs, 0 and NotReached, make one comparison of a step's cost with the slot's
    // decide whether the step opens or improves the cell (nothing is cheaper than 0, so a closed cell is
    // never reached again).
    static constexpr uint32_t NotReached = UINT32_MAX;
    static constexpr uint32_t ClosedSlot = 0;
    static constexpr uint32_t UnreachedSlot = 1;
    static constexpr uint32_t FirstNodeSlot = 2;

    struct FreeMemory {
        void operator()(void* block) const;
    };
    // A node slot: its cell, its cost so far and where its entry stands in the open list. The open list's
    // entries are order keys alone (the estimated total cost above the node slot, so that one comparison
    // orders by cost, then by slot); a move in the heap finds the slot in the key and writes the new
    // position into the compact slot table, not into the map-sized cell records.
    struct NodeSlot {
        uint32_t cell = 0;
        uint32_t heapPosition = 0;
        uint32_t cost = 0;
    };

    // The record of the cell for this search; a cell of an earlier search is touched first.
    uint32_t& Touch(uint32_t index);
    bool Neighbour(uint32_t index, int d, uint32_t& out) const;
    void SetApproachMasks(uint32_t start, uint32_t goal, uint8_t startExitMask, uint8_t goalEntryMask);
    // The steps of FindPath: a new search number, the start in the open list, the search until the goal
    // is the cheapest open node (false when the open list runs dry first), the route read back.
    void NewGeneration();
    void Seed(uint32_t startIndex, uint32_t goalIndex, Point start, Point goal, uint8_t startExitMask,
              uint8_t goalEntryMask);
    bool Expand(uint32_t startIndex, uint32_t goalIndex, Point goal, const uint32_t* offsets);
    void WalkBack(uint32_t startIndex, uint32_t goalIndex, Point goal, const uint32_t* offsets, Path& path) const;
    // Makes the open list and the slots at least `needed` long (both the same length) and answers it.
    [[gnu::noinline]] uint32_t GrowScratch(size_t needed);

    int32_t m_width = 0;
    int32_t m_height = 0;
    const uint8_t* m_costs = nullptr;
    // Per cell: the search number shifted by m_slotBits, above the node slot.
    std::unique_ptr<uint32_t[], FreeMemory> m_cells;
    // The direction each cell was last reached by, a byte a cell apart from the records, so that the
    // walk back from the goal reads a compact array; only cells reached by the search are ever read.
    std::unique_ptr<uint8_t[], FreeMemory> m_directions;
    std::vector<NodeSlot> m_nodes;  // slots 0 and 1 are never a node's; grown, never shrunk, between searches
    std::vector<uint64_t> m_heap;  // 1-based minimum heap of order keys; position 0 is never used
    uint32_t m_slotBits = 0;
    uint32_t m_slotMask = 0;
    uint32_t m_lastGeneration = 0;
    uint32_t m_generation = 0;
    // The approach masks of this search: the directions the start may not be left by, those the goal
    // may be entered by.
    uint8_t m_startBlocked = 0;
    uint8_t m_goalEntries = AllDirections;
    uint32_t m_goalCost = 0;
    uint32_t m_costLimit = NoCostLimit;
    uint32_t m_touched = 0;
    uint64_t m_searches = 0;
};
