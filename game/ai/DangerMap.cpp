/*
 * Floods the day's reach of each enemy hero in turn and writes into every reached cell the index
 * of the strongest one. The index leads through m_enemies to a template id, and the queries look
 * the hero up anew by that id. Update must run before the queries mean anything, and it fills the
 * enemy list, the grid and the castle threats in that order, since each step reads the one before.
 */
#include "game/ai/DangerMap.h"

#include "game/ai/AiPathMap.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

Hero* FindHeroOnMap(uint16_t templateId)
{
    World* world = Services().world;
    if (!world)
        return nullptr;
    for (int p = 0; p < world->PlayerCount(); ++p) {
        Player* player = world->PlayerAt(p);
        for (int h = 0; h < player->HeroCount(); ++h)
            if (player->HeroAt(h)->TemplateId() == templateId)
                return player->HeroAt(h);
    }
    return nullptr;
}

// The grid is made by the first Update: until then it holds no cells, and every cell reads as NoDanger.
DangerMap::DangerMap(int32_t playerId) : m_playerId(playerId)
{ }

DangerMap::~DangerMap() = default;

void DangerMap::Update()
{
    m_enemies.clear();
    m_actors.clear();
    World* world = Services().world;
    if (!world) {
        // The enemy list has just been cleared, so old indices left in the grid would name nobody.
        m_grid.Empty();
        return;
    }
    std::vector<Hero*> enemies;
    for (int p = 0; p < world->PlayerCount(); ++p) {
        Player* player = world->PlayerAt(p);
        if (player->Colour() == m_playerId)
            continue;
        // The grid's byte names the hero, so no more than 255 are recorded.
        for (int h = 0; h < player->HeroCount() && enemies.size() < NoDanger; ++h)
            enemies.push_back(player->HeroAt(h));
    }
    if (enemies.empty()) {
        // Nothing threatens any cell: a grid without cells reads NoDanger everywhere, and no flood map is
        // made for floods that are never asked for.
        m_grid.Reset(0, 0);
        return;
    }
    if (m_grid.Width() != world->Width() || m_grid.Height() != world->Height())
        m_grid.Reset(world->Width(), world->Height());
    m_grid.Empty();
    PathMap& paths = SharedPathMap(world->Width(), world->Height());
    std::vector<uint32_t> strengths;
    // The index i is the same in enemies, m_enemies and strengths, and it stops at 254, so no
    // hero's index can be mistaken for NoDanger.
    for (size_t i = 0; i < enemies.size(); ++i) {
        Hero& hero = *enemies[i];
        m_enemies.push_back(hero.TemplateId());
        const uint32_t strength = hero.GetArmy().Strength();
        strengths.push_back(strength);
        paths.Flood(hero.Position(), strength, hero.PathfindingPercent(), hero.OwnerColour(),
                    hero.TravelPointsPerDay());
        ++m_floods;
        for (MapPoint cell : paths.ReachedCells()) {
            uint8_t* recorded = m_grid.At(cell);
            // Only a strictly stronger hero takes a cell over. With strengths 500, 300, 500 and
            // 800, a cell all four reach holds 0 after the first three and 3 at the end.
            if (recorded && (*recorded == NoDanger || strengths[*recorded] < strength))
                *recorded = static_cast<uint8_t>(i);
        }
    }
    if (Player* owner = world->FindPlayer(m_playerId))
        for (int c = 0; c < owner->CastleCount(); ++c) {
            // The grid names one hero per cell, so a castle within reach of several enemies lists
            // only the strongest, and a hero recorded at two castles is listed twice.
            const uint8_t index = IndexAt(owner->CastleAt(c)->Position());
            if (index != NoDanger)
                m_actors.push_back(m_enemies[index]);
        }
}

Hero* DangerMap::DangerHeroAt(MapPoint cell) const
{
    const uint8_t index = IndexAt(cell);
    if (index == NoDanger || index >= m_enemies.size())
        return nullptr;
    return FindHeroOnMap(m_enemies[index]);
}

uint32_t DangerMap::DangerAt(MapPoint cell) const
{
    // The strength is read from the army as it is now, so it can differ from the one the grid was
    // ranked by at the last Update.
    const Hero* hero = DangerHeroAt(cell);
    return hero ? hero->GetArmy().Strength() : 0;
}

bool DangerMap::IsDangerActor(const Hero& hero) const
{
    return DangerActorCount(hero) > 0;
}

int DangerMap::DangerActorCount(const Hero& hero) const
{
    int count = 0;
    for (uint16_t id : m_actors)
        count += id == hero.TemplateId() ? 1 : 0;
    return count;
}
