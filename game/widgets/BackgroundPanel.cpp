/*
 * Tiles a rectangle of the back buffer, bevels its edge and shades the result, and draws nothing
 * when there is no buffer.
 */
#include "game/widgets/BackgroundPanel.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Shade.h"

BackgroundPanel::BackgroundPanel(ViewDispatcher* owner, const Rect& rect)
    : Control(owner, nullptr, rect, ViewKindPlain, 0, ViewVisible)
{ }

void BackgroundPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    TheSpriteManager.TileRect(UiSprite::Background, *surface, rect);
    DrawBevel(*surface, rect, 0);
    // Shading last darkens the bevel along with the tiles.
    DarkenRect75(*surface, rect);
}
