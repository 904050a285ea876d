#pragma once

// Game: the one game object, the Application's client. It receives the frame's tick, the keys that no
// view took (the hot keys act on key up), and the loss and return of the focus. It owns the object
// database, the World and the seven game views, and decides which view is the dispatcher's main view.
//
// Views are made by the installed GameViewFactory (the screens live above the model). A view usually asks
// to be left from inside one of its own handlers (an exit button, a key, its update), so a view that a
// switch destroys is only parked: it is freed at the start of the next frame, once every call that could
// still be running in it has returned (and, when that frame itself runs inside an event's dispatch, once
// the dispatch is over).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/GameObjectDatabase.h"
#include "game/model/GameView.h"
#include "game/model/World.h"
#include "vuvoz/AppClient.h"

class AdventureScreenHooks;
class GameViewFactory;
class String;

class Game : public AppClient {
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Called once by the entry function after fonts, sprites and sounds are open: reads objects.dat from
    // the data folder (a failure has shown its own message and gives false), then shows the main menu.
    // The command line is not used here: the Settings read it.
    bool Init(const String& commandLine);

    // The views' maker; borrowed, installed by the program before start-up.
    void SetViewFactory(GameViewFactory* factory) { m_viewFactory = factory; }

    // ---- Views.
    // Makes the view of the GameViewIndex current: the view left is hidden and destroyed, except the
    // adventure screen (alive until the main menu is shown) and a castle or meeting screen left for the
    // hero screen (shown again when the hero screen returns to it). Showing the main menu destroys every
    // other view. The current index, or one outside 0-6, does nothing.
    void SwitchView(int32_t index);
    // Switches to the view that the view at the index returns to (the screens call it with their own
    // index when they close); nothing when that slot is empty or returns nowhere.
    void ReturnToView(int32_t index);
    // Deletes every view and, when the database was loaded, empties it; the current index becomes -1.
    void DestroyViews();

    // ---- Ending a game.
    // The next tick ends the game and shows the main menu: the game is torn down outside the dialog or
    // handler that asked for it.
    void RequestEndGame() { m_endGamePending = 1; }
    bool EndGamePending() const { return m_endGamePending != 0; }
    // Frees the game's players and map objects and the pooled heroes; then, when toMainMenu, shows the
    // main menu.
    void EndGame(bool toMainMenu);

    // AppClient, in its slot order: the tick, a key-down slot that does nothing (hot keys act on release),
    // the hot keys, and the focus changes.
    // The tick hands the current view the frame's time (16.16 seconds); while the adventure map is shown
    // and its update allows it, the World advances too (the current player's turn step).
    void Tick(int32_t elapsed) override;
    void OnKeyDown(int32_t key) override;
    void OnKeyUp(int32_t key) override { OnHotKey(key); }
    void OnSuspend() override { OnDeactivate(); }
    void OnResume() override { OnActivate(); }

    // A key released that no view handled: the minimise key (settings word 18) minimises the application,
    // the screenshot key (word 19) writes the back buffer to screenshot.bmp in the program folder and
    // says so on the adventure screen's message line.
    void OnHotKey(int32_t key);
    void OnDeactivate();
    void OnActivate();

    // Ends the frame loop after the current frame; nothing is saved here.
    void QuitApplication();

    // ---- State.
    // -1 before Init and after the views are gone, else the index of the shown view.
    int32_t CurrentView() const { return m_currentView; }
    // The view in a slot (null when absent or outside 0-6), and the current one.
    GameView* ViewAt(int32_t index) const;
    GameView* CurrentGameView() const { return ViewAt(m_currentView); }
    // The adventure screen while it exists.
    AdventureScreenHooks* Adventure() const { return m_adventureScreen; }
    World& GetWorld() { return m_world; }
    GameObjectDatabase& Database() { return m_database; }
    bool DatabaseLoaded() const { return m_databaseLoaded != 0; }

private:
    // Takes the view out of its slot and parks it until the next frame.
    void Retire(int32_t index);
    void FreeRetired();

    uint8_t m_endGamePending = 0;
    GameObjectDatabase m_database;
    World m_world;
    uint8_t m_databaseLoaded = 0;
    AdventureScreenHooks* m_adventureScreen = nullptr;
    std::array<std::unique_ptr<GameView>, GameViewCount> m_views;
    int32_t m_currentView = GameViewNone;
    GameViewFactory* m_viewFactory = nullptr;
    // Views left by a switch, waiting for the next frame.
    std::vector<std::unique_ptr<GameView>> m_retired;
    // Calls of the Game into a view (its update, its activation) still running: a frame run from inside
    // one (a dialog's loop) must not free the view it runs in.
    int32_t m_viewCalls = 0;
};
