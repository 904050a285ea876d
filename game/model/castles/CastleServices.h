#pragma once
// What castles ask of the program around the model: the adventure screen brings a selected castle into
// view. Like the other model services it is a small interface installed in ModelServices (GameServices.h)
// by the Game (tests install fakes); where no program runs a null pointer means the headless stand-in
// (HeadlessServices.h), which shows nothing.

#include "game/model/program/GameServices.h"

class Castle;

class CastleGame {
public:
    virtual ~CastleGame() = default;
    // A castle was selected: the map centres on it and an open castle screen shows it.
    virtual void ShowCastle(Castle& castle) = 0;
};
