/*
 * Draws a toolbar's background band and places its exit button, both measured from the bar's own
 * width.
 */
#include "game/screens/ScreenToolbar.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/widgets/IconButton.h"
#include "vuvoz/gfx/Fill.h"

ScreenToolbar::ScreenToolbar(ViewDispatcher* owner, const Rect& rect, int32_t id, Band band)
    : View(owner, rect, ViewKindPlain, id, ViewVisibleEnabled), m_band(band)
{ }

void ScreenToolbar::AddExitButton(CommandListener* listener, int32_t exitId)
{
    AddNewChild<IconButton>(Owner(), listener, Rect{GetRect().w - 30, 1, 30, 20}, UiSprite::Exit, exitId,
                            ViewVisibleEnabled);
}

void ScreenToolbar::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // Clearing must come first, as it covers the whole bar and would wipe out the band.
    if (m_band.blackened)
        FillRect(*surface, r, 0x0000, 255);
    // Both insets come off the width: a 320 wide bar with left 100 and rightInset 31 gets a band
    // of 189.
    const Rect band{r.x + m_band.left, r.y + 1, r.w - m_band.left - m_band.rightInset, 20};
    TheSpriteManager.TileRect(UiSprite::Background, *surface, band);
    DrawBevel(*surface, band, 0);
}
