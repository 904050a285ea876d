/*
 * Keeps the chosen map cell within the loaded map and requests a redraw when it changes hands.
 */
#include "game/screens/WorldOverviewScreen.h"

#include <algorithm>

#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

WorldOverviewScreen::WorldOverviewScreen(ViewDispatcher* owner) : GameView(owner, GameViewAdventure, false) {}

void WorldOverviewScreen::CenterOn(MapPoint cell)
{
    const World* world = Services().world;
    // The size check also protects the clamp, whose upper bound must not fall below 0.
    if (world != nullptr && world->Width() > 0 && world->Height() > 0) {
        cell.x = std::clamp(cell.x, 0, world->Width() - 1);
        cell.y = std::clamp(cell.y, 0, world->Height() - 1);
    }
    m_chosen = cell;
    Invalidate();
}
