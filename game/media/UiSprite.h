#pragma once
// The fixed interface pictures of game.gfx (bank 0) by what the screens show them as. The fixed range
// (0-1417) is named here and, for the adventure map and the battlefield, in MapSprite.h and
// BattleSprite.h: the screens, the dialogs, the battle and the model name their sprites from these, and
// the sample-data builder paints each index from the same names, so a picture cannot drift away from the
// place that shows it. "+ n" marks the first of a run.

#include "game/media/SpriteId.h"

namespace UiSprite {

// Tiles: the dialog inside, the lit dialog inside, a chosen row; the banner tiles + player colour (0-5).
inline constexpr SpriteId Background = 1;
inline constexpr SpriteId LitBackground = 2;
inline constexpr SpriteId Selection = 3;
inline constexpr SpriteId BannerTile = 4;
inline constexpr SpriteId CheckMark = 16;

// Dialog frames: the borders and the popups' corners + colour index (-1 neutral to 5), the four corners
// of the lit dialogs (top left, top right, bottom left, bottom right).
inline constexpr SpriteId FrameTopBottom = 18;
inline constexpr SpriteId FrameSide = 25;
inline constexpr SpriteId LitCorner = 31;
inline constexpr SpriteId FrameCorner = 36;

// Button faces and the rewards' item frame.
inline constexpr SpriteId ButtonDisabled = 42;
inline constexpr SpriteId ButtonPressed = 43;
inline constexpr SpriteId ButtonNormal = 44;
inline constexpr SpriteId RewardFrame = 45;

// The menu button of the info bar and the battle toolbar (also the "Game Settings" row); the other rows of
// the adventure menu.
inline constexpr SpriteId MenuButton = 48;
inline constexpr SpriteId SystemMenuRow = 49;
inline constexpr SpriteId PuzzleMapRow = 50;
inline constexpr SpriteId KingdomOverviewRow = 53;

// The adventure side panel: the hero and castle pages' buttons, the world overview and the end of turn
// (the battle's wait button too).
inline constexpr SpriteId OpenHeroScreen = 54;
inline constexpr SpriteId OpenCastleScreen = 55;
inline constexpr SpriteId ContinuePath = 56;
inline constexpr SpriteId HeroSpellBook = 57;
inline constexpr SpriteId Dig = 58;
inline constexpr SpriteId NextHero = 59;
inline constexpr SpriteId NextCastle = 60;
inline constexpr SpriteId ShowOnMap = 61;
inline constexpr SpriteId WorldOverview = 62;
inline constexpr SpriteId EndTurn = 71;

// The hero screen's dismiss button; the scenario list's sort buttons.
inline constexpr SpriteId DismissHero = 63;
inline constexpr SpriteId SortBySize = 64;
inline constexpr SpriteId SortByPlayers = 65;

// The battle toolbar: the tap modes (move and strike, shoot, look; the look also opens a skill's
// information), defend, automatic combat, the spell book and the combat log.
inline constexpr SpriteId TapMove = 66;
inline constexpr SpriteId TapShoot = 67;
inline constexpr SpriteId TapLook = 68;
inline constexpr SpriteId Defend = 69;
inline constexpr SpriteId AutoCombat = 70;
inline constexpr SpriteId BattleSpellBook = 89;
inline constexpr SpriteId CombatLog = 90;

// Toolbar buttons of the full screens and the dialogs.
inline constexpr SpriteId Exit = 72;
inline constexpr SpriteId Maximum = 73;
inline constexpr SpriteId SplitToggle = 74;
inline constexpr SpriteId ZoomOut = 76;
inline constexpr SpriteId ZoomIn = 77;
inline constexpr SpriteId NextArrow = 78;
inline constexpr SpriteId PreviousArrow = 79;

// Scroll-bar arrows: the list bars' up, down, left, right; the arrow bars' right and left.
inline constexpr SpriteId ScrollUp = 80;
inline constexpr SpriteId ScrollDown = 81;
inline constexpr SpriteId ScrollLeft = 82;
inline constexpr SpriteId ScrollRight = 83;
inline constexpr SpriteId ArrowBarRight = 84;
inline constexpr SpriteId ArrowBarLeft = 85;

// Page selectors: the hero screen's skills and equipment; the castle screen's pages.
inline constexpr SpriteId SkillsPage = 86;
inline constexpr SpriteId EquipmentPage = 87;
inline constexpr SpriteId RecruitPage = 88;
inline constexpr SpriteId BuildPage = 91;
inline constexpr SpriteId MageGuildPage = 92;
inline constexpr SpriteId MarketplacePage = 94;
inline constexpr SpriteId TavernPage = 95;

// Icons inside floating texts: spell points gained, experience gained.
inline constexpr SpriteId SpellPointsMark = 96;
inline constexpr SpriteId ExperienceMark = 97;

// Primary skills + skill (0-3): the inline icons and the large pictures.
inline constexpr SpriteId PrimarySkillSmall = 98;
inline constexpr SpriteId PrimarySkillLarge = 125;

// The combat log's marks: high morale, low morale, good luck, bad luck (the rest of the run is painted
// alike: 103 calm morale, 106 plain luck).
inline constexpr SpriteId LogHighMorale = 102;
inline constexpr SpriteId LogCalmMorale = 103;
inline constexpr SpriteId LogLowMorale = 104;
inline constexpr SpriteId LogGoodLuck = 105;
inline constexpr SpriteId LogPlainLuck = 106;
inline constexpr SpriteId LogBadLuck = 107;

// The info bar's battery mark; the battle's turn-strip icons.
inline constexpr SpriteId Battery = 112;
inline constexpr SpriteId CatapultTurn = 113;
inline constexpr SpriteId TurretTurn = 114;

// Morale and luck marks of the dialogs and panels.
inline constexpr SpriteId MoralePlus = 115;
inline constexpr SpriteId MoraleNeutral = 116;
inline constexpr SpriteId MoraleMinus = 117;
inline constexpr SpriteId LuckPlus = 118;
inline constexpr SpriteId LuckNeutral = 119;
inline constexpr SpriteId LuckMinus = 120;

// A hero's values: spell points, travel points, gold, experience.
inline constexpr SpriteId SpellPoints = 121;
inline constexpr SpriteId TravelPoints = 122;
inline constexpr SpriteId Gold = 123;
inline constexpr SpriteId Experience = 124;

// Building states on the build page: can build, built or forbidden today (red), not affordable.
inline constexpr SpriteId CanBuild = 129;
inline constexpr SpriteId CannotBuild = 130;
inline constexpr SpriteId NotAffordable = 131;

// The equipment page's paper doll and the two shapes that darken it; the castle button's built-today mark.
inline constexpr SpriteId Doll = 132;
inline constexpr SpriteId DollShade = 133;
inline constexpr SpriteId DollDeepShade = 134;
inline constexpr SpriteId BuiltToday = 135;

// What the hero and castle buttons show with nobody in them.
inline constexpr SpriteId NoHero = 137;
inline constexpr SpriteId NoCastle = 138;

// Spell schools + school (air, earth, fire, water): known and unknown marks; the spell book's tabs for
// every school and for the spells cast lately.
inline constexpr SpriteId SchoolMarkKnown = 139;
inline constexpr SpriteId SchoolMarkUnknown = 143;
inline constexpr SpriteId AllSchoolsTab = 147;
inline constexpr SpriteId RecentSpellsTab = 148;

// The scenario settings: difficulty + level (0 easy to 4 impossible), computer and human players.
inline constexpr SpriteId Difficulty = 149;
inline constexpr SpriteId ComputerPlayer = 154;
inline constexpr SpriteId HumanPlayer = 155;

// Flags + player colour: on the map facing right and left, in the interface, the turn notices' banners.
inline constexpr SpriteId MapFlag = 156;
inline constexpr SpriteId MapFlagLeft = 162;
inline constexpr SpriteId Flag = 168;
inline constexpr SpriteId PlayerBanner = 174;

// Castle icons + race (0-6) + 7 x size (1-3); the large ones are also the races' icons, race 6 the random
// race.
inline constexpr SpriteId CastleIcon = 753;
inline constexpr int32_t LargestCastle = 3;

// Secondary skills + skill; spells + spell, their frame and the empty spell cell; the ultimate artifact;
// creature abilities + ability bit.
inline constexpr SpriteId SkillIcon = 738;
inline constexpr SpriteId SpellIcon = 784;
inline constexpr SpriteId SpellFrame = 830;
inline constexpr SpriteId NoSpell = 831;
inline constexpr SpriteId UltimateArtifact = 833;
inline constexpr SpriteId AbilityIcon = 839;

// Creature pictures + creature: small (facing right) and large (facing left).
inline constexpr SpriteId CreaturePortrait = 861;
inline constexpr SpriteId CreatureLarge = 1086;

// The info bar's small creature icons + creature.
inline constexpr SpriteId CreatureIcon = 1311;

// Resources + resource kind: the info bar's icons (also the heaps on the map), the inline icons of the
// text mark-up and the larger pictures.
inline constexpr SpriteId ResourceIcon = 1356;
inline constexpr SpriteId ResourceInline = 1363;
inline constexpr SpriteId ResourcePicture = 1370;

// How many pictures each run holds.
inline constexpr int32_t PlayerColours = 6;
inline constexpr int32_t LitCorners = 4;
inline constexpr int32_t PrimarySkills = 4;
inline constexpr int32_t SpellSchools = 4;
inline constexpr int32_t DifficultyLevels = 5;
inline constexpr int32_t SecondarySkills = 22;
inline constexpr int32_t Spells = 46;
inline constexpr int32_t Abilities = 21;
inline constexpr int32_t Resources = 7;

constexpr SpriteId CastleIconOf(int32_t race, int32_t size)
{
    return CastleIcon + static_cast<SpriteId>(race + 7 * size);
}
constexpr SpriteId RaceIcon(int32_t race)
{
    return CastleIconOf(race, LargestCastle);
}

}  // namespace UiSprite
