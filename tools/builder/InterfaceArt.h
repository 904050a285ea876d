#pragma once
// The painters of the interface pictures, one for each run of UiSprite.h: painter(n) paints picture n
// of its run (a colour index, a player, a skill, a spell...). PaintInterfaceSprites holds the table that
// keys each painter to its UiSprite name.

#include "tools/builder/SpriteArt.h"

#include <cstdint>

// Tiles, frames, button faces, the paper doll, flags and the spell cells (SpriteArtInterfaceFrames.cpp).
SpriteImage PaintBackgroundTile(int32_t n);  // the dialog inside, the lit inside, the selection
SpriteImage PaintBannerTile(int32_t player);
SpriteImage PaintCheckMark(int32_t);
SpriteImage PaintFrameTopBottom(int32_t colourRun);  // colourRun 0 is the neutral colour (-1)
SpriteImage PaintFrameSide(int32_t colourRun);
SpriteImage PaintFrameCorner(int32_t colourRun);
SpriteImage PaintLitCorner(int32_t corner);  // top left, top right, bottom left, bottom right
SpriteImage PaintButtonFace(int32_t n);  // disabled, pressed, normal
SpriteImage PaintRewardFrame(int32_t);
SpriteImage PaintDoll(int32_t);
SpriteImage PaintDollShade(int32_t);
SpriteImage PaintDollDeepShade(int32_t);
SpriteImage PaintMapFlag(int32_t player);
SpriteImage PaintMapFlagLeft(int32_t player);
SpriteImage PaintFlag(int32_t player);
SpriteImage PaintPlayerBanner(int32_t player);
SpriteImage PaintSpellFrame(int32_t);
SpriteImage PaintNoSpell(int32_t);
SpriteImage PaintUltimateArtifact(int32_t);

// Button faces' pictures (SpriteArtInterfaceButtons.cpp).
SpriteImage PaintMenuButton(int32_t);
SpriteImage PaintMenuRow(int32_t n);  // the system menu, the puzzle map, the kingdom overview
SpriteImage PaintOpenHeroScreen(int32_t);
SpriteImage PaintOpenCastleScreen(int32_t);
SpriteImage PaintContinuePath(int32_t);
SpriteImage PaintHeroSpellBook(int32_t);
SpriteImage PaintDig(int32_t);
SpriteImage PaintNextHero(int32_t);
SpriteImage PaintNextCastle(int32_t);
SpriteImage PaintShowOnMap(int32_t);
SpriteImage PaintWorldOverview(int32_t);
SpriteImage PaintDismissHero(int32_t);
SpriteImage PaintSortBySize(int32_t);
SpriteImage PaintSortByPlayers(int32_t);
SpriteImage PaintTapMode(int32_t n);  // move and strike, shoot, look
SpriteImage PaintDefend(int32_t);
SpriteImage PaintAutoCombat(int32_t);
SpriteImage PaintEndTurn(int32_t);
SpriteImage PaintExit(int32_t);
SpriteImage PaintMaximum(int32_t);
SpriteImage PaintSplitToggle(int32_t);
SpriteImage PaintZoom(int32_t n);  // out, in
SpriteImage PaintPageArrow(int32_t n);  // next, previous
SpriteImage PaintScrollArrow(int32_t n);  // up, down, left, right
SpriteImage PaintArrowBarArrow(int32_t n);  // right, left
SpriteImage PaintHeroPage(int32_t n);  // skills, equipment
SpriteImage PaintRecruitPage(int32_t);
SpriteImage PaintBattleSpellBook(int32_t);
SpriteImage PaintCombatLog(int32_t);
SpriteImage PaintBuildPage(int32_t);
SpriteImage PaintMageGuildPage(int32_t);
SpriteImage PaintMarketplacePage(int32_t);
SpriteImage PaintTavernPage(int32_t);
SpriteImage PaintBattery(int32_t);
SpriteImage PaintCatapultTurn(int32_t);
SpriteImage PaintTurretTurn(int32_t);
SpriteImage PaintNoHero(int32_t);
SpriteImage PaintNoCastle(int32_t);
SpriteImage PaintDifficulty(int32_t level);
SpriteImage PaintPlayerKind(int32_t n);  // computer, human

// Marks and values (SpriteArtInterfaceMarks.cpp).
SpriteImage PaintSpellPointsMark(int32_t);
SpriteImage PaintExperienceMark(int32_t);
SpriteImage PaintPrimarySkillSmall(int32_t skill);
SpriteImage PaintPrimarySkillLarge(int32_t skill);
SpriteImage PaintLogMark(int32_t n);  // high, calm, low morale; good, plain, bad luck
SpriteImage PaintMoraleLuck(int32_t n);  // the same run small
SpriteImage PaintHeroValue(int32_t n);  // spell points, travel points, gold, experience
SpriteImage PaintBuildState(int32_t n);  // can build, cannot build, not affordable
SpriteImage PaintBuiltToday(int32_t);
SpriteImage PaintSchoolMarkKnown(int32_t school);
SpriteImage PaintSchoolMarkUnknown(int32_t school);
SpriteImage PaintAllSchoolsTab(int32_t);
SpriteImage PaintRecentSpellsTab(int32_t);
SpriteImage PaintSkillIcon(int32_t skill);
SpriteImage PaintSpellIcon(int32_t spell);
SpriteImage PaintAbilityIcon(int32_t bit);
SpriteImage PaintResourceIcon(int32_t resource);
SpriteImage PaintResourceInline(int32_t resource);
SpriteImage PaintResourcePicture(int32_t resource);

// The spell schools' colours (air, earth, fire, water), shared by the marks and the spell pictures.
uint16_t SchoolColour(int32_t school);
