#pragma once
// The castle screen over a small World: red, the human whose turn it is, with castles of the model's
// test templates and a rich treasury; the screen made as the Game makes it, shown as the main view and
// updated every frame.

#include <memory>

#include "game/model/heroes/Player.h"
#include "game/screens/castle/CastleScreen.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/castle/CastleScreenKit.h"
#include "tests/support/CastleTestSupport.h"
#include "tests/support/SampleMedia.h"
#include "tests/support/ScopedGameDialogLook.h"
#include "tests/support/ScopedWidgetDialogs.h"
#include "vuvoz/ui/ViewDispatcher.h"

class CastleScreenTest : public ::testing::Test {
protected:
    CastleScreenTest()
    {
        red.Resources() = RichStock();
        blue.Resources() = RichStock();
    }
    ~CastleScreenTest() override
    {
        h.OnEveryFrame(nullptr);
        h.Dispatcher().ClosePopup();
        h.Dispatcher().SetMainView(nullptr);
        screen.reset();
        h.Step(1);
    }
    void SetUp() override
    {
        ASSERT_TRUE(h.Ready());
        ASSERT_TRUE(LoadSampleSpritesAndFonts()) << "the sample data is not built";
    }

    // A castle of red's (race 0 unless said), marked built with the ids, its states worked out.
    Castle& AddRedCastle(std::vector<BuildingId> built = {}, const char16_t* name = u"Keep", int32_t race = 0,
                         int32_t size = 2)
    {
        const MapPoint at{static_cast<int32_t>(4 + 5 * red.CastleCount()), 4};
        Castle& castle = world.AddCastle(race, size, red.Colour(), at, String(name));
        CastleWorld::SetBuilt(castle, built);
        castle.RefreshBuildStates();
        return castle;
    }
    // Begins red's turn and opens the screen on red's current castle.
    CastleScreen& Open()
    {
        if (world.world.CurrentPlayer() == nullptr)
            world.world.Begin(red.Colour(), true);
        screen = std::make_unique<CastleScreen>(&h.Dispatcher());
        h.Dispatcher().SetMainView(screen.get());
        h.OnEveryFrame([this](uint32_t) {
            if (screen != nullptr)
                screen->Update(1966);
        });
        h.Step(1);
        return *screen;
    }
    void TapChild(View& parent, int32_t id)
    {
        View* child = parent.FindChild(id);
        ASSERT_NE(child, nullptr) << "child " << id;
        const Point p = CentreOf(*child);
        h.Tap(p.x, p.y);
    }

    CastleWorld world;
    Player& red = world.AddPlayer(0);
    Player& blue = world.AddPlayer(2, Player::KindComputer);
    ProgramHarness h;
    ScopedGameDialogLook look;
    ScopedWidgetDialogs widgetDialogs;
    std::unique_ptr<CastleScreen> screen;
};
