/*
 * Sets up the base view with the adventure view as its return.
 */
#include "game/combat/BattleView.h"

BattleView::BattleView(ViewDispatcher* owner) : GameView(owner, GameViewAdventure, false) {}
