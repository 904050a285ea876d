#pragma once
// The buildings of a castle. A castle owns one Building for each building its race and size allow, in
// building-table order, whether built or not; the kind classes (BuildingKinds.h) add what a built
// building does. Each building knows its id, its castle and its state; the list broadcasts the day, the
// week, heroes entering and leaving and owner changes to the built buildings only, works out which
// unbuilt ones can be built, and writes and reads the castle's building record.

#include "game/model/castles/BuildingTable.h"
#include "game/model/program/TypedObject.h"
#include "game/model/world/WeekInfo.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class Castle;
class Hero;
class MemoryStream;
class Player;

enum BuildingState : int32_t {
    BuildingBuilt = 0,
    BuildingBuildable = 1,  // affordable with every prerequisite built, and the castle may build today
    BuildingUnaffordable = 2,  // prerequisites built, the price is not there
    BuildingUnavailable = 3,  // a prerequisite missing, already built today, or not yet worked out
};

class Building : public TypedObject {
    ZV_TYPED_OBJECT(Building)
public:
    Building(Castle& castle, BuildingId id) : m_castle(&castle), m_id(id) { }
    ~Building() override = default;
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // ---- What the kinds override (the base is the plain kind: no effect, nothing saved).
    virtual void Description(String& out) const;
    virtual void Save(MemoryStream& stream) const { (void)stream; }
    // Reads the kind's saved state. False, with the building not marked initialised, when the data is
    // short or holds a value the kind cannot use; the list then refuses the whole record.
    virtual bool Load(MemoryStream& stream);
    virtual void OnInit() { }
    virtual void OnBuilt() { }
    virtual void OnNewDay() { }
    virtual void OnNewWeek(const WeekInfo& week) { (void)week; }
    virtual void OnHeroVisit(Hero& hero) { (void)hero; }
    virtual void OnHeroLeave(Hero& hero) { (void)hero; }
    // Owners are player colours, -1 for none.
    virtual void OnOwnerChanged(int32_t newOwner, int32_t oldOwner)
    {
        (void)newOwner;
        (void)oldOwner;
    }
    virtual bool HasVisited(const Hero& hero) const
    {
        (void)hero;
        return true;
    }
    // An extra line the castle screen shows under "Already built"; false when there is none.
    virtual bool ExtraText(String& out) const
    {
        (void)out;
        return false;
    }

    // ---- The common part.
    BuildingId Id() const { return m_id; }
    const BuildingTemplate& Row() const { return BuildingRow(m_id); }
    int32_t Kind() const { return Row().kind; }
    const ResourceSet& Cost() const { return Row().cost; }
    String GetName() const { return GetBuildingName(m_id); }
    Castle& GetCastle() const { return *m_castle; }
    int32_t State() const { return m_state; }
    bool IsBuilt() const { return m_state == BuildingBuilt; }
    void SetState(int32_t state) { m_state = state; }
    bool IsInitialised() const { return m_initialised != 0; }

    // Built during play: state 0, the kind's OnBuilt, then its initialisation.
    void MarkBuilt();
    // The first-time set-up of a built building: OnInit, then a visit of the hero standing in the castle.
    void Initialize();

protected:
    void SetInitialised() { m_initialised = 1; }
    // The castle's owning player, or null when the castle has none (or the colour names no player).
    Player* OwnerPlayer() const;
    Hero* HeroInCastle() const;

private:
    uint8_t m_initialised = 0;
    Castle* m_castle;
    int32_t m_state = BuildingUnavailable;
    BuildingId m_id;
};

// Adds a signed amount (saturating) to one entry of the kingdom bonus table of the player of that colour;
// nothing for -1, a colour no player has or a stat outside the table.
void AddOwnerKingdomBonus(int32_t colour, int stat, int32_t amount);

// The building object of a row's kind for the castle; null when out of memory.
std::unique_ptr<Building> MakeBuilding(Castle& castle, BuildingId id);

class BuildingList {
public:
    static constexpr uint8_t RecordVersion = 2;

    explicit BuildingList(Castle& castle) : m_castle(&castle) { }
    BuildingList(const BuildingList&) = delete;
    BuildingList& operator=(const BuildingList&) = delete;

    // One building per table row that admits the race and size, in row order, replacing the list.
    // False (and an empty list) when out of memory.
    bool Populate(int32_t race, int32_t size);

    int Count() const { return static_cast<int>(m_buildings.size()); }
    // Null outside the list.
    Building* At(int index) const;
    int IndexOf(const Building* building) const;
    Building* FindById(BuildingId id) const;
    bool IsBuilt(BuildingId id) const;
    int BuiltCount() const;

    // ---- Broadcasts, in list order, to built buildings only.
    void InitAll();
    void NewDay();
    void NewWeek(const WeekInfo& week);
    void HeroEnters(Hero& hero);
    void HeroLeaves(Hero& hero);
    void OwnerChanged(int32_t newOwner, int32_t oldOwner);

    // Appends every prerequisite of the building, direct or indirect, that is not built; each id once.
    void CollectMissingPrerequisites(const Building& building, std::vector<uint16_t>& ids) const;
    // Works out the states of the unbuilt buildings for the castle's owner; nothing changes without one.
    void RefreshStates(bool canBuildToday);
    // Every unbuilt building becomes unavailable (a castle without an owner builds nothing).
    void MarkUnbuiltUnavailable();

    // The record: u8 version (2), u16 count of built buildings, then per built building its u16 list
    // index, a u8 1 and the kind's own data. False when the stream failed.
    bool Save(MemoryStream& stream) const;
    // Reads a record of version 0, 1 or 2. A record that is short, has another version, names a list
    // index outside the castle's list or twice, a state byte other than 1, or kind data the kind refuses
    // leaves the list exactly as it was and answers false.
    bool Load(MemoryStream& stream);

private:
    void CollectFrom(const Building& building, std::vector<uint16_t>& ids) const;

    Castle* m_castle;
    std::vector<std::unique_ptr<Building>> m_buildings;
};
