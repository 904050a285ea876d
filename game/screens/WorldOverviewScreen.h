#pragma once

// The world overview: the whole map at a small scale, returning to the adventure map. It keeps a chosen
// cell, which the adventure map centres on when the overview is left.

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"

class WorldOverviewScreen : public GameView, public WorldOverviewHooks {
public:
    explicit WorldOverviewScreen(ViewDispatcher* owner);

    WorldOverviewHooks* OverviewHooks() override { return this; }
    MapPoint ChosenCell() const override { return m_chosen; }
    // Clamped to the installed World's map (kept as given while no map is loaded).
    void CenterOn(MapPoint cell) override;

private:
    MapPoint m_chosen{0, 0};
};
