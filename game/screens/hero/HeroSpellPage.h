#pragma once

// The hero screen's third page: the hero's spell book, adventure and combat spells both.

#include "game/screens/hero/HeroScreenPage.h"
#include "vuvoz/ui/CommandListener.h"

class SpellBookPanel;

class HeroSpellPage : public HeroScreenPage, public CommandListener {
public:
    static constexpr int32_t PanelId = 100;
    static constexpr int32_t AllSpellKinds = 3;  // adventure and combat

    explicit HeroSpellPage(ViewDispatcher* owner);

    void SetHero() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    SpellBookPanel* Panel() const { return m_panel; }

private:
    SpellBookPanel* m_panel = nullptr;  // child
};
