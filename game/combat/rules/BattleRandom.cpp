/*
 * Battle draws go to the source installed last while its scope lives and otherwise to the game
 * generator, so callers of CombatDice need not know which one answers.
 */
#include "game/combat/rules/BattleRandom.h"

#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"

namespace {

class GameDice final : public BattleRandom {
public:
    int Random(int n) override { return Dice().Random(n); }
};

GameDice gameDice;
BattleRandom* installed = nullptr;

}  // namespace

BattleRandom& CombatDice()
{
    return installed != nullptr ? *installed : gameDice;
}

ScopedBattleRandom::ScopedBattleRandom(BattleRandom& source) : m_saved(installed)
{
    installed = &source;
}

ScopedBattleRandom::~ScopedBattleRandom()
{
    installed = m_saved;
}
