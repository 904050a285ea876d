#pragma once
// GameMenuCommands: what the adventure menu's rows do, on the adventure map and in a castle alike: the
// kingdom overview, the puzzle map, the game settings and the system menu, whose answer saves, loads,
// leaves for the main menu or quits. Every dialog runs modally on the dispatcher and is gone when its
// command returns.
//
// Loading reads the chosen game whole before the running one is touched, so a slot file the game refuses
// leaves the running game playable (with a message saying so). Quitting from the map first saves the
// running game as the session the next start resumes; a save that fails says so before the program ends
// anyway. A battle's system menu loads, leaves and quits the same way, without the saves.

#include "game/dialogs/menus/AdventureMenuCommands.h"
#include "vuvoz/base/String.h"

class Game;
class ViewDispatcher;

class GameMenuCommands : public AdventureMenuCommands {
public:
    static constexpr int32_t GameSavedText = 141;  // "Game saved..."
    static constexpr int32_t LoadQuestionText = 136;  // "Your current game will be lost. ... load ..."
    static constexpr int32_t QuitQuestionText = 138;  // "Are you sure you want to quit?"
    static constexpr int32_t ExitQuestionText = 139;  // "Your current game will be lost. ... main menu?"

    GameMenuCommands(ViewDispatcher& dispatcher, Game& game) : m_dispatcher(dispatcher), m_game(game) { }

    void Run(AdventureMenuCommand command) override;
    // The system menu's answer (a GameMenuCommand; -1, the program quitting, does nothing).
    void RunSystemCommand(int32_t command);
    // The same answer given during a battle, through the game settings dialog: nothing is saved there, so
    // 0 (the settings' "Ok") does nothing and a quit writes no session. After a load that succeeded the
    // battle and its screen are gone: the caller returns at once.
    void RunBattleCommand(int32_t command);

private:
    void RunCommand(int32_t command, bool inBattle);
    void Save();
    void Load();
    bool Confirm(int32_t textId);
    void Quit(bool saveSession);
    void ShowFailure(const String& text);

    ViewDispatcher& m_dispatcher;
    Game& m_game;
};
