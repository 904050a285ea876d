/*
 * Keeps the bound castle's pointer and requests a redraw when set.
 */
#include "game/screens/CastleScreen.h"

CastleScreen::CastleScreen(ViewDispatcher* owner) : GameView(owner, GameViewAdventure, false) {}

void CastleScreen::SetCastle(Castle* castle)
{
    m_castle = castle;
    Invalidate();
}
