/*
 * Draws a castle's picture as a button, or an empty slot when it has none. The button starts
 * visible but not enabled, and SetCastle ties its enabled state to having a castle.
 */
#include "game/dialogs/CastleButton.h"

#include "game/dialogs/WidgetState.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/castles/Castle.h"
#include "vuvoz/Shade.h"

CastleButton::CastleButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{
}

void CastleButton::SetCastle(Castle* castle)
{
    m_castle = castle;
    SetEnabled(castle != nullptr);
    Invalidate();
}

void CastleButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    if (m_castle != nullptr) {
        // Pictures lie in groups of seven per size, ordered by race: race 2 at size 1 is picture
        // 9.
        const SpriteId picture = CastleSprite + static_cast<uint32_t>(m_castle->Race() + 7 * m_castle->Size());
        TheSpriteManager.Draw(picture, *surface, rect.x, rect.y);
        if (!m_castle->CanBuildToday())
            TheSpriteManager.Draw(BuiltTodaySprite, *surface, rect.x + 23, rect.y + 11);
    } else {
        TheSpriteManager.Draw(EmptySprite, *surface, rect.x, rect.y);
    }
    DrawBevel(*surface, rect, WidgetState(*this));
    // Comes last so that the shade covers the picture and the bevel alike.
    if (!IsEnabled())
        DarkenRect75(*surface, rect);
}
