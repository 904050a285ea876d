/*
 * Tiles the background over the page and then darkens the same rectangle; in the reverse order the
 * tiles would hide the darkening.
 */
#include "game/screens/CastlePage.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/Shade.h"

CastlePage::CastlePage(ViewDispatcher* owner) : View(owner, PageRect, ViewKindPlain, 0, ViewEnabled)
{ }

void CastlePage::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    TheSpriteManager.TileRect(UiSprite::Background, *surface, rect);
    DarkenRect75(*surface, rect);
}
