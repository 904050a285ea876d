/*
 * Keeps a hero's state consistent while it moves between pool and map, gains and loses bonuses,
 * and passes through days, weeks and battles. Bonuses are written into the hero's own stat table,
 * and GetStat sums that with the base and the owner's kingdom table; travel points, sight and
 * spell points are derived from the sum on demand. Modifiers are also kept in a list, so that the
 * resets can take back what each one added. The resets therefore drop expired modifiers first and
 * recompute afterwards.
 */
#include "game/model/heroes/Hero.h"

#include "game/media/UiText.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"

#include <algorithm>

namespace {

inline constexpr CreatureId Rogue = 36;
inline constexpr int32_t VisionsSpell = 15;
inline constexpr uint16_t ValidSpellCount = SpellCount;

// A class outside 0-5 falls back to row 0, so the table is never indexed out of range.
const StartArmyRow& StartRow(int heroClass)
{
    return StartArmyByClass[static_cast<size_t>(heroClass >= 0 && heroClass < 6 ? heroClass : 0)];
}

bool ValidStat(int stat)
{
    return stat >= 0 && stat < HeroStatCount;
}

}  // namespace

// The order matters: m_skills and m_artifacts write through to this hero, so m_own is declared
// before both. Skills and army must be in place before the last lines, because spell points come
// from the stats and travel points also from the slowest creature in the army.
Hero::Hero(const HeroTemplate& heroTemplate)
    : MapObject(InvalidMapPoint, true), m_template(&heroTemplate), m_skills(m_own), m_artifacts(*this)
{
    m_experience = RandomHeroValue(Dice());
    m_base = heroTemplate.bonus;
    m_skills.AddAll(heroTemplate.skills);
    MakeStartArmy();
    RandomizeEmptyCounts(Dice(), m_army);
    for (uint16_t spell : heroTemplate.spells)
        LearnSpell(spell);
    m_spellPoints = MaxSpellPoints();
    m_facing = 0;
    m_travelPoints = TravelPointsPerDay();
}

Hero::~Hero() = default;

// ---- Placement.

void Hero::PlaceOnMap(Player* owner, MapPoint cell, uint8_t facingCode)
{
    m_owner = owner;
    m_spellBookTab = 0;
    SetPosition(cell);
    m_offMap = 0;
    // With RandomFacingFlag set the low bits are ignored and one of 8 directions is drawn;
    // otherwise only the low three bits count, so code 0x0B gives facing 3.
    m_facing = (facingCode & RandomFacingFlag) ? static_cast<uint8_t>(Dice().Next() % 8)
                                               : static_cast<uint8_t>(facingCode & 7);
}

// Level, skills, spells and artifacts stay as they are, and so does the army unless newArmy is
// set. Owner and position are cleared before SetObjectUnder, so the leave hook sees a hero without
// an owner and off the map.
void Hero::ReturnToPool(bool newArmy)
{
    m_owner = nullptr;
    m_offMap = 1;
    SetPosition(InvalidMapPoint);
    m_path = Path(Point{InvalidMapPoint.x, InvalidMapPoint.y});
    m_moving = 0;
    if (m_objectUnder)
        SetObjectUnder(nullptr);
    if (newArmy) {
        MakeStartArmy();
        RandomizeEmptyCounts(Dice(), m_army);
    }
}

void Hero::SetObjectUnder(MapConstruction* construction)
{
    if (construction == m_objectUnder)
        return;
    MapConstruction* old = m_objectUnder;
    // The new object is stored before either hook runs, so a hook that asks ObjectUnder gets the
    // new one. Setting the same object again returns early and fires no hooks.
    m_objectUnder = construction;
    if (old)
        old->OnHeroLeave(*this);
    if (construction)
        construction->OnHeroEnter(*this);
}

void Hero::MakeStartArmy()
{
    m_army.Clear();
    const StartArmyRow& row = StartRow(GetType());
    m_army.AddCreatures(row.first, row.firstMin + Dice().Random(row.firstMax - row.firstMin));
    const int32_t second = row.secondMin + Dice().Random(row.secondMax - row.secondMin);
    // The second creature's minimum is 0 in every class row, so the draw can come out as none;
    // then no stack is added.
    if (second != 0)
        m_army.AddCreatures(row.second, second);
}

void Hero::ResumeMove()
{
    Installed<ModelGame>().CenterOnHero(*this);
    if (IsComputerOwned()) {
        ClearPath();
    } else if (!m_path.IsEmpty()) {
        // Fog and objects may have changed since the walk was planned.
        const PathStep destination = m_path.LastStep();
        // The destination was copied out first, because clearing the steps destroys the one it
        // came from.
        m_path.steps.clear();
        SetTargetAndMove({destination.x, destination.y});
    }
}

// ---- Identity.

String Hero::GetName() const
{
    return m_name.IsEmpty() ? UiTextString(m_template->nameTextId) : m_name;
}

int32_t Hero::OwnerColour() const
{
    return m_owner ? m_owner->Colour() : -1;
}

bool Hero::IsComputerOwned() const
{
    return m_owner && m_owner->Kind() == Player::KindComputer;
}

bool Hero::IsActiveHumanOwned() const
{
    World* world = Services().world;
    // The owner test also keeps an unowned hero from matching when there is no active human and
    // both pointers are null.
    return m_owner && world && world->ActiveHuman() == m_owner;
}

// ---- Stats.

int32_t Hero::GetStat(int stat) const
{
    if (!ValidStat(stat))
        return 0;
    const size_t i = static_cast<size_t>(stat);
    int32_t value = SaturatingAdd(m_base[i], m_own[i]);
    if (m_owner)
        value = SaturatingAdd(value, m_owner->KingdomBonus()[i]);
    return value;
}

void Hero::GetAllStats(StatTable& out) const
{
    for (int i = 0; i < HeroStatCount; ++i)
        out[static_cast<size_t>(i)] = GetStat(i);
}

int32_t Hero::TravelPointsPerDay() const
{
    // Speed 20 gives a base of 100; with 10 percent and a bonus of 5 the day has 100 + 10 + 5 =
    // 115 points. The arithmetic is 64-bit, and a negative result becomes 0.
    const int64_t b = 2 * (int64_t{m_army.SlowestSpeed()} + 30);
    const int64_t points = b + b * GetStat(StatTravelPercent) / 100 + GetStat(StatTravelBonus);
    return static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX));
}

int32_t Hero::SightRadius() const
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetStat(StatSightBonus)} + 4, 1, 128));
}

int32_t Hero::MaxSpellPoints() const
{
    const int64_t k = GetStat(StatKnowledge);
    // Ten points per knowledge plus the percentage, rounded toward zero: knowledge 5 with 25
    // percent gives 50 + 12 = 62.
    const int64_t points = 10 * k + k * GetStat(StatSpellPointPercent) * 10 / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX));
}

bool Hero::HasUltimatePower(int kind) const
{
    if (!m_artifacts.HasArtifactType(UltimateArtifactId))
        return false;
    const int heroClass = GetType();
    return heroClass >= 0 && heroClass < 6 && UltimatePowerByClass[static_cast<size_t>(heroClass)] == kind;
}

// The first source that applies wins: the timed spell, then a Rogue in the army, then an owned
// castle, which gives level 1 with radius 0. Scouting replaces the result only when strictly
// higher, so it never shortens the radius of a running spell.
int Hero::ObjectInfoLevel(int32_t& radius) const
{
    int level = 0;
    radius = 0;
    int32_t visions = 0;
    if (TimedSpellValue(VisionsSpell, visions)) {
        level = 2;
        radius = visions;
    } else if (m_army.CountOf(Rogue) > 0) {
        level = 2;
        radius = 5;
    } else if (m_owner && m_owner->CastleCount() > 0) {
        level = 1;
    }
    const int scouting = m_skills.LevelOf(SkillScouting);
    if (scouting > level) {
        level = scouting;
        radius = 5;
    }
    return level;
}

// ---- Spells.

bool Hero::KnowsSpell(int spell) const
{
    return std::find(m_knownSpells.begin(), m_knownSpells.end(), spell) != m_knownSpells.end();
}

bool Hero::LearnSpell(int spell)
{
    if (spell < 0 || spell >= ValidSpellCount || KnowsSpell(spell))
        return false;
    m_knownSpells.push_back(static_cast<uint16_t>(spell));
    return true;
}

// ---- Modifiers.

bool Hero::AddModifier(const HeroModifier& modifier)
{
    if (modifier.stat != HeroModifier::Marker && !ValidStat(modifier.stat))
        return false;
    if (modifier.stat != HeroModifier::Marker) {
        // A saved hero's amounts are read from the file: a sum past 32 bits is refused, not wrapped.
        int32_t& own = m_own[static_cast<size_t>(modifier.stat)];
        int32_t total = 0;
        if (__builtin_add_overflow(own, modifier.amount, &total))
            return false;
        own = total;
    }
    m_modifiers.push_back(modifier);
    return true;
}

void Hero::RemoveModifiersOfSource(int32_t source)
{
    auto it = m_modifiers.begin();
    while (it != m_modifiers.end()) {
        if (it->source == source) {
            if (it->stat != HeroModifier::Marker) {
                // The others' sum can lie outside 32 bits even when every total on the way did not.
                int32_t& own = m_own[static_cast<size_t>(it->stat)];
                const int64_t rest = int64_t{own} - it->amount;
                own = static_cast<int32_t>(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX));
            }
            it = m_modifiers.erase(it);
        } else {
            ++it;
        }
    }
}

bool Hero::HasModifierFrom(uint32_t origin) const
{
    for (const HeroModifier& modifier : m_modifiers)
        if (modifier.origin == origin)
            return true;
    return false;
}

// The first matching effect answers; value is left untouched when there is none.
bool Hero::TimedSpellValue(int32_t spell, int32_t& value) const
{
    for (const TimedSpellEffect& effect : m_timedEffects)
        if (effect.spell == spell) {
            value = effect.value;
            return true;
        }
    return false;
}

// ---- Resets.

void Hero::NewDay()
{
    RemoveModifiersOfSource(HeroModifier::UntilNewDay);
    m_travelPoints = TravelPointsPerDay();
    m_notMovedToday = 1;
    const int32_t maximum = MaxSpellPoints();
    // Points above the maximum are kept, not cut. Below it, 8 of 50 with a regeneration of 2
    // becomes 11, while ultimate power 2 refills at once.
    if (m_spellPoints < maximum) {
        if (HasUltimatePower(2)) {
            m_spellPoints = maximum;
        } else {
            const int32_t regained =
                SaturatingAdd(SaturatingAdd(m_spellPoints, GetStat(StatSpellPointRegeneration)), 1);
            m_spellPoints = std::min(maximum, regained);
        }
    }
    if (m_owner) {
        for (int kind = 0; kind < ResourceKindCount; ++kind) {
            const size_t i = static_cast<size_t>(StatGoldIncome + kind);
            // Uses only the hero's own two tables, not GetStat: that would add the kingdom's
            // income again for each hero. The income stats must follow StatGoldIncome in the order
            // of the resource kinds.
            m_owner->AddResource(kind, SaturatingAdd(m_base[i], m_own[i]));
        }
    }
    // The spells whose effect lasts the day end here; what ending does is the spell's own (none of the
    // adventure spells this build knows leaves anything to undo).
    m_timedEffects.clear();
}

void Hero::NewWeek()
{
    RemoveModifiersOfSource(HeroModifier::UntilNewWeek);
    m_travelPoints = TravelPointsPerDay();
}

void Hero::AfterBattle(bool select)
{
    RemoveModifiersOfSource(HeroModifier::UntilBattle);
    // A hero left without troops gets one creature of its class's first kind, so the army is not
    // empty afterwards.
    if (m_army.StackCount() == 0)
        m_army.AddCreatures(StartRow(GetType()).first, 1);
    if (select && m_owner && m_owner->Kind() == Player::KindHuman) {
        m_owner->SetCurrentHero(this);
        Installed<ModelGame>().CenterOnHero(*this);
    }
}

// ---- Artifacts.

bool Hero::AcceptsArtifact(uint16_t id) const
{
    if (!IsComputerOwned())
        return true;
    const GameObjectDatabase* database = Services().database;
    const ArtifactTemplate* record = database ? database->artifacts.Find(id) : nullptr;
    if (!record || record->type != 2)
        return true;
    const int64_t s = int64_t{GetStat(StatSpellPower)} + GetStat(StatKnowledge);
    const int64_t mean = (int64_t{GetStat(StatAttack)} + GetStat(StatDefence)) / 2;
    // A type 2 artifact is taken when power plus knowledge exceeds 20, or is at least 4 and above
    // the mean of attack and defence. A sum of 7 passes against a mean of 5 but not against 8.
    return !(s <= 20 && (s < 4 || !(s > mean)));
}

void Hero::TakeArtifact(uint16_t id)
{
    if (IsComputerOwned())
        m_artifacts.AutoEquip(id);
    else
        m_artifacts.EquipFree(id);
}

void Hero::ReceiveArtifacts(const std::vector<uint16_t>& artifacts)
{
    // A loser without artifacts leaves nothing to announce.
    if (!artifacts.empty() && !IsComputerOwned() && m_owner)
        Installed<ModelDialogs>().ShowCapturedArtifacts(*this, artifacts);
    for (uint16_t id : artifacts)
        TakeArtifact(id);
}
