#pragma once
// Small code-built worlds for the computer players' tests: every cell plain ground (cost 6), the visit
// services faked as in the model's tests, castle, site and mine templates made on demand, and the
// computer players' own factory and hero hooks installed in place of the model's fakes.

#include "tests/support/VisitTestSupport.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/model/castles/Castle.h"
#include "game/model/castles/CastleServices.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Terrain.h"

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

    // A two-way gate of the group; PairGates pairs them once all are placed.
    TravelGate& AddGate(MapPoint at, uint8_t group)
    {
        return static_cast<TravelGate&>(AddSite(VisitableKind::TravelGate, at, [group](VisitableTemplate& t) {
            t.fields.gateFlags = TravelGate::TwoWayFlag;
            t.fields.gateGroup = group;
        }));
    }
    void PairGates() { PairTravelGates(world); }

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
