#pragma once

// The places a computer kingdom may explore: every cell of its pass map a path may enter (any value but
// "never explored") with a corner still unexplored, row by row. The list is kept between decisions and
// worked out again only where the pass map was refilled or the fog's unexplored corners changed.

#include "game/model/mapobjects/MapObject.h"

#include <cstdint>
#include <vector>

class Player;

// The whole list worked out afresh (the player's pass map built first).
std::vector<MapPoint> ScanDiscoveryPoints(Player& player);

class DiscoveryList {
public:
    // The list for the player's pass map, built first, and fog as they are now.
    const std::vector<MapPoint>& Points(Player& player);

private:
    void Rebuild(const Player& player);
    void Rescan(const Player& player, int32_t y, int32_t left, int32_t right);

    bool m_valid = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint64_t m_passRefills = 0;
    uint64_t m_fogChanges = 0;
    std::vector<std::vector<int32_t>> m_rows;  // the columns of each row's points, ascending
    std::vector<MapPoint> m_points;
    std::vector<int32_t> m_scratch;
};
