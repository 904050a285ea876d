#pragma once
// The battle screen's bottom bar: the two heroes, the tap modes (move and strike, shoot, look), wait,
// defend, the spell book, automatic combat, the combat log and the system menu. Its state word disables
// everything while the computer acts (bit 0) or events play (bit 1); otherwise waiting needs bit 6, the
// spell book bit 5, and bits 2-4 enable the three tap modes. The two bars that take its place while a
// spell's target is chosen or the computer fights for the player are a title panel with "Cancel".

#include <cstdint>

#include "vuvoz/ui/View.h"

class CommandListener;
class Hero;
class HeroButton;
class IconTabBar;
class CombatSpell;

enum BattleCommand : int32_t {
    BattleBarCancel = 1,
    BattleAttackerHero = 1025,
    BattleDefenderHero = 1026,
    BattleTapModes = 1027,
    BattleWait = 1028,
    BattleDefend = 1029,
    BattleCombatLog = 1030,
    BattleAutoCombat = 1031,
    BattleSpellBook = 1032,
    BattleSystemMenu = 1033,
};

inline constexpr uint32_t ToolbarComputerActs = 0x01;
inline constexpr uint32_t ToolbarEventsRun = 0x02;
inline constexpr uint32_t ToolbarMoveMode = 0x04;
inline constexpr uint32_t ToolbarShootMode = 0x08;
inline constexpr uint32_t ToolbarLookMode = 0x10;
inline constexpr uint32_t ToolbarSpellBook = 0x20;
inline constexpr uint32_t ToolbarWait = 0x40;

class BattleToolbar : public View {
public:
    static constexpr int32_t Height = 21;

    BattleToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void Draw() override;
    void SetState(uint32_t flags);
    void SetHeroes(Hero* attacker, Hero* defender);
    uint32_t State() const { return m_state; }
    IconTabBar* TapModes() const { return m_tapModes; }
    HeroButton* HeroButtonOf(int32_t side) const { return side == 0 ? m_attacker : m_defender; }

private:
    uint32_t m_state = 0;
    HeroButton* m_attacker = nullptr;  // children
    HeroButton* m_defender = nullptr;
    IconTabBar* m_tapModes = nullptr;
};

// The spell-target bar (the spell's name) and the automatic-combat bar ("Auto Combat").
class BattleBar : public View {
public:
    BattleBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t titleText,
              const CombatSpell* spell);

    void Draw() override;
    const CombatSpell* Spell() const { return m_spell; }
    int32_t TitleText() const { return m_titleText; }

private:
    int32_t m_titleText;
    const CombatSpell* m_spell;
};
