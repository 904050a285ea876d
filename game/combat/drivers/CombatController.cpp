/*
 * Carries a battle from hand-over to write-back: both forms of Begin lead into Start, which notes
 * the heroes' spell points, sets the battle up and opens round 1, and End applies the result and
 * returns the driver to the Game. Sides handed over as CombatSides are held here until End
 * releases them, while sides passed by reference stay the caller's and must outlive the battle.
 */
#include "game/combat/drivers/CombatController.h"

#include <utility>

#include "game/model/heroes/Hero.h"
#include "game/model/program/Game.h"

CombatController::CombatController(Game* game) : m_game(game), m_battle(*this)
{ }

CombatController::~CombatController() = default;

void CombatController::Begin(BattleParticipant& attacker, BattleParticipant& defender)
{
    CombatSides& pending = PendingCombatSides();
    if (pending.attacker.get() == &attacker && pending.defender.get() == &defender) {
        Begin(std::move(pending));
        return;
    }
    auto* a = dynamic_cast<CombatParticipant*>(&attacker);
    auto* d = dynamic_cast<CombatParticipant*>(&defender);
    if (a == nullptr || d == nullptr) {
        // Not sides this engine can fight: no battle, and the Game takes the driver back.
        if (m_game != nullptr)
            m_game->EndBattle();
        return;
    }
    // Sides the caller keeps for the length of the battle.
    Start(*a, *d);
}

void CombatController::Begin(CombatSides sides)
{
    m_sides = std::move(sides);
    if (!m_sides.attacker || !m_sides.defender) {
        m_sides.Release();
        if (m_game != nullptr)
            m_game->EndBattle();
        return;
    }
    Start(*m_sides.attacker, *m_sides.defender);
}

void CombatController::Start(CombatParticipant& attacker, CombatParticipant& defender)
{
    const CombatParticipant* sides[2] = {&attacker, &defender};
    for (int i = 0; i < 2; ++i) {
        Hero* hero = sides[i]->GetHero();
        // Read before Setup and OnBegin, so that Withdraw gives back the points from before the
        // battle touched them.
        m_heroesAtStart[i] = HeroAtStart{hero, hero != nullptr ? hero->SpellPoints() : 0};
    }
    m_battle.Setup(attacker, defender);
    OnBegin();
    m_battle.NewRound();
    m_battle.EnsureTurn();
    m_battle.ComputeReach();
    OnStarted();
}

void CombatController::Withdraw()
{
    for (const HeroAtStart& side : m_heroesAtStart)
        if (side.hero != nullptr)
            side.hero->SetSpellPoints(side.spellPoints);
}

void CombatController::End(const BattleResult& result)
{
    m_result = result;
    // Kept alive in a local until Finish is through, because Finish still writes the armies back
    // into the participants and calls OnWin and OnLose on them.
    CombatSides sides = std::move(m_sides);
    OnEnd();
    m_battle.Finish(result);
    sides.Release();
    // The Game frees this controller once the call that led here has returned.
    if (m_game != nullptr)
        m_game->EndBattle();
}
