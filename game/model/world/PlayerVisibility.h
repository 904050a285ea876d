#pragma once

// A kingdom's own view of the map beyond its fog: the movement-cost grid its heroes plan on, the tavern
// hero it hires, the obelisk puzzle, and the block of the saved game that holds its puzzle and fog. The
// state lives in the Player; these are the rules that work on it.

#include "game/model/world/PassGrid.h"

#include <cstdint>

class Castle;
class GameRandom;
class Hero;
class MemoryStream;
class Player;
class World;

inline constexpr int PuzzleCentrePiece = 22;
inline constexpr uint16_t PuzzleNotDrawn = 0xFFFF;  // the visit count a scenario map stores

// The player's movement costs into `costs` (sized to the map): the World's passability; never-explored
// cells 255; the anchor cell of every object the player knows of 254 (a human does not know what now
// stands in a fogged cell, so a movable object there leaves the ground's cost); then costs above dirt's
// lowered by the current hero's pathfinding percentage. Rows without a cell explored are left out of the
// grid's stored band where they lie outside it. False when the grid cannot be allocated.
bool FillPassMap(const World& world, const Player& player, PassGrid& costs);
// What a reader of the pass map reads: its costs, for the current hero's pathfinding; or only which cells
// are open (anything but never explored), which every hero's pathfinding gives alike.
enum class PassMapUse {
    Costs,
    Openness
};
// Rebuilds the player's own pass map from the installed World when it is marked dirty, and clears the
// mark; nothing when it is clean and, for its costs, filled for the current hero's pathfinding. A build
// for openness alone refills only the cells whose inputs changed, at the pathfinding the map holds.
void BuildPassMap(Player& player, PassMapUse use = PassMapUse::Costs);

// Hires the tavern hero into the castle's cell: its recruit cost is taken (callers test that the player
// can pay), a new tavern hero is drawn, and the recruited hero becomes current. Null, with nothing
// changed, when the tavern is empty or the hero cannot be placed.
Hero* RecruitTavernHero(Player& player, Castle& castle);

// min(45, visits x 45 / obelisks on the map); 0 on a map without obelisks.
int RevealedPuzzlePieces(const Player& player);
// Counts one more obelisk visit; the number of pieces it reveals.
int VisitObelisk(Player& player);
// The n-th piece of the reveal order (n taken modulo 256); -1 for a position past the 45 pieces.
int PuzzlePieceOrder(const Player& player, int n);
// A new random reveal order with the centre piece last (44 draws) and no visits.
void DrawPuzzleOrder(Player& player, GameRandom& random);

// The player's block of the saved body: obelisk visits, the puzzle order, the fog's size and bytes.
bool SavePlayerMapState(const Player& player, MemoryStream& stream);
// Reads the block back. A visit count of 0xFFFF (a scenario map) draws a new order instead of reading
// one. A short block, an order that is not the 45 pieces each once, or a fog that does not fit the map
// leaves the player as it was and answers false (the stream marked failed).
bool LoadPlayerMapState(Player& player, MemoryStream& stream, GameRandom& random);
