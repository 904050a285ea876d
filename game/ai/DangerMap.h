#pragma once

// A computer player's picture of the threats around it: for every map cell the strongest enemy hero that
// could get there within one day of travel, and the enemy heroes whose day's reach covers one of the
// player's castles (the danger actors). Rebuilt at the player's turn start, when a castle is chosen for a
// hero and whenever a hero leaves the map during the player's turn. Its floods run on the computer
// players' shared flood map; only the grid keeps what they found, and only where they went.
//
// Heroes are remembered by their template ids, never by address: a hero beaten between two updates is
// simply no longer found, and the cells it held count as safe.

#include "game/ai/DangerGrid.h"
#include "game/model/mapobjects/MapObject.h"

#include <cstdint>
#include <vector>

class Hero;

class DangerMap {
public:
    explicit DangerMap(int32_t playerId);
    ~DangerMap();
    DangerMap(const DangerMap&) = delete;
    DangerMap& operator=(const DangerMap&) = delete;

    void Update();
    // The army strength of the hero recorded at the cell; 0 without one.
    uint32_t DangerAt(MapPoint cell) const;
    Hero* DangerHeroAt(MapPoint cell) const;
    // Whether the hero threatens one of the player's castles.
    bool IsDangerActor(const Hero& hero) const;
    // How many times the hero is listed among the danger actors (once per castle it reaches).
    int DangerActorCount(const Hero& hero) const;

    int32_t PlayerId() const { return m_playerId; }
    const std::vector<uint16_t>& EnemyHeroes() const { return m_enemies; }
    uint8_t IndexAt(MapPoint cell) const { return m_grid.Get(cell); }
    // How many floods the updates have run.
    uint64_t FloodCount() const { return m_floods; }

private:
    int32_t m_playerId;
    DangerGrid m_grid;
    std::vector<uint16_t> m_enemies;  // template ids, in the World's player order
    std::vector<uint16_t> m_actors;
    uint64_t m_floods = 0;
};

// The hero of that template on the map, or null.
Hero* FindHeroOnMap(uint16_t templateId);
