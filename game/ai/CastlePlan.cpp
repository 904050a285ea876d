/*
 * Turns a castle's priority lists into budget reservations and carries them out when the budget
 * calls back. The constructor runs the choice at once: it reads the danger, walks the lists for
 * the first unbuilt building, swaps a blocked one for a missing prerequisite and reserves its
 * cost. OnBudgetPhase later works from the building and danger that SelectConstruction stored, so
 * the plan has to outlive its reservations.
 */
#include "game/ai/CastlePlan.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/CastlePlanLists.h"
#include "game/ai/RecruitList.h"
#include "game/model/castles/Building.h"
#include "game/model/castles/Castle.h"

#include <algorithm>

void BuildingVotes::Add(uint16_t id)
{
    // A first vote is stored as 0 and each repeat adds one, so an id added three times holds 2.
    for (Vote& vote : m_votes)
        if (vote.id == id) {
            ++vote.votes;
            return;
        }
    m_votes.push_back({0, id});
}

uint16_t BuildingVotes::MostWanted() const
{
    uint16_t best = NoVotedBuilding;
    // Starts below zero because a single vote is stored as 0. The strict comparison leaves the
    // earliest id ahead on a tie.
    int32_t most = -1;
    for (const Vote& vote : m_votes)
        if (vote.votes > most) {
            most = vote.votes;
            best = vote.id;
        }
    return best;
}

CastlePlan::CastlePlan(AiPlayer& player, Castle& castle) : m_player(&player), m_castle(&castle)
{
    SelectConstruction();
}

Building* CastlePlan::FirstUnbuilt(std::span<const uint16_t> list) const
{
    // An id the castle has no building for is passed over like a built one; null means the list
    // has nothing left.
    for (uint16_t id : list)
        if (Building* building = m_castle->Buildings().FindById(static_cast<BuildingId>(id));
            building && !building->IsBuilt())
            return building;
    return nullptr;
}

uint16_t CastlePlan::MostEssential(const Building& building) const
{
    std::vector<uint16_t> missing;
    m_castle->Buildings().CollectMissingPrerequisites(building, missing);
    BuildingVotes votes;
    for (uint16_t id : missing)
        votes.Add(id);
    return votes.MostWanted();
}

void CastlePlan::SelectConstruction()
{
    m_danger = m_player->Danger().DangerAt(m_castle->Position());
    m_castle->RefreshBuildStates();
    m_state = CastlePlanStep::First;
    m_building = nullptr;
    if (m_danger != 0)
        m_building = FirstUnbuilt(DefenceBuildings);
    if (!m_building)
        m_building = FirstUnbuilt(GrowthBuildings);
    struct Step {
        CastlePlanStep state;
        std::span<const uint16_t> list;
    };
    const Step steps[] = {{CastlePlanStep::Second, SecondBuildings},
                          {CastlePlanStep::Third, ThirdBuildings},
                          {CastlePlanStep::Economy, EconomyBuildings},
                          {CastlePlanStep::LastDefence, DefenceBuildings}};
    for (const Step& step : steps) {
        if (m_building)
            break;
        m_state = step.state;
        m_building = FirstUnbuilt(step.list);
    }
    if (m_building) {
        // A blocked building gives way to a prerequisite, but the step stays: one needed by a
        // building of the Second list is still reserved at priority 2.
        if (m_building->State() == BuildingUnavailable) {
            const uint16_t wanted = MostEssential(*m_building);
            if (wanted != NoVotedBuilding) {
                AiLog(u"\t\tMost essential construction is %s : ",
                      GetBuildingName(static_cast<BuildingId>(wanted)).Chars());
                m_building = m_castle->Buildings().FindById(static_cast<BuildingId>(wanted));
            }
        }
        if (m_building)
            m_player->Budget().Reserve(m_building->Cost(), BuildingPriority(m_state), this, ReserveBuilding);
    }
    // What the garrison costs is known only once the recruits are picked, so the reservation is
    // empty and OnBudgetPhase fills in the cost.
    if (m_danger != 0)
        m_player->Budget().Reserve(ResourceSet{}, 1, this, ReserveGarrison);
    AiLog(u"<<<\n");
}

bool CastlePlan::OnBudgetPhase(ResourceSet& cost, int32_t kind)
{
    // A castle lost during the turn is no longer this kingdom's to spend on.
    if (!m_player->HasCastle(m_castle))
        return false;
    if (kind == ReserveBuilding) {
        if (!m_building)
            return false;
        m_castle->RefreshBuildStates();
        Building* building = m_building;
        // Cleared before the attempt, so a further call for the same reservation finds nothing to
        // build.
        m_building = nullptr;
        // Tested again: the choice may be one the castle cannot build (it has built today already, or a
        // prerequisite is missing); building it anyway would put up a second building in one day, or one
        // before what it needs, and pay for it. Nothing paid, nothing held: the running stock stays what
        // the kingdom really has.
        return building->State() == BuildingBuildable && m_castle->Build(*building);
    }
    if (kind == ReserveGarrison) {
        if (m_danger == 0)
            return false;
        AiLog(u"Danger value: %d, Garrison power: %d\n", m_danger, m_castle->Garrison().Strength());
        cost = ResourceSet{};
        RecruitList recruits(*m_castle);
        // Doubled in 64 bits: a danger of 3,000,000,000 gives 6,000,000,000, which would wrap in
        // 32 bits. The cap at NoPowerLimit comes before the narrowing.
        const uint64_t target = uint64_t{m_danger} * 2;
        recruits.RecruitUpTo(m_castle->Garrison(), static_cast<uint32_t>(std::min<uint64_t>(target, NoPowerLimit)),
                             cost);
        return true;
    }
    return true;
}
