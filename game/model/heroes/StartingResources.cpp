/*
 * Turns a difficulty and a player kind into one ladder row: a computer player on difficulty 7 is
 * clamped to 4 and reads row 5 + 4 = 9.
 */
#include "game/model/heroes/StartingResources.h"

ResourceSet StartingResources(int difficulty, bool computer)
{
    if (difficulty < 0)
        difficulty = 0;
    if (difficulty >= DifficultyCount)
        difficulty = DifficultyCount - 1;
    return StartingResourceLadder[static_cast<std::size_t>((computer ? DifficultyCount : 0) + difficulty)];
}
