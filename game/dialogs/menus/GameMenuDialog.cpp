#include "game/dialogs/menus/GameMenuDialog.h"

#include "game/widgets/TextButton.h"

namespace {

struct GameMenuEntry {
    int32_t offset;
    int32_t captionTextId;
    GameMenuCommand command;
};

// From the client's top; the gap before "Return to Game" sets it apart.
constexpr GameMenuEntry GameMenuEntries[] = {
    {0, 299, GameMenuSave},  // "Save game"
    {24, 298, GameMenuLoad},  // "Load Saved Game"
    {48, 304, GameMenuExitToMainMenu},  // "Exit to Main Menu"
    {72, 305, GameMenuQuit},  // "Quit"
    {106, 306, GameMenuReturnToGame},  // "Return to Game"
};

constexpr int32_t ButtonHeight = 21;

}  // namespace

GameMenuDialog::GameMenuDialog(ViewDispatcher* owner, bool inBattle) : FramedDialog(owner, -1), m_inBattle(inBattle)
{ }

void GameMenuDialog::OnCreate()
{
    const Rect c = GetClientRect();
    for (const GameMenuEntry& entry : GameMenuEntries) {
        const bool enabled = entry.command != GameMenuSave || !m_inBattle;
        AddNewChild<TextButton>(Owner(), this, Rect{c.x, c.y + entry.offset, c.w, ButtonHeight}, entry.captionTextId,
                                entry.command, enabled ? ViewVisibleEnabled : ViewVisible);
    }
}

void GameMenuDialog::OnCommand(View* sender, int32_t, int32_t)
{
    if (sender != nullptr)
        EndDialog(sender->Id());
}
