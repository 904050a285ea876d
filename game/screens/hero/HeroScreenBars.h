#pragma once

// The fixed parts of the hero screen around its pages: the top bar with the hero's class, name and level
// between the previous and next hero buttons, the left column with the portrait and the four primary
// skills (a tap explains the skill), and the bottom toolbar with the hero list, the page selector, the
// dismissal and the exit. Each only points at the hero the screen gives it.

#include "game/media/UiTextIds.h"
#include "game/screens/ScreenToolbar.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

class GlyphButton;
class Hero;
class HeroButton;
class IconButton;
class IconTabBar;

class HeroNavBar : public View {
public:
    static constexpr int32_t PrevHeroId = 201;
    static constexpr int32_t NextHeroId = 202;

    HeroNavBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    // The band between the two buttons where the heading is centred (screen coordinates).
    Rect InnerRect() const;
    void Draw() override;

private:
    Hero* m_hero = nullptr;
};

// One primary skill (0 attack, 1 defence, 2 spell power, 3 knowledge): its icon and its value; a tap
// explains the skill in the hero owner's colours.
class PrimarySkillButton : public Button, public CommandListener {
public:
    PrimarySkillButton(ViewDispatcher* owner, const Rect& rect, int32_t skill);

    void SetHero(Hero* hero);
    int32_t Skill() const { return m_skill; }
    // The box the value is written in (screen coordinates).
    Rect ValueBox() const;
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    int32_t m_skill;
    Hero* m_hero = nullptr;
};

class PrimarySkillBar : public View {
public:
    static constexpr int32_t ButtonIds = 500;  // + skill

    PrimarySkillBar(ViewDispatcher* owner, const Rect& rect);

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    PrimarySkillButton* SkillButton(int32_t skill) const { return m_buttons[skill]; }
    void Draw() override;

private:
    Hero* m_hero = nullptr;
    PrimarySkillButton* m_buttons[4] = {};  // children
};

class HeroScreenToolbar : public ScreenToolbar {
public:
    static constexpr int32_t HeroListId = 150;
    static constexpr int32_t PageSelectorId = 103;
    static constexpr int32_t DismissId = 104;
    static constexpr int32_t ExitId = 65842;

    HeroScreenToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    // Restricted: opened from somewhere else than the adventure map, where no hero may be dismissed.
    // Otherwise the dismissal is enabled when the hero's owner keeps a castle or another hero.
    void SetHero(Hero* hero, bool restricted);
    Hero* GetHero() const { return m_hero; }
    IconTabBar* PageSelector() const { return m_pages; }
    IconButton* DismissButton() const { return m_dismiss; }
    HeroButton* ListButton() const { return m_heroButton; }

private:
    Hero* m_hero = nullptr;
    HeroButton* m_heroButton = nullptr;  // children
    IconTabBar* m_pages = nullptr;
    IconButton* m_dismiss = nullptr;
};
