/*
 * Carries out combat spells on battle stacks. CombatSpell::CanTarget filters stacks by the
 * caster's row, and Apply then changes the stack or battle. A lasting effect is stored in the
 * target's effects list with its spell and a value, and removing the entry calls that spell's
 * Revert with the value. The list and the changed fields must therefore stay in step: fields
 * change when an entry is added and change back when it goes.
 */
#include "game/model/spells/CombatSpell.h"

#include "game/media/DrawingRoutines.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"

#include <algorithm>
#include <climits>

namespace {

// Saturates instead of wrapping, so a sum of INT32_MAX + 5 stays INT32_MAX.
int32_t Held32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

bool IsStat(int index)
{
    return index >= 0 && index < HeroStatCount;
}

// Adds in 64 bits before narrowing. An index outside the stat table changes nothing, so a row with
// a bad index is harmless both when applied and when reverted.
void AddToStat(SpellTargetState& target, int index, int32_t amount)
{
    if (IsStat(index)) {
        int32_t& stat = target.stats[static_cast<size_t>(index)];
        stat = Held32(int64_t{stat} + amount);
    }
}

const CreatureRecord* RecordOf(CreatureId creature)
{
    return creature >= 0 && creature < CreatureCount ? &CreatureTable[static_cast<size_t>(creature)] : nullptr;
}

void RemoveAllEffects(SpellTarget& target)
{
    // Goes from the newest entry to the oldest, running each spell's Revert on the way.
    while (!target.effects.empty())
        target.RemoveEffectAt(target.effects.size() - 1);
}

}  // namespace

// ---- The effect list.

void SpellTarget::AddEffect(const CombatSpell& spell, int32_t rounds, int32_t value)
{
    effects.push_back(SpellEffectEntry{&spell, rounds, value});
}

void SpellTarget::RemoveEffectAt(size_t index)
{
    if (index >= effects.size())
        return;
    // The entry is copied because erase invalidates the reference, and it leaves the list before
    // Revert runs, so Revert sees the list without it.
    const SpellEffectEntry entry = effects[index];
    effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.spell)
        entry.spell->Revert(*this, entry.value);
}

void SpellTarget::RemoveEffectsOf(uint32_t spellId)
{
    // The index stays put after a removal, since the next entry has moved into that place.
    for (size_t i = 0; i < effects.size();) {
        if (effects[i].spell && effects[i].spell->Id() == spellId)
            RemoveEffectAt(i);
        else
            ++i;
    }
}

// Gives the first match only; a spell such as DisruptingRaySpell can have several entries on one
// stack.
int SpellTarget::FindEffect(uint32_t spellId) const
{
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i].spell && effects[i].spell->Id() == spellId)
            return static_cast<int>(i);
    return -1;
}

bool IsWounded(const SpellTarget& target)
{
    const CreatureRecord* record = RecordOf(target.creature);
    if (!record)
        return false;
    // With 10 hit points in the record and a bonus of 5, a top creature at 12 is wounded, because
    // 12 < 15.
    return int64_t{target.topHitPoints} < int64_t{record->hitPoints} + target.stats[StatHitPointBonus];
}

// ---- The common rules.

int CombatSpell::SchoolLevel(const SpellCaster& caster) const
{
    return GetSpellSchoolLevel(static_cast<int32_t>(Id()), caster.CasterHero());
}

int32_t CombatSpell::EffectRounds(const SpellCaster& caster)
{
    // A caster without a hero counts as power 0, so its effects get 0 rounds.
    const Hero* hero = caster.CasterHero();
    const int32_t power = hero ? hero->GetStat(StatSpellPower) : 0;
    return power > 0 ? power : 0;
}

// Every test must pass. The flags come from the caster's own row, so the stacks allowed can differ
// with school level.
bool CombatSpell::CanTarget(SpellCaster& caster, const SpellTarget& target) const
{
    const int flags = Row(caster).targetFlags;
    if (target.state == StackDestroyed && !CanTargetDestroyed())
        return false;
    const CreatureRecord* record = RecordOf(target.creature);
    if (!record)
        return false;
    // The school immunities are consecutive ability bits starting at ImmuneToAir, so the school
    // number serves as the shift.
    if (record->abilities & (ImmuneToAir << Info().school))
        return false;
    // The mask has one bit for each spell level: a mask of 8 stops spells of level 3 only.
    if (target.immunityMask & (1 << Info().level))
        return false;
    const bool ownSide = target.side == caster.Side();
    if (ownSide && !(flags & TargetOwnSide))
        return false;
    if (!ownSide && !(flags & TargetOtherSide))
        return false;
    // A stack that is neither undead nor lifeless counts as living; one that is both would need
    // both flags.
    const bool undead = record->Has(Undead);
    const bool lifeless = record->Has(Lifeless);
    if (undead && !(flags & TargetUndead))
        return false;
    if (lifeless && !(flags & TargetLifeless))
        return false;
    if (!undead && !lifeless && !(flags & TargetLiving))
        return false;
    if (record->shots == 0 && !(flags & TargetWithoutShots))
        return false;
    if (record->shots > 0 && !(flags & TargetWithShots))
        return false;
    return true;
}

bool CombatSpell::AddEffect(SpellTarget& target, int32_t rounds, int32_t value) const
{
    const int existing = target.FindEffect(Id());
    if (existing >= 0) {
        // Only the rounds are renewed. The stored value stays as first applied, even if the new
        // cast is stronger, so that Revert takes back exactly what was added.
        target.effects[static_cast<size_t>(existing)].rounds = rounds;
        return false;
    }
    target.AddEffect(*this, rounds, value);
    return true;
}

String& CombatSpell::Describe(String& out, const Hero* hero) const
{
    (void)hero;
    out.Clear();
    return out;
}

// ---- Damage.

int32_t DamageSpell::Damage(const Hero* hero, const SpellTarget* target) const
{
    // Example: power 5, valueA 10 and an effect bonus of 20 percent give 50 + 10 = 60. Ultimate
    // power 3 adds half, making 90. A resistance of 25 takes off 22, leaving 68, and
    // SpellDamageReduction quarters that to 17. Without a hero the sum starts at 0.
    int64_t d = 0;
    if (hero) {
        const int64_t a = GetSpellSchoolLevel(static_cast<int32_t>(Id()), hero);
        const int64_t base = int64_t{hero->GetStat(StatSpellPower)} * Info().mastery[static_cast<size_t>(a)].valueA;
        d = base + base * hero->GetStat(StatSpellEffectPercent) / 100;
        if (hero->HasUltimatePower(3))
            d += d >> 1;
    }
    d = std::max<int64_t>(d, 0);
    // Describe passes no target and so shows the figure before resistance and reduction.
    if (!target)
        return Held32(d);
    const int64_t resistance =
        std::clamp<int64_t>(target->stats[static_cast<size_t>(StatFirstSpellResistance + Info().school)], 0, 100);
    d -= d * resistance / 100;
    const CreatureRecord* record = RecordOf(target->creature);
    if (record && record->Has(SpellDamageReduction))
        d = d <= 7 ? 1 : d >> 2;
    return Held32(d);
}

bool DamageSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    int32_t d = Damage(caster.CasterHero(), &target);
    String text = FormatNumber(d, false);
    const int32_t killed = target.TakeDamage(d);
    if (killed > 0)
        text.AppendFormat(u" (-%d)", killed);
    // Damage to the caster's own side is not credited to the caster.
    if (target.side != caster.Side())
        caster.AddDamageDealt(d);
    target.Battle().ShowFloatingText(text, target.cell);
    return true;
}

String& DamageSpell::Describe(String& out, const Hero* hero) const
{
    out = String::Format(u"Does %d points of damage.", Damage(hero, nullptr));
    return out;
}

// ---- Lasting figures.

bool EffectSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    const int32_t amount = Row(caster).valueB;
    // Row 0's valueA names the stat at every school level, because Revert has no caster to pick a
    // row with; valueB of the caster's row is the amount.
    if (AddEffect(target, EffectRounds(caster), amount))
        AddToStat(target, Info().mastery[0].valueA, amount);
    return true;
}

void EffectSpell::Revert(SpellTarget& target, int32_t value) const
{
    AddToStat(target, Info().mastery[0].valueA, -value);
}

bool DisruptingRaySpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    // Rays add up: each leaves its own permanent effect.
    const int32_t amount = Row(caster).valueA;
    // This bypasses CombatSpell::AddEffect, which would merge repeat casts. Two rays of 3 lower
    // defence by 6, and each entry gives back its own 3 when removed.
    AddToStat(target, StatDefence, -amount);
    target.AddEffect(*this, PermanentEffect, amount);
    return true;
}

void DisruptingRaySpell::Revert(SpellTarget& target, int32_t value) const
{
    AddToStat(target, StatDefence, value);
}

bool RaiseDeadSpell::CanTarget(SpellCaster& caster, const SpellTarget& target) const
{
    // Destroyed stacks get past the base test because this class overrides CanTargetDestroyed;
    // CanRestore then has the last word.
    return CombatSpell::CanTarget(caster, target) && target.CanRestore();
}

bool RaiseDeadSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    const Hero* hero = caster.CasterHero();
    target.Resurrect(hero ? EffectValueA(*hero) : 0);
    return true;
}

// ---- Summoning.

bool SummonSpell::FindCell(const ByteGrid& grid, int32_t side, bool twoCell, Point& cell)
{
    // Side 0 searches from the left edge rightwards, any other side from the right edge leftwards.
    const int32_t inward = side == 0 ? 1 : -1;
    int32_t column = side == 0 ? 0 : grid.Width() - 1;
    // A two-cell creature starts one column in, so its tail fits behind it. On a grid 15 wide,
    // side 1 begins at column 13 with the tail in 14. The returned cell is the inner one.
    if (twoCell)
        column += inward;
    std::vector<int32_t> rows;
    auto isFree = [&grid](int32_t x, int32_t y) {
        // The top bit of the cell is masked off, so it has no say in whether the cell is free.
        return grid.Contains(x, y) && (grid.At(x, y) & 0x7F) == FreeBattleCell;
    };
    for (; column >= 0 && column < grid.Width(); column += inward) {
        rows.clear();
        for (int32_t row = 0; row < grid.Height(); ++row)
            if (isFree(column, row) && (!twoCell || isFree(column - inward, row)))
                rows.push_back(row);
        if (!rows.empty()) {
            const int pick = Dice().Random(static_cast<int>(rows.size()));
            // The pick is held to the last row in the list, so the index stays in range even if
            // the roll equals the count.
            cell = Point{column, rows[static_cast<size_t>(std::min<int>(pick, static_cast<int>(rows.size()) - 1))]};
            return true;
        }
    }
    return false;
}

// The target is ignored. Each failure returns before AddSummonedStack, so a false result leaves
// the battle without a new stack.
bool SummonSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    (void)target;
    const Hero* hero = caster.CasterHero();
    const CreatureId creature = BaseValue();
    const CreatureRecord* record = RecordOf(creature);
    if (!record)
        return false;
    const int32_t count = hero ? EffectValueB(*hero) : 0;
    ByteGrid grid;
    if (!grid.Init(BattleFieldWidth, BattleFieldHeight))
        return false;
    grid.Fill(0);
    caster.Battle().BuildPassability(grid);
    Point cell;
    if (!FindCell(grid, caster.Side(), record->width == 2, cell))
        return false;
    caster.Battle().AddSummonedStack(caster.Side(), CreatureStack{creature, count}, cell);
    return true;
}

// ---- Damage modes, blindness and walls.

bool BlessCurseSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    const SpellMastery& row = Row(caster);
    // The spell named by valueB goes first. If it is also a BlessCurseSpell, its Revert sets
    // damageMode to 0 and would wipe out the new mode if it ran later.
    target.RemoveEffectsOf(static_cast<uint32_t>(row.valueB));
    if (AddEffect(target, EffectRounds(caster), 0))
        target.damageMode = row.valueA;
    return true;
}

void BlessCurseSpell::Revert(SpellTarget& target, int32_t value) const
{
    (void)value;
    target.damageMode = 0;
}

bool BlindSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    const SpellMastery& row = Row(caster);
    // As with BlessCurseSpell, the removal comes before the fields are set, so a Revert it
    // triggers cannot undo them.
    target.RemoveEffectsOf(static_cast<uint32_t>(row.valueB));
    if (AddEffect(target, EffectRounds(caster), 0)) {
        target.disabled = 1;
        target.retaliationFactor = row.valueA;
    }
    return true;
}

void BlindSpell::Revert(SpellTarget& target, int32_t value) const
{
    (void)value;
    target.disabled = 0;
    // A factor of 1 is the resting value, restored whatever the row had set.
    target.retaliationFactor = 1;
}

bool EarthquakeSpell::CanTarget(SpellCaster& caster, const SpellTarget& target) const
{
    // Only stacks of side 1 qualify, and only in a siege with a wall still standing.
    if (!CombatSpell::CanTarget(caster, target) || target.side != 1)
        return false;
    const CombatSpellBattle& battle = caster.Battle();
    return battle.HasSiege() && battle.HasStandingWall();
}

bool EarthquakeSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    // The walls are the battle's to hit; the stack itself is untouched.
    (void)caster;
    (void)target;
    return true;
}

// ---- Removing effects.

bool DispelSpell::CanTarget(SpellCaster& caster, const SpellTarget& target) const
{
    return CombatSpell::CanTarget(caster, target) && !target.effects.empty();
}

bool DispelSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    (void)caster;
    // Helpful and harmful effects go alike, permanent rays included.
    RemoveAllEffects(target);
    return true;
}

bool CureSpell::CanTarget(SpellCaster& caster, const SpellTarget& target) const
{
    // Any effect is enough here, even a helpful one that Apply will leave in place.
    return CombatSpell::CanTarget(caster, target) && (IsWounded(target) || !target.effects.empty());
}

bool CureSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    for (size_t i = 0; i < target.effects.size();) {
        const CombatSpell* spell = target.effects[i].spell;
        const SpellEffectInfo* effect = spell ? SpellEffectOf(static_cast<int32_t>(spell->Id())) : nullptr;
        // Effects whose spell has no SpellEffectInfo are kept, as are those not marked Harmful.
        if (effect && effect->polarity == Harmful)
            target.RemoveEffectAt(i);
        else
            ++i;
    }
    const Hero* hero = caster.CasterHero();
    // Healing follows the removals, so it works on the stats as the reverts left them.
    target.Heal(hero ? EffectValueC(*hero) : 0);
    return true;
}

bool AntiMagicSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    // This also removes an earlier effect of this same spell, whose Revert clears the mask.
    // AddEffect therefore finds none and the mask is set afresh from the caster's present row,
    // unlike spells that merely renew their rounds.
    RemoveAllEffects(target);
    if (AddEffect(target, EffectRounds(caster), 0))
        target.immunityMask = Row(caster).valueA;
    return true;
}

void AntiMagicSpell::Revert(SpellTarget& target, int32_t value) const
{
    (void)value;
    target.immunityMask = 0;
}

bool PrayerSpell::Apply(SpellCaster& caster, SpellTarget& target) const
{
    const int32_t amount = Row(caster).valueA;
    // One stored amount serves all three stats, so Revert can undo them together from a single
    // value.
    if (AddEffect(target, EffectRounds(caster), amount)) {
        AddToStat(target, StatAttack, amount);
        AddToStat(target, StatDefence, amount);
        AddToStat(target, StatSpeedBonus, amount);
    }
    return true;
}

void PrayerSpell::Revert(SpellTarget& target, int32_t value) const
{
    AddToStat(target, StatAttack, -value);
    AddToStat(target, StatDefence, -value);
    AddToStat(target, StatSpeedBonus, -value);
}
