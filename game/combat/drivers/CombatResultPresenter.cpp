/*
 * Keeps one presenter for the whole program without owning it; whoever installs it must replace or
 * clear it before destroying it.
 */
#include "game/combat/drivers/CombatResultPresenter.h"

namespace {

CombatResultPresenter* installed = nullptr;

}  // namespace

CombatResultPresenter* GetCombatResultPresenter()
{
    return installed;
}

void SetCombatResultPresenter(CombatResultPresenter* presenter)
{
    installed = presenter;
}

void ShowCombatResult(Battle& battle, const BattleResult& result)
{
    if (installed != nullptr)
        installed->ShowResult(battle, result);
}
