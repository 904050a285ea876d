#pragma once

// The meeting of two heroes of one player, one above the other, each with its portrait, its backpack and
// its army. Stacks are dragged between the two armies and artifacts between the two backpacks (one cell
// group holds both); the two halves' split toggles always show the same state. A tap on a portrait opens
// that hero's hero screen, which returns here; the exit returns to the adventure map. Left for the hero
// screen the meeting stays alive and is shown again when the hero screen returns.

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"
#include "game/screens/ScreenToolbar.h"
#include "game/widgets/ArtifactCell.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

class ArmyStrip;
class Hero;
class ToggleButton;

class MeetingPortraitButton : public Button {
public:
    MeetingPortraitButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    // Enabled exactly while it shows a hero.
    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    void Draw() override;

private:
    Hero* m_hero = nullptr;
};

class MeetingHalfPanel : public View, public CommandListener {
public:
    static constexpr int32_t PortraitId = 201;
    static constexpr int32_t BackpackId = 120;
    static constexpr int32_t SplitToggleId = 140;
    static constexpr int32_t ArmyStripId = 110;

    MeetingHalfPanel(ViewDispatcher* owner, ArtifactCellGroup* group, const Rect& rect);

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    void SetPartner(MeetingHalfPanel* partner) { m_partner = partner; }

    ArmyStrip* Strip() const { return m_strip; }
    ToggleButton* SplitToggle() const { return m_splitToggle; }
    ArtifactList* Backpack() const { return m_backpack; }
    MeetingPortraitButton* Portrait() const { return m_portrait; }

    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    void OpenHeroScreen();

    Hero* m_hero = nullptr;
    MeetingHalfPanel* m_partner = nullptr;
    MeetingPortraitButton* m_portrait = nullptr;  // children
    ArtifactList* m_backpack = nullptr;
    ToggleButton* m_splitToggle = nullptr;
    ArmyStrip* m_strip = nullptr;
};

class MeetingBottomBar : public ScreenToolbar {
public:
    static constexpr int32_t ExitId = 101;

    MeetingBottomBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);
};

class HeroMeetingScreen : public GameView, public HeroMeetingHooks {
public:
    explicit HeroMeetingScreen(ViewDispatcher* owner);

    HeroMeetingHooks* MeetingHooks() override { return this; }
    void SetHeroes(Hero& hero, Hero& other) override { SetHeroes(&hero, &other); }
    // The upper half shows the first hero, the lower half the other.
    void SetHeroes(Hero* hero, Hero* other);
    Hero* FirstHero() const;
    Hero* OtherHero() const;
    MeetingHalfPanel* Upper() const { return m_upper; }
    MeetingHalfPanel* Lower() const { return m_lower; }

    // Asks for a repaint every frame.
    bool Update(int32_t elapsed) override;
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    // Destroyed before the children (the view's base frees them), so the cells find no group to leave.
    ArtifactCellGroup m_group;
    MeetingHalfPanel* m_upper = nullptr;  // children
    MeetingHalfPanel* m_lower = nullptr;
    MeetingBottomBar* m_bar = nullptr;
};
