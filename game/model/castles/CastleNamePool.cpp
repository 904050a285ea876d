/*
 * Deals out text ids for castle names, one row per race, refilling a row when it runs empty.
 */
#include "game/model/castles/CastleNamePool.h"

void CastleNamePool::Row::Fill(int race)
{
    // Race 2 gets the ids 1217 + 32 = 1249 to 1264.
    for (int j = 0; j < NamesPerRace; ++j)
        ids[static_cast<size_t>(j)] = static_cast<uint16_t>(FirstNameText + NamesPerRace * race + j);
    count = NamesPerRace;
}

void CastleNamePool::Reset()
{
    for (int race = 0; race < FactionCount; ++race)
        m_rows[static_cast<size_t>(race)].Fill(race);
}

uint16_t CastleNamePool::Draw(GameRandom& random, FactionId race)
{
    // An unknown race draws from row 0.
    if (race < 0 || race >= FactionCount)
        race = 0;
    Row& row = m_rows[static_cast<size_t>(race)];
    if (row.count == 0)
        row.Fill(race);
    const int i = random.Random(row.count);
    const uint16_t id = row.ids[static_cast<size_t>(i)];
    // Closing the gap keeps the remaining ids ascending and within the first count places.
    for (int j = i + 1; j < row.count; ++j)
        row.ids[static_cast<size_t>(j - 1)] = row.ids[static_cast<size_t>(j)];
    --row.count;
    return id;
}
