#pragma once
// The kingdom rankings of the tavern page: seven categories in which every player of the World is ranked
// from the highest value to the lowest, and the panel that shows them, each category revealed only once
// the viewing kingdom owns enough built taverns.

#include <array>
#include <cstdint>
#include <vector>

#include "game/media/UiSprite.h"
#include "vuvoz/ui/View.h"

class Castle;
class Player;

// (key, player colour) pairs in ascending key order; an equal key goes after those already there.
class SortedPairs {
public:
    struct Entry {
        int32_t key;
        int32_t colour;
        bool operator==(const Entry&) const = default;
    };
    void Insert(int32_t key, int32_t colour);
    void Clear() { m_entries.clear(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

enum RankingCategory : int32_t {
    RankTowns = 0,
    RankHeroes = 1,
    RankResources = 2,
    RankObelisks = 3,
    RankArtifacts = 4,
    RankArmyStrength = 5,
    RankIncome = 6,
};
inline constexpr int32_t RankingCategoryCount = 7;

// What a player counts in a category (held to 0 .. 2^31 - 1, so that its negation is the key).
int32_t RankingValue(const Player& player, int32_t category);

class RankingsPanel;

class Rankings {
public:
    // Stores the castle in the panel and ranks every player of the World, in the World's order.
    void Compute(RankingsPanel& panel, Castle* castle);
    const SortedPairs& Category(int32_t category) const { return m_lists[static_cast<size_t>(category)]; }

private:
    std::array<SortedPairs, RankingCategoryCount> m_lists;
};

class RankingsPanel : public View {
public:
    static constexpr int32_t PanelId = 200;
    static constexpr int32_t RankingTitles = 307;  // + category
    static constexpr int32_t RowPitch = 26;

    RankingsPanel(ViewDispatcher* owner, const Rect& rect);

    void SetCastle(Castle* castle) { m_castle = castle; }
    Castle* GetCastle() const { return m_castle; }
    Rankings& GetRankings() { return m_rankings; }
    // How many categories the castle's owner sees: its castles with a built Tavern.
    int32_t RevealedCount() const;
    void Draw() override;

    // The width of a group of c flags side by side.
    static int32_t GroupWidth(int32_t count) { return 7 + 3 * (count - 1); }

private:
    void DrawRow(const Rect& band, const SortedPairs& list, bool revealed);

    Rankings m_rankings;
    Castle* m_castle = nullptr;
};
