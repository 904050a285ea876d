#pragma once

// MainMenuScreen: game view 0, the view the game starts on and returns to between games. It returns
// nowhere. It shows the title background and, from its first update as the current view, runs the menu:
// the five-button dialog and the dialogs behind its choices, in the normal frame loop, until a game is
// started or loaded, the credits roll or the program quits. While the credits roll a tap brings the menu
// back at once, and so does the end of the last line.

#include "game/model/program/GameView.h"
#include "game/screens/menu/TitleBackground.h"

struct ScenarioInfo;

class MainMenuScreen : public GameView {
public:
    explicit MainMenuScreen(ViewDispatcher* owner);

    void Draw() override;
    // Runs the menu when it is due (the first update, the credits' end or a tap on them); asks for a
    // repaint on every frame. The World never advances under it.
    bool Update(int32_t elapsed) override;
    // A tap reaches the screen only while no dialog is open, that is during the credits.
    void OnClick(Point point) override;

    // The menu loop; returns when a game was started or loaded, the credits were asked for or the
    // program quits.
    void RunMainMenu();

    const TitleBackground& Title() const { return m_title; }
    bool MenuRunning() const { return m_menuRunning; }

private:
    // Each answers true when the menu loop ends (a game runs, or the program quits).
    bool StartNewGame();
    bool LoadSavedGame();
    // Settings on a copy of the chosen record, then the load; true when the menu loop ends.
    bool SetUpAndLoad(ScenarioInfo& info, bool newGame);
    // The program quits: a dialog's loop has taken the quit message; the frame loop must end as well.
    void Quit();

    TitleBackground m_title;
    bool m_menuDue = true;
    bool m_menuRunning = false;
};
