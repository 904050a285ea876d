// The program's entry: the arguments become the one wide command line the game's start-up reads.
#include "game/ai/AiPlayer.h"
#include "game/ai/CombatDrivers.h"
#include "game/dialogs/GameDialogLook.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/GameMenuCommands.h"
#include "game/dialogs/HallOfFameDialog.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Startup.h"
#include "game/screens/PuzzlePicture.h"
#include "game/screens/ScreenFactory.h"
#include "vuvoz/Application.h"
#include "vuvoz/String.h"

int main(int argc, char** argv)
{
    // The arguments are joined with single blanks; the settings split the line at each "--" and trim
    // the pieces, so quoting does not matter to them.
    String commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine.Append(u' ');
        commandLine.Append(String::FromUtf8(argv[i]));
    }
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
    // The adventure menu's rows, on the map and in a castle, run the game's commands.
    static GameMenuCommands menuCommands(TheApplication.Dispatcher(), TheGame);
    SetAdventureMenuCommands(&menuCommands);
    // A won game enters the high-score table.
    static HallOfFameEntry hallOfFame(TheApplication.Dispatcher());
    TheGame.SetHallOfFame(&hallOfFame);
    // Battles are fought by the battle engine: on the battle screen for a player, automatically otherwise.
    InstallCombat(TheGame);
    // Shown as an ordinary window: the instance and show state mean nothing here.
    return WinMain(nullptr, nullptr, commandLine.Chars(), 1);
}
