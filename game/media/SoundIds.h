#pragma once

// The sound ids of game.sfx: the entry numbers that the game plays. Ids are 16-bit; SoundNone (no
// entry in any bank) plays nothing.

#include <cstdint>

using SoundId = uint16_t;

constexpr SoundId SoundNone = 0xFFFF;

// Sounds the game plays by fixed number.
constexpr SoundId SoundBattleStart = 0;  // a battle view starts
constexpr SoundId SoundLevelUp = 2;  // a hero gains a level
constexpr SoundId SoundCapture = 4;  // a construction is captured
constexpr SoundId SoundDig = 6;  // a hero digs
constexpr SoundId SoundSea = 7;  // ambient: water cells
constexpr SoundId SoundPickUpFirst = 8;  // 8-12: a resource pile or item is picked up
constexpr SoundId SoundPickUpCount = 5;
constexpr SoundId SoundVanish = 13;  // a hero fades from the map; a guard lets the hero pass
constexpr SoundId SoundTeleport = 14;  // a hero appears at a new place (gate, town portal)

// The looping walk sounds, by ground.
constexpr SoundId SoundStepGrass = 15;
constexpr SoundId SoundStepSand = 17;
constexpr SoundId SoundStepLava = 18;
constexpr SoundId SoundStepSnow = 19;
constexpr SoundId SoundStepRoad = 20;  // roads, rivers, objects, and plain dirt

// The ambient loops of the map's decorations and constructions: the object templates name them.
constexpr SoundId SoundAmbientBirds = 1;
constexpr SoundId SoundAmbientWind = 3;
constexpr SoundId SoundAmbientStream = 5;
constexpr SoundId SoundAmbientFire = 16;
constexpr SoundId SoundAmbientMill = 21;
constexpr SoundId SoundAmbientForge = 22;
constexpr SoundId SoundAmbientCrickets = 23;
constexpr SoundId SoundAmbientBubbles = 24;
constexpr SoundId SoundAmbientChimes = 25;
constexpr SoundId SoundAmbientHum = 26;

// Entries in the game's bank: ids 0 to SoundCount - 1 all exist.
constexpr SoundId SoundCount = 27;

constexpr SoundId AmbientSoundIds[] = {
    SoundAmbientBirds,   SoundAmbientWind,   SoundAmbientStream, SoundSea,
    SoundAmbientFire,    SoundAmbientMill,   SoundAmbientForge,  SoundAmbientCrickets,
    SoundAmbientBubbles, SoundAmbientChimes, SoundAmbientHum,
};

// The walk sound of each terrain type of a cell's first corner: 0 water, 1 beach, 2 dirt, 3 grass,
// 4 swamp, 5 lava, 6 wasteland, 7 desert, 8 snow, 9 desert, 10 pavement, 11 barren.
constexpr SoundId StepSoundByTerrain[12] = {
    SoundNone,     SoundStepSand, SoundStepRoad, SoundStepGrass, SoundStepGrass, SoundStepLava,
    SoundStepSand, SoundStepSnow, SoundStepSnow, SoundStepSnow,  SoundStepSand,  SoundStepSand,
};

// The walk sound of a cell: the road sound on a road or river overlay or an object, else by terrain.
// A terrain type outside the table plays nothing.
constexpr SoundId StepSoundFor(int32_t terrain, bool onRoad)
{
    if (onRoad)
        return SoundStepRoad;
    if (terrain < 0 || terrain >= 12)
        return SoundNone;
    return StepSoundByTerrain[terrain];
}

// The pick-up sound of a resource pile or item at cell (x, y).
constexpr SoundId PickUpSoundFor(uint32_t x, uint32_t y)
{
    return static_cast<SoundId>(SoundPickUpFirst + (x + y) % SoundPickUpCount);
}
