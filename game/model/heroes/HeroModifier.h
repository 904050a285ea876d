#pragma once
#include <cstdint>

// A temporary bonus on a hero with its end condition. The origin names what granted it, so a site can
// tell that a hero carries its modifier. It is saved with the hero, so it is a value that means the same
// after a reload and in any build (a template's index, say), never an address.
struct HeroModifier {
    static constexpr int32_t Marker = -1;  // changes no stat
    static constexpr int32_t UntilNewDay = 0;
    static constexpr int32_t UntilNewWeek = 1;
    static constexpr int32_t UntilBattle = 2;

    uint32_t origin = 0;
    int32_t stat = Marker;
    int32_t source = UntilNewDay;
    int32_t amount = 0;
    bool operator==(const HeroModifier&) const = default;
};

struct TimedSpellEffect {
    int32_t spell = 0;
    int32_t value = 0;
    bool operator==(const TimedSpellEffect&) const = default;
};
