#pragma once
// What the skill, spell and artifact icons show: a main figure and, for some, a small second figure in
// the corner (a shield against fire shows a shield and a flame). Spells take their school's colour
// behind the figure, artifacts their level's metal.

#include "tools/builder/SpriteArt.h"

#include <array>
#include <optional>

struct IconGlyph {
    Glyph main;
    std::optional<Glyph> corner;
    uint16_t colour;
};

inline constexpr uint16_t IconWhite = Rgb(245, 245, 240);
inline constexpr uint16_t IconGold = Rgb(250, 205, 50);
inline constexpr uint16_t IconDark = Rgb(40, 30, 45);
inline constexpr uint16_t IconRed = Rgb(220, 40, 40);

// The 22 secondary skills, by skill id.
inline constexpr std::array<IconGlyph, 22> SkillGlyphs = {{
    {Glyph::Coins, {}, IconGold},  // estates
    {Glyph::Banner, {}, IconRed},  // leadership
    {Glyph::Clover, {}, Rgb(60, 200, 60)},  // luck
    {Glyph::Hand, {}, Rgb(235, 190, 150)},  // diplomacy
    {Glyph::Swirl, {}, Rgb(150, 220, 250)},  // air magic
    {Glyph::Rock, {}, Rgb(170, 120, 60)},  // earth magic
    {Glyph::Flame, {}, IconRed},  // fire magic
    {Glyph::Drop, {}, Rgb(60, 120, 240)},  // water magic
    {Glyph::Book, {}, Rgb(120, 60, 30)},  // wisdom
    {Glyph::Skull, {}, IconWhite},  // necromancy
    {Glyph::Orb, {}, Rgb(150, 100, 240)},  // mysticism
    {Glyph::Star, {}, IconGold},  // intelligence
    {Glyph::Shield, Glyph::Bolt, Rgb(180, 180, 195)},  // resistance
    {Glyph::Bolt, {}, Rgb(250, 230, 80)},  // sorcery
    {Glyph::Book, Glyph::Star, Rgb(60, 90, 170)},  // learning
    {Glyph::Eye, {}, Rgb(60, 140, 220)},  // scouting
    {Glyph::Boot, {}, Rgb(150, 100, 50)},  // logistics
    {Glyph::Boot, Glyph::Rock, Rgb(120, 90, 60)},  // pathfinding
    {Glyph::Bow, {}, IconWhite},  // archery
    {Glyph::Tower, Glyph::Burst, Rgb(170, 165, 155)},  // ballistics
    {Glyph::Sword, {}, IconWhite},  // offense
    {Glyph::Helmet, {}, Rgb(190, 195, 205)},  // armorer
}};

// The 46 spells, by spell id (air 0-11, earth 12-21, fire 22-33, water 34-45); drawn in white over the
// school's colour unless a colour of their own says otherwise.
inline constexpr std::array<IconGlyph, 46> SpellGlyphs = {{
    {Glyph::Arrow, {}, IconWhite},  // magic arrow
    {Glyph::Shield, Glyph::Rock, IconWhite},  // protection from earth
    {Glyph::Boot, Glyph::Swirl, IconWhite},  // haste
    {Glyph::Shield, {}, IconWhite},  // shield
    {Glyph::Burst, {}, Rgb(250, 250, 160)},  // disrupting ray
    {Glyph::Bolt, {}, Rgb(255, 250, 120)},  // lightning bolt
    {Glyph::Eye, Glyph::Arrow, IconWhite},  // precision
    {Glyph::Shield, Glyph::Swirl, IconWhite},  // air shield
    {Glyph::Star, {}, IconGold},  // holy word
    {Glyph::Sword, Glyph::Shield, IconWhite},  // counterstrike
    {Glyph::Cross, Glyph::Heart, IconGold},  // resurrect
    {Glyph::Swirl, {}, IconWhite},  // air elemental
    {Glyph::Shield, Glyph::Swirl, IconWhite},  // protection from air
    {Glyph::Hourglass, {}, IconWhite},  // slow
    {Glyph::Shield, Glyph::Rock, Rgb(150, 145, 140)},  // stone skin
    {Glyph::Eye, {}, IconWhite},  // visions
    {Glyph::Rock, Glyph::Burst, Rgb(120, 80, 40)},  // earthquake
    {Glyph::Drop, {}, Rgb(120, 160, 240)},  // sorrow
    {Glyph::Orb, Glyph::Flame, Rgb(120, 90, 70)},  // meteor shower
    {Glyph::Tower, Glyph::Swirl, IconWhite},  // town portal
    {Glyph::Burst, {}, IconDark},  // implosion
    {Glyph::Rock, {}, Rgb(100, 70, 40)},  // earth elemental
    {Glyph::Hand, {}, IconRed},  // bloodlust
    {Glyph::Shield, Glyph::Drop, IconWhite},  // protection from water
    {Glyph::Skull, {}, IconWhite},  // curse
    {Glyph::Eye, Glyph::Cross, IconWhite},  // blind
    {Glyph::Sword, Glyph::Drop, IconWhite},  // weakness
    {Glyph::Skull, Glyph::Ring, IconWhite},  // death ripple
    {Glyph::Orb, {}, Rgb(255, 200, 40)},  // fireball
    {Glyph::Clover, {}, IconDark},  // misfortune
    {Glyph::Skull, Glyph::Hand, IconWhite},  // animate dead
    {Glyph::Burst, {}, Rgb(255, 220, 60)},  // fireblast
    {Glyph::Flame, Glyph::Star, IconWhite},  // armageddon
    {Glyph::Flame, {}, IconWhite},  // fire elemental
    {Glyph::Cross, {}, IconGold},  // bless
    {Glyph::Shield, Glyph::Flame, IconWhite},  // protection from fire
    {Glyph::Hand, {}, IconWhite},  // dispel
    {Glyph::Heart, {}, IconRed},  // cure
    {Glyph::Arrow, Glyph::Snowflake, IconWhite},  // cold ray
    {Glyph::Clover, {}, Rgb(80, 230, 80)},  // fortune
    {Glyph::Banner, {}, IconGold},  // mirth
    {Glyph::Snowflake, {}, IconWhite},  // cold ring
    {Glyph::Shield, Glyph::Star, IconWhite},  // anti-magic
    {Glyph::Book, {}, IconWhite},  // prayer
    {Glyph::Drop, {}, IconWhite},  // water elemental
    {Glyph::Star, {}, Rgb(250, 160, 230)},  // summon sprites
}};

// The sample artifacts by id (ObjectsContent.h); the colour is left to the level's metal where it is 0.
inline constexpr std::array<IconGlyph, 48> ArtifactGlyphs = {{
    {Glyph::Helmet, {}, 0},  // leather cap
    {Glyph::Amulet, {}, 0},  // copper amulet
    {Glyph::Armour, {}, 0},  // padded jerkin
    {Glyph::Cloak, {}, Rgb(120, 90, 60)},  // traveller's cloak
    {Glyph::Sword, {}, 0},  // short sword
    {Glyph::Shield, {}, Rgb(140, 95, 45)},  // wooden buckler
    {Glyph::Ring, {}, 0},  // ring of wit
    {Glyph::Belt, {}, Rgb(190, 160, 100)},  // rope belt
    {Glyph::Boot, {}, Rgb(150, 110, 70)},  // soft boots
    {Glyph::Clover, {}, Rgb(230, 220, 200)},  // rabbit's foot
    {Glyph::Star, {}, 0},  // pilgrim's badge
    {Glyph::Helmet, {}, 0},  // iron helm
    {Glyph::Amulet, Glyph::Eye, 0},  // amulet of focus
    {Glyph::Armour, {}, 0},  // chain mail
    {Glyph::Cloak, Glyph::Swirl, Rgb(140, 190, 230)},  // cloak of the wind
    {Glyph::Sword, {}, 0},  // broadsword
    {Glyph::Shield, {}, 0},  // kite shield
    {Glyph::Ring, {}, 0},  // ring of power
    {Glyph::Belt, {}, 0},  // champion's belt
    {Glyph::Boot, Glyph::Swirl, 0},  // boots of speed
    {Glyph::Eye, {}, 0},  // spyglass
    {Glyph::Orb, {}, IconGold},  // golden goose
    {Glyph::Book, {}, 0},  // scholar's tome
    {Glyph::Key, {}, Rgb(120, 120, 130)},  // shackles of war
    {Glyph::Helmet, Glyph::Banner, 0},  // helm of valour
    {Glyph::Amulet, Glyph::Book, 0},  // pendant of wisdom
    {Glyph::Armour, {}, Rgb(200, 60, 40)},  // dragonscale armour
    {Glyph::Cloak, {}, IconDark},  // cloak of shadows
    {Glyph::Sword, Glyph::Flame, 0},  // flaming sword
    {Glyph::Shield, {}, 0},  // tower shield
    {Glyph::Ring, Glyph::Drop, 0},  // ring of mana
    {Glyph::Belt, {}, 0},  // belt of the giant
    {Glyph::Boot, {}, 0},  // pilgrim's sandals
    {Glyph::Orb, {}, Rgb(60, 50, 70)},  // sphere of negation
    {Glyph::Skull, {}, 0},  // necromancer's skull
    {Glyph::Banner, {}, 0},  // war horn
    {Glyph::Gem, {}, Rgb(220, 50, 140)},  // bag of gems
    {Glyph::Helmet, Glyph::Star, 0},  // helm of the archmage
    {Glyph::Amulet, Glyph::Shield, 0},  // talisman of warding
    {Glyph::Armour, {}, 0},  // armour of the titans
    {Glyph::Cloak, Glyph::Star, Rgb(40, 40, 120)},  // mantle of stars
    {Glyph::Staff, {}, 0},  // staff of the archmage
    {Glyph::Sword, Glyph::Crown, 0},  // blade of kings
    {Glyph::Ring, Glyph::Clover, 0},  // ring of fortune
    {Glyph::Belt, {}, 0},  // girdle of might
    {Glyph::Boot, Glyph::Swirl, 0},  // boots of the wind walker
    {Glyph::Orb, Glyph::Star, Rgb(120, 200, 120)},  // orb of the elements
    {Glyph::Coins, {}, IconGold},  // dragon king's chest
}};

// The 21 creature abilities, by ability bit: shown in the creature information dialog.
inline constexpr std::array<IconGlyph, 21> AbilityGlyphs = {{
    {Glyph::Bow, Glyph::Arrow, IconWhite},  // shoots twice
    {Glyph::Sword, Glyph::Sword, IconWhite},  // strikes twice
    {Glyph::Bow, Glyph::Sword, IconGold},  // shoots without a penalty at close range
    {Glyph::Shield, Glyph::Cross, IconRed},  // no retaliation
    {Glyph::Shield, Glyph::Star, IconGold},  // retaliates every time
    {Glyph::Flame, Glyph::Arrow, IconRed},  // strikes two cells
    {Glyph::Burst, {}, IconGold},  // strikes all around
    {Glyph::Skull, Glyph::Swirl, Rgb(150, 230, 120)},  // death cloud
    {Glyph::Skull, {}, IconWhite},  // undead
    {Glyph::Gear, {}, Rgb(180, 180, 190)},  // lifeless
    {Glyph::Heart, Glyph::Star, Rgb(80, 220, 80)},  // regenerates
    {Glyph::Arrow, Glyph::Boot, IconWhite},  // charges
    {Glyph::Shield, Glyph::Swirl, Rgb(150, 220, 250)},  // immune to air
    {Glyph::Shield, Glyph::Rock, Rgb(190, 140, 80)},  // immune to earth
    {Glyph::Shield, Glyph::Flame, Rgb(250, 120, 60)},  // immune to fire
    {Glyph::Shield, Glyph::Drop, Rgb(80, 140, 250)},  // immune to water
    {Glyph::Orb, Glyph::Shield, Rgb(170, 120, 250)},  // resists magic
    {Glyph::Shield, Glyph::Bolt, IconWhite},  // takes less spell damage
    {Glyph::Skull, Glyph::Heart, Rgb(200, 220, 250)},  // raises ghosts
    {Glyph::Burst, Glyph::Skull, Rgb(250, 90, 60)},  // destroys half
    {Glyph::Drop, Glyph::Heart, IconRed},  // drains life
}};
