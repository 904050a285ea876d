// How a computer hero rates the map objects it can see, chooses where to go, and how a place is rated
// for a hero that is not there yet.

#include "game/ai/AiHero.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/DangerMap.h"
#include "game/ai/GuildSpellList.h"
#include "game/ai/RecruitList.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/SpellTable.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <algorithm>

namespace {

// The callers use the pointer inside the same log call, so a temporary String passed here lives
// until that call has returned.
const char16_t* Text(const String& text)
{
    return text.Chars();
}

// An empty or out-of-range stack is worth 0 and so passes the strength tests. Large products stop
// at UINT32_MAX instead of wrapping to a small worth.
uint32_t Worth(const CreatureStack& stack)
{
    if (stack.IsEmpty() || stack.count <= 0 || stack.type < 0 || stack.type >= CreatureCount)
        return 0;
    return static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{static_cast<uint32_t>(stack.count)} * CreatureOf(stack.type).value, UINT32_MAX));
}

int32_t SpellLevelOf(int32_t spell)
{
    return IsSpellId(spell) ? SpellTable[static_cast<size_t>(spell)].level : 0;
}

// The ratio of a paid offer: how many times the hero's army outweighs what it would get.
uint32_t OfferRatio(uint32_t strength, int32_t count, int32_t creature)
{
    const uint64_t offered = uint64_t{static_cast<uint32_t>(count)} * CreatureOf(creature).value;
    // Whole division: strength 1000 against 3 creatures of value 150 gives 1000 / 450 = 2, and 0
    // means the offer outweighs the army. A worthless offer gets the largest ratio, which the
    // callers decline.
    return offered == 0 ? UINT32_MAX : static_cast<uint32_t>(strength / offered);
}

}  // namespace

// The context of a hero standing on the map, with its real cell and strength. Only this
// constructor sets m_pathfindingHero; the one below leaves it null. The player is null when the
// owner is not a computer kingdom.
AiHero::AiHero(Hero& hero, DangerMap& danger)
    : AiHero(hero, danger, QueryAs<AiPlayer>(hero.Owner()), hero.Position(), hero.GetArmy().Strength())
{
    m_pathfindingHero = &hero;
}

AiHero::AiHero(Hero& hero, DangerMap& danger, AiPlayer* player, MapPoint cell, uint32_t strength)
    : m_paths(nullptr),
      m_danger(&danger),
      m_hero(&hero),
      m_pathfindingHero(nullptr),
      m_player(player),
      m_start(cell),
      m_strength(strength)
{
    World* world = Services().world;
    // Without a world the map shrinks to one cell, so the path map still has a valid size.
    const int32_t width = world ? world->Width() : 1;
    const int32_t height = world ? world->Height() : 1;
    // The kingdom's shared flood map is borrowed when its size fits the world; otherwise the
    // context owns one. In either case m_paths is set from here on.
    if (m_player && m_player->Paths().Width() == width && m_player->Paths().Height() == height) {
        m_paths = &m_player->Paths();
    } else {
        m_ownPaths = std::make_unique<PathMap>(width, height);
        m_paths = m_ownPaths.get();
    }
}

AiHero::~AiHero() = default;

int32_t AiHero::PlayerId() const
{
    return m_player ? m_player->Colour() : m_hero->OwnerColour();
}

// The ratings read their costs from the latest flood, so this must run before EvaluateTarget or
// DigSiteIndex. Another context flooding the shared map replaces the result.
void AiHero::FloodFrom(int32_t budget, uint32_t strength)
{
    // The planning reads the flood cell by cell, never its list of reached cells.
    m_paths->Flood(m_start, strength, m_hero->PathfindingPercent(), PlayerId(), budget, ReachedListing::Unlisted);
}

bool AiHero::InDanger(MapPoint cell) const
{
    const uint32_t danger = m_danger->DangerAt(cell);
    // A threat exactly as strong as the hero does not count as danger.
    return danger != 0 && danger > m_strength;
}

int32_t AiHero::Shortfall(int resource) const
{
    // With no computer kingdom behind the hero there is no budget to fall short of, and the
    // ratings keep their base divisors.
    return m_player ? m_player->ResourceShortfall(resource) : 0;
}

bool AiHero::OnRoad(MapPoint cell) const
{
    const World* world = Services().world;
    const GameObjectDatabase* database = Services().database;
    if (!world || !database)
        return false;
    // The decoration sits in the upper 16 bits of the cell. Values from PathElementDecoration
    // upwards, apart from NoDecoration, index the path element kinds by their distance from it;
    // the range test comes first so that the subtraction cannot go below zero.
    const uint16_t decoration = static_cast<uint16_t>(world->CellAt(cell.x, cell.y) >> 16);
    if (decoration < PathElementDecoration || decoration == NoDecoration)
        return false;
    const size_t kind = decoration - PathElementDecoration;
    return kind < database->pathElementKinds.size() && database->pathElementKinds[kind].IsRoad();
}

int32_t AiHero::Obtainable(int32_t creature, int32_t available) const
{
    if (available <= 0)
        return 0;
    // Creatures below level 3 count as fully obtainable, with no look at the price.
    if (CreatureOf(creature).level < 3)
        return available;
    const ResourceSet& price = CreatureOf(creature).cost;
    ResourceSet whole;
    for (int k = 0; k < ResourceKindCount; ++k)
        whole[k] = static_cast<int32_t>(std::min<int64_t>(int64_t{price[k]} * available, INT32_MAX));
    // Starts as the full price, so a hero with no owner at all is not limited by money. A computer
    // kingdom is limited by its budget, any other owner by its stock. At 500 gold each with 2200
    // to spend, 4 of 8 remain.
    ResourceSet left = whole;
    if (m_player)
        m_player->Budget().Available(whole, left);
    else if (Player* owner = m_hero->Owner())
        for (int k = 0; k < ResourceKindCount; ++k)
            left[k] = std::min(whole[k], owner->GetResource(k));
    return std::min(available, left.AffordableCount(price));
}

// Rates one object for this hero. A lower index is a better target, and index means something only
// when TargetAccepted is returned. Sites are rated by pass cost, heroes and loose items by reach
// cost.
int AiHero::EvaluateTarget(MapEntity& object, uint32_t& index, uint32_t flags)
{
    const MapPoint cell = object.Position();
    if ((flags & IgnoreStartCell) && cell == m_start) {
        AiLog(u"\t\t- Ignoring current location at (%d,%d)\n", cell.x, cell.y);
        return TargetDeclined;
    }
    uint32_t P = m_paths->PassCost(cell);
    uint32_t R = m_paths->ReachCost(cell);
    // Flattens every reachable distance to 100, so that the kind of object counts and not how far
    // away it is. Unreachable objects keep PathCostUnset and are still declined.
    if (flags & RateByPresence) {
        P = P != PathCostUnset ? 100 : P;
        R = R != PathCostUnset ? 100 : R;
    }
    // The first type that matches decides; whatever fits none of them ends in EvaluateItem.
    if (QueryAs<OwnableConstruction>(&object))
        return EvaluateOwnable(object, P, index);
    if (QueryAs<Castle>(&object))
        return EvaluateCastle(object, P, index);
    if (QueryAs<VisitableConstruction>(&object))
        return EvaluateSite(object, P, index);
    if (Hero* other = QueryAs<Hero>(&object))
        return EvaluateHero(*other, R, index);
    return EvaluateItem(object, P, R, index);
}

namespace {

int Accept(uint32_t distance, uint32_t value, uint32_t& index)
{
    // The index is written here and left untouched by Decline, so a refused object cannot pass a
    // value on to the caller.
    index = value;
    AiLog(u"Accepted: (Distance = %d, Index = %d)\n", distance, value);
    return TargetAccepted;
}

int Decline(const char16_t* why)
{
    // The reason is passed as the format itself, so it must not contain a percent sign.
    AiLog(why);
    return TargetDeclined;
}

}  // namespace

int AiHero::EvaluateOwnable(MapEntity& object, uint32_t P, uint32_t& index)
{
    OwnableConstruction& mine = *QueryAs<OwnableConstruction>(&object);
    const MapPoint cell = mine.Position();
    // The strongest guard the hero will face: three quarters of its strength, rounded up. 1000
    // gives 750 and 1003 gives 753; a guard of exactly that strength is still accepted.
    const uint32_t G = m_strength - m_strength / 4;
    AiLog(u"\t\tOwnCnst %s at (%d,%d): ", Text(UiTextString(mine.Template().nameTextId)), cell.x, cell.y);
    const uint32_t D = P;
    if (D == PathCostUnset)
        return Decline(u"Declined (not accessible)\n");
    if (mine.Owner() == PlayerId())
        return Decline(u"Declined (already captured)\n");
    if (mine.Guards().Strength() > G)
        return Decline(u"Declined (guard is too strong)\n");
    if (InDanger(cell))
        return Decline(u"Declined (cell in danger)\n");
    // A mine is worth more when it yields something the budget lacks. At distance 600 the base
    // divisor 5 gives 120; a gold shortfall of 4 makes it 9 and the index 66.
    uint32_t divisor = 5;
    if (const BonusOwnableTemplate* bonus = QueryAs<BonusOwnableTemplate>(&mine.Template()))
        for (int k = 0; k < ResourceKindCount; ++k)
            if (bonus->kingdomBonus[static_cast<size_t>(StatGoldIncome + k)] >= 1) {
                divisor = static_cast<uint32_t>(5 + Shortfall(k));
                break;
            }
    return Accept(D, D / divisor, index);
}

int AiHero::EvaluateCastle(MapEntity& object, uint32_t P, uint32_t& index)
{
    Castle& castle = *QueryAs<Castle>(&object);
    const MapPoint cell = castle.Position();
    const uint32_t G = m_strength - m_strength / 4;
    AiLog(u"\t\tCastle %s at (%d,%d): ", Text(UiTextString(castle.Template().nameTextId)), cell.x, cell.y);
    const uint32_t D = P;
    if (D == PathCostUnset)
        return Decline(u"Declined (not accessible)\n");
    // The second test matters when the hero itself has no owner: PlayerId may then equal NoOwner,
    // and a neutral castle must still count as one to capture.
    if (castle.Owner() != PlayerId() || castle.Owner() == NoOwner) {
        if (static_cast<uint32_t>(std::max(0, castle.DefenceValue(false))) > G)
            return Decline(u"Declined (guard is too strong)\n");
        // An enemy castle draws more strongly than a neutral one: at distance 960 they rate 80 and
        // 120.
        if (castle.Owner() == NoOwner) {
            index = D / 8;
            AiLog(u"(Neutral) ");
        } else {
            index = D / 12;
            AiLog(u"(Enemy) ");
        }
        return TargetAccepted;
    }
    if (castle.VisitingHero())
        return Decline(u"Declined (has visitor)\n");
    const uint32_t danger = m_danger->DangerAt(cell);
    const uint32_t TP = static_cast<uint32_t>(std::max(0, m_hero->TravelPoints()));
    // An own castle threatened beyond its garrison's strength, and within today's travel points,
    // gets index 1. Only a target rated 0 can beat that.
    if (danger != 0 && danger > castle.Garrison().Strength() && D <= TP) {
        index = 1;
        // The danger map may name no hero for the cell, so the log falls back to an empty name.
        const Hero* threat = m_danger->DangerHeroAt(cell);
        AiLog(u"Accepted: (to protect from %s) (Distance = %d, Index = %d)\n",
              Text(threat ? threat->GetName() : String()), D, index);
        return TargetAccepted;
    }
    // Collects the reasons to visit an own castle as a weight that later divides the distance: 3
    // for a new spell, 5 for each time the recruits match the army, or 1 when they exceed half of
    // it.
    uint32_t t = 0;
    std::vector<uint16_t> spells;
    GuildSpellList(castle).CollectSpells(spells);
    for (uint16_t spell : spells)
        if (int64_t{SpellLevelOf(spell)} < int64_t{m_hero->GetStat(StatWisdom)} + 2 && !m_hero->KnowsSpell(spell)) {
            t = 3;
            AiLog(u"Accepted: (to learn new spells)");
            break;
        }
    // Uses the whole treasury, without asking the budget what is reserved.
    const ResourceSet stock =
        m_player ? m_player->Resources() : (m_hero->Owner() ? m_hero->Owner()->Resources() : ResourceSet{});
    const uint32_t power = RecruitList(castle).AffordablePower(stock);
    // The strength is raised to at least 1 so that an empty army does not divide by zero. Strength
    // 1000 against 2500 in recruits gives 2, a weight of 10; with a new spell it is 13, and
    // distance 650 rates 50.
    const uint32_t r = power / std::max<uint32_t>(1, m_strength);
    if (r != 0) {
        t += 5 * r;
        AiLog(u"Accepted: (to recruit army: (Current poser: %d, Can recruit: %d, Index = %d)", m_strength, power, r);
    } else if (power > m_strength / 2) {
        t += 1;
        AiLog(u"Accepted: (to recruit army: (Current poser: %d, Can recruit: %d, Index = %d)", m_strength, power, 0);
    }
    // Besides refusing a pointless visit, this keeps the division below from dividing by zero.
    if (t == 0)
        return Decline(u"Declined (nothing to do)\n");
    index = D / t;
    AiLog(u" (Distance = %d, Index = %d)\n", D, index);
    return TargetAccepted;
}

int AiHero::EvaluateSite(MapEntity& object, uint32_t P, uint32_t& index)
{
    VisitableConstruction& site = *QueryAs<VisitableConstruction>(&object);
    const VisitableTemplate& t = site.Template();
    const MapPoint cell = site.Position();
    const uint32_t G = m_strength - m_strength / 4;
    const uint32_t TP = static_cast<uint32_t>(std::max(0, m_hero->TravelPoints()));
    const uint32_t TPD = static_cast<uint32_t>(std::max(0, m_hero->TravelPointsPerDay()));
    AiLog(u"\t\tVisCnst %s at (%d,%d): ", Text(UiTextString(t.nameTextId)), cell.x, cell.y);
    const uint32_t D = P;
    if (D == PathCostUnset)
        return Decline(u"Declined (not accessible)\n");
    const World* world = Services().world;
    // Another hero standing on the site blocks it, while the rated hero's own presence does not.
    const Hero* visitor = world ? QueryAs<Hero>(world->ObjectAt(cell.x, cell.y)) : nullptr;
    if (visitor && visitor != m_hero)
        return Decline(u"Declined (has visitor)\n");
    if (site.IsVisited(*m_hero))
        return Decline(u"Declined (already visited)\n");
    if (site.Guards().Strength() > G)
        return Decline(u"Declined (guard is too strong)\n");
    switch (t.kind) {
    case VisitableKind::Dwelling: {
        // The template's type is tested before the cast. A template of another type leaves the
        // pointer null and the creature at NoCreature, which the range test must refuse before the
        // dwelling is read again.
        const Dwelling* dwelling = QueryAs<DwellingTemplate>(&t) ? static_cast<const Dwelling*>(&site) : nullptr;
        const CreatureId creature = dwelling ? dwelling->Creature() : NoCreature;
        if (creature < 0 || creature >= CreatureCount || !m_hero->GetArmy().CanAccept(creature))
            return Decline(u"Declined (not enough space in army to recruit creatures)\n");
        const int32_t m = Obtainable(creature, dwelling->Available());
        if (m == 0)
            return Decline(u"Declined (not enough resources to recruit)\n");
        // Small ratios mean recruits that matter. With strength 1000, recruits worth 400 give 2
        // and D / 3. Ratios up to 4 are accepted at any distance, 5 to 9 only within today's
        // travel points, and 10 or more not at all.
        const uint32_t ratio = OfferRatio(m_strength, m, creature);
        if (ratio == 0)
            return Accept(D, D / 4, index);
        if (ratio <= 2)
            return Accept(D, D / 3, index);
        if (ratio <= 4 || (ratio <= 9 && D <= TP))
            return Accept(D, D / 2, index);
        return Decline(u"Declined (dweling creatures is to weak or its too far)\n");
    }
    case VisitableKind::Shrine: {
        const Shrine* shrine = QueryAs<ShrineTemplate>(&t) ? static_cast<const Shrine*>(&site) : nullptr;
        const int32_t spell = shrine ? shrine->Spell() : -1;
        // A shrine that teaches nothing has nothing to read.
        if (!IsSpellId(spell))
            return Decline(u"Declined (unable to learn this spell)\n");
        if (m_hero->KnowsSpell(spell))
            return Decline(u"Declined (already have this spell)\n");
        // The same wisdom rule as for a castle's guild: levels up to wisdom + 1 can be learned.
        if (int64_t{SpellLevelOf(spell)} >= int64_t{m_hero->GetStat(StatWisdom)} + 2)
            return Decline(u"Declined (unable to learn this spell)\n");
        return Accept(D, D / 2, index);
    }
    case VisitableKind::ManaSource: {
        const int64_t m = t.fields.spellPointMultiplier;
        // Worth visiting only today, and only while the hero holds less than its maximum times the
        // multiplier. Refusing a multiplier of 0 or less also protects the division below.
        if (m <= 0 || int64_t{m_hero->SpellPoints()} >= int64_t{m_hero->MaxSpellPoints()} * m || D > TP)
            return Decline(u"Declined (Mana source is too far)\n");
        // A stronger source rates better: at distance 120, a multiplier of 1 gives 60 and one of 2
        // gives 30.
        return Accept(D, static_cast<uint32_t>(D / (2 * m)), index);
    }
    case VisitableKind::Stables:
        if (D > TP)
            return Decline(u"Declined (Stables is too far)\n");
        return Accept(D, D / 4, index);
    case VisitableKind::Treasury:
        // Up to what is left of today plus one full day is near enough; the sum is 64-bit so it
        // cannot wrap.
        if (int64_t{D} > int64_t{TP} + TPD)
            return Decline(u"Declined (Treasury is too far)\n");
        return Accept(D, D / 3, index);
    case VisitableKind::KeymasterTent:
        return Accept(D, D / 5, index);
    case VisitableKind::TravelGate: {
        // An explored exit is crossed by the flood's gate link; only a gate into the unknown is a target.
        int32_t exit = -1;
        if (world && QueryAs<TravelGateTemplate>(&t)) {
            const TravelGate& gate = static_cast<const TravelGate&>(site);
            // An exit of -1 fails the range test below, so a gate that is not an entrance is
            // declined.
            exit = gate.IsEntrance() ? gate.Exit() : -1;
        }
        const std::vector<VisitableConstruction*>* gates = world ? &world->TravelGates() : nullptr;
        bool unexplored = false;
        if (exit >= 0 && gates && static_cast<size_t>(exit) < gates->size()) {
            const MapPoint to = (*gates)[static_cast<size_t>(exit)]->Position();
            const Player* owner = m_player ? m_player : m_hero->Owner();
            unexplored = owner && owner->Fog().IsCellUnexplored(to.x, to.y);
        }
        if (!unexplored)
            return Decline(u"Declined (We already process teleport as space wrapper)\n");
        return Accept(D, D / 5, index);
    }
    default:
        return Accept(D, D / 2, index);
    }
}

int AiHero::EvaluateHero(Hero& other, uint32_t R, uint32_t& index)
{
    const MapPoint cell = other.Position();
    const uint32_t G = m_strength - m_strength / 4;
    const uint32_t TP = static_cast<uint32_t>(std::max(0, m_hero->TravelPoints()));
    const uint32_t TPD = static_cast<uint32_t>(std::max(0, m_hero->TravelPointsPerDay()));
    AiLog(u"\t\tHero %s at (%d,%d): ", Text(other.GetName()), cell.x, cell.y);
    const uint32_t D = R;
    // Compared by template id, not by address.
    if (other.TemplateId() == m_hero->TemplateId())
        return Decline(u"it's me :)\n");
    if (D == PathCostUnset)
        return Decline(u"Declined (not accessible)\n");
    if (m_hero->Owner() && other.OwnerColour() == PlayerId()) {
        AiLog(u"(Friendly hero) \n");
        if (!m_player || !m_player->WantsHeroMeeting(*m_hero, other))
            return Decline(u"Declined (we're not intrested to meet this hero)\n");
        // A friendly hero may be up to three full days away. One within today's reach is rated D /
        // 6, a later one D / 2, so near meetings are strongly preferred.
        if (int64_t{D} > int64_t{TPD} * 3)
            return Decline(u"Declined (hero is too far)\n");
        return Accept(D, D <= TP ? D / 6 : D / 2, index);
    }
    AiLog(u"(Enemy hero) \n");
    if (other.GetArmy().Strength() > G)
        return Decline(u"Declined (army is too strong)\n");
    // A hero behind the danger map's threats that can be beaten today gets 0, the best index there
    // is, ahead even of protecting a castle.
    if (m_danger->IsDangerActor(other) && D <= TP) {
        index = 0;
        AiLog(u"Accepted: Danger actor! (Distance = %d, Index = 0)\n", D);
        return TargetAccepted;
    }
    // Enemy heroes draw from afar: distance 400 gives 40, and 20 when the hero stands on a castle.
    uint32_t value = D / 10;
    if (QueryAs<Castle>(other.ObjectUnder()))
        value /= 2;
    return Accept(D, value, index);
}

int AiHero::EvaluateItem(MapEntity& object, uint32_t P, uint32_t R, uint32_t& index)
{
    const MapPoint cell = object.Position();
    const uint32_t G = m_strength - m_strength / 4;
    const uint32_t TP = static_cast<uint32_t>(std::max(0, m_hero->TravelPoints()));
    const uint32_t D = R;
    if (MapGuard* guard = QueryAs<MapGuard>(&object)) {
        const CreatureStack& stack = guard->Stack();
        AiLog(u"\t\tMapGuard %d of %s at (%d,%d): ", stack.count,
              Text(UiTextString(stack.IsEmpty() ? 0 : CreatureGroupText(stack.type))), cell.x, cell.y);
        if (D == PathCostUnset)
            return Decline(u"Declined (not accessible)\n");
        if (InDanger(cell))
            return Decline(u"Declined (cell in danger)\n");
        if (Worth(stack) > G)
            return Decline(u"Declined (guard is too strong)\n");
        // A guard standing on a road is twice as attractive: distance 200 gives 50 instead of 100.
        uint32_t value = D / 2;
        if (OnRoad(cell))
            value /= 2;
        return Accept(D, value, index);
    }
    MapItem* item = AsMapItem(&object);
    if (!item)
        return TargetDeclined;
    if (item->Kind() == MapItemKind::KeyGuard) {
        AiLog(u"\t\t%s at (%d,%d): ", Text(UiTextString(UiTextId::BorderGuard)), cell.x, cell.y);
        return Decline(u"There is no reason to parse KeyGuard.\n");
    }
    const ResourcePile* pile = QueryAs<ResourcePile>(&object);
    AiLog(u"\t\t%s at (%d,%d): ", Text(UiTextString(item->NameTextId())), cell.x, cell.y);
    if (D == PathCostUnset)
        return Decline(u"Declined (not accessible)\n");
    if (item->Guards().Strength() > G)
        return Decline(u"Declined (army is too strong)\n");
    switch (item->Kind()) {
    case MapItemKind::ResourcePile:
        // The base divisor 3 grows with the shortfall of the pile's resource: at distance 90,
        // nothing missing gives 30 and a shortfall of 3 gives 15.
        return Accept(D, D / static_cast<uint32_t>(3 + Shortfall(pile ? pile->resource : 0)), index);
    case MapItemKind::ManaCrystal:
        return Accept(D, D / 2, index);
    case MapItemKind::Campfire:
    case MapItemKind::SpellScrollItem:
        return Accept(D, D / 3, index);
    case MapItemKind::TreasureChest:
        return Accept(D, D / 4, index);
    case MapItemKind::ArtifactItem: {
        // An artifact that cannot be looked up counts as level 0 and gets divisor 3. Level 3 gets
        // 12, so distance 360 rates 30 instead of 120.
        uint32_t level = 0;
        const GameObjectDatabase* database = Services().database;
        if (const ArtifactItem* artifact = QueryAs<ArtifactItem>(&object); artifact && database)
            if (const ArtifactTemplate* record = database->artifacts.Find(artifact->artifact))
                level = record->level;
        return Accept(D, D / ((level + 1) * 3), index);
    }
    case MapItemKind::Lamp: {
        const Lamp& lamp = *QueryAs<Lamp>(&object);
        if (!m_hero->GetArmy().CanAccept(Lamp::Genie))
            return Decline(u"Declined (not enough space in army to recruit genies)\n");
        const int32_t m = Obtainable(Lamp::Genie, lamp.count);
        if (m == 0)
            return Decline(u"Declined (not enough resources to recruit)\n");
        const uint32_t ratio = OfferRatio(m_strength, m, Lamp::Genie);
        // Like a dwelling, but ratios of 5 to 9 are tested against the pass cost, while the index
        // comes from the reach cost.
        if (ratio >= 10 || (ratio >= 5 && P > TP))
            return Decline(u"Declined (dweling creatures is to weak or its too far)\n");
        return Accept(D, D / 4, index);
    }
    default:
        return TargetDeclined;
    }
}

// Rates digging at the kingdom's chosen cell, or returns NoTargetIndex when that is not possible.
// The cell is written only along with a real index.
uint32_t AiHero::DigSiteIndex(MapPoint& cell) const
{
    if (!m_player)
        return NoTargetIndex;
    const MapPoint target = m_player->UltimateTarget();
    const World* world = Services().world;
    if (target == InvalidMapPoint || !world || !world->Contains(target.x, target.y))
        return NoTargetIndex;
    const MapEntity* there = world->ObjectAt(target.x, target.y);
    // Any other object on the cell rules out digging; the hero itself may already be standing
    // there.
    if (there && there != m_hero)
        return NoTargetIndex;
    const uint32_t d = m_paths->PassCost(target);
    if (d == PathCostUnset)
        return NoTargetIndex;
    const int percent = RevealedPuzzlePieces(*m_player) * 100 / PuzzlePieceCount;
    // The surer the location, the stronger the pull: at distance 300, 65% of the pieces gives 150
    // and 100% gives 20.
    const uint32_t divisor = percent < 70 ? 2 : percent < 80 ? 3 : percent < 90 ? 4 : percent < 100 ? 5 : 15;
    cell = target;
    return d / divisor;
}

// Returns the cell with the lowest index among visible objects, exploration points and the dig
// site, or InvalidMapPoint with NoTargetIndex when nothing qualifies. All comparisons are strict,
// so on a tie the earlier group, and within it the earlier entry, wins.
MapPoint AiHero::ChooseTarget(const SortedArray<MapEntity*>& targets, const std::vector<MapPoint>& points,
                              int32_t budget, uint32_t flags, uint32_t& index)
{
    uint32_t best = NoTargetIndex;
    MapPoint cell = InvalidMapPoint;
    FloodFrom(budget);
    for (uint32_t i = 0; i < targets.Size(); ++i) {
        MapEntity* target = targets.ValueAt(i);
        uint32_t value = NoTargetIndex;
        if (target && EvaluateTarget(*target, value, flags) == TargetAccepted && value < best) {
            best = value;
            cell = target->Position();
        }
    }
    const World* world = Services().world;
    for (MapPoint point : points) {
        // A point with an object on it is left out of the exploration points.
        if (!world || world->ObjectAt(point.x, point.y))
            continue;
        uint32_t d = m_paths->PassCost(point);
        if (d == PathCostUnset)
            continue;
        // Halving the cost makes a road point win over an open one up to twice as close.
        if (OnRoad(point))
            d /= 2;
        if (d < best) {
            best = d;
            cell = point;
        }
    }
    MapPoint dig = InvalidMapPoint;
    const uint32_t digIndex = DigSiteIndex(dig);
    if (digIndex < best) {
        best = digIndex;
        cell = dig;
    }
    index = best;
    return cell;
}

// Rates a place by what can be reached from it; higher is better, the reverse of the single
// indices. Nothing accepted gives 0.
int32_t AiTargetScan::Score(const SortedArray<MapEntity*>& targets)
{
    FloodFrom(300);
    int64_t sum = 0;
    for (uint32_t i = 0; i < targets.Size(); ++i) {
        MapEntity* target = targets.ValueAt(i);
        uint32_t index = NoTargetIndex;
        if (target && EvaluateTarget(*target, index, IgnoreStartCell | RateByPresence) == TargetAccepted)
            sum += 65536 / std::max<uint32_t>(1, index);
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}
