#include "game/ProgramParts.h"

#include "game/ai/AiPlayer.h"
#include "game/ai/CombatDrivers.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/GameWidgetDialogs.h"
#include "game/dialogs/files/HallOfFameDialog.h"
#include "game/dialogs/menus/GameMenuCommands.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/map/PuzzlePicture.h"
#include "game/widgets/GameDialogLook.h"
#include "vuvoz/ui/Application.h"

void InstallProgramParts()
{
    // The game makes its views through the screens above the model.
    static ScreenFactory screens;
    TheGame.SetViewFactory(&screens);
    // The puzzle dialog's picture is drawn by the adventure map's renderer.
    static PuzzlePicture puzzlePicture;
    InstalledMapPicturePainter() = &puzzlePicture;
    // The computer players come from their own folder; the model creates them through its services.
    InstallComputerPlayers();
    // Every framed dialog draws with the game's frame, texts and buttons, and the model's dialogs are the
    // game's own.
    static GameDialogLook dialogLook;
    SetFramedDialogLook(&dialogLook);
    static GameDialogs dialogs(TheApplication.Dispatcher());
    dialogs.Install();
    // The widgets open the game's dialogs.
    static GameWidgetDialogs widgetDialogs;
    SetWidgetDialogs(&widgetDialogs);
    // The adventure menu's rows, on the map and in a castle, run the game's commands.
    static GameMenuCommands menuCommands(TheApplication.Dispatcher(), TheGame);
    SetAdventureMenuCommands(&menuCommands);
    // A won game enters the high-score table.
    static HallOfFameEntry hallOfFame(TheApplication.Dispatcher());
    TheGame.SetHallOfFame(&hallOfFame);
    // Battles are fought by the battle engine: on the battle screen for a player, automatically otherwise.
    InstallCombat(TheGame);
}
