/*
 * Joins the battle code to the combat AI. The chooser passes each question of an interactive
 * battle straight to CombatAi's static functions and keeps no state, while the drivers build a
 * fresh controller for every battle asked for. InstallCombat hands out the drivers, the result
 * presenter and the starter.
 */
#include "game/ai/CombatDrivers.h"

#include <new>

#include "game/ai/AutoCombatController.h"
#include "game/ai/CombatAi.h"
#include "game/combat/drivers/CombatBattleStarter.h"
#include "game/combat/drivers/CombatResultPresenter.h"
#include "game/combat/drivers/CombatSession.h"
#include "game/combat/view/CombatResultDialog.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "vuvoz/ui/Application.h"

namespace {

// The combat result dialog, run modally over whatever is shown.
class ResultDialogPresenter final : public CombatResultPresenter {
public:
    void ShowResult(Battle& battle, const BattleResult& result) override
    {
        CombatResultDialog dialog(&TheApplication.Dispatcher(), battle, result);
        dialog.DoModal();
    }
};

}  // namespace

bool CombatAiChooser::ChooseAction(Battle& battle)
{
    return CombatAi::ChooseAction(battle);
}

bool CombatAiChooser::CheckRetreat(Battle& battle, BattleResult& result)
{
    return CombatAi::CheckRetreat(battle, result);
}

bool CombatAiChooser::ChooseSpell(Battle& battle)
{
    return CombatAi::ChooseSpell(battle);
}

BattleUnit* CombatAiChooser::ChooseSiegeTarget(const Battle& battle)
{
    return CombatAi::ChooseSiegeTarget(battle);
}

std::unique_ptr<BattleController> CombatDrivers::CreateAutomatic(bool showResult)
{
    // When memory for the controller cannot be had the pointer comes back empty, so a caller must
    // test it before use.
    return std::unique_ptr<BattleController>(new (std::nothrow) AutoCombatController(&m_game, showResult));
}

std::unique_ptr<BattleController> CombatDrivers::CreateInteractive()
{
    return std::unique_ptr<BattleController>(new (std::nothrow) CombatSession(&m_game, m_chooser));
}

void InstallCombat(Game& game)
{
    // The statics are built on the first call and live until the program ends, so the raw pointers
    // handed out below stay valid. The drivers keep a reference to that first call's game.
    static CombatDrivers drivers(game);
    static CombatBattleStarter starter(game);
    static ResultDialogPresenter results;
    game.SetBattleDrivers(&drivers);
    SetCombatResultPresenter(&results);
    Services().battles = &starter;
}
