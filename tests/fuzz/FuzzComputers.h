// The computer players of the targets that read whole games: plain players of the computer's kind, made
// as the game makes them, that never join a wandering group.
#pragma once

#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"

#include <cstdint>
#include <memory>

class FuzzComputer : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class FuzzComputers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<FuzzComputer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
};
