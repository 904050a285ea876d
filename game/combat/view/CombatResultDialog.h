#pragma once
// CombatResultDialog: how a battle ended, told from the human side (the defender when the attacker is
// the computer's, else the attacker): a victory title or a defeat message, the winning hero's experience,
// and each side's casualties as creature cells with counts. Its frame takes the human side's colour.
// DoModal answers 0: Ok, or a pen up anywhere on it.

#include <cstdint>
#include <vector>

#include "game/combat/rules/BattleResult.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class Battle;

// One entry per creature kind, in the order the kinds first lost creatures.
class CasualtyList {
public:
    struct Entry {
        int32_t creature;
        int32_t count;
        bool operator==(const Entry&) const = default;
    };
    void Add(int32_t creature, int32_t count);
    const std::vector<Entry>& Entries() const { return m_entries; }
    size_t Size() const { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
};

// The colour of the side the result is told to.
int32_t BattleSideColour(const Battle& battle);

class CombatResultDialog : public FramedDialog {
public:
    static constexpr int32_t CellWidth = 30;
    static constexpr int32_t CellHeight = 35;

    CombatResultDialog(ViewDispatcher* owner, const Battle& battle, const BattleResult& result);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnPenUp(Point point) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const String& Title() const { return m_title; }
    const String& Message() const { return m_message; }
    const CasualtyList& AttackerCasualties() const { return m_attackerCasualties; }
    const CasualtyList& DefenderCasualties() const { return m_defenderCasualties; }

private:
    int32_t DrawCasualties(const CasualtyList& list, const Rect& line);

    CasualtyList m_attackerCasualties;
    CasualtyList m_defenderCasualties;
    String m_title;
    String m_message;
    BattleResult m_result;
};
