#include "game/model/files/GameObjectDatabase.h"

#include "game/model/heroes/Hero.h"

#include <new>

void GameObjectDatabase::ClearTemplates()
{
    pathElementKinds.clear();
    artifacts.templates.clear();
    visitableTemplates.clear();
    ownableTemplates.clear();
    castleTemplates.clear();
    avatars.avatars.clear();
    strings.clear();
    heroTemplates.clear();
    obstacleKinds.clear();
    partStore.reset();
}

void GameObjectDatabase::TakeTemplatesFrom(GameObjectDatabase& other)
{
    pathElementKinds = std::move(other.pathElementKinds);
    artifacts.templates = std::move(other.artifacts.templates);
    visitableTemplates = std::move(other.visitableTemplates);
    ownableTemplates = std::move(other.ownableTemplates);
    castleTemplates = std::move(other.castleTemplates);
    avatars.avatars = std::move(other.avatars.avatars);
    strings = std::move(other.strings);
    heroTemplates = std::move(other.heroTemplates);
    obstacleKinds = std::move(other.obstacleKinds);
    // Only now that the lists that pointed into this database's store are gone.
    partStore = std::move(other.partStore);
    other.ClearTemplates();
}

void GameObjectDatabase::BuildHeroPool()
{
    for (const HeroTemplate& heroTemplate : heroTemplates)
        heroPool.Add(std::unique_ptr<Hero>(new (std::nothrow) Hero(heroTemplate)));
}

void GameObjectDatabase::ResetPools()
{
    // A pool left filled (a load that failed half-way, say) is emptied first, so no hero is pooled twice.
    heroPool.Clear();
    BuildHeroPool();
    castleNamePool.Reset();
    heroPoolFilled = true;
}

void GameObjectDatabase::ReleasePools()
{
    heroPool.Clear();
    heroPoolFilled = false;
}
