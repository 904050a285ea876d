#pragma once
#include "game/model/armies/CreatureRecord.h"
#include "game/model/world/GameRandom.h"

#include <array>
#include <cstdint>

// The default castle names of each race, drawn without repetition for castles that the map leaves unnamed.
class CastleNamePool {
public:
    static constexpr uint16_t FirstNameText = 1217;
    static constexpr int NamesPerRace = 16;

    CastleNamePool() { Reset(); }

    // Refills every row with its sixteen ids in ascending order.
    void Reset();
    // Removes and returns a random id of the race's row. A row already emptied (a map with more unnamed
    // castles of one race than there are names) is refilled first, so names repeat only after all were used.
    uint16_t Draw(GameRandom& random, FactionId race);
    int Remaining(FactionId race) const { return m_rows[static_cast<size_t>(race)].count; }

private:
    // A race's names left, in ascending order: the first count ids. Fixed rows, so that a pool (one in
    // every database) costs no heap blocks.
    struct Row {
        std::array<uint16_t, NamesPerRace> ids{};
        int count = 0;
        void Fill(int race);
    };
    std::array<Row, FactionCount> m_rows;
};
