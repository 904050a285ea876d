#pragma once

// What the spells ask of the parts above the model, beside the services of GameServices.h: the castle
// selection of Town Portal and the teleport shown on the map. They are installed in ModelServices, the
// Game's own at start-up; where no program runs, the headless stand-ins (HeadlessServices.h) cancel the
// selection and show nothing.

#include "game/model/mapobjects/MapObject.h"
#include "game/model/program/GameServices.h"
#include "vuvoz/base/String.h"

#include <vector>

class Hero;
class Castle;

class SpellDialogs {
public:
    virtual ~SpellDialogs() = default;
    // The castle selection dialog over the castles listed, with its title and confirm caption; the index
    // of the chosen castle, or -1 when cancelled.
    virtual int SelectCastle(const std::vector<Castle*>& castles, const String& title, const String& confirm) = 0;
};

class SpellFeedback {
public:
    virtual ~SpellFeedback() = default;
    // The hero vanishing from one cell and appearing at another.
    virtual void ShowTeleport(Hero& hero, MapPoint from, MapPoint to) = 0;
};
