#pragma once
// The real Game as the program puts it together over the built sample data: a scratch program and save
// folder of the test's own with the settings read from it, the sample sprites and fonts, the game's dialog
// look, the real screens and the computer players. When the test is over the game is ended, its views are
// freed, and the services, the sprites and the look the test found are given back.
//
// A fixture that installs a frame hook takes it off in its own destructor: the views are freed here, after
// the fixture's members are gone.

#include <gtest/gtest.h>

#include <string>

#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/screens/ScreenFactory.h"
#include "game/widgets/GameDialogLook.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/support/SampleGameFolders.h"
#include "tests/support/ScopedWidgetDialogs.h"

class SampleProgramTest : public ::testing::Test {
protected:
    // kit: the first part of the scratch folder's name.
    explicit SampleProgramTest(const std::string& kit);
    ~SampleProgramTest() override;
    // Stops the test when the harness or the sample data is missing, then initialises the Game.
    void SetUp() override;

    // Who plays a started map's slots before NormalizePlayers orders them.
    enum class StartPlayers {
        AsTheMapSays,
        ComputersAfterFirst,  // every slot after the first that a computer may play is the computer's
        FirstAlone,  // the first slot is the one human and every other slot the computer's
    };
    // A sample map (its file in the maps folder) started as a new game. False when the map does not read
    // or load.
    bool Start(const char16_t* file, StartPlayers players = StartPlayers::AsTheMapSays);
    // The race Start gives a slot whose race the map leaves open, as a player picks it in the settings;
    // left random, the game draws it.
    int32_t pickedRace = PlayerSlot::RandomRace;

    // The model's services before the fixture installed the computer players.
    ModelServices savedServices = Services();
    SampleGameFolders folders;
    bool mediaReady = false;
    ScreenFactory factory;
    GameDialogLook look;
    ScopedWidgetDialogs widgetDialogs;
    ProgramHarness h{&TheGame};
};
