#pragma once

// What the Game calls of two particular game views. The screens implement these beside GameView and
// hand them out through GameView::AdventureHooks and GameView::OverviewHooks, so that the Game reaches
// them without knowing the screens' classes.

#include <cstdint>

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/Rect.h"

class Castle;
class Hero;
class Player;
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

    // The feedback of play.
    // A floating text over the cell.
    virtual void AddMapText(const String& text, MapPoint cell) = 0;
    // The hero/castle side panel, disabled while a hero walks.
    virtual void EnableSidePanel(bool enabled) = 0;
    // At every turn change: enabled for the active human's turn, else disabled under the player banner.
    virtual void EnableControls(Player& player, bool isActiveHuman) = 0;
    virtual void UpdateHeroButton() = 0;
    virtual void UpdateCastleButton() = 0;
    // A hero step animation becomes the map view's animation (replacing the one running); when it
    // finishes the map view calls Hero::Step. False when the view cannot animate: the step is then taken
    // at once.
    virtual bool AnimateHeroStep(Hero& hero) = 0;
    // A full-screen blend from the current picture to the next (a teleport).
    virtual void StartCrossFade() = 0;
    // A sprite fading out at a cell (an object picked up or defeated, a hero leaving the map).
    virtual void StartFade(uint32_t sprite, MapPoint cell) = 0;
    // The map's ground is drawn again from the cells and sprites (after the sprites' gamma changed).
    virtual void InvalidateTerrain() = 0;
    // A loaded game took the World's place: whatever the screen holds of the old one (a step under way,
    // the cursor, texts, messages, a popup, a held press) is dropped unfinished, and the ground redrawn.
    virtual void OnWorldReplaced() = 0;

protected:
    ~AdventureScreenHooks() = default;
};

// The hero, meeting and castle screens: what they show.
class HeroScreenHooks {
public:
    virtual void SetHero(Hero& hero) = 0;

protected:
    ~HeroScreenHooks() = default;
};

class HeroMeetingHooks {
public:
    virtual void SetHeroes(Hero& hero, Hero& other) = 0;

protected:
    ~HeroMeetingHooks() = default;
};

class CastleScreenHooks {
public:
    virtual void SetCastle(Castle& castle) = 0;

protected:
    ~CastleScreenHooks() = default;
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
