#include "game/screens/hero/HeroScreenPage.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/heroes/Hero.h"
#include "vuvoz/Shade.h"

HeroScreenPage::HeroScreenPage(ViewDispatcher* owner) : View(owner, PageRect, ViewKindPlain, 0, ViewEnabled) {}

void HeroScreenPage::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    TheSpriteManager.TileRect(UiSprite::Background, *surface, r);
    DarkenRect75(*surface, r);
}

int32_t FrameColourOf(const Hero* hero)
{
    return hero != nullptr ? hero->OwnerColour() : -1;
}
