#pragma once
// A town on the adventure map: a name, the race and size of its template, an owner (a player colour or
// none), a garrison and one building object for every building its race and size allow. It earns its
// owner 500 gold a day, builds at most one building a day, grows creatures in its dwellings and, while
// nobody owns it, refills its own garrison every week. The World keeps unowned castles and each player
// its own; moving a castle between those lists is the caller's business, the owner change here moves only
// the castle's income and bonuses.

#include "game/model/armies/Army.h"
#include "game/model/castles/Building.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CastleTemplate;
class MemoryStream;
class Player;
class TavernBuilding;

class Castle : public MapConstruction {
    ZV_TYPED_OBJECT(Castle)
public:
    static constexpr int32_t DailyGold = 500;
    static constexpr int32_t DefencePerBuilding = 1000;

    // An empty name takes a default name of the castle's race not yet given in this game.
    Castle(const CastleTemplate& castleTemplate, MapPoint position, const String& name, bool placeHero);
    ~Castle() override;

    // ---- The construction's operations.
    void NewDay() override;
    void NewWeek(const WeekInfo& week, int32_t unused) override;
    int32_t Owner() const override { return m_owner; }
    // Moves the castle's income and its buildings' bonuses to the new owner and works out the build
    // states for it.
    void SetOwner(int32_t colour) override;
    void OnHeroEnter(Hero& hero) override { m_buildings.HeroEnters(hero); }
    void OnHeroLeave(Hero& hero) override { m_buildings.HeroLeaves(hero); }
    void Select() override;
    // True when the building is built here.
    bool HasBuilding(int32_t building) const override { return m_buildings.IsBuilt(building); }
    int32_t SightRadius() const override;
    int32_t Race() const override;
    int FootprintCount() const override;
    void FootprintCell(int index, int32_t& dx, int32_t& dy) const override;

    // ---- Building. Callers build only buildings in state 1 (which the owner can afford). False, with
    // nothing paid or built, for a building of another castle or one already built.
    bool Build(Building& building);
    // False, with nothing built, for an index outside the list.
    bool BuildAt(int index);
    void RefreshBuildStates() { m_buildings.RefreshStates(m_canBuildToday != 0); }
    bool CanBuildToday() const { return m_canBuildToday != 0; }

    // ---- What the buildings and the computer players ask.
    // The hero standing on the castle's cell, or null.
    Hero* VisitingHero() const;
    // The owning player, or null without one (or when the colour names no player).
    Player* OwnerPlayer() const;
    int32_t DefenceValue(bool skipGarrison) const;
    TavernBuilding* GetTavern(bool onlyBuilt) const;
    int32_t Size() const;
    int32_t GateOrientation() const;
    // The map facing of a hero placed in the castle: out of its gate.
    uint8_t GateFacing() const { return GateOrientation() == 1 ? 7 : 1; }
    const CastleTemplate& Template() const { return *m_template; }

    // ---- Garrison and set-up.
    // Levels 1-3 of the castle's race: one draw each, a third of the time that creature's weekly growth
    // joins the garrison.
    void RandomGarrison();
    // Run once every object of a map or saved game is read.
    void InitAfterLoad();

    // ---- The record in maps and saved games.
    // Template index, name, owner, position, map flags (0 in a saved game), garrison, can-build flag,
    // building list.
    bool Save(MemoryStream& stream, uint8_t mapFlags = 0) const;
    // The part after the map flags: garrison, can-build flag and building list. A record that is short
    // or damaged leaves the castle as it was and answers false.
    bool LoadBody(MemoryStream& stream);

    Army& Garrison() { return m_garrison; }
    const Army& Garrison() const { return m_garrison; }
    const String& Name() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    BuildingList& Buildings() { return m_buildings; }
    const BuildingList& Buildings() const { return m_buildings; }
    int32_t SightBonus() const { return m_sightBonus; }
    void AddSightBonus(int32_t amount) { m_sightBonus += amount; }
    bool PlaceHero() const { return m_placeHero != 0; }

private:
    void PlaceStartingHero();

    int32_t m_sightBonus = 0;
    Army m_garrison;
    String m_name;
    BuildingList m_buildings;
    uint8_t m_canBuildToday = 1;
    const CastleTemplate* m_template;
    int32_t m_owner = NoOwner;
    uint8_t m_placeHero = 0;
};

// The leading fields of a castle record, which the map reader needs before it can make the castle.
struct CastleRecordHeader {
    static constexpr uint8_t OwnerRaceFlag = 0x01;  // a random-race castle takes its owner's race
    static constexpr uint8_t PlaceHeroFlag = 0x02;

    uint16_t templateIndex = 0;
    String name;
    int32_t owner = NoOwner;
    MapPoint position;
    uint8_t mapFlags = 0;
};
// False for a short record or an owner that is neither -1 nor a player colour 0-5.
bool ReadCastleRecordHeader(MemoryStream& stream, CastleRecordHeader& header);
bool WriteCastleRecordHeader(MemoryStream& stream, const CastleRecordHeader& header);

// The fields between the header and the building list.
struct CastleRecordGarrison {
    Army garrison;
    uint8_t canBuildToday = 1;
};
bool WriteCastleRecordGarrison(MemoryStream& stream, const CastleRecordGarrison& garrison);

// A whole castle record as the map and saved-game reader takes it: a random-race template becomes the
// drawn race's variant, the castle is made and reads the rest of its record, and with an owner it takes
// the owner's bonuses and works out its build states. Adding it to the World is the caller's. Null for a
// damaged record (template index outside the list, a template of no race or size the castle can have,
// or a failed body), with the stream marked failed.
std::unique_ptr<Castle> ReadCastleRecord(MemoryStream& stream,
                                         const std::vector<std::unique_ptr<CastleTemplate>>& templates);
