#pragma once
// The ids in the UI text table (UiTextTable.h) that the game names: every text the model, the computer
// players or the battles look up, and every text more than one screen or dialog shows. A text only one
// screen or dialog shows is named beside its use. "+ x" marks the first of a run indexed by x.

#include <cstdint>

namespace UiTextId {

// Buttons and captions.
inline constexpr int32_t Ok = 3;
inline constexpr int32_t Cancel = 4;
inline constexpr int32_t Yes = 5;
inline constexpr int32_t No = 6;
inline constexpr int32_t Info = 12;
inline constexpr int32_t Cost = 20;  // "Cost:"
inline constexpr int32_t Surrender = 28;
inline constexpr int32_t Retreat = 29;
inline constexpr int32_t SelectDestination = 47;  // "Select a Destination"
inline constexpr int32_t Available = 49;
inline constexpr int32_t Mana = 53;
inline constexpr int32_t Level = 54;
inline constexpr int32_t TravelPoints = 56;

// Names.
inline constexpr int32_t DifficultyLevel = 291;  // "Difficulty Level"
inline constexpr int32_t DifficultyNames = 292;  // + difficulty
inline constexpr int32_t Player = 328;  // "player"
inline constexpr int32_t ColourNames = 330;  // + player colour
inline constexpr int32_t Month = 349;
inline constexpr int32_t Week = 350;
inline constexpr int32_t Day = 351;
inline constexpr int32_t PrimarySkillNames = 366;  // + primary skill
inline constexpr int32_t Morale = 375;
inline constexpr int32_t Luck = 376;
inline constexpr int32_t SkillNames = 377;  // + secondary skill
inline constexpr int32_t SkillLevelNames = 465;  // + skill level
inline constexpr int32_t CastleTypeNames = 730;  // + race
inline constexpr int32_t HeroClassNames = 675;  // + hero class
// A creature's three names, + 3 x creature: the singular, the title form and the group form.
inline constexpr int32_t CreatureNames = 1056;
inline constexpr int32_t CreatureTitleNames = 1057;
inline constexpr int32_t CreatureGroupNames = 1058;
inline constexpr int32_t SpellNames = 1313;  // + spell

// Explanations: of experience, spell points and travel points; of the primary skills + skill; of the
// secondary skills + 3 x skill + level; of the spells + 4 x spell + school level.
inline constexpr int32_t ExperienceHelp = 190;
inline constexpr int32_t SpellPointsHelp = 191;
inline constexpr int32_t TravelPointsHelp = 192;
inline constexpr int32_t PrimarySkillHelp = 193;
inline constexpr int32_t SkillDescriptions = 399;
inline constexpr int32_t SpellDescriptions = 1359;

// The adventure map.
inline constexpr int32_t GuardsWishToJoin = 151;  // "A group of %s ... wish to join you. Do you accept?"
inline constexpr int32_t GuardsScatter = 152;  // "The %s, awed by the power of your forces, begin to scatter. ..."
inline constexpr int32_t TooTiredToCast = 178;  // "Your hero is too tired to cast this spell today. ..."
inline constexpr int32_t EventAttack = 184;  // "You should have known better - you have been attacked!"
inline constexpr int32_t DigNeedsAWholeDay = 185;  // "Digging for artifacts requires an entire day, ..."
inline constexpr int32_t DigOnClearGround = 186;  // "Try searching on clear ground."
inline constexpr int32_t DigFoundUltimate = 187;  // "Congratulations! After spending many hours digging here, ..."
inline constexpr int32_t DigFoundNothing = 188;  // "Nothing here. Where could it be?"
// The map items' names, which the guards' question and the computer players' log show.
inline constexpr int32_t ResourcePileNames = 476;  // + resource: "Heap of Gold" ... "Heap of Sulfur"
inline constexpr int32_t ManaCrystal = 483;
inline constexpr int32_t Campfire = 484;
inline constexpr int32_t TreasureChest = 485;
inline constexpr int32_t Lamp = 486;
inline constexpr int32_t SpellScroll = 487;  // "Spell Scroll"
inline constexpr int32_t Artifact = 488;
inline constexpr int32_t BorderGuard = 489;  // "Guard"
inline constexpr int32_t BorderGuardLetsPass = 490;  // "... \"That key opens this border,\" ... Do you wish to pass?"
inline constexpr int32_t BorderGuardBars = 491;  // "... \"No one passes this border without the proper key,\" ..."
inline constexpr int32_t SpellScrollFound = 493;  // "You find a spell scroll inscribed with the %s spell."
inline constexpr int32_t TooUnwiseToLearn = 641;  // "Unfortunately, you do not have the wisdom to understand ..."
inline constexpr int32_t WitchTaughtAll = 643;  // "... \"I have already taught you all that I know. ...\""
inline constexpr int32_t WitchFindsYouTooWise = 644;  // "... \"You are far too wise already to learn anything ...\""
inline constexpr int32_t DwellingAskRecruit = 645;  // "Would you like to recruit %s?"
inline constexpr int32_t DwellingJoined = 646;  // "%d %s join your army."
inline constexpr int32_t DwellingEmpty = 647;  // "There are no %s here to recruit."
inline constexpr int32_t TreasuryDeserted = 648;  // "You have found what was once a %s, but it has been deserted ..."
inline constexpr int32_t TreasuryFound = 649;  // "Having defeated the guards, you discover:"
inline constexpr int32_t TravelGateBroken = 653;  // "This structure is obviously a travel gate, but it no longer ..."

// The battle log.
inline constexpr int32_t LogRound = 246;  // "Round %d"
inline constexpr int32_t LogDamage = 251;  // "The %s do %d damage."
inline constexpr int32_t LogPerish = 252;  // "%d %s perish."
inline constexpr int32_t LogWait = 253;  // "The %s pause and wait for a better time to act."
inline constexpr int32_t LogDefend = 254;  // "The %s take a defensive stance and gain +%d defense skill."
inline constexpr int32_t LogTurretDamage = 255;  // "The turret does %d damage."
inline constexpr int32_t LogMoatDamage = 256;  // "The moat does %d damage."
inline constexpr int32_t LogHalfDestroyed = 257;  // "%s destroy half the enemy troops!"

}  // namespace UiTextId
