#pragma once
// AdventureMenuCommands: what the adventure menu's rows run (the kingdom overview, the puzzle map, the
// game settings and the system menu). The menu's commands are installed by the program; until then a
// chosen row runs nothing.

#include <cstdint>

enum class AdventureMenuCommand : int32_t {
    KingdomOverview = 0,
    PuzzleMap = 1,
    GameSettings = 2,
    SystemMenu = 3,
};

class AdventureMenuCommands {
public:
    virtual ~AdventureMenuCommands() = default;
    virtual void Run(AdventureMenuCommand command) = 0;
};

// The installed commands (not owned); null removes them.
void SetAdventureMenuCommands(AdventureMenuCommands* commands);
AdventureMenuCommands* GetAdventureMenuCommands();
