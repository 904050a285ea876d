#pragma once
// CreatureInfoDialog: one stack's creature: its plural name, portrait and eight fighting values, each as
// the creature's own value and, in brackets, the value with the commanding hero's bonuses; a row of
// ability icons (when the creature has any) that opens the abilities dialog; "Ok", and "Dismiss" when the
// stack may be dismissed, which empties the slot after a Yes to the question (No, or a quit, keeps the
// dialog open and the slot as it was).

#include <array>
#include <vector>

#include "game/media/UiSprite.h"
#include "game/model/heroes/HeroStat.h"
#include "game/widgets/WidgetDialogs.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/FramedDialog.h"

struct CreatureStack;

class CreatureInfoDialog : public FramedDialog {
public:
    static constexpr int32_t AbilityRowId = 500;
    static constexpr int32_t DismissId = 100;

    CreatureInfoDialog(ViewDispatcher* owner, int32_t frameColour, CreatureStack& stack, const CreatureStats& stats,
                       bool dismissAllowed, int32_t moraleModifier);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // The eight value texts in line order (attack, defence, shots, damage, health, speed, morale, luck).
    std::array<String, 8> ValueTexts() const;

private:
    bool HasAbilities() const;

    int32_t m_moraleModifier;
    CreatureStack& m_stack;
    CreatureStats m_stats;
    bool m_dismissAllowed;
};

// The creature's ability icons in a row; any tap on it opens the abilities dialog.
class CreatureAbilityIcons : public Button {
public:
    static constexpr int32_t IconPitch = 15;

    CreatureAbilityIcons(ViewDispatcher* owner, const Rect& rect, int32_t creature, int32_t id);

    void Draw() override;
    const std::vector<uint16_t>& Abilities() const { return m_abilities; }

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(CreatureAbilityIcons& icons) : m_icons(icons) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        CreatureAbilityIcons& m_icons;
    };

    InnerListener m_inner{*this};
    int32_t m_creature;
    std::vector<uint16_t> m_abilities;
};

// Each ability of a creature with its icon and description.
class CreatureAbilitiesDialog : public FramedDialog {
public:
    static constexpr int32_t DescriptionWidth = 120;
    static constexpr int32_t AbilityTexts = 1196;  // + ability bit

    CreatureAbilitiesDialog(ViewDispatcher* owner, int32_t creature);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    int32_t m_creature;
    std::vector<uint16_t> m_abilities;
};

// The ability bits set in the creature's flags, ascending.
std::vector<uint16_t> CreatureAbilityBits(int32_t creature);
