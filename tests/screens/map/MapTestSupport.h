#pragma once
// What the map's screen tests share: the feedback that hands the walk's steps to the adventure screen.

#include "game/model/heroes/Hero.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "tests/support/VisitTestSupport.h"

// Hands every announced step of the human's hero to the screen, as the Game does when it can see it.
class ScreenFeedback : public FakeFeedback {
public:
    AdventureScreen* screen = nullptr;
    int animated = 0;
    void OnHeroStep(Hero& hero, const PathStep& step) override
    {
        FakeFeedback::OnHeroStep(hero, step);
        if (screen != nullptr && screen->AnimateHeroStep(hero))
            ++animated;
        else
            hero.Step();
    }
};
