/*
 * Shows an enemy hero's portrait beside an offer with its price and lets the player accept or
 * decline. The price is only displayed, and the button notices are left to the base class, as the
 * dialog has no OnCommand of its own.
 */
#include "game/dialogs/armies/SurrenderDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/widgets/TextButton.h"

namespace { }  // namespace

// The enemy is kept by reference and read at each drawing, so it has to outlive the dialog.
SurrenderDialog::SurrenderDialog(ViewDispatcher* owner, const Hero& enemy, int32_t price)
    : FramedDialog(owner, -1), m_enemy(enemy), m_price(price)
{ }

void SurrenderDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 55, c.y + c.h - 20, 50, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 + 5, c.y + c.h - 20, 50, 19}, UiTextId::Cancel,
                            DialogCancel, ViewVisibleEnabled);
}

void SurrenderDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect r = bodyRect;
    r.Deflate(5);
    DrawBevel(*surface, Rect{r.x, r.y, 50, 50}, 1);
    TheSpriteManager.Draw(m_enemy.Template().portraitSpriteId, *surface, r.x + 1, r.y + 1);
    const Rect column{r.x + 57, r.y, r.w - 55, 50};
    // The UI texts serve as format strings: text 157 must keep one %s for the name and text 158
    // one %d for the price.
    const String states = String::Format(UiText(StatesText), m_enemy.GetName().Chars());
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, column.Origin(), states, column, AlignTop, Point{});
    const String offer = String::Format(UiText(SurrenderOfferText), m_price);
    // The offer starts 13 pixels lower and loses the same height, 50 - 13 = 37, so its box still
    // ends level with the portrait frame.
    TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, *surface, offer,
                                Rect{column.x, column.y + 13, column.w, column.h - 13});
}
