#pragma once

// The record of a finished battle, passed by value from the driver to the controller's end.

#include <cstdint>

class Castle;
class CombatParticipant;

enum class BattleEnding : int32_t {
    FoughtOut = 0,
    Retreated = 1,
    Surrendered = 2,
};

inline constexpr int32_t AttackerWon = 1;
inline constexpr int32_t DefenderWon = 2;

struct BattleResult {
    int32_t outcome = 0;  // AttackerWon, DefenderWon, 0 while undecided
    BattleEnding ending = BattleEnding::FoughtOut;
    Castle* castle = nullptr;  // where a retreating or surrendering hero goes
    int32_t surrenderGold = 0;
    CombatParticipant* loser = nullptr;
    CombatParticipant* winner = nullptr;
    int32_t winnerLosses = 0;
    int32_t loserLosses = 0;
    int32_t experience = 0;
};
