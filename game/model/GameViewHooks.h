#pragma once

// What the Game calls of two particular game views. The screens implement these beside GameView and
// hand them out through GameView::AdventureHooks and GameView::OverviewHooks, so that the Game reaches
// them without knowing the screens' classes.

#include "game/model/MapObject.h"
#include "vuvoz/Rect.h"

class String;

// The adventure screen, with the map view it holds.
class AdventureScreenHooks {
public:
    // Appends a line (shown for 4 s) to the screen's message bar and invalidates the screen.
    virtual void AddMessage(const String& text) = 0;
    // The cell at the map view's centre.
    virtual MapPoint MapCenterCell() const = 0;
    // Scrolls the map view so that the cell, moved by the pixel offset, is at its centre.
    virtual void CenterMapOn(MapPoint cell, Point offset) = 0;

protected:
    ~AdventureScreenHooks() = default;
};

// The world overview: the cell the player chose on it, which the adventure map centres on afterwards.
class WorldOverviewHooks {
public:
    virtual MapPoint ChosenCell() const = 0;
    // Sets the chosen cell, clamped to the map.
    virtual void CenterOn(MapPoint cell) = 0;

protected:
    ~WorldOverviewHooks() = default;
};
