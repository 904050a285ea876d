// The program's own path to a framed dialog: the Game loads the hot-seat sample map (three human
// kingdoms) and a human's turn opens with the turn notice, which now shows the game's frame in that
// player's colour, the banner and the text.
#include <string>

#include "game/dialogs/GameDialogs.h"
#include "game/media/TextStylePreset.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/SampleGameFolders.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

class ThreeCrownsNotice : public DialogFixture {
protected:
    ThreeCrownsNotice()
    {
        game.SetViewFactory(&screens);
        dialogs.Install();
    }
    ~ThreeCrownsNotice() override
    {
        h.OnEveryFrame(nullptr);
        dialogs.Uninstall();
        game.DestroyViews();
        game.GetWorld().Clear();
    }

    SampleGameFolders folders{"zv-dialogs-threecrowns"};
    ScreenFactory screens;
    Game game;
    GameDialogs dialogs{h.Dispatcher()};
};

TEST_F(ThreeCrownsNotice, TurnNoticeShowsTheFrameTheBannerAndTheText)
{
    ASSERT_TRUE(game.Init(String(u"")));
    ScenarioInfo info;
    const String path = MapsFolder + String(u"threecrowns.zvm");
    ASSERT_TRUE(ReadScenarioFile(path, info));
    info.filePath = path;
    ScenarioInfo::NormalizePlayers(info);

    int notices = 0;
    int32_t colour = -1;
    View* opened = nullptr;
    View* checked = nullptr;
    // Each turn notice is checked once it has been painted (the frame after it opened), then closed.
    h.OnEveryFrame([&](uint32_t) {
        auto* dialog = dynamic_cast<SpriteMessageDialog*>(h.Dispatcher().TopModal());
        if (dialog == nullptr || dialog == checked)
            return;
        if (dialog != opened) {
            opened = dialog;
            return;
        }
        checked = dialog;
        const Rect rect = dialog->AbsoluteRect();
        ++notices;
        Player* active = game.GetWorld().ActiveHuman();
        ASSERT_NE(active, nullptr);
        colour = active->Colour();
        EXPECT_TRUE(FramedIn(rect, colour));
        EXPECT_NE(dialog->Text().ToUtf8().find("turn"), std::string::npos) << dialog->Text().ToUtf8();
        EXPECT_GT(CountColour(rect, TextStylePreset::Body.draw.colour), 30);
        EXPECT_EQ(CountSprite(rect, 174 + static_cast<uint32_t>(colour)), 1);
        Snapshot("-" + std::to_string(notices));
        h.PostTap(160, 120);
    });
    ASSERT_TRUE(game.LoadGame(info, true));
    game.GetWorld().NextPlayer();
    h.Step(3);
    EXPECT_GE(notices, 1);
}

}  // namespace
