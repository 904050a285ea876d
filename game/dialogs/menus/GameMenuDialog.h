#pragma once

// GameMenuDialog: the "System Menu" of a running game, a column of five buttons. It only reports the button
// pressed (a GameMenuCommand, or -1 when the program quits); the caller saves, loads, ends or quits. In a
// battle "Save game" is shown disabled. It ends only through its buttons.

#include <cstdint>

#include "vuvoz/ui/FramedDialog.h"

enum GameMenuCommand : int32_t {
    GameMenuSave = 0,
    GameMenuLoad = 1,
    GameMenuExitToMainMenu = 3,
    GameMenuQuit = 4,
    GameMenuReturnToGame = 5,
};

class GameMenuDialog : public FramedDialog {
public:
    GameMenuDialog(ViewDispatcher* owner, bool inBattle);

    Size GetContentSize() override { return Size{120, 125}; }
    void OnCreate() override;
    // Any notification of a button ends the dialog with its id.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    bool InBattle() const { return m_inBattle; }

private:
    bool m_inBattle;
};
