/*
 * Plays a battle turn by turn: DriveTurn looks at the current turn entry and either queues an
 * action or opens the toolbar to the player, and Update plays the queued events against the
 * elapsed time, checks the outcome and moves on to the next turn. Both return false once the
 * battle has ended inside the call, after which the caller must not touch the session. Without a
 * view, RunUnattended pushes the same loop on with unlimited time up to the round cap. The endings
 * reached here go through EndBattle, which shows the result before applying it.
 */
#include "game/combat/drivers/CombatSession.h"

#include <algorithm>
#include <limits>

#include "game/combat/drivers/CombatChooser.h"
#include "game/combat/drivers/CombatResultPresenter.h"
#include "game/combat/rules/BattleRandom.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

namespace {

constexpr int MaxObstacles = 5;
// Cells drawn for one obstacle before its kind is given up: the middle of the field always has room,
// this only bounds a field that somehow has none.
constexpr int MaxObstacleDraws = 1000;

}  // namespace

CombatSession::CombatSession(Game* game, CombatChooser& chooser)
    : CombatController(game), m_game(game), m_chooser(&chooser)
{ }

bool CombatSession::ComputerControlled(const CombatParticipant& side) const
{
    return IsComputerSide(&side);
}

// ---- The controller's slots.

void CombatSession::OnBegin()
{
    if (m_game != nullptr) {
        m_game->SwitchView(GameViewIndex::Battle);
        // Null when the current view is no BattleView, and OnStarted then fights the battle
        // unattended.
        m_view = dynamic_cast<BattleView*>(m_game->CurrentGameView());
    }
    // The battlefield's ground: the highest corner kind of the defender's cell.
    m_terrain = 0;
    const World* world = Services().world;
    const MapEntity* owner = GetBattle().Defender() != nullptr ? GetBattle().Defender()->Owner() : nullptr;
    if (world != nullptr && owner != nullptr) {
        const MapPoint at = owner->Position();
        m_terrain = HighestCornerKind(world->CellAt(at.x, at.y));
    }
    if (GetBattle().GetSiege() == nullptr)
        PlaceObstacles();
    if (m_view != nullptr)
        m_view->Bind(*this, m_terrain, m_obstacles);
}

void CombatSession::PlaceObstacles()
{
    const GameObjectDatabase* database = Services().database;
    if (database == nullptr)
        return;
    std::vector<int32_t> kinds;
    // Bit t of the mask admits terrain t, so terrain 3 tests for 8. The range check keeps the
    // shift within the 16 terrains, and a terrain outside it leaves the field bare.
    for (size_t i = 0; i < database->obstacleKinds.size(); ++i)
        if (m_terrain >= 0 && m_terrain < 16 && (database->obstacleKinds[i].terrainMask & (1u << m_terrain)) != 0)
            kinds.push_back(static_cast<int32_t>(i));
    ByteGrid& grid = GetBattle().Grid();
    for (int n = 0; n < MaxObstacles && !kinds.empty(); ++n) {
        const size_t pick = static_cast<size_t>(CombatDice().Random(static_cast<int>(kinds.size())));
        const int32_t kind = kinds[pick];
        const bool wide = database->obstacleKinds[static_cast<size_t>(kind)].width == 2;
        for (int draw = 0; draw < MaxObstacleDraws; ++draw) {
            // Columns 3 to 9 and rows 1 to 9. A wide obstacle also takes x + 1 and so reaches
            // column 10 at most, which keeps the start columns 0, 1, 11 and 12 free.
            const int32_t x = 3 + CombatDice().Random(7);
            const int32_t y = 1 + CombatDice().Random(9);
            if (grid.At(x, y) == CellBlocked || (wide && grid.At(x + 1, y) == CellBlocked))
                continue;
            m_obstacles.push_back({kind, {x, y}});
            grid.At(x, y) = CellBlocked;
            if (wide)
                grid.At(x + 1, y) = CellBlocked;
            break;
        }
        // The kind goes whether or not it found room, so a field shows no kind twice and has fewer
        // than five obstacles when fewer kinds suit the terrain.
        kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void CombatSession::OnStarted()
{
    if (m_view == nullptr) {
        RunUnattended();
        return;
    }
    m_view->OnStarted();
    DriveTurn();
}

void CombatSession::OnEnd()
{
    // Back to the adventure map; the view goes with the switch.
    if (m_game != nullptr)
        m_game->ReturnToView(GameViewIndex::Battle);
    // Finish runs after this; a text it produces finds no view and is dropped instead of reaching
    // one that went with the switch.
    m_view = nullptr;
}

void CombatSession::AddLogLine(const String& text)
{
    if (m_view != nullptr)
        m_view->AddLogLine(text);
}

void CombatSession::ShowFloatingText(const String& text, Point cell)
{
    if (m_view != nullptr)
        m_view->ShowFloatingText(text, cell);
}

// ---- Turns.

bool CombatSession::DriveTurn()
{
    Battle& battle = GetBattle();
    const int32_t round = battle.Round();
    // Stacks that wait or defend hand over at once; a whole round of them yields to the next frame.
    for (;;) {
        TurnEntry* entry = battle.Turns().Current();
        if (entry == nullptr) {
            // The rounds gave up: from the round cap on, nobody can act in the one begun (after a wait or
            // a defence that ended the last).
            EndAtTheCap();
            return false;
        }
        if (QueryAs<::CatapultTurn>(entry) != nullptr) {
            const Siege* siege = battle.GetSiege();
            const int target = siege != nullptr ? siege->PickCatapultTarget(-1, 100) : -1;
            if (target >= 0) {
                battle.CatapultTurn(target);
                BeginActions();
                return true;
            }
            // Nothing left standing to aim at: the catapult's turn passes.
            if (!battle.NextTurn()) {
                EndAtTheCap();
                return false;
            }
            continue;
        }
        if (QueryAs<::TurretTurn>(entry) != nullptr) {
            BattleUnit* target = m_chooser->ChooseSiegeTarget(battle);
            if (target != nullptr) {
                battle.TurretTurn(*target);
                BeginActions();
                return true;
            }
            if (!battle.NextTurn()) {
                EndAtTheCap();
                return false;
            }
            continue;
        }
        auto* unit = QueryAs<UnitTurn>(entry);
        if (unit == nullptr)
            return true;
        BattleUnit& stack = unit->Stack();
        if (stack.GetMoraleResult() == MoraleResult::Frozen) {
            battle.SkipLowMorale();
            BeginActions();
            return true;
        }
        const CombatParticipant& side = unit->Participant();
        const bool computer = ComputerControlled(side);
        // A player's stack is played by the chooser too while auto combat is open or when there is
        // no view, but only a computer side is asked about retreating, so the chooser cannot make
        // a player's hero leave.
        if (computer || m_view == nullptr || m_view->AutoCombatOpen()) {
            if (m_view != nullptr)
                m_view->SetTurnState(ToolbarComputerActs, false, 0);
            const bool cast = m_chooser->ChooseSpell(battle);
            if (computer) {
                BattleResult leaving;
                if (!m_chooser->CheckRetreat(battle, leaving)) {
                    EndBattle(leaving.outcome, leaving.ending, leaving.castle, 0);
                    return false;
                }
            }
            if (cast || m_chooser->ChooseAction(battle)) {
                BeginActions();
                return true;
            }
            // The stack waited or defended: the next entry is current.
            if (battle.Round() != round) {
                // Nothing was queued, so Update would idle on the empty queue; the flag makes its
                // next call drive the turn first.
                m_resumeTurn = true;
                return true;
            }
            continue;
        }
        uint32_t state = ToolbarMoveMode | ToolbarLookMode;
        // Shots alone are not enough: a stack with 10 shots and no target in its list gets no
        // shoot mode, and a tap moves and strikes instead.
        const bool canShoot = stack.Shots() > 0 && !stack.ShotTargets().empty();
        if (canShoot)
            state |= ToolbarShootMode;
        // One spell a side each round: NewRound clears the mark that closes the book.
        if (side.GetHero() != nullptr && !side.CastThisRound())
            state |= ToolbarSpellBook;
        if (battle.CurrentCanWait())
            state |= ToolbarWait;
        // No event is queued for a player's turn, so Update returns at once each frame until a
        // command queues one and calls BeginActions.
        m_view->SetTurnState(state, true, canShoot ? TapShoot : TapMoveAndStrike);
        return true;
    }
}

void CombatSession::BeginActions()
{
    // Time left over from earlier events must not count towards the first event of the new action.
    m_elapsed = 0;
    m_eventsRunning = true;
    if (m_view != nullptr) {
        m_view->SetTurnState(ToolbarEventsRun, false, 0);
        m_view->Redraw();
    }
}

bool CombatSession::Update(int32_t elapsed)
{
    // The result dialog runs frames of its own while the battle ends: nothing more happens here.
    if (m_ending)
        return true;
    Battle& battle = GetBattle();
    if (m_resumeTurn) {
        m_resumeTurn = false;
        if (!DriveTurn())
            return false;
    }
    if (!battle.EventsQueued())
        return true;
    // The sum is 64 bits wide, so the largest 32-bit step that RunUnattended passes cannot
    // overflow it; a negative step counts as none.
    m_elapsed += std::max(elapsed, 0);
    for (;;) {
        if (battle.RunningEvent() == nullptr && battle.EventsQueued())
            battle.PumpEvents();
        // One call may finish several events, and the surplus carries over: with 100 elapsed,
        // events of 60 and 30 both finish and 10 counts towards a third. PumpEvents starts the
        // next event as it finishes one, so the condition reads a new duration each time.
        while (battle.RunningEvent() != nullptr && m_elapsed >= battle.RunningEvent()->Duration()) {
            std::unique_ptr<CombatEvent> finished = battle.PumpEvents();
            if (m_view != nullptr)
                m_view->Redraw();
            if (finished)
                m_elapsed -= finished->Duration();
        }
        if (battle.EventsQueued())
            return true;
        m_eventsRunning = false;
        // Looked at only once the queue is empty, which comes quickly after a side is wiped out
        // because PumpEvents then drops the remaining events.
        if (const int32_t outcome = battle.Outcome(); outcome != 0) {
            EndBattle(outcome, BattleEnding::FoughtOut, nullptr, 0);
            return false;
        }
        if (!battle.NextTurn() || PastTheCap()) {
            EndAtTheCap();
            return false;
        }
        if (!DriveTurn())
            return false;
        if (m_view != nullptr)
            m_view->Redraw();
        // Otherwise the loop goes round again, so that the new turn's first event starts in this
        // call instead of a frame later. BeginActions has set the time to zero, so an event with a
        // positive duration does not finish yet.
        if (!battle.EventsQueued())
            return true;
    }
}

void CombatSession::RunUnattended()
{
    m_unattended = true;
    if (!DriveTurn())
        return;
    // Every event plays at once; the session ends itself from inside Update.
    while (Update(std::numeric_limits<int32_t>::max())) {
        // An empty queue alone does not mean the battle is stuck: with m_resumeTurn set, the turn
        // driver merely stopped at a round's end and the next Update carries on.
        if ((!GetBattle().EventsQueued() && !m_resumeTurn) || PastTheCap()) {
            // Nobody can act any more, and nobody waits for a player, or nobody won in time: the
            // defender holds.
            EndAtTheCap();
            return;
        }
    }
}

bool CombatSession::PastTheCap() const
{
    // Qualified because the non-const GetBattle declared in this class hides the base's const one.
    return m_unattended && CombatController::GetBattle().Round() >= BattleRoundCap;
}

void CombatSession::EndAtTheCap()
{
    EndBattle(DefenderWon, BattleEnding::FoughtOut, nullptr, 0);
}

void CombatSession::EndBattle(int32_t outcome, BattleEnding ending, Castle* castle, int32_t surrenderGold)
{
    if (m_ending)
        return;
    // Set before the dialog opens, since the frames it runs call Update again; without the guard a
    // second ending could apply the result twice.
    m_ending = true;
    BattleResult result;
    result.outcome = outcome;
    result.ending = ending;
    result.castle = castle;
    result.surrenderGold = surrenderGold;
    Battle& battle = GetBattle();
    battle.ComputeResult(result);
    ShowCombatResult(battle, result);
    // The last thing the session does.
    End(result);
}
