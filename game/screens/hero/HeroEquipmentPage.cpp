/*
 * Places the worn-slot cells over the doll picture and the backpack list to its left, in one
 * shared cell group. The constructor builds the cells once; SetHero then points the same cells at
 * whichever hero the page holds and asks for a repaint.
 */
#include "game/screens/hero/HeroEquipmentPage.h"

#include "game/media/SpriteManager.h"
#include "game/media/UiSprite.h"
#include "game/model/heroes/Hero.h"
#include "game/screens/hero/DollSlotLayout.h"

namespace {

constexpr Size CellSize{30, 28};
constexpr int32_t BackpackCells = 5;

}  // namespace

HeroEquipmentPage::HeroEquipmentPage(ViewDispatcher* owner) : HeroScreenPage(owner)
{
    m_backpack =
        AddNewChild<ArtifactList>(&m_group, owner, this, Point{10, 10}, CellSize, BackpackCells, 0u, BackpackId);
    for (int32_t slot = 0; slot < ArtifactSlotCount; ++slot) {
        // Offsets may be negative: slot 0 has {74, -2}, so with DollOrigin {65, 5} its cell lands
        // at {139, 3}.
        const Point at{DollOrigin.x + DollSlotOffsets[slot].x, DollOrigin.y + DollSlotOffsets[slot].y};
        m_slots[slot] = AddNewChild<ArtifactDollSlot>(&m_group, owner, this, at, CellSize, DollSlotIds + slot);
    }
}

void HeroEquipmentPage::SetHero()
{
    Hero* hero = GetHero();
    m_backpack->SetHero(hero);
    for (int32_t slot = 0; slot < ArtifactSlotCount; ++slot)
        m_slots[slot]->SetHero(hero, slot);
    Invalidate();
}

void HeroEquipmentPage::Draw()
{
    HeroScreenPage::Draw();
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const int32_t x = r.x + DollOrigin.x, y = r.y + DollOrigin.y;
    // The doll must go down first, as the shade effects are laid over the same spot.
    TheSpriteManager.Draw(UiSprite::Doll, *surface, x, y);
    TheSpriteManager.DrawEffect(UiSprite::DollShade, *surface, x, y, SpriteEffect::Darken75);
    TheSpriteManager.DrawEffect(UiSprite::DollDeepShade, *surface, x, y, SpriteEffect::Darken75);
    TheSpriteManager.DrawEffect(UiSprite::DollDeepShade, *surface, x, y, SpriteEffect::Darken75);
}

void HeroEquipmentPage::OnCommand(View* /*sender*/, int32_t /*code*/, int32_t /*value*/)
{ }
