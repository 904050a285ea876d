#pragma once

// The planning context of one computer hero for one decision: a flood of the map from the hero's cell,
// the kingdom's danger map, and the rating of every visible map object as a target (accepted with an
// index, its distance divided by how much the hero wants it; the smallest index wins). Unexplored cells
// and the ultimate artifact's dig site compete on the same scale.
//
// An AiTargetScan rates a place instead of a hero's position: a tavern hero at a castle, or a beaten hero
// looking for a castle to retreat to; its attractiveness is the sum of its ratings.

#include "game/ai/AiPathMap.h"
#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/SortedArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class AiPlayer;
class DangerMap;
class Hero;
class Path;

inline constexpr uint32_t IgnoreStartCell = 2;  // decline the object the search starts on
inline constexpr uint32_t RateByPresence = 16;  // every reached cost counts as 100
inline constexpr uint32_t NoTargetIndex = 0xFFFF;

enum TargetVerdict : int {
    TargetAccepted = 0,
    TargetDeclined = 2,
};

class AiHero {
public:
    AiHero(Hero& hero, DangerMap& danger);
    virtual ~AiHero();
    AiHero(const AiHero&) = delete;
    AiHero& operator=(const AiHero&) = delete;

    // Rates one object of the last flood: TargetAccepted with the index written, or TargetDeclined.
    int EvaluateTarget(MapEntity& object, uint32_t& index, uint32_t flags);
    // Floods within the budget and answers the best target's cell (InvalidMapPoint when nothing
    // qualified); index gets the winning index (NoTargetIndex when nothing qualified).
    MapPoint ChooseTarget(const SortedArray<MapEntity*>& targets, const std::vector<MapPoint>& points, int32_t budget,
                          uint32_t flags, uint32_t& index);
    // One planning decision; true when the hero acted (it stays the current hero).
    bool ProcessTurn(const SortedArray<MapEntity*>& visible);

    PathMap& Paths() { return *m_paths; }
    Hero& GetHero() const { return *m_hero; }
    MapPoint StartCell() const { return m_start; }
    uint32_t Strength() const { return m_strength; }

protected:
    AiHero(Hero& hero, DangerMap& danger, AiPlayer* player, MapPoint cell, uint32_t strength);
    // The flood of the search: from the start with the context's strength and the player's id.
    void FloodFrom(int32_t budget) { FloodFrom(budget, m_strength); }
    // The same flood for an army of another strength (the hero's after it restocked in its castle).
    void FloodFrom(int32_t budget, uint32_t strength);

private:
    int EvaluateOwnable(MapEntity& object, uint32_t P, uint32_t& index);
    int EvaluateCastle(MapEntity& object, uint32_t P, uint32_t& index);
    int EvaluateSite(MapEntity& object, uint32_t P, uint32_t& index);
    int EvaluateHero(Hero& other, uint32_t R, uint32_t& index);
    int EvaluateItem(MapEntity& object, uint32_t P, uint32_t R, uint32_t& index);
    bool InDanger(MapPoint cell) const;
    int32_t PlayerId() const;
    int32_t Shortfall(int resource) const;
    bool OnRoad(MapPoint cell) const;
    // How many creatures of the kind the hero would get: all of them below level 3, else what the
    // budget leaves over pays for.
    int32_t Obtainable(int32_t creature, int32_t available) const;
    // The dig site's index, or NoTargetIndex.
    uint32_t DigSiteIndex(MapPoint& cell) const;
    bool ActOnCastle(bool& acted);

    PathMap* m_paths;
    std::unique_ptr<PathMap> m_ownPaths;
    DangerMap* m_danger;
    Hero* m_hero;
    Hero* m_pathfindingHero;
    AiPlayer* m_player;
    MapPoint m_start;
    uint32_t m_strength;
};

class AiTargetScan : public AiHero {
public:
    AiTargetScan(Hero& hero, DangerMap& danger, AiPlayer* player, MapPoint cell, uint32_t strength)
        : AiHero(hero, danger, player, cell, strength)
    { }
    // The place's attractiveness, a 16.16 sum over the targets it reaches within 300.
    int32_t Score(const SortedArray<MapEntity*>& targets);
};
