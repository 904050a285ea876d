/*
 * Lists the castles of the player that PopupListPlayer finds and makes a chosen one current. The
 * row count and the selected row are handed to the base at construction, while drawing and
 * choosing go back to the player's list through CastleAtRow. The income in a row is summed anew by
 * CastleDailyIncome at each draw.
 */
#include "game/widgets/CastleListPopup.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/HeroListPopup.h"
#include "game/widgets/PictureListRow.h"

namespace {

// Null without a player or for a row outside 0 to CastleCount() - 1, which covers a list that
// shrank while the popup was open.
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
    // The array may arrive uninitialised, as it does from DrawItem, so it is cleared before
    // anything is added.
    for (int32_t& amount : amounts)
        amount = 0;
    amounts[0] = Castle::DailyGold;
    const BuildingList& buildings = castle.Buildings();
    for (int i = 0; i < buildings.Count(); ++i) {
        const auto* income = QueryAs<IncomeBuilding>(buildings.At(i));
        // The resource number indexes the seven amounts, so one outside 0 to 6 is skipped. Two
        // built buildings giving 1 and 2 of resource 3 leave amounts[3] at 3.
        if (income != nullptr && income->IsBuilt() && income->Resource() >= 0 && income->Resource() < 7)
            amounts[income->Resource()] += income->Amount();
    }
}

// Without a player the list has no rows and -1 as its selection.
CastleListPopup::CastleListPopup(ViewDispatcher* owner)
    : PopupList(owner, &CastleListPopup::ChooseRow, PopupListPlayer() != nullptr ? PopupListPlayer()->CastleCount() : 0,
                VisibleRows, PopupListPlayer() != nullptr ? PopupListPlayer()->CurrentCastleIndex() : -1, RowSize)
{ }

void CastleListPopup::ChooseRow(int32_t row)
{
    // A castle is found only when there is a player, so the second lookup is used without a null
    // check.
    if (Castle* castle = CastleAtRow(row))
        PopupListPlayer()->SetCurrentCastle(castle);
}

void CastleListPopup::DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state)
{
    Castle* castle = CastleAtRow(row);
    if (castle == nullptr)
        return;
    const SpriteId picture = UiSprite::CastleIconOf(castle->Race(), castle->Size());
    const Rect r = DrawPictureRowFrame(surface, rowRect, state, 34, picture);
    if (!castle->CanBuildToday())
        TheSpriteManager.Draw(UiSprite::BuiltToday, surface, r.x + 26, r.y + 14);
    int32_t income[7];
    CastleDailyIncome(*castle, income);
    DrawPictureRowText(surface, r, 34, castle->Name(), TextStylePreset::Body, FormatResourceList(income), r.h);
}
