/*
 * Draws the game's random numbers from one seeded generator and builds the larger choices on it,
 * such as creature group sizes and weighted picks. Each draw moves the seed, so the same seed and
 * the same order of calls give the same results.
 */
#include "game/model/GameRandom.h"
#include "game/model/CreatureTable.h"

int GameRandom::Next()
{
    m_seed = m_seed * Multiplier + Increment;
    return static_cast<int>((m_seed >> 16) & 0x7FFF);
}

int GameRandom::Random(int n)
{
    // The draw comes before the bound is looked at, so the seed advances even when n is below 1.
    const int value = Next();
    if (n == RawBound)
        return value;
    if (n < 1)
        return 0;
    return value % n;
}

namespace {

struct ValueRange {
    int low;
    int high;
};

constexpr ValueRange GroupValueByLevel[7] = {
    {0, 0}, {750, 1500}, {1000, 2000}, {1500, 3000}, {2000, 4000}, {3000, 6000}, {10000, 25000},
};

}  // namespace

int RandomGroupSize(GameRandom& random, CreatureId creature)
{
    const CreatureRecord& record = CreatureOf(creature);
    const ValueRange& range = GroupValueByLevel[record.level];
    const int low = range.low / record.value;
    const int high = range.high / record.value;
    // The upper end is exclusive: a level 1 creature of value 100 gives 7 + Random(8), so 7 to 14.
    return low + random.Random(high - low);
}

void RandomizeIfEmpty(GameRandom& random, CreatureStack& stack)
{
    // A type with count 0 asks for a random size; an empty slot is left alone and uses no draw.
    if (!stack.IsEmpty() && stack.count == 0)
        stack.count = RandomGroupSize(random, stack.type);
}

void RandomizeEmptyCounts(GameRandom& random, Army& army)
{
    for (CreatureStack& stack : army.slots)
        RandomizeIfEmpty(random, stack);
}

int WeightedRandomIndex(GameRandom& random, const uint8_t* weights, int n)
{
    if (n <= 0)
        return -1;
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += weights[i];
    if (sum == 0)
        return -1;
    // With weights 1, 0, 3 a draw of 0 picks index 0 and a draw of 1 to 3 picks index 2.
    const int r = random.Random(sum);
    int running = 0;
    for (int i = 0; i < n; ++i) {
        running += weights[i];
        if (running > r)
            return i;
    }
    return n - 1;
}

int RandomHeroValue(GameRandom& random)
{
    return 50 + random.Random(100);
}
