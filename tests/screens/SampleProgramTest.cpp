/*
 * Ties the fixture's own members to the program's globals and unties them again. The constructor
 * loads settings and media and registers the look, the factory and the computer players; SetUp
 * checks the outcome before it initialises the game, and Start then turns a map file into a
 * running one. The globals keep pointers to members, so the destructor clears them while those
 * members still exist.
 */
#include "tests/screens/SampleProgramTest.h"

#include "game/ai/AiPlayer.h"
#include "game/combat/drivers/CombatResultPresenter.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/ui/FramedDialogLook.h"
#include "vuvoz/ui/ViewDispatcher.h"

SampleProgramTest::SampleProgramTest(const std::string& kit) : folders(kit)
{
    TheSettings.Load(String(u""), ProgramFolder);
    // A font failure skips the sprite bank. The result is only kept here, since a constructor
    // cannot use gtest's fatal assertions; SetUp asserts it.
    mediaReady = TheTextComposer.LoadFonts(DataFolder) &&
        TheSpriteManager.LoadBank(0, DataFolder + u"game.gfx", SpriteBankMode::InMemory);
    SetFramedDialogLook(&look);
    TheGame.SetViewFactory(&factory);
    InstallComputerPlayers();
}

SampleProgramTest::~SampleProgramTest()
{
    // Unhooked first, so that the step below runs no test callback.
    h.OnEveryFrame(nullptr);
    // The dispatcher outlives the test: nothing of this one may wait there for the next.
    h.Dispatcher().ClosePopup();
    TheGame.EndGame(false);
    TheGame.DestroyViews();
    h.Step(1);
    TheGame.SetBattleDrivers(nullptr);
    TheGame.SetViewFactory(nullptr);
    SetCombatResultPresenter(nullptr);
    Services() = savedServices;
    TheSpriteManager.FreeBank(0);
    // A look installed since by someone else stays.
    if (GetFramedDialogLook() == &look)
        SetFramedDialogLook(nullptr);
}

void SampleProgramTest::SetUp()
{
    ASSERT_TRUE(h.Ready());
    ASSERT_TRUE(mediaReady) << "the sample data is not built";
    ASSERT_TRUE(TheGame.Init(String()));
}

bool SampleProgramTest::Start(const char16_t* file, StartPlayers players)
{
    ScenarioInfo info;
    const String path = MapsFolder + file;
    if (!ReadScenarioFile(path, info))
        return false;
    info.isMap = 1;
    info.filePath = path;
    for (size_t i = 0; i < info.slots.size(); ++i) {
        PlayerSlot& slot = info.slots[i];
        if (slot.race == PlayerSlot::RandomRace)
            slot.race = pickedRace;
        // With three slots, FirstAlone gives human, computer, computer; ComputersAfterFirst leaves
        // slot 0 and human-only slots as read.
        if (players == StartPlayers::FirstAlone)
            slot.control = i == 0 ? PlayerSlot::ControlHuman : PlayerSlot::ControlComputer;
        else if (players == StartPlayers::ComputersAfterFirst && i > 0 && slot.typeByte != PlayerSlot::AllowedHuman)
            slot.control = PlayerSlot::ControlComputer;
    }
    ScenarioInfo::NormalizePlayers(info);
    return TheGame.LoadGame(info, true);
}
