#pragma once
// A battle between two test sides, with the scripted driver the battle's own tests use: it pumps the
// event queue to its end, reads the outcome and moves to the next turn, and fails instead of hanging
// when a battle does not come to an end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/rules/Battle.h"
#include "tests/combat/rules/CombatTestSupport.h"

// The class name of an event, for tables of expected event sequences.
inline std::string EventName(CombatEvent& e)
{
    if (QueryAs<MoveEvent>(&e))
        return "Move";
    if (QueryAs<TurnAroundEvent>(&e))
        return "Turn";
    if (QueryAs<MeleeEvent>(&e))
        return "Melee";
    if (QueryAs<ShootEvent>(&e))
        return "Shoot";
    if (QueryAs<PauseEvent>(&e))
        return "Pause";
    if (QueryAs<HighMoraleEvent>(&e))
        return "HighMorale";
    if (QueryAs<LowMoraleEvent>(&e))
        return "LowMorale";
    if (QueryAs<GoodLuckEvent>(&e))
        return "GoodLuck";
    if (QueryAs<BadLuckEvent>(&e))
        return "BadLuck";
    if (QueryAs<SpellEvent>(&e))
        return "Spell";
    if (QueryAs<CatapultEvent>(&e))
        return "Catapult";
    if (QueryAs<TurretShotEvent>(&e))
        return "Turret";
    if (QueryAs<GateEvent>(&e))
        return "Gate";
    if (QueryAs<MoatDamageEvent>(&e))
        return "Moat";
    return "?";
}

class BattleFixture : public ::testing::Test {
protected:
    // Draws of 99 unless a test scripts others: no morale or luck, no half-destroying.
    BattleFixture() { dice.fallback = 99; }

    // Armies as {creature, count} per slot.
    void Start(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders,
               const SiegeWorks* works = nullptr)
    {
        for (size_t i = 0; i < attackers.size(); ++i)
            attacker.army[static_cast<int>(i)] = attackers[i];
        CombatParticipant& defending = castleSide ? static_cast<CombatParticipant&>(*castleSide) : defender;
        for (size_t i = 0; i < defenders.size(); ++i)
            defending.GetArmy()[static_cast<int>(i)] = defenders[i];
        battle.Setup(attacker, defending, works);
        battle.NewRound();
        battle.EnsureTurn();
        battle.ComputeReach();
    }
    BattleUnit& A(size_t i) { return battle.AttackerArmy()[i]; }
    BattleUnit& D(size_t i) { return battle.DefenderArmy()[i]; }

    // The names of every event the queue runs, in the order they finish, until it is empty.
    std::vector<std::string> RunEvents()
    {
        std::vector<std::string> names;
        for (int guard = 0; battle.RunningEvent() != nullptr || battle.EventsQueued(); ++guard) {
            if (guard > 10000) {
                ADD_FAILURE() << "the event queue does not run out";
                break;
            }
            if (std::unique_ptr<CombatEvent> done = battle.PumpEvents())
                names.push_back(EventName(*done));
        }
        return names;
    }

    // Plays turns with the actor until the battle is decided; the actor answers true when its action
    // already moved the turn order on (waiting, defending outside the moat). False when the test's
    // turn cap or the battle's round cap was reached first.
    bool Play(const std::function<bool(Battle&)>& actor, int turnCap)
    {
        for (int turn = 0; turn < turnCap; ++turn) {
            if (battle.Outcome() != 0)
                return true;
            const bool movedOn = actor(battle);
            RunEvents();
            if (battle.Outcome() != 0)
                return true;
            if (!movedOn && !battle.NextTurn())
                return false;
        }
        return false;
    }

    ScriptedRandom dice;
    ScopedBattleRandom installed{dice};
    RecordingLog log;
    TestSide attacker{0, 0};
    TestSide defender{1};
    Battle battle{log};

    // From then on Start puts a castle's side, red's, in the defender's place.
    void DefendCastle()
    {
        keep = std::make_unique<LoneCastle>();
        castleSide = std::make_unique<CastleStandIn>(2, nullptr, keep->castle);
    }
    std::unique_ptr<LoneCastle> keep;
    std::unique_ptr<CastleStandIn> castleSide;
};
