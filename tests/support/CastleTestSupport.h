#pragma once
// Castles for the model's tests: castle templates of every race and size, castles added to a small
// World through its own operations, and a fake of the castle screen's side.

#include "game/model/program/HeadlessServices.h"
#include "tests/support/ModelTestSupport.h"

#include "game/media/UiText.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/castles/CastleServices.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "vuvoz/io/MemoryStream.h"

#include <initializer_list>
#include <memory>
#include <vector>

class FakeCastleGame : public NullCastleGame {
public:
    std::vector<Castle*> shown;
    void ShowCastle(Castle& castle) override { shown.push_back(&castle); }
};

// Rich enough for any building of the table.
inline ResourceSet RichStock()
{
    return ResourceSet{{1000000, 1000, 1000, 1000, 1000, 1000, 1000}};
}

class CastleWorld : public ModelWorld {
public:
    explicit CastleWorld(int32_t width = 24, int32_t height = 24, uint32_t seed = 12345)
        : ModelWorld(width, height, seed),
          m_castleServices([this](ModelServices& services) { services.castleGame = &castleGame; })
    {
        // Templates 0-17: race r, size s at index 3 r + s - 1; all of layout group s. Then one random-race
        // template (index 18) of group 2.
        for (uint32_t race = 0; race < 6; ++race)
            for (uint32_t size = 1; size <= 3; ++size)
                AddTemplate(race, size, static_cast<uint16_t>(size));
        AddTemplate(RandomCastleRace, 2, 2);
    }
    // The castles go before the templates they point at.
    ~CastleWorld() { world.Clear(); }

    const CastleTemplate& Template(int32_t race, int32_t size) const
    {
        return *templates[static_cast<size_t>(3 * race + size - 1)];
    }

    // A castle of the race and size at the cell, owned by the colour (-1 none), added to the World.
    Castle& AddCastle(int32_t race, int32_t size, int32_t owner, MapPoint at = {4, 4}, const String& name = u"Keep",
                      bool placeHero = false)
    {
        auto castle = std::make_unique<Castle>(Template(race, size), at, name, placeHero);
        Castle& added = *castle;
        if (owner != NoOwner) {
            castle->SetOwner(owner);
            castle->RefreshBuildStates();
        }
        world.AddCastle(std::move(castle), false);
        return added;
    }

    // Marks the buildings of those ids built the way a loaded record does: no OnBuilt.
    static void SetBuilt(Castle& castle, const std::vector<BuildingId>& ids)
    {
        for (BuildingId id : ids)
            if (Building* building = castle.Buildings().FindById(id))
                building->SetState(BuildingBuilt);
    }

    std::vector<std::unique_ptr<CastleTemplate>> templates;
    FakeCastleGame castleGame;

private:
    void AddTemplate(uint32_t race, uint32_t size, uint16_t group)
    {
        auto t = std::make_unique<CastleTemplate>();
        t->race = race;
        t->size = size;
        t->layoutGroup = group;
        t->gateOrientation = size == 3 ? 1 : 0;
        t->templateIndex = static_cast<uint16_t>(templates.size());
        t->footprint = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}};
        templates.push_back(std::move(t));
    }

    ScopedServices m_castleServices;
};

// The ids of a castle's buildings in list order.
inline std::vector<BuildingId> BuildingIds(const Castle& castle)
{
    std::vector<BuildingId> ids;
    for (int i = 0; i < castle.Buildings().Count(); ++i)
        ids.push_back(castle.Buildings().At(i)->Id());
    return ids;
}

inline std::vector<int32_t> BuildingStates(const Castle& castle)
{
    std::vector<int32_t> states;
    for (int i = 0; i < castle.Buildings().Count(); ++i)
        states.push_back(castle.Buildings().At(i)->State());
    return states;
}

inline MemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(static_cast<uint32_t>(bytes.size()));
    for (uint8_t byte : bytes)
        stream.WriteU8(byte);
    stream.Rewind();
    return stream;
}

inline MemoryStream ReadBack(const MemoryStream& written)
{
    MemoryStream stream(written.Size());
    stream.Write(written.Data(), 1, written.Size());
    stream.Rewind();
    return stream;
}
