/*
 * Owns the heroes that are off the map and hands them out by template index. A random hire takes
 * two calls: DrawRandom picks an index and changes nothing here, then Take moves that hero out to
 * the caller, who owns it from then on.
 */
#include "game/model/heroes/HeroPool.h"

#include "game/model/heroes/Hero.h"
#include "game/model/world/GameRandom.h"

// Defined here because deleting a unique_ptr<Hero> needs the complete Hero, which the header only
// declares.
HeroPool::HeroPool() = default;
HeroPool::~HeroPool() = default;
HeroPool::HeroPool(HeroPool&&) noexcept = default;
HeroPool& HeroPool::operator=(HeroPool&&) noexcept = default;

int32_t HeroPool::DrawRandom(GameRandom& random, uint32_t classMask) const
{
    std::vector<int32_t> matching;
    for (const auto& hero : m_heroes) {
        // A class outside 0 to 31 is skipped, since shifting by it would be undefined. Mask 5
        // admits classes 0 and 2.
        const int heroClass = hero->GetType();
        if (heroClass >= 0 && heroClass < 32 && (classMask & (1u << heroClass)) != 0)
            matching.push_back(hero->TemplateId());
    }
    if (matching.empty())
        return -1;
    return matching[static_cast<size_t>(random.Random(static_cast<int>(matching.size())))];
}

std::unique_ptr<Hero> HeroPool::Take(int32_t templateIndex)
{
    // The -1 of an empty draw becomes 65535 here.
    const uint16_t wanted = static_cast<uint16_t>(templateIndex);
    for (auto it = m_heroes.begin(); it != m_heroes.end(); ++it) {
        if ((*it)->TemplateId() == wanted) {
            std::unique_ptr<Hero> taken = std::move(*it);
            m_heroes.erase(it);
            return taken;
        }
    }
    return nullptr;
}

void HeroPool::Add(std::unique_ptr<Hero> hero)
{
    if (hero)
        m_heroes.push_back(std::move(hero));
}

void HeroPool::Clear()
{
    m_heroes.clear();
}
