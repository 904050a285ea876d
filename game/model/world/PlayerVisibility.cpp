#include "game/model/world/PlayerVisibility.h"

#include "game/model/castles/Castle.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

std::unique_ptr<Hero> Player::TakeTavernHero()
{
    return std::move(m_tavernHero);
}

namespace {

int64_t PathfindingPercentOf(const Player& player)
{
    const Hero* current = player.CurrentHero();
    return current ? current->PathfindingPercent() : 0;
}

// The costs of the cells in the rectangle (within the map; costs sized to it), lowered for a hero of the
// pathfinding percentage.
// Cells beyond the fog's explored columns are written only when they are not known to be "never
// explored" already, as every cell of a row outside the grid's stored band is. A row with a cell explored
// is taken into the band with the rows beside it, which a search stepping from its cells reads.
void FillPassCells(const World& world, const Player& player, PassGrid& costs, const MapCellRect& cells, int64_t percent,
                   bool clearBeyondExplored)
{
    const int32_t width = world.Width();
    const int32_t height = world.Height();
    const int64_t dirt = TerrainKinds[DirtTerrain].stepCost;
    const bool human = player.Kind() == Player::KindHuman;
    const FogMap& fog = player.Fog();
    const bool covered = fog.Covers(width, height);
    const size_t pointRow = static_cast<size_t>(fog.Points().Width());
    constexpr uint8_t U = FogMap::Unexplored;
    const CharGrid& passability = world.Passability();
    const bool sized = passability.Width() == width && passability.Height() == height;
    constexpr int32_t Block = 64;
    if (cells.left > cells.right)
        return;
    // Without the fog's explored columns any row may hold an explored cell.
    if (!covered)
        costs.StoreRows(cells.top - 1, cells.bottom + 1);
    for (int32_t y = cells.top; y <= cells.bottom; ++y) {
        const uint8_t* top = covered ? fog.TopCorners(y) : nullptr;
        const int8_t* row = sized ? &passability.At(0, y) : nullptr;
        int32_t left = cells.left;
        int32_t right = cells.right;
        if (covered) {
            // Beyond the columns ever explored the row is unexplored, and is not read.
            const FogMap::PointColumns explored = fog.ExploredCells(y);
            left = std::max(left, explored.first);
            right = std::min(right, explored.last);
            if (left > right) {
                if (!clearBeyondExplored && costs.RowStored(y))
                    std::memset(costs.Row(y) + cells.left, PassUnexplored,
                                static_cast<size_t>(cells.right - cells.left + 1));
                continue;
            }
            costs.StoreRows(y - 1, y + 1);
        }
        uint8_t* out = costs.Row(y);
        if (covered && !clearBeyondExplored) {
            std::memset(out + cells.left, PassUnexplored, static_cast<size_t>(left - cells.left));
            std::memset(out + right + 1, PassUnexplored, static_cast<size_t>(cells.right - right));
        }
        for (int32_t x = left; x <= right; ++x) {
            // A block whose corners are all unexplored is unexplored whatever lies there.
            if (covered && (x - left) % Block == 0) {
                const int32_t count = std::min(Block, right - x + 1);
                uint8_t seen = 0;
                for (int32_t i = 0; i <= count; ++i)
                    seen |= static_cast<uint8_t>(top[x + i] | top[x + i + pointRow]);
                if (seen == U) {
                    std::memset(out + x, PassUnexplored, static_cast<size_t>(count));
                    x += count - 1;
                    continue;
                }
            }
            uint8_t v = static_cast<uint8_t>(sized ? row[x] : passability.Get(x, y, -1));
            const bool unexplored = covered
                ? top[x] == U && top[x + 1] == U && top[x + pointRow] == U && top[x + 1 + pointRow] == U
                : fog.IsCellUnexplored(x, y);
            if (unexplored) {
                v = PassUnexplored;
            } else if (const MapEntity* object = world.ObjectAt(x, y); object && object->Position() == MapPoint{x, y}) {
                if (!(object->IsMovable() && human && fog.IsCellHidden(x, y)))
                    v = PassObjectAnchor;
            }
            // Compared as signed bytes: 254 and 255 are below every cost and never lowered.
            const int64_t cost = static_cast<int8_t>(v);
            if (percent != 0 && cost > dirt)
                v = static_cast<uint8_t>(std::clamp<int64_t>(cost - percent * (cost - dirt) / 100, 0, 127));
            out[x] = v;
        }
    }
}

bool SizePassMap(const World& world, PassGrid& costs)
{
    if (costs.Width() == world.Width() && costs.Height() == world.Height())
        return true;
    return costs.Init(world.Width(), world.Height());
}

// Refills the cells whose inputs changed since the last fill: the ground or object (the World's map
// changes) and the unexplored corners (the fog's). Everything when the hero's pathfinding percentage
// changed and the costs are read, when a change is no longer known, when the changes cover much of the
// map, or for a human (whose movable objects' costs follow the fog's dimming too). The refill log names
// the cells whose inputs changed, or everything when those are not known.
bool RefillPassMap(const World& world, Player& player, PassMapUse use)
{
    PassGrid& costs = player.PassMap();
    Player::PassMapSource& source = player.PassMapFilledFrom();
    const bool sized = costs.Width() == world.Width() && costs.Height() == world.Height();
    const int64_t percent = PathfindingPercentOf(player);
    const MapChangeLog& mapChanges = world.MapChanges();
    const MapChangeLog& fogChanges = player.Fog().UnexploredChanges();
    const MapCellRect whole{0, 0, world.Width() - 1, world.Height() - 1};
    std::vector<MapCellRect> rects;
    bool all = !source.valid || !sized || player.Kind() == Player::KindHuman;
    if (!all) {
        uint64_t area = 0;
        auto add = [&](const MapCellRect& r) {
            const MapCellRect c{std::max(r.left, whole.left), std::max(r.top, whole.top),
                                std::min(r.right, whole.right), std::min(r.bottom, whole.bottom)};
            if (c.left > c.right || c.top > c.bottom)
                return;
            area += uint64_t(c.right - c.left + 1) * uint64_t(c.bottom - c.top + 1);
            rects.push_back(c);
        };
        all = !mapChanges.ForEachSince(source.mapChanges, add) || !fogChanges.ForEachSince(source.fogChanges, add) ||
            area > uint64_t(world.Width()) * uint64_t(world.Height()) / 2;
    }
    // Every fill writes "never explored" beyond the explored columns, which only widen until the fog is
    // reset: while it is not, those cells need not be written again.
    const uint64_t resets = player.Fog().ExploredResets();
    const bool clearBeyond = sized && source.clearBeyondExplored == resets;
    // Another hero's pathfinding lowers every cost, so every cell is filled again for it; but it makes no
    // cell unexplored or impassable, nor one such cell open, so only the changed cells are noted. Without
    // a whole fill, the changed cells are filled at the pathfinding the rest was filled for.
    const bool everyCell = all || (source.percent != percent && use == PassMapUse::Costs);
    const int64_t fillFor = everyCell ? percent : source.percent;
    source.valid = false;
    if (!SizePassMap(world, costs))
        return false;
    if (everyCell && world.Width() > 0 && world.Height() > 0)
        FillPassCells(world, player, costs, whole, fillFor, clearBeyond);
    if (all) {
        player.PassMapRefills().NoteAll();
    } else {
        for (const MapCellRect& r : rects) {
            if (!everyCell)
                FillPassCells(world, player, costs, r, fillFor, clearBeyond);
            player.PassMapRefills().Note(r);
        }
    }
    source.valid = true;
    source.mapChanges = mapChanges.Count();
    source.fogChanges = fogChanges.Count();
    source.percent = fillFor;
    if (everyCell)
        source.clearBeyondExplored = resets;
    else if (!clearBeyond)
        source.clearBeyondExplored = Player::PassMapSource::NotKnown;
    return true;
}

}  // namespace

bool FillPassMap(const World& world, const Player& player, PassGrid& costs)
{
    if (!SizePassMap(world, costs))
        return false;
    if (world.Width() > 0 && world.Height() > 0)
        FillPassCells(world, player, costs, {0, 0, world.Width() - 1, world.Height() - 1}, PathfindingPercentOf(player),
                      false);
    return true;
}

void BuildPassMap(Player& player, PassMapUse use)
{
    // A build for openness may have left the costs of another hero's pathfinding.
    const Player::PassMapSource& source = player.PassMapFilledFrom();
    const bool costsCurrent = source.valid && source.percent == PathfindingPercentOf(player);
    if (!player.PassMapDirty() && (use == PassMapUse::Openness || costsCurrent))
        return;
    const World* world = Services().world;
    if (!world)
        return;
    player.ClearPassMapDirty();
    if (!RefillPassMap(*world, player, use))
        player.MarkPassMapDirty();
}

Hero* RecruitTavernHero(Player& player, Castle& castle)
{
    World* world = Services().world;
    if (!world || !player.TavernHero())
        return nullptr;
    std::unique_ptr<Hero> hero = player.TakeTavernHero();
    Hero* recruited = hero.get();
    const ResourceSet cost = recruited->Template().recruitCost;
    if (!world->AddHero(hero, player, castle.Position(), castle.GateFacing(), true)) {
        player.PickTavernHero(std::move(hero));
        return nullptr;
    }
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        player.AddResource(kind, -cost[kind]);
    player.PickTavernHero(nullptr);
    player.SetCurrentHero(recruited);
    player.MarkPassMapDirty();
    return recruited;
}

int RevealedPuzzlePieces(const Player& player)
{
    const World* world = Services().world;
    const int64_t obelisks = world ? world->ObeliskCount() : 0;
    if (obelisks == 0)
        return 0;
    const uint16_t visits = player.ObelisksVisited() == PuzzleNotDrawn ? 0 : player.ObelisksVisited();
    return static_cast<int>(std::min<int64_t>(PuzzlePieceCount, int64_t{visits} * PuzzlePieceCount / obelisks));
}

int VisitObelisk(Player& player)
{
    const int before = RevealedPuzzlePieces(player);
    const uint16_t visits = player.ObelisksVisited() == PuzzleNotDrawn ? 0 : player.ObelisksVisited();
    // The count stops short of the value that marks an order never drawn.
    if (visits < PuzzleNotDrawn - 1)
        player.SetObelisksVisited(static_cast<uint16_t>(visits + 1));
    return RevealedPuzzlePieces(player) - before;
}

int PuzzlePieceOrder(const Player& player, int n)
{
    const int index = n & 0xFF;
    if (index >= PuzzlePieceCount)
        return -1;
    return player.PuzzleOrder()[static_cast<size_t>(index)];
}

namespace {

std::array<uint8_t, PuzzlePieceCount> DrawOrder(GameRandom& random)
{
    std::vector<uint8_t> pieces;
    for (int p = 0; p < PuzzlePieceCount; ++p)
        if (p != PuzzleCentrePiece)
            pieces.push_back(static_cast<uint8_t>(p));
    std::array<uint8_t, PuzzlePieceCount> order{};
    order[PuzzlePieceCount - 1] = PuzzleCentrePiece;
    for (int k = 0; k < PuzzlePieceCount - 1; ++k) {
        const int size = static_cast<int>(pieces.size());
        const int i = std::min(random.Random(size), size - 1);
        order[static_cast<size_t>(k)] = pieces[static_cast<size_t>(i)];
        pieces.erase(pieces.begin() + i);
    }
    return order;
}

bool IsPermutation(const std::array<uint8_t, PuzzlePieceCount>& order)
{
    std::array<bool, PuzzlePieceCount> seen{};
    for (uint8_t piece : order) {
        if (piece >= PuzzlePieceCount || seen[piece])
            return false;
        seen[piece] = true;
    }
    return true;
}

}  // namespace

void DrawPuzzleOrder(Player& player, GameRandom& random)
{
    player.PuzzleOrder() = DrawOrder(random);
    player.SetObelisksVisited(0);
}

namespace {

// The fields of a player's block before the fog's bytes, which FogMap writes and reads itself. A map
// stores no order but asks for one to be drawn.
struct PlayerMapRecord {
    uint16_t visits = 0;
    std::array<uint8_t, PuzzlePieceCount> order{};
    uint32_t fogSize = 0;
};

template <typename Archive>
void TransferPlayerMap(Archive& a, RecordRef<Archive, PlayerMapRecord> record)
{
    a.template As<uint16_t>(record.visits);
    if (record.visits != PuzzleNotDrawn) {
        for (auto& piece : record.order)
            a.template As<uint8_t>(piece);
        if constexpr (Archive::Reading)
            a.Require(IsPermutation(record.order));
    }
    a.template As<uint32_t>(record.fogSize);
}

}  // namespace

bool SavePlayerMapState(const Player& player, MemoryStream& stream)
{
    PlayerMapRecord record;
    record.visits = player.ObelisksVisited() == PuzzleNotDrawn ? 0 : player.ObelisksVisited();
    record.order = player.PuzzleOrder();
    record.fogSize = static_cast<uint32_t>(player.Fog().Points().CellCount());
    RecordWriter w(stream);
    TransferPlayerMap(w, record);
    player.Fog().Save(stream);
    return RecordDone(w) && stream.Ok();
}

bool LoadPlayerMapState(Player& player, MemoryStream& stream, GameRandom& random)
{
    PlayerMapRecord record;
    if (!ReadRecord(stream, record, [](auto& a, auto& fields) { TransferPlayerMap(a, fields); }))
        return false;
    const bool draw = record.visits == PuzzleNotDrawn;
    const uint32_t fogSize = record.fogSize;
    if (fogSize != 0) {
        // A fog of another map's size cannot be laid over this one.
        if (fogSize != static_cast<uint64_t>(player.Fog().Points().CellCount()) || !player.Fog().Load(stream)) {
            stream.MarkFailed();
            return false;
        }
    } else if (player.Fog().Unwritten()) {
        // No fog in the state, and the player's was left for it to write: nothing is explored yet.
        player.Fog().MarkAllUnexplored();
    }
    if (draw) {
        DrawPuzzleOrder(player, random);
    } else {
        player.PuzzleOrder() = record.order;
        player.SetObelisksVisited(record.visits);
    }
    player.MarkPassMapDirty();
    return true;
}
