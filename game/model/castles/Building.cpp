// The building list of a castle's record stays hand-paired (BuildingList::Save beside BuildingList::Load):
// a map's lists of versions 0 and 1 stand for buildings that the reader builds itself, and each built
// building of version 2 carries a part of its own kind, read onto fresh buildings staged before any is
// kept.

#include "game/model/castles/Building.h"

#include "game/media/UiText.h"
#include "game/model/castles/BuildingDescriptionTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <new>

String GetBuildingName(BuildingId id)
{
    return IsBuildingId(id) ? UiTextString(BuildingNameText(id)) : String();
}

void AddOwnerKingdomBonus(int32_t colour, int stat, int32_t amount)
{
    if (colour == NoOwner || stat < 0 || stat >= HeroStatCount)
        return;
    World* world = Services().world;
    Player* player = world ? world->FindPlayer(colour) : nullptr;
    if (!player)
        return;
    int32_t& entry = player->KingdomBonus()[static_cast<size_t>(stat)];
    entry = SaturatingAdd(entry, amount);
}

// ---- Building.

void Building::Description(String& out) const
{
    out = UiText(BuildingDescriptionText(m_id));
}

bool Building::Load(MemoryStream& stream)
{
    (void)stream;
    SetInitialised();
    return true;
}

void Building::MarkBuilt()
{
    m_state = BuildingBuilt;
    OnBuilt();
    Initialize();
}

void Building::Initialize()
{
    OnInit();
    if (Hero* hero = HeroInCastle())
        OnHeroVisit(*hero);
    m_initialised = 1;
}

Player* Building::OwnerPlayer() const
{
    return m_castle->OwnerPlayer();
}

Hero* Building::HeroInCastle() const
{
    return m_castle->VisitingHero();
}

// ---- BuildingList.

bool BuildingList::Populate(int32_t race, int32_t size)
{
    m_buildings.clear();
    for (BuildingId id = 0; id < BuildingCount; ++id) {
        if (!BuildingRow(id).Admits(race, size))
            continue;
        std::unique_ptr<Building> building = MakeBuilding(*m_castle, id);
        if (!building) {
            m_buildings.clear();
            return false;
        }
        m_buildings.push_back(std::move(building));
    }
    return true;
}

Building* BuildingList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_buildings[static_cast<size_t>(index)].get();
}

int BuildingList::IndexOf(const Building* building) const
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i].get() == building)
            return static_cast<int>(i);
    return -1;
}

Building* BuildingList::FindById(BuildingId id) const
{
    for (const auto& building : m_buildings)
        if (building->Id() == id)
            return building.get();
    return nullptr;
}

bool BuildingList::IsBuilt(BuildingId id) const
{
    const Building* building = FindById(id);
    return building && building->IsBuilt();
}

int BuildingList::BuiltCount() const
{
    return static_cast<int>(std::count_if(m_buildings.begin(), m_buildings.end(),
                                          [](const auto& building) { return building->IsBuilt(); }));
}

// A building's effect may change the castle (a hero visit, an owner's fog), never the list itself, so the
// broadcasts walk it by index.
void BuildingList::InitAll()
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt() && !m_buildings[i]->IsInitialised())
            m_buildings[i]->Initialize();
}

void BuildingList::NewDay()
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt())
            m_buildings[i]->OnNewDay();
}

void BuildingList::NewWeek(const WeekInfo& week)
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt())
            m_buildings[i]->OnNewWeek(week);
}

void BuildingList::HeroEnters(Hero& hero)
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt())
            m_buildings[i]->OnHeroVisit(hero);
}

void BuildingList::HeroLeaves(Hero& hero)
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt())
            m_buildings[i]->OnHeroLeave(hero);
}

void BuildingList::OwnerChanged(int32_t newOwner, int32_t oldOwner)
{
    for (size_t i = 0; i < m_buildings.size(); ++i)
        if (m_buildings[i]->IsBuilt())
            m_buildings[i]->OnOwnerChanged(newOwner, oldOwner);
}

void BuildingList::CollectMissingPrerequisites(const Building& building, std::vector<uint16_t>& ids) const
{
    CollectFrom(building, ids);
}

void BuildingList::CollectFrom(const Building& building, std::vector<uint16_t>& ids) const
{
    for (BuildingId need : building.Row().prerequisites) {
        if (need == NoBuilding || std::find(ids.begin(), ids.end(), static_cast<uint16_t>(need)) != ids.end())
            continue;
        // The table puts every prerequisite in every castle that has the row requiring it; a castle
        // without it would be a damaged one, and its building simply counts as missing.
        const Building* required = FindById(need);
        if (!required) {
            ids.push_back(static_cast<uint16_t>(need));
            continue;
        }
        if (!required->IsBuilt())
            ids.push_back(static_cast<uint16_t>(need));
        // The walk goes on below built prerequisites: a map can build a building without its own
        // prerequisites, and what needs it must still wait for them.
        CollectFrom(*required, ids);
    }
}

void BuildingList::RefreshStates(bool canBuildToday)
{
    const Player* owner = m_castle->OwnerPlayer();
    if (!owner)
        return;
    std::vector<uint16_t> missing;
    for (const auto& building : m_buildings) {
        if (building->IsBuilt())
            continue;
        if (!canBuildToday) {
            building->SetState(BuildingUnavailable);
            continue;
        }
        missing.clear();
        CollectMissingPrerequisites(*building, missing);
        if (!missing.empty())
            building->SetState(BuildingUnavailable);
        else if (owner->Resources().AffordableCount(building->Cost()) >= 1)
            building->SetState(BuildingBuildable);
        else
            building->SetState(BuildingUnaffordable);
    }
}

void BuildingList::MarkUnbuiltUnavailable()
{
    for (const auto& building : m_buildings)
        if (!building->IsBuilt())
            building->SetState(BuildingUnavailable);
}

bool BuildingList::Save(MemoryStream& stream) const
{
    stream.WriteU8(RecordVersion);
    stream.WriteU16(static_cast<uint16_t>(BuiltCount()));
    for (size_t i = 0; i < m_buildings.size(); ++i) {
        if (!m_buildings[i]->IsBuilt())
            continue;
        stream.WriteU16(static_cast<uint16_t>(i));
        stream.WriteU8(1);
        m_buildings[i]->Save(stream);
    }
    return stream.Ok();
}

bool BuildingList::Load(MemoryStream& stream)
{
    const uint32_t start = stream.Position();
    auto refuse = [&stream, start] {
        stream.SetPosition(start);
        stream.MarkFailed();
        return false;
    };
    if (stream.Failed())
        return false;

    // The record is applied to fresh buildings of the same ids; only a record read whole replaces the
    // list, so a damaged one leaves the castle's buildings as they were.
    std::vector<std::unique_ptr<Building>> staged;
    staged.reserve(m_buildings.size());
    for (const auto& building : m_buildings) {
        std::unique_ptr<Building> fresh = MakeBuilding(*m_castle, building->Id());
        if (!fresh)
            return refuse();
        staged.push_back(std::move(fresh));
    }
    auto stagedById = [&staged](BuildingId id) -> Building* {
        for (const auto& building : staged)
            if (building->Id() == id)
                return building.get();
        return nullptr;
    };

    uint8_t version = 0;
    if (!stream.ReadU8(version))
        return refuse();
    if (version == 0) {
        // A map without building data: the Tavern and the race's first dwelling stand; they run no
        // OnBuilt and are set up with the rest after loading.
        const int32_t race = m_castle->Race();
        for (BuildingId id : {TavernBuildingId, static_cast<BuildingId>(6 * race)})
            if (Building* building = stagedById(id))
                building->SetState(BuildingBuilt);
    } else if (version == 1 || version == 2) {
        uint16_t count = 0;
        if (!stream.ReadU16(count) || count > staged.size())
            return refuse();
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t index = 0;
            uint8_t state = 0;
            if (!stream.ReadU16(index) || !stream.ReadU8(state))
                return refuse();
            if (index >= staged.size() || state != 1 || staged[index]->IsBuilt())
                return refuse();
            Building& building = *staged[index];
            building.SetState(BuildingBuilt);
            if (version == 2 && !building.Load(stream))
                return refuse();
        }
    } else {
        return refuse();
    }
    if (stream.Failed())
        return refuse();
    m_buildings = std::move(staged);
    return true;
}
