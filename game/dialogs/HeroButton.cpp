/*
 * Shows a hero's portrait as a button and ties its enabled state to having a hero: SetHero stores
 * the pointer, and Draw reads it on each repaint.
 */
#include "game/dialogs/HeroButton.h"

#include "game/dialogs/WidgetState.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/heroes/Hero.h"
#include "vuvoz/Shade.h"

// Created visible but not enabled, which matches having no hero yet.
HeroButton::HeroButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{
}

void HeroButton::SetHero(Hero* hero)
{
    m_hero = hero;
    SetEnabled(hero != nullptr);
    Invalidate();
}

void HeroButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    const SpriteId portrait = m_hero != nullptr ? m_hero->Template().portraitSpriteId : EmptySprite;
    TheSpriteManager.Draw(portrait, *surface, rect.x, rect.y);
    DrawBevel(*surface, rect, WidgetState(*this));
    // Darkening comes last so that it covers portrait and bevel alike.
    if (!IsEnabled())
        DarkenRect75(*surface, rect);
}
