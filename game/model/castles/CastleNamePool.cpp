#include "game/model/castles/CastleNamePool.h"

void CastleNamePool::Reset()
{
    for (int race = 0; race < FactionCount; ++race) {
        std::vector<uint16_t>& row = m_rows[static_cast<size_t>(race)];
        row.clear();
        for (int j = 0; j < NamesPerRace; ++j)
            row.push_back(static_cast<uint16_t>(FirstNameText + NamesPerRace * race + j));
    }
}

uint16_t CastleNamePool::Draw(GameRandom& random, FactionId race)
{
    if (race < 0 || race >= FactionCount)
        race = 0;
    std::vector<uint16_t>& row = m_rows[static_cast<size_t>(race)];
    if (row.empty())
        for (int j = 0; j < NamesPerRace; ++j)
            row.push_back(static_cast<uint16_t>(FirstNameText + NamesPerRace * race + j));
    const int i = random.Random(static_cast<int>(row.size()));
    const uint16_t id = row[static_cast<size_t>(i)];
    row.erase(row.begin() + i);
    return id;
}
