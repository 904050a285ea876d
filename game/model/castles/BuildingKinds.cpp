/*
 * Gives castle buildings their effects. MakeBuilding turns a table row's kind into an object, and
 * BuildingList then calls its hooks: OnBuilt when it is built in play, OnInit and a hero visit at
 * set-up, then the day, week, hero and owner events. The hooks change the hero, the owner's
 * resources, bonuses and fog, or the building's own small state, which Save and Load carry in the
 * same field order. Kinds that depend on one another meet through the castle's list: a dwelling
 * sums the growth bonuses there, and the monthly renewal rerolls the guilds it finds.
 */
#include "game/model/castles/BuildingKinds.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/UiText.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/IdListRecord.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/SpellTable.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// None of these ids appears in BuildingDescriptionTable; the kinds that use them override
// Description or ExtraText. The arguments given to String::Format below must keep matching the
// placeholders of the texts.
inline constexpr int DwellingDescriptionText = 813;
inline constexpr int MageGuildDescriptionText = 814;
inline constexpr int GrowthBonusDescriptionText = 830;
inline constexpr int PondIdleText = 842;
inline constexpr int PondProducedText = 843;

bool Contains(const std::vector<uint16_t>& list, uint16_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Sizes outside 0 to 3 are pulled to the nearest end: -1 allows 3 heroes and 7 allows 8.
int32_t HeroLimitForMapSize(int32_t sizeClass)
{
    static constexpr int32_t Limits[] = {3, 4, 6, 8};
    if (sizeClass < 0)
        sizeClass = 0;
    if (sizeClass > 3)
        sizeClass = 3;
    return Limits[sizeClass];
}

// The meaning of p1 and p2 depends on the kind: a guild's level, an income's resource and amount,
// or a dwelling's creature, which its constructor takes from Row() itself. A kind without a case
// becomes a plain Building. Null means a bad id or a failed allocation, and both Populate and
// BuildingList::Load give up on it.
std::unique_ptr<Building> MakeBuilding(Castle& castle, BuildingId id)
{
    if (!IsBuildingId(id))
        return nullptr;
    const BuildingTemplate& row = BuildingRow(id);
    Building* building = nullptr;
    switch (row.kind) {
    case DwellingKind:
        building = new (std::nothrow) DwellingBuilding(castle, id);
        break;
    case MageGuildKind:
        building = new (std::nothrow) MageGuildBuilding(castle, id, row.p1);
        break;
    case TavernKind:
        building = new (std::nothrow) TavernBuilding(castle, id);
        break;
    case ManaRegenKind:
        building = new (std::nothrow) ManaRegenBuilding(castle, id);
        break;
    case IncomeKind:
        building = new (std::nothrow) IncomeBuilding(castle, id, row.p1, row.p2);
        break;
    case HeroBonusKind:
        building = new (std::nothrow) HeroBonusBuilding(castle, id, row.p1, row.p2);
        break;
    case DwellingBonusKind:
        building = new (std::nothrow) DwellingBonusBuilding(castle, id, row.p1, row.p2);
        break;
    case ScoutBonusKind:
        building = new (std::nothrow) ScoutBonusBuilding(castle, id);
        break;
    case GuildRenewKind:
        building = new (std::nothrow) GuildRenewBuilding(castle, id);
        break;
    case ManaVortexKind:
        building = new (std::nothrow) ManaVortexBuilding(castle, id);
        break;
    case WeeklyGoldKind:
        building = new (std::nothrow) WeeklyGoldBuilding(castle, id);
        break;
    case PondKind:
        building = new (std::nothrow) PondBuilding(castle, id);
        break;
    case NecromancyBonusKind:
        building = new (std::nothrow) NecromancyBonusBuilding(castle, id);
        break;
    case CoverOfDarknessKind:
        building = new (std::nothrow) CoverOfDarknessBuilding(castle, id);
        break;
    default:
        building = new (std::nothrow) Building(castle, id);
        break;
    }
    return std::unique_ptr<Building>(building);
}

// ---- Dwellings.

DwellingBuilding::DwellingBuilding(Castle& castle, BuildingId id) : Building(castle, id)
{
    const CreatureId creature = Row().p1;
    m_stock.type = creature;
    // This is the bare table growth, without bonus buildings. OnBuilt replaces it for a dwelling
    // built in play, and Load for a version 2 record; records of version 0 and 1 run neither.
    m_stock.count = CreatureOf(creature).weeklyGrowth;
}

// Bonuses are looked up afresh on each call, so nothing has to be updated when a bonus building
// goes up. Only built ones naming this dwelling's id count, and several of them add up.
int32_t DwellingBuilding::WeeklyGrowth() const
{
    int64_t growth = CreatureOf(m_stock.type).weeklyGrowth;
    const BuildingList& list = GetCastle().Buildings();
    for (int i = 0; i < list.Count(); ++i) {
        const auto* bonus = QueryAs<DwellingBonusBuilding>(list.At(i));
        if (bonus && bonus->IsBuilt() && bonus->Dwelling() == Id())
            growth += bonus->GrowthBonus();
    }
    return static_cast<int32_t>(std::min<int64_t>(growth, std::numeric_limits<int32_t>::max()));
}

void DwellingBuilding::Description(String& out) const
{
    out = String::Format(UiText(DwellingDescriptionText), GetName().Chars(), UiText(CreatureGroupText(m_stock.type)));
}

void DwellingBuilding::Save(MemoryStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(m_stock.count));
}

bool DwellingBuilding::Load(MemoryStream& stream)
{
    uint32_t stock = 0;
    // The count is stored unsigned but kept signed, so anything above 2147483647 is refused before
    // the cast.
    if (!stream.ReadU32(stock) || stock > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return false;
    m_stock.count = static_cast<int32_t>(stock);
    SetInitialised();
    return true;
}

// Sets the stock rather than adding to it, and includes bonus buildings that already stand.
void DwellingBuilding::OnBuilt()
{
    m_stock.count = WeeklyGrowth();
}

void DwellingBuilding::OnNewWeek(const WeekInfo& week)
{
    // Done wide: a stock left to grow for years must stop at the 32-bit limit, not wrap.
    int64_t stock = m_stock.count;
    const int64_t growth = WeeklyGrowth();
    const bool favoured = week.creature == m_stock.type;
    // With a stock of 10 and a growth of 6, a plague leaves 5 and adds no growth, an ordinary week
    // gives 16, this creature's week 21 and its month 32.
    switch (week.kind) {
    case WeekKind::Plague:
        stock /= 2;
        break;
    case WeekKind::WeekOfCreature:
        stock += growth + (favoured ? 5 : 0);
        break;
    case WeekKind::MonthOfCreature:
        stock += growth;
        // Doubling comes after the growth, so the new creatures are doubled too.
        if (favoured)
            stock *= 2;
        break;
    default:
        stock += growth;
        break;
    }
    m_stock.count = static_cast<int32_t>(std::clamp<int64_t>(stock, 0, std::numeric_limits<int32_t>::max()));
}

// ---- Mage guilds.

GuildSpellRequest GuildSpellsFor(int32_t race, int32_t level)
{
    GuildSpellRequest request;
    if (level < 1 || level > 5 || race < 0 || race >= FactionCount)
        return request;
    static constexpr int CountsTwoSchools[5] = {5, 4, 3, 0, 0};
    static constexpr int CountsAll[5] = {5, 4, 3, 2, 1};
    // Races 0 and 1 get no spells at levels 4 and 5; RollSpells then leaves the guild's offer
    // empty.
    request.count = race <= 1 ? CountsTwoSchools[level - 1] : CountsAll[level - 1];
    request.masks[0] = 0x03;
    // One bit per spell level: level 3 gives 1 << 2 = 4, so only spells of the guild's own level
    // can be drawn.
    request.masks[1] = static_cast<uint8_t>(1u << (level - 1));
    // Air, earth and water for the even races, air, earth and fire for the odd ones.
    request.masks[2] = race % 2 == 0 ? 0x0B : 0x07;
    if (level == 2 && race == Necropolis)
        request.keep = 27;  // Death Ripple
    else if (level == 2 && race == Fortress)
        request.keep = 45;  // Summon Sprites
    return request;
}

MageGuildBuilding::MageGuildBuilding(Castle& castle, BuildingId id, int32_t level)
    : Building(castle, id), m_level(static_cast<uint8_t>(level))
{ }

void MageGuildBuilding::Description(String& out) const
{
    out = UiText(MageGuildDescriptionText);
}

void MageGuildBuilding::Save(MemoryStream& stream) const
{
    WriteIdList(stream, m_offered);
    WriteIdList(stream, m_visitors);
}

bool MageGuildBuilding::Load(MemoryStream& stream)
{
    // Both lists are read into locals first, so a failure in the second does not leave the guild
    // with new spells and old visitors.
    std::vector<uint16_t> offered;
    std::vector<uint16_t> visitors;
    // A spell id outside the spell table would index it in the spell book and the castle screen.
    if (!ReadIdList(stream, offered, MaxIdListCount, [](uint16_t spell) { return IsSpellId(spell); }) ||
        !ReadIdList(stream, visitors))
        return false;
    m_offered = std::move(offered);
    m_visitors = std::move(visitors);
    // Tells InitAll that this building is already set up, so a loaded building does not go through
    // OnInit and the visit of the standing hero again.
    SetInitialised();
    return true;
}

void MageGuildBuilding::RollSpells()
{
    m_offered.clear();
    const GuildSpellRequest request = GuildSpellsFor(GetCastle().Race(), m_level);
    if (request.count <= 0)
        return;
    PickRandomEntries(Dice(), m_offered, SpellPickMask(request.masks[0], request.masks[1], request.masks[2]),
                      request.count, request.keep);
}

// Visitors are forgotten because the offer is new to them as well. The clearing must come before
// the visit, which enters the hero standing in the castle as the first visitor of the new offer.
void MageGuildBuilding::Reroll()
{
    RollSpells();
    m_visitors.clear();
    if (Hero* hero = HeroInCastle())
        OnHeroVisit(*hero);
}

void MageGuildBuilding::OnNewDay()
{
    Hero* hero = HeroInCastle();
    // Only raises the points. A hero whom the Mana Vortex took to 80 with a maximum of 40 keeps
    // the 80.
    if (hero && hero->SpellPoints() < hero->MaxSpellPoints())
        hero->SetSpellPoints(hero->MaxSpellPoints());
}

void MageGuildBuilding::OnHeroVisit(Hero& hero)
{
    // A hero learns spells up to level wisdom + 1: wisdom 0 allows level 1, wisdom 2 allows level
    // 3. The sum is done in 64 bits so that a huge wisdom cannot wrap.
    const int64_t canLearnBelow = int64_t{hero.GetStat(StatWisdom)} + 2;
    for (uint16_t spell : m_offered)
        if (IsSpellId(spell) && SpellInfoOf(spell).level < canLearnBelow)
            hero.LearnSpell(spell);
    // The visit is recorded even when wisdom was too low to learn anything; a later visit tries
    // the whole offer again.
    if (!Contains(m_visitors, hero.TemplateId()))
        m_visitors.push_back(hero.TemplateId());
}

bool MageGuildBuilding::HasVisited(const Hero& hero) const
{
    return Contains(m_visitors, hero.TemplateId());
}

// ---- Tavern.

void TavernBuilding::Save(MemoryStream& stream) const
{
    stream.WriteU16(static_cast<uint16_t>(m_rumour));
    stream.WriteU8(m_hiredThisWeek);
}

bool TavernBuilding::Load(MemoryStream& stream)
{
    uint16_t rumour = 0;
    uint8_t hired = 0;
    // A rumour outside the range is refused, while any nonzero hired byte is taken as 1.
    if (!stream.ReadU16(rumour) || !stream.ReadU8(hired) || rumour >= RumourCount)
        return false;
    m_rumour = rumour;
    m_hiredThisWeek = hired != 0 ? 1 : 0;
    SetInitialised();
    return true;
}

void TavernBuilding::OnInit()
{
    m_rumour = Dice().Random(RumourCount);
}

void TavernBuilding::OnNewWeek(const WeekInfo& week)
{
    (void)week;
    m_hiredThisWeek = 0;
    m_rumour = Dice().Random(RumourCount);
}

// Pairs with OnHeroLeave: the point lasts only while the hero is in the castle. A tavern built
// around a standing hero grants it through Initialize, so the later departure still balances.
void TavernBuilding::OnHeroVisit(Hero& hero)
{
    int32_t& morale = hero.OwnBonuses()[StatMorale];
    morale = SaturatingAdd(morale, 1);
}

void TavernBuilding::OnHeroLeave(Hero& hero)
{
    int32_t& morale = hero.OwnBonuses()[StatMorale];
    morale = SaturatingAdd(morale, -1);
}

Hero* TavernBuilding::HeroForHire() const
{
    if (m_hiredThisWeek)
        return nullptr;
    const Player* owner = OwnerPlayer();
    return owner ? owner->TavernHero() : nullptr;
}

// Stricter than HeroForHire, which can still show a hero who can't be hired now: here the castle
// must also be free of a hero, the price covered and the owner below the map's hero limit. Without
// a world the smallest limit, 3, applies.
bool TavernBuilding::CanRecruit() const
{
    const Player* owner = OwnerPlayer();
    if (!owner || !owner->TavernHero() || m_hiredThisWeek || HeroInCastle())
        return false;
    if (owner->Resources().AffordableCount(owner->TavernHero()->Template().recruitCost) < 1)
        return false;
    const World* world = Services().world;
    return owner->HeroCount() < HeroLimitForMapSize(world ? world->MapSizeClass() : 0);
}

Hero* TavernBuilding::RecruitHero()
{
    Player* owner = OwnerPlayer();
    if (!owner || !CanRecruit())
        return nullptr;
    // Marked only once the hero stands in the castle: a hire that could not place the hero costs
    // nothing and leaves the week's hire open.
    Hero* hero = RecruitTavernHero(*owner, GetCastle());
    if (hero)
        m_hiredThisWeek = 1;
    return hero;
}

// ---- Kingdom bonuses.

void KingdomBonusBuilding::OnBuilt()
{
    AddOwnerKingdomBonus(GetCastle().Owner(), m_stat, m_amount);
}

// Moves the bonus from one kingdom to the other. Either side may be -1, which AddOwnerKingdomBonus
// ignores, so capturing an unowned castle only adds.
void KingdomBonusBuilding::OnOwnerChanged(int32_t newOwner, int32_t oldOwner)
{
    AddOwnerKingdomBonus(oldOwner, m_stat, -m_amount);
    AddOwnerKingdomBonus(newOwner, m_stat, m_amount);
}

ManaRegenBuilding::ManaRegenBuilding(Castle& castle, BuildingId id)
    : KingdomBonusBuilding(castle, id, StatSpellPointRegeneration, 1)
{ }

// Relies on the income stats following StatGoldIncome in ResourceKind order: Gold lands on the
// first, Mercury three entries later.
IncomeBuilding::IncomeBuilding(Castle& castle, BuildingId id, int32_t resource, int32_t amount)
    : KingdomBonusBuilding(castle, id, StatGoldIncome + resource, amount)
{ }

NecromancyBonusBuilding::NecromancyBonusBuilding(Castle& castle, BuildingId id)
    : KingdomBonusBuilding(castle, id, StatNecromancyPercent, 10)
{ }

ScoutBonusBuilding::ScoutBonusBuilding(Castle& castle, BuildingId id)
    : KingdomBonusBuilding(castle, id, StatTravelBonus, TravelBonus)
{ }

void ScoutBonusBuilding::OnBuilt()
{
    // Sight is widened before the fog update at the end, so that the update can take the new
    // radius into account.
    GetCastle().AddSightBonus(CastleSightBonus);
    KingdomBonusBuilding::OnBuilt();
    if (Player* owner = OwnerPlayer())
        owner->UpdateFog();
}

// ---- Hero bonuses.

void HeroBonusBuilding::Save(MemoryStream& stream) const
{
    WriteIdList(stream, m_visitors);
}

bool HeroBonusBuilding::Load(MemoryStream& stream)
{
    // Reading straight into the member is acceptable because BuildingList::Load drops the staged
    // building when this fails.
    if (!ReadIdList(stream, m_visitors))
        return false;
    SetInitialised();
    return true;
}

void HeroBonusBuilding::OnHeroVisit(Hero& hero)
{
    // Each hero gains once per building, and the raise goes into the base stats. A stat outside
    // the table gives nothing and records no visit.
    if (HasVisited(hero) || m_stat < 0 || m_stat >= HeroStatCount)
        return;
    int32_t& base = hero.BaseStats()[static_cast<size_t>(m_stat)];
    base = SaturatingAdd(base, m_amount);
    m_visitors.push_back(hero.TemplateId());
}

bool HeroBonusBuilding::HasVisited(const Hero& hero) const
{
    return Contains(m_visitors, hero.TemplateId());
}

// ---- Growth bonus.

void DwellingBonusBuilding::Description(String& out) const
{
    // The creature comes from the dwelling's table row, so the text works without finding the
    // dwelling in the castle.
    const CreatureId creature = BuildingRow(m_dwelling).p1;
    out = String::Format(UiText(GrowthBonusDescriptionText), GetName().Chars(), UiText(CreatureGroupText(creature)),
                         static_cast<int>(m_growthBonus));
}

// ---- Library.

void GuildRenewBuilding::OnNewWeek(const WeekInfo& week)
{
    // Weeks inside a month change nothing; at a new month every built guild of the castle rerolls.
    if (!week.newMonth)
        return;
    const BuildingList& list = GetCastle().Buildings();
    for (int i = 0; i < list.Count(); ++i) {
        auto* guild = QueryAs<MageGuildBuilding>(list.At(i));
        if (guild && guild->IsBuilt())
            guild->Reroll();
    }
}

// ---- Mana Vortex.

void ManaVortexBuilding::Save(MemoryStream& stream) const
{
    stream.WriteU8(m_usedThisWeek);
}

bool ManaVortexBuilding::Load(MemoryStream& stream)
{
    uint8_t used = 0;
    if (!stream.ReadU8(used))
        return false;
    m_usedThisWeek = used != 0 ? 1 : 0;
    SetInitialised();
    return true;
}

void ManaVortexBuilding::OnNewWeek(const WeekInfo& week)
{
    (void)week;
    // The flag must fall before the visit, or the hero waiting in the castle would be turned away
    // by last week's use.
    m_usedThisWeek = 0;
    if (Hero* hero = HeroInCastle())
        OnHeroVisit(*hero);
}

void ManaVortexBuilding::OnHeroVisit(Hero& hero)
{
    if (m_usedThisWeek)
        return;
    // Twice the maximum is the target, not twice the current points: a hero with 10 of 40 goes to
    // 80. One who already has 80 leaves the week's use for another.
    const int64_t doubled = std::min<int64_t>(int64_t{hero.MaxSpellPoints()} * 2, std::numeric_limits<int32_t>::max());
    if (hero.SpellPoints() < doubled) {
        hero.SetSpellPoints(static_cast<int32_t>(doubled));
        m_usedThisWeek = 1;
    }
}

// ---- Treasury.

void WeeklyGoldBuilding::OnNewWeek(const WeekInfo& week)
{
    (void)week;
    if (Player* owner = OwnerPlayer())
        owner->AddResource(Gold, WeeklyGold);
}

// ---- Mystic Pond.

void PondBuilding::Save(MemoryStream& stream) const
{
    stream.WriteI8(static_cast<int8_t>(m_resource));
    stream.WriteI8(static_cast<int8_t>(m_amount));
}

bool PondBuilding::Load(MemoryStream& stream)
{
    int8_t resource = 0;
    int8_t amount = 0;
    if (!stream.ReadI8(resource) || !stream.ReadI8(amount))
        return false;
    // The resource picks the icon of the castle screen's line: -1 (nothing yet) or a resource kind.
    if (resource < -1 || resource >= ResourceKindCount)
        return false;
    m_resource = resource;
    m_amount = amount;
    SetInitialised();
    return true;
}

void PondBuilding::OnNewWeek(const WeekInfo& week)
{
    (void)week;
    // Without an owner nothing is drawn, and the last week's resource and amount stay on show.
    Player* owner = OwnerPlayer();
    if (!owner)
        return;
    // A draw of 0 gives Mercury and a draw of 3 gives Sulfur, so gold, ore and wood never come
    // from here. The amount starts at 2.
    m_resource = Dice().Random(4) + Mercury;
    m_amount = Dice().Random(4) + 2;
    owner->AddResource(m_resource, m_amount);
}

bool PondBuilding::ExtraText(String& out) const
{
    if (m_resource < 0) {
        out = UiText(PondIdleText);
    } else {
        const String produced = FormatResourceAmount(m_resource, m_amount);
        out = String::Format(UiText(PondProducedText), produced.Chars());
    }
    // True in both cases, so the castle screen has a line to show even before the first yield.
    return true;
}

// ---- Cover of Darkness.

void ShroudCastleFromOthers(const Castle& castle)
{
    World* world = Services().world;
    if (!world)
        return;
    const MapPoint at = castle.Position();
    for (int i = 0; i < world->PlayerCount(); ++i) {
        Player* player = world->PlayerAt(i);
        // The owner alone is spared. The radius is the castle's current sight, so anything that
        // widens it widens the shroud.
        if (player->Colour() != castle.Owner())
            player->Fog().ApplySpans(at.x, at.y, castle.SightRadius(), true);
    }
}

void CoverOfDarknessBuilding::OnBuilt()
{
    ShroudCastleFromOthers(GetCastle());
}

// Repeated daily, so that ground the other players uncovered around the castle since the last pass
// is covered again.
void CoverOfDarknessBuilding::OnNewDay()
{
    ShroudCastleFromOthers(GetCastle());
}
