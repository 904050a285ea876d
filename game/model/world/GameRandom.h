#pragma once
#include "game/model/armies/Army.h"
#include <cstdint>
#include <vector>

// The game's one random generator: a linear congruential step on a 32-bit seed that the World keeps and
// saves, so a reloaded game continues the same sequence. The order of draws is part of the game's
// behaviour; the platform's random numbers play no part in its rules.
class GameRandom {
public:
    static constexpr uint32_t Multiplier = 214013;
    static constexpr uint32_t Increment = 2531011;
    static constexpr int RawBound = 32767;

    explicit GameRandom(uint32_t seed = 1) : m_seed(seed) { }

    uint32_t Seed() const { return m_seed; }
    void SetSeed(uint32_t seed) { m_seed = seed; }

    // One step; the draw's 15-bit value, 0-32767.
    int Next();
    // One step, then value mod n (0 to n - 1); a bound of 32767 gives the raw value itself (0-32767).
    // A bound below 1 has no valid answer: the step is still taken (the sequence stays in step with the
    // callers' order) and the result is 0.
    int Random(int n);

private:
    uint32_t m_seed;
};

// A random count for a stack of the creature, from its level's value range divided by its value.
int RandomGroupSize(GameRandom& random, CreatureId creature);
// A stack with a creature and count 0 gets a random count; other stacks are left alone.
void RandomizeIfEmpty(GameRandom& random, CreatureStack& stack);
// RandomizeIfEmpty on the seven slots, slot 0 first: maps use a count of 0 to ask for a random count.
void RandomizeEmptyCounts(GameRandom& random, Army& army);
// An index chosen with probability proportional to its weight; -1 when n <= 0 or all weights are 0.
int WeightedRandomIndex(GameRandom& random, const uint8_t* weights, int n);
// A new hero's starting experience, 50-149.
int RandomHeroValue(GameRandom& random);
// Spell masks for PickRandomEntries: byte 0 the use (bit 0 adventure, bit 1 combat), byte 1 the level
// (bit n level n, 0-4), byte 2 the school (bit n school n, 0-3).
constexpr uint32_t SpellPickMask(uint8_t uses, uint8_t levels, uint8_t schools)
{
    return uint32_t{uses} | uint32_t{levels} << 8 | uint32_t{schools} << 16;
}
// Appends distinct random spell ids that pass the masks, `count` of them in all with `keep` (a spell id
// that must be among them, inserted at a random place; -1 for none, and an id outside the table counts
// as none), fewer when the candidates run out. The size of the out list afterwards.
int PickRandomEntries(GameRandom& random, std::vector<uint16_t>& out, uint32_t masks, int count, int keep);
