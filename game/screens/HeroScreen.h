#pragma once

// The hero screen: one hero's skills, army and artifacts. It returns to the view it was opened from (the
// adventure map, the castle screen or the meeting screen).

#include "game/model/program/GameView.h"

class Hero;

class HeroScreen : public GameView {
public:
    HeroScreen(ViewDispatcher* owner, int32_t returnTo);

    // Binds the hero shown.
    void SetHero(Hero* hero);
    Hero* ShownHero() const { return m_hero; }

private:
    Hero* m_hero = nullptr;
};
