#pragma once
// Small code-built worlds for the computer players' tests: every cell plain ground (cost 6), the visit
// services faked as in the model's tests, castle, site and mine templates made on demand, and the
// computer players' own factory and hero hooks installed in place of the model's fakes.

#include "tests/support/VisitTestSupport.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/model/world/Terrain.h"
#include "game/model/castles/Castle.h"
#include "game/model/castles/CastleServices.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"

#include <functional>
#include <memory>
#include <vector>

class AiWorld : public VisitWorld {
public:
    static constexpr int HeroTemplateCount = 24;

    explicit AiWorld(int32_t width = 16, int32_t height = 16)
        : VisitWorld(width, height), m_castleServices([](ModelServices& services) { services.castleGame = nullptr; })
    {
        // More hero templates than the model's six, made before any hero points at one.
        for (int i = HeroClassCount; i < HeroTemplateCount; ++i) {
            HeroTemplate hero = database.heroTemplates[static_cast<size_t>(i % HeroClassCount)];
            hero.templateIndex = static_cast<uint16_t>(i);
            database.heroTemplates.push_back(hero);
        }
        Services().computers = &AiComputerPlayersService();
        Services().computerHooks = &AiHeroHooksService();
    }
    ~AiWorld() { world.Clear(); }

    // A hero of template `templateIndex` with `count` creatures of `creature` (its start army replaced).
    Hero& PlaceArmedHero(Player& player, MapPoint at, int templateIndex, CreatureId creature, int32_t count)
    {
        auto hero = std::make_unique<Hero>(database.heroTemplates[static_cast<size_t>(templateIndex)]);
        Hero& placed = *hero;
        world.AddHero(hero, player, at, 0, false);
        placed.GetArmy().Clear();
        if (count > 0)
            placed.GetArmy().SetSlot(0, creature, count);
        placed.SetTravelPoints(placed.TravelPointsPerDay());
        return placed;
    }

    VisitableConstruction& AddSite(VisitableKind kind, MapPoint at,
                                   const std::function<void(VisitableTemplate&)>& setUp = nullptr)
    {
        std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(static_cast<uint32_t>(kind));
        t->footprint = {{0, 0}};
        t->templateIndex = static_cast<uint16_t>(database.visitableTemplates.size());
        if (setUp)
            setUp(*t);
        VisitableTemplate& kept = *database.visitableTemplates.emplace_back(std::move(t));
        std::unique_ptr<VisitableConstruction> site = kept.CreateInstance(at);
        VisitableConstruction& added = *site;
        world.AddConstruction(std::move(site));
        return added;
    }
    // A two-way gate of the group; PairGates pairs them once all are placed.
    TravelGate& AddGate(MapPoint at, uint8_t group)
    {
        return static_cast<TravelGate&>(AddSite(VisitableKind::TravelGate, at, [group](VisitableTemplate& t) {
            t.fields.gateFlags = TravelGate::TwoWayFlag;
            t.fields.gateGroup = group;
        }));
    }
    void PairGates() { PairTravelGates(world); }

    // A mine yielding `perDay` of the resource, owned by the colour (-1 none).
    OwnableConstruction& AddMine(MapPoint at, int resource, int32_t perDay, int32_t owner = NoOwner)
    {
        auto t = std::make_unique<BonusOwnableTemplate>();
        t->footprint = {{0, 0}};
        t->kind = 1;
        t->kingdomBonus[static_cast<size_t>(StatGoldIncome + resource)] = perDay;
        OwnableTemplate& kept = *database.ownableTemplates.emplace_back(std::move(t));
        std::unique_ptr<OwnableConstruction> mine = kept.CreateInstance(at);
        OwnableConstruction& added = *mine;
        if (owner != NoOwner)
            mine->SetOwner(owner);
        world.AddOwnableConstruction(std::move(mine), false);
        return added;
    }

    Castle& AddCastle(int32_t race, int32_t size, int32_t owner, MapPoint at)
    {
        auto t = std::make_unique<CastleTemplate>();
        t->race = static_cast<uint32_t>(race);
        t->size = static_cast<uint32_t>(size);
        t->footprint = {{0, 0}};
        CastleTemplate& kept = *database.castleTemplates.emplace_back(std::move(t));
        auto castle = std::make_unique<Castle>(kept, at, u"Keep", false);
        Castle& added = *castle;
        added.Garrison().Clear();
        if (owner != NoOwner) {
            castle->SetOwner(owner);
            castle->RefreshBuildStates();
        }
        world.AddCastle(std::move(castle), false);
        return added;
    }

    template <class Item, class... Args>
    Item& AddItem(Args&&... args)
    {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        Item& added = *item;
        world.AddMapItem(std::move(item));
        return added;
    }
    MapGuard& AddGuard(MapPoint at, CreatureId creature, int32_t count)
    {
        auto guard = std::make_unique<MapGuard>(at, creature, count, 0, MapGuardDisposition::Hostile, true);
        MapGuard& added = *guard;
        world.AddGuard(std::move(guard));
        return added;
    }

    // Every cell of one land terrain kind, so that cells are clear ground to dig in.
    void PaintLand(int kind)
    {
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x)
                world.SetCell(x, y, UniformCell(kind));
    }
    // Walls: the listed cells cannot be entered.
    void Wall(const std::vector<MapPoint>& cells)
    {
        for (MapPoint cell : cells)
            world.Passability().At(cell.x, cell.y) = -1;
    }

private:
    ScopedServices m_castleServices;
};
