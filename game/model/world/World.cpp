/*
 * Builds, changes and tears down the state of the scenario being played. The lists and the players
 * own the objects, while the object grid and the item tiles refer to them without owning them, so
 * adding an object updates both sides and taking an item, guard or hero off the map clears its
 * cell too. The grids come first, since players are made to the map's size and objects are marked
 * on its cells. A hero covers the construction it stands on and gives the cell back when it
 * leaves. Losing a hero can end in the removal of its player, whose castles and captured
 * constructions then become unowned.
 */
#include "game/model/world/World.h"

#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/ArtifactSet.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapGuardSlots.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/CellRuns.h"
#include "game/model/world/OwnedList.h"
#include "game/model/world/Passability.h"

#include <algorithm>
#include <new>

namespace {

// PlaceHero looks for this type among a hero's artifacts; a hero carrying it changes the fog of
// the players of other colours around its cell.
inline constexpr uint32_t HidingArtifactType = 4;
inline constexpr int HidingRadius = 2;

}  // namespace

// Changes the cell word alone: the passability laid from the old word stays as it was.
bool CellMap::SetCell(int32_t x, int32_t y, uint32_t value)
{
    if (!m_cells.Contains(x, y))
        return false;
    m_cells.At(x, y) = value;
    return true;
}

World::World() = default;

World::~World()
{
    // Left to themselves the members would be destroyed in reverse order of declaration, with the
    // players after the constructions their heroes may stand on; Clear takes the players first.
    Clear();
}

bool World::AllocateGrids(int32_t width, int32_t height, uint32_t* lent, Grid<uint32_t>::Lender* lender)
{
    // Clearing before anything is allocated means that a failure further down leaves an empty map,
    // not the old one.
    Clear();
    m_itemTiles.Init(width, height);
    // Every cell is written next, by the read or the fill.
    const bool cells = lent && lender ? m_cells.Borrow(width, height, lent, *lender) : m_cells.InitWhole(width, height);
    if (!cells)
        return false;
    // Either grid may be the one that failed, so all three are freed. The map takes its size from
    // the cell grid, and keeping that one would show a map with no object or passability grid
    // behind it.
    if (!m_objects.Init(width, height) || !m_passability.Init(width, height)) {
        m_cells.Free();
        m_objects.Free();
        m_passability.Free();
        return false;
    }
    return true;
}

bool World::Reset(int32_t width, int32_t height)
{
    if (!AllocateGrids(width, height))
        return false;
    // By the layout given for CellMap, a zero word is water at all four corners with avatar index
    // 0 in its high half; "nothing" there would be 0xFFFF.
    m_cells.Fill(0);
    m_passability.Fill(0);
    return true;
}

bool World::ResetWithCells(int32_t width, int32_t height, const uint8_t* bytes, uint32_t avatarCount,
                           uint32_t pathElementCount, std::vector<uint32_t>* decorated)
{
    // Null bytes are refused before AllocateGrids runs, so in that one case the present map is
    // left standing.
    if (!bytes || !AllocateGrids(width, height))
        return false;
    return LayCells(bytes, avatarCount, pathElementCount, decorated);
}

bool World::ResetWithLentCells(int32_t width, int32_t height, uint32_t* cells, Grid<uint32_t>::Lender& lender,
                               uint32_t avatarCount, uint32_t pathElementCount, std::vector<uint32_t>* decorated)
{
    if (!cells || !AllocateGrids(width, height, cells, &lender))
        return false;
    // The null source says that the words already lie in the cell grid, so they are checked there
    // and not copied.
    return LayCells(nullptr, avatarCount, pathElementCount, decorated);
}

// One pass copies (unless the cells lie in place already) and checks every cell and lays its ground while
// the cells are at hand; a damaged cell leaves an empty map.
bool World::LayCells(const uint8_t* bytes, uint32_t avatarCount, uint32_t pathElementCount,
                     std::vector<uint32_t>* decorated)
{
    const size_t count = static_cast<size_t>(m_cells.CellCount());
    // One word for each run, rounded up so that a short last run has its own: one cell more than a
    // whole run makes two words.
    if (decorated)
        decorated->assign((count + PassabilityRun - 1) / PassabilityRun, 0);
    if (!ReadCellRuns(bytes, count, m_cells.Cells(), m_passability.Cells(), decorated ? decorated->data() : nullptr,
                      avatarCount, pathElementCount)) {
        // The caller's words go as well, so that none from a half-read map can be stamped later.
        if (decorated)
            decorated->clear();
        Clear();
        return false;
    }
    return true;
}

void World::Clear()
{
    // The players go first, so that no hero outlives the constructions it may be standing on.
    m_currentPlayer = nullptr;
    m_activeHuman = nullptr;
    m_players.clear();
    m_vanquished.clear();
    m_visitables.clear();
    m_unownedOwnables.clear();
    m_unownedCastles.clear();
    m_items.clear();
    m_guards.clear();
    m_itemTiles.Clear();
    m_events.clear();
    // These are plain pointers to constructions, so they must go along with the lists that own
    // them.
    m_travelGates.clear();
    m_cells.Free();
    m_objects.Free();
    m_passability.Free();
}

Player* World::CreatePlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t kind)
{
    // FindPlayer goes by colour and stops at the first match, so a second player of the same
    // colour could never be found.
    if (colour < 0 || colour > 5 || FindPlayer(colour))
        return nullptr;
    std::unique_ptr<Player> player;
    if (kind == Player::KindHuman) {
        player.reset(new (std::nothrow) Player(typeByte, colour, faction, Width(), Height()));
    } else if (kind == Player::KindComputer) {
        if (ComputerPlayers* computers = Services().computers)
            player = computers->Create(typeByte, colour, faction, Width(), Height());
    }
    if (!player)
        return nullptr;
    // Taken from the difficulty as it stands now. SetDifficulty changes only the World's own
    // number and does not reach players already made, so the difficulty should be set before them.
    player->Fog().SetFogMode(FogMode());
    m_players.push_back(std::move(player));
    return m_players.back().get();
}

Player* World::FindPlayer(int32_t colour) const
{
    for (const auto& player : m_players)
        if (player->Colour() == colour)
            return player.get();
    return nullptr;
}

// Compares addresses without following the pointer, so null simply gives -1; AddHero and
// RemovePlayer use this to turn away a player that is not in the list.
int World::PlayerIndex(const Player* player) const
{
    for (size_t i = 0; i < m_players.size(); ++i)
        if (m_players[i].get() == player)
            return static_cast<int>(i);
    return -1;
}

MapEntity* World::ObjectAt(int32_t x, int32_t y) const
{
    return m_objects.At(x, y);
}

MapEvent* World::FindMapEventAt(MapPoint cell, int32_t colour) const
{
    for (const auto& event : m_events) {
        if (!(event->Position() == cell))
            continue;
        // Colour 3 tests the bit of value 8, so a mask of 10 matches and a mask of 5 does not. The
        // range is checked first because shifting a 32-bit value by 32 or more, or by a negative
        // count, is undefined.
        if (colour < 0 || colour >= 32 || (event->PlayerMask() & (1u << colour)) == 0)
            return nullptr;
        return event.get();
    }
    return nullptr;
}

// Null empties the cell. Whatever it held is overwritten without a trace, so a caller that covers
// something must note it first, as PlaceHero does.
void World::SetObject(MapPoint cell, MapEntity* entity)
{
    m_objects.Set(cell.x, cell.y, entity);
}

void World::MarkFootprint(MapConstruction& construction)
{
    const MapPoint position = construction.Position();
    const int count = construction.FootprintCount();
    for (int i = 0; i < count; ++i) {
        int32_t dx = 0;
        int32_t dy = 0;
        construction.FootprintCell(i, dx, dy);
        // Wide sums: a position near the i32 limits must not wrap onto the map.
        const int64_t x = int64_t{position.x} + dx;
        const int64_t y = int64_t{position.y} + dy;
        // With x at 2147483647 and dx at 1 the wide sum is 2147483648, beyond the width, and the
        // cell is skipped. Cells of a footprint that hang over the edge are dropped one by one and
        // the rest are still marked.
        if (x >= 0 && y >= 0 && x < Width() && y < Height())
            m_objects.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), &construction);
    }
}

void World::AddConstruction(std::unique_ptr<VisitableConstruction> construction)
{
    if (!construction)
        return;
    MarkFootprint(*construction);
    m_visitables.push_back(std::move(construction));
}

void World::AddOwnableConstruction(std::unique_ptr<OwnableConstruction> construction, bool recompute)
{
    if (!construction)
        return;
    // Moving the pointer empties it but leaves the object at its address, so this reference still
    // serves to mark the footprint afterwards.
    OwnableConstruction& added = *construction;
    Player* owner = construction->Owner() == NoOwner ? nullptr : FindPlayer(construction->Owner());
    if (owner) {
        owner->AddOwnedObject(std::move(construction), recompute);
    } else {
        // An owner colour that names no player (a damaged map) is taken as no owner.
        if (construction->Owner() != NoOwner)
            construction->SetOwner(NoOwner);
        m_unownedOwnables.push_back(std::move(construction));
    }
    MarkFootprint(added);
}

void World::AddCastle(std::unique_ptr<Castle> castle, bool recompute)
{
    if (!castle)
        return;
    Castle& added = *castle;
    Player* owner = castle->Owner() == NoOwner ? nullptr : FindPlayer(castle->Owner());
    if (owner) {
        owner->AddCastle(std::move(castle), recompute);
    } else {
        // As with the other constructions, a castle in the unowned list must carry NoOwner, so
        // that its own field and the list agree.
        if (castle->Owner() != NoOwner)
            castle->SetOwner(NoOwner);
        m_unownedCastles.push_back(std::move(castle));
    }
    MarkFootprint(added);
}

void World::AddMapItem(std::unique_ptr<MapItem> item)
{
    if (!item)
        return;
    // The grid and the item tiles are filled while the pointer still holds the item; after the
    // move into the list it is null. RemoveMapItem undoes all three.
    SetObject(item->Position(), item.get());
    m_itemTiles.Add(*item);
    m_items.push_back(std::move(item));
}

void World::AddGuard(std::unique_ptr<MapGuard> guard)
{
    if (!guard)
        return;
    SetObject(guard->Position(), guard.get());
    m_itemTiles.Add(*guard);
    m_guards.push_back(std::move(guard));
}

void World::ReserveGuards(size_t more, size_t perTile)
{
    // reserve takes a total, not an increase: with 200 guards standing and 3000 to come it is
    // asked for 3200.
    m_guards.reserve(m_guards.size() + more);
    ExpectManyMapGuards(more);
    m_objects.ReserveObjects(more);
    m_itemTiles.ReserveEach(perTile);
}

void World::AddMapEvent(std::unique_ptr<MapEvent> event)
{
    if (event)
        m_events.push_back(std::move(event));
}

bool World::AddHero(std::unique_ptr<Hero>& hero, Player& player, MapPoint cell, uint8_t placement, bool recompute)
{
    // Every check comes before the hero is moved from, which is what leaves it with the caller on
    // failure.
    if (!hero || !Contains(cell.x, cell.y) || PlayerIndex(&player) < 0)
        return false;
    Hero& placed = *hero;
    // The hero is given its player before PlaceHero runs, since that reads the owner's colour to
    // decide whose fog to leave alone.
    placed.PlaceOnMap(&player, cell, placement);
    player.AddHero(std::move(hero), recompute);
    PlaceHero(placed, cell);
    return true;
}

bool World::PlaceHero(Hero& hero, MapPoint cell)
{
    if (!Contains(cell.x, cell.y))
        return false;
    // Read before SetObject overwrites the cell. An empty cell resets the hero's note, so that
    // leaving it later does not bring back a construction from an earlier stop.
    MapEntity* present = ObjectAt(cell.x, cell.y);
    if (!present)
        hero.SetObjectUnder(nullptr);
    else if (present->IsConstruction())
        hero.SetObjectUnder(static_cast<MapConstruction*>(present));
    hero.SetPosition(cell);
    SetObject(cell, &hero);
    // Runs at every placement, so a hero moving cell by cell applies it anew at each one; the
    // owner's own fog is passed over.
    if (hero.Artifacts().HasArtifactType(HidingArtifactType)) {
        const int32_t ownColour = hero.OwnerColour();
        for (const auto& player : m_players)
            if (player->Colour() != ownColour)
                player->Fog().ApplySpans(cell.x, cell.y, HidingRadius, true);
    }
    return true;
}

bool World::MoveHero(MapPoint from, MapPoint to)
{
    // Checked before the hero is lifted from its old cell, so a refused move leaves it standing
    // there.
    if (!Contains(to.x, to.y))
        return false;
    Hero* hero = QueryAs<Hero>(ObjectAt(from.x, from.y));
    if (!hero)
        return false;
    // The old cell gets back what the hero covered before PlaceHero replaces that note. A hero
    // going from a castle's cell (4, 4) to (5, 4) first puts the castle back at (4, 4), then notes
    // what lies at (5, 4); the other way round the castle would be lost from its cell.
    SetObject(from, hero->ObjectUnder());
    return PlaceHero(*hero, to);
}

void World::RemoveMapItem(MapItem* item)
{
    if (!item)
        return;
    const MapPoint cell = item->Position();
    // The cell is emptied only if it still names this item; something placed over it since keeps
    // the cell.
    if (ObjectAt(cell.x, cell.y) == item)
        SetObject(cell, nullptr);
    // The released pointer keeps the item alive until the item tiles have dropped it, then deletes
    // it, so the caller's pointer is dead after this call.
    if (const std::unique_ptr<MapItem> released = ReleaseFromSerialOrder(m_items, item))
        m_itemTiles.Remove(*released);
}

void World::RemoveGuard(MapGuard* guard)
{
    if (!guard)
        return;
    const MapPoint cell = guard->Position();
    if (ObjectAt(cell.x, cell.y) == guard)
        SetObject(cell, nullptr);
    if (const std::unique_ptr<MapGuard> released = ReleaseFromSerialOrder(m_guards, guard))
        m_itemTiles.Remove(*released);
}

void World::RemoveMapEvent(MapEvent* event)
{
    // The owner handed back is dropped on the spot, which deletes the event; there is no grid cell
    // to clear.
    if (event)
        ReleaseFrom(m_events, event);
}

void World::RemoveHero(Hero* hero, bool newArmy)
{
    if (!hero)
        return;
    Player* owner = hero->Owner();
    const MapPoint cell = hero->Position();
    if (ObjectAt(cell.x, cell.y) == hero)
        SetObject(cell, hero->ObjectUnder());
    // A hero without an owner, or one its owner does not hold, stops here with only its cell given
    // back.
    std::unique_ptr<Hero> removed = owner ? owner->RemoveHero(hero) : nullptr;
    if (!removed)
        return;
    // Told during a computer player's turn only, and before ReturnToPool, while the hero is still
    // as it was when it fell.
    if (m_currentPlayer && m_currentPlayer->Kind() == Player::KindComputer)
        Installed<ComputerHeroHooks>().OnHeroVanquished(*m_currentPlayer, *removed);
    removed->ReturnToPool(newArmy);
    if (GameObjectDatabase* database = Services().database)
        database->heroPool.Add(std::move(removed));
    // The current player first, then every other kingdom: none may keep the hero among the objects it
    // sees once it has left the map (its owner's fog was recomputed as it left the list).
    if (m_currentPlayer)
        m_currentPlayer->UpdateVisibleObjects();
    for (size_t i = 0; i < m_players.size(); ++i)
        if (m_players[i].get() != m_currentPlayer && m_players[i].get() != owner)
            m_players[i]->UpdateVisibleObjects();
    // The owner cannot be null here, since the hero was released through it. Captured
    // constructions do not keep a player in the game, but a single castle does, even without
    // heroes.
    if (owner->HeroCount() == 0 && owner->CastleCount() == 0)
        RemovePlayer(owner);
}

void World::RemovePlayer(Player* player)
{
    // Also answers a repeated call: a player already taken out of the list is not found again.
    const int index = PlayerIndex(player);
    if (index < 0)
        return;
    // Each removal shortens the list, so index 0 is the next one every time. The footprints stay
    // on the object grid, as the constructions only change hands.
    while (player->OwnedCount() > 0) {
        std::unique_ptr<OwnableConstruction> owned = player->RemoveOwnedObject(player->OwnedAt(0));
        owned->SetOwner(NoOwner);
        m_unownedOwnables.push_back(std::move(owned));
    }
    while (player->CastleCount() > 0) {
        std::unique_ptr<Castle> castle = player->RemoveCastle(player->CastleAt(0));
        castle->SetOwner(NoOwner);
        m_unownedCastles.push_back(std::move(castle));
    }
    // Both are noted now because the calls below can change who is current and who is active.
    const bool wasActive = player == m_activeHuman;
    const bool wasCurrent = player == m_currentPlayer;
    Installed<ModelGame>().ShowVanquished(player->Colour());
    Player* otherHuman = nullptr;
    if (wasActive) {
        for (const auto& candidate : m_players)
            if (candidate.get() != player && candidate->Kind() == Player::KindHuman) {
                otherHuman = candidate.get();
                break;
            }
        if (!otherHuman) {
            // The game ends at the next tick; the player stays until then.
            Installed<ModelGame>().OnDefeat(true);
            return;
        }
        Installed<ModelGame>().OnDefeat(false);
    }
    // The player is still in the list, so a count of 2 means one opponent is left: with two
    // players the game is won, with three it goes on.
    if (m_players.size() <= 2)
        Installed<ModelGame>().OnVictory();
    // The turn passes on while the player still has its place in the list.
    if (wasCurrent)
        NextPlayer();
    // Skipped if the turn change has already made someone else active. The other human is not null
    // here, as its absence returned above.
    if (wasActive && m_activeHuman == player)
        SetActiveHuman(otherHuman, false);
    // A player removed while heroes remain (only a caller that skipped the rule can do that) must not
    // leave them in the object grid: they leave the map as a defeated hero does.
    while (player->HeroCount() > 0) {
        // Done step by step and not through RemoveHero, which would call RemovePlayer again as the
        // last hero went, the castles being gone already.
        Hero* hero = player->HeroAt(0);
        const MapPoint cell = hero->Position();
        if (ObjectAt(cell.x, cell.y) == hero)
            SetObject(cell, hero->ObjectUnder());
        std::unique_ptr<Hero> removed = player->RemoveHero(hero);
        removed->ReturnToPool(false);
        if (GameObjectDatabase* database = Services().database)
            database->heroPool.Add(std::move(removed));
    }
    // Its tavern hero goes back to the pool of this game now, not whenever the object is freed.
    player->PickTavernHero(nullptr);
    // Nothing may keep pointing at the player once it is gone.
    if (m_activeHuman == player)
        m_activeHuman = otherHuman;
    if (m_currentPlayer == player)
        m_currentPlayer = nullptr;
    // Out of the turn order now; freed at the next tick, after whatever call of its own is running.
    if (std::unique_ptr<Player> removed = ReleaseFrom(m_players, player))
        m_vanquished.push_back(std::move(removed));
}

// The footprint stays on the object grid, so the caller must keep the castle alive, normally by
// handing it to its new owner.
std::unique_ptr<Castle> World::ReleaseUnownedCastle(Castle* castle)
{
    return ReleaseFrom(m_unownedCastles, castle);
}

// As with a castle, the cells go on pointing at the construction, and dropping the result would
// delete it under them.
std::unique_ptr<OwnableConstruction> World::ReleaseUnownedOwnable(OwnableConstruction* construction)
{
    return ReleaseFrom(m_unownedOwnables, construction);
}
