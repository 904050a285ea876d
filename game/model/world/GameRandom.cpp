/*
 * Turns a single seeded number sequence into the world's random amounts and choices. Every draw
 * here goes through Random and so through Next, which advances the seed by one step; results
 * therefore depend on how many draws came before and in what order. The helpers share no state but
 * the generator passed to them, so adding, dropping or reordering a draw shifts all later results.
 */
#include "game/model/world/GameRandom.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/spells/SpellTable.h"

int GameRandom::Next()
{
    m_seed = m_seed * Multiplier + Increment;
    return static_cast<int>((m_seed >> 16) & 0x7FFF);
}

int GameRandom::Random(int n)
{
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
    // The high end is left out: at level 1 a value of 100 gives low 7 and high 15, so counts run
    // from 7 to 14. Equal ends still use up a draw.
    return low + random.Random(high - low);
}

void RandomizeIfEmpty(GameRandom& random, CreatureStack& stack)
{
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
    // With weights 2, 0, 3 the sum is 5: r of 0 or 1 gives index 0, and 2 to 4 gives index 2.
    const int r = random.Random(sum);
    int running = 0;
    for (int i = 0; i < n; ++i) {
        running += weights[i];
        if (running > r)
            return i;
    }
    // Reached only when the sum is 32767 and the raw draw equals it.
    return n - 1;
}

int RandomHeroValue(GameRandom& random)
{
    return 50 + random.Random(100);
}

int PickRandomEntries(GameRandom& random, std::vector<uint16_t>& out, uint32_t masks, int count, int keep)
{
    if (!IsSpellId(keep))
        keep = -1;
    const uint32_t uses = masks & 0xFF;
    const uint32_t levels = (masks >> 8) & 0xFF;
    const uint32_t schools = (masks >> 16) & 0xFF;
    std::vector<uint16_t> candidates;
    for (int id = 0; id < SpellTableSize; ++id) {
        const SpellInfo& info = SpellInfoOf(id);
        if (id == keep || info.use > 7 || info.level > 7 || info.school > 7)
            continue;
        if ((uses >> info.use & 1) && (levels >> info.level & 1) && (schools >> info.school & 1))
            candidates.push_back(static_cast<uint16_t>(id));
    }
    int n = keep == -1 ? count : count - 1;
    for (; n > 0 && !candidates.empty(); --n) {
        const int size = static_cast<int>(candidates.size());
        int i = random.Random(size);
        if (i >= size)  // a bound of 32767 takes the raw value, which can reach the bound
            i = size - 1;
        out.push_back(candidates[static_cast<size_t>(i)]);
        // The last candidate fills the gap, so no id is drawn twice.
        candidates[static_cast<size_t>(i)] = candidates.back();
        candidates.pop_back();
    }
    if (keep != -1) {
        // Entries already in the list count too, so keep may land among them.
        const int size = static_cast<int>(out.size());
        int at = random.Random(size + 1);
        if (at > size)
            at = size;
        out.insert(out.begin() + at, static_cast<uint16_t>(keep));
    }
    return static_cast<int>(out.size());
}
