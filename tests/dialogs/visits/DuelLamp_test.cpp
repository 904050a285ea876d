// The whole way to a purchase on a sample map: on the duel's first day the human's hero walks from the
// castle to the lamp, the real recruit dialog opens over the map, Max and Ok buy every genie the kingdom
// can pay for, and the army, the gold and the gems show it.
#include <string>

#include "game/ai/AiPlayer.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/armies/RecruitDialog.h"
#include "game/model/armies/Army.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/SampleGameFolders.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr MapPoint LampCell{11, 14};

int32_t CountOf(const Army& army, CreatureId type)
{
    int32_t count = 0;
    for (const CreatureStack& stack : army.slots)
        if (stack.type == type)
            count += stack.count;
    return count;
}

// The real Game drives the harness's frames, so a walk steps on as it does in play.
class DuelLamp : public ::testing::Test {
protected:
    DuelLamp() : mediaLoaded(LoadSampleMedia())
    {
        game.SetViewFactory(&screens);
        dialogs.Install();
        InstallComputerPlayers();  // the duel's other kingdom is the computer's
    }
    ~DuelLamp() override
    {
        h.OnEveryFrame(nullptr);
        dialogs.Uninstall();
        game.DestroyViews();
        game.GetWorld().Clear();
    }
    void SetUp() override { ASSERT_TRUE(h.Ready() && mediaLoaded) << "the sample data is not built"; }

    bool mediaLoaded;
    SampleGameFolders folders{"zv-dialogs-duel-lamp"};
    ScreenFactory screens;
    Game game;
    ProgramHarness h{&game};
    ScopedGameDialogLook look;
    GameDialogs dialogs{h.Dispatcher()};
};

TEST_F(DuelLamp, TheHeroWalksToTheLampAndBuysGenies)
{
    ASSERT_TRUE(game.Init(String(u"")));
    ScenarioInfo info;
    const String path = MapsFolder + String(u"duel.zvm");
    ASSERT_TRUE(ReadScenarioFile(path, info));
    info.isMap = 1;
    info.filePath = path;
    ScenarioInfo::NormalizePlayers(info);

    // Dialogs run their own loops inside the game's: each is answered from the frame hook once it has
    // been painted. A turn notice is closed; the lamp's recruit dialog takes every genie there is money for.
    int32_t offered = -1;
    int32_t colour = -2;
    View* seen = nullptr;
    h.OnEveryFrame([&](uint32_t) {
        View* top = h.Dispatcher().TopModal();
        if (top == nullptr || top == seen) {
            seen = top;
            return;
        }
        seen = top;
        if (auto* recruit = dynamic_cast<RecruitDialog*>(top)) {
            colour = recruit->FrameColour();
            offered = recruit->Max();
            const Rect max = recruit->FindChild(RecruitDialog::MaxId)->AbsoluteRect();
            h.PostTap(max.x + 3, max.y + 3);
            h.After(3, [&h = h] {
                auto* open = dynamic_cast<RecruitDialog*>(h.Dispatcher().TopModal());
                if (open == nullptr)
                    return;
                const Rect ok = open->FindChild(DialogOk)->AbsoluteRect();
                h.PostTap(ok.x + 3, ok.y + 3);
            });
        } else {
            h.PostTap(160, 120);
        }
    });
    ASSERT_TRUE(game.LoadGame(info, true));
    h.Step(3);

    Player* human = game.GetWorld().ActiveHuman();
    ASSERT_NE(human, nullptr);
    ASSERT_GT(human->HeroCount(), 0);
    Hero& hero = *human->HeroAt(0);
    Path walk;
    ASSERT_TRUE(hero.PlanPathTo(walk, LampCell.x, LampCell.y))
        << "from (" << hero.Position().x << ", " << hero.Position().y << ")";
    const int32_t goldBefore = human->GetResource(Gold);
    const int32_t gemsBefore = human->GetResource(Gems);
    const int32_t geniesBefore = CountOf(hero.GetArmy(), Genie);

    hero.SetTargetAndMove(LampCell);  // plans
    hero.SetTargetAndMove(LampCell);  // walks
    ASSERT_TRUE(h.StepUntil([&] { return offered >= 0 && h.Dispatcher().TopModal() == nullptr; }, 900))
        << "the walk ended at (" << hero.Position().x << ", " << hero.Position().y << ")";

    EXPECT_EQ(colour, human->Colour());
    ASSERT_GT(offered, 0);
    EXPECT_EQ(CountOf(hero.GetArmy(), Genie), geniesBefore + offered);
    // A genie costs 750 gold and one gem.
    EXPECT_EQ(human->GetResource(Gold), goldBefore - 750 * offered);
    EXPECT_EQ(human->GetResource(Gems), gemsBefore - offered);
}

}  // namespace
