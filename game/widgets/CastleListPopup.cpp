#include "game/widgets/CastleListPopup.h"

#include "game/widgets/CastleButton.h"
#include "game/widgets/HeroListPopup.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "vuvoz/Fill.h"

namespace {

Castle* CastleAtRow(int32_t row)
{
    Player* player = PopupListPlayer();
    if (player == nullptr || row < 0 || row >= player->CastleCount())
        return nullptr;
    return player->CastleAt(row);
}

}  // namespace

void CastleDailyIncome(const Castle& castle, int32_t (&amounts)[7])
{
    for (int32_t& amount : amounts)
        amount = 0;
    amounts[0] = Castle::DailyGold;
    const BuildingList& buildings = castle.Buildings();
    for (int i = 0; i < buildings.Count(); ++i) {
        const auto* income = QueryAs<IncomeBuilding>(buildings.At(i));
        if (income != nullptr && income->IsBuilt() && income->Resource() >= 0 && income->Resource() < 7)
            amounts[income->Resource()] += income->Amount();
    }
}

CastleListPopup::CastleListPopup(ViewDispatcher* owner)
    : PopupList(owner, &CastleListPopup::ChooseRow, PopupListPlayer() != nullptr ? PopupListPlayer()->CastleCount() : 0,
                VisibleRows, PopupListPlayer() != nullptr ? PopupListPlayer()->CurrentCastleIndex() : -1, RowSize)
{
}

void CastleListPopup::ChooseRow(int32_t row)
{
    if (Castle* castle = CastleAtRow(row))
        PopupListPlayer()->SetCurrentCastle(castle);
}

void CastleListPopup::DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state)
{
    Castle* castle = CastleAtRow(row);
    if (castle == nullptr)
        return;
    Rect r = rowRect;
    DrawBevel(surface, r, 0);
    if (state & RowSelected)
        DrawSelectedRow(surface, r);
    r.Deflate(1);
    const int32_t x = r.x, y = r.y, w = r.w, h = r.h;
    FillRect(surface, Rect{x + 1, y + 1, 34, 22}, 0, 255);
    TheSpriteManager.Draw(CastleButton::CastleSprite + static_cast<uint32_t>(castle->Race() + 7 * castle->Size()),
                          surface, x + 2, y + 2);
    if (!castle->CanBuildToday())
        TheSpriteManager.Draw(CastleButton::BuiltTodaySprite, surface, x + 26, y + 14);
    const Rect nameRect{x + 34, y, w - 34, h};
    TheTextComposer.Draw(TextStylePreset::Caption, surface, nameRect.Origin(), castle->Name(), nameRect, AlignTop,
                         Point{});
    int32_t income[7];
    CastleDailyIncome(*castle, income);
    const Rect incomeRect{x + 34, y + 12, w - 34, h};
    TheTextComposer.Draw(TextStylePreset::Body, surface, incomeRect.Origin(), FormatResourceList(income), incomeRect,
                         AlignTop, Point{});
}
