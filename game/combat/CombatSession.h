#pragma once

// The interactive battle: the battle screen shows it, its tick plays the queued combat events as their
// time comes, and whenever they have all played and nobody has won, the next turn starts: a computer-
// controlled stack, the catapult and the turrets act through the computer's choices; a player's stack
// waits for the screen's commands. The battle ends from the tick (a side wiped out), from the turn (a
// computer side retreats) or from a command (the player retreats or surrenders), with the result shown
// and applied and the adventure map back. Nothing of the session runs after its end.

#include <cstdint>
#include <vector>

#include "game/combat/CombatController.h"

class BattleScreen;
class Castle;
class CombatChooser;

// An obstacle on the battlefield: its kind (an index into the database's obstacle kinds) and cell.
struct PlacedObstacle {
    int32_t kind = 0;
    Point cell;
};

class CombatSession : public CombatController {
public:
    CombatSession(Game* game, CombatChooser& chooser);

    // ---- What the screen calls.
    // The tick (16.16 seconds); false when the battle ended inside the call (the screen is gone).
    bool Update(int32_t elapsed);
    // Starts whatever the current turn needs; false when the battle ended inside the call.
    bool DriveTurn();
    // A command queued combat events: they play from now on.
    void BeginActions();
    // Ends the battle with these first fields of the result (a retreat, a surrender).
    void EndBattle(int32_t outcome, BattleEnding ending, Castle* castle, int32_t surrenderGold);

    BattleScreen* Screen() const { return m_screen; }
    int32_t Terrain() const { return m_terrain; }
    const std::vector<PlacedObstacle>& Obstacles() const { return m_obstacles; }
    bool EventsRunning() const { return m_eventsRunning; }
    // The acting stack's side plays through the computer (a neutral side, a computer player's).
    static bool ComputerControlled(const CombatParticipant& side);

    void AddLogLine(const String& text) override;
    void ShowFloatingText(const String& text, Point cell) override;

protected:
    void OnBegin() override;
    void OnStarted() override;
    void OnEnd() override;

private:
    void PlaceObstacles();
    // Without a screen to show it the battle is fought through the computer's choices at once.
    void RunUnattended();
    // The battle cannot go on (no entry can act before the round cap): the defender holds.
    void EndAtTheCap();

    Game* m_game;
    CombatChooser* m_chooser;
    BattleScreen* m_screen = nullptr;
    int32_t m_terrain = 0;
    std::vector<PlacedObstacle> m_obstacles;
    int64_t m_elapsed = 0;
    bool m_eventsRunning = false;
    // A turn driver that stopped at a round's end resumes in the next tick.
    bool m_resumeTurn = false;
    bool m_ending = false;
};
