// How a hero plans a walk, walks it one cell at a time against its travel points, and what happens when
// the walk ends on or against something: a visit, a battle, a meeting, a castle, a map event on the way.
// Also digging for the ultimate artifact and casting adventure spells, which spend the same points.
//
// A walk advances through the adventure map's step feedback: every started step is told to the map
// (MoveFeedback::OnHeroStep), which calls Step again when the step has been shown. Anything an encounter
// calls may end with the hero off the map (a lost battle): nothing of the owner is touched after that.

#include "game/media/SoundIds.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PathFinder.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <memory>

namespace {

inline constexpr uint8_t GoalCostDuringSearch = 5;
inline constexpr uint8_t CastleEntries = 0x82;  // directions 1 and 7
inline constexpr uint8_t ConstructionEntries = 0x83;  // directions 0, 1 and 7

World* TheWorld()
{
    return Services().world;
}

// One finder serves every hero's plans, made when a map of its size is first planned on and kept, so a
// plan costs the cells it visits rather than a finder's making; a map of another size makes a new one.
std::unique_ptr<PathFinder>& KeptFinder()
{
    static std::unique_ptr<PathFinder> finder;
    return finder;
}

PathFinder* FinderFor(const ByteGrid& costs)
{
    std::unique_ptr<PathFinder>& kept = KeptFinder();
    if (kept && kept->UseCosts(costs))
        return kept.get();
    kept.reset();
    kept = std::make_unique<PathFinder>(costs);
    return kept->IsValid() ? kept.get() : nullptr;
}

bool IsVisitableOrOwnable(MapEntity* entity)
{
    return QueryAs<VisitableConstruction>(entity) || QueryAs<OwnableConstruction>(entity);
}

// The facing of a step by the signs of its x and y change.
uint8_t FacingFor(int32_t dx, int32_t dy)
{
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    static constexpr uint8_t table[3][3] = {
        // sx = -1, 0, +1
        {0, 1, 2},  // sy = -1
        {7, 0, 3},  // sy = 0
        {6, 5, 4},  // sy = +1
    };
    return table[sy + 1][sx + 1];
}

}  // namespace

// ---- Planning.

const PathFinder* Hero::PlanningFinder()
{
    return KeptFinder().get();
}

Hero::Encounter Hero::EncounterAt(int32_t x, int32_t y, bool ignoreFog) const
{
    World* world = TheWorld();
    MapEntity* object = world ? world->ObjectAt(x, y) : nullptr;
    if (!object)
        return {StepKind::Move, 0xFF};
    if (IsVisitableOrOwnable(object))
        return {StepKind::Enter, ConstructionEntries};
    if (Castle* castle = QueryAs<Castle>(object)) {
        const bool open = castle->Owner() == OwnerColour() || castle->Garrison().StackCount() == 0;
        return {open ? StepKind::Enter : StepKind::Fight, CastleEntries};
    }
    Hero* hero = QueryAs<Hero>(object);
    MapGuard* guard = QueryAs<MapGuard>(object);
    MapItem* item = AsMapItem(object);
    if (!hero && !guard && !item)
        return {StepKind::Move, 0xFF};
    if (!ignoreFog && m_owner && m_owner->Fog().IsCellHidden(x, y))
        return {StepKind::Move, 0xFF};
    if (hero) {
        const StepKind kind = hero->Owner() == m_owner ? StepKind::Meet : StepKind::Fight;
        MapConstruction* under = hero->ObjectUnder();
        if (QueryAs<Castle>(under))
            return {kind, CastleEntries};
        return {kind, under ? ConstructionEntries : uint8_t{0xFF}};
    }
    if (guard)
        return {StepKind::Fight, 0xFF};
    return {StepKind::Item, 0xFF};
}

bool Hero::PlanPathTo(Path& path, int32_t x, int32_t y)
{
    World* world = TheWorld();
    if (!world || !m_owner || m_offMap)
        return false;
    BuildPassMap(*m_owner);
    PassGrid& costs = m_owner->PassMap();
    const MapPoint here = Position();
    if (MapPoint{x, y} == here) {
        if (m_objectUnder)
            ActivateObject(*m_objectUnder);
        return true;
    }
    if (!costs.Contains(x, y) || costs.At(x, y) == PassUnexplored)
        return false;
    Encounter goal;
    const uint8_t goalCost = costs.At(x, y);
    if (goalCost == PassObjectAnchor) {
        goal = EncounterAt(x, y, false);
        costs.Set(x, y, GoalCostDuringSearch);
    }
    uint8_t exits = PathFinder::AllDirections;
    if (QueryAs<Castle>(m_objectUnder))
        exits = PathFinder::CastleExits;
    else if (m_objectUnder)
        exits = PathFinder::ConstructionExits;
    path.origin = Point{here.x, here.y};
    path.steps.clear();
    bool found = false;
    // The search reads the cells around the start, which lie outside the pass map's stored rows only when
    // the hero stands where nothing was ever explored; they are taken in as the unexplored cells they are.
    costs.StoreRows(here.y - 1, here.y + 1);
    if (PathFinder* finder = FinderFor(costs.Bytes())) {
        // A human may plan a walk of any length and take it over several days; the computer players
        // weigh their targets within the classic planning horizon and get nothing beyond it.
        finder->SetCostLimit(IsComputerOwned() ? PathFinder::TravelCostCap : PathFinder::NoCostLimit);
        found = finder->FindPath(Point{here.x, here.y}, Point{x, y}, path, exits, goal.entryMask) == 1;
    }
    costs.Set(x, y, goalCost);
    if (!found)
        return false;
    if (!path.IsEmpty())
        path.LastStep().kind = goal.kind;
    m_stepUnderWay = here;
    return true;
}

void Hero::SetTargetAndMove(MapPoint cell)
{
    if (m_moving) {
        m_stopRequested = 1;
        return;
    }
    if (!m_path.IsEmpty() && m_path.LastStep().x == cell.x && m_path.LastStep().y == cell.y) {
        Step();
        return;
    }
    World* world = TheWorld();
    if (world && world->Contains(cell.x, cell.y) && cell != Position())
        PlanPathTo(m_path, cell.x, cell.y);
}

void Hero::Proceed()
{
    if (!m_path.IsEmpty()) {
        const PathStep& last = m_path.LastStep();
        SetTargetAndMove({last.x, last.y});
    } else if (m_objectUnder) {
        ActivateObject(*m_objectUnder);
    }
}

void Hero::SetPath(const Path& path)
{
    m_path = path;
    m_stepUnderWay = Position();
}

void Hero::ClearPath()
{
    m_path.origin = Point{Position().x, Position().y};
    m_path.steps.clear();
}

// ---- Walking.

namespace {

void StopWalk(Hero& hero, uint8_t& moving)
{
    if (!moving)
        return;
    moving = 0;
    Installed<MoveFeedback>().StopHeroFeedback(hero);
}

}  // namespace

// Turns the hero toward a step and sets out on it; the feedback walks it.
int Hero::SetOutOn(const PathStep& step)
{
    m_facing = FacingFor(step.x - m_path.origin.x, step.y - m_path.origin.y);
    m_stepUnderWay = MapPoint{step.x, step.y};
    m_moving = 1;
    m_stopRequested = 0;
    Installed<MoveFeedback>().OnHeroStep(*this, step);
    return 1;
}

// The hero stands in the cell it stepped into; false when the walk ends there.
bool Hero::ArriveOnCell(World& world, const PathStep& step)
{
    const MapPoint target{step.x, step.y};
    m_path.origin = Point{target.x, target.y};
    world.MoveHero(Position(), target);
    m_owner->UpdateFog();
    Installed<MoveFeedback>().UpdateAmbientAt(*this);
    if (m_path.IsEmpty() && step.kind == StepKind::Enter) {
        StopWalk(*this, m_moving);
        MapConstruction* under = m_objectUnder;
        if (Castle* castle = QueryAs<Castle>(under)) {
            if (castle->Owner() == OwnerColour())
                EnterOwnCastle(*castle);
            else
                CaptureCastle(*castle, true);
        } else if (under) {
            ActivateObject(*under);
        }
    } else if (!m_path.IsEmpty() && m_path.LastStep().kind != StepKind::Move) {
        const PathStep& last = m_path.LastStep();
        if (EncounterAt(last.x, last.y, false).kind != last.kind) {
            StopWalk(*this, m_moving);
            ClearPath();
            return false;
        }
    }
    return true;
}

// A step that does not enter its cell meets what stands there; the walk ends with it.
void Hero::MeetAcross(World& world, const PathStep& step)
{
    m_path.origin = Point{step.x, step.y};
    MapEntity* there = world.ObjectAt(step.x, step.y);
    StopWalk(*this, m_moving);
    if (Hero* other = QueryAs<Hero>(there)) {
        if (step.kind == StepKind::Meet) {
            MeetHero(*other);
        } else if (Castle* castle = QueryAs<Castle>(other->ObjectUnder())) {
            AttackCastle(*castle);
        } else {
            AttackHero(*other);
        }
    } else if (MapGuard* guard = QueryAs<MapGuard>(there)) {
        VisitGuard(*guard, false);
    } else if (MapItem* item = AsMapItem(there)) {
        VisitMapItem(*item, false);
    } else if (Castle* castle = QueryAs<Castle>(there)) {
        AttackCastle(*castle);
    }
}

int Hero::Step()
{
    World* world = TheWorld();
    if (!world || m_offMap || !m_owner || m_path.IsEmpty() || m_travelPoints < m_path.steps.front().cost) {
        StopWalk(*this, m_moving);
        return 0;
    }
    const PathStep first = m_path.steps.front();
    if (MapPoint{first.x, first.y} != m_stepUnderWay)
        return SetOutOn(first);

    m_notMovedToday = 0;
    m_travelPoints -= first.cost;
    m_path.steps.erase(m_path.steps.begin());
    if (!MovesOntoCell(first.kind)) {
        MeetAcross(*world, first);
        return 0;
    }
    if (!ArriveOnCell(*world, first))
        return 0;

    // A lost battle or a dismissal takes the hero off the map: its owner is no longer to be touched.
    if (m_offMap || !m_owner)
        return 0;

    const bool human = m_owner->Kind() == Player::KindHuman;
    if (MapEvent* event = world->FindMapEventAt(m_stepUnderWay, OwnerColour()); event && event->FiresFor(human)) {
        StopWalk(*this, m_moving);
        if (event->Trigger(*this, human, true) && !(event->Flags() & MapEvent::Stays))
            world->RemoveMapEvent(event);
        return 0;
    }
    if (ShouldStop()) {
        m_stopRequested = 0;
        StopWalk(*this, m_moving);
        return 0;
    }
    return SetOutOn(m_path.steps.front());
}

bool Hero::ShouldStop()
{
    if (m_owner && m_owner->HasPendingVisibility()) {
        StopOnNewSightings();
        m_owner->ClearVisibilityChanges();
    }
    return m_stopRequested || m_path.IsEmpty() || m_travelPoints < m_path.steps.front().cost;
}

void Hero::StopOnNewSightings()
{
    if (!m_owner)
        return;
    if (m_owner->Kind() == Player::KindComputer) {
        m_stopRequested = 1;
        ClearPath();
        Installed<ComputerHeroHooks>().OnHeroStopped(*m_owner);
        return;
    }
    const SortedArray<MapEntity*>& seen = m_owner->NewlySeen();
    for (uint32_t i = 0; i < seen.Size(); ++i) {
        const MapPoint at = seen.ValueAt(i)->Position();
        for (const PathStep& step : m_path.steps)
            if (step.x == at.x && step.y == at.y) {
                m_stopRequested = 1;
                ClearPath();
                return;
            }
    }
}

// ---- Visits and encounters.

void Hero::ActivateObject(MapConstruction& construction)
{
    construction.Visit(*this, IsActiveHumanOwned());
    if (!m_offMap && m_owner)
        m_owner->UpdateVisibleObjects();
}

void Hero::VisitMapItem(MapItem& item, bool afterBattle)
{
    // After a won battle the guards are beaten: the item is taken without asking again.
    if (afterBattle)
        item.Guards().Clear();
    if (!item.Activate(*this, IsActiveHumanOwned(), !afterBattle))
        return;
    Installed<MoveFeedback>().PlayMapAnimation(item.Sprite(), item.Position());
    if (World* world = TheWorld())
        world->RemoveMapItem(&item);
    if (!m_offMap && m_owner)
        m_owner->UpdateVisibleObjects();
}

void Hero::VisitGuard(MapGuard& guard, bool afterBattle)
{
    if (!afterBattle && !guard.Encounter(*this, IsActiveHumanOwned()))
        return;
    if (IsActiveHumanOwned())
        Installed<ModelGame>().PlaySound(SoundVanish);
    Installed<MoveFeedback>().PlayMapAnimation(guard.Sprite(), guard.Position());
    if (World* world = TheWorld())
        world->RemoveGuard(&guard);
    if (!m_offMap && m_owner)
        m_owner->UpdateVisibleObjects();
}

void Hero::AttackHero(Hero& other)
{
    Installed<BattleStarter>().HeroVsHero(*this, other);
}

void Hero::AttackCastle(MapConstruction& castle)
{
    Installed<BattleStarter>().HeroVsCastle(*this, castle);
}

void Hero::MeetHero(Hero& other)
{
    if (!m_owner)
        return;
    if (m_owner->Kind() == Player::KindComputer)
        Installed<ComputerHeroHooks>().MeetHeroes(*m_owner, *this, other);
    else
        Installed<MoveFeedback>().ShowMeeting(*this, other);
}

void Hero::EnterOwnCastle(Castle& castle)
{
    if (!IsActiveHumanOwned())
        return;
    if (m_owner->CurrentCastle() != &castle)
        m_owner->SetCurrentCastle(&castle);
    Installed<MoveFeedback>().ShowCastleView();
}

void Hero::CaptureCastle(Castle& castle, bool enter)
{
    World* world = TheWorld();
    if (!world || !m_owner)
        return;
    // An owner colour that names no player in the game counts as no owner.
    Player* oldOwner = castle.Owner() == NoOwner ? nullptr : world->FindPlayer(castle.Owner());
    std::unique_ptr<Castle> held = oldOwner ? oldOwner->RemoveCastle(&castle) : nullptr;
    if (!held)
        held = world->ReleaseUnownedCastle(&castle);
    if (!held)
        return;
    castle.SetOwner(m_owner->Colour());
    m_owner->AddCastle(std::move(held), true);
    m_owner->SelectCastle(&castle);
    if (oldOwner && oldOwner != m_owner && oldOwner->HeroCount() == 0 && oldOwner->CastleCount() == 0)
        world->RemovePlayer(oldOwner);
    if (enter && !m_offMap)
        EnterOwnCastle(castle);
}

// ---- Digging and spells.

int Hero::Dig()
{
    World* world = TheWorld();
    if (!world || !m_owner || m_offMap)
        return 0;
    const MapPoint here = Position();
    if (m_owner->Kind() == Player::KindComputer) {
        if (!m_notMovedToday || !IsClearGround(*world, here))
            return 0;
        const bool found = DigAt(*world, here);
        if (found)
            m_artifacts.AutoEquip(UltimateArtifactId);
        m_travelPoints = 0;
        return found ? 1 : 0;
    }
    const int32_t colour = OwnerColour();
    if (!m_notMovedToday) {
        Installed<ModelDialogs>().ShowMessage(colour, String(), UiTextString(UiTextId::DigNeedsAWholeDay));
        return 0;
    }
    if (!IsClearGround(*world, here)) {
        Installed<ModelDialogs>().ShowMessage(colour, String(), UiTextString(UiTextId::DigOnClearGround));
        return 0;
    }
    Installed<ModelGame>().PlaySound(SoundDig);
    m_travelPoints = 0;
    if (DigAt(*world, here)) {
        m_artifacts.AutoEquip(UltimateArtifactId);
        Installed<VisitDialogs>().ShowSpriteMessage(colour, String(), UiTextString(UiTextId::DigFoundUltimate),
                                                    UiSprite::UltimateArtifact);
        return 1;
    }
    Installed<ModelDialogs>().ShowMessage(colour, String(), UiTextString(UiTextId::DigFoundNothing));
    return 0;
}

void Hero::CastAdventureSpell(int32_t spell)
{
    const int32_t cost = Installed<AdventureSpells>().ManaCost(spell, *this);
    if (m_travelPoints < cost) {
        if (!IsComputerOwned())
            Installed<ModelDialogs>().ShowMessage(OwnerColour(), String(), UiTextString(UiTextId::TooTiredToCast));
        return;
    }
    // The computer players cast without the spell book's test: a hero short of spell points casts nothing.
    if (m_spellPoints < cost)
        return;
    if (Installed<AdventureSpells>().Cast(spell, *this)) {
        m_spellPoints -= cost;
        m_travelPoints -= cost;
    }
}
