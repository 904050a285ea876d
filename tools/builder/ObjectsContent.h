#pragma once
// The sample game's object database as data: every decoration, construction, hero, artifact and
// battlefield obstacle that objects.dat defines, with the UI text ids of their names and texts (the
// texts themselves live in the UI text table) and the sprites of the sample game.gfx (SpriteManifest.h).
// The objects.dat builder turns these tables into records; the sample maps place objects by the
// indexes given here, so both agree on what each index is.

#include "game/media/MapSprite.h"
#include "game/media/SoundIds.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/RewardItem.h"
#include "tools/builder/SpriteManifest.h"

#include <array>
#include <cstdint>

namespace ObjectsContent {

namespace M = SpriteManifest;

// ---- text ids ----

namespace Text {

// Names and visit texts of the map's decorations and constructions.
inline constexpr uint16_t Trees = 494;
inline constexpr uint16_t PineTrees = 495;
inline constexpr uint16_t Rocks = 496;
inline constexpr uint16_t Mountains = 497;
inline constexpr uint16_t Lake = 498;
inline constexpr uint16_t Dunes = 499;
inline constexpr uint16_t LavaFissure = 500;
inline constexpr uint16_t SnowDrift = 501;
inline constexpr uint16_t Hole = 502;
inline constexpr uint16_t Forest = 503;
inline constexpr uint16_t PineForest = 504;
inline constexpr uint16_t Boulders = 505;
inline constexpr uint16_t Road = 506;
inline constexpr uint16_t River = 507;
inline constexpr uint16_t GoldMine = 508;
inline constexpr uint16_t GoldMineCapture = 509;
inline constexpr uint16_t OreMine = 510;
inline constexpr uint16_t OreMineCapture = 511;
inline constexpr uint16_t Sawmill = 512;
inline constexpr uint16_t SawmillCapture = 513;
inline constexpr uint16_t MercuryMine = 514;
inline constexpr uint16_t MercuryMineCapture = 515;
inline constexpr uint16_t GemMine = 516;
inline constexpr uint16_t GemMineCapture = 517;
inline constexpr uint16_t CrystalMine = 518;
inline constexpr uint16_t CrystalMineCapture = 519;
inline constexpr uint16_t SulfurMine = 520;
inline constexpr uint16_t SulfurMineCapture = 521;
inline constexpr uint16_t Watchtower = 522;
inline constexpr uint16_t WatchtowerCapture = 523;
inline constexpr uint16_t Lighthouse = 524;
inline constexpr uint16_t LighthouseCapture = 525;
inline constexpr uint16_t Signpost = 526;
inline constexpr uint16_t SignpostFirst = 527;
inline constexpr uint16_t SignpostAgain = 528;
inline constexpr uint16_t Ruins = 529;
inline constexpr uint16_t RuinsFirst = 530;
inline constexpr uint16_t RuinsAgain = 531;
inline constexpr uint16_t Stables = 532;
inline constexpr uint16_t StablesFirst = 533;
inline constexpr uint16_t StablesAgain = 534;
inline constexpr uint16_t Gazebo = 535;
inline constexpr uint16_t GazeboFirst = 536;
inline constexpr uint16_t GazeboAgain = 537;
inline constexpr uint16_t MagicWell = 538;
inline constexpr uint16_t MagicWellFirst = 539;
inline constexpr uint16_t MagicWellAgain = 540;
inline constexpr uint16_t ManaSpring = 541;
inline constexpr uint16_t ManaSpringFirst = 542;
inline constexpr uint16_t ManaSpringAgain = 543;
inline constexpr uint16_t Fountain = 544;
inline constexpr uint16_t FountainFirst = 545;
inline constexpr uint16_t FountainAgain = 546;
inline constexpr uint16_t Temple = 547;
inline constexpr uint16_t TempleFirst = 548;
inline constexpr uint16_t TempleAgain = 549;
inline constexpr uint16_t Idol = 550;
inline constexpr uint16_t IdolFirst = 551;
inline constexpr uint16_t IdolAgain = 552;
inline constexpr uint16_t DuellingGround = 553;
inline constexpr uint16_t DuellingGroundFirst = 554;
inline constexpr uint16_t IronBastion = 555;
inline constexpr uint16_t IronBastionFirst = 556;
inline constexpr uint16_t MoonstoneCircle = 557;
inline constexpr uint16_t MoonstoneCircleFirst = 558;
inline constexpr uint16_t SagesLibrary = 559;
inline constexpr uint16_t SagesLibraryFirst = 560;
inline constexpr uint16_t TeachingSiteAgain = 561;
inline constexpr uint16_t Obelisk = 563;
inline constexpr uint16_t ObeliskFirst = 564;
inline constexpr uint16_t ObeliskAgain = 565;
inline constexpr uint16_t ThievesDen = 566;
inline constexpr uint16_t NomadCamp = 567;
inline constexpr uint16_t HauntedRuins = 568;
inline constexpr uint16_t GenieOasis = 569;
inline constexpr uint16_t MedusaGrotto = 570;
inline constexpr uint16_t EarthAltar = 571;
inline constexpr uint16_t AirAltar = 572;
inline constexpr uint16_t FireAltar = 573;
inline constexpr uint16_t WaterAltar = 574;
inline constexpr uint16_t PeasantVillage = 575;
inline constexpr uint16_t GoblinCamp = 576;
inline constexpr uint16_t ApprenticeHall = 577;
inline constexpr uint16_t CentaurCamp = 578;
inline constexpr uint16_t SpriteGlade = 579;
inline constexpr uint16_t BurialMound = 580;
inline constexpr uint16_t DwellingFirst = 581;
inline constexpr uint16_t DwellingAgain = 582;
inline constexpr uint16_t WitchHutFirst = 583;
inline constexpr uint16_t WitchHutAgain = 584;
inline constexpr uint16_t Shrine1 = 585;
inline constexpr uint16_t Shrine2 = 586;
inline constexpr uint16_t Shrine3 = 587;
inline constexpr uint16_t Shrine4 = 588;
inline constexpr uint16_t Shrine5 = 589;
inline constexpr uint16_t ShrineFirst = 590;
inline constexpr uint16_t ShrineAgain = 591;
inline constexpr uint16_t BanditHideout = 592;
inline constexpr uint16_t DwarvenVault = 593;
inline constexpr uint16_t ForgottenCrypt = 594;
inline constexpr uint16_t DragonsLair = 595;
inline constexpr uint16_t ArcaneSanctum = 596;
inline constexpr uint16_t TreasuryFirst = 597;
inline constexpr uint16_t TreasuryAgain = 598;
inline constexpr uint16_t TravelGate = 599;
inline constexpr uint16_t TravelGateFirst = 600;
inline constexpr uint16_t TravelGateAgain = 601;
inline constexpr uint16_t KeymasterRed = 602;
inline constexpr uint16_t KeymasterGreen = 603;
inline constexpr uint16_t KeymasterBlue = 604;
inline constexpr uint16_t KeymasterCyan = 605;
inline constexpr uint16_t KeymasterPurple = 606;
inline constexpr uint16_t KeymasterYellow = 607;
inline constexpr uint16_t KeymasterWhite = 608;
inline constexpr uint16_t KeymasterBlack = 609;
inline constexpr uint16_t KeymasterRedFirst = 610;
inline constexpr uint16_t KeymasterGreenFirst = 611;
inline constexpr uint16_t KeymasterBlueFirst = 612;
inline constexpr uint16_t KeymasterCyanFirst = 613;
inline constexpr uint16_t KeymasterPurpleFirst = 614;
inline constexpr uint16_t KeymasterYellowFirst = 615;
inline constexpr uint16_t KeymasterWhiteFirst = 616;
inline constexpr uint16_t KeymasterBlackFirst = 617;
inline constexpr uint16_t KeymasterAgain = 618;
inline constexpr uint16_t ElderTree = 619;
inline constexpr uint16_t ElderTreeFirst = 620;
inline constexpr uint16_t ElderTreeAgain = 621;
inline constexpr uint16_t Windmill = 622;
inline constexpr uint16_t WindmillFirst = 623;
inline constexpr uint16_t WindmillAgain = 624;
inline constexpr uint16_t LumberCamp = 625;
inline constexpr uint16_t LumberCampFirst = 626;
inline constexpr uint16_t MerchantsCart = 627;
inline constexpr uint16_t MerchantsCartFirst = 628;
inline constexpr uint16_t CacheAgain = 629;
// The witch hut keeps the name the table already has.
inline constexpr uint16_t WitchHut = 562;

// Hero names: HeroNameBase + hero index; artifact names and descriptions: base + artifact index.
inline constexpr uint16_t HeroNameBase = 681;
inline constexpr uint16_t ArtifactNameBase = 854;
inline constexpr uint16_t ArtifactDescriptionBase = 919;
// Castle templates are named by their race's castle type (UiTextId::CastleTypeNames + race); the table's entry
// for the random race (6) is filled as well.

}  // namespace Text

// ---- avatars ----

// The draw layer of an avatar part: ground parts are drawn before every shadow, upright ones after.
inline constexpr uint8_t GroundLayer = 0;
inline constexpr uint8_t UprightLayer = 2;

// Footprint values: a blocked cell, and the cost of stepping onto a construction's entrance cell (the
// cell a hero visits it from, which is the construction's own position).
inline constexpr int8_t Blocked = -1;
inline constexpr int8_t EntranceCost = 6;

struct LayerSpec {
    uint16_t sprite = 0;
    uint8_t layer = UprightLayer;
    int16_t dx = 0;  // pixels from the cell anchor
    int16_t dy = 0;
};

struct CellSpec {
    int16_t dx = 0;
    int16_t dy = 0;
    int8_t passability = Blocked;
};

// Cell offsets: (-1, 0) is up and to the left of a cell on the screen, (0, -1) up and to the right,
// (-1, -1) straight above; the pixel offset of cell (dx, dy) is (20 (dx - dy), 10 (dx + dy)).
using Footprint = std::array<CellSpec, 4>;
inline constexpr Footprint NoCells = {};
inline constexpr Footprint OneCell = {{{0, 0, Blocked}}};
inline constexpr Footprint ThreeCells = {{{0, 0, Blocked}, {-1, 0, Blocked}, {0, -1, Blocked}}};
inline constexpr Footprint FourCells = {{{0, 0, Blocked}, {-1, 0, Blocked}, {0, -1, Blocked}, {-1, -1, Blocked}}};

// A map decoration: up to three sprite layers and up to four footprint cells (counts given).
struct DecorationSpec {
    uint16_t nameText = 0;
    uint16_t ambientSound = SoundNone;
    uint8_t layerCount = 0;
    std::array<LayerSpec, 3> layers{};
    uint8_t cellCount = 0;
    Footprint cells{};
};

constexpr DecorationSpec Decoration(uint16_t name, uint16_t sound, uint32_t sprite, uint8_t layer, uint8_t cellCount,
                                    const Footprint& cells)
{
    return {name, sound, 1, {{{static_cast<uint16_t>(sprite), layer, 0, 0}}}, cellCount, cells};
}

// Three of a kind on a cell and its two back neighbours, the back ones first so the front one covers them.
constexpr DecorationSpec Cluster(uint16_t name, uint16_t sound, uint32_t back1, uint32_t back2, uint32_t front)
{
    return {name,
            sound,
            3,
            {{{static_cast<uint16_t>(back1), UprightLayer, -20, -10},
              {static_cast<uint16_t>(back2), UprightLayer, 20, -10},
              {static_cast<uint16_t>(front), UprightLayer, 0, 0}}},
            3,
            ThreeCells};
}

// The decorations, by avatar index: the first avatars of objects.dat. The holes left by digging are single
// layers of the hole sprites, which is how a dig finds them (AvatarList::FindBySprite).
inline constexpr uint32_t HoleSpriteCount = MapSprite::HoleKinds;  // beach, earth, lava, wasteland, desert

inline constexpr std::array<DecorationSpec, 32> Decorations = {{
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 0, UprightLayer, 1, OneCell),
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 1, UprightLayer, 1, OneCell),
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 2, UprightLayer, 1, OneCell),
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 3, UprightLayer, 1, OneCell),
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 4, UprightLayer, 1, OneCell),
    Decoration(Text::Trees, SoundAmbientBirds, M::Tree + 5, UprightLayer, 1, OneCell),
    Decoration(Text::PineTrees, SoundAmbientWind, M::PineTree + 0, UprightLayer, 1, OneCell),
    Decoration(Text::PineTrees, SoundAmbientWind, M::PineTree + 1, UprightLayer, 1, OneCell),
    Decoration(Text::PineTrees, SoundAmbientWind, M::PineTree + 2, UprightLayer, 1, OneCell),
    Decoration(Text::PineTrees, SoundAmbientWind, M::PineTree + 3, UprightLayer, 1, OneCell),
    Decoration(Text::Rocks, SoundNone, M::Rock + 0, UprightLayer, 1, OneCell),
    Decoration(Text::Rocks, SoundNone, M::Rock + 1, UprightLayer, 1, OneCell),
    Decoration(Text::Rocks, SoundNone, M::Rock + 2, UprightLayer, 1, OneCell),
    Decoration(Text::Rocks, SoundNone, M::Rock + 3, UprightLayer, 1, OneCell),
    Decoration(Text::Mountains, SoundAmbientWind, M::Mountain + 0, UprightLayer, 4, FourCells),
    Decoration(Text::Mountains, SoundAmbientWind, M::Mountain + 1, UprightLayer, 4, FourCells),
    Decoration(Text::Mountains, SoundAmbientWind, M::Mountain + 2, UprightLayer, 4, FourCells),
    Decoration(Text::Mountains, SoundAmbientWind, M::Mountain + 3, UprightLayer, 4, FourCells),
    Decoration(Text::Lake, SoundAmbientStream, M::Lake + 0, GroundLayer, 1, OneCell),
    Decoration(Text::Lake, SoundAmbientStream, M::Lake + 1, GroundLayer, 1, OneCell),
    Decoration(Text::Dunes, SoundNone, M::Dune + 0, GroundLayer, 1, OneCell),
    Decoration(Text::Dunes, SoundNone, M::Dune + 1, GroundLayer, 1, OneCell),
    Decoration(Text::LavaFissure, SoundAmbientFire, M::LavaCrack, GroundLayer, 1, OneCell),
    Decoration(Text::SnowDrift, SoundAmbientWind, M::SnowDrift, GroundLayer, 1, OneCell),
    Cluster(Text::Forest, SoundAmbientBirds, M::Tree + 1, M::Tree + 2, M::Tree + 0),
    Cluster(Text::PineForest, SoundAmbientWind, M::PineTree + 1, M::PineTree + 2, M::PineTree + 0),
    Cluster(Text::Boulders, SoundNone, M::Rock + 2, M::Rock + 1, M::Rock + 3),
    Decoration(Text::Hole, SoundNone, MapSprite::Hole + 0, GroundLayer, 0, NoCells),
    Decoration(Text::Hole, SoundNone, MapSprite::Hole + 1, GroundLayer, 0, NoCells),
    Decoration(Text::Hole, SoundNone, MapSprite::Hole + 2, GroundLayer, 0, NoCells),
    Decoration(Text::Hole, SoundNone, MapSprite::Hole + 3, GroundLayer, 0, NoCells),
    Decoration(Text::Hole, SoundNone, MapSprite::Hole + 4, GroundLayer, 0, NoCells),
}};

// Avatar indexes of the decoration families (the sample maps scatter these).
inline constexpr uint16_t TreeAvatars = 0;  // 6
inline constexpr uint16_t PineTreeAvatars = 6;  // 4
inline constexpr uint16_t RockAvatars = 10;  // 4
inline constexpr uint16_t MountainAvatars = 14;  // 4
inline constexpr uint16_t LakeAvatars = 18;  // 2
inline constexpr uint16_t DuneAvatars = 20;  // 2
inline constexpr uint16_t LavaFissureAvatar = 22;
inline constexpr uint16_t SnowDriftAvatar = 23;
inline constexpr uint16_t ForestAvatar = 24;
inline constexpr uint16_t PineForestAvatar = 25;
inline constexpr uint16_t BouldersAvatar = 26;
inline constexpr uint16_t HoleAvatars = 27;  // one per hole sprite
// The avatars of constructions follow the decorations, in the order the builder makes them: castles,
// capturable constructions, then one per visitable template (exit gates show the gate exit picture).
inline constexpr uint16_t ConstructionAvatars = static_cast<uint16_t>(Decorations.size());

// ---- roads and rivers ----

// A road halves the cost of ordinary ground; a river keeps the ground's cost (fords everywhere).
inline constexpr std::array<PathElementKind, 2> PathElements = {{
    {1, Text::Road, static_cast<uint16_t>(M::Road), GroundLayer, 4},
    {0, Text::River, static_cast<uint16_t>(M::River), GroundLayer, 0},
}};
inline constexpr uint16_t RoadKind = 0;
inline constexpr uint16_t RiverKind = 1;

// ---- heroes ----

// Attack, defence, spell power and knowledge a hero of each class starts with.
inline constexpr std::array<std::array<int8_t, 4>, HeroClassCount> ClassPrimarySkills = {{
    {2, 2, 1, 1},  // Knight
    {3, 1, 1, 1},  // Barbarian
    {0, 0, 2, 3},  // Wizard
    {0, 0, 3, 2},  // Warlock
    {0, 1, 2, 2},  // Sorceress
    {1, 0, 2, 2},  // Necromancer
}};

// What hiring any hero in a tavern costs.
inline constexpr int32_t HeroRecruitGold = 2500;

inline constexpr int16_t NoSpell = -1;

struct HeroSpec {
    uint8_t heroClass = 0;
    uint8_t look = 0;  // which of the class's four portraits and pictures
    int8_t extraStat = -1;  // the hero's own strength, added to the class's skills
    int8_t extraAmount = 0;
    std::array<SkillEntry, 2> skills{};
    uint8_t skillCount = 0;
    int16_t spell = NoSpell;  // the spell the hero starts with
};

// Secondary skill ids (name text 377 + id).
enum SkillId : uint8_t {
    Estates = 0,
    Leadership = 1,
    LuckSkill = 2,
    Diplomacy = 3,
    AirMagic = 4,
    EarthMagic = 5,
    FireMagic = 6,
    WaterMagic = 7,
    Wisdom = 8,
    Necromancy = 9,
    Mysticism = 10,
    Intelligence = 11,
    ResistanceSkill = 12,
    Sorcery = 13,
    Learning = 14,
    Scouting = 15,
    Logistics = 16,
    Pathfinding = 17,
    Archery = 18,
    Ballistics = 19,
    Offense = 20,
    Armorer = 21,
};

// Heroes by template index; the name of hero i is text HeroNameBase + i.
inline constexpr std::array<HeroSpec, 24> Heroes = {{
    {0, 0, StatAttack, 1, {{{Leadership, 0}, {Ballistics, 0}}}, 2, NoSpell},  // Aldric
    {0, 1, StatKnowledge, 1, {{{Leadership, 0}, {Estates, 0}}}, 2, 34},  // Brenna: Bless
    {0, 2, StatDefence, 1, {{{Armorer, 0}, {Leadership, 0}}}, 2, NoSpell},  // Corvin
    {0, 3, StatSpellPower, 1, {{{LuckSkill, 0}, {Diplomacy, 0}}}, 2, 37},  // Elowen: Cure
    {1, 0, StatAttack, 1, {{{Offense, 0}, {Pathfinding, 0}}}, 2, NoSpell},  // Grom
    {1, 1, StatDefence, 1, {{{Archery, 0}, {Offense, 0}}}, 2, NoSpell},  // Hakka
    {1, 2, StatTravelPercent, 5, {{{Pathfinding, 0}, {Scouting, 0}}}, 2, NoSpell},  // Tarrun
    {1, 3, StatMorale, 1, {{{Offense, 1}}}, 1, NoSpell},  // Vesk
    {2, 0, StatKnowledge, 1, {{{Wisdom, 0}, {AirMagic, 0}}}, 2, 0},  // Isolde: Magic Arrow
    {2, 1, StatSpellPointRegeneration, 1, {{{Wisdom, 0}, {Intelligence, 0}}}, 2, 2},  // Merrick: Haste
    {2, 2, StatSpellPower, 1, {{{Wisdom, 0}, {Learning, 0}}}, 2, 3},  // Quillon: Shield
    {2, 3, StatDefence, 1, {{{Wisdom, 0}, {WaterMagic, 0}}}, 2, 38},  // Thessaly: Cold Ray
    {3, 0, StatAttack, 1, {{{Wisdom, 0}, {FireMagic, 0}}}, 2, 22},  // Malgar: Bloodlust
    {3, 1, StatKnowledge, 1, {{{Wisdom, 0}, {Scouting, 0}}}, 2, 24},  // Nyx: Curse
    {3, 2, StatSpellPower, 1, {{{Wisdom, 0}, {Mysticism, 0}}}, 2, 26},  // Sorvath: Weakness
    {3, 3, StatDefence, 1, {{{FireMagic, 0}, {Sorcery, 0}}}, 2, 25},  // Zerath: Blind
    {4, 0, StatKnowledge, 1, {{{Wisdom, 0}, {EarthMagic, 0}}}, 2, 14},  // Fenna: Stone Skin
    {4, 1, StatAttack, 1, {{{Archery, 0}, {Wisdom, 0}}}, 2, 34},  // Liria: Bless
    {4, 2, StatLuck, 1, {{{WaterMagic, 0}, {LuckSkill, 0}}}, 2, 37},  // Sylvane: Cure
    {4, 3, StatSpellPower, 1, {{{Logistics, 0}, {Wisdom, 0}}}, 2, 2},  // Wren: Haste
    {5, 0, StatKnowledge, 1, {{{Necromancy, 0}, {Wisdom, 0}}}, 2, 27},  // Mordekai: Death Ripple
    {5, 1, StatSpellPower, 1, {{{Necromancy, 0}, {EarthMagic, 0}}}, 2, 13},  // Ossia: Slow
    {5, 2, StatAttack, 1, {{{Necromancy, 0}, {Offense, 0}}}, 2, 24},  // Vorne: Curse
    {5, 3, StatDefence, 1, {{{Necromancy, 0}, {Mysticism, 0}}}, 2, 0},  // Xandrel: Magic Arrow
}};

// ---- visitable constructions ----

// A visitable template. The kind's numbers, by kind: stables {travel bonus}; mana source {multiplier};
// luck and morale site {morale, luck}; primary-skill site {attack, defence, spell power, knowledge};
// dwelling {creature}; shrine {spell level 0-4}; treasury {index into Treasuries}; travel gate {flags,
// group}; keymaster's tent {key colour}; resource cache {index into CacheContents}; the others none.
struct VisitableSpec {
    VisitableKind kind = VisitableKind::Plain;
    uint16_t nameText = 0;
    uint16_t firstVisitText = 0;
    uint16_t visitedText = 0;
    uint16_t ambientSound = SoundNone;
    std::array<int32_t, 4> values{};
};

// Travel gate flags: bit 1 two-way, bit 0 the entrance of a one-way pair; neither is a one-way exit.
inline constexpr int32_t GateTwoWay = 2;
inline constexpr int32_t GateEntrance = 1;
inline constexpr int32_t GateExit = 0;

struct GuardSpec {
    CreatureId creature = NoCreature;
    int32_t count = 0;
};

// One possible content of a treasury: its chance in percent, up to four guard stacks and up to three
// rewards (a guard of count 0 and a reward of amount 0 stand for nothing).
struct TreasuryVariantSpec {
    uint8_t chance = 0;
    std::array<GuardSpec, 4> guards{};
    std::array<RewardItem, 3> items{};
};
using TreasurySpec = std::array<TreasuryVariantSpec, 3>;

// Reward items: a resource (sub-type the resource), an artifact (sub-type the level to draw), a spell
// (sub-type the spell level 1-5 to draw), creatures (sub-type the creature, amount the count).
constexpr RewardItem GoldReward(int32_t amount)
{
    return {RewardKind::Resource, Gold, amount};
}
constexpr RewardItem ResourceReward(int32_t kind, int32_t amount)
{
    return {RewardKind::Resource, kind, amount};
}
constexpr RewardItem ArtifactReward(int32_t level)
{
    return {RewardKind::Artifact, level, 1};
}
constexpr RewardItem SpellReward(int32_t level)
{
    return {RewardKind::Spell, level, 1};
}
constexpr RewardItem CreatureReward(CreatureId creature, int32_t count)
{
    return {RewardKind::Creatures, creature, count};
}

// Each treasury's chances add up to 100, so a treasury is never left empty.
inline constexpr std::array<TreasurySpec, 5> Treasuries = {{
    // Bandit hideout: rogues, with nomads in the richest variant.
    {{{40, {{{36, 15}}}, {{GoldReward(1000)}}},
      {35, {{{36, 25}}}, {{GoldReward(1500), ResourceReward(Wood, 5)}}},
      {25, {{{36, 30}, {37, 5}}}, {{GoldReward(2000), ArtifactReward(1), CreatureReward(37, 4)}}}}},
    // Dwarven vault: dwarves.
    {{{50, {{{25, 20}}}, {{GoldReward(2000), ResourceReward(Gems, 3)}}},
      {30, {{{25, 30}}}, {{GoldReward(3000), ResourceReward(Gems, 5)}}},
      {20, {{{25, 40}}}, {{GoldReward(4000), ArtifactReward(2)}}}}},
    // Forgotten crypt: the restless dead.
    {{{40, {{{30, 30}, {31, 10}}}, {{GoldReward(1500), ArtifactReward(1)}}},
      {40, {{{30, 40}, {31, 15}}}, {{GoldReward(2000), ArtifactReward(2)}}},
      {20, {{{30, 50}, {31, 20}, {38, 5}}}, {{GoldReward(2500), ArtifactReward(3)}}}}},
    // Dragon's lair: red dragons.
    {{{50, {{{23, 2}}}, {{GoldReward(10000), ArtifactReward(3)}}},
      {30, {{{23, 3}}}, {{GoldReward(15000), ArtifactReward(3), ArtifactReward(4)}}},
      {20, {{{23, 4}}}, {{GoldReward(20000), ArtifactReward(4), ResourceReward(Sulfur, 10)}}}}},
    // Arcane sanctum: the four elementals guard spells.
    {{{60, {{{41, 5}, {42, 5}, {43, 5}, {44, 5}}}, {{SpellReward(3), ResourceReward(Mercury, 5)}}},
      {40, {{{41, 8}, {42, 8}, {43, 8}, {44, 8}}}, {{SpellReward(4), GoldReward(2000)}}}}},
}};

// What each resource cache holds again every week.
inline constexpr std::array<ResourceSet, 2> CacheContents = {{
    {{0, 3, 6, 0, 0, 0, 0}},  // lumber camp: ore and wood
    {{750, 0, 0, 0, 1, 0, 0}},  // merchant's cart: gold and a gem
}};

constexpr VisitableSpec Site(VisitableKind kind, uint16_t name, uint16_t first, uint16_t again, uint16_t sound,
                             int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0)
{
    return {kind, name, first, again, sound, {a, b, c, d}};
}

constexpr VisitableSpec DwellingSite(uint16_t name, CreatureId creature, uint16_t sound = SoundNone)
{
    return Site(VisitableKind::Dwelling, name, Text::DwellingFirst, Text::DwellingAgain, sound, creature);
}

using VK = VisitableKind;

// Every visitable template, by template index; each kind 0-16 is here at least once.
inline constexpr std::array<VisitableSpec, 60> VisitableSites = {{
    Site(VK::Plain, Text::Signpost, Text::SignpostFirst, Text::SignpostAgain, SoundNone),
    Site(VK::PlainSite, Text::Ruins, Text::RuinsFirst, Text::RuinsAgain, SoundAmbientWind),
    Site(VK::Stables, Text::Stables, Text::StablesFirst, Text::StablesAgain, SoundNone, 20),
    Site(VK::ExperienceSite, Text::Gazebo, Text::GazeboFirst, Text::GazeboAgain, SoundAmbientBirds),
    Site(VK::ManaSource, Text::MagicWell, Text::MagicWellFirst, Text::MagicWellAgain, SoundAmbientBubbles, 1),
    Site(VK::ManaSource, Text::ManaSpring, Text::ManaSpringFirst, Text::ManaSpringAgain, SoundAmbientHum, 2),
    Site(VK::LuckMoraleSite, Text::Fountain, Text::FountainFirst, Text::FountainAgain, SoundAmbientStream, 0, 1),
    Site(VK::LuckMoraleSite, Text::Temple, Text::TempleFirst, Text::TempleAgain, SoundAmbientChimes, 2, 0),
    Site(VK::LuckMoraleSite, Text::Idol, Text::IdolFirst, Text::IdolAgain, SoundNone, 1, 1),
    Site(VK::PrimarySkillSite, Text::DuellingGround, Text::DuellingGroundFirst, Text::TeachingSiteAgain, SoundNone, 1,
         0, 0, 0),
    Site(VK::PrimarySkillSite, Text::IronBastion, Text::IronBastionFirst, Text::TeachingSiteAgain, SoundAmbientForge, 0,
         1, 0, 0),
    Site(VK::PrimarySkillSite, Text::MoonstoneCircle, Text::MoonstoneCircleFirst, Text::TeachingSiteAgain,
         SoundAmbientHum, 0, 0, 1, 0),
    Site(VK::PrimarySkillSite, Text::SagesLibrary, Text::SagesLibraryFirst, Text::TeachingSiteAgain, SoundNone, 0, 0, 0,
         1),
    Site(VK::Obelisk, Text::Obelisk, Text::ObeliskFirst, Text::ObeliskAgain, SoundNone),
    DwellingSite(Text::ThievesDen, 36),
    DwellingSite(Text::NomadCamp, 37, SoundAmbientWind),
    DwellingSite(Text::HauntedRuins, 38, SoundAmbientCrickets),
    DwellingSite(Text::GenieOasis, 39, SoundAmbientStream),
    DwellingSite(Text::MedusaGrotto, 40, SoundAmbientBubbles),
    DwellingSite(Text::EarthAltar, 41, SoundAmbientHum),
    DwellingSite(Text::AirAltar, 42, SoundAmbientWind),
    DwellingSite(Text::FireAltar, 43, SoundAmbientFire),
    DwellingSite(Text::WaterAltar, 44, SoundAmbientStream),
    DwellingSite(Text::PeasantVillage, 0, SoundAmbientMill),
    DwellingSite(Text::GoblinCamp, 6, SoundAmbientFire),
    DwellingSite(Text::ApprenticeHall, 12, SoundAmbientChimes),
    DwellingSite(Text::CentaurCamp, 18),
    DwellingSite(Text::SpriteGlade, 24, SoundAmbientBirds),
    DwellingSite(Text::BurialMound, 30, SoundAmbientCrickets),
    Site(VK::WitchHut, Text::WitchHut, Text::WitchHutFirst, Text::WitchHutAgain, SoundAmbientBubbles),
    Site(VK::Shrine, Text::Shrine1, Text::ShrineFirst, Text::ShrineAgain, SoundAmbientChimes, 0),
    Site(VK::Shrine, Text::Shrine2, Text::ShrineFirst, Text::ShrineAgain, SoundAmbientChimes, 1),
    Site(VK::Shrine, Text::Shrine3, Text::ShrineFirst, Text::ShrineAgain, SoundAmbientChimes, 2),
    Site(VK::Shrine, Text::Shrine4, Text::ShrineFirst, Text::ShrineAgain, SoundAmbientChimes, 3),
    Site(VK::Shrine, Text::Shrine5, Text::ShrineFirst, Text::ShrineAgain, SoundAmbientChimes, 4),
    Site(VK::Treasury, Text::BanditHideout, Text::TreasuryFirst, Text::TreasuryAgain, SoundAmbientFire, 0),
    Site(VK::Treasury, Text::DwarvenVault, Text::TreasuryFirst, Text::TreasuryAgain, SoundAmbientForge, 1),
    Site(VK::Treasury, Text::ForgottenCrypt, Text::TreasuryFirst, Text::TreasuryAgain, SoundAmbientCrickets, 2),
    Site(VK::Treasury, Text::DragonsLair, Text::TreasuryFirst, Text::TreasuryAgain, SoundAmbientFire, 3),
    Site(VK::Treasury, Text::ArcaneSanctum, Text::TreasuryFirst, Text::TreasuryAgain, SoundAmbientHum, 4),
    // Travel gates: four groups of two-way gates (two gates of a group lead to each other), and two
    // groups of one-way pairs, an entrance and an exit each.
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateTwoWay,
         0),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateTwoWay,
         1),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateTwoWay,
         2),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateTwoWay,
         3),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateEntrance,
         4),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateExit, 4),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateEntrance,
         5),
    Site(VK::TravelGate, Text::TravelGate, Text::TravelGateFirst, Text::TravelGateAgain, SoundAmbientHum, GateExit, 5),
    Site(VK::KeymasterTent, Text::KeymasterRed, Text::KeymasterRedFirst, Text::KeymasterAgain, SoundNone, 0),
    Site(VK::KeymasterTent, Text::KeymasterGreen, Text::KeymasterGreenFirst, Text::KeymasterAgain, SoundNone, 1),
    Site(VK::KeymasterTent, Text::KeymasterBlue, Text::KeymasterBlueFirst, Text::KeymasterAgain, SoundNone, 2),
    Site(VK::KeymasterTent, Text::KeymasterCyan, Text::KeymasterCyanFirst, Text::KeymasterAgain, SoundNone, 3),
    Site(VK::KeymasterTent, Text::KeymasterPurple, Text::KeymasterPurpleFirst, Text::KeymasterAgain, SoundNone, 4),
    Site(VK::KeymasterTent, Text::KeymasterYellow, Text::KeymasterYellowFirst, Text::KeymasterAgain, SoundNone, 5),
    Site(VK::KeymasterTent, Text::KeymasterWhite, Text::KeymasterWhiteFirst, Text::KeymasterAgain, SoundNone, 6),
    Site(VK::KeymasterTent, Text::KeymasterBlack, Text::KeymasterBlackFirst, Text::KeymasterAgain, SoundNone, 7),
    Site(VK::LevelUpSite, Text::ElderTree, Text::ElderTreeFirst, Text::ElderTreeAgain, SoundAmbientBirds),
    Site(VK::WeeklyResourceSite, Text::Windmill, Text::WindmillFirst, Text::WindmillAgain, SoundAmbientMill),
    Site(VK::ResourceCache, Text::LumberCamp, Text::LumberCampFirst, Text::CacheAgain, SoundAmbientBirds, 0),
    Site(VK::ResourceCache, Text::MerchantsCart, Text::MerchantsCartFirst, Text::CacheAgain, SoundNone, 1),
}};

// ---- capturable constructions ----

// The daily income stat of a resource.
constexpr int8_t IncomeStat(ResourceKind resource)
{
    return static_cast<int8_t>(StatGoldIncome + static_cast<int>(resource));
}

// Shapes of construction footprints: the entrance is the construction's own cell, the rest is blocked.
enum class BuildingShape : uint8_t {
    Small,  // the entrance and the cell behind it
    Wide,  // the entrance and the three cells behind and beside it
};

struct OwnableSpec {
    uint16_t nameText = 0;
    uint16_t captureText = 0;
    uint32_t sprite = 0;
    bool captureShowsSprite = true;  // the capture message shows the construction's picture
    uint8_t sightRadius = 0;
    uint16_t ambientSound = SoundNone;
    int8_t bonusStat = -1;  // the kingdom bonus while owned; -1: none (a plain construction)
    int16_t bonusAmount = 0;
    BuildingShape shape = BuildingShape::Wide;
    int16_t flagDx = 0;  // where the owner's flag flies, in pixels from the cell anchor
    int16_t flagDy = 0;
};

// The mines by resource kind (template index = resource), then the two lookouts. A mine's income is
// its kingdom bonus: the daily income stat of its resource.
inline constexpr std::array<OwnableSpec, 9> Ownables = {{
    {Text::GoldMine, Text::GoldMineCapture, M::Mine + Gold, true, 2, SoundAmbientForge, IncomeStat(Gold), 1000,
     BuildingShape::Wide, 42, -28},
    {Text::OreMine, Text::OreMineCapture, M::Mine + Ore, true, 2, SoundAmbientForge, IncomeStat(Ore), 2,
     BuildingShape::Wide, 42, -28},
    {Text::Sawmill, Text::SawmillCapture, M::Mine + Wood, true, 2, SoundAmbientMill, IncomeStat(Wood), 2,
     BuildingShape::Wide, 42, -28},
    {Text::MercuryMine, Text::MercuryMineCapture, M::Mine + Mercury, true, 2, SoundAmbientBubbles, IncomeStat(Mercury),
     1, BuildingShape::Wide, 42, -28},
    {Text::GemMine, Text::GemMineCapture, M::Mine + Gems, true, 2, SoundAmbientForge, IncomeStat(Gems), 1,
     BuildingShape::Wide, 42, -28},
    {Text::CrystalMine, Text::CrystalMineCapture, M::Mine + Crystal, true, 2, SoundAmbientChimes, IncomeStat(Crystal),
     1, BuildingShape::Wide, 42, -28},
    {Text::SulfurMine, Text::SulfurMineCapture, M::Mine + Sulfur, true, 2, SoundAmbientBubbles, IncomeStat(Sulfur), 1,
     BuildingShape::Wide, 42, -28},
    {Text::Watchtower, Text::WatchtowerCapture, M::Watchtower, false, 10, SoundAmbientWind, -1, 0, BuildingShape::Small,
     26, -40},
    {Text::Lighthouse, Text::LighthouseCapture, M::Lighthouse, true, 6, SoundAmbientStream, StatSightBonus, 1,
     BuildingShape::Small, 26, -40},
}};
inline constexpr uint16_t MineTemplates = 0;  // + resource kind
inline constexpr uint16_t WatchtowerTemplate = 7;
inline constexpr uint16_t LighthouseTemplate = 8;

// ---- castles ----

// Castle templates: one layout group per size (group = size - 1), holding the castle of every race 0-5
// and the random one (6), all with the gate at the bottom (orientation 0).
inline constexpr uint32_t CastleRaceCount = RandomCastleRace + 1;
inline constexpr uint32_t CastleSizeCount = 3;
constexpr uint16_t CastleTemplateIndex(uint32_t race, uint32_t size)
{
    return static_cast<uint16_t>(CastleRaceCount * (size - 1) + race);
}

// ---- artifacts ----

struct StatBonus {
    int8_t stat = 0;
    int16_t amount = 0;  // 0: no entry
};

struct ArtifactSpec {
    uint32_t type = 1;  // 1 bonus, 2 no spells in battle, 3 no retreat or surrender, 4 hidden from others
    uint8_t level = 1;
    uint8_t bodySlot = 0;
    uint16_t minimumHeroLevel = 0;
    int8_t requiredSkill = -1;
    std::array<StatBonus, 4> bonus{};
};

// Body slot kinds of the hero's doll.
enum BodySlot : uint8_t {
    Head = 0,
    Neck = 1,
    Torso = 2,
    Shoulders = 3,
    Hand = 4,
    Finger = 5,
    Waist = 6,
    Feet = 7,
    Pack = 8,
};
inline constexpr uint8_t BodySlotKindCount = 9;

constexpr ArtifactSpec Bonus(uint8_t level, uint8_t slot, int8_t stat, int16_t amount, int8_t stat2 = 0,
                             int16_t amount2 = 0)
{
    return {1, level, slot, 0, -1, {{{stat, amount}, {stat2, amount2}}}};
}

// Artifacts by id; the name of artifact i is text ArtifactNameBase + i, its description
// ArtifactDescriptionBase + i and its picture SpriteManifest::Artifact + i. Every level 1-4 has an
// artifact for every body slot kind.
inline constexpr std::array<ArtifactSpec, 48> Artifacts = {{
    Bonus(1, Head, StatDefence, 1),  // Leather Cap
    Bonus(1, Neck, StatKnowledge, 1),  // Copper Amulet
    Bonus(1, Torso, StatDefence, 1),  // Padded Jerkin
    Bonus(1, Shoulders, StatTravelPercent, 5),  // Traveller's Cloak
    Bonus(1, Hand, StatAttack, 1),  // Short Sword
    Bonus(1, Hand, StatDefence, 1),  // Wooden Buckler
    Bonus(1, Finger, StatSpellPower, 1),  // Ring of Wit
    Bonus(1, Waist, StatTravelBonus, 10),  // Rope Belt
    Bonus(1, Feet, StatTravelPercent, 5),  // Soft Boots
    Bonus(1, Pack, StatLuck, 1),  // Rabbit's Foot
    Bonus(1, Pack, StatMorale, 1),  // Pilgrim's Badge
    Bonus(2, Head, StatDefence, 2),  // Iron Helm
    Bonus(2, Neck, StatSpellPower, 1, StatKnowledge, 1),  // Amulet of Focus
    Bonus(2, Torso, StatDefence, 2),  // Chain Mail
    Bonus(2, Shoulders, StatTravelPercent, 10),  // Cloak of the Wind
    Bonus(2, Hand, StatAttack, 2),  // Broadsword
    Bonus(2, Hand, StatDefence, 2),  // Kite Shield
    Bonus(2, Finger, StatSpellPower, 2),  // Ring of Power
    Bonus(2, Waist, StatAttack, 1, StatDefence, 1),  // Champion's Belt
    Bonus(2, Feet, StatTravelPercent, 15),  // Boots of Speed
    Bonus(2, Pack, StatSightBonus, 2),  // Spyglass
    Bonus(2, Pack, IncomeStat(Gold), 250),  // Golden Goose
    Bonus(2, Pack, StatExperiencePercent, 10),  // Scholar's Tome
    {3, 2, Pack},  // Shackles of War
    Bonus(3, Head, StatAttack, 2, StatMorale, 1),  // Helm of Valour
    Bonus(3, Neck, StatKnowledge, 3),  // Pendant of Wisdom
    Bonus(3, Torso, StatDefence, 4),  // Dragonscale Armour
    {4, 3, Shoulders},  // Cloak of Shadows
    Bonus(3, Hand, StatAttack, 4),  // Flaming Sword
    Bonus(3, Hand, StatDefence, 4),  // Tower Shield
    Bonus(3, Finger, StatSpellPointRegeneration, 2),  // Ring of Mana
    Bonus(3, Waist, StatAttack, 2, StatDefence, 2),  // Belt of the Giant
    Bonus(3, Feet, StatTravelPercent, 20, StatPathfindingPercent, 25),  // Pilgrim's Sandals
    {2, 3, Pack},  // Sphere of Negation
    {1, 3, Pack, 0, Necromancy, {{{StatNecromancyPercent, 10}}}},  // Necromancer's Skull
    Bonus(3, Pack, StatMorale, 2),  // War Horn
    Bonus(3, Pack, IncomeStat(Gems), 1),  // Bag of Gems
    {1, 4, Head, 10, -1, {{{StatSpellPower, 3}, {StatKnowledge, 3}}}},  // Helm of the Archmage
    Bonus(4, Neck, StatResistance, 20),  // Talisman of Warding
    {1, 4, Torso, 10, -1, {{{StatAttack, 3}, {StatDefence, 5}}}},  // Armour of the Titans
    {1, 4, Shoulders, 0, Wisdom, {{{StatSpellPower, 3}, {StatSpellEffectPercent, 10}}}},  // Mantle of Stars
    {1, 4, Hand, 12, -1, {{{StatSpellPower, 5}}}},  // Staff of the Archmage
    Bonus(4, Hand, StatAttack, 6),  // Blade of Kings
    Bonus(4, Finger, StatLuck, 2, StatMorale, 1),  // Ring of Fortune
    Bonus(4, Waist, StatAttack, 3, StatDefence, 3),  // Girdle of Might
    Bonus(4, Feet, StatTravelPercent, 30, StatTravelBonus, 20),  // Boots of the Wind Walker
    {1, 4, Pack, 0, -1, {{{StatAirSchool, 1}, {StatEarthSchool, 1}, {StatFireSchool, 1}, {StatWaterSchool, 1}}}},
    // Orb of the Elements
    Bonus(4, Pack, IncomeStat(Gold), 1000),  // Dragon King's Chest
}};

// ---- battlefield obstacles ----

// Terrain bits of the battlefields (the map's terrain kinds 1-11; battles are never fought on water).
constexpr uint16_t TerrainBit(int kind)
{
    return static_cast<uint16_t>(1u << kind);
}
inline constexpr uint16_t AnyLand = 0x0FFE;
inline constexpr uint16_t Woodland = TerrainBit(1) | TerrainBit(2) | TerrainBit(3) | TerrainBit(4);
inline constexpr uint16_t Highland = TerrainBit(2) | TerrainBit(3) | TerrainBit(8) | TerrainBit(11);
inline constexpr uint16_t Barrens = AnyLand & ~TerrainBit(4);

struct ObstacleSpec {
    uint16_t terrainMask = AnyLand;
    uint8_t width = 1;  // battlefield cells: the wide rocks also block the cell to their right
};

// Obstacle kind i shows SpriteManifest::Obstacle + i: every third one is a tree (pine trees at the even
// ones), the others rocks, the widest of which cover two cells.
inline constexpr std::array<ObstacleSpec, 24> Obstacles = {{
    {Highland, 1}, {AnyLand, 1}, {Barrens, 2}, {Woodland, 1}, {AnyLand, 1}, {Barrens, 2},
    {Highland, 1}, {AnyLand, 1}, {Barrens, 2}, {Woodland, 1}, {AnyLand, 1}, {Barrens, 2},
    {Highland, 1}, {AnyLand, 1}, {Barrens, 2}, {Woodland, 1}, {AnyLand, 1}, {Barrens, 2},
    {Highland, 1}, {AnyLand, 1}, {Barrens, 2}, {Woodland, 1}, {AnyLand, 1}, {Barrens, 2},
}};

// ---- credits ----

// The lines that roll up behind the main menu, one a line, blank lines as spacers.
inline constexpr std::array<const char16_t*, 16> CreditsLines = {{
    u"Zov Ured",
    u"",
    u"Design and Programming",
    u"The ZorVane Developers",
    u"",
    u"Sample Maps and Objects",
    u"Made by the Data Builder",
    u"",
    u"Pictures and Sounds",
    u"Drawn and Synthesised at Build Time",
    u"",
    u"Fonts",
    u"The DejaVu Faces",
    u"",
    u"",
    u"Thank You for Playing!",
}};

}  // namespace ObjectsContent
