/*
 * Ranks the players in each category and draws the result as rows of flags. Compute stores each
 * player's value negated as the key, so the ascending SortedPairs lists run from the highest value
 * to the lowest. The panel owns the Rankings it draws from, and drawing does not recompute them:
 * changes in the kingdoms show only after the next Compute. Titles and columns are drawn for every
 * category, flags only for the revealed ones.
 */
#include "game/screens/castle/KingdomRankings.h"

#include <algorithm>
#include <limits>

#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/armies/Army.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"
#include "vuvoz/gfx/Shade.h"

namespace {

// Limits a sum to 0 .. 2^31 - 1. The upper bound matters to Compute as well, since every value in
// this range can be negated without overflow.
int32_t Held(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void SortedPairs::Insert(int32_t key, int32_t colour)
{
    const Entry entry{key, colour};
    // A key not below the last one is simply appended, which also puts an equal key after its
    // equals.
    if (m_entries.empty() || key >= m_entries.back().key) {
        m_entries.push_back(entry);
        return;
    }
    // Before the first greater key: equal keys keep the order they came in.
    const auto at =
        std::upper_bound(m_entries.begin(), m_entries.end(), key, [](int32_t k, const Entry& e) { return k < e.key; });
    m_entries.insert(at, entry);
}

int32_t RankingValue(const Player& player, int32_t category)
{
    // Summed in 64 bits, so that large totals reach Held intact instead of overflowing on the way.
    int64_t value = 0;
    switch (category) {
    case RankTowns:
        value = player.CastleCount();
        break;
    case RankHeroes:
        value = player.HeroCount();
        break;
    case RankResources:
        // Each division drops its remainder before the sum: 2500 gold, 5 ore and 3 wood count 2 +
        // 2 + 1 = 5. The other resources count in full.
        value = int64_t{player.GetResource(Gold)} / 1000 + player.GetResource(Ore) / 2 + player.GetResource(Wood) / 2 +
            int64_t{player.GetResource(Mercury)} + player.GetResource(Gems) + player.GetResource(Crystal) +
            player.GetResource(Sulfur);
        break;
    case RankObelisks:
        value = RevealedPuzzlePieces(player);
        break;
    case RankArtifacts:
        for (int i = 0; i < player.HeroCount(); ++i)
            value += player.HeroAt(i)->Artifacts().Count();
        break;
    case RankArmyStrength:
        for (int i = 0; i < player.HeroCount(); ++i)
            value += player.HeroAt(i)->GetArmy().Strength();
        for (int i = 0; i < player.CastleCount(); ++i)
            value += player.CastleAt(i)->Garrison().Strength();
        break;
    case RankIncome:
        // The kingdom's daily gold and each hero's own part of it, without the kingdom's part again.
        value = player.KingdomBonus()[StatGoldIncome];
        for (int i = 0; i < player.HeroCount(); ++i) {
            const Hero& hero = *player.HeroAt(i);
            value += int64_t{hero.BaseStats()[StatGoldIncome]} + hero.OwnBonuses()[StatGoldIncome];
        }
        break;
    default:
        break;
    }
    return Held(value);
}

void Rankings::Compute(RankingsPanel& panel, Castle* castle)
{
    panel.SetCastle(castle);
    // Cleared before the world is looked up, so without a world the lists are empty rather than
    // left from an earlier call.
    for (SortedPairs& list : m_lists)
        list.Clear();
    const World* world = Services().world;
    if (world == nullptr)
        return;
    for (int i = 0; i < world->PlayerCount(); ++i) {
        const Player& player = *world->PlayerAt(i);
        // Values 3 and 7 become keys -3 and -7, so the player with 7 comes first. Every player
        // enters every list, even with a value of 0.
        for (int32_t category = 0; category < RankingCategoryCount; ++category)
            m_lists[static_cast<size_t>(category)].Insert(-RankingValue(player, category), player.Colour());
    }
}

RankingsPanel::RankingsPanel(ViewDispatcher* owner, const Rect& rect)
    : View(owner, rect, ViewKindPlain, PanelId, ViewVisibleEnabled)
{ }

int32_t RankingsPanel::RevealedCount() const
{
    // The castle's owner decides what is revealed, not the player whose turn it is.
    const Player* owner = m_castle != nullptr ? m_castle->OwnerPlayer() : nullptr;
    if (owner == nullptr)
        return 0;
    int32_t count = 0;
    // The count opens categories from the top: with two taverns, categories 0 and 1 show their
    // flags.
    for (int i = 0; i < owner->CastleCount(); ++i)
        count += owner->CastleAt(i)->GetTavern(true) != nullptr ? 1 : 0;
    return count;
}

void RankingsPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_castle == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const int32_t revealed = RevealedCount();
    for (int32_t k = 0; k < RankingCategoryCount; ++k) {
        const int32_t y = r.y + RowPitch * k;
        // A title of 13 pixels, a gap of 1 and a row of 11 make 25, which leaves one pixel free of
        // the pitch of 26.
        const Rect title{r.x, y, r.w, 13};
        DarkenRect50(*surface, title);
        TheTextComposer.Draw(k < revealed ? TextStylePreset::Caption : TextStylePreset::Body, *surface, title.Origin(),
                             UiTextString(RankingTitles + k), title, AlignNone, Point{});
        DrawRow(Rect{r.x, y + 14, r.w, 11}, m_rankings.Category(k), k < revealed);
    }
}

void RankingsPanel::DrawRow(const Rect& band, const SortedPairs& list, bool revealed)
{
    Surface* surface = BackBuffer();
    const World* world = Services().world;
    const int32_t players = world != nullptr ? world->PlayerCount() : 0;
    if (surface == nullptr || players <= 0)
        return;
    const int32_t d = band.w / players;
    const auto column = [&](int32_t j) {
        Rect c{band.x + j * d, band.y, d - 1, band.h};
        // The last column takes what the division left over. With a band of 200 and 6 players, d
        // is 33 and the columns are 32 wide, the last one 32 + 2 = 34.
        if (j == players - 1)
            c.w += band.w - players * d;
        return c;
    };
    for (int32_t j = 0; j < players; ++j)
        DarkenRect75(*surface, column(j));
    if (!revealed)
        return;
    // Tied players share a column, the leaders at the left.
    const std::vector<SortedPairs::Entry>& entries = list.Entries();
    int32_t group = 0;
    // Keys -9, -9, -4 put two flags in the first column and one in the second, and the third stays
    // empty. The bound on group keeps the flags within the columns drawn above.
    for (size_t first = 0; first < entries.size() && group < players; ++group) {
        size_t end = first;
        // Equal keys are neighbours because the list is sorted, so one pass finds each group.
        while (end < entries.size() && entries[end].key == entries[first].key)
            ++end;
        const int32_t count = static_cast<int32_t>(end - first);
        // Centres the group in its column: for two flags and d = 33 the width is 10, so the first
        // flag starts 16 - 5 = 11 pixels into the column. Later flags follow 3 pixels apart, as
        // GroupWidth assumes.
        int32_t x = band.x + group * d + d / 2 - GroupWidth(count) / 2;
        for (size_t i = first; i < end; ++i, x += 3)
            TheSpriteManager.Draw(UiSprite::Flag + static_cast<uint32_t>(entries[i].colour), *surface, x, band.y + 1);
        first = end;
    }
}
