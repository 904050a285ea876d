#pragma once

// The hero screen: one hero of the current player, with the class, name and level between the previous
// and next hero buttons on top, the portrait and the four primary skills on the left, one of three pages
// (skills and army, equipment, spell book) and a toolbar with the hero list, the page selector, the
// dismissal and the exit. It returns to the view it was opened from (the adventure map, the castle screen
// or the meeting screen); only when opened from the map may the hero be dismissed.
//
// The hero shown changes only through SetHero, which the Game calls whenever the current hero changes
// (the previous and next buttons, a choice in the hero list) and after a dismissal.

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"

class Hero;
class HeroEquipmentPage;
class HeroNavBar;
class HeroScreenPage;
class HeroScreenToolbar;
class HeroSkillsPage;
class HeroSpellPage;
class PrimarySkillBar;

class HeroScreen : public GameView, public HeroScreenHooks {
public:
    static constexpr int32_t PageCount = 3;
    static constexpr int32_t SkillsPageIndex = 0;
    static constexpr int32_t EquipmentPageIndex = 1;
    static constexpr int32_t SpellPageIndex = 2;
    static constexpr int32_t DismissQuestionText = 150;

    HeroScreen(ViewDispatcher* owner, GameViewIndex returnTo);

    HeroScreenHooks* HeroHooks() override { return this; }
    void SetHero(Hero& hero) override { SetHero(&hero); }
    void SetHero(Hero* hero);
    Hero* ShownHero() const { return m_hero; }

    void ShowPage(int32_t index);
    // The nearest enabled page above (below) the current one becomes selected and shown; no wrap-around.
    void NextPage();
    void PrevPage();
    int32_t CurrentPage() const { return m_page; }

    HeroScreenPage* Page(int32_t index) const;
    HeroSkillsPage* SkillsPage() const { return m_skills; }
    HeroEquipmentPage* EquipmentPage() const { return m_equipment; }
    HeroSpellPage* SpellPage() const { return m_spells; }
    PrimarySkillBar* SkillBar() const { return m_skillBar; }
    HeroNavBar* NavBar() const { return m_navBar; }
    HeroScreenToolbar* Toolbar() const { return m_toolbar; }

    // Asks for a repaint every frame.
    bool Update(int32_t elapsed) override;
    void Draw() override;
    bool OnKeyDown(int32_t key) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    void StepPage(int32_t step);
    void AskDismissal();
    void ShowHeroList();

    Hero* m_hero = nullptr;
    int32_t m_page = -1;
    HeroSkillsPage* m_skills = nullptr;  // children
    HeroEquipmentPage* m_equipment = nullptr;
    HeroSpellPage* m_spells = nullptr;
    PrimarySkillBar* m_skillBar = nullptr;
    HeroNavBar* m_navBar = nullptr;
    HeroScreenToolbar* m_toolbar = nullptr;
};
