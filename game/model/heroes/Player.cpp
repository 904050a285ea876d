/*
 * Carries out a kingdom's operations on lists that own its heroes, castles and captured
 * constructions, with the current hero and castle kept as plain pointers into them. Changes in
 * sight flow one way: UpdateFog decides whose sight counts, RefreshFog dims and reveals cells, and
 * UpdateVisibleObjects compares what the fog now shows with the previous set. The differences and
 * a dirty pass map are left for other code to pick up. Day and week hooks pass the call on to the
 * owned objects, then update income and fog or the tavern. The tavern hero is held apart from the
 * lists and goes back to the hero pool when replaced.
 */
#include "game/model/heroes/Player.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Settings.h"
#include "game/model/world/OwnedList.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <limits>

int32_t SaturatingAdd(int32_t a, int32_t b)
{
    // Two 32-bit values cannot overflow a 64-bit sum, so the range tests below see the true
    // result: 2,000,000,000 + 1,000,000,000 gives 3,000,000,000 and is held at 2,147,483,647.
    // Added as int32_t, the overflow would be undefined behaviour.
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

namespace {

// Finds an object by address, not by value. U may be a base of T, so a MapConstruction pointer can
// be looked up among castles. The add operations refuse null, so a null pointer matches nothing
// and gives -1.
template <class T, class U>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const U* object)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

Player::Player(int32_t slotType, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight)
    : m_slotType(slotType), m_colour(colour), m_faction(faction)
{
    World* world = Services().world;
    // Without a World the fog mode falls back to false. A map size of 0 in either direction skips
    // the fog's Init altogether.
    const bool fogMode = world ? world->FogMode() : false;
    // A World being read writes the fog next. The pass map is made by its first build (it starts dirty),
    // which writes every cell of a map it has to size: a load touches none of it.
    if (mapWidth > 0 && mapHeight > 0)
        m_fog.Init(mapWidth, mapHeight, fogMode,
                   world && world->PlayersFogFollows() ? FogMap::Start::Unwritten : FogMap::Start::Unexplored);
    // Starts as the identity order, 0 to 44, so the table is a valid permutation before anyone
    // shuffles or loads it.
    for (int i = 0; i < PuzzlePieceCount; ++i)
        m_puzzleOrder[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

Player::~Player()
{
    // The plain pointers are cleared before the lists destroy what they point at, so nothing run
    // by those destructors can reach a dead hero or castle through this player.
    m_currentHero = nullptr;
    m_currentCastle = nullptr;
    m_heroes.clear();
    m_castles.clear();
    m_owned.clear();
    ReturnTavernHero();
}

// Leaves the slot empty in every case. With no database there is no pool to take the hero, and the
// reset destroys it.
void Player::ReturnTavernHero()
{
    if (!m_tavernHero)
        return;
    if (GameObjectDatabase* database = Services().database)
        database->heroPool.Add(std::move(m_tavernHero));
    m_tavernHero.reset();
}

// ---- Heroes.

bool Player::HasHero(const Hero* hero) const
{
    return IndexIn(m_heroes, hero) >= 0;
}

void Player::AddHero(std::unique_ptr<Hero> hero, bool updateFog)
{
    if (!hero)
        return;
    // The address is taken before the move, which leaves the parameter null.
    Hero* added = hero.get();
    m_heroes.push_back(std::move(hero));
    if (!m_currentHero)
        m_currentHero = added;
    if (updateFog)
        UpdateFog();
    // Sent whether or not the fog was refreshed. With updateFog false, the new hero's sight shows
    // up at the next UpdateFog.
    Installed<ModelGame>().OnHeroAdded(*this);
}

std::unique_ptr<Hero> Player::RemoveHero(Hero* hero)
{
    // From here the local pointer owns the hero, so it stays alive through the steps below and
    // reaches the caller intact.
    std::unique_ptr<Hero> removed = ReleaseFrom(m_heroes, hero);
    if (!removed)
        return nullptr;
    // The current pointer must not outlive the hero's place in the list. The first remaining hero
    // takes over, or none when the list is now empty.
    if (m_currentHero == hero) {
        m_currentHero = m_heroes.empty() ? nullptr : m_heroes.front().get();
        if (m_currentHero) {
            m_currentHero->ResumeMove();
            m_passMapDirty = 1;
        }
    }
    // Runs after the unlinking, so the hero's sight no longer counts. The refresh can put the hero
    // into m_lost as a plain pointer, so the caller must keep it alive for as long as that list is
    // read.
    UpdateFog();
    Installed<ModelGame>().OnHeroRemoved(*this, *removed);
    return removed;
}

Hero* Player::NextHero()
{
    if (m_heroes.empty())
        return nullptr;
    const int index = IndexIn(m_heroes, m_currentHero);
    // Wraps around: with three heroes, index 2 leads to 0. With no current hero the index is -1
    // and the first one is chosen.
    const size_t next = index < 0 ? 0 : (static_cast<size_t>(index) + 1) % m_heroes.size();
    SetCurrentHero(m_heroes[next].get());
    return m_currentHero;
}

Hero* Player::PrevHero()
{
    if (m_heroes.empty())
        return nullptr;
    const int index = IndexIn(m_heroes, m_currentHero);
    // Index 0 and "no current hero" (-1) both lead to the last hero; with three heroes that is
    // index 2.
    const size_t prev = index <= 0 ? m_heroes.size() - 1 : static_cast<size_t>(index) - 1;
    SetCurrentHero(m_heroes[prev].get());
    return m_currentHero;
}

void Player::SetCurrentHero(Hero* hero)
{
    // Only a hero of this player can be current.
    if (!hero || !HasHero(hero))
        return;
    m_currentHero = hero;
    hero->ResumeMove();
    m_passMapDirty = 1;
}

// Moves the pointer and nothing else: unlike SetCurrentHero, it neither resumes the hero's move
// nor marks the pass map dirty. An id that matches no hero keeps the current one.
void Player::SelectHeroById(uint16_t templateId)
{
    for (const auto& hero : m_heroes)
        if (hero->TemplateId() == templateId) {
            m_currentHero = hero.get();
            return;
        }
}

int Player::CurrentHeroIndex() const
{
    // "None" is reported as the list size, one past the last valid index, so callers must compare
    // with HeroCount() before passing the result to HeroAt.
    const int index = IndexIn(m_heroes, m_currentHero);
    return index < 0 ? HeroCount() : index;
}

// ---- Castles.

bool Player::HasCastle(const MapConstruction* castle) const
{
    return IndexIn(m_castles, castle) >= 0;
}

void Player::AddCastle(std::unique_ptr<Castle> castle, bool updateFog)
{
    if (!castle)
        return;
    Castle* added = castle.get();
    m_castles.push_back(std::move(castle));
    if (!m_currentCastle)
        m_currentCastle = added;
    if (updateFog)
        UpdateFog();
    Installed<ModelGame>().OnCastleAdded(*this);
}

std::unique_ptr<Castle> Player::RemoveCastle(Castle* castle)
{
    std::unique_ptr<Castle> removed = ReleaseFrom(m_castles, castle);
    if (!removed)
        return nullptr;
    // Same rule as for heroes: the first remaining castle replaces the removed one. It is not
    // selected here, since Select is called from SetCurrentCastle and OnTurnStart.
    if (m_currentCastle == castle)
        m_currentCastle = m_castles.empty() ? nullptr : m_castles.front().get();
    UpdateFog();
    Installed<ModelGame>().OnCastleRemoved(*this);
    return removed;
}

Castle* Player::NextCastle()
{
    if (m_castles.empty())
        return nullptr;
    const int index = IndexIn(m_castles, m_currentCastle);
    const size_t next = index < 0 ? 0 : (static_cast<size_t>(index) + 1) % m_castles.size();
    SetCurrentCastle(m_castles[next].get());
    return m_currentCastle;
}

Castle* Player::PrevCastle()
{
    if (m_castles.empty())
        return nullptr;
    const int index = IndexIn(m_castles, m_currentCastle);
    const size_t prev = index <= 0 ? m_castles.size() - 1 : static_cast<size_t>(index) - 1;
    SetCurrentCastle(m_castles[prev].get());
    return m_currentCastle;
}

void Player::SetCurrentCastle(Castle* castle)
{
    // The ownership test comes before the pointer is stored or Select is called, so a foreign or
    // null castle changes nothing.
    if (!castle || !HasCastle(castle))
        return;
    m_currentCastle = castle;
    castle->Select();
}

// The virtual entry point; SetCurrentCastle itself is not virtual, so a derived player that
// overrides this does not alter NextCastle or PrevCastle.
void Player::SelectCastle(Castle* castle)
{
    SetCurrentCastle(castle);
}

int Player::CurrentCastleIndex() const
{
    const int index = IndexIn(m_castles, m_currentCastle);
    return index < 0 ? CastleCount() : index;
}

int Player::CountMarketplaces() const
{
    int count = 0;
    for (const auto& castle : m_castles)
        if (castle->HasBuilding(MarketplaceBuilding))
            ++count;
    return count;
}

// ---- Captured constructions.

bool Player::HasOwnedObject(const MapConstruction* construction) const
{
    return IndexIn(m_owned, construction) >= 0;
}

void Player::AddOwnedObject(std::unique_ptr<OwnableConstruction> construction, bool updateFog)
{
    if (!construction)
        return;
    m_owned.push_back(std::move(construction));
    if (updateFog)
        UpdateFog();
}

std::unique_ptr<OwnableConstruction> Player::RemoveOwnedObject(OwnableConstruction* construction)
{
    // Does not refresh the fog, unlike the removal of a hero or castle; the construction's sight
    // stays in the fog until the next UpdateFog.
    return ReleaseFrom(m_owned, construction);
}

// ---- Resources.

int32_t Player::GetResource(int kind) const
{
    return kind >= 0 && kind < ResourceKindCount ? m_resources[kind] : 0;
}

int32_t Player::AddResource(int kind, int32_t amount)
{
    if (kind < 0 || kind >= ResourceKindCount)
        return 0;
    // Saturates first, then raises a negative result to 0: 100 with -150 gives -50 and stores 0.
    // The caller is not told about the missing 50, so a cost has to be checked against GetResource
    // beforehand.
    const int32_t result = SaturatingAdd(m_resources[kind], amount);
    m_resources[kind] = result < 0 ? 0 : result;
    return m_resources[kind];
}

// ---- Turn hooks.

void Player::NewDay()
{
    // Counting by index with the size read again each round keeps the loop valid even if a call
    // appends to the list, which could invalidate a range-for's iterators.
    for (size_t i = 0; i < m_heroes.size(); ++i)
        m_heroes[i]->NewDay();
    for (size_t i = 0; i < m_owned.size(); ++i)
        m_owned[i]->NewDay();
    for (size_t i = 0; i < m_castles.size(); ++i)
        m_castles[i]->NewDay();
    // Kind 0 reads bonus entry 38 and kind 6 reads entry 44. The table is read after the objects'
    // own hooks, so a change they make to it counts today.
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        AddResource(kind, m_kingdomBonus[static_cast<size_t>(StatGoldIncome + kind)]);
    UpdateFog();
}

void Player::NewWeek(const WeekInfo& week)
{
    // Passing null asks for a fresh draw. The old tavern hero returns to the pool first, so it is
    // among those that can be drawn again.
    PickTavernHero(nullptr);
    for (size_t i = 0; i < m_heroes.size(); ++i)
        m_heroes[i]->NewWeek();
    for (size_t i = 0; i < m_owned.size(); ++i)
        m_owned[i]->NewWeek(week, 0);
    for (size_t i = 0; i < m_castles.size(); ++i)
        m_castles[i]->NewWeek(week, 0);
}

String Player::DateBanner(int32_t day)
{
    // Days count from 1, so one is taken off before dividing by weeks of 7 and months of 28 days.
    // Day 30 gives d = 29: month 29 / 28 + 1 = 2, week 1 / 7 + 1 = 1, day 29 % 7 + 1 = 2.
    const uint32_t d = static_cast<uint32_t>(day) - 1u;
    return String::Format(u"#F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d", UiText(UiTextId::Month),
                          static_cast<int>(d / 28 + 1), UiText(UiTextId::Week), static_cast<int>(d % 28 / 7 + 1),
                          UiText(UiTextId::Day), static_cast<int>(d % 7 + 1));
}

void Player::OnTurnStart(bool newWeek, bool skipEvents)
{
    World* world = Services().world;
    if (newWeek)
        Installed<ModelDialogs>().ShowNewWeek(m_colour, world ? world->WeekNews() : WeekInfo{});
    Installed<ModelGame>().ShowMapMessage(DateBanner(world ? world->Day() : 1));
    UpdateFog();
    // Picks what the turn opens on: the current hero, else the first hero, and a castle just when
    // the player has no heroes at all.
    if (m_currentHero) {
        m_currentHero->ResumeMove();
    } else if (!m_heroes.empty()) {
        m_currentHero = m_heroes.front().get();
        m_currentHero->ResumeMove();
    } else if (m_currentCastle) {
        m_currentCastle->Select();
    }
    if (!skipEvents)
        Installed<ModelGame>().ApplyTimedEvents(*this);
}

// ---- Visibility.

void Player::UpdateFog()
{
    const Settings* settings = Services().settings;
    const bool showEnemyTurn = settings && settings->ShowEnemyTurn();
    // Sight is shared just for a human with the setting on; a computer player's own fog is
    // revealed by its own objects alone.
    RefreshFog(showEnemyTurn && Kind() == KindHuman);
    if (showEnemyTurn && Kind() == KindComputer) {
        // The human watching the computers' turns sees their moves as they happen.
        World* world = Services().world;
        Player* human = world ? world->ActiveHuman() : nullptr;
        if (human && human != this)
            human->RefreshFog(human->Kind() == KindHuman);
    }
}

void Player::RefreshFog(bool showAll)
{
    // Dimming has to come first: done after the reveals, it would dim the cells they had just
    // opened.
    m_fog.DimVisible();
    auto reveal = [this](const Player& player) {
        for (const auto& hero : player.m_heroes) {
            const MapPoint at = hero->Position();
            m_fog.ApplySpans(at.x, at.y, hero->SightRadius(), false);
        }
        for (const auto& owned : player.m_owned) {
            const MapPoint at = owned->Position();
            m_fog.ApplySpans(at.x, at.y, owned->SightRadius(), false);
        }
        for (const auto& castle : player.m_castles) {
            const MapPoint at = castle->Position();
            m_fog.ApplySpans(at.x, at.y, castle->SightRadius(), false);
        }
    };
    World* world = Services().world;
    // A player not yet listed in the World would be missing from the loop over all players, so it
    // reveals around its own objects instead.
    if (showAll && world && world->PlayerIndex(this) >= 0) {
        for (int i = 0; i < world->PlayerCount(); ++i)
            reveal(*world->PlayerAt(i));
    } else {
        reveal(*this);
    }
    // Reads the fog, so it must follow every reveal.
    UpdateVisibleObjects();
    m_passMapDirty = 1;
}

namespace {

// One explored cell is enough, so a castle is listed as soon as any part of it has been seen. An
// empty footprint counts as unexplored. The sums are made in 64 bits to avoid signed overflow near
// the edges of the 32-bit range.
bool FootprintExplored(const FogMap& fog, const MapConstruction& construction)
{
    const MapPoint at = construction.Position();
    for (int i = 0; i < construction.FootprintCount(); ++i) {
        int32_t dx = 0;
        int32_t dy = 0;
        construction.FootprintCell(i, dx, dy);
        if (!fog.IsCellUnexplored(static_cast<int32_t>(int64_t{at.x} + dx), static_cast<int32_t>(int64_t{at.y} + dy)))
            return true;
    }
    return false;
}

}  // namespace

namespace {

// The map items and guards not hidden by the fog, read from the blocks of cells where the fog may show
// anything; with a fog not made for the map, every one of them.
template <class Add>
void AddUnhiddenItemsAndGuards(const World& world, const FogMap& fog, Add&& add)
{
    const ObjectTiles& tiles = world.ItemAndGuardTiles();
    auto test = [&](const ObjectTiles::Entry& entry) {
        if (!fog.IsCellHidden(entry.cell.x, entry.cell.y))
            add(entry.entity);
    };
    // Entries off the map belong to no block, so the walk over the blocks would miss them.
    for (const ObjectTiles::Entry& entry : tiles.OffMap())
        test(entry);
    if (!fog.Covers(tiles.Width(), tiles.Height())) {
        for (int32_t ty = 0; ty < tiles.TilesDown(); ++ty)
            for (int32_t tx = 0; tx < tiles.TilesAcross(); ++tx)
                for (const ObjectTiles::Entry& entry : tiles.Tile(tx, ty))
                    test(entry);
        return;
    }
    static_assert(FogMap::BandRows == ObjectTiles::TileSide, "a row of blocks is one band of the fog");
    for (int32_t ty = 0; ty < tiles.TilesDown(); ++ty) {
        // The columns of the block row's cells that may show anything.
        const FogMap::PointColumns band = fog.UnhiddenCellsOfBand(ty);
        // An empty column range means the band shows nothing, and its blocks are skipped.
        if (band.first > band.last)
            continue;
        // The shift turns cell columns into block columns. The outer blocks can reach beyond the
        // band's range, so each entry still gets its own fog test.
        for (int32_t tx = band.first >> ObjectTiles::TileShift; tx <= band.last >> ObjectTiles::TileShift; ++tx)
            for (const ObjectTiles::Entry& entry : tiles.Tile(tx, ty))
                test(entry);
    }
}

}  // namespace

void Player::UpdateVisibleObjects()
{
    World* world = Services().world;
    // Gathered in any order and sorted once by serial, then appended in order.
    std::vector<SortedArray<MapEntity*>::Entry> found;
    auto add = [&found](MapEntity* entity) { found.push_back({static_cast<int32_t>(entity->Serial()), entity}); };
    // Two tests for two kinds of object: heroes, like items and guards, must be unhidden now,
    // while constructions stay listed once their ground has been explored.
    auto notHidden = [this](const MapEntity& entity) {
        return !m_fog.IsCellHidden(entity.Position().x, entity.Position().y);
    };
    auto explored = [this](const MapEntity& entity) {
        return !m_fog.IsCellUnexplored(entity.Position().x, entity.Position().y);
    };
    if (world) {
        AddUnhiddenItemsAndGuards(*world, m_fog, add);
        for (const auto& site : world->Constructions())
            if (explored(*site))
                add(site.get());
        for (const auto& ownable : world->UnownedOwnables())
            if (explored(*ownable))
                add(ownable.get());
        for (const auto& castle : world->UnownedCastles())
            if (FootprintExplored(m_fog, *castle))
                add(castle.get());
    }
    auto addPlayer = [&](const Player& player) {
        for (const auto& owned : player.m_owned)
            if (explored(*owned))
                add(owned.get());
        for (const auto& castle : player.m_castles)
            if (FootprintExplored(m_fog, *castle))
                add(castle.get());
        for (const auto& hero : player.m_heroes)
            if (notHidden(*hero))
                add(hero.get());
    };
    if (world && world->PlayerIndex(this) >= 0) {
        for (int i = 0; i < world->PlayerCount(); ++i)
            addPlayer(*world->PlayerAt(i));
    } else {
        addPlayer(*this);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    SortedArray<MapEntity*> seen;
    for (const auto& entry : found)
        seen.Insert(entry.value, entry.key);

    // Both sets are ordered by serial: one merge finds what appeared and what went.
    m_newlySeen.Clear();
    m_lost.Clear();
    uint32_t i = 0;
    uint32_t j = 0;
    // Walks both sets by smallest key. With seen {2, 5, 7} and old {2, 3, 7}: 2 is in both, 3 goes
    // to m_lost, 5 goes to m_newlySeen, 7 is in both. When one set runs out, the rest of the other
    // follows.
    while (i < seen.Size() || j < m_visible.Size()) {
        if (j >= m_visible.Size() || (i < seen.Size() && seen.EntryAt(i).key < m_visible.EntryAt(j).key)) {
            m_newlySeen.Insert(seen.ValueAt(i), seen.EntryAt(i).key);
            ++i;
        } else if (i >= seen.Size() || m_visible.EntryAt(j).key < seen.EntryAt(i).key) {
            m_lost.Insert(m_visible.ValueAt(j), m_visible.EntryAt(j).key);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // Replaced after the merge, which still needs the old set. The two difference lists describe
    // the latest refresh alone.
    m_visible = std::move(seen);
    if (!m_newlySeen.IsEmpty() || !m_lost.IsEmpty())
        m_passMapDirty = 1;
}

// Call once the changes have been handled; HasPendingVisibility then answers false, while
// m_visible stays as it is.
void Player::ClearVisibilityChanges()
{
    m_newlySeen.Clear();
    m_lost.Clear();
}

// ---- Tavern.

void Player::PickTavernHero(std::unique_ptr<Hero> hero)
{
    ReturnTavernHero();
    if (hero) {
        m_tavernHero = std::move(hero);
        return;
    }
    GameObjectDatabase* database = Services().database;
    // The old hero has already gone back, so a player without castles ends up with an empty
    // tavern.
    if (!database || m_castles.empty())
        return;
    uint32_t mask = 0;
    for (const auto& castle : m_castles) {
        const int32_t race = castle->Race();
        // One bit per race: castles of races 0 and 3 give 1 + 8 = 9, and a second castle of a race
        // adds nothing. The range test keeps the shift valid and other values out of the mask.
        if (race >= 0 && race < 6)
            mask |= 1u << race;
    }
    int32_t drawn = database->heroPool.DrawRandom(Dice(), mask);
    // 63 has all six class bits set. If this draw fails too, the slot stays empty.
    if (drawn < 0)
        drawn = database->heroPool.DrawRandom(Dice(), 63);
    if (drawn >= 0)
        m_tavernHero = database->heroPool.Take(drawn);
}
