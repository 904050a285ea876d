#pragma once

// The interactive battle: the battle view shows it, its tick plays the queued combat events as their
// time comes, and whenever they have all played and nobody has won, the next turn starts: a computer-
// controlled stack, the catapult and the turrets act through the computer's choices; a player's stack
// waits for the view's commands. The battle ends from the tick (a side wiped out), from the turn (a
// computer side retreats) or from a command (the player retreats or surrenders), with the result shown
// and applied and the adventure map back. Nothing of the session runs after its end.

#include <cstdint>
#include <vector>

#include "game/combat/drivers/CombatController.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/BattleViewDriver.h"

class Castle;
class CombatChooser;

class CombatSession : public CombatController, public BattleViewDriver {
public:
    CombatSession(Game* game, CombatChooser& chooser);

    // ---- BattleViewDriver: what the battle view calls.
    Battle& GetBattle() override { return CombatController::GetBattle(); }
    const CombatSides& Sides() const override { return CombatController::Sides(); }
    // The tick (16.16 seconds); false when the battle ended inside the call (the view is gone).
    bool Update(int32_t elapsed) override;
    // Starts whatever the current turn needs; false when the battle ended inside the call.
    bool DriveTurn() override;
    // A command queued combat events: they play from now on.
    void BeginActions() override;
    // Ends the battle with these first fields of the result (a retreat, a surrender).
    void EndBattle(int32_t outcome, BattleEnding ending, Castle* castle, int32_t surrenderGold) override;
    // A neutral side or a computer player's plays through the computer.
    bool ComputerControlled(const CombatParticipant& side) const override;

    // Without a Game (a host of its own that shows the view, as tests do): the view the battle uses.
    void UseView(BattleView* view) { m_view = view; }
    BattleView* View() const { return m_view; }
    int32_t Terrain() const { return m_terrain; }
    const std::vector<BattleViewObstacle>& Obstacles() const { return m_obstacles; }
    bool EventsRunning() const { return m_eventsRunning; }

    void AddLogLine(const String& text) override;
    void ShowFloatingText(const String& text, Point cell) override;

protected:
    void OnBegin() override;
    void OnStarted() override;
    void OnEnd() override;

private:
    void PlaceObstacles();
    // Without a view to show it the battle is fought through the computer's choices at once.
    void RunUnattended();
    // A battle fought with nobody watching has reached the round cap undecided.
    bool PastTheCap() const;
    // The battle cannot go on (no stack can act in a round from the round cap on) or, unattended, has
    // reached the cap: the defender holds.
    void EndAtTheCap();

    Game* m_game;
    CombatChooser* m_chooser;
    BattleView* m_view = nullptr;
    int32_t m_terrain = 0;
    std::vector<BattleViewObstacle> m_obstacles;
    int64_t m_elapsed = 0;
    bool m_eventsRunning = false;
    // A turn driver that stopped at a round's end resumes in the next tick.
    bool m_resumeTurn = false;
    bool m_ending = false;
    // Fought through the computer's choices with no view: it ends at the round cap like an automatic
    // battle.
    bool m_unattended = false;
};
