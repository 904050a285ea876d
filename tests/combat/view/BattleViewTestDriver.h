#pragma once
// A driver for the battle screen's tests: it owns nothing but plays the fixture's battle the way the
// interactive driver does, in miniature: a command's events play out at the next tick, then the next
// turn starts and the player's turn state is handed back; it counts what the screen asked of it.

#include <optional>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/CombatSides.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/BattleViewDriver.h"

class TestBattleDriver : public BattleViewDriver {
public:
    struct Ending {
        int32_t outcome;
        BattleEnding ending;
        Castle* castle;
        int32_t gold;
    };

    TestBattleDriver(Battle& battle, CombatSides& sides) : m_battle(battle), m_sides(sides) { }
    void SetView(BattleView* view) { m_view = view; }

    Battle& GetBattle() override { return m_battle; }
    const CombatSides& Sides() const override { return m_sides; }
    bool Update(int32_t elapsed) override
    {
        (void)elapsed;
        if (m_battle.RunningEvent() == nullptr && !m_battle.EventsQueued())
            return true;
        while (m_battle.RunningEvent() != nullptr || m_battle.EventsQueued())
            m_battle.PumpEvents();
        if (m_battle.Outcome() == 0 && m_battle.NextTurn())
            Drive();
        return true;
    }
    bool DriveTurn() override
    {
        ++drives;
        Drive();
        return true;
    }
    void BeginActions() override
    {
        ++actions;
        if (m_view != nullptr)
            m_view->SetTurnState(ToolbarEventsRun, false, 0);
    }
    void EndBattle(int32_t outcome, BattleEnding ending, Castle* castle, int32_t gold) override
    {
        ended = Ending{outcome, ending, castle, gold};
    }
    bool ComputerControlled(const CombatParticipant& side) const override { return IsComputerSide(&side); }

    // The player's turn state for the acting stack, as the interactive driver gives it.
    void Drive()
    {
        if (m_view == nullptr)
            return;
        const BattleUnit* stack = m_battle.ActingStack();
        const TurnEntry* entry = m_battle.Turns().Current();
        if (stack == nullptr || entry == nullptr || ComputerControlled(entry->Participant())) {
            m_view->SetTurnState(ToolbarComputerActs, false, 0);
            return;
        }
        const bool shoots = stack->Shots() > 0 && !stack->ShotTargets().empty();
        uint32_t state = ToolbarMoveMode | ToolbarLookMode;
        if (shoots)
            state |= ToolbarShootMode;
        if (entry->GetHero() != nullptr && !entry->Participant().CastThisRound())
            state |= ToolbarSpellBook;
        if (m_battle.CurrentCanWait())
            state |= ToolbarWait;
        m_view->SetTurnState(state, true, shoots ? 1 : 0);
    }

    int drives = 0;
    int actions = 0;
    std::optional<Ending> ended;

private:
    Battle& m_battle;
    CombatSides& m_sides;
    BattleView* m_view = nullptr;
};
