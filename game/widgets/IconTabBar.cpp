#include "game/widgets/IconTabBar.h"

#include "game/media/DrawingRoutines.h"
#include "vuvoz/gfx/Shade.h"

IconTabBar::IconTabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t count, int32_t id)
    : TabBar(owner, listener, rect, count, id, ViewVisibleEnabled)
{ }

void IconTabBar::DrawCell(int32_t index, uint32_t state, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    // A cell without an icon (the owner added fewer) shows the face alone: no bank 15 is ever loaded.
    const size_t cell = static_cast<size_t>(index);
    DrawIconButton(*surface, rect, state, cell < m_icons.size() ? m_icons[cell] : MakeSpriteId(15, 0xFFFF));
    if (!IsEnabled())
        DarkenRect75(*surface, rect);
}
