#pragma once
// Every definition the scenario maps refer to by number, read once from objects.dat at start-up and kept
// until exit; constructions, heroes and items keep plain pointers into it, so nothing is removed while the
// program runs.

#include "game/model/castles/CastleNamePool.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/spells/SpellObjectTable.h"
#include "vuvoz/base/String.h"

#include <memory>
#include <memory_resource>
#include <vector>

class GameObjectDatabase {
public:
    GameObjectDatabase() = default;
    // A database for one read of objects.dat, whose lists are then taken by the running one: it builds
    // no spell objects, which the file does not hold.
    struct ForRead { };
    explicit GameObjectDatabase(ForRead) : spellObjects(SpellObjectTable::Unbuilt{}) { }
    // The lists point into the part store: a database is moved whole or its lists taken
    // (TakeTemplatesFrom), which moves the store with them, but never assigned, which would free the
    // store before the lists that point into it.
    GameObjectDatabase(GameObjectDatabase&&) = default;
    GameObjectDatabase& operator=(GameObjectDatabase&&) = delete;

    // The room of the part lists read from the file (avatars' layers and cells, templates' parts and
    // footprints, heroes' skills and spells), in one block given back with the lists. Declared first,
    // so that it outlives them.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> partStore;

    CastleNamePool castleNamePool;
    std::vector<PathElementKind> pathElementKinds;
    ArtifactTemplateList artifacts;
    std::vector<std::unique_ptr<VisitableTemplate>> visitableTemplates;
    std::vector<std::unique_ptr<OwnableTemplate>> ownableTemplates;
    std::vector<std::unique_ptr<CastleTemplate>> castleTemplates;
    AvatarList avatars;
    std::vector<String> strings;
    std::vector<HeroTemplate> heroTemplates;
    HeroPool heroPool;
    bool heroPoolFilled = false;
    std::vector<BattleObstacleKind> obstacleKinds;
    // The 46 spell objects, built with the database; not read from the file.
    SpellObjectTable spellObjects;

    // Where the part lists of a read take their room: the part store, or the heap when there is none.
    std::pmr::memory_resource* PartStore() const
    {
        return partStore ? partStore.get() : std::pmr::get_default_resource();
    }
    // Empties every list read from the file and gives back the part store (the pools keep their own state).
    void ClearTemplates();
    // One new hero per hero template, in template order, appended to the pool.
    void BuildHeroPool();
    // Before a game's body is read: the hero pool built (not emptied first: a running game is ended
    // before another starts), the castle names refilled, the pool flag set.
    void ResetPools();
    // When a game ends: every pooled hero deleted, the flag cleared.
    void ReleasePools();
    // Moves the file's contents of another database into this one, replacing what was read before.
    void TakeTemplatesFrom(GameObjectDatabase& other);
};
