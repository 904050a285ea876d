/*
 * Builds a hero's heading as one string with the style codes embedded in it.
 */
#include "game/widgets/HeroHeading.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"

String HeroHeading(const Hero& hero)
{
    // Class names are found by adding the hero's type to the first text id, so they must stay in
    // type order.
    return String::Format(u"#S0#FEEE%s#S2#FAFF %s #S0#FEEE%s %d", UiText(UiTextId::HeroClassNames + hero.GetType()),
                          hero.GetName().Chars(), UiText(UiTextId::Level), hero.Level());
}
