#pragma once

// HeroScreenPage: the base of the hero screen's three pages (skills and army, equipment, spell book), each
// a hidden view of 263 x 197 right of the primary skills. The screen stores the hero in the page and then
// calls SetHero, where each page rebinds its widgets.

#include "game/screens/ScreenPage.h"

class Hero;

class HeroScreenPage : public ScreenPage {
public:
    static constexpr Rect PageRect{57, 22, 263, 197};

    explicit HeroScreenPage(ViewDispatcher* owner) : ScreenPage(owner, PageRect) { }

    // The hero was stored (StoreHero); the page rebinds what it shows.
    virtual void SetHero() { }

    void StoreHero(Hero* hero) { m_hero = hero; }
    Hero* GetHero() const { return m_hero; }

private:
    Hero* m_hero = nullptr;
};

// The hero owner's colour id for the frames of the dialogs a page opens (-1 without an owner).
int32_t FrameColourOf(const Hero* hero);
