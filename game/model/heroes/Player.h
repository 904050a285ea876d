#pragma once

// One kingdom of the scenario, human or computer: its heroes, castles and captured constructions, its
// seven resources, its kingdom-wide bonus table and its view of the map. The player owns what is in its
// three lists; an object moves between a player and the World, or between players, only through the add
// and remove operations here, so it is in exactly one list at a time.

#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/program/TypedObject.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/PassGrid.h"
#include "game/model/world/WeekInfo.h"
#include "vuvoz/base/SortedArray.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Castle;
class Hero;
class MapEntity;
class OwnableConstruction;

inline constexpr int32_t MarketplaceBuilding = 43;
inline constexpr int PuzzlePieceCount = 45;

class Player : public TypedObject {
    ZV_TYPED_OBJECT(Player)
public:
    static constexpr int KindHuman = 1;
    static constexpr int KindComputer = 2;

    Player(int32_t slotType, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- The turn operations the World and the hero code call.
    virtual void ProcessTurn(int32_t elapsed) { (void)elapsed; }
    virtual int Kind() const { return KindHuman; }
    virtual void OnTurnStart(bool newWeek, bool skipEvents);
    // Makes the castle current and brings it into view.
    virtual void SelectCastle(Castle* castle);
    virtual bool HasPendingVisibility() const { return !m_newlySeen.IsEmpty() || !m_lost.IsEmpty(); }

    // ---- Heroes.
    void AddHero(std::unique_ptr<Hero> hero, bool updateFog);
    // Unlinks the hero and hands it back; null when it is not this player's.
    std::unique_ptr<Hero> RemoveHero(Hero* hero);
    Hero* NextHero();
    Hero* PrevHero();
    void SetCurrentHero(Hero* hero);
    void SelectHeroById(uint16_t templateId);
    int CurrentHeroIndex() const;
    Hero* CurrentHero() const { return m_currentHero; }
    int HeroCount() const { return static_cast<int>(m_heroes.size()); }
    Hero* HeroAt(int i) const { return m_heroes[static_cast<size_t>(i)].get(); }
    bool HasHero(const Hero* hero) const;

    // ---- Castles.
    void AddCastle(std::unique_ptr<Castle> castle, bool updateFog);
    std::unique_ptr<Castle> RemoveCastle(Castle* castle);
    Castle* NextCastle();
    Castle* PrevCastle();
    void SetCurrentCastle(Castle* castle);
    int CurrentCastleIndex() const;
    Castle* CurrentCastle() const { return m_currentCastle; }
    int CastleCount() const { return static_cast<int>(m_castles.size()); }
    Castle* CastleAt(int i) const { return m_castles[static_cast<size_t>(i)].get(); }
    bool HasCastle(const MapConstruction* castle) const;
    int CountMarketplaces() const;

    // ---- Captured constructions.
    void AddOwnedObject(std::unique_ptr<OwnableConstruction> construction, bool updateFog);
    std::unique_ptr<OwnableConstruction> RemoveOwnedObject(OwnableConstruction* construction);
    int OwnedCount() const { return static_cast<int>(m_owned.size()); }
    OwnableConstruction* OwnedAt(int i) const { return m_owned[static_cast<size_t>(i)].get(); }
    bool HasOwnedObject(const MapConstruction* construction) const;

    // ---- Resources and bonuses.
    int32_t GetResource(int kind) const;
    // Adds a signed amount (saturating at the 32-bit limits); a result below 0 is stored as 0. Returns the
    // new amount; a kind outside 0-6 changes nothing and answers 0.
    int32_t AddResource(int kind, int32_t amount);
    ResourceSet& Resources() { return m_resources; }
    const ResourceSet& Resources() const { return m_resources; }
    std::array<int32_t, HeroStatCount>& KingdomBonus() { return m_kingdomBonus; }
    const std::array<int32_t, HeroStatCount>& KingdomBonus() const { return m_kingdomBonus; }

    // ---- Turn hooks.
    void NewDay();
    void NewWeek(const WeekInfo& week);
    // The date banner of a day: month, week and day, each counted from 1.
    static String DateBanner(int32_t day);

    // ---- Visibility.
    void UpdateFog();
    void UpdateVisibleObjects();
    void ClearVisibilityChanges();
    FogMap& Fog() { return m_fog; }
    const FogMap& Fog() const { return m_fog; }
    bool PassMapDirty() const { return m_passMapDirty != 0; }
    void MarkPassMapDirty() { m_passMapDirty = 1; }
    // Entries keyed by the objects' serial numbers.
    const SortedArray<MapEntity*>& VisibleObjects() const { return m_visible; }
    const SortedArray<MapEntity*>& NewlySeen() const { return m_newlySeen; }
    const SortedArray<MapEntity*>& Lost() const { return m_lost; }

    // ---- Tavern.
    // A held tavern hero goes back to the pool; a given hero becomes the tavern hero; with none, a player
    // with castles draws one of its castles' classes (any class when none of those is left).
    void PickTavernHero(std::unique_ptr<Hero> hero);
    Hero* TavernHero() const { return m_tavernHero.get(); }
    // Empties the tavern slot and hands its hero over (null when empty).
    std::unique_ptr<Hero> TakeTavernHero();

    // ---- The pass map and the puzzle, kept here and worked on by PlayerVisibility.
    PassGrid& PassMap() { return m_passMap; }
    const PassGrid& PassMap() const { return m_passMap; }
    void ClearPassMapDirty() { m_passMapDirty = 0; }
    // What the pass map was last filled from, so that a rebuild fills only the cells whose ground,
    // object or fog changed since; and, for what is worked out from it, the cells where a rebuild may
    // have made a cell unexplored or impassable (255) or open again (a change of pathfinding alone
    // lowers costs but does neither, and is not noted).
    // clearBeyondExplored: the fog's explored resets for which every cell beyond its explored columns is
    // known to hold "never explored", or NotKnown.
    struct PassMapSource {
        static constexpr uint64_t NotKnown = UINT64_MAX;
        bool valid = false;
        uint64_t mapChanges = 0;
        uint64_t fogChanges = 0;
        int64_t percent = 0;
        uint64_t clearBeyondExplored = NotKnown;
    };
    PassMapSource& PassMapFilledFrom() { return m_passMapSource; }
    MapChangeLog& PassMapRefills() { return m_passMapRefills; }
    const MapChangeLog& PassMapRefills() const { return m_passMapRefills; }
    std::array<uint8_t, PuzzlePieceCount>& PuzzleOrder() { return m_puzzleOrder; }
    const std::array<uint8_t, PuzzlePieceCount>& PuzzleOrder() const { return m_puzzleOrder; }

    // ---- Identity and saved state.
    int32_t Colour() const { return m_colour; }
    int32_t Faction() const { return m_faction; }
    int32_t SlotType() const { return m_slotType; }
    uint8_t KeyMask() const { return m_keyMask; }
    void SetKeyMask(uint8_t mask) { m_keyMask = mask; }
    uint16_t ObelisksVisited() const { return m_obelisksVisited; }
    void SetObelisksVisited(uint16_t count) { m_obelisksVisited = count; }

private:
    void ReturnTavernHero();
    // Dims, reveals around the heroes, constructions and castles (of every player when showAll) and
    // rebuilds the visible objects.
    void RefreshFog(bool showAll);

    std::vector<std::unique_ptr<OwnableConstruction>> m_owned;
    int32_t m_slotType;
    SortedArray<MapEntity*> m_visible;
    SortedArray<MapEntity*> m_newlySeen;
    SortedArray<MapEntity*> m_lost;
    PassGrid m_passMap;
    uint8_t m_passMapDirty = 1;
    PassMapSource m_passMapSource;
    MapChangeLog m_passMapRefills;
    std::array<int32_t, HeroStatCount> m_kingdomBonus{};
    std::vector<std::unique_ptr<Hero>> m_heroes;
    Hero* m_currentHero = nullptr;
    std::unique_ptr<Hero> m_tavernHero;
    std::vector<std::unique_ptr<Castle>> m_castles;
    Castle* m_currentCastle = nullptr;
    ResourceSet m_resources;
    int32_t m_colour;
    FogMap m_fog;
    int32_t m_faction;
    uint8_t m_keyMask = 0;
    uint16_t m_obelisksVisited = 0;
    std::array<uint8_t, PuzzlePieceCount> m_puzzleOrder{};
};

// a + b done wide and held within the 32-bit range.
int32_t SaturatingAdd(int32_t a, int32_t b);
