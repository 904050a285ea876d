/*
 * Works out what it costs one hero to reach the cells of the map and turns the answer into a path
 * to walk. A flood first drops the former flood's state, then spreads from the start in order of
 * rising cost, working out a cell's rule from the World when it first looks at the cell. Rule,
 * pass cost and back direction share one 32-bit record, while reach costs, gate links and gate
 * jumps lie in side tables. A path is read by following back directions from the target, so it
 * must be built before the next flood or preparation.
 */
#include "game/ai/AiPathMap.h"

#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Path.h"
#include "game/model/world/PathFinder.h"
#include "game/model/world/World.h"
#include "vuvoz/base/GridCells.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

inline constexpr int8_t Blocked = -1;  // the byte 255
inline constexpr int8_t ConstructionCost = 5;
inline constexpr int32_t PlainGround = 6;

// Lowers just the part of a cost above plain ground: 12 at 50 percent gives 12 - 6 * 50 / 100 = 9,
// while 9 at 25 percent stays 9 because 3 * 25 / 100 truncates to 0. Blocked lies below
// PlainGround and comes back unchanged. The clamp keeps a percentage far above 100 from making a
// cost negative, which would read as a wall.
int8_t Reduced(int8_t cost, int32_t percent)
{
    if (percent == 0 || cost <= PlainGround)
        return cost;
    const int32_t lowered = cost - (cost - PlainGround) * percent / 100;
    return static_cast<int8_t>(std::clamp<int32_t>(lowered, 0, 127));
}

int32_t OwnerId(const Hero& hero)
{
    return hero.OwnerColour();
}

// A link is held as the gate's index + 1 in 16 bits; a map holds fewer gates than that (its file counts
// its sites in 16 bits), so no gate it can have is left unlinked.
inline constexpr int32_t MaxGateLinks = 0xFFFF;
// Index 0 becomes link 1 and -1 becomes 0, so 0 can stand for no jump; GateLinkOf takes the 1 off
// again.
uint16_t GateLink(int32_t index)
{
    return index >= 0 ? static_cast<uint16_t>(index + 1) : 0;
}

// A gate's exit in the World's travel-gate list when the gate may be left that way; -1 otherwise.
int32_t OutboundPair(const World& world, const VisitableConstruction& site)
{
    if (site.Template().kind != VisitableKind::TravelGate)
        return -1;
    const std::vector<VisitableConstruction*>& gates = world.TravelGates();
    // Matching by address means the cast is reached only for a site the list holds; an unlisted
    // gate ends at -1.
    for (VisitableConstruction* listed : gates) {
        if (listed != &site)
            continue;
        // The list holds only travel gates (PairTravelGates fills it).
        const TravelGate& gate = static_cast<const TravelGate&>(site);
        const int32_t exit = gate.IsEntrance() ? gate.Exit() : -1;
        // An exit of 65535 would give link 65536, which wraps to 0 in 16 bits, so it is refused
        // like an index outside the list.
        return exit >= 0 && static_cast<size_t>(exit) < gates.size() && exit < MaxGateLinks ? exit : -1;
    }
    return -1;
}

}  // namespace

// A call with another size destroys the current map, so a reference kept from an earlier call must
// not be used after it.
PathMap& SharedPathMap(int32_t width, int32_t height)
{
    static std::unique_ptr<PathMap> shared;
    if (!shared || shared->Width() != width || shared->Height() != height)
        shared = std::make_unique<PathMap>(width, height);
    return *shared;
}

void PathMap::FreeRecords::operator()(uint32_t* records) const
{
    // The deleter carries the mapped size because the block is handed back with it, not by pointer
    // alone.
    FreeGridCells(GridCellsBlock{records, mappedBytes});
}

PathMap::PathMap(int32_t width, int32_t height)
{
    // With sides of at most 65535, a coordinate fits 16 bits and even the largest map's last cell
    // index + 1 fits the 32-bit reach key.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return;
    // Rounded up so that a partial tile at the edge has full storage: a width of 33 takes (33 +
    // 31) / 32 = 2 tiles.
    const size_t tilesWide = (static_cast<size_t>(width) + TileSide - 1) / TileSide;
    const size_t tilesHigh = (static_cast<size_t>(height) + TileSide - 1) / TileSide;
    // Asked for zero so that a large map's tiles are mapped from the system on page boundaries, untouched
    // until a flood comes into them; each is cleared then, so no record is read before it is written.
    const GridCellsBlock block = AllocateGridCells(tilesWide * tilesHigh * TileRecords * sizeof(uint32_t), true, false);
    m_records =
        std::unique_ptr<uint32_t[], FreeRecords>(static_cast<uint32_t*>(block.cells), FreeRecords{block.mappedBytes});
    // Width and height are still 0 here, so after a failed allocation Contains refuses every cell.
    if (!m_records)
        return;
    m_tileStamps.assign(tilesWide * tilesHigh, 0);
    m_tilesWide = tilesWide;
    m_width = width;
    m_height = height;
}

void PathMap::Prepare(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId)
{
    m_start = start;
    m_strength = strength;
    m_percent = pathfindingPercent;
    m_playerId = playerId;
    const World* world = Services().world;
    // A World of another size is treated as none, since its cells would not match the records;
    // WorkOutRule then leaves every cell blocked.
    m_world = world && world->Width() == Width() && world->Height() == Height() ? world : nullptr;
    m_reached.clear();
    m_jumps.clear();
    m_links.clear();
    // Empties just the slots the last flood took, so the work follows that flood's size and the
    // table keeps its room.
    for (uint32_t slot : m_reachTaken)
        m_reachSlots[slot].key = 0;
    m_reachTaken.clear();
    // Raising the number makes every tile stale at once without touching its records. Number 0 is
    // skipped because it marks a tile that was never cleared.
    if (++m_generation == 0) {
        // The numbers went all the way round: no tile may pass for this preparation's.
        std::fill(m_tileStamps.begin(), m_tileStamps.end(), uint16_t{0});
        m_generation = 1;
    }
}

void PathMap::ClearTile(size_t tile) const
{
    // The stamp goes with the clearing: stamping alone would let an earlier flood's records pass
    // as current.
    std::memset(&m_records[tile * TileRecords], 0, TileRecords * sizeof(uint32_t));
    m_tileStamps[tile] = m_generation;
}

// Linear probing that stops only at the key itself, so the cell must already have an entry, as the
// HasReach bit of its record tells; for an absent key the loop would not end.
size_t PathMap::ReachSlotOf(MapPoint cell) const
{
    const uint32_t key = CellIndex(cell, m_width) + 1;
    const size_t mask = m_reachSlots.size() - 1;
    size_t slot = key & mask;
    while (m_reachSlots[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

// Ends because AddReach keeps at least half of the slots empty. It does not look for the key, so a
// cell with an entry must not be added again.
size_t PathMap::FreeReachSlot(uint32_t key) const
{
    const size_t mask = m_reachSlots.size() - 1;
    size_t slot = key & mask;
    while (m_reachSlots[slot].key != 0)
        slot = (slot + 1) & mask;
    return slot;
}

uint32_t& PathMap::AddReach(MapPoint cell)
{
    // The table starts at 64 slots; the 33rd entry gives 33 * 2 = 66 > 64 and doubles it to 128.
    // Sizes stay powers of two, which the masks rely on. Growing moves the entries, so a returned
    // reference holds only until the next AddReach.
    if ((m_reachTaken.size() + 1) * 2 > m_reachSlots.size()) {
        // Half full: twice the slots, the taken ones placed again.
        std::vector<ReachSlot> old(std::max<size_t>(m_reachSlots.size() * 2, 64), ReachSlot{0, 0});
        old.swap(m_reachSlots);
        m_reachTaken.clear();
        for (const ReachSlot& taken : old)
            if (taken.key != 0) {
                const size_t slot = FreeReachSlot(taken.key);
                m_reachSlots[slot] = taken;
                m_reachTaken.push_back(static_cast<uint32_t>(slot));
            }
    }
    const uint32_t key = CellIndex(cell, m_width) + 1;
    const size_t slot = FreeReachSlot(key);
    m_reachSlots[slot] = ReachSlot{key, PathCostUnset | PathNoDirection << 14};
    m_reachTaken.push_back(static_cast<uint32_t>(slot));
    return m_reachSlots[slot].reach;
}

size_t PathMap::TilesInUse() const
{
    return static_cast<size_t>(std::count(m_tileStamps.begin(), m_tileStamps.end(), m_generation));
}

// Reads each cost's own direction, where Word shows only that of the cost set last; BuildPath
// needs them apart, as a walk may end on a reach cost but goes on over pass costs.
uint32_t PathMap::BackOf(MapPoint cell, int shift) const
{
    const uint32_t record = RecordOf(cell.x, cell.y);
    if (!(record & WorkedOut))
        return PathNoDirection;
    if (shift == 0)
        return record & 0xF;
    return record & HasReach ? (ReachOf(cell) >> 14) & 0xF : PathNoDirection;
}

// Runs once per cell and preparation. An object that moves later does not change a rule already
// worked out until the next Prepare.
void PathMap::WorkOutRule(int32_t x, int32_t y, uint32_t& record) const
{
    CellRule rule{Blocked, 255, PathStopNone, 0};
    if (m_world) {
        const MapPoint cell{x, y};
        rule.cost = m_world->Passability().Get(x, y, Blocked);
        MapEntity* object = m_world->ObjectAt(x, y);
        // An object decides the rule only at its own position; on other cells where the World
        // reports it, the passability value alone counts.
        if (object && object->Position() == cell)
            PrepareObject(cell, *object, rule);
        else
            rule.cost = Reduced(rule.cost, m_percent);
    }
    uint8_t kind = rule.entry == CastleFront ? EntryCastle
        : rule.entry == ConstructionFront    ? EntryConstruction
                                             : EntryOpen;
    if (rule.link != 0) {
        kind = EntryGate;
        m_links.emplace_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x),
                             rule.link);
    }
    // The cost goes through uint8_t so that -1 is stored as 255 in its 8 bits and does not spill
    // ones into the kind and stop bits; CostOf turns it back. The pass bits start all set, which
    // is how SetPass and SetReach know a cell not reached yet.
    record = WorkedOut | uint32_t{rule.stop & 3u} << StopShift | uint32_t{kind} << EntryShift |
        uint32_t{static_cast<uint8_t>(rule.cost)} << CostShift | PathCostUnset << 4 | PathNoDirection;
}

int32_t PathMap::GateLinkOf(int32_t x, int32_t y) const
{
    // RuleAt comes first because working out the rule is what puts the link into m_links; the kind
    // check spares other cells the search.
    if (EntryKindOf(RuleAt(x, y)) != EntryGate)
        return -1;
    const uint32_t index = static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
    for (const std::pair<uint32_t, uint16_t>& link : m_links)
        if (link.first == index)
            return static_cast<int32_t>(link.second) - 1;
    return -1;
}

void PathMap::LinkGate(int32_t exitIndex, CellRule& rule) const
{
    const VisitableConstruction* exit = m_world->TravelGates()[static_cast<size_t>(exitIndex)];
    const MapPoint to = exit->Position();
    const Hero* there = QueryAs<Hero>(m_world->ObjectAt(to.x, to.y));
    // An exit that is the start itself counts as free, since the hero there is the one the flood
    // begins from.
    if (!there || there->Position() == m_start) {
        rule.link = GateLink(exitIndex);
    } else if (OwnerId(*there) == m_playerId) {
        // An own hero on the exit: the gate leads nowhere today.
    } else if (there->GetArmy().Strength() > m_strength) {
        // A stronger enemy on the exit makes the gate cell itself a wall, whereas an own hero
        // there only takes away the link and leaves the cell open at ConstructionCost.
        rule.cost = Blocked;
    } else {
        rule.link = GateLink(exitIndex);
    }
}

void PathMap::PrepareObject(MapPoint cell, MapEntity& object, CellRule& rule) const
{
    // Equal strength is not stronger: a garrison of 100 lets an army of 100 in at cost 5, and one
    // of 101 is a wall.
    const auto stronger = [this](uint32_t other) { return other > m_strength; };
    if (Castle* castle = QueryAs<Castle>(&object)) {
        rule.cost =
            castle->Owner() == m_playerId || !stronger(castle->Garrison().Strength()) ? ConstructionCost : Blocked;
        rule.entry = CastleFront;
        return;
    }
    if (OwnableConstruction* ownable = QueryAs<OwnableConstruction>(&object)) {
        rule.cost =
            ownable->Owner() == m_playerId || !stronger(ownable->Guards().Strength()) ? ConstructionCost : Blocked;
        rule.entry = ConstructionFront;
        return;
    }
    if (VisitableConstruction* site = QueryAs<VisitableConstruction>(&object)) {
        rule.cost = stronger(site->Guards().Strength()) ? Blocked : ConstructionCost;
        rule.entry = ConstructionFront;
        const int32_t exit = OutboundPair(*m_world, *site);
        // A gate whose guards already block it gets no link, so its exit need not be looked at.
        if (exit >= 0 && rule.cost != Blocked)
            LinkGate(exit, rule);
        return;
    }
    if (MapItem* item = AsMapItem(&object)) {
        PrepareVisit(ItemOpen(object, *item), rule);
        return;
    }
    if (MapGuard* guard = QueryAs<MapGuard>(&object)) {
        const CreatureStack& stack = guard->Stack();
        // The product is taken in 64 bits so that a large count cannot wrap to a small worth. 20
        // creatures of value 50 are worth 1000 and open to a strength of 1000; an empty stack is
        // worth 0 and opens to any army.
        const uint64_t worth =
            stack.IsEmpty() ? 0 : uint64_t{static_cast<uint32_t>(stack.count)} * CreatureOf(stack.type).value;
        PrepareVisit(worth <= m_strength, rule);
        return;
    }
    if (Hero* hero = QueryAs<Hero>(&object))
        PrepareHero(cell, *hero, rule);
    else
        rule.cost = Reduced(rule.cost, m_percent);
}

// An item opens to the owner of its key, or to an army stronger than its guards.
bool PathMap::ItemOpen(MapEntity& object, const MapItem& item) const
{
    if (const KeyGuard* key = QueryAs<KeyGuard>(&object)) {
        const Player* player = m_world->FindPlayer(m_playerId);
        // The bound keeps the shift within eight colours; colour 3 tests the mask's bit 8. Army
        // strength plays no part here, and an unknown player finds the item closed.
        return player && key->keyColour < 8 && (player->KeyMask() & (1u << key->keyColour)) != 0;
    }
    return item.Guards().Strength() <= m_strength;
}

// An item or a wandering group: visited where the army may pass, a wall where it may not.
void PathMap::PrepareVisit(bool open, CellRule& rule) const
{
    // Blocked ground stays blocked even under an open item, because Reduced returns it unchanged.
    rule.cost = open ? Reduced(rule.cost, m_percent) : Blocked;
    rule.stop = open ? PathStopVisit : PathStopNone;
}

void PathMap::PrepareHero(MapPoint cell, Hero& hero, CellRule& rule) const
{
    const bool atStart = cell == m_start;
    const bool own = OwnerId(hero) == m_playerId;
    const bool strongerEnemy = !own && hero.GetArmy().Strength() > m_strength;
    MapConstruction* under = hero.ObjectUnder();
    if (!under) {
        // The start is a wall to the rest of the flood, which has no use for coming back; Flood
        // seeds it without asking its cost.
        if (atStart || strongerEnemy) {
            rule.cost = Blocked;
        } else if (own) {
            rule.cost = ConstructionCost;
            rule.stop = PathStopOwnHero;
        } else {
            rule.cost = Reduced(rule.cost, m_percent);
            rule.stop = PathStopVisit;
        }
        return;
    }
    // The construction's sides hold for the hero standing in it too: a flood starting in a castle
    // leaves by directions 3 and 5 only.
    rule.entry = QueryAs<Castle>(under) ? CastleFront : ConstructionFront;
    VisitableConstruction* gate = QueryAs<VisitableConstruction>(under);
    if (gate && gate->Template().kind == VisitableKind::TravelGate) {
        PrepareHeroOnGate(atStart, own, strongerEnemy, OutboundPair(*m_world, *gate), rule);
        return;
    }
    if (strongerEnemy) {
        rule.cost = Blocked;
        return;
    }
    rule.cost = ConstructionCost;
    if (!atStart)
        rule.stop = own ? PathStopOwnHero : PathStopVisit;
}

// A hero on a travel gate: the gate leads on past it unless the exit is held.
void PathMap::PrepareHeroOnGate(bool atStart, bool own, bool strongerEnemy, int32_t exit, CellRule& rule) const
{
    rule.cost = strongerEnemy ? Blocked : ConstructionCost;
    if (atStart) {
        // An exit of -1 gives link 0 here, so a gate without a way out needs no case of its own.
        rule.link = GateLink(exit);
    } else if (!own && !strongerEnemy) {
        rule.link = GateLink(exit);
        rule.stop = PathStopVisit;
    }
    if (exit < 0)
        return;
    const MapPoint to = m_world->TravelGates()[static_cast<size_t>(exit)]->Position();
    const Hero* there = QueryAs<Hero>(m_world->ObjectAt(to.x, to.y));
    if (!there || there->Position() == m_start)
        return;
    if (OwnerId(*there) == m_playerId) {
        rule.stop = PathStopNone;
        rule.link = 0;
    } else if (there->GetArmy().Strength() > m_strength) {
        rule.stop = PathStopNone;
        rule.link = 0;
        rule.cost = Blocked;
    }
}

// Needs the cell's rule worked out before. The cost must stay within 14 bits, which the budget
// limit of 10000 ensures; cost 10 with direction 3 is stored as 10 << 4 | 3 = 163.
void PathMap::SetPass(MapPoint cell, uint32_t cost, uint32_t direction)
{
    uint32_t& record = CurrentRecord(cell.x, cell.y);
    // All pass bits set and no reach entry mean neither cost was given yet, so a cell is listed
    // once however often its costs fall.
    if (m_listing && (record & PassBits) == PassBits && !(record & HasReach))
        m_reached.push_back(cell);
    record = (record & ~PassBits) | cost << 4 | direction;
    if (record & HasReach)
        m_reachSlots[ReachSlotOf(cell)].reach &= ~ReachSetLast;
}

void PathMap::SetReach(MapPoint cell, uint32_t cost, uint32_t direction)
{
    uint32_t& record = CurrentRecord(cell.x, cell.y);
    if (m_listing && (record & PassBits) == PassBits && !(record & HasReach))
        m_reached.push_back(cell);
    // AddReach may move the whole table, so the slot is fetched here and not held across calls;
    // the record reference stays good, as the tiles do not move.
    uint32_t& reach = record & HasReach ? m_reachSlots[ReachSlotOf(cell)].reach : AddReach(cell);
    record |= HasReach;
    reach = cost | direction << 14 | ReachSetLast;
}

// Keeps one gate per exit. Flood calls it only for a jump that lowers the exit's pass cost, so the
// later gate replaces the earlier.
void PathMap::NoteJump(MapPoint exit, MapPoint from)
{
    for (std::pair<MapPoint, MapPoint>& jump : m_jumps)
        if (jump.first == exit) {
            jump.second = from;
            return;
        }
    m_jumps.emplace_back(exit, from);
}

bool PathMap::JumpedFrom(MapPoint exit, MapPoint& from) const
{
    for (const std::pair<MapPoint, MapPoint>& jump : m_jumps)
        if (jump.first == exit) {
            from = jump.second;
            return true;
        }
    return false;
}

void PathMap::Flood(MapPoint start, uint32_t strength, int32_t pathfindingPercent, int32_t playerId, int32_t budget,
                    ReachedListing listing)
{
    ++m_floods;
    // Noted before the budget is clamped, so a replay passes exactly the same arguments.
    if (m_recorded != nullptr)
        m_recorded->push_back(FloodRequest{start, strength, pathfindingPercent, playerId, budget, listing});
    Prepare(start, strength, pathfindingPercent, playerId);
    m_listing = listing == ReachedListing::Listed;
    if (!Contains(start))
        return;
    // The limit of 10000 stays below PathCostUnset (16383), so a real cost can never read as
    // unset.
    budget = std::clamp(budget, 0, PathBudgetLimit);
    const World* world = Services().world;
    const std::vector<VisitableConstruction*>* gates = world ? &world->TravelGates() : nullptr;

    // The open list as one stack per cost: the cheapest entry first and, among equal costs, the one put
    // in last, which is the order of a list sorted by -cost that takes its last entry. Every stack is
    // empty again when the flood ends, which is as soon as nothing is open.
    std::vector<std::vector<uint32_t>>& buckets = m_buckets;
    // Cost 300 goes on stack 300 % 256 = 44, which is clear of cost 44 by then because open costs
    // span fewer than 256 values.
    const auto push = [&buckets](int32_t cost, MapPoint cell) {
        buckets[static_cast<size_t>(cost % OpenCosts)].push_back(PackCellWord(cell));
    };
    // The rule must be worked out before the cost is set to 0, since WorkOutRule writes the whole
    // record and would make the start unreached again. Its direction stays PathNoDirection.
    RuleAt(start.x, start.y);
    CurrentRecord(start.x, start.y) &= ~PassCostBits;
    if (m_listing)
        m_reached.push_back(start);
    push(0, start);
    size_t open = 1;
    // Nothing above the budget is pushed, so every entry is taken off before the loop can end by
    // the budget.
    for (int32_t h = 0; h <= budget && open > 0; ++h) {
        std::vector<uint32_t>& bucket = buckets[static_cast<size_t>(h % OpenCosts)];
        while (!bucket.empty()) {
            // A cell whose cost fell after it was pushed has an older, dearer entry too. That one
            // needs no removal: its moves fail the strict pass cost comparison against what the
            // cheaper entry already set.
            const MapPoint q = UnpackCellWord(bucket.back());
            bucket.pop_back();
            --open;
            const uint32_t here = RuleAt(q.x, q.y);
            const int32_t link = EntryKindOf(here) == EntryGate ? GateLinkOf(q.x, q.y) : -1;
            if (link >= 0 && gates && static_cast<size_t>(link) < gates->size()) {
                const MapPoint exit = (*gates)[static_cast<size_t>(link)]->Position();
                const int32_t o = h + 5;
                // The jump asks neither the exit's entry cost nor its sides; LinkGate and
                // PrepareHeroOnGate have already judged a hero standing there.
                if (Contains(exit) && o <= budget && static_cast<uint32_t>(o) < PassCostOf(RuleAt(exit.x, exit.y))) {
                    // Both costs are set, so BuildPath finds the jump whether it reads the exit by
                    // its reach cost or its pass cost.
                    SetPass(exit, static_cast<uint32_t>(o), PathGateDirection);
                    SetReach(exit, static_cast<uint32_t>(o), PathGateDirection);
                    NoteJump(exit, q);
                    push(o, exit);
                    ++open;
                }
            }
            const uint8_t exits = EntryMask(here);
            for (int i = 0; i < 8; ++i) {
                if (!(exits & (1u << i)))
                    continue;
                const MapPoint n{q.x + PathDirections[i].dx, q.y + PathDirections[i].dy};
                if (!Contains(n))
                    continue;
                const uint32_t there = RuleAt(n.x, n.y);
                // Both cells must allow the move. Going left (7) onto a castle asks for its side
                // 3, which mask 40 holds; going to the upper left (0) asks for side 4, which 40
                // lacks and a construction's 56 has.
                if (CostOf(there) < 0 || !(EntryMask(there) & (1u << ReversePathDirection(i))))
                    continue;
                const bool straight = (i & 1) != 0;
                const uint32_t back = static_cast<uint32_t>((i + 4) & 7);
                const uint8_t kind = StopKind(there);
                const int32_t extra = kind == 0 ? 0 : (straight ? 5 : 7);
                if (kind != 0) {
                    // Stepping onto an object costs 5 straight or 7 diagonally whatever the
                    // ground. From cost 10 straight onto an item on ground 6, the reach cost is 15
                    // and the pass cost 10 + 6 + 5 = 21; diagonally they are 17 and 10 + 9 + 7 =
                    // 26.
                    const int32_t v = h + (straight ? 5 : 7);
                    if (v <= budget && static_cast<uint32_t>(v) < ReachCostOf(n, there))
                        SetReach(n, static_cast<uint32_t>(v), back);
                }
                // An own hero's cell gets a reach cost but no pass cost and is never pushed, so
                // nothing spreads from it.
                if (kind == PathStopOwnHero)
                    continue;
                int32_t w = CostOf(there);
                if (!straight)
                    w += w / 2;
                const int32_t u = h + w + extra;
                // The copy read before SetReach still serves, because SetReach leaves the pass
                // cost in the record alone.
                if (u <= budget && static_cast<uint32_t>(u) < PassCostOf(there)) {
                    SetPass(n, static_cast<uint32_t>(u), back);
                    push(u, n);
                    ++open;
                }
            }
        }
    }
}

MapPoint PathMap::BuildPath(MapPoint target, Path& path) const
{
    const MapPoint start{path.origin.x, path.origin.y};
    path.steps.clear();
    if (!Contains(target) || !Contains(start) || target == start)
        return start;

    struct Back {
        MapPoint cell;
        int32_t cost;
        bool viaGate;
    };
    std::vector<Back> walk;  // from the target back toward the start
    // Gives the cell a move came from, or false when there is none. The gate direction is 8, so it
    // has to be tested before the check that rejects 8 and above.
    const auto previous = [this](MapPoint cell, uint32_t direction, MapPoint& out) {
        if (direction == PathGateDirection)
            return JumpedFrom(cell, out);
        if (direction >= 8)
            return false;
        out = {cell.x + PathDirections[direction].dx, cell.y + PathDirections[direction].dy};
        return Contains(out);
    };
    const auto stepCost = [](uint32_t to, uint32_t from) { return static_cast<int32_t>(to > from ? to - from : 0); };

    MapPoint cell = target;
    // Only the last move onto an object uses the reach cost; from the cell before it the walk goes
    // on over pass costs, as the hero had to pass those cells.
    if (StopKindAt(target) != PathStopNone) {
        if (ReachCost(target) == PathCostUnset)
            return start;
        const uint32_t direction = BackOf(target, 4);
        MapPoint from;
        if (!previous(target, direction, from))
            return start;
        walk.push_back({target, stepCost(ReachCost(target), PassCost(from)), direction == PathGateDirection});
        cell = from;
    } else if (PassCost(target) == PathCostUnset) {
        return start;
    }
    // A walk that has not met the start after as many moves as the map has cells follows a loop.
    const int64_t limit = int64_t{Width()} * Height();
    for (int64_t moves = 0; cell != start; ++moves) {
        if (moves >= limit)
            return start;
        const uint32_t direction = BackOf(cell, 0);
        MapPoint from;
        // Steps are written only after the walk has met the start, so giving up here leaves the
        // path empty.
        if (!previous(cell, direction, from))
            return start;
        walk.push_back({cell, stepCost(PassCost(cell), PassCost(from)), direction == PathGateDirection});
        cell = from;
    }
    if (walk.empty() || walk.back().viaGate)
        return start;  // the first move is the jump of the gate the hero stands on

    MapPoint stopAt = start;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        // The path ends on the gate before the jump. For start, gate B, exit C and target D, the
        // walk holds D, C and B, and the path gets B alone.
        if (it->viaGate)
            return stopAt;
        path.steps.push_back(PathStep{it->cell.x, it->cell.y, it->cost, StepKind::Move});
        stopAt = it->cell;
        // An object on the way ends the path even if the target lies beyond it, so the caller must
        // compare the returned cell with its target.
        if (StopKindAt(it->cell) != PathStopNone)
            return stopAt;
    }
    return target;
}
