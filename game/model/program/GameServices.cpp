#include "game/model/program/GameServices.h"

#include "game/model/world/GameRandom.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/world/World.h"

ModelServices& Services()
{
    static ModelServices services;
    return services;
}

GameRandom& Dice()
{
    static GameRandom spare(1);
    World* world = Services().world;
    return world ? world->Random() : spare;
}

void ModelGame::ApplyTimedEvents(Player& player)
{
    if (World* world = Services().world)
        world->ApplyTimedEvents(player);
}

void ModelGame::StartSiteBattle(Hero& hero, VisitableConstruction& site)
{
    Installed<BattleStarter>().HeroVsVisitableConstruction(hero, site);
}
