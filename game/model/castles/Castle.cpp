/*
 * Carries a castle from its record through its daily and weekly turns and back to a record.
 * ReadCastleRecord reads the header, settles the template, constructs the castle, has LoadBody
 * fill in the garrison and buildings, and sets the owner last. InitAfterLoad then restores what
 * the record does not hold. Build states depend on the owner and on m_canBuildToday, so the
 * methods that change either one refresh them afterwards.
 */
#include "game/model/castles/Castle.h"

#include "game/media/UiText.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/CastleServices.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Bits 0 to 5 set, in the same form as the 1u << race mask that PlaceStartingHero tries first.
inline constexpr uint32_t AnyHeroClass = 0x3F;

// Code that runs without a game (tools, a castle made in a test without a database) still names its
// castles without repeats.
CastleNamePool& NamePool()
{
    static CastleNamePool spare;
    GameObjectDatabase* database = Services().database;
    return database ? database->castleNamePool : spare;
}

bool ValidRace(int64_t race)
{
    return race >= 0 && race < FactionCount;
}
bool ValidSize(int64_t size)
{
    return size >= 1 && size <= 3;
}

}  // namespace

// ---- Castle.

Castle::Castle(const CastleTemplate& castleTemplate, MapPoint position, const String& name, bool placeHero)
    : MapConstruction(position), m_buildings(*this), m_template(&castleTemplate), m_placeHero(placeHero ? 1 : 0)
{
    // Drawing takes the name out of the pool, so it happens only for an empty name. A race outside
    // the range leaves the name empty.
    if (!name.IsEmpty())
        m_name = name;
    else if (ValidRace(Race()))
        m_name = UiTextString(NamePool().Draw(Dice(), Race()));
    m_buildings.Populate(Race(), Size());
    m_buildings.RefreshStates(true);
}

Castle::~Castle() = default;

int32_t Castle::Race() const
{
    return static_cast<int32_t>(m_template->race);
}

int32_t Castle::Size() const
{
    return static_cast<int32_t>(m_template->size);
}

int32_t Castle::GateOrientation() const
{
    return static_cast<int32_t>(m_template->gateOrientation);
}

int32_t Castle::SightRadius() const
{
    // Size 1 sees 1 * 3 + 5 = 8 cells and size 3 sees 14, or 18 with a sight bonus of 4. The sum
    // is made in 64 bits so that a large bonus cannot overflow before the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_sightBonus} + int64_t{Size()} * 3 + 5, 0, 0xFFFF));
}

int Castle::FootprintCount() const
{
    const size_t count = m_template->footprint.size();
    // A template without a footprint still covers one cell, for which FootprintCell answers the
    // offset 0, 0.
    return count == 0 ? 1 : static_cast<int>(std::min<size_t>(count, 0x7FFFFFFF));
}

void Castle::FootprintCell(int index, int32_t& dx, int32_t& dy) const
{
    dx = 0;
    dy = 0;
    if (index < 0 || static_cast<size_t>(index) >= m_template->footprint.size())
        return;
    dx = m_template->footprint[static_cast<size_t>(index)].dx;
    dy = m_template->footprint[static_cast<size_t>(index)].dy;
}

Player* Castle::OwnerPlayer() const
{
    if (m_owner == NoOwner)
        return nullptr;
    World* world = Services().world;
    return world ? world->FindPlayer(m_owner) : nullptr;
}

Hero* Castle::VisitingHero() const
{
    const World* world = Services().world;
    if (!world)
        return nullptr;
    const MapPoint at = Position();
    return QueryAs<Hero>(world->ObjectAt(at.x, at.y));
}

void Castle::SetOwner(int32_t colour)
{
    // Setting the same owner again must not touch the income or the building bonuses.
    if (colour == m_owner)
        return;
    const int32_t old = m_owner;
    m_owner = colour;
    // The income moves as a pair: the old owner loses 500 a day and the new one gains 500, so both
    // calls need their own colour and old has to be kept before m_owner changes.
    AddOwnerKingdomBonus(old, StatGoldIncome, -DailyGold);
    AddOwnerKingdomBonus(colour, StatGoldIncome, DailyGold);
    m_buildings.OwnerChanged(colour, old);
    // The build states were worked out against the old owner's stock: a captured castle must not offer
    // what its new owner cannot pay for, and one left without an owner offers nothing.
    if (colour == NoOwner)
        m_buildings.MarkUnbuiltUnavailable();
    else
        m_buildings.RefreshStates(m_canBuildToday != 0);
}

void Castle::Select()
{
    Installed<CastleGame>().ShowCastle(*this);
}

bool Castle::Build(Building& building)
{
    // Only an unbuilt building of this castle: building one twice would pay its effects twice.
    if (m_buildings.IndexOf(&building) < 0 || building.IsBuilt())
        return false;
    // Without an owning player nothing is paid and the building still goes up.
    if (Player* owner = OwnerPlayer()) {
        const ResourceSet& cost = building.Cost();
        for (int kind = 0; kind < ResourceKindCount; ++kind)
            owner->AddResource(kind, -cost[kind]);
    }
    building.MarkBuilt();
    // The limit of one building a day works through the states: they are refreshed with false
    // here, and NewDay opens them again. This method does not test the flag itself, so callers
    // have to go by the states.
    m_canBuildToday = 0;
    m_buildings.RefreshStates(false);
    return true;
}

bool Castle::BuildAt(int index)
{
    Building* building = m_buildings.At(index);
    return building && Build(*building);
}

void Castle::NewDay()
{
    m_canBuildToday = 1;
    m_buildings.NewDay();
    // Comes last, so that the states take in whatever the buildings' new day changed.
    m_buildings.RefreshStates(true);
}

void Castle::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)unused;
    m_buildings.NewWeek(week);
    if (m_owner == NoOwner)
        RandomGarrison();
}

void Castle::RandomGarrison()
{
    const int32_t race = Race();
    if (!ValidRace(race))
        return;
    for (int level = 0; level < 3; ++level) {
        // Each level has its own draw, so between none and all three creatures may join in one
        // call. They are added to the troops already there.
        if (Dice().Random(3) != 0)
            continue;
        // Creature ids run in blocks of six per race: race 2 at level 1 gives 6 * 2 + 1 = 13. Only
        // the first three of a block are used here.
        const CreatureId creature = 6 * race + level;
        m_garrison.AddCreatures(creature, CreatureOf(creature).weeklyGrowth);
    }
}

// Buildings count only with someone to defend them, unless the garrison is skipped. A strength of
// 2500 with two of the listed buildings gives 4500, an empty garrison with the same two gives 0,
// and skipGarrison gives 2000. The sum is kept in 64 bits and capped at the largest int32_t.
int32_t Castle::DefenceValue(bool skipGarrison) const
{
    int64_t value = 0;
    if (!skipGarrison) {
        value = m_garrison.Strength();
        if (value == 0)
            return 0;
    }
    for (BuildingId id : {LeftTurretBuildingId, RightTurretBuildingId, MainTurretBuildingId, MoatBuildingId})
        if (m_buildings.IsBuilt(id))
            value += DefencePerBuilding;
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// With onlyBuilt false the answer may be a tavern that is not built yet, so callers must check
// before using it as a working one.
TavernBuilding* Castle::GetTavern(bool onlyBuilt) const
{
    auto* tavern = QueryAs<TavernBuilding>(m_buildings.FindById(TavernBuildingId));
    if (tavern && onlyBuilt && !tavern->IsBuilt())
        return nullptr;
    return tavern;
}

void Castle::InitAfterLoad()
{
    // The sight of a Lookout Tower is the castle's own and is not in its record: a tower read as built
    // ran no OnBuilt, so its +4 is put back here (its travel bonus came back with the owner).
    int32_t sight = 0;
    for (int i = 0; i < m_buildings.Count(); ++i)
        if (QueryAs<ScoutBonusBuilding>(m_buildings.At(i)) && m_buildings.At(i)->IsBuilt())
            sight += ScoutBonusBuilding::CastleSightBonus;
    // Assigned rather than added, so a second run does not count the towers twice.
    m_sightBonus = sight;

    if (m_owner == NoOwner && m_garrison.StackCount() == 0)
        RandomGarrison();
    m_buildings.InitAll();
    m_buildings.RefreshStates(m_canBuildToday != 0);
    RandomizeEmptyCounts(Dice(), m_garrison);
    // The hero comes last, into a castle whose garrison, buildings and states are already settled.
    PlaceStartingHero();
}

void Castle::PlaceStartingHero()
{
    // The flag comes from the record's map flags. Save writes 0 for them by default, so a castle
    // read back from a saved game does not place a second hero.
    if (!m_placeHero)
        return;
    // A castle nobody owns has no player to give the hero to: the hero stays in the pool.
    Player* owner = OwnerPlayer();
    World* world = Services().world;
    GameObjectDatabase* database = Services().database;
    if (!owner || !world || !database || !ValidRace(Race()))
        return;
    HeroPool& pool = database->heroPool;
    // A hero of the castle's own race is tried first: race 3 gives the mask 8. A negative result
    // means that none was drawn, and then any class will do.
    int32_t drawn = pool.DrawRandom(Dice(), 1u << Race());
    if (drawn < 0)
        drawn = pool.DrawRandom(Dice(), AnyHeroClass);
    if (drawn < 0)
        return;
    std::unique_ptr<Hero> hero = pool.Take(drawn);
    if (!hero)
        return;
    // A hero that could not be placed is still held here and goes back to the pool. Otherwise it
    // would be deleted on return and lost to the rest of the game.
    if (!world->AddHero(hero, *owner, Position(), GateFacing(), true) && hero)
        pool.Add(std::move(hero));
}

// ---- The record.

namespace {

// Serves both reading and writing, which keeps the field order the same in both directions. The As
// types are the widths in the stream: the owner is an int32_t in memory but one signed byte in the
// record. The owner's range is checked only on reading.
template <typename Archive>
void TransferHeader(Archive& a, RecordRef<Archive, CastleRecordHeader> header)
{
    a.template As<uint16_t>(header.templateIndex);
    TransferString(a, header.name);
    a.template As<int8_t>(header.owner);
    TransferPoint(a, header.position);
    a.template As<uint8_t>(header.mapFlags);
    if constexpr (Archive::Reading)
        a.Require(header.owner >= -1 && header.owner <= 5);
}

// A creature outside the table would index it in every army operation.
template <typename Archive>
void TransferGarrison(Archive& a, RecordRef<Archive, CastleRecordGarrison> garrison)
{
    TransferArmy(a, garrison.garrison);
    a.template As<uint8_t>(garrison.canBuildToday);
}

}  // namespace

bool WriteCastleRecordHeader(MemoryStream& stream, const CastleRecordHeader& header)
{
    return WriteRecord(stream, header, [](auto& a, auto& fields) { TransferHeader(a, fields); });
}

bool WriteCastleRecordGarrison(MemoryStream& stream, const CastleRecordGarrison& garrison)
{
    return WriteRecord(stream, garrison, [](auto& a, auto& fields) { TransferGarrison(a, fields); });
}

bool Castle::Save(MemoryStream& stream, uint8_t mapFlags) const
{
    // The index stored is that of the template in use, so a castle whose random race was settled
    // on reading is saved with its actual variant.
    const CastleRecordHeader header{m_template->templateIndex, m_name, m_owner, Position(), mapFlags};
    return WriteCastleRecordHeader(stream, header) &&
        WriteCastleRecordGarrison(stream, CastleRecordGarrison{m_garrison, m_canBuildToday}) &&
        m_buildings.Save(stream);
}

bool Castle::LoadBody(MemoryStream& stream)
{
    if (stream.Failed())
        return false;
    const uint32_t start = stream.Position();
    // Read into a local first: the garrison and the flag reach the castle only after the building
    // list has loaded too. On failure the stream goes back to the start of the body and is marked
    // failed.
    CastleRecordGarrison garrison;
    if (!ReadRecord(stream, garrison, [](auto& a, auto& fields) { TransferGarrison(a, fields); }) ||
        !m_buildings.Load(stream)) {
        stream.SetPosition(start);
        stream.MarkFailed();
        return false;
    }
    m_garrison = garrison.garrison;
    // Any non-zero byte counts as true and is stored as 1.
    m_canBuildToday = garrison.canBuildToday != 0 ? 1 : 0;
    return true;
}

bool ReadCastleRecordHeader(MemoryStream& stream, CastleRecordHeader& header)
{
    // Filled apart from the caller's header, which stays unchanged when the read fails.
    CastleRecordHeader read;
    if (!ReadRecord(stream, read, [](auto& a, auto& fields) { TransferHeader(a, fields); }))
        return false;
    header = std::move(read);
    return true;
}

std::unique_ptr<Castle> ReadCastleRecord(MemoryStream& stream,
                                         const std::vector<std::unique_ptr<CastleTemplate>>& templates)
{
    CastleRecordHeader header;
    if (!ReadCastleRecordHeader(stream, header))
        return nullptr;
    // These refusals concern values that were read without trouble, so the stream has to be marked
    // failed by hand.
    auto refuse = [&stream]() -> std::unique_ptr<Castle> {
        stream.MarkFailed();
        return nullptr;
    };
    int index = header.templateIndex;
    if (static_cast<size_t>(index) >= templates.size() || !templates[static_cast<size_t>(index)])
        return refuse();
    if (templates[static_cast<size_t>(index)]->race == RandomCastleRace) {
        int32_t race = -1;
        // The owner's race can be used only if that player is already in the World. Factions count
        // from 1 and races from 0, so faction 3 gives race 2. If no race comes out of this, it
        // stays -1 and is drawn below.
        if ((header.mapFlags & CastleRecordHeader::OwnerRaceFlag) != 0 && header.owner != NoOwner) {
            const World* world = Services().world;
            const Player* owner = world ? world->FindPlayer(header.owner) : nullptr;
            if (owner && ValidRace(int64_t{owner->Faction()} - 1))
                race = owner->Faction() - 1;
        }
        if (race < 0)
            race = Dice().Random(FactionCount);
        index = FindTemplateVariant(templates, index, static_cast<uint32_t>(race));
    }
    // The cast makes a negative index huge, so a single comparison rejects an index off either end
    // of the list.
    const CastleTemplate* castleTemplate =
        static_cast<size_t>(index) < templates.size() ? templates[static_cast<size_t>(index)].get() : nullptr;
    // A random-race template with no variant of the drawn race, or a template of a size castles do not
    // come in, cannot make a castle whose buildings and creatures the tables know.
    if (!castleTemplate || !ValidRace(castleTemplate->race) || !ValidSize(castleTemplate->size))
        return refuse();
    std::unique_ptr<Castle> castle(new (std::nothrow) Castle(
        *castleTemplate, header.position, header.name, (header.mapFlags & CastleRecordHeader::PlaceHeroFlag) != 0));
    if (!castle)
        return refuse();
    // The body is read before the owner is set, because SetOwner moves the bonuses of the
    // buildings and needs to find them loaded. The castle has no owner until then, so the change
    // is a real one and brings the daily income with it.
    if (!castle->LoadBody(stream))
        return refuse();
    if (header.owner != NoOwner) {
        castle->SetOwner(header.owner);
        castle->RefreshBuildStates();
    }
    return castle;
}
