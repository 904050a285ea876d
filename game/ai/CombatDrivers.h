#pragma once

// The program's battles: the automatic driver and the interactive one, which asks the combat AI for the
// computer's choices, and the encounters' starter. InstallCombat installs them in the Game and the
// model's services for the life of the program.

#include <memory>

#include "game/combat/drivers/CombatChooser.h"
#include "game/model/program/GameBattles.h"

class Game;

// The combat AI's choices for the interactive battle.
class CombatAiChooser final : public CombatChooser {
public:
    bool ChooseAction(Battle& battle) override;
    bool CheckRetreat(Battle& battle, BattleResult& result) override;
    bool ChooseSpell(Battle& battle) override;
    BattleUnit* ChooseSiegeTarget(const Battle& battle) override;
};

class CombatDrivers final : public BattleDrivers {
public:
    explicit CombatDrivers(Game& game) : m_game(game) { }
    std::unique_ptr<BattleController> CreateAutomatic(bool showResult) override;
    std::unique_ptr<BattleController> CreateInteractive() override;

private:
    Game& m_game;
    CombatAiChooser m_chooser;
};

void InstallCombat(Game& game);
