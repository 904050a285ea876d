#pragma once
// The sprite indexes of the sample game.gfx beyond the fixed range (0-1417) that the screens name: the
// pictures that objects.dat refers to. The objects.dat builder takes its sprite ids from here, so both
// files agree on what each index shows.

#include <cstdint>

namespace SpriteManifest {

inline constexpr uint32_t FixedCount = 1418;  // indexes 0-1417 belong to the screens

// Castles on the adventure map: + race (0-6) + 7 x (size - 1), size 1-3. About 100 x 70, standing on the
// gate cell (the gate at the bottom centre).
inline constexpr uint32_t MapCastle = 1418;
inline constexpr uint32_t MapCastleCount = 21;
// Mines: + resource kind (0-6). 60 x 40 on their entrance cell.
inline constexpr uint32_t Mine = MapCastle + MapCastleCount;
inline constexpr uint32_t MineCount = 7;
// Two more capturable constructions (a watchtower, a lighthouse).
inline constexpr uint32_t Watchtower = Mine + MineCount;
inline constexpr uint32_t Lighthouse = Watchtower + 1;
// Visitable constructions: + visitable kind (0-16), 40 x 40 on their cell; a second travel-gate picture
// for gate exits.
inline constexpr uint32_t Visitable = Lighthouse + 1;
inline constexpr uint32_t VisitableCount = 17;
inline constexpr uint32_t TravelGateExit = Visitable + VisitableCount;
// Decorations: trees (0-5), pine trees (6-9), rocks (10-13), mountains (14-17), lakes (18-19), dunes
// (20-21), lava cracks (22), snow drifts (23).
inline constexpr uint32_t Decoration = TravelGateExit + 1;
inline constexpr uint32_t DecorationCount = 24;
inline constexpr uint32_t Tree = Decoration;
inline constexpr uint32_t PineTree = Decoration + 6;
inline constexpr uint32_t Rock = Decoration + 10;
inline constexpr uint32_t Mountain = Decoration + 14;
inline constexpr uint32_t Lake = Decoration + 18;
inline constexpr uint32_t Dune = Decoration + 20;
inline constexpr uint32_t LavaCrack = Decoration + 22;
inline constexpr uint32_t SnowDrift = Decoration + 23;
// Road and river pieces: + the cell's neighbour mask (bit 1 toward (x, y - 1), 2 (x + 1, y), 4 (x, y + 1),
// 8 (x - 1, y)); a path element's base sprite is Road or River.
inline constexpr uint32_t Road = Decoration + DecorationCount;
inline constexpr uint32_t River = Road + 16;
// The keymaster's tents: + key colour (0-7), 40 x 40 on their cell, each striped in its key's colour.
inline constexpr uint32_t KeymasterTent = River + 16;
inline constexpr uint32_t KeymasterTentCount = 8;
// Left empty: pictures of map items and wandering groups once stood here, but the game draws those
// from the fixed range (items at 1356-1389, groups as their battle figures at 861 + creature).
inline constexpr uint32_t Unused = KeymasterTent + KeymasterTentCount;
inline constexpr uint32_t UnusedCount = 58;
// Heroes: + 4 x class (0-5) + n (0-3): the portrait (32 x 20) and the framed picture (48 x 48).
inline constexpr uint32_t HeroPortrait = Unused + UnusedCount;
inline constexpr uint32_t HeroPicture = HeroPortrait + 24;
inline constexpr uint32_t HeroesPerClass = 4;
// Artifacts: + artifact index (0-63), 22 x 22.
inline constexpr uint32_t Artifact = HeroPicture + 24;
inline constexpr uint32_t ArtifactCount = 64;
// Battlefield obstacles: + n (0-23), about 40 x 30, standing on their cell.
inline constexpr uint32_t Obstacle = Artifact + ArtifactCount;
inline constexpr uint32_t ObstacleCount = 24;

inline constexpr uint32_t Count = Obstacle + ObstacleCount;

}  // namespace SpriteManifest
