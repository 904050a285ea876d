#include "game/dialogs/GameDialogs.h"

#include "game/dialogs/PuzzleMapDialog.h"
#include "game/dialogs/WitchHutDialog.h"
#include "game/media/TextStylePreset.h"
#include "vuvoz/MessageDialog.h"

void GameDialogs::Install()
{
    Services().dialogs = this;
    Services().visitDialogs = this;
    Services().spellDialogs = this;
}

void GameDialogs::Uninstall()
{
    if (Services().dialogs == this)
        Services().dialogs = nullptr;
    if (Services().visitDialogs == this)
        Services().visitDialogs = nullptr;
    if (Services().spellDialogs == this)
        Services().spellDialogs = nullptr;
}

void GameDialogs::ShowMessage(int32_t colour, const String& title, const String& text)
{
    MessageDialog dialog(&m_dispatcher, title, text,
                         MessageDialogStyle{colour, &TextStylePreset::Title, &TextStylePreset::Body});
    dialog.DoModal();
}

void GameDialogs::ShowSpriteMessage(int32_t colour, const String& title, const String& text, uint32_t sprite)
{
    SpriteMessageDialog dialog(&m_dispatcher, title, text, sprite, colour);
    dialog.DoModal();
}

void GameDialogs::ShowPuzzle(Player& player, int newlyRevealed)
{
    PuzzleMapDialog dialog(&m_dispatcher, player, newlyRevealed);
    dialog.DoModal();
}

void GameDialogs::ShowWitchHut(int32_t skill, int32_t colour)
{
    WitchHutDialog dialog(&m_dispatcher, skill, colour);
    dialog.DoModal();
}
