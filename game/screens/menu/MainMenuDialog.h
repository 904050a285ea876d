#pragma once

// MainMenuDialog: the column of five menu buttons over the title, 150 x 117, centred on the screen and then
// moved 40 pixels down. It has no frame and draws nothing of its own; any notification of a button ends
// it with that button's id (a MainMenuCommand).

#include <cstdint>

#include "vuvoz/ui/Dialog.h"

enum MainMenuCommand : int32_t {
    MainMenuNewGame = 100,
    MainMenuLoadGame = 101,
    MainMenuHallOfFame = 102,
    MainMenuCredits = 103,
    MainMenuQuit = 104,
};

class MainMenuDialog : public Dialog {
public:
    static constexpr int32_t Width = 150;
    static constexpr int32_t Height = 117;
    static constexpr int32_t ButtonHeight = 21;
    static constexpr int32_t ButtonPitch = 24;
    static constexpr int32_t DropBelowCentre = 40;

    explicit MainMenuDialog(ViewDispatcher* owner);

    Size GetSize() override { return Size{Width, Height}; }
    void OnCreate() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
};
