// Experience, levels, level-up offers, rewards and the raising of undead.

#include "game/media/UiSprite.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/world/GameRandom.h"
#include "game/model/program/GameServices.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::array<int32_t, 11> RequirementTable = {1000, 2000, 3200, 4600, 6200, 8000, 10000, 12200, 14700, 17500, 20600};
inline constexpr int32_t LevelUpSound = 2;
inline constexpr int32_t ExperienceIcon = static_cast<int32_t>(UiSprite::ExperienceMark);
inline constexpr int32_t Skeleton = 30;
inline constexpr int32_t Zombie = 31;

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
        step += step / 5;
        requirement += step;
    }
    return requirement > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                             : static_cast<int32_t>(requirement);
}

void Hero::AddExperience(int32_t amount)
{
    m_experience = std::max(0, SaturatingAdd(m_experience, amount));
    const bool activeHuman = IsActiveHumanOwned();
    while (m_level < MaxHeroLevel && m_experience >= ExperienceForLevel(m_level + 1)) {
        ++m_level;
        const LevelUpChoice choice = PickLevelUpChoice();
        m_base[static_cast<size_t>(choice.primary)] += 1;
        int skill = -1;
        if (activeHuman) {
            Installed<ModelGame>().PlaySound(LevelUpSound);
            skill = Installed<ModelDialogs>().ChooseLevelUpSkill(*this, choice);
            // Only what was offered can be taken, whatever the dialog answers.
            if (skill != choice.firstSkill && skill != choice.secondSkill)
                skill = choice.firstSkill != -1 ? choice.firstSkill : choice.secondSkill;
        } else if (choice.firstSkill != -1 && choice.secondSkill != -1) {
            skill = Dice().Random(2) == 1 ? choice.secondSkill : choice.firstSkill;
        } else {
            skill = choice.firstSkill != -1 ? choice.firstSkill : choice.secondSkill;
        }
        if (skill != -1)
            m_skills.Raise(skill);
    }
    if (activeHuman) {
        const MapPoint at = Position();
        Installed<ModelGame>().ShowFloatingText(
            String::Format(u"+%d#I%04X", static_cast<int>(amount), ExperienceIcon), at.x, at.y);
    }
}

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
            raiseWeights[known.skill] = weight == 0 ? 1 : weight;
            ++raisable;
        }
        newWeights[known.skill] = 0;
    }
    const bool full = m_skills.Count() >= MaxKnownSkills;

    auto draw = [](std::array<uint8_t, SecondarySkillCount>& weights) {
        const int skill = WeightedRandomIndex(Dice(), weights.data(), SecondarySkillCount);
        if (skill >= 0)
            weights[static_cast<size_t>(skill)] = 0;
        return skill;
    };

    if (raisable != 0) {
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

std::unique_ptr<RewardItem> Hero::ApplyReward(const RewardItem& reward, uint32_t origin)
{
    auto applied = std::make_unique<RewardItem>(reward);
    int32_t& amount = applied->amount;
    switch (reward.kind) {
    case RewardKind::Resource: {
        if (!m_owner || reward.subType < 0 || reward.subType >= ResourceKindCount)
            return nullptr;
        amount = std::max(amount, -m_owner->GetResource(reward.subType));
        if (amount == 0)
            return nullptr;
        m_owner->AddResource(reward.subType, amount);
        return applied;
    }
    case RewardKind::Experience:
        if (amount <= 0)
            return nullptr;
        AddExperience(amount);
        return applied;
    case RewardKind::SpellPoints:
    case RewardKind::TravelPoints: {
        int32_t& value = reward.kind == RewardKind::SpellPoints ? m_spellPoints : m_travelPoints;
        amount = std::max(amount, -value);
        if (amount == 0)
            return nullptr;
        value = SaturatingAdd(value, amount);
        return applied;
    }
    case RewardKind::Morale:
    case RewardKind::Luck: {  // until the next battle
        HeroModifier modifier;
        modifier.origin = origin;
        modifier.stat = reward.kind == RewardKind::Morale ? StatMorale : StatLuck;
        modifier.source = HeroModifier::UntilBattle;
        modifier.amount = amount;
        AddModifier(modifier);
        return applied;
    }
    case RewardKind::PrimarySkill: {
        if (reward.subType < 0 || reward.subType > 3)
            return nullptr;
        int32_t& stat = m_base[static_cast<size_t>(reward.subType)];
        amount = std::max(amount, -stat);
        if (amount == 0)
            return nullptr;
        stat = SaturatingAdd(stat, amount);
        return applied;
    }
    case RewardKind::Artifact: {
        uint32_t id = static_cast<uint32_t>(reward.subType);
        if (id >= RandomArtifactBase && id <= RandomArtifactBase + 0xFE) {
            const GameObjectDatabase* database = Services().database;
            id = database ? database->artifacts.DrawRandom(Dice(), id - RandomArtifactBase) : NoArtifact;
        }
        const GameObjectDatabase* database = Services().database;
        if (id == NoArtifact || !database || !database->artifacts.Find(id))
            return nullptr;
        applied->subType = static_cast<int32_t>(id);
        TakeArtifact(static_cast<uint16_t>(id));
        return applied;
    }
    case RewardKind::Spell: {
        SpellRules* spells = Services().spells;
        if (!spells || reward.subType < 0 || reward.subType >= SpellCount)
            return nullptr;
        if (spells->SpellLevel(reward.subType) >= int64_t{GetStat(StatWisdom)} + 2)
            return nullptr;
        LearnSpell(reward.subType);
        return applied;
    }
    case RewardKind::Creatures: {
        if (reward.subType < 0 || reward.subType >= CreatureCount)
            return nullptr;
        const CreatureId creature = reward.subType;
        amount = std::max(amount, -m_army.CountOf(creature));
        if (amount == 0)
            return nullptr;
        if (amount < 0) {
            m_army.AddCreatures(creature, amount);
        } else if (IsComputerOwned()) {
            if (ComputerPlayers* computers = Services().computers)
                computers->JoinGuard(*m_owner, m_army, CreatureStack{creature, amount});
        } else if (!m_army.AddCreatures(creature, amount)) {
            Installed<ModelDialogs>().MakeRoom(*this, CreatureStack{creature, amount});
        }
        return applied;
    }
    default:
        return nullptr;
    }
}

int32_t Hero::RaiseUndead(int32_t enemyDead)
{
    const int32_t percent = GetStat(StatNecromancyPercent);
    if (percent <= 0 || enemyDead <= 0)
        return 0;
    if (m_skills.LevelOf(SkillNecromancy) < 0)
        return 0;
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
