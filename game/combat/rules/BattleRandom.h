#pragma once

// Where a battle's random draws come from. Every draw advances the World's game generator (Dice), so
// the order of draws is part of a battle's behaviour; tests install a source that scripts and records
// the draws.

class BattleRandom {
public:
    virtual ~BattleRandom() = default;
    // A value 0 to n - 1.
    virtual int Random(int n) = 0;
};

// The installed source, else the game generator.
BattleRandom& CombatDice();

// Installs a source for the life of the object and restores the previous one.
class ScopedBattleRandom {
public:
    explicit ScopedBattleRandom(BattleRandom& source);
    ~ScopedBattleRandom();
    ScopedBattleRandom(const ScopedBattleRandom&) = delete;
    ScopedBattleRandom& operator=(const ScopedBattleRandom&) = delete;

private:
    BattleRandom* m_saved;
};
