// One planning decision of a computer hero: defend or restock the castle it stands in, list the
// unexplored places worth a look, pick the best target with growing search ranges, then walk, activate
// what it stands on, dig for the ultimate artifact, or wait.
//
// Every call into the hero's walk or visit (Step, Proceed, Dig) may end with the hero off the map or
// the turn passed on: nothing of the hero is touched after it.

#include "game/ai/AiHero.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/DangerMap.h"
#include "game/ai/DiscoveryList.h"
#include "game/ai/RecruitList.h"
#include "game/combat/rules/ArmyTossing.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/FogMap.h"
#include "game/model/world/Path.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"

#include <algorithm>

namespace {

inline constexpr int32_t WholeMapBudget = PathBudgetLimit;
inline constexpr uint32_t CastleTossFlags = TossByValue | TossBySpeed;

void TossWithGarrison(Hero& hero, Castle& castle)
{
    if (castle.Garrison().StackCount() > 0)
        TossArmies(hero.GetArmy(), castle.Garrison(), CastleTossFlags, 0);
}

void BuyEverything(Castle& castle)
{
    ResourceSet spent;
    RecruitList(castle).RecruitUpTo(castle.Garrison(), NoPowerLimit, spent);
}

}  // namespace

// The castle the hero stands in. True when the decision is taken here (`acted` is its result); false
// when the hero goes on to choose a target.
bool AiHero::ActOnCastle(bool& acted)
{
    Castle* castle = QueryAs<Castle>(m_hero->ObjectUnder());
    if (!castle)
        return false;
    Hero& hero = *m_hero;
    AiLog(u"\t\tCastle %s: ", castle->Name().Chars());
    const uint32_t d = m_danger->DangerAt(castle->Position());
    if (d == 0) {
        AiLog(u"(Normal)\n");
        if (castle->Garrison().StackCount() > 0) {
            AiLog(u"Tossing armies with castle:\n");
            TossWithGarrison(hero, *castle);
        }
        AiLog(u"Recruiting creatures:\n");
        BuyEverything(*castle);
        AiLog(u"Tossing armies with castle:\n");
        TossWithGarrison(hero, *castle);
        return false;
    }
    AiLog(u"(In danger) : ");
    TossWithGarrison(hero, *castle);
    BuyEverything(*castle);
    TossWithGarrison(hero, *castle);
    const uint32_t s = hero.GetArmy().Strength();
    if (uint64_t{s} < uint64_t{d} + d / 2) {
        AiLog(s < d ? u"Our army is too weak to protect castle, so, disappear!!!\n"
                    : u"Danger hero has army similar to ours, so, lets wait\n");
        acted = false;
        return true;
    }
    Hero* enemy = m_danger->DangerHeroAt(castle->Position());
    const int32_t TP = std::max(0, hero.TravelPoints());
    // The way to the enemy is weighed with the army as it stands now; the context keeps the strength it
    // was made with for everything else.
    FloodFrom(TP, s);
    if (!enemy || uint32_t(TP) < m_paths->ReachCost(enemy->Position())) {
        AiLog(u"Danger hero is too far, so, lets wait\n");
        acted = false;
        return true;
    }
    AiLog(u"Try to attack danger hero\n");
    Path path(Point{m_start.x, m_start.y});
    const MapPoint stop = m_paths->BuildPath(enemy->Position(), path);
    if (path.IsEmpty()) {
        acted = false;
        return true;
    }
    path.LastStep().kind = hero.EncounterAt(stop.x, stop.y, false).kind;
    hero.SetPath(path);
    acted = hero.Step() != 0;
    return true;
}

bool AiHero::ProcessTurn(const SortedArray<MapEntity*>& visible)
{
    Hero& hero = *m_hero;
    Player* owner = hero.Owner();
    if (!owner)
        return false;
    AiLog(u">>> %s:\n", hero.GetName().Chars());

    if (hero.ObjectUnder()) {
        AiLog(u"\tCheck current location:\n");
        bool acted = false;
        if (ActOnCastle(acted))
            return acted;
    }

    AiLog(u"\tPrepare list of points for discover: ");
    // The kingdom keeps its list from decision to decision; a hero planning alone works it out.
    std::vector<MapPoint> scanned;
    if (!m_player || owner != m_player)
        scanned = ScanDiscoveryPoints(*owner);
    const std::vector<MapPoint>& points =
        m_player && owner == m_player ? m_player->Discovery().Points(*owner) : scanned;
    AiLog(u"Found %d point(s)\n", static_cast<int>(points.size()));

    // What the hero stands on was activated once this turn: the searches look past it.
    const bool activated = m_player && m_player->ActivatedHere(hero);
    const uint32_t flags = activated ? IgnoreStartCell : 0;
    const int32_t TP = std::max(0, hero.TravelPoints());
    const int32_t TPD = std::max(0, hero.TravelPointsPerDay());
    AiLog(u"\tParse target:\n");
    uint32_t index = NoTargetIndex;
    AiLog(u"\t\t:::Scan objects (1 turn):::\n");
    MapPoint T = ChooseTarget(visible, points, std::min<int64_t>(int64_t{TP} + TPD, WholeMapBudget), flags, index);
    if (T == InvalidMapPoint) {
        AiLog(u"\t\t:::Scan objects (6 turns):::\n");
        T = ChooseTarget(visible, points, std::min<int64_t>(int64_t{TP} + 6 * int64_t{TPD}, WholeMapBudget), flags,
                         index);
    }
    if (T == InvalidMapPoint) {
        AiLog(u"\t\t:::Scan objects (whole map):::\n");
        T = ChooseTarget(visible, points, WholeMapBudget, flags, index);
    }
    if (T == InvalidMapPoint) {
        AiLog(u"\tFound nothing, so, lets wait ...\n");
        return false;
    }

    const World* world = Services().world;
    const auto activateHere = [&](MapPoint at) {
        AiLog(u"\tActivate current location at (%d,%d)\n", at.x, at.y);
        if (activated)
            return false;  // once per cell and turn: a second try would repeat forever
        if (m_player)
            m_player->NoteActivation(hero);
        hero.Proceed();
        return true;
    };
    if (T != m_start) {
        Path path(Point{m_start.x, m_start.y});
        const MapPoint stop = m_paths->BuildPath(T, path);
        StepKind kind = StepKind::Move;
        if (world && world->ObjectAt(T.x, T.y)) {
            AiLog(u"\tSelect object at (%d,%d), cost: %d\n", T.x, T.y, static_cast<int>(path.TotalCost()));
            if (path.IsEmpty())
                return activateHere(T);
            kind = hero.EncounterAt(stop.x, stop.y, true).kind;
        } else {
            AiLog(u"\tSelect cell to discover at (%d,%d), cost: %d\n", T.x, T.y, static_cast<int>(path.TotalCost()));
            if (stop == m_start || path.IsEmpty())
                return activateHere(T);
            kind = stop == T ? StepKind::Move : hero.EncounterAt(stop.x, stop.y, true).kind;
        }
        path.LastStep().kind = kind;
        hero.SetPath(path);
        AiLog(u"<<<\n");
        return hero.Step() != 0;
    }

    if (m_player && T == m_player->UltimateTarget()) {
        if (hero.NotMovedToday()) {
            const bool found = hero.Dig() != 0;
            AiLog(u"\tDigging for ultimate artifact at (%d,%d): %s\n", T.x, T.y, found ? u"Found!" : u"Nope :(");
        } else {
            AiLog(u"\tWait for ultimate artifact digging at (%d,%d)\n", T.x, T.y);
        }
        return false;
    }
    return activateHere(T);
}
