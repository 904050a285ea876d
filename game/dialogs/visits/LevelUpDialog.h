#pragma once
// LevelUpDialog: a hero of the active human reached a new level. It names the hero and the level, shows
// the portrait and the four primary skills with the one that rose marked, and, when the level offers
// secondary skills, the one learned (confirmed with "Ok") or the two to choose from (tapped; there is no
// Ok then). The icon beside each choice explains the skill without choosing it.
//
// The caller reads ChosenSkill after DoModal: the skill taken, or -1 when nothing was offered. A dialog
// ended by a quit answers the first offer, as the model's headless default does.

#include "game/media/UiTextIds.h"
#include "game/model/heroes/LevelUpChoice.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class Hero;

class LevelUpDialog : public FramedDialog {
public:
    static constexpr int32_t FirstChoiceId = 101;
    static constexpr int32_t SecondChoiceId = 102;
    static constexpr int32_t SkillInfoId = 200;
    static constexpr int32_t GainedText = 145;  // "has gained level %d"
    static constexpr int32_t EitherText = 153;  // "Your hero may learn either secondary skill:"
    static constexpr int32_t LearnedText = 154;  // "Your hero has learned:"
    static constexpr int32_t ContentWidth = 160;

    LevelUpDialog(ViewDispatcher* owner, Hero& hero, const LevelUpChoice& choice);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    int32_t ChosenSkill() const { return m_chosenSkill; }
    int32_t FirstOffer() const { return m_skillOffer1; }
    int32_t SecondOffer() const { return m_skillOffer2; }
    // The line of the four primary skills, as drawn.
    String PrimaryLine() const;

private:
    bool TwoOffers() const { return m_skillOffer1 != -1 && m_skillOffer2 != -1; }
    // The level the hero's skill would reach: 0 when the hero lacks it.
    int32_t NextLevel(int32_t skill) const;

    Hero& m_hero;
    int32_t m_primarySkill;
    int32_t m_skillOffer1;
    int32_t m_skillOffer2;
    int32_t m_chosenSkill;
};
