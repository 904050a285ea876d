/*
 * Holds one stack's state through a battle, from the army slot it is built from to the count
 * written back at the end. Its health is a creature count plus the hit points of the top creature,
 * and damage, healing and resurrection work on that pair together with a tally of losses. The
 * position code reads the stack's own cell map, which has to be brought up to date before moat or
 * free cells are tested. Damage, luck and morale draw from CombatDice, so the order of calls
 * affects the outcome of a battle.
 */
#include "game/combat/rules/BattleUnit.h"

#include <algorithm>

#include "vuvoz/base/Rect.h"
#include <limits>

#include "game/combat/rules/BattleArmy.h"
#include "game/combat/rules/BattleDamage.h"
#include "game/combat/rules/BattleLog.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/BattleRandom.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/combat/rules/PlayerColourMarkup.h"
#include "game/combat/rules/Siege.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/SpellTable.h"

namespace {

// Places in the stats array, read for the striking stack or for its target; Damage picks the
// ranged or the melee one of each pair.
constexpr int StatRangedDamageBonus = 25;
constexpr int StatMeleeDamageBonus = 26;
constexpr int StatRangedReduction = 27;
constexpr int StatMeleeReduction = 28;
constexpr int StatReduction = 29;
constexpr int StatRangedAttackBonus = 30;
constexpr int StatMeleeAttackBonus = 31;
constexpr int StatExtraRetaliations = 37;
// Added to the resistance a 0 to 99 draw is held against, so a creature with nothing else resists
// 40 times in 100.
constexpr int32_t MagicResistanceBonus = 40;
constexpr uint32_t BlindSpellId = 25;
// Shared by turret shots and the moat, so a change here alters both.
constexpr int32_t FortificationShotDamage = 50;
// The combat log's lines for a stack's morale and luck: "High morale enables the %s to attack again." ...
constexpr int32_t HighMoraleLogText = 242;
constexpr int32_t LowMoraleLogText = 243;
constexpr int32_t GoodLuckLogText = 244;
constexpr int32_t BadLuckLogText = 245;

// A blessing from the spell figures: -1 always minimum damage, +1 always maximum.
int32_t Clamp3(int32_t stat)
{
    // Only the low 16 bits count, read as a signed number, so a stat of 65535 means -1. The limit
    // of 3 either way also caps morale and luck chances at 15 in 100.
    return std::clamp<int32_t>(static_cast<int16_t>(stat), -3, 3);
}

}  // namespace

String CreatureGroupName(CreatureId creature)
{
    return UiTextString(CreatureGroupText(creature));
}

String CreatureTitleName(CreatureId creature)
{
    return UiTextString(CreatureTitleText(creature));
}

String SideLogPrefix(const CombatParticipant& side)
{
    String prefix(u"#S0");
    prefix += PlayerColourMarkup(side.OwnerPlayerId());
    return prefix;
}

// The order matters: full hit points depend on the creature and the stats, and the first round's
// morale draw needs the morale modifier already added.
BattleUnit::BattleUnit(const CreatureStack& slot, int32_t armySlot, CombatParticipant& participant, BattleLog& log,
                       CombatSpellBattle& battle, int32_t moraleModifier)
    : m_participant(&participant), m_log(&log), m_battle(&battle)
{
    stats = participant.Stats();
    // An unknown type is pulled to the nearest end of the creature table, so that the record
    // looked up below exists.
    creature = std::clamp<CreatureId>(slot.type, 0, CreatureCount - 1);
    count = slot.count;
    side = participant.Side();
    cell = NoCell;
    retaliationFactor = 1;
    const CreatureRecord& record = Record();
    m_size = record.width == 2 ? 2 : 1;
    m_initialCount = count;
    m_armySlot = armySlot;
    topHitPoints = FullHitPoints();
    m_shots = record.shots;
    state = UnitIdle;
    m_facing = participant.Side() == 0 ? FacingRight : FacingLeft;
    // A summoned stack is placed at once: both maps exist from the start.
    m_cellMap.Init(BattleFieldWidth, BattleFieldHeight);
    m_cellMap.Fill(CellFree);
    ClearCostMap();
    m_floodQueue.reserve(BattleCellCount * 2 * 3);
    if (record.Has(MagicResistance))
        stats[StatResistance] += MagicResistanceBonus;
    stats[StatMorale] += moraleModifier;
    // Spends one random draw, so the order in which stacks are created is part of the battle's
    // sequence of draws.
    StartRound();
}

// Added up in 64 bits and clamped, so extreme bonuses cannot wrap around. Penalties cannot push
// the skill below 1: a stat of -5 on a creature with attack 3 gives 1, not -2.
int32_t BattleUnit::AttackSkill() const
{
    return std::max<int32_t>(1, Clamp32(int64_t{stats[StatAttack]} + Record().attack));
}

int32_t BattleUnit::DefenseSkill() const
{
    return std::max<int32_t>(1, Clamp32(int64_t{stats[StatDefence]} + Record().defence));
}

int32_t BattleUnit::Morale() const
{
    return Has(Undead) ? 0 : Clamp3(stats[StatMorale]);
}

int32_t BattleUnit::Luck() const
{
    return Clamp3(stats[StatLuck]);
}

// With DamageHigh this gives the range of a strike. A positive damageMode lifts the low end to the
// maximum, a negative one drops the high end to the minimum, and zero leaves the creature's full
// range.
int32_t BattleUnit::DamageLow() const
{
    return damageMode > 0 ? Record().damageMax : Record().damageMin;
}

int32_t BattleUnit::DamageHigh() const
{
    return damageMode < 0 ? Record().damageMin : Record().damageMax;
}

int32_t BattleUnit::FullHitPoints() const
{
    // The floor of 1 also keeps TakeDamage finite, since its loop adds this value until the top
    // creature is above zero.
    return std::max<int32_t>(1, Clamp32(int64_t{Record().hitPoints} + stats[StatHitPointBonus]));
}

// Creatures below the top one count as unhurt: five creatures of 10 hit points with 4 left on the
// top one make 4 + 4 * 10 = 44.
int32_t BattleUnit::TotalHitPoints() const
{
    if (count <= 0)
        return 0;
    return Clamp32(int64_t{topHitPoints} + int64_t{count - 1} * FullHitPoints());
}

// Measured from the starting count at today's full hit points. A stack grown beyond its starting
// count would come out negative and reports 0.
int32_t BattleUnit::HitPointsLost() const
{
    return Clamp32(std::max<int64_t>(0, int64_t{m_initialCount} * FullHitPoints() - TotalHitPoints()));
}

bool BattleUnit::CanRetaliate() const
{
    // Tested before unlimited retaliation, so a disabled stack with a zero factor does not strike
    // back whatever its abilities.
    if (disabled != 0 && retaliationFactor == 0)
        return false;
    if (Has(UnlimitedRetaliation))
        return true;
    // One answer a round plus the extra ones from the stats; StartRound sets the count back to
    // zero.
    return m_retaliations < stats[StatExtraRetaliations] + 1;
}

// ---- Position.

uint8_t BattleUnit::CellCode(Point at) const
{
    // Cells off the map read as blocked, and bits outside the code mask are dropped, so callers
    // can compare with a plain code.
    return static_cast<uint8_t>(m_cellMap.Get(at.x, at.y, CellBlocked) & CellCodeMask);
}

// Needs the facing set beforehand, since the tail cell is worked out from it, and an up-to-date
// cell map. The defence penalty of 3 changes only on entering or leaving the moat, so moving from
// one moat cell to another does not take it twice.
void BattleUnit::SetCell(Point at)
{
    bool moat = CellCode(at) == CellMoat;
    if (m_size == 2 && CellCode({at.x + TailOffset(m_facing), at.y}) == CellMoat)
        moat = true;
    if (moat && !m_inMoat) {
        m_inMoat = true;
        stats[StatDefence] -= 3;
    } else if (!moat && m_inMoat) {
        m_inMoat = false;
        stats[StatDefence] += 3;
    }
    cell = at;
}

void BattleUnit::TurnAround()
{
    // A two-cell stack stays on the same two cells and its tail becomes the head, so the shift has
    // to use the old facing. Facing left with the head at x 4 and the tail at 5, it ends facing
    // right with the head at 5.
    if (m_size == 2)
        cell.x += TailOffset(m_facing);
    m_facing = 1 - m_facing;
}

void BattleUnit::AttackPosition(Point target, int sector, Point& out, int32_t& outFacing) const
{
    // Wraps sectors from outside the range, negative ones included: 12 becomes 0 and -1 becomes
    // 11.
    sector = ((sector % 12) + 12) % 12;
    if (sector % 2 == 0) {
        // Even sectors are the six edges, numbered at twice their direction: sector 4 gives edge
        // 2, the cell to the right, from which the attacker faces left.
        const int edge = sector / 2;
        out = Neighbour(target, edge);
        outFacing = edge >= UpperRight && edge <= LowerRight ? FacingLeft : FacingRight;
        return;
    }
    // The sectors straight above and below are for a two-cell attacker lying across both upper or
    // both lower neighbours. It keeps its facing, so the head takes the right-hand cell when
    // facing right and the left-hand one when facing left.
    if (sector == 1 || sector == 7) {
        const bool top = sector == 1;
        if (m_facing == FacingRight)
            out = Neighbour(target, top ? UpperRight : LowerRight);
        else
            out = Neighbour(target, top ? UpperLeft : LowerLeft);
        outFacing = m_facing;
        return;
    }
    const int direction = sector == 3 ? UpperRight : sector == 5 ? LowerRight : sector == 9 ? LowerLeft : UpperLeft;
    out = Neighbour(target, direction);
    const Point tail{out.x + TailOffset(m_facing), out.y};
    // The present facing is kept if the tail would then lie on a free cell of the field; otherwise
    // the stack arrives turned round.
    const bool fits = InBattleField(tail) && CellCode(tail) == CellFree;
    outFacing = fits ? m_facing : 1 - m_facing;
}

// ---- Combat.

int32_t BattleUnit::DistanceBonusPercent(const BattleUnit& target) const
{
    if (!Has(Charge))
        return 0;
    // Five percent for each cell beyond the first: a distance of 4 gives 15, and 11 or more gives
    // the full 50. A distance of 0 would give -5 and is raised to 0.
    const int32_t d = 5 * HexDistance(cell, target.cell) - 5;
    return std::clamp(d, 0, 50);
}

int32_t BattleUnit::Damage(const BattleUnit& target, int32_t roll, bool ranged, int32_t shotDivisor,
                           int32_t extraPercent) const
{
    DamageInputs in;
    in.attackSkill = AttackSkill();
    in.defenseSkill = target.DefenseSkill();
    in.attackBonus = stats[ranged ? StatRangedAttackBonus : StatMeleeAttackBonus];
    in.count = count;
    in.roll = roll;
    in.ranged = ranged;
    in.shotDivisor = shotDivisor;
    // Depends on the creature being a shooter by its record, not on shots left, so one that has
    // run out still carries the penalty.
    in.meleePenalty = Record().shots > 0 && !Has(NoMeleePenalty);
    in.ownBonusPercent = stats[ranged ? StatRangedDamageBonus : StatMeleeDamageBonus];
    in.extraPercent = extraPercent;
    in.reductionPercent = target.stats[StatReduction];
    in.kindReductionPercent = target.stats[ranged ? StatRangedReduction : StatMeleeReduction];
    return ComputeDamage(in);
}

// Settles the strike in a fixed order: the damage draw, the shot spent, luck, the halving ability,
// then the damage itself with the creatures or hit points gained from it.
void BattleUnit::Attack(BattleUnit& target, uint32_t flags, int32_t shotDivisor, int32_t extraPercent, LuckResult luck)
{
    const bool ranged = (flags & AttackRanged) != 0;
    const int32_t low = Damage(target, DamageLow(), ranged, shotDivisor, extraPercent);
    int32_t damage = low;
    // When both ends of the range are the same no draw is made, so a blessed stack uses up fewer
    // random numbers.
    if (DamageLow() != DamageHigh()) {
        const int32_t high = Damage(target, DamageHigh(), ranged, shotDivisor, extraPercent);
        // Draws between the two finished damage figures rather than between the creature's own: 20
        // and 35 give Random(16) and so 20 to 35. The lower limit of 1 keeps the draw valid if the
        // high figure falls below the low one.
        damage = low + CombatDice().Random(std::max(1, high - low + 1));
    }
    if (ranged && (flags & AttackUsesNoShot) == 0 && m_shots > 0)
        --m_shots;
    if (luck == LuckResult::Good)
        damage = Clamp32(int64_t{damage} * 2);
    else if (luck == LuckResult::Bad)
        damage = std::max(1, damage / 2);

    // Only stacks with the ability make this draw, and it succeeds one time in ten. The halving
    // then replaces the damage already worked out, and the gains at the end are skipped.
    if (Has(DestroyHalf) && CombatDice().Random(10) == 0) {
        String line = SideLogPrefix(*m_participant);
        line.AppendFormat(UiText(UiTextId::LogHalfDestroyed), CreatureTitleName(creature).Chars());
        m_log->AddLogLine(line);
        int32_t destroyed = 0;
        target.KillHalf(destroyed);
        m_participant->AddDamage(destroyed);
        return;
    }

    if (m_log->KeepsTexts()) {
        String line = SideLogPrefix(*m_participant);
        line.AppendFormat(UiText(UiTextId::LogDamage), CreatureGroupName(creature).Chars(), damage);
        m_log->AddLogLine(line);
    }
    // The call lowers damage to the hit points the target really had, so a blow of 80 on a stack
    // with 44 adds 44 to the side's tally and drains at most 44.
    const int32_t killed = target.TakeDamage(damage);
    m_participant->AddDamage(damage);

    const bool living = !target.Has(Undead) && !target.Has(Lifeless);
    if (Has(RaisesGhosts) && living) {
        // The kills join the stack with no upper limit from its starting count, whereas life drain
        // goes through Resurrect, which stops there.
        count = Clamp32(int64_t{count} + killed);
        m_losses = std::max(0, m_losses - killed);
    } else if (Has(LifeDrain) && living) {
        Resurrect(damage);
    }
}

// Returns the creatures killed and leaves in damage what was really taken, with negative input
// treated as 0. Callers must pass a variable they are willing to have changed.
int32_t BattleUnit::TakeDamage(int32_t& damage)
{
    damage = std::max(0, damage);
    // The floating text shows the whole blow, even when the stack had fewer hit points left.
    const int32_t dealt = damage;
    if (disabled != 0)
        RemoveEffectsOf(BlindSpellId);
    int32_t killed = 0;
    if (damage < TotalHitPoints()) {
        topHitPoints -= damage;
        // The top creature goes below zero and each next one makes up the shortfall. With five
        // creatures of 10 and 4 on top, a blow of 17 leaves -13, then -3, then 7: two killed,
        // three left.
        while (topHitPoints <= 0) {
            --count;
            topHitPoints += FullHitPoints();
            ++killed;
        }
        m_losses += killed;
    } else {
        m_losses += count;
        // Has to be read before the count is cleared, since the total of an empty stack is 0.
        damage = TotalHitPoints();
        killed = count;
        count = 0;
        topHitPoints = 0;
        state = UnitGone;
    }
    // The state is complete by now; a battle whose log keeps no texts skips only the building of
    // strings.
    if (!m_log->KeepsTexts())
        return killed;
    String floating = FormatNumber(dealt, false);
    if (killed > 0) {
        String line(PlayerColourMarkup(m_participant->OwnerPlayerId()));
        line += u"#S0--- ";
        line.AppendFormat(UiText(UiTextId::LogPerish), killed, CreatureGroupName(creature).Chars());
        m_log->AddLogLine(line);
        floating.AppendFormat(u" (-%d)", killed);
    }
    m_log->ShowFloatingText(floating, cell);
    return killed;
}

// Rounds up, so five creatures lose three and a single one dies.
int32_t BattleUnit::KillHalf(int32_t& hitPoints)
{
    const int32_t killed = (count + 1) / 2;
    m_losses += killed;
    count -= killed;
    if (count <= 0) {
        count = 0;
        // This branch is reached only by a stack of one, so the top creature's hit points are all
        // it had.
        hitPoints = topHitPoints;
        topHitPoints = 0;
        state = UnitGone;
    } else {
        // The dead are counted at full hit points, since the wounded top creature stays among the
        // survivors.
        hitPoints = Clamp32(int64_t{killed} * FullHitPoints());
    }
    String line(PlayerColourMarkup(m_participant->OwnerPlayerId()));
    line += u"#S0--- ";
    line.AppendFormat(UiText(UiTextId::LogPerish), killed, CreatureGroupName(creature).Chars());
    m_log->AddLogLine(line);
    m_log->ShowFloatingText(String(u"HALF"), cell);
    return killed;
}

// Fills the top creature first and brings back creatures with the rest, up to the starting count.
// Returns how many came back and revives a gone stack when that is at least one.
int32_t BattleUnit::Resurrect(int32_t hitPoints)
{
    const int32_t full = FullHitPoints();
    int64_t top = int64_t{topHitPoints} + std::max(0, hitPoints);
    int64_t restored = 0;
    if (top > full) {
        // Subtracting 1 makes an exact fill end with a whole creature instead of one at zero. With
        // full hit points of 10 and 4 on top, 17 more make 21: two come back and the top one has
        // 1. A total of 20 brings back one and leaves 10.
        restored = (top - 1) / full;
        top -= restored * full;
    }
    int64_t newCount = int64_t{count} + restored;
    // More healing than there are losses to undo: the stack is back at its starting count, unhurt,
    // and the surplus is dropped.
    if (newCount > m_initialCount) {
        newCount = m_initialCount;
        restored = m_losses;
        top = full;
    }
    if (newCount <= 0) {
        // Nobody came back: a gone stack stays gone, with nothing left over on a creature that is not there.
        if (IsGone()) {
            topHitPoints = 0;
            return 0;
        }
    }
    count = static_cast<int32_t>(newCount);
    topHitPoints = static_cast<int32_t>(top);
    m_losses = std::max<int32_t>(0, m_losses - static_cast<int32_t>(restored));
    if (IsGone())
        state = UnitIdle;
    return static_cast<int32_t>(restored);
}

// The same sums as Resurrect without changing the stack, used to tell the result beforehand; the
// two have to be kept in step.
int32_t BattleUnit::RestorableCount(int32_t hitPoints) const
{
    const int32_t full = FullHitPoints();
    const int64_t top = int64_t{topHitPoints} + std::max(0, hitPoints);
    const int64_t n = top > full ? (top - 1) / full : 0;
    if (int64_t{count} + n > m_initialCount)
        return m_losses;
    return static_cast<int32_t>(n);
}

// Mends only the top creature and drops what is left over; the count does not change.
void BattleUnit::Heal(int32_t hitPoints)
{
    topHitPoints = Clamp32(std::min<int64_t>(int64_t{topHitPoints} + std::max(0, hitPoints), FullHitPoints()));
}

bool BattleUnit::CanRestore() const
{
    if (Has(RaisesGhosts))
        return false;
    return m_losses >= 1 || topHitPoints < FullHitPoints();
}

// Takes back last round's defence bonus, draws morale and counts down the spell effects. The
// constructor runs it too, so a new stack has a morale result from the start.
void BattleUnit::StartRound()
{
    m_waited = false;
    m_retaliations = 0;
    stats[StatDefence] -= m_defendBonus;
    m_defendBonus = 0;

    // Drawn for gone and undead stacks as well, so the number of draws a round does not depend on
    // morale. Morale 2 acts again on 0 to 9, ten times in 100; morale -2 freezes on the same
    // values.
    const int r = CombatDice().Random(100);
    const int32_t m = Morale();
    if (m > 0 && r < 5 * m)
        m_moraleResult = MoraleResult::ActsAgain;
    else if (m < 0 && r < -5 * m)
        m_moraleResult = MoraleResult::Frozen;
    else
        m_moraleResult = MoraleResult::Normal;

    if (Has(Regeneration) && !IsGone())
        topHitPoints = FullHitPoints();

    for (size_t i = 0; i < effects.size();) {
        SpellEffectEntry& effect = effects[i];
        if (effect.rounds == PermanentEffect) {
            ++i;
        } else if (effect.rounds <= 1) {
            // An effect of no rounds at all ends here too, rather than counting down forever.
            RemoveEffectAt(i);
        } else {
            --effect.rounds;
            ++i;
        }
    }
}

// Five in 100 for each point of luck, good or bad. The draw is made at luck 0 too, which keeps the
// sequence of draws steady.
LuckResult BattleUnit::RollLuck()
{
    const int r = CombatDice().Random(100);
    const int32_t l = Luck();
    if (l > 0 && r < 5 * l)
        return LuckResult::Good;
    if (l < 0 && r < -5 * l)
        return LuckResult::Bad;
    return LuckResult::None;
}

void BattleUnit::Defend()
{
    // A quarter of the defence skill, rounded up: 10 gives 3. The amount is remembered so that
    // StartRound can take off exactly what was added.
    m_defendBonus = (DefenseSkill() + 3) / 4;
    stats[StatDefence] += m_defendBonus;
}

int32_t BattleUnit::AdjustedValue(int32_t value) const
{
    // Each share is added to the running value in whole numbers: 100 becomes 150 for a shooter
    // with shots left and 187 if it also flies, and a disabled or gone stack keeps a quarter of
    // that, 46.
    if (Record().shots > 0 && m_shots > 0)
        value += value >> 1;
    if (Flies())
        value += value >> 2;
    return IsGone() || disabled != 0 ? value >> 2 : value;
}

// Returns 0 for a mix of good and harmful effects, 1 for good only, 2 for harmful only and -1 for
// neither. Effects without a spell or an effect record are passed over.
int BattleUnit::EffectBalance() const
{
    bool good = false;
    bool bad = false;
    for (const SpellEffectEntry& effect : effects) {
        if (effect.spell == nullptr)
            continue;
        const SpellEffectInfo* info = SpellEffectOf(static_cast<int32_t>(effect.spell->Id()));
        if (info == nullptr)
            continue;
        good = good || info->polarity == Beneficial;
        bad = bad || info->polarity == Harmful;
    }
    if (good && bad)
        return 0;
    if (good)
        return 1;
    if (bad)
        return 2;
    return -1;
}

// ---- Maps.

void BattleUnit::FieldCellMap(ByteGrid& map, const ByteGrid& grid, const Siege* siege, bool castleSide)
{
    // When both grids have the field's size the cells can be copied by index; otherwise they go
    // one by one, and cells the source lacks become blocked.
    if (grid.Width() == BattleFieldWidth && grid.Height() == BattleFieldHeight && map.Width() == BattleFieldWidth &&
        map.Height() == BattleFieldHeight && map.HasCells()) {
        const uint8_t* from = grid.Cells();
        uint8_t* to = map.Cells();
        for (int32_t i = 0; i < BattleCellCount; ++i)
            to[i] = static_cast<uint8_t>(from[i] & CellCodeMask);
    } else {
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            for (int32_t x = 0; x < BattleFieldWidth; ++x)
                map.At(x, y) = static_cast<uint8_t>(grid.Get(x, y, CellBlocked) & CellCodeMask);
    }
    // Comes after the copy, which would overwrite the siege's marks.
    if (siege != nullptr)
        siege->MarkGrid(map, castleSide);
}

void BattleUnit::MarkStacks(ByteGrid& map, const BattleArmy& own, const BattleArmy& enemy, const BattleUnit* except)
{
    auto mark = [&map](const BattleUnit& stack, uint8_t code) {
        for (Point at : {stack.cell, stack.TailCell()})
            if (InBattleField(at))
                map.At(at.x, at.y) = code;
    };
    // The excepted stack is left out so that it does not stand in its own way, and gone stacks so
    // that their cells stay open.
    for (const auto& stack : own.Stacks())
        if (stack.get() != except && !stack->IsGone())
            mark(*stack, CellFriend);
    for (const auto& stack : enemy.Stacks())
        if (!stack->IsGone())
            mark(*stack, CellEnemy);
}

void BattleUnit::InitCellMap(const ByteGrid& grid, const Siege* siege)
{
    FieldCellMap(m_cellMap, grid, siege, QueryAs<CastleParticipant>(m_participant) != nullptr);
}

void BattleUnit::ClearTargets()
{
    m_meleeTargets.clear();
    m_approachTargets.clear();
    m_shotTargets.clear();
}

void BattleUnit::UpdateCellMap(const ByteGrid& grid, const BattleArmy& own, const BattleArmy& enemy, const Siege* siege)
{
    // The targets were worked out from the old map and would no longer fit the new one, so they go
    // first. Then the field is laid down and the stacks are marked over it.
    ClearTargets();
    InitCellMap(grid, siege);
    MarkStacks(m_cellMap, own, enemy, this);
}

// A shorter way when a map with the stacks marked already exists: it is taken over whole and only
// this stack's own cells get the codes passed in.
void BattleUnit::UpdateCellMap(const ByteGrid& marked, uint8_t headCode, uint8_t tailCode)
{
    ClearTargets();
    if (marked.HasCells() && m_cellMap.HasCells() && marked.Width() == m_cellMap.Width() &&
        marked.Height() == m_cellMap.Height()) {
        std::copy_n(marked.Cells(), static_cast<size_t>(marked.Width()) * static_cast<size_t>(marked.Height()),
                    m_cellMap.Cells());
    } else {
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            for (int32_t x = 0; x < BattleFieldWidth; ++x)
                m_cellMap.At(x, y) = marked.Get(x, y, CellBlocked);
    }
    const Point tail = TailCell();
    if (InBattleField(tail))
        m_cellMap.At(tail.x, tail.y) = tailCode;
    // The head is written last, so its code stands if both points are the same cell.
    if (InBattleField(cell))
        m_cellMap.At(cell.x, cell.y) = headCode;
}

// One shared cell stands in for places off the field and is reset at each call. A reference to it
// is good only until the next call, and two held together are the same cell.
CostCell& BattleUnit::OutsideCost()
{
    // Whatever the last caller wrote into it is forgotten.
    static CostCell outside;
    outside = CostCell{};
    return outside;
}

void BattleUnit::ClearCostMap()
{
    m_costMap.fill(CostCell{});
}

// ---- Texts.

void BattleUnit::LogLine(const CombatParticipant& from, const String& text) const
{
    String line = SideLogPrefix(from);
    line += text;
    m_log->AddLogLine(line);
}

void BattleUnit::LogWithIcon(int textId, SpriteId sprite)
{
    LogLine(*m_participant, String::Format(UiText(textId), CreatureGroupName(creature).Chars()));
    // The icon goes into the text as four hexadecimal digits, so sprite 0x2A is written as #I002A.
    m_log->ShowFloatingText(String::Format(u"#I%04X", sprite), cell);
}

void BattleUnit::LogHighMorale()
{
    LogWithIcon(HighMoraleLogText, UiSprite::LogHighMorale);
}
void BattleUnit::LogLowMorale()
{
    LogWithIcon(LowMoraleLogText, UiSprite::LogLowMorale);
}
void BattleUnit::LogGoodLuck()
{
    LogWithIcon(GoodLuckLogText, UiSprite::LogGoodLuck);
}
void BattleUnit::LogBadLuck()
{
    LogWithIcon(BadLuckLogText, UiSprite::LogBadLuck);
}

void BattleUnit::TakeTurretShot(const CombatParticipant& castleSide)
{
    LogLine(castleSide, String::Format(UiText(UiTextId::LogTurretDamage), FortificationShotDamage));
    // TakeDamage may lower its argument, so the constant goes through a variable. The log line
    // above still names the full 50 when the stack had less.
    int32_t damage = FortificationShotDamage;
    TakeDamage(damage);
}

void BattleUnit::TakeMoatDamage(const CombatParticipant& castleSide)
{
    LogLine(castleSide, String::Format(UiText(UiTextId::LogMoatDamage), FortificationShotDamage));
    int32_t damage = FortificationShotDamage;
    TakeDamage(damage);
}

void BattleUnit::WriteBack(Army& army)
{
    // A stack whose slot lies outside the army has nowhere to return to, so its survivors are not
    // kept.
    if (m_armySlot < 0 || m_armySlot >= ArmySlotCount)
        return;
    army[m_armySlot].count = count;
    // The slot is emptied only for a stack that lost creatures and has none left. Clearing the
    // tally also makes a second call leave the slot's contents in place.
    if (m_losses > 0) {
        m_losses = 0;
        if (count == 0)
            army.ClearSlot(m_armySlot);
    }
}
