#include "game/ai/AutoCombatController.h"

#include "game/ai/CombatAi.h"
#include "game/combat/drivers/CombatResultPresenter.h"

AutoCombatController::AutoCombatController(Game* game, bool showResult)
    : CombatController(game), m_showResult(showResult)
{ }

void AutoCombatController::Run()
{
    Battle& battle = GetBattle();
    BattleResult result;
    bool cast = CombatAi::ChooseSpell(battle);
    bool fighting = CombatAi::CheckRetreat(battle, result);
    // Turns handed over without an action in a row: waits and defends of every stack at most, so more
    // than that means an entry that cannot act, and the turn is moved on.
    int idle = 0;
    const int idleLimit = 2 * static_cast<int>(battle.AttackerArmy().Size() + battle.DefenderArmy().Size()) + 8;
    while (fighting) {
        // The acting entry's action, unless its hero's spell took its place.
        const bool acted = cast || CombatAi::ChooseAction(battle);
        if (acted) {
            while (battle.EventsQueued())
                battle.PumpEvents();
            if (const int32_t outcome = battle.Outcome(); outcome != 0) {
                result.outcome = outcome;
                result.ending = BattleEnding::FoughtOut;
                break;
            }
            battle.NextTurn();
            idle = 0;
        } else if (const int32_t outcome = battle.Outcome(); outcome != 0) {
            result.outcome = outcome;
            result.ending = BattleEnding::FoughtOut;
            break;
        } else if (battle.Turns().Current() == nullptr || ++idle > idleLimit) {
            // Nothing acted because nothing could: the turn moves on.
            battle.NextTurn();
            idle = 0;
        }
        // Waiting and defending moved the turn on by themselves.
        if (battle.Round() >= BattleRoundCap || battle.Turns().Current() == nullptr) {
            result.outcome = DefenderWon;
            result.ending = BattleEnding::FoughtOut;
            break;
        }
        cast = CombatAi::ChooseSpell(battle);
        fighting = CombatAi::CheckRetreat(battle, result);
    }
    battle.ComputeResult(result);
    if (m_showResult)
        ShowCombatResult(battle, result);
    End(result);
}
