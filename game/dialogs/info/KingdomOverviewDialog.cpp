/*
 * Sums a player's income per resource and draws the amounts under their pictures in two centred
 * rows. DrawBody calls DailyIncome at each redraw, so the amounts follow the player's present
 * heroes and bonuses and nothing is cached. The player is held by reference and must outlive the
 * dialog.
 */
#include "game/dialogs/info/KingdomOverviewDialog.h"

#include <algorithm>
#include <climits>

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "vuvoz/gfx/Surface.h"

namespace {

constexpr int32_t KingdomOverviewTitle = 40;  // "Kingdom Overview"
constexpr int32_t DailyIncomeText = 43;  // "Daily Income:"
constexpr int32_t CellWidth = 40;
constexpr int32_t CellHeight = 30;
constexpr int32_t AmountLineHeight = 14;

}  // namespace

std::array<int32_t, ResourceKindCount> DailyIncome(const Player& player)
{
    std::array<int32_t, ResourceKindCount> income{};
    for (int r = 0; r < ResourceKindCount; ++r) {
        // The income stats are read one after another from StatGoldIncome, and the same r picks
        // the picture in DrawBody, so the stats and the pictures must stay in the same order.
        const size_t stat = static_cast<size_t>(StatGoldIncome + r);
        int64_t sum = player.KingdomBonus()[stat];
        for (int h = 0; h < player.HeroCount(); ++h) {
            const Hero* hero = player.HeroAt(h);
            if (hero != nullptr)
                sum += int64_t{hero->BaseStats()[stat]} + hero->OwnBonuses()[stat];
        }
        // The sum is kept in 64 bits and cut to the int32_t range only here, so very large bonuses
        // stop at the limit instead of wrapping.
        income[static_cast<size_t>(r)] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    return income;
}

KingdomOverviewDialog::KingdomOverviewDialog(ViewDispatcher* owner, const Player& player)
    : FramedDialog(owner, player.Colour()), m_player(player)
{ }

void KingdomOverviewDialog::OnPenUp(Point)
{
    EndDialog(DialogOk);
}

void KingdomOverviewDialog::DrawBody(const Rect& body)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    TheTextComposer.DrawCentred(TextStylePreset::Title, *surface, UiTextString(KingdomOverviewTitle), body, AlignTop);
    TheTextComposer.DrawCentred(TextStylePreset::Caption, *surface, UiTextString(DailyIncomeText),
                                Rect{body.x, body.y + 15, body.w, body.h - 15}, AlignTop);
    const std::array<int32_t, ResourceKindCount> income = DailyIncome(m_player);
    const int32_t top = body.y + 30;
    for (int r = 0; r < ResourceKindCount; ++r) {
        // Gold, ore, wood and mercury in the first row; gems, crystal and sulfur below.
        const bool firstRow = r < 4;
        // Four cells of 40 make 160, so the first row starts 80 left of the centre; three make
        // 120, so the second starts 60 left. Resource 5 lands at centre - 60 + 40 * 1 = centre -
        // 20.
        const int32_t x =
            firstRow ? body.x + body.w / 2 - 80 + CellWidth * r : body.x + body.w / 2 - 60 + CellWidth * (r - 4);
        const int32_t y = firstRow ? top : top + 50;
        const Rect cell{x, y, CellWidth, CellHeight};
        DrawSpriteCentered(*surface, UiSprite::ResourcePicture + static_cast<SpriteId>(r), cell, 63, Point{0, 0});
        const int32_t amount = income[static_cast<size_t>(r)];
        TheTextComposer.DrawCentred(amount >= 1 ? TextStylePreset::Caption : TextStylePreset::Body, *surface,
                                    FormatNumber(amount, true), Rect{x, y + CellHeight, CellWidth, AmountLineHeight},
                                    AlignTop);
    }
}
