#include "game/screens/castle/CastlePage.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/armies/ResourceSet.h"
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

String FormatResourceSet(const ResourceSet& amounts)
{
    int32_t list[ResourceKindCount];
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        list[kind] = amounts[kind];
    return FormatResourceList(list);
}
