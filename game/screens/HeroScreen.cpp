/*
 * Stores the hero's pointer; the constructor's caller picks the return view.
 */
#include "game/screens/HeroScreen.h"

HeroScreen::HeroScreen(ViewDispatcher* owner, int32_t returnTo) : GameView(owner, returnTo, false) {}

void HeroScreen::SetHero(Hero* hero)
{
    m_hero = hero;
    Invalidate();
}
