/*
 * Connects two army strips directly to the site's garrison and the hero's army. Moves act on the
 * live armies as they are made, so Ok has nothing to commit and closing undoes nothing. The dialog
 * keeps references to hero and site, and both must outlive it.
 */
#include "game/dialogs/armies/LeaveGuardsDialog.h"

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/ToggleButton.h"

LeaveGuardsDialog::LeaveGuardsDialog(ViewDispatcher* owner, Hero& hero, OwnableConstruction& site)
    : FramedDialog(owner, hero.OwnerColour()), m_hero(hero), m_site(site)
{ }

void LeaveGuardsDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // The toggle comes first because both strips take its pointer. Its 69 pixels span the two
    // 34-pixel rows and the one-pixel gap between them: 20 to 54 and 55 to 89.
    m_toggle = AddNewChild<ToggleButton>(Owner(), this, Rect{x + 257, y + 20, 18, 69}, UiSprite::SplitToggle,
                                         SplitToggleId, ViewVisibleEnabled, false);
    m_garrisonStrip = AddNewChild<ArmyStrip>(Owner(), this, Point{x + 5, y + 20}, m_toggle, CellSize, GarrisonStripId);
    // The last argument differs between the strips: true for the garrison, which may be emptied,
    // false for the hero, who must keep a stack.
    m_garrisonStrip->SetArmy(&m_site.Guards(), nullptr, true);
    m_heroStrip = AddNewChild<ArmyStrip>(Owner(), this, Point{x + 5, y + 55}, m_toggle, CellSize, HeroStripId);
    m_heroStrip->SetArmy(&m_hero.GetArmy(), &m_hero, false);
    // Partners are set in both directions, one call for each strip.
    m_garrisonStrip->AddPartner(m_heroStrip);
    m_heroStrip->AddPartner(m_garrisonStrip);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 20, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

void LeaveGuardsDialog::DrawBody(const Rect& bodyRect)
{
    if (Surface* surface = BackBuffer()) {
        const Rect line{bodyRect.x, bodyRect.y, bodyRect.w, 15};
        TheTextComposer.Draw(TextStylePreset::Title, *surface, line.Origin(), UiTextString(LeaveGuardsTitle), line,
                             AlignNone, Point{});
    }
}

void LeaveGuardsDialog::OnCommand(View* sender, int32_t, int32_t)
{
    // The strips and the toggle tell of their own changes; only Ok closes.
    if (sender != nullptr && sender->Id() == DialogOk)
        EndDialog(DialogOk);
}
