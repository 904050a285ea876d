// Experience, levels, level-up offers, rewards and the raising of undead.

#include "game/media/UiSprite.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Indexed by level - 2: the first entry is for level 2, the last for level 12.
constexpr std::array<int32_t, 11> RequirementTable = {1000,  2000,  3200,  4600,  6200, 8000,
                                                      10000, 12200, 14700, 17500, 20600};
inline constexpr int32_t LevelUpSound = 2;
inline constexpr int32_t ExperienceIcon = static_cast<int32_t>(UiSprite::ExperienceMark);
inline constexpr int32_t Skeleton = 30;
inline constexpr int32_t Zombie = 31;

// Any class outside 0-5 is treated as class 0, which keeps the lookups in the weight tables within
// bounds.
HeroClass ClassOf(int heroClass)
{
    return static_cast<HeroClass>(heroClass >= 0 && heroClass < 6 ? heroClass : 0);
}

}  // namespace

int32_t ExperienceForLevel(int32_t level)
{
    if (level < 2)
        return 0;
    if (level <= 12)
        return RequirementTable[static_cast<size_t>(level - 2)];
    if (level > MaxHeroLevel)
        return std::numeric_limits<int32_t>::max();
    int64_t requirement = RequirementTable.back();
    int64_t step = 3100;
    for (int32_t n = 13; n <= level; ++n) {
        // The step grows before it is added, so level 13 needs 20600 + 3720 = 24320 and level 14
        // another 4464, 28784 in all. The division truncates on each round, so a closed formula
        // would give other figures.
        step += step / 5;
        requirement += step;
    }
    return requirement > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                             : static_cast<int32_t>(requirement);
}

// A negative amount lowers the experience, to 0 at the least, but never the level. One call can
// raise several levels: a level 1 hero reaching 2500 passes 1000 and 2000, gets two offers and
// stops at level 3, since level 4 needs 3200. Each skill is raised before the next offer is drawn,
// so later offers build on earlier picks.
void Hero::AddExperience(int32_t amount)
{
    m_experience = std::max(0, SaturatingAdd(m_experience, amount));
    const bool activeHuman = IsActiveHumanOwned();
    while (m_level < MaxHeroLevel && m_experience >= ExperienceForLevel(m_level + 1)) {
        ++m_level;
        const LevelUpChoice choice = PickLevelUpChoice();
        // The growth goes into the base table, so no reset takes it back. The index 0-3 from the
        // weighted draw is also the primary stat's index in the table.
        m_base[static_cast<size_t>(choice.primary)] += 1;
        int skill = -1;
        if (activeHuman) {
            Installed<ModelGame>().PlaySound(LevelUpSound);
            skill = Installed<ModelDialogs>().ChooseLevelUpSkill(*this, choice);
            // Only what was offered can be taken, whatever the dialog answers.
            if (skill != choice.firstSkill && skill != choice.secondSkill)
                skill = choice.firstSkill != -1 ? choice.firstSkill : choice.secondSkill;
        } else if (choice.firstSkill != -1 && choice.secondSkill != -1) {
            // With nobody to ask, the skill is drawn between the two offers; a single offer is
            // taken as it is, and -1 means there is nothing to raise.
            skill = Dice().Random(2) == 1 ? choice.secondSkill : choice.firstSkill;
        } else {
            skill = choice.firstSkill != -1 ? choice.firstSkill : choice.secondSkill;
        }
        if (skill != -1)
            m_skills.Raise(skill);
    }
    if (activeHuman) {
        const MapPoint at = Position();
        Installed<ModelGame>().ShowFloatingText(String::Format(u"+%d#I%04X", static_cast<int>(amount), ExperienceIcon),
                                                at.x, at.y);
    }
}

// Draws a primary stat and up to two skills by class weight. The first offer raises a known skill
// below level 2 if there is one, otherwise it is a new skill. The second is a new skill while the
// hero has room, and otherwise another raise. So a hero with one raisable skill and free room is
// offered that skill and a new one.
LevelUpChoice Hero::PickLevelUpChoice()
{
    const HeroClass heroClass = ClassOf(GetType());
    LevelUpChoice choice;
    const int primary = WeightedRandomIndex(Dice(), PrimaryStatWeights[heroClass].data(), 4);
    choice.primary = primary < 0 ? 0 : primary;

    std::array<uint8_t, SecondarySkillCount> newWeights = SkillWeights[heroClass];
    std::array<uint8_t, SecondarySkillCount> raiseWeights{};
    int raisable = 0;
    for (const SkillEntry& known : m_skills.Entries()) {
        if (known.skill >= SecondarySkillCount)
            continue;
        if (known.level < 2) {
            const uint8_t weight = SkillWeights[heroClass][known.skill];
            // A known skill may have weight 0 for the class, as skill 6 has for class 0. Giving it
            // 1 keeps it drawable, so the count of raisable skills matches the weights that can be
            // drawn.
            raiseWeights[known.skill] = weight == 0 ? 1 : weight;
            ++raisable;
        }
        // Every known skill leaves the pool of new ones, including those already at the top level.
        newWeights[known.skill] = 0;
    }
    const bool full = m_skills.Count() >= MaxKnownSkills;

    auto draw = [](std::array<uint8_t, SecondarySkillCount>& weights) {
        const int skill = WeightedRandomIndex(Dice(), weights.data(), SecondarySkillCount);
        // Clearing the drawn weight keeps the second draw from offering the same skill again.
        if (skill >= 0)
            weights[static_cast<size_t>(skill)] = 0;
        return skill;
    };

    if (raisable != 0) {
        // From here the count means what is left for the second offer: a full hero with one
        // raisable skill gets a single offer.
        --raisable;
        choice.firstSkill = draw(raiseWeights);
    } else if (full) {
        return choice;
    } else {
        choice.firstSkill = draw(newWeights);
    }
    if (full) {
        if (raisable != 0)
            choice.secondSkill = draw(raiseWeights);
    } else {
        choice.secondSkill = draw(newWeights);
    }
    return choice;
}

namespace {

// Adds amount to value, but takes away no more than value holds; false when that leaves nothing to add.
bool AddDownToZero(int32_t& value, int32_t& amount)
{
    // With 5 held, a loss of 8 is cut to 5, and amount is rewritten so that the caller reports the
    // real change. With 0 held any loss becomes 0 and counts as nothing given.
    amount = std::max(amount, -value);
    if (amount == 0)
        return false;
    value = SaturatingAdd(value, amount);
    return true;
}

}  // namespace

bool Hero::ApplyResourceReward(RewardItem& applied)
{
    if (!m_owner || applied.subType < 0 || applied.subType >= ResourceKindCount)
        return false;
    // The same trimming against the owner's stock: a loss of 500 from 300 held is recorded and
    // applied as 300.
    applied.amount = std::max(applied.amount, -m_owner->GetResource(applied.subType));
    if (applied.amount == 0)
        return false;
    m_owner->AddResource(applied.subType, applied.amount);
    return true;
}

bool Hero::ApplyArtifactReward(RewardItem& applied)
{
    uint32_t id = static_cast<uint32_t>(applied.subType);
    const GameObjectDatabase* database = Services().database;
    // Ids from RandomArtifactBase up to 0xFE above it ask for a random artifact, with the offset
    // handed to the draw. The id drawn replaces subType below, so the applied reward names the
    // real artifact.
    if (id >= RandomArtifactBase && id <= RandomArtifactBase + 0xFE)
        id = database ? database->artifacts.DrawRandom(Dice(), id - RandomArtifactBase) : NoArtifact;
    if (id == NoArtifact || !database || !database->artifacts.Find(id))
        return false;
    applied.subType = static_cast<int32_t>(id);
    TakeArtifact(static_cast<uint16_t>(id));
    return true;
}

bool Hero::ApplySpellReward(int32_t spell)
{
    SpellRules* spells = Services().spells;
    if (!spells || spell < 0 || spell >= SpellCount)
        return false;
    // With a StatWisdom of 1, spells of levels 1 and 2 are accepted and level 3 is refused. The
    // sum is 64-bit, so an extreme stat cannot overflow it.
    if (spells->SpellLevel(spell) >= int64_t{GetStat(StatWisdom)} + 2)
        return false;
    LearnSpell(spell);
    return true;
}

bool Hero::ApplyCreatureReward(RewardItem& applied)
{
    if (applied.subType < 0 || applied.subType >= CreatureCount)
        return false;
    const CreatureId creature = applied.subType;
    // A reference into the reward, so trimming a loss to the creatures the army really has also
    // corrects the amount reported.
    int32_t& amount = applied.amount;
    amount = std::max(amount, -m_army.CountOf(creature));
    if (amount == 0)
        return false;
    if (amount < 0) {
        // Losses come straight out of the army. For gains, a computer player's hero leaves the
        // merging to JoinGuard, and any other hero gets the MakeRoom dialog only when the army
        // cannot take the stack.
        m_army.AddCreatures(creature, amount);
    } else if (IsComputerOwned()) {
        if (ComputerPlayers* computers = Services().computers)
            computers->JoinGuard(*m_owner, m_army, CreatureStack{creature, amount});
    } else if (!m_army.AddCreatures(creature, amount)) {
        Installed<ModelDialogs>().MakeRoom(*this, CreatureStack{creature, amount});
    }
    return true;
}

bool Hero::ApplyRewardTo(RewardItem& applied, uint32_t origin)
{
    switch (applied.kind) {
    case RewardKind::Resource:
        return ApplyResourceReward(applied);
    case RewardKind::Experience:
        if (applied.amount <= 0)
            return false;
        // For the active human this can open level-up dialogs before the reward call returns.
        AddExperience(applied.amount);
        return true;
    case RewardKind::SpellPoints:
        // Gains are not capped at the daily maximum here; NewDay keeps surplus spell points but
        // resets travel points.
        return AddDownToZero(m_spellPoints, applied.amount);
    case RewardKind::TravelPoints:
        return AddDownToZero(m_travelPoints, applied.amount);
    case RewardKind::Morale:
    case RewardKind::Luck: {  // until the next battle
        HeroModifier modifier;
        modifier.origin = origin;
        modifier.stat = applied.kind == RewardKind::Morale ? StatMorale : StatLuck;
        // AfterBattle removes modifiers with this source, while origin lets HasModifierFrom tell
        // whether the same giver has already granted one.
        modifier.source = HeroModifier::UntilBattle;
        modifier.amount = applied.amount;
        AddModifier(modifier);
        return true;
    }
    case RewardKind::PrimarySkill:
        // The range test comes first and short-circuits, so a bad subType never indexes the table.
        return applied.subType >= 0 && applied.subType <= 3 &&
            AddDownToZero(m_base[static_cast<size_t>(applied.subType)], applied.amount);
    case RewardKind::Artifact:
        return ApplyArtifactReward(applied);
    case RewardKind::Spell:
        return ApplySpellReward(applied.subType);
    case RewardKind::Creatures:
        return ApplyCreatureReward(applied);
    default:
        return false;
    }
}

std::unique_ptr<RewardItem> Hero::ApplyReward(const RewardItem& reward, uint32_t origin)
{
    // Works on a copy: the trimming and the random draw alter the applied reward, while the
    // caller's original stays as it was.
    auto applied = std::make_unique<RewardItem>(reward);
    if (!ApplyRewardTo(*applied, origin))
        return nullptr;
    return applied;
}

int32_t Hero::RaiseUndead(int32_t enemyDead)
{
    const int32_t percent = GetStat(StatNecromancyPercent);
    if (percent <= 0 || enemyDead <= 0)
        return 0;
    // A negative level means the skill is not known. The percentage alone is not enough, since
    // other bonuses can feed that stat too.
    if (m_skills.LevelOf(SkillNecromancy) < 0)
        return 0;
    // At 10 percent, 30 dead raise 3, and 5 dead would give 0 but are lifted to 1. At 150 percent
    // the result is held to the number of dead.
    const int64_t raised = std::clamp<int64_t>(int64_t{enemyDead} * percent / 100, 1, enemyDead);
    const int32_t n = static_cast<int32_t>(raised);
    const CreatureId creature = HasUltimatePower(4) ? Zombie : Skeleton;
    // An army with no room for them raises nothing, and the player hears of nothing.
    if (!m_army.AddCreatures(creature, n))
        return 0;
    if (IsActiveHumanOwned())
        Installed<ModelDialogs>().ShowNecromancy(OwnerColour(), creature, n);
    return n;
}
