#pragma once

// One castle's wishes for one turn of a computer kingdom: a building from fixed priority lists (defence
// first when an enemy hero can reach the castle today, then growth, the second and third tiers, the
// economy), and, under threat, a garrison worth twice the danger. Each wish is a reservation in the
// kingdom's budget; the plan answers when the budget serves it at the turn's end.

#include "game/ai/ResourceBudget.h"
#include "game/model/armies/ResourceSet.h"

#include <cstdint>
#include <span>
#include <vector>

class AiPlayer;
class Building;
class Castle;

// The building id of no vote: what the votes answer when nothing was voted for.
inline constexpr uint16_t NoVotedBuilding = 0xFFFF;

// Votes for buildings: the most wanted is the id with most votes, the first of equals.
class BuildingVotes {
public:
    void Add(uint16_t id);
    // NoVotedBuilding when nothing was voted for.
    uint16_t MostWanted() const;

private:
    struct Vote {
        uint16_t votes;
        uint16_t id;
    };
    std::vector<Vote> m_votes;
};

// The step of the building choice that found the plan's building, tried in the order First, Second, Third,
// Economy, LastDefence: the numbers are the plan's own.
enum class CastlePlanStep : int32_t {
    First = 0,  // the defences under threat, else the growth list
    LastDefence = 1,  // the defences once every other list is done, threat or none
    Second = 2,
    Third = 3,
    Economy = 6,
};

// The priority in the kingdom's budget of a building found at a step: 1 is served first.
constexpr int32_t BuildingPriority(CastlePlanStep step)
{
    switch (step) {
    case CastlePlanStep::First:
        return 1;
    case CastlePlanStep::Second:
        return 2;
    case CastlePlanStep::Third:
    case CastlePlanStep::Economy:
        return 3;
    case CastlePlanStep::LastDefence:
        return 4;
    }
    return 4;
}

class CastlePlan : public BudgetClaimant {
public:
    CastlePlan(AiPlayer& player, Castle& castle);
    virtual ~CastlePlan() = default;
    CastlePlan(const CastlePlan&) = delete;
    CastlePlan& operator=(const CastlePlan&) = delete;

    // Chooses the building and reserves it (and the garrison under threat).
    void SelectConstruction();
    bool OnBudgetPhase(ResourceSet& cost, int32_t kind) override;
    // The first building of the list the castle has and has not built.
    Building* FirstUnbuilt(std::span<const uint16_t> list) const;
    // On the way to a building whose prerequisites are missing: the most wanted of them (each missing one,
    // direct or indirect, is listed once, so the first the walk finds), or NoVotedBuilding when none is missing.
    uint16_t MostEssential(const Building& building) const;

    Castle& GetCastle() const { return *m_castle; }
    uint32_t Danger() const { return m_danger; }
    Building* ChosenBuilding() const { return m_building; }
    // The step that found the building, which sets its priority in the budget.
    CastlePlanStep State() const { return m_state; }

private:
    AiPlayer* m_player;
    Castle* m_castle;
    uint32_t m_danger = 0;
    Building* m_building = nullptr;
    CastlePlanStep m_state = CastlePlanStep::First;
};
