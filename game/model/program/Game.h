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
#include <functional>
#include <memory>
#include <vector>

#include "game/model/castles/CastleServices.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameBattles.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameView.h"
#include "game/model/spells/SpellServices.h"
#include "game/model/world/AmbientSounds.h"
#include "game/model/world/World.h"
#include "vuvoz/ui/AppClient.h"

class AdventureScreenHooks;
class GameViewFactory;
class String;
struct ScenarioInfo;

// The Game is also the model's window on the screen: the World, the heroes, the players, the castles and
// the spells tell it what happened (GameServices.h, VisitServices.h, CastleServices.h, SpellServices.h),
// and it turns that into feedback on the adventure screen, battles and announcements. Init installs it.
class Game : public AppClient, public ModelGame, public MoveFeedback, public CastleGame, public SpellFeedback {
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Called once by the entry function after fonts, sprites and sounds are open: reads objects.dat from
    // the data folder (a failure has shown its own message and gives false), installs the Game's services
    // into the model, then resumes the game left by the last quit ("lastses.zvs" in the save folder, which
    // is deleted whether or not it loads) or shows the main menu. The command line is not used here: the
    // Settings read it.
    bool Init(const String& commandLine);

    // The views' maker; borrowed, installed by the program before start-up.
    void SetViewFactory(GameViewFactory* factory) { m_viewFactory = factory; }
    // The battle drivers and the hall of fame; borrowed, installed by the program before start-up. Without
    // drivers no battle is fought; without a hall of fame a victory enters no high score.
    void SetBattleDrivers(BattleDrivers* drivers) { m_battleDrivers = drivers; }
    void SetHallOfFame(HallOfFame* hallOfFame) { m_hallOfFame = hallOfFame; }
    GameViewFactory* ViewFactory() const { return m_viewFactory; }
    BattleDrivers* Drivers() const { return m_battleDrivers; }
    HallOfFame* HighScores() const { return m_hallOfFame; }
    // Puts the Game into the model's services (the World, the database, the Game's hooks, the settings,
    // the spell table's rules and adventure spells); the dialogs, computer players and spell rules that
    // the program installed stay.
    void InstallServices();

    // ---- Starting and loading.
    // Starts the map or saved game the info names (newGame: a scenario map with its first day's timed
    // events). The new game is read whole into a World of its own before anything of a running game is
    // touched: a file that cannot be opened, lacks the magic, or whose header or body is refused answers
    // false and leaves a running game as it was, still playable. On success the old game is gone, the
    // adventure map is shown and the first turn has begun. The in-game load therefore calls this alone:
    // ending the running game first would lose it to a file that then fails.
    [[nodiscard]] bool LoadGame(const ScenarioInfo& info, bool newGame);
    // What shows the load's progress (percent, quiet); the loading box by default. Tests watch it.
    using LoadingProgress = std::function<void(uint32_t percent, bool quiet)>;
    void SetLoadingProgress(LoadingProgress progress);

    // ---- Views.
    // Makes the view of the GameViewIndex current: the view left is hidden and destroyed, except the
    // adventure screen (alive until the main menu is shown) and a castle or meeting screen left for the
    // hero screen (shown again when the hero screen returns to it). Showing the main menu destroys every
    // other view. The current index, or one outside 0-6, does nothing.
    void SwitchView(GameViewIndex index);
    // Switches to the view that the view at the index returns to (the screens call it with their own
    // index when they close); nothing when that slot is empty or returns nowhere.
    void ReturnToView(GameViewIndex index);
    // Deletes every view and, when the database was loaded, empties it; the current index becomes -1.
    void DestroyViews();

    // ---- Ending a game.
    // The next tick ends the game and shows the main menu: the game is torn down outside the dialog or
    // handler that asked for it.
    void RequestEndGame() { m_endGamePending = 1; }
    bool EndGamePending() const { return m_endGamePending != 0; }
    // Frees the game's players and map objects and the pooled heroes (an end requested and not yet done is
    // done with it); then, when toMainMenu, shows the main menu.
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
    // The window was closed (the system's quit) and every frame loop has returned: a game still being
    // played is written as the session the next start resumes, through the system menu's Quit save. A
    // battle still being fought is withdrawn first (BattleController::Withdraw), so the session holds the
    // game as it stood when the battle began, the last state that Quit could save. Nothing is written at
    // the main menu or for a game whose end is pending (won, lost, or left for the main menu). False only
    // when a session was to be written and could not be: the system's message box has then said so.
    bool SaveSessionAtClose();

    // ---- Battles, turn notices, victory and defeat.
    // Starts a battle with the driver its sides call for: automatic when no human takes part or quick
    // combat is on (with the result shown only for a human), else interactive. Nothing when the attacker's
    // player is not in the game or no drivers are installed. Callers touch nothing of the driver after it.
    void StartBattle(const BattleSides& sides);
    // The driver's end: the driver is taken away, and freed once its own call has returned.
    void EndBattle();
    BattleController* BattleDriver() const { return m_battleDriver.get(); }
    void ShowTurnNotice(Player& player, bool underAttack) override;
    void ShowVanquished(int32_t colour) override;
    void OnDefeat(bool endGame) override;
    void OnVictory() override;

    // ---- Adventure-map feedback (what the World, heroes, players and castles tell the Game).
    void OnHeroStep(Hero& hero, const PathStep& step) override;
    void StopHeroFeedback(Hero& hero) override;
    void UpdateAmbientAt(Hero& hero) override;
    void CenterOnHero(Hero& hero) override;
    void ShowTeleport(Hero& hero, MapPoint from, MapPoint to) override;
    void ShowMeeting(Hero& hero, Hero& other) override;
    void PlayMapAnimation(uint32_t sprite, MapPoint cell) override;
    void ShowFloatingText(const String& text, int32_t x, int32_t y) override;
    void ShowMapMessage(const String& text) override;
    void PlaySound(int32_t soundId) override;
    void OnPlayerTurn(Player& player, bool isActiveHuman) override;
    void OnHeroAdded(Player& player) override;
    void OnHeroRemoved(Player& player, const Hero& hero) override;
    void OnCastleAdded(Player& player) override;
    void OnCastleRemoved(Player& player) override;
    // A guarded site's battle goes to the installed battles; the timed events are the World's.
    void StartSiteBattle(Hero& hero, VisitableConstruction& site) override;
    void ApplyTimedEvents(Player& player) override;
    void ShowCastle(Castle& castle) override;
    void ShowCastleView() override;
    // The sound of the current hero's walk (-1 none).
    int16_t StepSoundId() const { return m_stepSoundId; }

    // ---- State.
    // -1 before Init and after the views are gone, else the index of the shown view.
    GameViewIndex CurrentView() const { return m_currentView; }
    // The view in a slot (null when absent or outside 0-6), and the current one.
    GameView* ViewAt(GameViewIndex index) const;
    GameView* CurrentGameView() const { return ViewAt(m_currentView); }
    // The adventure screen while it exists.
    AdventureScreenHooks* Adventure() const { return m_adventureScreen; }
    World& GetWorld() { return m_world; }
    // The sounds of the map around the human's hero.
    AmbientSounds& Ambient() { return m_ambient; }
    GameObjectDatabase& Database() { return m_database; }
    bool DatabaseLoaded() const { return m_databaseLoaded != 0; }

private:
    // True when the active human cannot see the cell (all of its corners unexplored or fogged).
    bool IsHiddenCell(MapPoint cell) const;
    bool OwnedByActiveHuman(const Hero& hero) const;
    // Takes a step without animation; a walk taken at once runs step by step here, not nested.
    void TakeStepNow(Hero& hero);
    void FreeFinishedDrivers();
    // In every frame, whatever it waits for: the memory a coming load or save will write for the first
    // time, then the room of the world's object grid that a month of creatures fills, is faulted in a
    // little at a time, in proportion to the frame's time, so that the frame of that load, save or month
    // does not fault it all in at once.
    void TouchAhead(int32_t elapsed);
    // What a game leaves behind when it ends or another takes its place: its walking sound and step, and
    // a battle driver that never ended (freed once no call of it runs any more).
    void DropGameLeftovers();
    // Takes the view out of its slot and parks it until the next frame.
    void Retire(GameViewIndex index);
    void FreeRetired();

    uint8_t m_endGamePending = 0;
    GameObjectDatabase m_database;
    World m_world;
    AmbientSounds m_ambient;
    std::unique_ptr<BattleController> m_battleDriver;
    uint8_t m_databaseLoaded = 0;
    int32_t m_stepSoundChannel = -1;
    int16_t m_stepSoundId = -1;
    AdventureScreenHooks* m_adventureScreen = nullptr;
    std::array<std::unique_ptr<GameView>, GameViewCount> m_views;
    GameViewIndex m_currentView = GameViewIndex::None;
    GameViewFactory* m_viewFactory = nullptr;
    // Views left by a switch, waiting for the next frame.
    std::vector<std::unique_ptr<GameView>> m_retired;
    // Calls of the Game into a view (its update, its activation) still running: a frame run from inside
    // one (a dialog's loop) must not free the view it runs in.
    int32_t m_viewCalls = 0;
    uint32_t m_worldTouchFrame = 0;  // the presented frame whose share of the world's room was touched
    BattleDrivers* m_battleDrivers = nullptr;
    HallOfFame* m_hallOfFame = nullptr;
    LoadingProgress m_loadingProgress;
    // Drivers whose battle ended, freed once no battle call is running any more.
    std::vector<std::unique_ptr<BattleController>> m_finishedDrivers;
    int32_t m_battleCalls = 0;
    // The hero whose step is to be taken at once, and whether such steps are being taken now.
    Hero* m_stepNow = nullptr;
    uint8_t m_steppingNow = 0;
};
