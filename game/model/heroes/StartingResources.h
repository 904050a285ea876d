#pragma once
#include "game/model/armies/ResourceSet.h"
#include <array>

// The stock a player starts a new scenario with, by difficulty: humans get less the harder the game,
// computer players more. Rows 0-4 are humans on Easy..Impossible, rows 5-9 computer players.
inline constexpr std::array<ResourceSet, 10> StartingResourceLadder = {{
    {{15000, 30, 30, 15, 15, 15, 15}},
    {{10000, 20, 20, 10, 10, 10, 10}},
    {{5000, 10, 10, 5, 5, 5, 5}},
    {{2500, 5, 5, 2, 2, 2, 2}},
    {{0, 0, 0, 0, 0, 0, 0}},
    {{2500, 5, 5, 2, 2, 2, 2}},
    {{5000, 10, 10, 5, 5, 5, 5}},
    {{15000, 30, 30, 15, 15, 15, 15}},
    {{25000, 50, 50, 25, 25, 25, 25}},
    {{50000, 80, 80, 40, 40, 40, 40}},
}};

inline constexpr int DifficultyCount = 5;

// The starting stock of a player of the given kind (1 human, 2 computer) on a difficulty 0-4; a difficulty
// outside that range is read as the nearest one, so a damaged header cannot index past the ladder.
ResourceSet StartingResources(int difficulty, bool computer);
