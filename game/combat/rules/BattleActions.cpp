// The actions of a turn: the acting stack moves, strikes, shoots, waits or defends; a frozen stack
// skips its turn; the catapult and the turrets take theirs. Each action queues events and starts the
// pump; waiting and (outside the moat) defending change the turn order at once instead.

#include "game/combat/rules/Battle.h"

#include <algorithm>

#include "game/combat/rules/CombatParticipant.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"

namespace {

std::unique_ptr<CombatEvent> StepEvent(BattleUnit& stack, const BattleStep& step)
{
    if (step.kind == BattleStep::Kind::TurnAround)
        return std::make_unique<TurnAroundEvent>(stack);
    return std::make_unique<MoveEvent>(stack, step.cell);
}

// Integer division drops the remainder, so points put through it lie on a grid four times coarser
// than the screen's. Points are comparable only when all of them have been scaled this way.
Point Div4(Point p)
{
    return {p.x / 4, p.y / 4};
}

}  // namespace

// Puts the steps at the end of the queue or ahead of all that is queued. At the front they go in
// last step first, because each insertion lands before the previous one: A, B, C are inserted as
// C, B, A and run as A, B, C.
void Battle::QueueSteps(BattleUnit& stack, const std::vector<BattleStep>& steps, bool front)
{
    if (!front) {
        for (const BattleStep& step : steps)
            Append(StepEvent(stack, step));
        return;
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        InsertFront(StepEvent(stack, *it));
}

// The facing the stack will have once the queue has run. Each queued turn flips it between 0 and
// 1, so two turns cancel out.
int32_t Battle::ProjectedFacing(const BattleUnit& stack) const
{
    int32_t facing = stack.Facing();
    for (const auto& event : m_events)
        if (const auto* turn = QueryAs<TurnAroundEvent>(event.get()); turn != nullptr && &turn->Stack() == &stack)
            facing = 1 - facing;
    return facing;
}

// Replays the stack's queued moves and turns without running them, to tell where its head will
// stand and which way it will face.
void Battle::ProjectedPosition(const BattleUnit& stack, Point& cell, int32_t& facing) const
{
    cell = stack.cell;
    facing = stack.Facing();
    for (const auto& event : m_events) {
        if (const auto* turn = QueryAs<TurnAroundEvent>(event.get()); turn != nullptr && &turn->Stack() == &stack) {
            // When a two-cell stack turns, its head goes to the cell its tail held. The offset
            // must therefore be taken with the old facing, before the flip below.
            if (stack.Size() == 2)
                cell.x += TailOffset(facing);
            facing = 1 - facing;
        } else if (const auto* move = QueryAs<MoveEvent>(event.get()); move != nullptr && &move->Stack() == &stack) {
            cell = move->Destination();
        }
    }
}

// Searches the queue for the stack's moves, so it has to be called after they are queued. The
// damage goes right behind the first move whose destination is a moat cell, and the search ends
// there: with moves to dry, moat, moat it follows the second.
void Battle::QueueMoatDamage(BattleUnit& stack, bool stoodInMoat)
{
    if (!m_siege || !m_siege->HasMoat() || !m_moatSource)
        return;
    int counted = 0;
    for (const auto& event : m_events) {
        const auto* move = QueryAs<MoveEvent>(event.get());
        if (move == nullptr || &move->Stack() != &stack)
            continue;
        if (stack.CellCode(move->Destination()) == CellMoat) {
            InsertAfter(*move, std::make_unique<MoatDamageEvent>(*m_moatSource, stack));
            break;
        }
        ++counted;
    }
    // A stack that stood in the moat and has no move queued, such as one that strikes from its
    // place, takes the damage at the end of the queue.
    if (counted == 0 && stoodInMoat)
        Append(std::make_unique<MoatDamageEvent>(*m_moatSource, stack));
}

// Walkers follow the path finder's steps and end in the facing asked for. Flyers ignore that
// argument: they cross in a single move and finish facing the way they began.
void Battle::MoveActive(Point target, int32_t facing)
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return;
    ClearEvents();
    if (target == s->cell || !InBattleField(target))
        return;
    const bool stoodInMoat = s->InMoat();
    const int32_t before = s->Facing();
    if (!s->Flies()) {
        // The path already ends in the facing asked for, its last turn included; a turn after it would
        // face the stack back the wrong way (and put a two-cell stack's head on its tail cell).
        std::vector<BattleStep> steps;
        if (BattlePathFinder(*s).QueuePath(target, facing, true, steps))
            QueueSteps(*s, steps, true);
    } else {
        // A flyer turns toward a target behind it before the flight and turns back after landing.
        const int32_t g = FacingToward(s->cell, target, before);
        const bool turned = before != g;
        if (turned)
            Append(std::make_unique<TurnAroundEvent>(*s));
        Point landing = target;
        // The turn after landing swaps head and tail, so a two-cell flyer that turned lands one
        // cell off, if it can reach that cell, and the turn back brings its head onto the target.
        // With the tail normally at x - 1 and a target x of 7, it lands at 6 and ends with its
        // head on 7. Without a turn, when the tail's cell is out of reach, the landing shifts the
        // other way and the tail takes the target cell.
        if (s->Size() == 2) {
            const int32_t u = target.x + TailOffset(before);
            if (turned && s->CanReach(u, target.y))
                landing.x = u;
            else if (!turned && !s->CanReach(u, target.y))
                landing.x = target.x - TailOffset(before);
            // Neither the head nor the tail may land off the field.
            const int32_t flying = turned ? 1 - before : before;
            if (!InBattleField(landing.x, landing.y) || !InBattleField(landing.x + TailOffset(flying), landing.y))
                landing.x = target.x;
        }
        Append(std::make_unique<MoveEvent>(*s, landing));
        if (turned)
            Append(std::make_unique<TurnAroundEvent>(*s));
    }
    QueueMoatDamage(*s, stoodInMoat);
    if (s->GetMoraleResult() == MoraleResult::ActsAgain)
        Append(std::make_unique<HighMoraleEvent>(*s));
    if (EventsQueued())
        PumpEvents();
}

// Queues the whole exchange before any of it runs: the approach, the blow, the retaliation, a
// second blow for a double striker, and the turns back. Until the pump starts at the end, cells
// and facings read from the stacks are still those from before the action, which is why the
// projected ones are asked for.
void Battle::MeleeActive(Point p, int sector)
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return;
    ClearEvents();
    BattleUnit* t = StackAt(p, false);
    if (t == nullptr || t == s)
        return;
    // Brings any sector into 0 to 11, since it later indexes a table. The % operator keeps the
    // sign in C++, hence the added 12: -1 becomes 11 and 13 becomes 1.
    sector = ((sector % 12) + 12) % 12;
    const bool stoodInMoat = s->InMoat();
    Point a;
    int32_t f = 0;
    s->AttackPosition(p, sector, a, f);

    // A walker needs no path when it already covers the cell to strike from. With its head there a
    // two-cell stack queues nothing, and with its tail there one turn brings the head onto it.
    if (!s->Flies()) {
        if (s->Size() == 1 && s->cell == a) {
            if (s->Facing() != f)
                InsertFront(std::make_unique<TurnAroundEvent>(*s));
        } else if (s->Size() == 2 && s->cell == a) {
        } else if (s->Size() == 2 && s->TailCell() == a) {
            InsertFront(std::make_unique<TurnAroundEvent>(*s));
        } else {
            std::vector<BattleStep> steps;
            if (BattlePathFinder(*s).QueuePath(a, f, false, steps))
                QueueSteps(*s, steps, true);
        }
    } else if (s->Covers(a)) {
        if (s->Facing() != f)
            Append(std::make_unique<TurnAroundEvent>(*s));
    } else {
        const int32_t g = FacingToward(s->cell, p, s->Facing());
        if (s->Facing() != g)
            Append(std::make_unique<TurnAroundEvent>(*s));
        // The flyer travels in facing g and strikes in facing f. If they differ, the turn after
        // landing moves a two-cell stack's head to its tail cell, so it lands one cell off for the
        // head to end on the attack cell.
        Point landing = a;
        if (s->Size() == 2 && f != g)
            landing.x += TailOffset(f);
        Append(std::make_unique<MoveEvent>(*s, landing));
        if (f != g)
            Append(std::make_unique<TurnAroundEvent>(*s));
    }

    // Equal facings mean that one stack looks at the other's back, so the target turns to meet the
    // blow. The check after the blows finds its projected facing changed and queues the turn back.
    if (f == t->Facing())
        Append(std::make_unique<TurnAroundEvent>(*t));
    Melee(*s, *t, p, 1, sector, false);
    if (t->CanRetaliate() && !s->Has(NoRetaliation)) {
        // A blinded stack strikes back weakened, by its spell's divisor.
        const int32_t divisor = t->disabled != 0 ? std::max(1, t->retaliationFactor) : 1;
        // The answer comes from the opposite side, six sectors round: a blow in sector 2 is
        // returned in 8, one in 9 is returned in 3.
        Melee(*t, *s, a, divisor, (sector + 6) % 12, true);
    } else if (s->Has(DoubleStrike)) {
        // With no retaliation between them, a pause separates the two blows of a double striker.
        Append(std::make_unique<PauseEvent>());
    }
    if (s->Has(DoubleStrike))
        Melee(*s, *t, p, 1, sector, false);
    if (ProjectedFacing(*t) != t->Facing())
        Append(std::make_unique<TurnAroundEvent>(*t));
    if (ProjectedFacing(*s) != s->Facing())
        Append(std::make_unique<TurnAroundEvent>(*s));
    Append(std::make_unique<PauseEvent>());
    // Damage for stepping into the moat is inserted behind that step and so comes before the blow,
    // although it is queued here.
    QueueMoatDamage(*s, stoodInMoat);
    if (s->GetMoraleResult() == MoraleResult::ActsAgain)
        Append(std::make_unique<HighMoraleEvent>(*s));
    if (EventsQueued())
        PumpEvents();
}

// Luck is rolled when the blow is queued, so that its event can play ahead of the blow and the
// blow can carry the same result. The queue owns the returned event.
MeleeEvent& Battle::Melee(BattleUnit& attacker, BattleUnit& target, Point p, int32_t divisor, int sector,
                          bool retaliation)
{
    const LuckResult luck = attacker.RollLuck();
    if (luck == LuckResult::Good)
        Append(std::make_unique<GoodLuckEvent>(attacker));
    else if (luck == LuckResult::Bad)
        Append(std::make_unique<BadLuckEvent>(attacker));
    auto& blow = static_cast<MeleeEvent&>(Append(std::make_unique<MeleeEvent>(
        attacker, p, target, divisor, attacker.DistanceBonusPercent(target), retaliation, luck)));

    if (attacker.Has(AttackAllAdjacent)) {
        Point at;
        int32_t facing = 0;
        // The approach is still waiting in the queue, so the ring is laid around the cell the
        // attacker will strike from, not the one it stands on now.
        ProjectedPosition(attacker, at, facing);
        auto consider = [&](Point c) {
            if (InBattleField(c) && attacker.CellCode(c) == CellEnemy)
                if (BattleUnit* other = StackAt(c, false))
                    blow.AddTarget(*other);
        };
        if (attacker.Size() == 2)
            for (HexOffset d : TwoCellRing[at.y & 1][facing & 1])
                consider(Offset(at, d));
        else
            for (int d = 0; d < 6; ++d)
                consider(Neighbour(at, d));
    }
    // The cell behind the target depends on its row's parity and the sector. No side is checked: a
    // friendly stack there is hit too, and only the attacker itself is left out.
    if (attacker.Has(TwoHexAttack)) {
        const Point behind = Offset(p, BehindTarget[p.y & 1][static_cast<size_t>(sector)]);
        if (InBattleField(behind))
            if (BattleUnit* other = StackAt(behind, false); other != nullptr && other != &attacker)
                blow.AddTarget(*other);
    }
    return blow;
}

void Battle::ShootActive(Point p, int32_t divisor)
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return;
    BattleUnit* t = StackAt(p, false);
    if (t == nullptr || t == s || s->Shots() <= 0)
        return;
    if (s->Facing() != FacingToward(s->cell, p, s->Facing()))
        Append(std::make_unique<TurnAroundEvent>(*s));
    Shoot(*s, *t, p, divisor);
    // The count still includes the shot just queued, so the second one needs at least two: a stack
    // with one shot left fires once.
    if (s->Has(DoubleShot) && s->Shots() > 1) {
        Append(std::make_unique<PauseEvent>());
        Shoot(*s, *t, p, divisor);
    }
    if (ProjectedFacing(*s) != s->Facing())
        Append(std::make_unique<TurnAroundEvent>(*s));
    Append(std::make_unique<PauseEvent>());
    // Shooting queues no moves, so the damage can be appended without searching the queue for a
    // step into the moat.
    if (s->InMoat() && m_moatSource)
        Append(std::make_unique<MoatDamageEvent>(*m_moatSource, *s));
    if (s->GetMoraleResult() == MoraleResult::ActsAgain)
        Append(std::make_unique<HighMoraleEvent>(*s));
    if (EventsQueued())
        PumpEvents();
}

ShootEvent& Battle::Shoot(BattleUnit& shooter, BattleUnit& target, Point p, int32_t divisor)
{
    const LuckResult luck = shooter.RollLuck();
    if (luck == LuckResult::Good)
        Append(std::make_unique<GoodLuckEvent>(shooter));
    else if (luck == LuckResult::Bad)
        Append(std::make_unique<BadLuckEvent>(shooter));
    auto& shot = static_cast<ShootEvent&>(Append(std::make_unique<ShootEvent>(shooter, p, target, divisor, luck)));
    // The cloud takes in the six cells around the target cell and spares neither side, but undead
    // and lifeless neighbours are not added.
    if (shooter.Has(DeathCloud))
        for (int d = 0; d < 6; ++d) {
            const Point c = Neighbour(p, d);
            const uint8_t code = shooter.CellCode(c);
            if (!InBattleField(c) || (code != CellEnemy && code != CellFriend))
                continue;
            BattleUnit* other = StackAt(c, false);
            if (other != nullptr && !other->Has(Undead) && !other->Has(Lifeless))
                shot.AddTarget(*other);
        }
    return shot;
}

// What a shot's damage is divided by. A distance of 8 or more gives 2, and a siege element in the
// way doubles the result: 9 cells past a wall gives 4, 5 cells past it gives 2. A hero with
// ultimate power 0 cancels both penalties.
int32_t Battle::ShotDivisor(const BattleUnit& shooter, Point cell) const
{
    if (const Hero* hero = shooter.Participant().GetHero(); hero != nullptr && hero->HasUltimatePower(0))
        return 1;
    const int32_t divisor = HexDistance(shooter.cell, cell) >= 8 ? 2 : 1;
    // Only the attacker's shots are hindered by the fortifications. The first blocking element
    // settles it, so several in line do not multiply the penalty further.
    if (m_siege && shooter.side == 0) {
        const Point p = Div4(CellToScreen(shooter.cell));
        const Point q = Div4(CellToScreen(cell));
        for (int i = 0; i < SiegeElementCount; ++i) {
            const SiegeElement& element = m_siege->Element(i);
            if (element.LetsShotsThrough())
                continue;
            const Point e = Div4(CellToScreen(element.Cell()));
            if (SegmentHitsCircle(e.x, e.y, 3, p, q))
                return divisor * 2;
        }
    }
    return divisor;
}

void Battle::Wait()
{
    BattleUnit* s = ActingStack();
    if (s == nullptr || !CurrentCanWait())
        return;
    s->MarkWaited();
    if (m_log->KeepsTexts()) {
        String line = SideLogPrefix(s->Participant());
        line.AppendFormat(UiText(UiTextId::LogWait), CreatureGroupName(s->creature).Chars());
        m_log->AddLogLine(line);
    }
    // The order matters: the queue moves on first, a new round starts if no entry is left, and
    // only then is the reach worked out for whoever acts now.
    m_turns.Wait();
    EnsureTurn();
    ComputeReach();
}

// Returns true when moat damage was queued and the pump started, so the turn is still playing.
// False means that the next turn has already been set up, or that no stack was acting.
bool Battle::Defend()
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return false;
    if (m_log->KeepsTexts()) {
        String line = SideLogPrefix(s->Participant());
        // The logged figure is a quarter of the defence skill rounded up, read before the stance
        // is applied: 8 gives 2 and 9 gives 3.
        line.AppendFormat(UiText(UiTextId::LogDefend), CreatureGroupName(s->creature).Chars(),
                          (s->DefenseSkill() + 3) / 4);
        m_log->AddLogLine(line);
    }
    s->Defend();
    if (s->InMoat() && m_moatSource) {
        s->SetMoraleResult(MoraleResult::Normal);
        Append(std::make_unique<MoatDamageEvent>(*m_moatSource, *s));
        PumpEvents();
        return true;
    }
    m_turns.Build(0);
    m_turns.Next();
    EnsureTurn();
    ComputeReach();
    return false;
}

void Battle::SkipLowMorale()
{
    BattleUnit* s = ActingStack();
    if (s == nullptr)
        return;
    Append(std::make_unique<LowMoraleEvent>(*s));
    PumpEvents();
}

bool Battle::CurrentCanWait() const
{
    const TurnEntry* current = m_turns.Current();
    return current != nullptr && current->CanWait();
}

// The target is an element's index, or -1 for no chosen one; other values out of range become -1.
void Battle::CatapultTurn(int target)
{
    TurnEntry* catapult = m_turns.Current();
    // The leading :: names the turn entry type, which this method's own name would otherwise hide.
    if (catapult == nullptr || QueryAs<::CatapultTurn>(catapult) == nullptr || !m_siege || !m_siege->AnyStanding())
        return;
    const Hero* hero = catapult->GetHero();
    // Without a hero the level is 0, and the clamp keeps it within the table's rows.
    const int level = std::clamp(hero != nullptr ? hero->GetStat(StatBallistics) : 0, 0, BallisticsLevels - 1);
    const int shots = CatapultTable[static_cast<size_t>(level)].shots;
    if (target < -1 || target >= SiegeElementCount)
        target = -1;
    for (int i = 0; i < shots; ++i) {
        Append(std::make_unique<CatapultEvent>(*catapult, target));
        Append(std::make_unique<PauseEvent>());
        // Only the first shot goes at the chosen element. With two shots and target 3, the events
        // carry 3 and then -1.
        target = -1;
    }
    PumpEvents();
}

void Battle::TurretTurn(BattleUnit& target)
{
    TurnEntry* turret = m_turns.Current();
    if (turret == nullptr || QueryAs<::TurretTurn>(turret) == nullptr || target.IsGone())
        return;
    Append(std::make_unique<TurretShotEvent>(*turret, target));
    Append(std::make_unique<PauseEvent>());
    PumpEvents();
}
