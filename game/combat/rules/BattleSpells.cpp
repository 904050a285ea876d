// A hero's combat spell: the stacks (or walls) its shape reaches, one resistance draw per target, the
// spell event with the caster standing in front of the acting turn, and the log lines. The mana and the
// side's cast of the round are taken when the event lands.

#include "game/combat/rules/Battle.h"

#include <algorithm>
#include <array>

#include "game/combat/rules/BattleRandom.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/combat/rules/PlayerColourMarkup.h"
#include "game/combat/rules/SpellAreaTables.h"
#include "game/media/UiText.h"
#include "game/model/heroes/Hero.h"
#include "game/model/spells/CombatSpell.h"

namespace {

// Earthquake's candidates, in the order they are offered to the draw.
constexpr std::array<int, 4> EarthquakeWalls = {3, 1, 8, 10};
constexpr int HeroCastsText = 260;
constexpr int HeroCastsAtText = 261;
constexpr int SpellDamageText = 262;
constexpr int ResistText = 263;

// The level indexes the mastery rows, so it is held to 0 to 3 first: a level of 5 reads row 3 and
// a level of -1 reads row 0.
int32_t ShapeAt(const CombatSpell& spell, int level)
{
    return spell.Info().mastery[static_cast<size_t>(std::clamp(level, 0, 3))].targetMode;
}

// Neighbours of a hex lie at different offsets in even and odd rows, so the parity of the centre's
// row picks the table: row 4 uses table 0, row 5 table 1. Cells that fall off the field are
// dropped, so an area at the edge is smaller.
template <size_t N>
void AddArea(const std::array<std::array<HexOffset, N>, 2>& table, Point centre, std::vector<Point>& out)
{
    for (HexOffset d : table[static_cast<size_t>(centre.y & 1)]) {
        const Point cell = Offset(centre, d);
        if (InBattleField(cell))
            out.push_back(cell);
    }
}

// A spell with no effect record counts as not harmful.
bool HasHarmfulEffect(const CombatSpell& spell)
{
    const SpellEffectInfo* effect = SpellEffectOf(static_cast<int32_t>(spell.Id()));
    return effect != nullptr && effect->polarity == SpellPolarity::Harmful;
}

String CasterPrefix(const Hero* hero)
{
    String prefix(u"#S0");
    prefix += PlayerColourMarkup(hero != nullptr ? hero->OwnerColour() : -1);
    return prefix;
}

String HeroName(const Hero* hero)
{
    return hero != nullptr ? hero->GetName() : String();
}

}  // namespace

// A range test, so it depends on the order of the shape values: a new shape placed between these
// two ends would count as one that targets stacks.
bool SpellTargetsStacks(const CombatSpell& spell, int level)
{
    const int32_t shape = ShapeAt(spell, level);
    return shape >= TargetOneStack && shape <= TargetArea6;
}

void Battle::SpellAreaCells(const CombatSpell& spell, int level, Point centre, std::vector<Point>& cells) const
{
    switch (ShapeAt(spell, level)) {
    case TargetArea7:
        AddArea(SpellAreaSeven, centre, cells);
        break;
    case TargetArea19:
        AddArea(SpellAreaNineteen, centre, cells);
        break;
    case TargetArea6:
        AddArea(SpellAreaRing, centre, cells);
        break;
    default:
        break;
    }
}

// Appends the attacker's stacks before the defender's, each army in its own order. DrawResistance
// later draws in the order of this list, so changing it changes which stack gets which draw.
// Without a current turn there is no caster to test against and the list stays as it was.
void Battle::CollectMassSpellTargets(const CombatSpell& spell, std::vector<BattleUnit*>& stacks)
{
    TurnEntry* current = m_turns.Current();
    if (current == nullptr)
        return;
    SpellCasterTurn caster(current->Participant(), *this);
    const bool onTheDead = spell.CanTargetDestroyed();
    for (const BattleArmy* army : {&m_attackerArmy, &m_defenderArmy})
        for (const auto& stack : army->Stacks()) {
            if (!spell.CanTarget(caster, *stack))
                continue;
            if (onTheDead && stack->IsGone()) {
                // A corpse under a living stack cannot be reached.
                const BattleUnit* head = StackAt(stack->cell, false);
                // Both cells of a two-cell corpse are looked at, and a stack standing on either
                // one is enough to rule it out.
                const BattleUnit* tail = stack->Size() == 2 ? StackAt(stack->TailCell(), false) : nullptr;
                if (head != nullptr || tail != nullptr)
                    continue;
            }
            stacks.push_back(stack.get());
        }
}

// Uses the same selection as the cast itself, so the cells shown and the stacks hit cannot drift
// apart. A two-cell stack gives both its cells.
void Battle::MassSpellCells(const CombatSpell& spell, std::vector<Point>& cells)
{
    std::vector<BattleUnit*> stacks;
    CollectMassSpellTargets(spell, stacks);
    for (const BattleUnit* stack : stacks) {
        cells.push_back(stack->cell);
        if (stack->Size() == 2)
            cells.push_back(stack->TailCell());
    }
}

namespace {

// Earthquake: each draw shakes one standing wall of the candidates.
void DrawWalls(Siege* siege, int draws, SpellEvent& event)
{
    // With no siege, or with the candidates all destroyed, the list stays empty, no draw is spent
    // and CastSpell returns false.
    std::vector<int> candidates;
    if (siege)
        for (int wall : EarthquakeWalls)
            if (!siege->Element(wall).Destroyed())
                candidates.push_back(wall);
    // Ends early when the walls run out: with two standing and three draws allowed, it asks for
    // Random(2), then Random(1), and stops.
    for (int i = 0; i < draws && !candidates.empty(); ++i) {
        const int pick = CombatDice().Random(static_cast<int>(candidates.size()));
        event.Elements().push_back(&siege->Element(candidates[static_cast<size_t>(pick)]));
        // A wall once picked leaves the list, so one cast cannot pick it twice.
        candidates.erase(candidates.begin() + pick);
    }
}

// The stacks a spell of one of the stack shapes reaches, each once.
void CollectShapeTargets(Battle& battle, const CombatSpell& spell, int level, Point cell, BattleUnit* target,
                         SpellCasterTurn& caster, std::vector<BattleUnit*>& targets)
{
    switch (ShapeAt(spell, level)) {
    case TargetOneStack:
        // The caller's stack is taken as given: CanTarget is not asked here, unlike for the area
        // shapes below, and the cell plays no part.
        if (target != nullptr)
            targets.push_back(target);
        break;
    case TargetArea7:
    case TargetArea19:
    case TargetArea6: {
        std::vector<Point> cells;
        battle.SpellAreaCells(spell, level, cell, cells);
        for (Point at : cells) {
            // A two-cell stack can turn up under two cells of the area; the search through the
            // list keeps it single, so it gets one resistance draw and is hit once.
            BattleUnit* stack = battle.StackAt(at, false);
            if (stack != nullptr && spell.CanTarget(caster, *stack) &&
                std::find(targets.begin(), targets.end(), stack) == targets.end())
                targets.push_back(stack);
        }
        break;
    }
    // A spell without a target still needs an entry in the list, since CastSpell gives up on an
    // empty one; the attacker's first stack fills that place.
    case TargetNone:
        if (battle.AttackerArmy().Size() > 0)
            targets.push_back(&battle.AttackerArmy()[0]);
        break;
    case TargetEveryStack:
        battle.CollectMassSpellTargets(spell, targets);
        break;
    default:
        break;
    }
}

// One resistance draw a target: a harmful spell may be shrugged off.
void DrawResistance(const CombatSpell& spell, const std::vector<BattleUnit*>& targets, SpellEvent& event)
{
    // Damage spells can be resisted whatever their effect record says; other spells only when
    // their effect is harmful.
    const bool resistible = spell.Info().kind == DamageKind || HasHarmfulEffect(spell);
    for (BattleUnit* stack : targets) {
        // The draw is made even when the spell cannot be resisted, so a cast spends one draw per
        // target in either case. With a resistance of 30, the values 0 to 29 resist and 30 to 99
        // let the spell through.
        const int r = CombatDice().Random(100);
        if (!resistible || r >= stack->stats[StatResistance])
            event.Affected().push_back(stack);
        else
            event.Resisting().push_back(stack);
    }
}

// What the log needs after the event has been handed over. The two result lists are held by value
// for that reason, while targets refers to the caller's list, which must outlive this object.
struct CastOutcome {
    String castLine;  // the caster's prefix, taken before the spell lands
    const std::vector<BattleUnit*>& targets;
    std::vector<BattleUnit*> affected;
    std::vector<BattleUnit*> resisting;
};

void LogCast(BattleLog& log, const CombatSpell& spell, Hero* hero, int32_t shape, const CastOutcome& outcome)
{
    const String spellName = UiTextString(SpellNameText(static_cast<int32_t>(spell.Id())));
    String castLine = outcome.castLine;
    // Taking the first target relies on CastSpell having returned already when the list was empty.
    if (shape == TargetOneStack)
        castLine.AppendFormat(UiText(HeroCastsAtText), HeroName(hero).Chars(), spellName.Chars(),
                              CreatureGroupName(outcome.targets.front()->creature).Chars());
    else
        castLine.AppendFormat(UiText(HeroCastsText), HeroName(hero).Chars(), spellName.Chars());
    log.AddLogLine(castLine);
    // The resist line appears only when a single target shrugged the spell off and nothing was
    // affected; in a mixed result the resisting stacks get no line.
    if (outcome.affected.empty() && outcome.resisting.size() == 1) {
        String line = SideLogPrefix(outcome.resisting.front()->Participant());
        line.AppendFormat(UiText(ResistText), CreatureGroupName(outcome.resisting.front()->creature).Chars());
        log.AddLogLine(line);
    }
    if (spell.Info().kind == DamageKind && !outcome.affected.empty()) {
        const auto* damage = dynamic_cast<const DamageSpell*>(&spell);
        // The figure is worked out for a particular stack only when exactly one was affected; with
        // several, no stack is passed and the line gives one general figure.
        const BattleUnit* one = outcome.affected.size() == 1 ? outcome.affected.front() : nullptr;
        String line = CasterPrefix(hero);
        line.AppendFormat(UiText(SpellDamageText), spellName.Chars(),
                          damage != nullptr ? damage->Damage(hero, one) : 0);
        log.AddLogLine(line);
    }
}

}  // namespace

// Returns false before anything is queued or any resistance is drawn when there is no current
// turn, no wall was drawn or no stack is reached. Otherwise it settles the targets and draws
// first, then hands over the turn and the event, and logs last.
bool Battle::CastSpell(const CombatSpell& spell, Point cell, BattleUnit* target)
{
    TurnEntry* current = m_turns.Current();
    if (current == nullptr)
        return false;
    auto caster = std::make_unique<SpellCasterTurn>(current->Participant(), *this);
    // The event is built on the caster object itself, which stays at its address when its
    // ownership moves to the turn queue below.
    auto event = std::make_unique<SpellEvent>(*caster, spell, cell);
    Hero* hero = caster->GetHero();
    const int32_t id = static_cast<int32_t>(spell.Id());
    const int level = GetSpellSchoolLevel(id, hero);
    const int32_t shape = ShapeAt(spell, level);

    std::vector<BattleUnit*> targets;
    if (shape == TargetCastleWalls) {
        DrawWalls(m_siege.get(), spell.Info().mastery[static_cast<size_t>(std::clamp(level, 0, 3))].valueA, *event);
        if (event->Elements().empty())
            return false;
    } else {
        CollectShapeTargets(*this, spell, level, cell, target, *caster, targets);
        if (targets.empty())
            return false;
        if (hero != nullptr)
            hero->AddRecentSpell(id);
        DrawResistance(spell, targets, *event);
    }
    // Must come before the moves: once the event has been appended, its lists can no longer be
    // read through this pointer.
    const CastOutcome outcome{CasterPrefix(hero), targets, event->Affected(), event->Resisting()};
    // The caster's turn goes in before the event is appended and pumped, so it already stands in
    // front when the event runs.
    m_turns.SetInterrupting(std::move(caster));
    Append(std::move(event));
    // Events are pumped from here only when none is running; a cast made from within a running
    // event is just appended.
    if (m_running == nullptr)
        PumpEvents();
    LogCast(*m_log, spell, hero, shape, outcome);
    return true;
}
