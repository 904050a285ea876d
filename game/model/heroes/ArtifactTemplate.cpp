/*
 * Decides whether a hero may wear an artifact, adds and subtracts artifact bonuses, and draws
 * random artifact ids. Each Apply and its Remove walk the same table with opposite signs, so a
 * pair cancels out as long as that table stays the same in between; for the ultimate artifact,
 * this means the hero's class index must not change while it is worn.
 */
#include "game/model/heroes/ArtifactTemplate.h"

#include <algorithm>

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"

#include <vector>

namespace {

int ClassIndex(const Hero& hero)
{
    const int heroClass = hero.GetType();
    // A class outside 0-5 is treated as class 0, which keeps lookups inside the six rows of
    // UltimateClassBonuses.
    return heroClass >= 0 && heroClass < 6 ? heroClass : 0;
}

}  // namespace

bool ArtifactTemplate::IsAllowedFor(const Hero& hero) const
{
    if (minimumHeroLevel != 0 && hero.Level() < minimumHeroLevel)
        return false;
    // A skill level of 0 already meets the requirement; only a negative level fails it.
    return requiredSkill == -1 || hero.Skills().LevelOf(requiredSkill) >= 0;
}

void BonusArtifactTemplate::Apply(Hero& hero) const
{
    StatTable& own = hero.OwnBonuses();
    for (int i = 0; i < HeroStatCount; ++i)
        own[static_cast<size_t>(i)] += bonus[static_cast<size_t>(i)];
}

void BonusArtifactTemplate::Remove(Hero& hero) const
{
    StatTable& own = hero.OwnBonuses();
    for (int i = 0; i < HeroStatCount; ++i)
        own[static_cast<size_t>(i)] -= bonus[static_cast<size_t>(i)];
}

uint16_t UltimateArtifactTemplate::DescriptionTextId(const Hero* hero) const
{
    // Class 2 gives 1013 + 1 + 2 = 1016; without a hero the text is 1013.
    return hero ? static_cast<uint16_t>(UltimateArtifactDescriptionText + 1 + ClassIndex(*hero)) : descriptionTextId;
}

void UltimateArtifactTemplate::Apply(Hero& hero) const
{
    StatTable& own = hero.OwnBonuses();
    // Pairs with an amount of 0 leave their stat unchanged.
    for (const UltimateBonus& pair : UltimateClassBonuses[static_cast<size_t>(ClassIndex(hero))])
        own[static_cast<size_t>(pair.stat)] += pair.amount;
}

void UltimateArtifactTemplate::Remove(Hero& hero) const
{
    StatTable& own = hero.OwnBonuses();
    for (const UltimateBonus& pair : UltimateClassBonuses[static_cast<size_t>(ClassIndex(hero))])
        own[static_cast<size_t>(pair.stat)] -= pair.amount;
}

uint16_t ArtifactTemplateList::DrawRandom(GameRandom& random, uint32_t level) const
{
    if (templates.empty())
        return NoArtifact;
    // A bound of 32767 draws the raw value, which can equal the bound: keep every draw inside the list.
    auto drawIndex = [&random](int count) { return std::min(random.Random(count), count - 1); };
    // The ultimate artifact is held outside the list, so it is not drawn.
    if (level == 0)
        return static_cast<uint16_t>(drawIndex(Count()));
    std::vector<uint16_t> ofLevel;
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i]->level == level)
            ofLevel.push_back(static_cast<uint16_t>(i));
    // No artifact of that level: none, which the callers drop (an item or reward without its artifact).
    if (ofLevel.empty())
        return NoArtifact;
    // The draw picks a place among the collected ids, not an id: if 3, 7 and 9 have the level, a
    // draw of 1 returns 7.
    return ofLevel[static_cast<size_t>(drawIndex(static_cast<int>(ofLevel.size())))];
}

const ArtifactTemplate* ArtifactTemplateOf(uint16_t artifact)
{
    const GameObjectDatabase* database = Services().database;
    return database != nullptr ? database->artifacts.Find(artifact) : nullptr;
}
