/*
 * Moves a hero from an entrance gate to the gate paired with it, and builds those pairs.
 * PairTravelGates fills the World's gate list and gives each gate its exit as an index into that
 * list, so it has to run before Reward can find an exit, and again whenever the list's order
 * changes.
 */
#include "game/model/mapobjects/TravelGate.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

namespace {

// What a gate's information says it is: "One-Way (entrance)", "One-Way (exit)", "Two-Way".
constexpr int32_t EntranceGateText = 650;
constexpr int32_t ExitGateText = 651;
constexpr int32_t TwoWayGateText = 652;

// The cast is unchecked, so the template's kind is tested first; null passes through as null.
TravelGate* AsGate(VisitableConstruction* site)
{
    if (!site || site->Template().kind != VisitableKind::TravelGate)
        return nullptr;
    return static_cast<TravelGate*>(site);
}

}  // namespace

void TravelGate::Reward(Hero& hero, bool isActiveHuman)
{
    World* world = Services().world;
    TravelGate* exit = nullptr;
    // The index is checked against the current list, since m_exit is -1 for an unpaired gate.
    if (world && IsEntrance() && m_exit >= 0 && static_cast<size_t>(m_exit) < world->TravelGates().size())
        exit = AsGate(world->TravelGates()[static_cast<size_t>(m_exit)]);
    if (!exit || exit == this) {
        if (isActiveHuman)
            Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), Name(), UiTextString(UiTextId::TravelGateBroken));
        return;
    }
    const MapPoint to = exit->Position();
    MapEntity* there = world->ObjectAt(to.x, to.y);
    // A hero standing on the exit is met or attacked, depending on its owner, and the visitor is
    // not moved here.
    if (Hero* other = QueryAs<Hero>(there)) {
        if (other == &hero)
            return;
        if (other->Owner() == hero.Owner())
            hero.MeetHero(*other);
        else
            hero.AttackHero(*other);
        return;
    }
    // Only the exit gate itself may stand in its cell: the hero never lands on anything else.
    if (there != exit)
        return;
    const MapPoint from = hero.Position();
    if (!world->MoveHero(from, to))
        return;
    // The old path began at the cell the hero has just left.
    hero.ClearPath();
    if (Player* owner = hero.Owner())
        owner->UpdateFog();
    Installed<MoveFeedback>().UpdateAmbientAt(hero);
    Installed<ModelGame>().CenterOnHero(hero);
    Installed<MoveFeedback>().ShowTeleport(hero, Position(), to);
}

bool TravelGate::InfoText(const Hero* hero, String& out) const
{
    (void)hero;
    const uint8_t flags = Template().fields.gateFlags;
    // The two-way bit is tested first, so flags 2 and 3 both read as two-way, 1 as entrance and 0
    // as exit.
    out = UiTextString((flags & TwoWayFlag)         ? TwoWayGateText
                           : (flags & EntranceFlag) ? EntranceGateText
                                                    : ExitGateText);
    return true;
}

void PairTravelGates(World& world)
{
    std::vector<VisitableConstruction*>& gates = world.TravelGates();
    gates.clear();
    for (const auto& site : world.Constructions()) {
        TravelGate* gate = AsGate(site.get());
        if (!gate)
            continue;
        gate->SetExit(-1);
        const uint8_t group = gate->Template().fields.gateGroup;
        for (size_t i = 0; i < gates.size(); ++i) {
            TravelGate* earlier = AsGate(gates[i]);
            if (earlier && earlier != gate && earlier->Template().fields.gateGroup == group) {
                // The gate is appended only after this search, so the list's present size is the
                // index it will get. For two gates of one group at 0 and 1, the first gets exit 1
                // and the second exit 0.
                earlier->SetExit(static_cast<int32_t>(gates.size()));
                gate->SetExit(static_cast<int32_t>(i));
                break;
            }
        }
        gates.push_back(gate);
    }
}
