#pragma once
// What each kingdom of a soak game did: the last day on which one of its castles put up a building, how
// many it put up by day 30 and in all, its castles and stock when last seen, how many unbuilt buildings
// lacking no prerequisite that stock would pay for, the day it was vanquished, and who was left alone on
// which day, and the strength it started with and the day heroes of two kingdoms first fought. Watched from outside the
// players, by the built count of every castle at each hand-over of the turn and each new day.

#include "game/model/castles/Building.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/World.h"

#include <cstdio>
#include <map>
#include <vector>

class KingdomWatch {
public:
    static constexpr int32_t CountedDays = 30;

    // Call at the start, whenever the current player changes and on each new day: buildings found since
    // the last call were put up on the day of the last call.
    void Observe(const World& world)
    {
        std::map<int32_t, bool> present;
        for (int i = 0; i < world.PlayerCount(); ++i) {
            const Player& player = *world.PlayerAt(i);
            auto [at, first] = m_kingdoms.try_emplace(player.Colour());
            Kingdom& kingdom = at->second;
            if (first)
                kingdom.startStrength = Strength(player);
            present[player.Colour()] = true;
            kingdom.stock = player.Resources();
            kingdom.castles = player.CastleCount();
            kingdom.payable = 0;
            for (int c = 0; c < player.CastleCount(); ++c) {
                CountBuilt(*player.CastleAt(c), kingdom);
                kingdom.payable += Payable(*player.CastleAt(c), kingdom.stock);
            }
        }
        for (auto& [colour, kingdom] : m_kingdoms)
            if (!present.count(colour) && kingdom.goneDay < 0)
                kingdom.goneDay = world.Day();
        if (world.PlayerCount() == 1 && m_winner < 0) {
            m_winner = world.PlayerAt(0)->Colour();
            m_winDay = world.Day();
        }
        m_day = world.Day();
    }

    void Print() const
    {
        static const char* const names[] = {"red", "green", "blue", "cyan", "purple", "yellow"};
        for (const auto& [colour, kingdom] : m_kingdoms) {
            const ResourceSet& r = kingdom.stock;
            std::printf("kingdom %s: last build day %d, built by day %d: %d, built in all %d, castles %d, "
                        "stock %d %d %d %d %d %d %d, payable unbuilt %d, vanquished %d, strength at the start %u\n",
                        colour >= 0 && colour < 6 ? names[colour] : "?", kingdom.lastBuildDay, CountedDays,
                        kingdom.builtBy30, kingdom.built, kingdom.castles, r[0], r[1], r[2], r[3], r[4], r[5], r[6],
                        kingdom.payable, kingdom.goneDay, kingdom.startStrength);
        }
        if (m_heroBattleDay >= 0)
            std::printf("heroes of two kingdoms first fought on day %d\n", m_heroBattleDay);
        else
            std::printf("no heroes of two kingdoms fought\n");
        if (m_winner >= 0)
            std::printf("winner %s on day %d\n", m_winner < 6 ? names[m_winner] : "?", m_winDay);
        else
            std::printf("no winner by day %d\n", m_day);
    }

    // A battle of two heroes begins on the day.
    void HeroesFight(int32_t day)
    {
        if (m_heroBattleDay < 0)
            m_heroBattleDay = day;
    }

    // What a kingdom takes into its first days: the armies of its heroes and the garrisons of its castles.
    static uint32_t Strength(const Player& player)
    {
        uint32_t strength = 0;
        for (int h = 0; h < player.HeroCount(); ++h)
            strength += player.HeroAt(h)->GetArmy().Strength();
        for (int c = 0; c < player.CastleCount(); ++c)
            strength += player.CastleAt(c)->Garrison().Strength();
        return strength;
    }

private:
    struct Kingdom {
        uint32_t startStrength = 0;
        int32_t lastBuildDay = -1;
        int32_t builtBy30 = 0;
        int32_t castles = 0;
        int32_t built = 0;
        ResourceSet stock;
        int32_t payable = 0;
        int32_t goneDay = -1;
    };

    // Unbuilt buildings of the castle that lack no prerequisite and that the stock pays for.
    static int Payable(const Castle& castle, const ResourceSet& stock)
    {
        int payable = 0;
        std::vector<uint16_t> missing;
        for (int i = 0; i < castle.Buildings().Count(); ++i) {
            const Building& building = *castle.Buildings().At(i);
            missing.clear();
            castle.Buildings().CollectMissingPrerequisites(building, missing);
            if (!building.IsBuilt() && missing.empty() && stock.AffordableCount(building.Cost()) >= 1)
                ++payable;
        }
        return payable;
    }

    void CountBuilt(const Castle& castle, Kingdom& kingdom)
    {
        const int built = castle.Buildings().BuiltCount();
        auto [seen, first] = m_built.try_emplace(&castle, built);
        if (first || built <= seen->second) {
            seen->second = built;
            return;
        }
        if (m_day <= CountedDays)
            kingdom.builtBy30 += built - seen->second;
        kingdom.built += built - seen->second;
        kingdom.lastBuildDay = m_day;
        seen->second = built;
    }

    std::map<int32_t, Kingdom> m_kingdoms;
    std::map<const Castle*, int> m_built;
    int32_t m_day = 0;
    int32_t m_winner = -1;
    int32_t m_winDay = -1;
    int32_t m_heroBattleDay = -1;
};
