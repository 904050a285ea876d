#pragma once

// The heroes not on the map: one per hero template when a game starts; heroes come back here when they
// leave the map (defeated or dismissed), keeping their level, skills, spells and artifacts.

#include <cstdint>
#include <memory>
#include <vector>

class GameRandom;
class Hero;

class HeroPool {
public:
    HeroPool();
    ~HeroPool();
    HeroPool(const HeroPool&) = delete;
    HeroPool& operator=(const HeroPool&) = delete;
    HeroPool(HeroPool&&) noexcept;
    HeroPool& operator=(HeroPool&&) noexcept;

    // The template index of a random pooled hero whose class bit (1 << class) is in the mask; -1 when
    // none. The hero stays in the pool.
    int32_t DrawRandom(GameRandom& random, uint32_t classMask) const;
    // Removes and returns the first pooled hero of that template; null when it is not pooled.
    std::unique_ptr<Hero> Take(int32_t templateIndex);
    void Add(std::unique_ptr<Hero> hero);
    void Clear();

    int Count() const { return static_cast<int>(m_heroes.size()); }
    Hero* At(int i) const { return m_heroes[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<Hero>> m_heroes;
};
