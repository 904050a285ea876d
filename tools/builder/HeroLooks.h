#pragma once
// What tells the hero classes apart, on the map and in their portraits: the horse, the clothes, the
// headgear and what each carries; and what tells the four heroes of a class apart in their portraits.

#include "tools/builder/SpriteArt.h"

#include <array>

// What tells a hero class apart on the map: the horse, the clothes, the headgear and what it carries.
struct HeroLook {
    uint16_t horse, mane, body, cloak;
    enum Head {
        Helmet,
        HornedHelm,
        PointedHat,
        HornedHood,
        LongHair,
        Hood
    } head;
    uint16_t headColour;
    enum Carry {
        Lance,
        Axe,
        Staff,
        Wand,
        Scythe
    } carry;
    uint16_t accent;  // plume, orb or blade
};

inline constexpr HeroLook HeroLooks[6] = {
    {Rgb(235, 235, 240), Rgb(180, 180, 190), Rgb(200, 205, 220), Rgb(40, 70, 200), HeroLook::Helmet, Rgb(210, 215, 225),
     HeroLook::Lance, Rgb(220, 40, 40)},  // knight
    // The barbarian rides a pale dun in a red cloak: a brown horse in brown leather stood unseen on the
    // timber of his own stronghold.
    {Rgb(205, 185, 145), Rgb(70, 45, 25), Rgb(215, 160, 110), Rgb(175, 40, 30), HeroLook::HornedHelm,
     Rgb(160, 150, 140), HeroLook::Axe, Rgb(200, 200, 210)},  // barbarian
    {Rgb(150, 150, 160), Rgb(90, 90, 100), Rgb(90, 70, 210), Rgb(60, 40, 160), HeroLook::PointedHat, Rgb(90, 70, 210),
     HeroLook::Staff, Rgb(120, 220, 255)},  // wizard
    {Rgb(45, 40, 45), Rgb(20, 15, 20), Rgb(150, 20, 30), Rgb(60, 10, 15), HeroLook::HornedHood, Rgb(30, 25, 30),
     HeroLook::Staff, Rgb(255, 90, 40)},  // warlock
    {Rgb(170, 100, 50), Rgb(240, 220, 150), Rgb(40, 170, 90), Rgb(20, 120, 60), HeroLook::LongHair, Rgb(250, 220, 90),
     HeroLook::Wand, Rgb(255, 160, 230)},  // sorceress
    {Rgb(150, 160, 140), Rgb(80, 90, 70), Rgb(40, 35, 45), Rgb(25, 20, 30), HeroLook::Hood, Rgb(40, 35, 45),
     HeroLook::Scythe, Rgb(220, 220, 230)},  // necromancer
};

// The four heroes of a class by their number: skin, hair and its style, a beard or none.
struct HeroFace {
    uint16_t skin, hair;
    enum Hair {
        Short,
        Long,
        Bald,
        Curly
    } style;
    enum Beard {
        None,
        Full,
        Moustache
    } beard;
};

inline constexpr std::array<HeroFace, 4> HeroFaces = {{
    {Rgb(240, 200, 165), Rgb(60, 40, 25), HeroFace::Short, HeroFace::None},
    {Rgb(215, 165, 120), Rgb(230, 190, 90), HeroFace::Long, HeroFace::None},
    {Rgb(165, 110, 75), Rgb(25, 20, 20), HeroFace::Curly, HeroFace::Moustache},
    {Rgb(235, 205, 185), Rgb(190, 190, 195), HeroFace::Bald, HeroFace::Full},
}};
