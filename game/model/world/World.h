#pragma once

// The state of the scenario being played: the cells, the grid of map objects, the passability grid, the
// players, the map objects no player holds, the day, the random seed, the week's news, the current and
// the active human player, the scenario's texts and settings, and the hidden ultimate artifact.
//
// Every lookup and every write of a grid is checked against the map: a cell outside it (whatever a caller
// or a file passes, negative coordinates included) is never read or written. The World owns every object
// in its lists; a Player owns its heroes, castles and captured constructions.

#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/ObjectGrid.h"
#include "game/model/world/ObjectTiles.h"
#include "game/model/world/TimedEvent.h"
#include "game/model/world/WeekInfo.h"
#include "vuvoz/base/Grid.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class Castle;
class FileStream;
class Hero;
class MapEvent;
class MapGuard;
class MapItem;
class MemoryStream;
class OwnableConstruction;
class Player;
class VisitableConstruction;
struct ScenarioInfo;

// The cell array every map has: width x height 32-bit cells, row-major. Low half: four 4-bit terrain
// kinds, one per corner (0 water); high half: 0xFFFF nothing, 0xFF00-0xFFFE a road or river, else a
// decoration's avatar index.
class CellMap {
public:
    virtual ~CellMap() = default;
    int32_t Width() const { return m_cells.Width(); }
    int32_t Height() const { return m_cells.Height(); }
    bool Contains(int32_t x, int32_t y) const { return m_cells.Contains(x, y); }
    // 0 outside the map.
    uint32_t CellAt(int32_t x, int32_t y) const { return m_cells.Get(x, y, 0); }
    // False, with nothing written, outside the map.
    bool SetCell(int32_t x, int32_t y, uint32_t value);
    // Every cell, row-major (null when there is no map), for passes over the whole map.
    const uint32_t* Cells() const { return m_cells.Cells(); }

protected:
    Grid<uint32_t> m_cells;
};

// Everything a World holds besides its cells, in one record. A load reads into a new World and exchanges
// the record whole with the running one (World::Swap), so no piece of state can stay behind with the old
// game: World itself adds no member of its own (checked beside Swap).
class WorldState {
public:
    String name;
    String description;
    String thirdText;
    String author;
    MapPoint ultimateCell{0, 0};
    uint8_t ultimateSearchHalfSize = 0;
    uint8_t ultimateFound = 0;
    std::vector<TimedEvent> timedEvents;

protected:
    std::vector<std::unique_ptr<Player>> m_players;
    std::vector<std::unique_ptr<Player>> m_vanquished;  // freed at the next tick
    std::vector<std::unique_ptr<VisitableConstruction>> m_visitables;
    std::vector<std::unique_ptr<OwnableConstruction>> m_unownedOwnables;
    std::vector<std::unique_ptr<Castle>> m_unownedCastles;
    std::vector<std::unique_ptr<MapItem>> m_items;
    std::vector<std::unique_ptr<MapEvent>> m_events;
    std::vector<std::unique_ptr<MapGuard>> m_guards;
    int32_t m_day = 1;
    ObjectGrid m_objects;
    ObjectTiles m_itemTiles;  // m_items and m_guards by where they stand
    CharGrid m_passability;
    std::vector<VisitableConstruction*> m_travelGates;
    GameRandom m_random{1};
    WeekInfo m_weekNews;
    int32_t m_mapSizeClass = 0;
    int32_t m_gameMode = 1;
    int32_t m_difficulty = 0;
    uint16_t m_obeliskCount = 0;
    bool m_playersFogFollows = false;
    Player* m_currentPlayer = nullptr;
    Player* m_activeHuman = nullptr;
};

class World : public CellMap, public WorldState {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Set-up and teardown.
    // Clear, then cells (all 0), an empty object grid and a passability grid of the size. False (and an
    // empty map) for a size that is not positive, too large or cannot be allocated.
    bool Reset(int32_t width, int32_t height);
    // Reset with the cells read from `bytes`, width x height little-endian 32-bit words row-major as a map
    // or saved game lays them out, in place of zeros, and the passability grid holding each cell's ground
    // cost (LayGround) while the cells are at hand; `decorated`, when given, takes LayGround's word of
    // every run, for StampPassability. False, with an empty map, when Reset fails or a cell names a
    // terrain kind past the table, an avatar at or past avatarCount or a road or river kind at or past
    // pathElementCount.
    bool ResetWithCells(int32_t width, int32_t height, const uint8_t* bytes, uint32_t avatarCount,
                        uint32_t pathElementCount, std::vector<uint32_t>* decorated = nullptr);
    // ResetWithCells for cells that already lie in host order at `cells` (aligned), in memory of `lender`'s:
    // the grid borrows them (see Grid::Borrow) rather than copying them, and they are checked and their
    // ground laid where they lie. False, with an empty map and nothing borrowed, as ResetWithCells.
    bool ResetWithLentCells(int32_t width, int32_t height, uint32_t* cells, Grid<uint32_t>::Lender& lender,
                            uint32_t avatarCount, uint32_t pathElementCount, std::vector<uint32_t>* decorated);
    // Frees the grids and deletes every object and player; texts, day, seed and week news stay.
    void Clear();
    // Kind 1 a human player, kind 2 a computer player (through the installed computer players); appended
    // to the players. Null for any other kind, a colour outside 0-5 or one already taken, or when no
    // computer player can be made.
    Player* CreatePlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t kind);

    // ---- Lookups.
    Player* FindPlayer(int32_t colour) const;
    MapEntity* ObjectAt(int32_t x, int32_t y) const;
    // No object on the cell (true outside the map), without reaching for the object itself.
    bool CellIsEmpty(int32_t x, int32_t y) const { return m_objects.IsEmpty(x, y); }
    // More objects were placed than the object grid can tell apart (see ObjectGrid): those past the
    // limit are in their lists but on no cell. A loader refuses such a map.
    bool ObjectGridOverflowed() const { return m_objects.Overflowed(); }
    // Up to `pages` more pages of the object grid, and the room its month of creatures takes, faulted in
    // ahead (see ObjectGrid::TouchAhead); false when nothing was left to touch.
    bool TouchAhead(uint32_t pages) { return m_objects.TouchAhead(pages); }
    // The cells whose object or passability changed, for what the players work out from them.
    const MapChangeLog& MapChanges() const { return m_objects.Changes(); }
    void NotePassabilityChanged() { m_objects.NoteAllChanged(); }
    // The first event on the cell, when its player mask has the colour's bit (colours of 32 and above, or
    // negative, match none); later events on the same cell are never considered.
    MapEvent* FindMapEventAt(MapPoint cell, int32_t colour) const;
    int PlayerCount() const { return static_cast<int>(m_players.size()); }
    Player* PlayerAt(int i) const { return m_players[static_cast<size_t>(i)].get(); }
    int PlayerIndex(const Player* player) const;

    // ---- Adding (each takes ownership).
    void AddConstruction(std::unique_ptr<VisitableConstruction> construction);
    // Owner -1 (or a colour no player has) joins the unowned list; else the owner's list.
    void AddOwnableConstruction(std::unique_ptr<OwnableConstruction> construction, bool recompute);
    void AddCastle(std::unique_ptr<Castle> castle, bool recompute);
    // Items and guards occupy their own cell.
    void AddMapItem(std::unique_ptr<MapItem> item);
    void AddGuard(std::unique_ptr<MapGuard> guard);
    // Room for `more` guards at once, at most `perTile` of them in any one block of the item tiles, for a
    // caller about to add thousands (the month of a creature).
    void ReserveGuards(size_t more, size_t perTile);
    // Events never enter the object grid.
    void AddMapEvent(std::unique_ptr<MapEvent> event);
    // Places the hero for the player. False, with the hero handed back through `hero`, when the cell is
    // outside the map or the player is not in this World.
    bool AddHero(std::unique_ptr<Hero>& hero, Player& player, MapPoint cell, uint8_t placement, bool recompute);

    // ---- Moving and removing.
    // False, with nothing changed, for a cell outside the map.
    bool PlaceHero(Hero& hero, MapPoint cell);
    // False, with nothing changed, when the from cell holds no hero or either cell is outside the map.
    bool MoveHero(MapPoint from, MapPoint to);
    void RemoveMapItem(MapItem* item);
    void RemoveGuard(MapGuard* guard);
    void RemoveMapEvent(MapEvent* event);
    // The hero leaves the map and goes back to the hero pool (deleted when there is no pool).
    void RemoveHero(Hero* hero, bool newArmy);
    // The vanquished player leaves the turn order at once; the object itself is freed at the next world
    // tick, since the call that vanquished it may be one of its own (a battle's end, a capture, its turn).
    void RemovePlayer(Player* player);

    // ---- The turn, the day, the week and the month (WorldCycle.cpp).
    // Starts play with the player of the colour (the first for -1 or a colour no player has). False, with
    // nothing started, when there are no players.
    bool Begin(int32_t colour, bool skipEvents);
    void Tick(int32_t elapsed);
    Player* NextPlayer();
    void SetActiveHuman(Player* player, bool underAttack);
    void NewDay();
    // Rolls the new week's news (and a new month's, every fourth week) from the game's generator, spawns
    // the wandering groups of a month of a creature, then runs the weekly updates of every player,
    // construction, wandering group and unowned castle with that news.
    void NewWeek();
    // New wandering groups of the creature on free passable cells, up to six tries per 16 x 16 block. No
    // more come once the saved game's body, measured as the month begins, would grow past the limit of
    // its packed block (savedBodyLimit, LzBlockMaxUnpackedSize unless a test says otherwise) less the
    // room kept for the rest of the game's growth (SavedBodyHeadroom).
    void SpawnMonthCreatures(CreatureId creature);
    void SpawnMonthCreatures(CreatureId creature, uint32_t savedBodyLimit);
    // The room left below a saved body's limit for what the heroes, the kingdoms and the constructions'
    // visitor lists still add once the month's groups stand: a sixty-fourth of the limit.
    static uint32_t SavedBodyHeadroom(uint32_t savedBodyLimit) { return savedBodyLimit / 64; }
    // The victory score: falls with the days played, more slowly on larger maps, and rises with the
    // difficulty; 0 once the days outweigh the map.
    int32_t Score() const;
    // Every timed event due today for the player, in map order: its amounts go to the player's stock
    // (never below 0) and a human reads its message.
    void ApplyTimedEvents(Player& player);

    // ---- State.
    GameRandom& Random() { return m_random; }
    uint32_t Seed() const { return m_random.Seed(); }
    void SetSeed(uint32_t seed) { m_random.SetSeed(seed); }
    int32_t Day() const { return m_day; }
    void SetDay(int32_t day) { m_day = day; }
    const WeekInfo& WeekNews() const { return m_weekNews; }
    void SetWeekNews(const WeekInfo& week) { m_weekNews = week; }
    Player* CurrentPlayer() const { return m_currentPlayer; }
    Player* ActiveHuman() const { return m_activeHuman; }
    int32_t GameMode() const { return m_gameMode; }
    void SetGameMode(int32_t mode) { m_gameMode = mode; }
    int32_t Difficulty() const { return m_difficulty; }
    void SetDifficulty(int32_t difficulty) { m_difficulty = difficulty; }
    int32_t MapSizeClass() const { return m_mapSizeClass; }
    void SetMapSizeClass(int32_t sizeClass) { m_mapSizeClass = sizeClass; }
    // Fog dims out-of-sight cells in every game above the easiest difficulty.
    bool FogMode() const { return m_difficulty != 0; }
    uint16_t ObeliskCount() const { return m_obeliskCount; }
    // While set, a player made for this World leaves its fog's points unwritten: the reader writes every
    // point of it next (FogMap::Start::Unwritten).
    bool PlayersFogFollows() const { return m_playersFogFollows; }
    void SetPlayersFogFollows(bool follows) { m_playersFogFollows = follows; }
    void SetObeliskCount(uint16_t count) { m_obeliskCount = count; }

    // ---- The lists, for the loaders, the cycle and the visibility code.
    const std::vector<std::unique_ptr<VisitableConstruction>>& Constructions() const { return m_visitables; }
    const std::vector<std::unique_ptr<OwnableConstruction>>& UnownedOwnables() const { return m_unownedOwnables; }
    const std::vector<std::unique_ptr<Castle>>& UnownedCastles() const { return m_unownedCastles; }
    const std::vector<std::unique_ptr<MapItem>>& MapItems() const { return m_items; }
    const std::vector<std::unique_ptr<MapEvent>>& MapEvents() const { return m_events; }
    const std::vector<std::unique_ptr<MapGuard>>& MapGuards() const { return m_guards; }
    // The map items and the guards together, by the blocks of cells they stand in.
    const ObjectTiles& ItemAndGuardTiles() const { return m_itemTiles; }
    std::vector<VisitableConstruction*>& TravelGates() { return m_travelGates; }
    const std::vector<VisitableConstruction*>& TravelGates() const { return m_travelGates; }
    // Whoever may write the passability changes it all for the players' pass maps.
    CharGrid& Passability()
    {
        NotePassabilityChanged();
        return m_passability;
    }
    const CharGrid& Passability() const { return m_passability; }

    // Takes an unowned castle or capturable construction out of the World's list (for a new owner);
    // null when it is not there.
    std::unique_ptr<Castle> ReleaseUnownedCastle(Castle* castle);
    std::unique_ptr<OwnableConstruction> ReleaseUnownedOwnable(OwnableConstruction* construction);

    // ---- Maps and saved games (WorldFile.cpp).
    // Writes a saved game (header and enciphered body) to the file; false when any write fails.
    [[nodiscard]] bool Save(FileStream& file);
    // The same saved game, byte for byte, appended to image (which the saves hand to the save writer).
    [[nodiscard]] bool SaveImage(MemoryStream& image);
    // The scenario is about to be loaded (it is being chosen): the room its load and its game's saves
    // write into is faulted in ahead, a few pages a frame (WorldFileBuffers::Expect).
    static void ExpectLoadOf(const ScenarioInfo& info);
    // Reads the enciphered, packed body of a map or saved game (the file after its header, in memory,
    // deciphered in place) as the scenario info (the caller's edited copy) describes it. The game is read
    // into a new World and takes the place of this one only when all of it was read; a damaged body
    // answers false and changes nothing.
    [[nodiscard]] bool LoadPacked(const ScenarioInfo& info, uint8_t* packed, uint32_t length);
    // The same from a deciphered, unpacked body.
    bool LoadBody(const ScenarioInfo& info, MemoryStream& body);
    // The unpacked body of the saved game; false when a value does not fit its field. Into the kept body
    // (KeptWorldFileBuffers) it is written from its start as into any stream, the world living there given
    // its cells back first.
    bool SaveBody(MemoryStream& body) const;
    // SaveBody into the kept body, whose bytes are then KeptWorldFileBuffers().BodyBytes(): when this
    // world's cells live in the body they stay where the save puts them, so the save copies no cells
    // (they are moved only when the timed events before them changed length).
    bool SaveKeptBody() const;
    // The length SaveBody would write, counted without writing it (a large map's body is megabytes); false
    // when SaveBody would be.
    bool MeasureBody(uint64_t& size) const;
    // The block a body's stream should grow by: a sixteenth of the largest body a save can pack, so
    // that a body that can be saved at all grows at most sixteen times, instead of once per small block
    // after the cells and fog it reserves at once.
    static uint32_t SaveBlockSize();
    // Exchanges the cells and the state record with the other World.
    void Swap(World& other);

private:
    // Clear, then the three grids of the size with no object and passability 0; the cells are left to
    // the caller, allocated unless `lent` is given, which the cell grid borrows instead. False, with an
    // empty map, when a grid cannot be made.
    bool AllocateGrids(int32_t width, int32_t height, uint32_t* lent = nullptr,
                       Grid<uint32_t>::Lender* lender = nullptr);
    bool LayCells(const uint8_t* bytes, uint32_t avatarCount, uint32_t pathElementCount,
                  std::vector<uint32_t>* decorated);
    void MarkFootprint(MapConstruction& construction);
    void SetObject(MapPoint cell, MapEntity* entity);
};
