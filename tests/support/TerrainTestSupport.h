/*
 * Points the services at its own database and world, then sizes, seeds and paints the map and
 * fills the hero templates. Tests build on that state: PlaceHero makes a hero from those
 * templates, and AddAvatar extends the database. Both members are public, so a test can also
 * change them directly.
 */
#pragma once
// A World with an object database installed, for the terrain, visibility and spell tests: cells are
// painted with one terrain kind, avatars and path element kinds are added as a test needs them.

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <memory>
#include <vector>

class TerrainWorld {
public:
    explicit TerrainWorld(int32_t width = 24, int32_t height = 24, int kind = 3, uint32_t seed = 1)
        : m_services(MakeServices())
    {
        // The size has to be set first, because Paint loops over the world's width and height.
        world.Reset(width, height);
        world.SetSeed(seed);
        Paint(kind);
        // One template per class, in class order, so that PlaceHero can use a class number as the
        // index.
        for (int heroClass = 0; heroClass < HeroClassCount; ++heroClass) {
            HeroTemplate hero;
            hero.templateIndex = static_cast<uint16_t>(heroClass);
            hero.heroClass = static_cast<uint32_t>(heroClass);
            hero.bonus[StatSpellPower] = 1;
            hero.bonus[StatKnowledge] = 1;
            database.heroTemplates.push_back(hero);
        }
    }
    // Clearing in the destructor body empties the world while the database and m_services still
    // exist.
    ~TerrainWorld() { world.Clear(); }

    void Paint(int kind)
    {
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x)
                world.SetCell(x, y, UniformCell(kind));
    }
    // Four corner kinds, no decoration.
    static uint32_t Corners(int a, int b, int c, int d)
    {
        // Four bits a corner, a lowest: Corners(1, 2, 3, 4) gives 0xFFFF4321. A kind above 15
        // would spill into the next corner.
        return 0xFFFF0000u | static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 4 | static_cast<uint32_t>(c) << 8 |
            static_cast<uint32_t>(d) << 12;
    }
    int AddAvatar(uint16_t nameText, std::vector<FootprintCell> footprint, uint16_t sprite = 1)
    {
        Avatar avatar;
        avatar.nameTextId = nameText;
        avatar.layers.push_back(AvatarLayer{sprite, 0, 0, 0});
        avatar.footprint.assign(footprint.begin(), footprint.end());
        database.avatars.avatars.push_back(avatar);
        return database.avatars.Count() - 1;
    }
    Player& AddPlayer(int32_t colour, int kind = Player::KindHuman) { return *world.CreatePlayer(0, colour, 1, kind); }
    Hero& PlaceHero(Player& player, MapPoint at, int heroClass = 0)
    {
        auto hero = std::make_unique<Hero>(database.heroTemplates[static_cast<size_t>(heroClass)]);
        // Taken before AddHero, which receives the owning pointer itself.
        Hero& placed = *hero;
        world.AddHero(hero, player, at, 0, false);
        return placed;
    }

    GameObjectDatabase database;
    World world;

private:
    ModelServices MakeServices()
    {
        ModelServices services;
        services.world = &world;
        services.database = &database;
        return services;
    }
    ScopedServices m_services;
};
