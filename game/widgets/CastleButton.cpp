/*
 * Shows one castle or a placeholder by filling in the drawing hook of the picture button, which
 * adds the bevel and the disabled shade around it.
 */
#include "game/widgets/CastleButton.h"

#include "game/media/SpriteManager.h"
#include "game/model/castles/Castle.h"

CastleButton::CastleButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : PictureButton(owner, listener, rect, id)
{ }

void CastleButton::SetCastle(Castle* castle)
{
    // The pointer is stored before Show, whose redraw request must find the new castle.
    m_castle = castle;
    Show(castle != nullptr);
}

void CastleButton::DrawPicture(Surface& surface, const Rect& rect) const
{
    if (m_castle == nullptr) {
        TheSpriteManager.Draw(UiSprite::NoCastle, surface, rect.x, rect.y);
        return;
    }
    const SpriteId picture = UiSprite::CastleIconOf(m_castle->Race(), m_castle->Size());
    TheSpriteManager.Draw(picture, surface, rect.x, rect.y);
    // The mark is placed from the picture's corner: a button at (100, 50) gets it at (123, 61).
    if (!m_castle->CanBuildToday())
        TheSpriteManager.Draw(UiSprite::BuiltToday, surface, rect.x + 23, rect.y + 11);
}
