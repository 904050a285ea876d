#pragma once
// The descriptions of the buildings whose kind has no description of its own (dwellings, mage guilds and
// growth-bonus buildings build theirs from their names), by BuildingId; empty where a building has none.
// They are shown as they stand, even where a building's effect differs from its wording.

#include "game/model/castles/BuildingTable.h"

#include <array>

inline constexpr std::array<const char16_t*, BuildingCount> BuildingDescriptionTable = {{
    /*  0 */ u"",
    /*  1 */ u"",
    /*  2 */ u"",
    /*  3 */ u"",
    /*  4 */ u"",
    /*  5 */ u"",
    /*  6 */ u"",
    /*  7 */ u"",
    /*  8 */ u"",
    /*  9 */ u"",
    /* 10 */ u"",
    /* 11 */ u"",
    /* 12 */ u"",
    /* 13 */ u"",
    /* 14 */ u"",
    /* 15 */ u"",
    /* 16 */ u"",
    /* 17 */ u"",
    /* 18 */ u"",
    /* 19 */ u"",
    /* 20 */ u"",
    /* 21 */ u"",
    /* 22 */ u"",
    /* 23 */ u"",
    /* 24 */ u"",
    /* 25 */ u"",
    /* 26 */ u"",
    /* 27 */ u"",
    /* 28 */ u"",
    /* 29 */ u"",
    /* 30 */ u"",
    /* 31 */ u"",
    /* 32 */ u"",
    /* 33 */ u"",
    /* 34 */ u"",
    /* 35 */ u"",
    /* 36 */ u"",
    /* 37 */ u"",
    /* 38 */ u"",
    /* 39 */ u"",
    /* 40 */ u"",
    /* 41 */ u"Restores 1 mana point each day for all friendly heroes.",
    /* 42 */ u"The Tavern allows you hire Heroes and increases morale for troops defending the city.",
    /* 43 */
    u"Within the Marketplace, you can buy and sell resources (exchange rates increase with each Marketplace you own).",
    /* 44 */ u"The Town Hall increases your kingdom revenue by 500 gold per day",
    /* 45 */ u"The City Hall increases your kingdom revenue by 1500 gold per day",
    /* 46 */ u"The Ore Mine provides you with an additional +1 ore each day.",
    /* 47 */ u"The Sawmill provides you with an additional +1 wood each day.",
    /* 48 */ u"The Alchemist's Lab provides you with an additional +1 mercury each day.",
    /* 49 */ u"The Gems Mine provides you with an additional +1 gems each day.",
    /* 50 */ u"The Crystal Mine provides you with an additional +1 crystal each day.",
    /* 51 */ u"The Sulfur Mine provides you with an additional +1 sulfur each day.",
    /* 52 */
    u"The Moat slows attacking units. Any unit entering the moat must end its turn there and becomes more vulnerable "
    u"to attack.",
    /* 53 */ u"The Main Turret provides extra firepower during castle combat.",
    /* 54 */ u"The Left Turret provides extra firepower during castle combat.",
    /* 55 */ u"The Right Turret provides extra firepower during castle combat.",
    /* 56 */ u"",
    /* 57 */ u"",
    /* 58 */ u"",
    /* 59 */ u"",
    /* 60 */ u"",
    /* 61 */ u"",
    /* 62 */
    u"The Lookout Tower extends the visible distance around your city, and all you heroes receive +5 travel points "
    u"bonus.",
    /* 63 */ u"Fortifications improve the durability of castle walls during a siege.",
    /* 64 */ u"The Hall of Valhalla increases the Attack skill of any visiting hero by +1.",
    /* 65 */ u"",
    /* 66 */ u"The Wall of Knowledge increases the Knowledge of any visiting hero by +1.",
    /* 67 */ u"The Library randomly changes some of the spells in your magic guild at the beginning of each month.",
    /* 68 */ u"The Altar increases your kingdom revenue by 1000 gold per day",
    /* 69 */ u"The Mana Vortex temporarily doubles spell points for visiting hero.",
    /* 70 */ u"The Treasury adds 10% interest on any gold you have at the start of each week.",
    /* 71 */ u"The Mystic Pond produces a small random number of resources each week.",
    /* 72 */
    u"The Necromancy Amplifier increases the Necromancy skill of all heroes you control (with Necromancy skill) by "
    u"10%.",
    /* 73 */ u"The Cover of Darkness covers your city with a permanent shroud to all other players.",
}};
