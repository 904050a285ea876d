/*
 * Paints the shared page background at the view's absolute position, or nothing without a back
 * buffer.
 */
#include "game/screens/ScreenPage.h"

#include "game/media/DrawingRoutines.h"

ScreenPage::ScreenPage(ViewDispatcher* owner, const Rect& rect) : View(owner, rect, ViewKindPlain, 0, ViewEnabled)
{ }

void ScreenPage::Draw()
{
    if (Surface* surface = BackBuffer(); surface != nullptr)
        DrawPageBackground(*surface, AbsoluteRect());
}
