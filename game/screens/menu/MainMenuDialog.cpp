/*
 * Builds the main menu as a column of buttons from one table and ends with the pressed button's
 * command, which the caller receives as the modal result.
 */
#include "game/screens/menu/MainMenuDialog.h"

#include "game/screens/menu/MenuButton.h"

namespace {

struct MenuEntry {
    MainMenuCommand command;
    int32_t captionTextId;
};

// Top to bottom.
constexpr MenuEntry MenuEntries[] = {
    {MainMenuNewGame, 297},  // "Start New Game"
    {MainMenuLoadGame, 298},  // "Load Saved Game"
    {MainMenuHallOfFame, 300},  // "Hall of Fame"
    {MainMenuCredits, 301},  // "Credits"
    {MainMenuQuit, 305},  // "Quit"
};

}  // namespace

MainMenuDialog::MainMenuDialog(ViewDispatcher* owner) : Dialog(owner)
{ }

void MainMenuDialog::OnCreate()
{
    const Rect centred = GetRect();
    MoveTo(Point{centred.x, centred.y + DropBelowCentre});
    int32_t y = 0;
    for (const MenuEntry& entry : MenuEntries) {
        // Five buttons 24 apart, the last 21 high, fill 4 * 24 + 21 = 117, the dialog's height.
        AddNewChild<MenuButton>(Owner(), this, Rect{0, y, Width, ButtonHeight}, entry.captionTextId, entry.command);
        y += ButtonPitch;
    }
}

void MainMenuDialog::OnCommand(View* sender, int32_t, int32_t)
{
    if (sender != nullptr)
        EndDialog(sender->Id());
}
