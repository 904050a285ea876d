/*
 * Decides what the side to act does in a battle: cast a spell, retreat, or use its stack, catapult
 * or turret. Each decision starts from the battle's current turn entry and is worked out afresh,
 * with nothing remembered between calls. Stack actions come from the target lists the stack
 * already holds, scored by target value and, for melee and approach, by the steps needed. Spells
 * go through two stages: the target shape picks which stacks are weighed together, and the spell's
 * kind picks the function that weighs them. The automatic battle asks for a spell first, then for
 * retreat, and for an action only when no spell was cast.
 */
#include "game/ai/CombatAi.h"

#include <algorithm>
#include <array>

#include "game/ai/AiPlayer.h"
#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/combat/rules/CombatSides.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"

namespace {

// The castle wall's column on each battlefield row: a stack at or right of it is inside.
constexpr std::array<int32_t, BattleFieldHeight> WallColumn = {8, 8, 7, 7, 6, 6, 6, 7, 7, 8, 8};

bool ActiveShooter(const BattleUnit& stack)
{
    // Both the creature's record and the stack's own shots must be above zero, so a shooter that
    // has run out is weighed as a plain fighter.
    return stack.Record().shots > 0 && stack.Shots() > 0;
}

bool Living(const BattleUnit& stack)
{
    return !stack.Has(Undead) && !stack.Has(Lifeless);
}

// The best (cell, sector) of a target list by target value less the steps to the attack position.
struct SectorChoice {
    // Tells an empty choice from a real one, since the best value can be zero or negative once the
    // steps are taken off.
    bool found = false;
    int32_t value = 0;
    Point cell;
    int sector = 0;
    Point position;
    int32_t facing = 0;
};

SectorChoice BestSector(const Battle& battle, const BattleUnit& stack, const std::vector<SectorTarget>& targets)
{
    SectorChoice best;
    for (const SectorTarget& target : targets) {
        const BattleUnit* t = battle.StackAt(target.cell, false);
        // Worked out once per target because it does not depend on the sector. A cell with no
        // stack is worth 0.
        const int32_t m = t != nullptr ? CombatAi::MeleeTargetValue(stack, *t) : 0;
        for (int k = 0; k < 12; ++k) {
            // Bit k of the mask opens sector k: a mask of 5 offers sectors 0 and 2.
            if ((target.sectors & (1u << k)) == 0)
                continue;
            Point position;
            int32_t facing = 0;
            stack.AttackPosition(target.cell, k, position, facing);
            // A target worth 40 at a cost of 6 scores 34 and loses to one worth 38 at a cost of 2,
            // which scores 36. Equal scores keep the earlier one.
            const int32_t d = m - stack.CostAt(position, facing).cost;
            if (!best.found || d > best.value)
                best = {true, d, target.cell, k, position, facing};
        }
    }
    return best;
}

const CombatParticipant* OtherSide(const Battle& battle, const CombatParticipant& side)
{
    return &side == battle.Attacker() ? battle.Defender() : battle.Attacker();
}

}  // namespace

// ---- The acting entry.

bool CombatAi::ChooseAction(Battle& battle)
{
    // For a stack the order is shoot, melee, approach, then wait or defend. On true the automatic
    // battle pumps the queued events and calls NextTurn itself; false after a wait means the turn
    // has already moved on, so calling NextTurn there would skip an entry.
    TurnEntry* current = battle.Turns().Current();
    if (current == nullptr)
        return false;
    if (auto* unit = QueryAs<UnitTurn>(current)) {
        BattleUnit& s = unit->Stack();
        if (!s.ShotTargets().empty()) {
            const ShotTarget* best = nullptr;
            int32_t bestValue = 0;
            for (const ShotTarget& target : s.ShotTargets()) {
                const BattleUnit* t = battle.StackAt(target.cell, false);
                const int32_t v = t != nullptr ? ShootTargetValue(s, target, *t) : 0;
                // The null test lets the first target in even at a value of 0, so best is set
                // whenever the list is not empty.
                if (best == nullptr || v > bestValue) {
                    best = &target;
                    bestValue = v;
                }
            }
            // Copied out because best points into the stack's own target list; the shot then does
            // not depend on that list staying as it is.
            const ShotTarget chosen = *best;
            battle.ShootActive(chosen.cell, chosen.divisor);
            return true;
        }
        if (!s.MeleeTargets().empty()) {
            const SectorChoice best = BestSector(battle, s, s.MeleeTargets());
            battle.MeleeActive(best.cell, best.sector);
            return true;
        }
        if (!s.ApproachTargets().empty()) {
            // A stack that can still wait does so before it walks, so it moves up only once
            // waiting is no longer open to it.
            if (current->CanWait()) {
                battle.Wait();
                return false;
            }
            Point cell;
            int32_t facing = 0;
            ApproachMove(battle, s, cell, facing);
            battle.MoveActive(cell, facing);
            return true;
        }
        if (current->CanWait()) {
            battle.Wait();
            return false;
        }
        return battle.Defend();
    }
    if (QueryAs<CatapultTurn>(current) != nullptr) {
        const Siege* siege = battle.GetSiege();
        battle.CatapultTurn(siege != nullptr ? siege->PickCatapultTarget(-1, 100) : -1);
        return true;
    }
    if (QueryAs<TurretTurn>(current) != nullptr) {
        BattleUnit* target = ChooseSiegeTarget(battle);
        // Nothing was fired. If the battle is still undecided, the automatic battle counts this
        // towards its idle limit.
        if (target == nullptr)
            return false;
        battle.TurretTurn(*target);
        return true;
    }
    return false;
}

BattleUnit* CombatAi::ChooseSiegeTarget(const Battle& battle)
{
    // Scores run from 1 for a walker outside the wall to 10 for a flying shooter inside it (3 + 3
    // + 4). A walker inside scores 5 and so comes before a walking shooter outside, who scores 4.
    BattleUnit* best = nullptr;
    int32_t bestScore = 0;
    for (const auto& stack : battle.AttackerArmy().Stacks()) {
        if (stack->IsGone())
            continue;
        int32_t score = stack->Flies() ? 3 : 1;
        if (ActiveShooter(*stack))
            score += 3;
        const Point at = stack->cell;
        // The row is checked before it indexes WallColumn; a stack off the field gets no bonus for
        // being inside.
        if (at.y >= 0 && at.y < BattleFieldHeight && at.x >= WallColumn[static_cast<size_t>(at.y)])
            score += 4;
        if (best == nullptr || score > bestScore) {
            best = stack.get();
            bestScore = score;
        }
    }
    return best;
}

int32_t CombatAi::ShootTargetValue(const BattleUnit& stack, const ShotTarget& target, const BattleUnit& t)
{
    // The first point goes to a target fast enough to cover the distance. All points are then
    // multiplied by the headcount: twenty walking shooters at divisor 1, too slow to close in, are
    // worth (5 + 3) x 20 = 160.
    int32_t v = t.Speed() > HexDistance(stack.cell, t.cell) ? 1 : 0;
    if (target.divisor == 1)
        v += 5;
    if (ActiveShooter(t))
        v += 3;
    if (t.Flies())
        v += 1;
    return t.count * v;
}

int32_t CombatAi::MeleeTargetValue(const BattleUnit& s, const BattleUnit& t)
{
    // A walker without shots starts at 0. If no bonus below applies, its headcount counts for
    // nothing and BestSector decides between such targets by step cost alone.
    int32_t base = 0;
    if (t.Flies())
        base = ActiveShooter(t) ? 30 : 10;
    else if (ActiveShooter(t))
        base = 20;
    // An attacker that already has NoRetaliation gains nothing from a target unable to strike
    // back, so it gets no bonus for one.
    if (!s.Has(NoRetaliation) && !t.CanRetaliate())
        base += 15;
    if (s.Has(LifeDrain) && Living(t))
        base += 20;
    // The bonus falls as the target's level rises: 56 at level 1, 32 at level 5.
    if (s.Has(RaisesGhosts) && Living(t))
        base += 62 - 6 * static_cast<int32_t>(t.Record().level);
    // A charge weighs the run up by a third of its bonus percent on top of the target's own worth.
    if (s.Has(Charge))
        return t.count * (base + static_cast<int32_t>(static_cast<uint32_t>(s.DistanceBonusPercent(t)) / 3u));
    return base * t.count;
}

bool CombatAi::ApproachMove(const Battle& battle, const BattleUnit& stack, Point& cell, int32_t& facing)
{
    // With nothing to approach, cell and facing are left untouched. ChooseAction tests the same
    // list first, which is why it can ignore the result.
    if (stack.ApproachTargets().empty())
        return false;
    SectorChoice best = BestSector(battle, stack, stack.ApproachTargets());
    stack.ApproachCell(best.position, best.facing);
    cell = best.position;
    facing = best.facing;
    return true;
}

// ---- Retreat.

bool CombatAi::CheckRetreat(Battle& battle, BattleResult& result)
{
    // True means fight on, false means the hero leaves. Every reason to stay returns before result
    // is written, so the caller's result changes only when the retreat is certain.
    auto* unit = QueryAs<UnitTurn>(battle.Turns().Current());
    if (unit == nullptr)
        return true;
    const CombatParticipant& side = unit->Participant();
    Hero* hero = QueryAs<HeroParticipant>(&side) != nullptr ? side.GetHero() : nullptr;
    if (hero == nullptr)
        return true;
    if (QueryAs<Castle>(hero->ObjectUnder()) != nullptr)
        return true;
    // The artifact is looked for on both sides, so one carried by the enemy hero keeps this one
    // fighting too.
    if (HeroWithArtifact(battle.Attacker(), battle.Defender(), NoRetreatArtifactType) != nullptr)
        return true;
    const int64_t own = battle.ArmyOf(side.Side()).Strength();
    const int64_t enemy = battle.ArmyOf(1 - side.Side()).Strength();
    // The division drops the remainder: against a strength of 1,000, an army of 201 fights on and
    // one of 200 may retreat.
    if (own > enemy / 5)
        return true;
    // Only an AiPlayer is asked for a castle to flee to. A hero of another owner, or one for whom
    // no castle is found, fights on.
    AiPlayer* player = QueryAs<AiPlayer>(hero->Owner());
    Castle* castle = player != nullptr ? player->ChooseCastleForHero(*hero) : nullptr;
    if (castle == nullptr)
        return true;
    result.outcome = side.Side() == DefenderSide ? AttackerWon : DefenderWon;
    result.ending = BattleEnding::Retreated;
    result.castle = castle;
    return false;
}

// ---- Spells.

namespace {

// A spell with where to cast it and what it is worth.
struct SpellChoice {
    const CombatSpell* spell = nullptr;
    int32_t value = 0;
    // Single-stack spells fill in both cell and stack, area spells the cell alone, and the other
    // shapes leave (-1, -1) and null.
    Point cell{-1, -1};
    BattleUnit* stack = nullptr;

    // A spell is kept only when it is worth more than every one weighed before it.
    void Consider(const SpellChoice& other)
    {
        // An empty choice starts at 0, so a spell worth 0 is never kept, and of equals the first
        // one weighed stays.
        if (other.value > value)
            *this = other;
    }
};

// What one scorer weighs: the battle, the spell at its school level, the acting stack and its caster.
struct SpellScoring {
    Battle& battle;
    const CombatSpell& spell;
    int level;
    const BattleUnit& acting;
    SpellCasterTurn& caster;
    SpellEvaluation evaluate;
    const SpellContext& context;
};

SpellChoice ScoreNoTarget(const SpellScoring& s)
{
    // The evaluator gets an empty list, so only one that works from the context alone, as
    // SummonValue does, can return more than 0.
    return {&s.spell, s.evaluate({}, s.context), {-1, -1}, nullptr};
}

// The one stack worth the most.
SpellChoice ScoreOneStack(const SpellScoring& s)
{
    // Each stack is weighed in a list of its own, so targets are compared with one another and not
    // added up.
    std::vector<BattleUnit*> stacks;
    s.battle.CollectMassSpellTargets(s.spell, stacks);
    SpellChoice choice;
    for (BattleUnit* stack : stacks)
        choice.Consider({&s.spell, s.evaluate({stack}, s.context), stack->cell, stack});
    return choice;
}

// The stacks an area around the centre reaches that the acting stack sees on the field, each once.
void AreaStacks(const SpellScoring& s, Point centre, std::vector<BattleUnit*>& stacks)
{
    std::vector<Point> cells;
    s.battle.SpellAreaCells(s.spell, s.level, centre, cells);
    for (Point at : cells) {
        const uint8_t code = s.acting.CellCode(at);
        if (code != CellFriend && code != CellEnemy)
            continue;
        // Several cells may lead to the same stack. Without the search below, its worth would be
        // counted once per cell.
        BattleUnit* stack = s.battle.StackAt(at, false);
        if (stack != nullptr && s.spell.CanTarget(s.caster, *stack) &&
            std::find(stacks.begin(), stacks.end(), stack) == stacks.end())
            stacks.push_back(stack);
    }
}

// The centre worth the most, the first of equals in field order.
SpellChoice ScoreArea(const SpellScoring& s)
{
    SpellChoice choice;
    std::vector<BattleUnit*> stacks;
    for (int32_t y = 0; y < BattleFieldHeight; ++y)
        for (int32_t x = 0; x < BattleFieldWidth; ++x) {
            // One list serves all centres; left uncleared, it would carry stacks over from the
            // centres before.
            stacks.clear();
            AreaStacks(s, {x, y}, stacks);
            choice.Consider({&s.spell, s.evaluate(stacks, s.context), {x, y}, nullptr});
        }
    return choice;
}

SpellChoice ScoreEveryStack(const SpellScoring& s)
{
    // The same stacks ScoreOneStack collects, but weighed as one list because a single cast
    // reaches them all.
    std::vector<BattleUnit*> stacks;
    s.battle.CollectMassSpellTargets(s.spell, stacks);
    return {&s.spell, s.evaluate(stacks, s.context), {-1, -1}, nullptr};
}

SpellChoice ScoreShape(int32_t shape, const SpellScoring& s)
{
    // A shape with no scorer yields an empty choice worth 0, which Consider then drops.
    switch (shape) {
    case TargetNone:
        return ScoreNoTarget(s);
    case TargetOneStack:
        return ScoreOneStack(s);
    case TargetArea7:
    case TargetArea19:
    case TargetArea6:
        return ScoreArea(s);
    case TargetEveryStack:
        return ScoreEveryStack(s);
    default:
        // The castle walls are never the computer's choice.
        return {};
    }
}

}  // namespace

bool CombatAi::ChooseSpell(Battle& battle)
{
    // Only a stack's turn gives its hero the chance to cast; catapult and turret turns go on to
    // ChooseAction.
    TurnEntry* current = battle.Turns().Current();
    if (current == nullptr || QueryAs<UnitTurn>(current) == nullptr)
        return false;
    CombatParticipant& side = current->Participant();
    Hero* hero = side.GetHero();
    if (hero == nullptr || side.CastThisRound() ||
        HeroWithArtifact(battle.Attacker(), battle.Defender(), NoMagicArtifactType) != nullptr)
        return false;
    const BattleUnit& acting = static_cast<UnitTurn*>(current)->Stack();

    // One context serves the whole loop: hero, side and strengths stay fixed while the spell is
    // replaced for each candidate.
    SpellContext context;
    context.hero = hero;
    context.participant = &side;
    context.ownStrength = battle.ArmyOf(side.Side()).Strength();
    context.enemyStrength = battle.ArmyOf(OtherSide(battle, side)->Side()).Strength();

    SpellChoice best;
    SpellCasterTurn caster(side, battle);
    for (uint16_t id : hero->KnownSpells()) {
        const auto* spell = QueryAs<CombatSpell>(SpellObjects().At(id));
        if (spell == nullptr)
            continue;
        const int level = GetSpellSchoolLevel(id, hero);
        // Compared at the reduced cost for the hero's school level; having exactly enough points
        // is allowed.
        if (SpellCost(*spell, level) > hero->SpellPoints())
            continue;
        const SpellEvaluation evaluate = SpellEvaluator(*spell);
        if (evaluate == nullptr)
            continue;
        // Must be set before ScoreShape runs, because the evaluators read their spell from the
        // context and would otherwise weigh the previous one.
        context.spell = spell;
        // The target shape is looked up by school level, so one spell can be scored differently
        // for two heroes.
        const int32_t shape = spell->Info().mastery[static_cast<size_t>(level)].targetMode;
        best.Consider(ScoreShape(shape, {battle, *spell, level, acting, caster, evaluate, context}));
    }
    // A cast that reaches nothing after all has cast nothing.
    return best.spell != nullptr && battle.CastSpell(*best.spell, best.cell, best.stack);
}

uint8_t CombatAi::SpellCost(const CombatSpell& spell, int level)
{
    const SpellInfo& info = spell.Info();
    // Any level above 0 gives the same discount: a level 2 spell costing 10 drops to 7 at school
    // level 1 and stays there.
    return level == 0 ? info.cost : static_cast<uint8_t>(info.cost - (info.level + 1));
}

SpellEvaluation CombatAi::SpellEvaluator(const CombatSpell& spell)
{
    // A kind without an evaluator returns null, and ChooseSpell then leaves the spell out however
    // useful it might be.
    switch (spell.Info().kind) {
    case DamageKind:
        return &DamageSpellValue;
    case RaiseDeadKind:
        return &RaiseDeadValue;
    case SummonKind:
        return &SummonValue;
    case BlindKind:
        return &BlindValue;
    case DispelKind:
        return &DispelValue;
    case CureKind:
        return &CureValue;
    default:
        return nullptr;
    }
}

int32_t CombatAi::DamageSpellValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context)
{
    const auto* spell = dynamic_cast<const DamageSpell*>(context.spell);
    if (spell == nullptr)
        return 0;
    int64_t value = 0;
    for (const BattleUnit* stack : stacks) {
        // Damage beyond what the stack has left is not counted: 500 against 120 hit points enters
        // as 120 before the adjustment.
        const int32_t v = stack->AdjustedValue(std::min(spell->Damage(context.hero, stack), stack->TotalHitPoints()));
        // Hurting one's own stacks counts ten times over.
        if (&stack->Participant() == context.participant)
            value -= 10 * int64_t{v};
        else
            value += v;
    }
    // Adjusted damage of 300 to enemies and 20 to own stacks leaves 100. With 30 to own stacks
    // nothing is left, and a value of 0 is never cast.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

int32_t CombatAi::RaiseDeadValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context)
{
    if (context.hero == nullptr || context.spell == nullptr)
        return 0;
    const int32_t restored = context.spell->EffectValueA(*context.hero);
    if (restored < 0)
        return 0;
    // Each stack counts only up to what it has lost: restoring 100 to a stack missing 60 adds 60.
    int64_t value = 0;
    for (const BattleUnit* stack : stacks)
        if (stack->CanRestore())
            value += std::min(restored, stack->HitPointsLost());
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

int32_t CombatAi::SummonValue(const std::vector<BattleUnit*>&, const SpellContext& context)
{
    // A side more than twice as strong as its enemy does not summon at all; at exactly twice it
    // still may.
    if (context.hero == nullptr || context.spell == nullptr || context.ownStrength > 2 * context.enemyStrength)
        return 0;
    const int32_t creature = context.spell->BaseValue();
    // Checked before CreatureOf is asked, so a base value outside the creature table makes the
    // spell worth 0.
    if (creature < 0 || creature >= CreatureCount)
        return 0;
    int64_t value = int64_t{context.spell->EffectValueB(*context.hero)} * CreatureOf(creature).hitPoints;
    // The stronger side values a summons at a quarter: an effect value of 10 with a creature of 8
    // hit points gives 80, or 20 when ahead. Equal strengths keep the full 80.
    if (context.enemyStrength < context.ownStrength)
        value /= 4;
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

int32_t CombatAi::BlindValue(const std::vector<BattleUnit*>& stacks, const SpellContext&)
{
    // Blinding counts for half the stack's hit points. One already disabled adds nothing, so the
    // spell is not spent on it again.
    int64_t value = 0;
    for (const BattleUnit* stack : stacks)
        if (stack->disabled == 0)
            value += stack->TotalHitPoints() / 2;
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

int32_t CombatAi::DispelValue(const std::vector<BattleUnit*>& stacks, const SpellContext&)
{
    // A stack of 90 hit points adds 90 when disabled, 30 when its effect balance is 2 and nothing
    // otherwise. The disabled test comes first, so the two never add up.
    int64_t value = 0;
    for (const BattleUnit* stack : stacks) {
        if (stack->disabled != 0)
            value += stack->TotalHitPoints();
        else if (stack->EffectBalance() == 2)
            value += stack->TotalHitPoints() / 3;
    }
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

int32_t CombatAi::CureValue(const std::vector<BattleUnit*>& stacks, const SpellContext& context)
{
    if (context.hero == nullptr || context.spell == nullptr)
        return 0;
    const int32_t healing = context.spell->EffectValueC(*context.hero);
    int64_t value = 0;
    for (const BattleUnit* stack : stacks) {
        // Wounds are those of the top creature alone: 50 hit points with a bonus of 10 and 25 left
        // make 35.
        const int32_t wounds = stack->Record().hitPoints + stack->stats[StatHitPointBonus] - stack->topHitPoints;
        // The smaller of healing and wounds counts double: healing 20 against 35 wounds adds 40. A
        // disabled stack adds all its hit points besides, so freeing a large one usually outweighs
        // the healing.
        value += 2 * int64_t{std::min(healing, wounds)};
        if (stack->disabled != 0)
            value += stack->TotalHitPoints();
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
