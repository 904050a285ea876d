#pragma once
// How each creature is painted: a body kind that gives it its silhouette, what it holds and wears, and
// its own colours, so that the kinds read apart on the battlefield and the seven levels of a faction
// differ in shape and colour. Indexed by creature id.

#include "tools/builder/SpriteArt.h"

#include <array>
#include <cstdint>

enum class CreatureBody : uint8_t {
    Soldier,  // a figure on foot with a hand weapon
    Archer,  // a figure with a bow and a quiver
    Caster,  // a robed figure with a staff
    Giant,  // a big brute filling the cell
    Rider,  // a figure on a mount (variant: the mount)
    Beast,  // a four-legged animal (variant: which)
    Dragon,  // a long body with a neck, wings and a tail
    Hydra,  // a heavy body with many necks
    Bird,  // spread wings and a long tail
    Flyer,  // a small figure with wings (variant: which wings)
    Skeleton,  // bones
    Zombie,  // a hunched figure with reaching arms
    Ghost,  // a floating sheet with no legs
    Serpent,  // a coiled tail under a figure
    Elemental,  // a shape of its element (variant: earth, air, fire, water)
};

enum class Gear : uint8_t {
    None,
    Sword,
    Spear,
    Pitchfork,
    Club,
    Axe,
    Hammer,
    Dagger,
    Staff,
    Bow,
    Lance
};
enum class Headgear : uint8_t {
    Bare,
    Helmet,
    Hood,
    PointedHat,
    Horns,
    Crown,
    Hair
};

// Traits, as bits.
inline constexpr uint8_t Shield = 1;  // carries a shield
inline constexpr uint8_t Stocky = 2;  // short and broad
inline constexpr uint8_t Cape = 4;  // a cape behind the back
inline constexpr uint8_t OneEye = 8;  // one big eye
inline constexpr uint8_t Floating = 16;  // a wisp in place of legs
inline constexpr uint8_t Bony = 32;  // ribs and bones showing
inline constexpr uint8_t Beard = 64;
inline constexpr uint8_t Joined = 128;  // the figure grows out of its mount's chest

// Mount and beast variants.
inline constexpr uint8_t Horse = 0, Wolf = 1, Unicorn = 2, Pegasus = 3, Griffin = 4, Camel = 5, DeadHorse = 6;
// Flyer variants.
inline constexpr uint8_t Fairy = 0, StoneWings = 1, BatWings = 2;
// Elemental variants.
inline constexpr uint8_t Earth = 0, Air = 1, Fire = 2, Water = 3;

struct CreatureLook {
    CreatureBody body;
    uint16_t main;  // clothes, fur, scales or the element
    uint16_t second;  // trim, armour, wings or the mount
    uint16_t skin;
    Gear gear;
    Headgear head;
    uint8_t traits;
    uint8_t variant;
};

inline constexpr uint16_t HumanSkin = Rgb(235, 190, 150);

inline constexpr std::array<CreatureLook, 45> CreatureLooks = {{
    /*  0 Peasant */ {CreatureBody::Soldier, Rgb(150, 110, 60), Rgb(110, 80, 40), HumanSkin, Gear::Pitchfork,
                      Headgear::Bare, 0, 0},
    /*  1 Archer */
    {CreatureBody::Archer, Rgb(60, 140, 60), Rgb(120, 80, 40), HumanSkin, Gear::Bow, Headgear::Hood, 0, 0},
    /*  2 Pikeman */
    {CreatureBody::Soldier, Rgb(60, 90, 200), Rgb(190, 190, 205), HumanSkin, Gear::Spear, Headgear::Helmet, 0, 0},
    /*  3 Monk */
    {CreatureBody::Caster, Rgb(180, 130, 50), Rgb(240, 230, 200), HumanSkin, Gear::Staff, Headgear::Bare, 0, 0},
    /*  4 Cavalry */
    {CreatureBody::Rider, Rgb(40, 70, 190), Rgb(240, 240, 245), HumanSkin, Gear::Lance, Headgear::Helmet, Cape, Horse},
    /*  5 Paladin */
    {CreatureBody::Soldier, Rgb(250, 250, 255), Rgb(230, 190, 40), HumanSkin, Gear::Sword, Headgear::Helmet,
     Shield | Cape, 0},
    /*  6 Goblin */
    {CreatureBody::Soldier, Rgb(120, 90, 50), Rgb(90, 70, 40), Rgb(120, 190, 60), Gear::Club, Headgear::Bare, Stocky,
     0},
    /*  7 Orc */
    {CreatureBody::Archer, Rgb(140, 60, 40), Rgb(90, 60, 30), Rgb(90, 140, 70), Gear::Bow, Headgear::Bare, 0, 0},
    /*  8 Warg rider */
    {CreatureBody::Rider, Rgb(110, 60, 30), Rgb(110, 110, 115), Rgb(120, 190, 60), Gear::Club, Headgear::Bare, 0, Wolf},
    /*  9 Ogre */
    {CreatureBody::Giant, Rgb(150, 100, 60), Rgb(110, 70, 30), Rgb(200, 160, 100), Gear::Club, Headgear::Bare, 0, 0},
    /* 10 Troll */
    {CreatureBody::Giant, Rgb(90, 100, 110), Rgb(70, 60, 50), Rgb(120, 150, 130), Gear::Club, Headgear::Hair, 0, 1},
    /* 11 Cyclops */
    {CreatureBody::Giant, Rgb(200, 60, 40), Rgb(140, 110, 60), Rgb(230, 170, 130), Gear::Axe, Headgear::Bare, OneEye,
     2},
    /* 12 Young mage */
    {CreatureBody::Caster, Rgb(70, 120, 230), Rgb(200, 220, 250), HumanSkin, Gear::Staff, Headgear::Hood, 0, 0},
    /* 13 White wolf */
    {CreatureBody::Beast, Rgb(235, 240, 250), Rgb(170, 180, 200), Rgb(235, 240, 250), Gear::None, Headgear::Bare, 0,
     Wolf},
    /* 14 Living armor */
    {CreatureBody::Soldier, Rgb(170, 175, 190), Rgb(110, 115, 130), Rgb(60, 60, 70), Gear::Sword, Headgear::Helmet,
     Shield | Stocky, 0},
    /* 15 Pegasus */
    {CreatureBody::Beast, Rgb(250, 250, 255), Rgb(180, 210, 250), Rgb(250, 250, 255), Gear::None, Headgear::Bare, 0,
     Pegasus},
    /* 16 Mage */
    {CreatureBody::Caster, Rgb(150, 60, 200), Rgb(240, 210, 60), HumanSkin, Gear::Staff, Headgear::PointedHat, Beard,
     0},
    /* 17 Thor */
    {CreatureBody::Giant, Rgb(60, 90, 220), Rgb(250, 220, 60), HumanSkin, Gear::Hammer, Headgear::Helmet, Cape | Beard,
     3},
    /* 18 Centaur */
    {CreatureBody::Rider, Rgb(160, 100, 50), Rgb(160, 100, 50), HumanSkin, Gear::Spear, Headgear::Hair, Joined, Horse},
    /* 19 Gargoyle */
    {CreatureBody::Flyer, Rgb(120, 120, 125), Rgb(90, 90, 95), Rgb(120, 120, 125), Gear::None, Headgear::Horns, 0,
     StoneWings},
    /* 20 Griffin */
    {CreatureBody::Beast, Rgb(200, 150, 60), Rgb(150, 90, 40), Rgb(245, 245, 240), Gear::None, Headgear::Bare, 0,
     Griffin},
    /* 21 Minotaur */
    {CreatureBody::Giant, Rgb(120, 70, 40), Rgb(190, 190, 200), Rgb(140, 85, 50), Gear::Axe, Headgear::Horns, 0, 4},
    /* 22 Hydra */
    {CreatureBody::Hydra, Rgb(60, 140, 70), Rgb(200, 200, 90), Rgb(60, 140, 70), Gear::None, Headgear::Bare, 0, 0},
    /* 23 Red Dragon */
    {CreatureBody::Dragon, Rgb(210, 30, 25), Rgb(250, 170, 40), Rgb(210, 30, 25), Gear::None, Headgear::Horns, 0, 0},
    /* 24 Sprite */
    {CreatureBody::Flyer, Rgb(240, 120, 200), Rgb(180, 240, 255), Rgb(250, 210, 190), Gear::None, Headgear::Hair, 0,
     Fairy},
    /* 25 Dwarf */
    {CreatureBody::Soldier, Rgb(170, 60, 40), Rgb(160, 160, 170), HumanSkin, Gear::Axe, Headgear::Helmet,
     Stocky | Beard, 0},
    /* 26 Elf */
    {CreatureBody::Archer, Rgb(120, 210, 90), Rgb(240, 220, 120), HumanSkin, Gear::Bow, Headgear::Hair, Cape, 0},
    /* 27 Druid */
    {CreatureBody::Caster, Rgb(40, 110, 50), Rgb(170, 120, 60), HumanSkin, Gear::Staff, Headgear::Hood, Beard, 0},
    /* 28 Unicorn */
    {CreatureBody::Beast, Rgb(245, 235, 250), Rgb(250, 200, 80), Rgb(245, 235, 250), Gear::None, Headgear::Bare, 0,
     Unicorn},
    /* 29 Firebird */
    {CreatureBody::Bird, Rgb(250, 110, 20), Rgb(255, 220, 60), Rgb(250, 60, 20), Gear::None, Headgear::Bare, 0, 0},
    /* 30 Skeleton */
    {CreatureBody::Skeleton, Rgb(235, 230, 210), Rgb(150, 150, 160), Rgb(235, 230, 210), Gear::Sword, Headgear::Bare,
     Shield, 0},
    /* 31 Zombie */
    {CreatureBody::Zombie, Rgb(100, 80, 70), Rgb(80, 70, 60), Rgb(130, 170, 110), Gear::None, Headgear::Bare, 0, 0},
    /* 32 Lich */
    {CreatureBody::Caster, Rgb(60, 40, 80), Rgb(150, 250, 140), Rgb(235, 230, 210), Gear::Staff, Headgear::Hood, Bony,
     0},
    /* 33 Vampire */
    {CreatureBody::Flyer, Rgb(40, 30, 40), Rgb(170, 20, 30), Rgb(230, 225, 230), Gear::None, Headgear::Bare, Cape,
     BatWings},
    /* 34 Black Knight */
    {CreatureBody::Rider, Rgb(45, 40, 50), Rgb(70, 60, 75), Rgb(45, 40, 50), Gear::Sword, Headgear::Helmet, Cape,
     DeadHorse},
    /* 35 Plague */
    {CreatureBody::Dragon, Rgb(170, 180, 140), Rgb(90, 110, 70), Rgb(170, 180, 140), Gear::None, Headgear::Bare, Bony,
     1},
    /* 36 Rogue */
    {CreatureBody::Soldier, Rgb(70, 70, 80), Rgb(40, 40, 45), HumanSkin, Gear::Dagger, Headgear::Hood, Cape, 0},
    /* 37 Nomad */
    {CreatureBody::Rider, Rgb(230, 210, 160), Rgb(200, 160, 100), Rgb(190, 140, 100), Gear::Sword, Headgear::Hood, 0,
     Camel},
    /* 38 Ghost */
    {CreatureBody::Ghost, Rgb(220, 235, 250), Rgb(120, 150, 200), Rgb(220, 235, 250), Gear::None, Headgear::Bare, 0, 0},
    /* 39 Genie */
    {CreatureBody::Caster, Rgb(40, 150, 230), Rgb(250, 210, 60), Rgb(90, 170, 250), Gear::None, Headgear::Crown,
     Floating, 0},
    /* 40 Medusa */
    {CreatureBody::Serpent, Rgb(90, 160, 80), Rgb(210, 200, 90), Rgb(160, 200, 150), Gear::Bow, Headgear::Hair, 0, 0},
    /* 41 Earth Elemental */
    {CreatureBody::Elemental, Rgb(140, 100, 60), Rgb(90, 70, 50), Rgb(140, 100, 60), Gear::None, Headgear::Bare, 0,
     Earth},
    /* 42 Air Elemental */
    {CreatureBody::Elemental, Rgb(200, 235, 250), Rgb(130, 190, 230), Rgb(200, 235, 250), Gear::None, Headgear::Bare, 0,
     Air},
    /* 43 Fire Elemental */
    {CreatureBody::Elemental, Rgb(250, 100, 10), Rgb(255, 230, 60), Rgb(250, 100, 10), Gear::None, Headgear::Bare, 0,
     Fire},
    /* 44 Water Elemental */
    {CreatureBody::Elemental, Rgb(40, 100, 220), Rgb(150, 210, 250), Rgb(40, 100, 220), Gear::None, Headgear::Bare, 0,
     Water},
}};
