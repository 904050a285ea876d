#pragma once
// HeroInfoDialog: the battle screen's view of a hero: portrait, class, level, primary skills, morale,
// luck and mana, with "Surrender" (2) and "Retreat" (3), each enabled by a flag, and "Close" (1).

#include "vuvoz/ui/FramedDialog.h"

class Hero;

class HeroInfoDialog : public FramedDialog {
public:
    static constexpr uint32_t SurrenderEnabled = 1;
    static constexpr uint32_t RetreatEnabled = 2;
    static constexpr int32_t SurrenderId = 2;
    static constexpr int32_t RetreatId = 3;
    static constexpr int32_t CloseId = 1;

    HeroInfoDialog(ViewDispatcher* owner, const Hero& hero, uint32_t buttonFlags);

    Size GetContentSize() override { return Size{180, 104}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    const Hero& m_hero;
    uint32_t m_buttonFlags;
};
