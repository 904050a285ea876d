#pragma once
// What the hero, meeting and overview screen suites share: the real Game over the built sample data,
// Twin Rivers started with one human (red), the real screens made by the program's factory, and helpers
// that find views and tap where they stand (beside the castle suites' readings of the picture).

#include <gtest/gtest.h>

#include <string>

#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/programharness/SpriteSearch.h"
#include "tests/screens/SampleProgramTest.h"
#include "tests/screens/castle/CastleScreenKit.h"
#include "vuvoz/ui/View.h"

class Hero;
class Player;

class TwinRiversGame : public SampleProgramTest {
protected:
    TwinRiversGame() : SampleProgramTest("zv-hero") { }

    // Starts Twin Rivers with red the only human; false when it did not load.
    bool StartTwinRivers();
    World& GetWorld() { return TheGame.GetWorld(); }
    Player& Red();
    // Red's hero of that name.
    Hero* RedHero(const char16_t* name);

    // Taps the view's centre and runs the frame.
    void TapView(const View& view);
    // Taps inside a modal dialog from within its loop, once it has been painted.
    void AnswerNextDialog(int32_t buttonId);
    // Writes the picture as a PNG named after the test (the harness dump folder).
    void Snapshot(const std::string& suffix);

    template <class T>
    T* Current()
    {
        return dynamic_cast<T*>(TheGame.CurrentGameView());
    }
};

// The deepest visible and enabled view under a screen point, as a tap there would find it.
View* ViewAt(View& root, Point point);
