/*
 * Shows a hero's portrait or a placeholder through the drawing hook of the picture button.
 */
#include "game/widgets/HeroButton.h"

#include "game/media/SpriteManager.h"
#include "game/model/heroes/Hero.h"

HeroButton::HeroButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : PictureButton(owner, listener, rect, id)
{ }

void HeroButton::SetHero(Hero* hero)
{
    // Set before Show, so that the redraw it requests finds the new hero.
    m_hero = hero;
    Show(hero != nullptr);
}

void HeroButton::DrawPicture(Surface& surface, const Rect& rect) const
{
    const SpriteId portrait = m_hero != nullptr ? m_hero->Template().portraitSpriteId : UiSprite::NoHero;
    TheSpriteManager.Draw(portrait, surface, rect.x, rect.y);
}
