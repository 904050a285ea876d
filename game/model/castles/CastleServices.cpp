/*
 * Holds the one shared service set and supplies a default game when none is installed.
 */
#include "game/model/castles/CastleServices.h"

CastleServiceSet& CastleServices()
{
    static CastleServiceSet services;
    return services;
}

CastleGame& CastleGameHooks()
{
    static CastleGame defaults;
    CastleGame* installed = CastleServices().game;
    return installed ? *installed : defaults;
}

