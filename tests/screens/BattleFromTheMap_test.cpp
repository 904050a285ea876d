// Battles on the Duel as the program fights them: the player's hero walks into a guard on the map, the
// battle screen opens, the player fights it out by taps, sees the result dialog and is back on the map
// with the guard gone. The battle screen's system menu: its settings closed with Ok, exit to the main
// menu, quit, and a saved game loaded from the middle of a battle (the battle and its screen retired,
// the saved game playing), each with Cancel or No changing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/combat/rules/Battle.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/CombatResultDialog.h"
#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/dialogs/menus/GameSettingsDialog.h"
#include "game/dialogs/visits/GuardsDialog.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/world/Path.h"
#include "tests/screens/SampleGameKit.h"
#include "tests/support/TestCreatures.h"

namespace {

Point CellCentre(Point cell)
{
    return {12 + 24 * cell.x - 13 * (cell.y & 1) + 10, 31 + 17 * cell.y + 9};
}

class BattleFromTheMap : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallDialogs();
        InstallBattles();
        pickedRace = 0;  // a knight and his army, which the battles are reckoned for
        ASSERT_NE(StartOnTheHumansMap(u"duel.zvm"), nullptr);
        hero = TheGame.GetWorld().ActiveHuman()->CurrentHero();
        ASSERT_NE(hero, nullptr);
    }
    BattleView* Battle() const { return dynamic_cast<BattleView*>(TheGame.ViewAt(GameViewIndex::Battle)); }

    // The Duel's gold mine at (18, 10), guarded by pikemen: two days' walk, given to the hero at once,
    // and archers enough to win.
    void ReadyForTheMine()
    {
        World& world = TheGame.GetWorld();
        for (const auto& site : world.UnownedOwnables())
            if (site->Position() == MineCell)
                mine = site.get();
        ASSERT_NE(mine, nullptr);
        ASSERT_FALSE(mine->Guards()[0].IsEmpty());
        mine->Guards()[0].count = 4;
        hero->GetArmy()[1].Set(Archer, 30);
        hero->SetTravelPoints(200);
    }
    // Walks into the mine's guards and waits for the battle screen to take the player's taps.
    void IntoBattle()
    {
        ReadyForTheMine();
        // "Do you wish to fight the guards?" Yes.
        ThenTap<GuardsDialog>(DialogYes);
        WalkTo(*hero, MineCell);
        ASSERT_TRUE(h.StepUntil([&] { return (Battle() != nullptr && Battle()->InputEnabled()) || stalled; }));
        EXPECT_TRUE(Answered()) << "the guards were fought without being asked";
        ASSERT_FALSE(stalled);
        ASSERT_EQ(TheGame.CurrentView(), GameViewIndex::Battle);
    }
    void TapToolbar(int32_t id)
    {
        const Rect r = Battle()->Toolbar()->FindChild(id)->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // The player's turn by taps: a shot at the first target when shooting, else the defence.
    void PlayATurn()
    {
        BattleView* view = Battle();
        BattleUnit* acting = view->GetBattle()->ActingStack();
        if (view->TapMode() == TapShoot && acting != nullptr && !acting->ShotTargets().empty()) {
            const Point p = CellCentre(acting->ShotTargets().front().cell);
            h.Tap(p.x, p.y);
        } else {
            TapToolbar(BattleDefend);
        }
    }

    static constexpr MapPoint MineCell{18, 10};
    OwnableConstruction* mine = nullptr;
    // The system menu's way to the game menu's choice: "System Menu" in the settings, then the choice.
    void ToTheGameMenu(int32_t choice)
    {
        ThenTap<GameSettingsDialog>(GameSettingsDialog::SystemMenuId);
        ThenTap<GameMenuDialog>(choice);
    }

    Hero* hero = nullptr;
};

TEST_F(BattleFromTheMap, TheHeroFightsTheMinesGuardsByTapsSeesTheResultAndIsBackOnTheMap)
{
    IntoBattle();
    const Player* human = TheGame.GetWorld().ActiveHuman();
    const int32_t owned = human->OwnedCount();
    EXPECT_FALSE(h.DumpPng("BattleFromTheMap-battle").empty());
    const uint16_t battleAt160x120 = h.Pixel(160, 120);

    // The result dialog, answered with Ok once looked at.
    std::string title, message;
    int32_t guardsLost = 0;
    bool resultShown = false, resultAnswered = false;
    int32_t framesShown = 0;
    everyFrame = [&](uint32_t) {
        CombatResultDialog* result = Top<CombatResultDialog>();
        if (result == nullptr || resultAnswered)
            return;
        if (!resultShown) {
            resultShown = true;
            title = result->Title().ToUtf8();
            message = result->Message().ToUtf8();
            for (const CasualtyList::Entry& entry : result->DefenderCasualties().Entries())
                guardsLost += entry.count;
            return;
        }
        if (++framesShown < 3)
            return;
        // Painted by now: the victory line with the hero's name, in the small face.
        EXPECT_NE(h.Pixel(160, 120), battleAt160x120) << "the dialog stands over the battlefield";
        h.DumpPng("BattleFromTheMap-result");
        PostTapOnChild(DialogOk);
        resultAnswered = true;
    };
    std::vector<std::string> log;
    int32_t turns = 0;
    while (Battle() != nullptr && TheGame.CurrentView() == GameViewIndex::Battle && !stalled && turns < 200) {
        log.clear();
        for (const String& line : Battle()->Log())
            log.push_back(line.ToUtf8());
        if (Battle()->InputEnabled()) {
            ++turns;
            PlayATurn();
        } else {
            h.Step(1);
        }
    }
    ASSERT_FALSE(stalled);
    ASSERT_TRUE(resultShown) << "after " << turns << " turns";
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Adventure);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "#S1#FFFFRound 1");
    EXPECT_FALSE(title.empty()) << "the attacker won: a victory title";
    EXPECT_EQ(guardsLost, 4) << message;

    // Back on the map: the guards are gone, the hero stands at the mine, which is the player's now.
    h.Step(2);
    EXPECT_TRUE(HumansMap());
    EXPECT_EQ(hero->Position(), MineCell);
    EXPECT_EQ(human->OwnedCount(), owned + 1);
    EXPECT_TRUE(mine->Guards()[0].IsEmpty() || mine->Guards()[0].count == 0);
    EXPECT_GT(hero->GetArmy()[1].count, 0);
    EXPECT_FALSE(h.DumpPng("BattleFromTheMap-after").empty());
}

// ---- The battle screen's system menu: the game settings from battle, then the game menu's choice.

TEST_F(BattleFromTheMap, SystemMenuChoicesThatAreDeclinedLeaveTheBattleGoingOn)
{
    ASSERT_TRUE(SaveIntoSlot(0));
    ASSERT_TRUE(SaveIntoSlot(1));
    DamageSlot(1);
    IntoBattle();
    BattleView* view = Battle();
    const MapPoint cell = hero->Position();
    const int32_t archers = hero->GetArmy()[1].count;
    std::string message;
    bool saveEnabled = true;

    struct Row {
        const char* name;
        std::function<void()> script;
        const char* message;  // the message shown on the way, or null
    };
    const std::vector<Row> rows = {
        {"the settings closed with Ok", [&] { ThenTap<GameSettingsDialog>(DialogOk); }, nullptr},
        {"return to the game",
         [&] {
             ThenTap<GameSettingsDialog>(GameSettingsDialog::SystemMenuId);
             // Saving is not offered in a battle: the button is disabled and a tap on it does nothing.
             ThenOn<GameMenuDialog>([&](GameMenuDialog& menu) {
                 saveEnabled = menu.FindChild(GameMenuSave)->IsEnabled();
                 PostTapOnChild(GameMenuSave);
             });
             ThenTap<GameMenuDialog>(GameMenuReturnToGame);
         },
         nullptr},
        {"exit answered No",
         [&] {
             ToTheGameMenu(GameMenuExitToMainMenu);
             ThenTap<QuestionDialog>(DialogNo);
         },
         nullptr},
        {"quit answered No",
         [&] {
             ToTheGameMenu(GameMenuQuit);
             ThenTap<QuestionDialog>(DialogNo);
         },
         nullptr},
        {"load answered No",
         [&] {
             ToTheGameMenu(GameMenuLoad);
             ThenTap<QuestionDialog>(DialogNo);
         },
         nullptr},
        {"load, the slots cancelled",
         [&] {
             ToTheGameMenu(GameMenuLoad);
             ThenTap<QuestionDialog>(DialogYes);
             ThenTap<SaveLoadDialog>(DialogCancel);
         },
         nullptr},
        {"load, the saved game's settings cancelled",
         [&] {
             ToTheGameMenu(GameMenuLoad);
             ThenTap<QuestionDialog>(DialogYes);
             ThenChooseSlot(0);
             ThenTap<ScenarioSettingsDialog>(DialogCancel);
         },
         nullptr},
        {"load of a damaged slot",
         [&] {
             ToTheGameMenu(GameMenuLoad);
             ThenTap<QuestionDialog>(DialogYes);
             ThenLoadSlot(1);
             ThenOn<MessageDialog>([&](MessageDialog& failure) {
                 message = failure.Text().ToUtf8();
                 h.PostTap(160, 120);
             });
         },
         "Unable to load game!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        message.clear();
        row.script();
        TapToolbar(BattleSystemMenu);
        // Past the double-click time, so the next row's tap on the button is a click of its own.
        h.Step(20);
        EXPECT_TRUE(Answered()) << "a dialog the row expects did not come";
        answers.clear();
        ASSERT_FALSE(stalled);
        EXPECT_EQ(message, row.message != nullptr ? row.message : "");
        EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Battle);
        EXPECT_EQ(Battle(), view);
        EXPECT_TRUE(view->InputEnabled());
        EXPECT_FALSE(TheGame.EndGamePending());
        EXPECT_FALSE(TheApplication.QuitRequested());
        EXPECT_EQ(hero->Position(), cell);
        EXPECT_EQ(hero->GetArmy()[1].count, archers);
    }
    EXPECT_FALSE(saveEnabled);
    // And the battle is still played out to its end.
    int32_t turns = 0;
    everyFrame = [&](uint32_t) {
        if (Top<CombatResultDialog>() != nullptr)
            PostTapOnChild(DialogOk);
    };
    while (TheGame.CurrentView() == GameViewIndex::Battle && !stalled && turns < 200) {
        if (Battle()->InputEnabled()) {
            ++turns;
            PlayATurn();
        } else {
            h.Step(1);
        }
    }
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Adventure);
    EXPECT_TRUE(mine->Guards()[0].IsEmpty() || mine->Guards()[0].count == 0);
}

TEST_F(BattleFromTheMap, ExitFromTheBattleEndsTheGameForTheMainMenu)
{
    IntoBattle();
    ToTheGameMenu(GameMenuExitToMainMenu);
    ThenOn<QuestionDialog>([this](QuestionDialog& question) {
        EXPECT_EQ(question.Text().ToUtf8(),
                  "Your current game will be lost. Are you sure you want to exit to main menu?");
        PostTapOnChild(DialogYes);
    });
    TapToolbar(BattleSystemMenu);
    EXPECT_TRUE(Answered());
    ASSERT_TRUE(h.StepUntil([] { return TheGame.CurrentView() == GameViewIndex::MainMenu; }, 10));
    h.Step(2);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Battle), nullptr);
    EXPECT_EQ(TheGame.GetWorld().PlayerCount(), 0);
}

TEST_F(BattleFromTheMap, QuitFromTheBattleQuitsWithoutASessionSave)
{
    IntoBattle();
    ToTheGameMenu(GameMenuQuit);
    ThenOn<QuestionDialog>([this](QuestionDialog& question) {
        EXPECT_EQ(question.Text().ToUtf8(), "Are you sure you want to quit?");
        PostTapOnChild(DialogYes);
    });
    TapToolbar(BattleSystemMenu);
    EXPECT_TRUE(Answered());
    EXPECT_TRUE(TheApplication.QuitRequested());
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.zvs")));
}

TEST_F(BattleFromTheMap, ASavedGameLoadedFromTheBattleRetiresItAndPlays)
{
    // The game saved on day 3 with the hero at home.
    World& world = TheGame.GetWorld();
    const MapPoint home = hero->Position();
    int32_t savedGuards = -1;
    for (const auto& site : world.UnownedOwnables())
        if (site->Position() == MineCell)
            savedGuards = site->Guards()[0].count;
    ASSERT_GT(savedGuards, 0);
    world.SetDay(3);
    ASSERT_TRUE(SaveIntoSlot(0));
    world.SetDay(1);
    IntoBattle();
    ToTheGameMenu(GameMenuLoad);
    ThenOn<QuestionDialog>([this](QuestionDialog& question) {
        EXPECT_EQ(question.Text().ToUtf8(),
                  "Your current game will be lost. Are you sure you want to load another game?");
        PostTapOnChild(DialogYes);
    });
    ThenLoadSlot(0);
    TapToolbar(BattleSystemMenu);
    EXPECT_TRUE(Answered());
    ASSERT_TRUE(h.StepUntil([&] { return HumansMap() || stalled; }));
    ASSERT_FALSE(stalled);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Battle), nullptr);
    EXPECT_EQ(world.Day(), 3);
    Hero* loaded = world.ActiveHuman()->CurrentHero();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Position(), home);
    const OwnableConstruction* guarded = nullptr;
    for (const auto& site : world.UnownedOwnables())
        if (site->Position() == MineCell)
            guarded = site.get();
    ASSERT_NE(guarded, nullptr) << "the mine is unowned again";
    EXPECT_EQ(guarded->Guards()[0].count, savedGuards);
    // The loaded game plays: its hero walks a step.
    hero = loaded;
    hero->SetTravelPoints(60);
    const MapPoint next{home.x + 1, home.y + 1};
    WalkAllTheWay(*hero, next);
    EXPECT_NE(hero->Position(), home);
}

}  // namespace
