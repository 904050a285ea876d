#pragma once

// The meeting of two heroes of one player, trading armies and artifacts; it returns to the adventure
// map. Left for the hero screen it stays alive and is shown again when the hero screen returns.

#include "game/model/program/GameView.h"

class Hero;

class HeroMeetingScreen : public GameView {
public:
    explicit HeroMeetingScreen(ViewDispatcher* owner);

    // Binds the two heroes who meet.
    void SetHeroes(Hero* hero, Hero* other);
    Hero* FirstHero() const { return m_hero; }
    Hero* OtherHero() const { return m_other; }

private:
    Hero* m_hero = nullptr;
    Hero* m_other = nullptr;
};
