/*
 * Lists the current player's heroes and makes a chosen one current, and also supplies
 * PopupListPlayer, which the castle list shares. The base gets the row count and selection once,
 * at construction; drawing and choosing find the hero again by row number.
 */
#include "game/widgets/HeroListPopup.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiSprite.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/widgets/PictureListRow.h"

namespace {

constexpr uint16_t TravelColour = 0x05E0;
// A fixed scale for the bar, not the hero's own maximum: 125 travel points are half of it.
constexpr int32_t TravelFull = 250;
constexpr uint16_t ManaColour = 0x241F;
constexpr int32_t ManaFull = 100;

Hero* HeroAtRow(int32_t row)
{
    Player* player = PopupListPlayer();
    return player != nullptr && row >= 0 && row < player->HeroCount() ? player->HeroAt(row) : nullptr;
}

int32_t HeroCountOf(const Player* player)
{
    return player != nullptr ? player->HeroCount() : 0;
}

}  // namespace

// Asked anew at each call, so the answer follows the world's current player; null while there is
// no world.
Player* PopupListPlayer()
{
    World* world = Services().world;
    return world != nullptr ? world->CurrentPlayer() : nullptr;
}

HeroListPopup::HeroListPopup(ViewDispatcher* owner)
    : PopupList(owner, &HeroListPopup::ChooseRow, HeroCountOf(PopupListPlayer()), VisibleRows,
                PopupListPlayer() != nullptr ? PopupListPlayer()->CurrentHeroIndex() : -1, RowSize)
{ }

void HeroListPopup::ChooseRow(int32_t row)
{
    // A hero is found only when PopupListPlayer() is not null, hence no second check.
    if (Hero* hero = HeroAtRow(row))
        PopupListPlayer()->SetCurrentHero(hero);
}

void HeroListPopup::DrawItem(int32_t row, Surface& surface, const Rect& rowRect, uint32_t state)
{
    Hero* hero = HeroAtRow(row);
    if (hero == nullptr)
        return;
    const Rect r = DrawPictureRowFrame(surface, rowRect, state, 44, hero->Template().portraitSpriteId);
    // The bars are 4 pixels wide at offsets 35 and 40, which leaves one pixel between them.
    DrawProgressBar(true, surface, Rect{r.x + 35, r.y + 2, 4, 20}, TravelColour, hero->TravelPoints(), TravelFull);
    DrawProgressBar(true, surface, Rect{r.x + 40, r.y + 2, 4, 20}, ManaColour, hero->SpellPoints(), ManaFull);
    String skills;
    for (int32_t skill = 0; skill < 4; ++skill) {
        const int32_t value = hero->GetStat(skill);
        // The icon's sprite number is written into the text as at least four hex digits. Adding
        // the skill's index requires the four icons to have consecutive numbers.
        skills.AppendFormat(u"#I%04X %d ", UiSprite::PrimarySkillSmall + static_cast<uint32_t>(skill), value);
        // Values up to and including 10 get a second trailing space: 7 is followed by two, 11 by
        // one.
        if (value <= 10)
            skills.Append(u' ');
    }
    DrawPictureRowText(surface, r, 42, hero->GetName(), TheTextComposer.DefaultStyle(), skills, r.h - 12);
}
