/*
 * Stores both heroes in one call, so a single redraw covers the pair.
 */
#include "game/screens/HeroMeetingScreen.h"

HeroMeetingScreen::HeroMeetingScreen(ViewDispatcher* owner) : GameView(owner, GameViewAdventure, false) {}

void HeroMeetingScreen::SetHeroes(Hero* hero, Hero* other)
{
    m_hero = hero;
    m_other = other;
    Invalidate();
}
