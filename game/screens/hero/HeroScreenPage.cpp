/*
 * Gives page dialogs their frame colour, also for a null hero.
 */
#include "game/screens/hero/HeroScreenPage.h"

#include "game/model/heroes/Hero.h"

int32_t FrameColourOf(const Hero* hero)
{
    return hero != nullptr ? hero->OwnerColour() : -1;
}
