#pragma once

// The computer player as the World and the hero code see it: a Player of kind 2 with its own type tag
// and its turn operations. Its planner (targets, main hero, danger map, walking its heroes) is not part
// of this build yet: until it is, a computer player's turn applies its day's timed events and ends at the
// first tick, so games with computer players run through their days.
//
// The model never includes this folder: it creates computer players through the ComputerPlayers
// interface of game/model/GameServices.h, which InstallComputerPlayers puts in place at start-up.

#include "game/model/armies/Army.h"
#include "game/model/heroes/Player.h"

class AiPlayer final : public Player {
    ZV_TYPED_OBJECT(AiPlayer)
public:
    AiPlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight);

    // Ends the turn: nothing is left to plan.
    void ProcessTurn(int32_t elapsed) override;
    int Kind() const override { return KindComputer; }
    // Applies the day's timed events whatever skipEvents says (a computer's saved day never had them).
    void OnTurnStart(bool newWeek, bool skipEvents) override;
    // Notes a gained castle: it becomes current, without bringing anything into view.
    void SelectCastle(MapConstruction* castle) override;

    // Puts a group into the army: into a free or same-kind slot, else by merging equal kinds, else in
    // place of the weakest stack when the group is stronger. 1 when it joined, 0 when it is lost.
    static int JoinGuard(Army& army, const CreatureStack& group);
    // Buys as many of the stack's creatures as are available and the player can pay for, adds them to the
    // army and pays. True when it bought any; the stack's count then holds the number bought.
    static bool RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack);

    // How many turns it has ended.
    int TurnsPlayed() const { return m_turnsPlayed; }

private:
    int m_turnsPlayed = 0;
};

class ComputerPlayers;
class ComputerHeroHooks;
// The computer players' factory and hero hooks, for the start-up and for tests that install them.
ComputerPlayers& AiComputerPlayersService();
ComputerHeroHooks& AiHeroHooksService();

// Installs the computer players into the model's services and their hero hooks into the visit services
// (for the life of the program).
void InstallComputerPlayers();
