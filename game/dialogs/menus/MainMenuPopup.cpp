/*
 * Draws the adventure menu's rows and passes a chosen row to whichever command object is
 * registered. The selection callback is static and has no popup to work with, so it reaches the
 * commands through the file's one shared pointer.
 */
#include "game/dialogs/menus/MainMenuPopup.h"

#include "game/dialogs/menus/AdventureMenuCommands.h"
#include "game/dialogs/menus/MainMenuRows.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"

namespace {

constexpr int32_t IconColumn = 18;
constexpr TextStyle RowTextStyle{1, 0xDEFB, 0, TextDecoration::DropShadow};

AdventureMenuCommands* g_commands = nullptr;

}  // namespace

// The pointer is not owned: the object must stay alive while registered, and passing null makes
// later choices do nothing.
void SetAdventureMenuCommands(AdventureMenuCommands* commands)
{
    g_commands = commands;
}

AdventureMenuCommands* GetAdventureMenuCommands()
{
    return g_commands;
}

MainMenuPopup::MainMenuPopup(ViewDispatcher* owner)
    : PopupList(owner, &MainMenuPopup::OnSelect, static_cast<int32_t>(MainMenuRows.size()), VisibleRows, -1, RowSize)
{ }

void MainMenuPopup::OnSelect(int32_t row)
{
    // The row number is cast straight to the command, so MainMenuRows and AdventureMenuCommand
    // have to keep the same order.
    if (row >= 0 && row < static_cast<int32_t>(MainMenuRows.size()) && g_commands != nullptr)
        g_commands->Run(static_cast<AdventureMenuCommand>(row));
}

void MainMenuPopup::DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t)
{
    if (row < 0 || row >= static_cast<int32_t>(MainMenuRows.size()))
        return;
    Rect r = rowRect;
    TheSpriteManager.TileRect(UiSprite::Selection, surface, r);
    DrawBevel(surface, r, 0);
    // Shrunk after the bevel is drawn, so that the icon and text stay inside its edge.
    r.Deflate(1);
    DrawSpriteCentered(surface, MainMenuRows[static_cast<size_t>(row)].icon, Rect{r.x, r.y, IconColumn, r.h}, 63,
                       Point{});
    const Rect textRect{r.x + IconColumn, r.y, r.w - IconColumn, r.h};
    TheTextComposer.Draw(RowTextStyle, surface, textRect.Origin(),
                         UiTextString(MainMenuRows[static_cast<size_t>(row)].textId), textRect, AlignLeft, Point{});
}
