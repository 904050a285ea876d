/*
 * Keeps the one service table, whose World decides the generator handed out.
 */
#include "game/model/program/GameServices.h"

#include "game/model/world/GameRandom.h"
#include "game/model/world/World.h"

ModelServices& Services()
{
    static ModelServices services;
    return services;
}

GameRandom& Dice()
{
    static GameRandom spare(1);
    // Looked up afresh each call, so a swapped World takes effect.
    World* world = Services().world;
    return world ? world->Random() : spare;
}
