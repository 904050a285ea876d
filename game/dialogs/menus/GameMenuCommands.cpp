/*
 * Runs what the player picks in the adventure menu and the system menu, as modal dialogs that each
 * finish before the next step. Run handles the adventure rows, and its system row passes the
 * menu's answer to RunSystemCommand; that method and RunBattleCommand share RunCommand and differ
 * only in the inBattle flag. Loading, exiting to the main menu and quitting go ahead only after a
 * Yes in Confirm.
 */
#include "game/dialogs/menus/GameMenuCommands.h"

#include "game/dialogs/files/SaveLoadDialog.h"
#include "game/dialogs/files/ScenarioSettingsDialog.h"
#include "game/dialogs/info/KingdomOverviewDialog.h"
#include "game/dialogs/info/PuzzleMapDialog.h"
#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/dialogs/menus/GameSettingsDialog.h"
#include "game/media/UiText.h"
#include "game/model/files/SaveGame.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/ui/MessageDialog.h"

#include <tuple>

void GameMenuCommands::Run(AdventureMenuCommand command)
{
    Player* player = m_game.GetWorld().CurrentPlayer();
    switch (command) {
    case AdventureMenuCommand::KingdomOverview:
        // Without a current player this row does nothing, and neither does the puzzle map; the
        // settings and the system menu need no player.
        if (player != nullptr) {
            KingdomOverviewDialog dialog(&m_dispatcher, *player);
            dialog.DoModal();
        }
        break;
    case AdventureMenuCommand::PuzzleMap:
        if (player != nullptr) {
            PuzzleMapDialog dialog(&m_dispatcher, *player, 0);
            dialog.DoModal();
        }
        break;
    case AdventureMenuCommand::GameSettings: {
        GameSettingsDialog dialog(&m_dispatcher, false, m_game);
        dialog.DoModal();
        break;
    }
    case AdventureMenuCommand::SystemMenu: {
        GameMenuDialog dialog(&m_dispatcher, false);
        const int32_t answer = dialog.DoModal();
        RunSystemCommand(answer);
        break;
    }
    }
}

void GameMenuCommands::RunSystemCommand(int32_t command)
{
    RunCommand(command, false);
}

void GameMenuCommands::RunBattleCommand(int32_t command)
{
    RunCommand(command, true);
}

// In a battle a save is ignored and quitting skips the session save, while loading and exiting
// work the same as outside it. A number that is none of the four commands does nothing.
void GameMenuCommands::RunCommand(int32_t command, bool inBattle)
{
    switch (command) {
    case GameMenuSave:
        if (!inBattle)
            Save();
        break;
    case GameMenuLoad:
        Load();
        break;
    case GameMenuExitToMainMenu:
        if (Confirm(ExitQuestionText))
            m_game.RequestEndGame();
        break;
    case GameMenuQuit:
        if (Confirm(QuitQuestionText))
            Quit(!inBattle);
        break;
    default:
        break;
    }
}

bool GameMenuCommands::Confirm(int32_t textId)
{
    QuestionDialog question(&m_dispatcher, String(), UiTextString(textId), -1);
    // Any result but a Yes counts as a refusal.
    return question.DoModal() == DialogYes;
}

void GameMenuCommands::ShowFailure(const String& text)
{
    // With no active human player there is no colour to take, and -1 is passed instead.
    const Player* human = m_game.GetWorld().ActiveHuman();
    Installed<ModelDialogs>().ShowMessage(human != nullptr ? human->Colour() : -1, String(FailureCaption), text);
}

void GameMenuCommands::Save()
{
    SaveLoadDialog slots(&m_dispatcher, true);
    if (slots.DoModal() != DialogOk)
        return;
    // The confirmation comes once the game is on the disk, a frame or a few later, and nothing here waits
    // for the disk; a save that fails has shown its own message, so its answer is not needed here.
    std::ignore = SaveGameThenSay(m_game.GetWorld(), SaveFolder, slots.SelectedSlotPath(),
                                  String(u"#F4B4") + UiText(GameSavedText));
}

void GameMenuCommands::Load()
{
    if (!Confirm(LoadQuestionText))
        return;
    SaveLoadDialog slots(&m_dispatcher, false);
    // An Ok with no slot selected also ends here, before the pointer is read below.
    if (slots.DoModal() != DialogOk || slots.SelectedSlot() == nullptr)
        return;
    // The settings dialog, NormalizePlayers and LoadGame all work on this copy, not on the slot
    // dialog's own entry.
    ScenarioInfo chosen = *slots.SelectedSlot();
    ScenarioSettingsDialog settings(&m_dispatcher, &chosen, true);
    if (settings.DoModal() != DialogOk)
        return;
    ScenarioInfo::NormalizePlayers(chosen);
    // The running game is not ended first: LoadGame replaces it only with a game it read whole.
    if (!m_game.LoadGame(chosen, false))
        ShowFailure(String(u"Unable to load game!"));
}

void GameMenuCommands::Quit(bool saveSession)
{
    // The session is saved only when asked for, so a quit from a battle goes straight on. A failed
    // save is reported but does not stop the quit.
    if (saveSession && !SaveQuitSession(m_game.GetWorld(), SaveFolder))
        ShowFailure(String(SaveFailedText));
    m_game.QuitApplication();
}
