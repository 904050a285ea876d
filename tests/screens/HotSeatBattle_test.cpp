// Battles on the hot-seat Three Crowns, where red's hero attacks blue's beside it and the battle ends
// otherwise than by a side wiped out, each with dialogs of its own after the battle screen has been
// left and while the retired view still waits to be freed under the call that ended the battle:
// - both kingdoms at this device, blue surrenders from its hero button (ended under the tap) and red
//   levels up over the map;
// - red retreats from its own hero button to its castle;
// - blue played by the computer retreats in its turn (ended inside the battle's tick) and red levels up;
// - red's hero is beaten (ended inside the tick) and leaves the map, and the turn passes on;
// - with quick combat, the battle fought inside the step that meets blue's hero, won (red levels up
//   after the result) and lost (red's hero leaves the map from inside its own walk).
// Each time the game comes back to red's map with the ending applied and no battle left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/combat/rules/Battle.h"
#include "game/combat/rules/BattleUnit.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/BattleViewGeometry.h"
#include "game/combat/view/CombatResultDialog.h"
#include "game/dialogs/armies/CastleSelectDialog.h"
#include "game/dialogs/armies/SurrenderDialog.h"
#include "game/dialogs/info/HeroInfoDialog.h"
#include "game/dialogs/visits/LevelUpDialog.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "tests/screens/SampleGameKit.h"
#include "tests/support/TestCreatures.h"

namespace {

int32_t PrimarySum(const Hero& hero)
{
    const StatTable& base = hero.BaseStats();
    return base[0] + base[1] + base[2] + base[3];
}

// The adventure map's end-turn button.
constexpr Point EndTurnAt{308, 230};

// What a retreating hero keeps: the first creature of its class's six.
CreatureId FirstOfClass(const Hero& hero)
{
    return static_cast<CreatureId>(hero.GetType() * 6);
}

class HotSeatBattle : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallDialogs();
        InstallBattles();
        ASSERT_NE(StartOnTheHumansMap(u"threecrowns.zvm", blueIsComputer), nullptr);
        World& world = TheGame.GetWorld();
        red = world.ActiveHuman();
        blue = world.FindPlayer(1);
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        ASSERT_EQ(red->Colour(), 0);
        ASSERT_EQ(blue->Kind() == Player::KindHuman, !blueIsComputer);
        ASSERT_EQ(red->CastleCount(), 1);
        ASSERT_EQ(blue->HeroCount(), 1);
        ASSERT_EQ(blue->CastleCount(), 1);
        attacker = red->CurrentHero();
        defender = blue->HeroAt(0);
        ASSERT_NE(attacker, nullptr);
        ASSERT_NE(defender, nullptr);
        start = attacker->Position();
        beside = {start.x + 1, start.y};
    }
    BattleView* Battle() const { return dynamic_cast<BattleView*>(TheGame.ViewAt(GameViewIndex::Battle)); }
    void TapOn(const View& control)
    {
        const Rect r = control.AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    void TapCell(Point cell)
    {
        const Point p = BattleCellPoint(cell);
        h.Tap(p.x + BattleCellCentre.x, p.y + BattleCellCentre.y);
    }
    // The side whose stack acts now, when it waits for a tap.
    const CombatParticipant* SideToTap() const
    {
        BattleView* view = Battle();
        if (view == nullptr || !view->InputEnabled())
            return nullptr;
        const BattleUnit* acting = view->GetBattle()->ActingStack();
        return acting != nullptr ? &acting->Participant() : nullptr;
    }
    // Red's experience one short of its next level.
    void RedJustShortOfALevel()
    {
        level = attacker->Level();
        attacker->AddExperience(ExperienceForLevel(level + 1) - attacker->Experience() - 1);
        ASSERT_EQ(attacker->Level(), level);
        primaries = PrimarySum(*attacker);
    }
    // Blue's hero moved beside red's, away from its castle, the two armies set, and red walks into it:
    // the battle screen waits for a tap.
    void IntoBattle(CreatureStack redStack, CreatureStack blueStack)
    {
        World& world = TheGame.GetWorld();
        ASSERT_TRUE(world.MoveHero(defender->Position(), beside));
        ASSERT_EQ(defender->Position(), beside);
        attacker->GetArmy().Clear();
        attacker->GetArmy()[0] = redStack;
        defender->GetArmy().Clear();
        defender->GetArmy()[0] = blueStack;
        attacker->SetTravelPoints(200);
        redGold = red->GetResource(Gold);
        blueGold = blue->GetResource(Gold);
        ASSERT_EQ(red->CastleAt(0)->VisitingHero(), nullptr);
        ASSERT_EQ(blue->CastleAt(0)->VisitingHero(), nullptr);
        experiencePercent = attacker->GetStat(StatExperiencePercent);
        ASSERT_NO_FATAL_FAILURE(WalkTo(*attacker, beside));
        ASSERT_TRUE(h.StepUntil([&] { return SideToTap() != nullptr || stalled; }));
        ASSERT_FALSE(stalled);
        view = Battle();
        ASSERT_NE(view, nullptr);
        redSide = view->GetBattle()->Attacker();
        blueSide = view->GetBattle()->Defender();
        ASSERT_EQ(redSide->GetHero(), attacker);
        ASSERT_EQ(blueSide->GetHero(), defender);
        watch = std::make_unique<ViewWatch>(view);
    }
    // Red's level-up, expected over the map with the battle view retired but not yet freed: the second
    // skill offered is taken.
    void ThenRedLevelsUp()
    {
        ThenOn<LevelUpDialog>([&](LevelUpDialog& dialog) {
            levelUpOverBattle = TheGame.ViewAt(GameViewIndex::Battle) != nullptr;
            viewAliveUnderLevelUp = watch->IsAlive();
            levelDuringDialog = attacker->Level();
            ASSERT_NE(dialog.SecondOffer(), -1) << "a first level-up offers two skills";
            offered = dialog.SecondOffer();
            offeredLevel = attacker->Skills().LevelOf(offered);
            PostTapOnChild(LevelUpDialog::SecondChoiceId);
        });
    }
    // The result dialog, read and closed with Ok.
    void ThenTheResult()
    {
        ThenOn<CombatResultDialog>([&](CombatResultDialog& result) {
            title = result.Title().ToUtf8();
            message = result.Message().ToUtf8();
            resultOverBattle = TheGame.CurrentView() == GameViewIndex::Battle;
            blueDamage = blueSide->DamageTotal();
            PostTapOnChild(DialogOk);
        });
    }
    void ExpectRedLevelledUp(int32_t earned)
    {
        EXPECT_FALSE(levelUpOverBattle);
        EXPECT_TRUE(viewAliveUnderLevelUp) << "freed under the call that ended the battle";
        EXPECT_EQ(levelDuringDialog, level + 1);
        EXPECT_EQ(attacker->Level(), level + 1);
        EXPECT_EQ(PrimarySum(*attacker), primaries + 1);
        ASSERT_NE(offered, -1);
        EXPECT_EQ(attacker->Skills().LevelOf(offered), offeredLevel + 1);
        EXPECT_EQ(attacker->Experience(), ExperienceForLevel(level + 1) - 1 + earned);
    }
    // Red plays on after the battle: its map, its turn, its hero walking a step.
    void ExpectRedPlaysOn(MapPoint next)
    {
        ASSERT_NO_FATAL_FAILURE(ExpectNoBattleLeft());
        ASSERT_TRUE(HumansMap());
        EXPECT_EQ(TheGame.GetWorld().ActiveHuman(), red);
        attacker->SetTravelPoints(200);
        ASSERT_NO_FATAL_FAILURE(WalkAllTheWay(*attacker, next));
        EXPECT_EQ(attacker->Position(), next);
    }
    // No battle is left behind once the call that ended it has returned.
    void ExpectNoBattleLeft()
    {
        h.Step(2);
        if (watch != nullptr) {
            EXPECT_FALSE(watch->IsAlive());
        }
        EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Battle), nullptr);
        EXPECT_EQ(TheGame.BattleDriver(), nullptr);
        EXPECT_EQ(h.Dispatcher().MainView(), Screen());
        EXPECT_EQ(h.Dispatcher().CapturedView(), nullptr);
    }

    // Blue's is the one slot after red's that a computer may play: computers after the first give it one.
    bool blueIsComputer = false;
    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* attacker = nullptr;
    Hero* defender = nullptr;
    MapPoint start{}, beside{};
    int32_t redGold = 0, blueGold = 0, experiencePercent = 0;
    BattleView* view = nullptr;
    const CombatParticipant* redSide = nullptr;
    const CombatParticipant* blueSide = nullptr;
    std::unique_ptr<ViewWatch> watch;
    // What the dialogs saw.
    std::string title, message;
    bool resultOverBattle = false;
    int32_t blueDamage = -1;
    int32_t level = 0, primaries = 0;
    bool levelUpOverBattle = true;
    bool viewAliveUnderLevelUp = false;
    int32_t levelDuringDialog = 0;
    int32_t offered = -1, offeredLevel = -2;
};

class HotSeatBattleWithComputerBlue : public HotSeatBattle {
protected:
    HotSeatBattleWithComputerBlue() { blueIsComputer = true; }
};

TEST_F(HotSeatBattle, ASurrenderWhoseWinnerLevelsUpReturnsToTheMapWithTheLevelThePriceAndNoBattleLeft)
{
    World& world = TheGame.GetWorld();
    // One hit point of damage short of the next level: the damage dealt is all a surrender gives.
    ASSERT_NO_FATAL_FAILURE(RedJustShortOfALevel());
    ASSERT_NO_FATAL_FAILURE(IntoBattle({Archer, 10}, {Peasant, 40}));
    Castle* refuge = blue->CastleAt(0);
    ASSERT_EQ(SideToTap(), redSide);
    // Red shoots until blue's peasants are to be tapped.
    int32_t shots = 0;
    while (SideToTap() == redSide && shots < 5) {
        const BattleUnit* archers = view->GetBattle()->ActingStack();
        ASSERT_EQ(view->TapMode(), TapShoot);
        ASSERT_FALSE(archers->ShotTargets().empty());
        TapCell(archers->ShotTargets().front().cell);
        ++shots;
        ASSERT_TRUE(h.StepUntil([&] { return SideToTap() != nullptr || stalled; }));
        ASSERT_FALSE(stalled);
    }
    ASSERT_GE(shots, 1);
    ASSERT_EQ(SideToTap(), blueSide) << "blue's peasants are played by a tap at this device";
    const int32_t damage = redSide->DamageTotal();
    ASSERT_GT(damage, 0);
    const int32_t peasantsLeft = defender->GetArmy()[0].count - view->GetBattle()->DefenderArmy().Losses();
    ASSERT_GT(peasantsLeft, 0);

    // Blue's hero button: "Surrender", the offer accepted, its castle chosen. Then the result over the
    // battle screen, and red's level-up once the screen has been left.
    int32_t price = -1;
    ThenTap<HeroInfoDialog>(HeroInfoDialog::SurrenderId);
    ThenOn<SurrenderDialog>([&](SurrenderDialog& offer) {
        price = offer.Price();
        PostTapOnChild(DialogOk);
    });
    ThenOn<CastleSelectDialog>([&](CastleSelectDialog& select) {
        EXPECT_EQ(select.List()->CastleAt(0), refuge);
        PostTapOnChild(DialogOk);
    });
    ThenTheResult();
    ThenRedLevelsUp();
    TapOn(*view->Toolbar()->FindChild(BattleDefenderHero));
    EXPECT_TRUE(Answered()) << answers.size() << " dialogs did not come";
    ASSERT_FALSE(stalled);

    // The battle ended by the surrender: its result shown over the battle screen, the level-up after it.
    EXPECT_TRUE(resultOverBattle);
    EXPECT_EQ(title, "The Enemy has Surrendered!");
    // A surrender earns the damage dealt and nothing for the beaten hero's level.
    const int32_t earned = damage + damage * experiencePercent / 100;
    EXPECT_EQ(message,
              "For valor in combat, " + attacker->GetName().ToUtf8() + " receives " + std::to_string(earned) +
                  " experience.");
    // Red has its new level, one primary skill more and the skill it tapped.
    ExpectRedLevelledUp(earned);

    // Blue paid exactly the price to red and its hero stands at its castle with the surviving peasants.
    EXPECT_GT(price, 0);
    EXPECT_EQ(blue->GetResource(Gold), blueGold - price);
    EXPECT_EQ(red->GetResource(Gold), redGold + price);
    EXPECT_EQ(blue->HeroCount(), 1);
    EXPECT_EQ(blue->HeroAt(0), defender);
    EXPECT_FALSE(defender->IsOffMap());
    EXPECT_EQ(defender->Position(), refuge->Position());
    EXPECT_TRUE(defender->GetPath().IsEmpty());
    EXPECT_EQ(defender->GetArmy()[0].type, Peasant);
    EXPECT_EQ(defender->GetArmy()[0].count, peasantsLeft);
    EXPECT_EQ(world.ObjectAt(beside.x, beside.y), nullptr) << "blue's hero left the field";

    // And the game goes on, red's hero walking on into the cell blue left.
    ExpectRedPlaysOn(beside);
    EXPECT_GT(attacker->GetArmy()[0].count, 0);
    EXPECT_FALSE(h.DumpPng("HotSeatBattle-after").empty());
}

TEST_F(HotSeatBattle, ARetreatTakesTheHeroToItsCastleWithOneCreatureAndBlueKeepsTheField)
{
    ASSERT_NO_FATAL_FAILURE(IntoBattle({Archer, 10}, {Peasant, 40}));
    ASSERT_EQ(SideToTap(), redSide);
    Castle* home = red->CastleAt(0);
    const int32_t blueExperience = defender->Experience();
    const int32_t blueLevel = defender->Level();
    const int32_t bluePercent = defender->GetStat(StatExperiencePercent);

    // Red's own hero button: "Retreat" ("Surrender" offered too, against a hero), its castle chosen.
    bool surrenderOffered = false;
    ThenOn<HeroInfoDialog>([&](HeroInfoDialog& info) {
        surrenderOffered = info.FindChild(HeroInfoDialog::SurrenderId)->IsSelfEnabled();
        PostTapOnChild(HeroInfoDialog::RetreatId);
    });
    ThenOn<CastleSelectDialog>([&](CastleSelectDialog& select) {
        EXPECT_EQ(select.List()->CastleAt(0), home);
        PostTapOnChild(DialogOk);
    });
    ThenTheResult();
    TapOn(*view->Toolbar()->FindChild(BattleAttackerHero));
    EXPECT_TRUE(Answered()) << answers.size() << " dialogs did not come";
    ASSERT_FALSE(stalled);
    EXPECT_TRUE(surrenderOffered);

    // Red lost by fleeing; blue, not at the device, takes its experience without a dialog: a retreat
    // gives 250 for each of the fleeing hero's levels (blue dealt no damage).
    EXPECT_TRUE(resultOverBattle);
    EXPECT_EQ(title, "");
    EXPECT_EQ(message, "The cowardly " + attacker->GetName().ToUtf8() + " flees from battle.");
    EXPECT_EQ(defender->Experience(), blueExperience + 250 * attacker->Level() * (100 + bluePercent) / 100);
    EXPECT_EQ(defender->Level(), blueLevel);

    // Red's hero stands at its castle with one creature of its class's first kind; no gold moved.
    EXPECT_FALSE(attacker->IsOffMap());
    EXPECT_EQ(red->HeroCount(), 1);
    EXPECT_EQ(attacker->Position(), home->Position());
    EXPECT_TRUE(attacker->GetPath().IsEmpty());
    EXPECT_EQ(attacker->GetArmy().StackCount(), 1);
    EXPECT_EQ(attacker->GetArmy().CountOf(FirstOfClass(*attacker)), 1);
    EXPECT_EQ(red->GetResource(Gold), redGold);
    EXPECT_EQ(blue->GetResource(Gold), blueGold);
    // Blue keeps the field with its peasants.
    EXPECT_EQ(defender->Position(), beside);
    EXPECT_EQ(defender->GetArmy()[0].count, 40);

    ExpectRedPlaysOn(start);
}

TEST_F(HotSeatBattleWithComputerBlue, AComputerHeroRetreatingInItsTurnEndsTheBattleInTheTickAndRedLevelsUpOverTheMap)
{
    World& world = TheGame.GetWorld();
    ASSERT_NO_FATAL_FAILURE(RedJustShortOfALevel());
    // One peasant against twenty pikemen: blue's hero leaves at its first turn.
    ASSERT_NO_FATAL_FAILURE(IntoBattle({Pikeman, 20}, {Peasant, 1}));
    Castle* refuge = blue->CastleAt(0);
    const int32_t blueLevel = defender->Level();

    // Red's pikemen step forward: blue's turn comes in the tick that finishes the move.
    ASSERT_EQ(SideToTap(), redSide);
    const BattleUnit* pikemen = view->GetBattle()->ActingStack();
    const Point step{pikemen->Cell().x + 1, pikemen->Cell().y};
    ASSERT_TRUE(pikemen->CanReach(step.x, step.y));
    ThenTheResult();
    ThenRedLevelsUp();
    TapCell(step);
    EXPECT_EQ(Battle(), view) << "the move plays in the frames after the tap";
    ASSERT_TRUE(h.StepUntil([&] { return (Answered() && HumansMap()) || stalled; }));
    ASSERT_FALSE(stalled);

    EXPECT_TRUE(resultOverBattle);
    EXPECT_EQ(title, "The Enemy has Fled!");
    // A retreat gives the damage dealt (none) and 250 for each of the fleeing hero's levels.
    const int32_t earned = 250 * blueLevel * (100 + experiencePercent) / 100;
    EXPECT_EQ(message,
              "For valor in combat, " + attacker->GetName().ToUtf8() + " receives " + std::to_string(earned) +
                  " experience.");
    ExpectRedLevelledUp(earned);

    // Blue's hero is at its castle with one creature; red's pikemen are all there.
    EXPECT_EQ(blue->HeroCount(), 1);
    EXPECT_EQ(defender->Position(), refuge->Position());
    EXPECT_EQ(defender->GetArmy().StackCount(), 1);
    EXPECT_EQ(defender->GetArmy().CountOf(FirstOfClass(*defender)), 1);
    EXPECT_EQ(attacker->GetArmy()[0].count, 20);
    EXPECT_EQ(world.ObjectAt(beside.x, beside.y), nullptr);

    ExpectRedPlaysOn(beside);
}

TEST_F(HotSeatBattle, ALostBattleTakesTheBeatenHeroOffTheMapAndItsKingdomPlaysOn)
{
    World& world = TheGame.GetWorld();
    // Red's lone peasant against blue's archers, who shoot first: blue's player taps the shot.
    ASSERT_EQ(attacker->Artifacts().Count(), 0) << "nothing to capture: no dialog for blue";
    ASSERT_NO_FATAL_FAILURE(IntoBattle({Peasant, 1}, {Archer, 20}));
    ASSERT_EQ(SideToTap(), blueSide);
    const int32_t blueExperience = defender->Experience();
    const int32_t bluePercent = defender->GetStat(StatExperiencePercent);
    const int32_t redLevel = attacker->Level();
    const BattleUnit* archers = view->GetBattle()->ActingStack();
    ASSERT_EQ(view->TapMode(), TapShoot);
    ASSERT_EQ(archers->ShotTargets().size(), 1u);
    ThenTheResult();
    TapCell(archers->ShotTargets().front().cell);
    // The shot plays, then the tick that finds red wiped out ends the battle.
    ASSERT_TRUE(h.StepUntil([&] { return (Answered() && HumansMap()) || stalled; }));
    ASSERT_FALSE(stalled);

    EXPECT_TRUE(resultOverBattle);
    EXPECT_EQ(title, "");
    EXPECT_EQ(message,
              "Your forces suffer a bitter defeat, and " + attacker->GetName().ToUtf8() + " abandons your cause.");
    // Blue, not at the device, takes the damage it dealt and 500 for each of red's levels, no dialog.
    ASSERT_GT(blueDamage, 0);
    EXPECT_EQ(defender->Experience(), blueExperience + (blueDamage + 500 * redLevel) * (100 + bluePercent) / 100);
    EXPECT_EQ(defender->Position(), beside);
    EXPECT_EQ(defender->GetArmy()[0].count, 20);

    // Red's hero is gone from the map and from red's heroes; red keeps its castle and its turn.
    EXPECT_EQ(red->HeroCount(), 0);
    EXPECT_EQ(world.ObjectAt(start.x, start.y), nullptr);
    EXPECT_EQ(red->CastleCount(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectNoBattleLeft());
    EXPECT_EQ(world.ActiveHuman(), red);
    EXPECT_EQ(red->CurrentHero(), nullptr);
    // The turn passes on: blue is called to the device and its map is shown.
    h.Tap(EndTurnAt.x, EndTurnAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return (HumansMap() && world.ActiveHuman() == blue) || stalled; }));
    ASSERT_FALSE(stalled);
    EXPECT_EQ(blue->CurrentHero(), defender);
}

// With quick combat on, the computer fights both sides inside the step that meets blue's hero: no battle
// screen, the result shown before the armies are written back, then the ending applied.
class HotSeatQuickCombat : public HotSeatBattle {
protected:
    HotSeatQuickCombat() : quickCombat(TheSettings.Get(SettingQuickCombat))
    {
        TheSettings.SetClamped(SettingQuickCombat, 1);
    }
    ~HotSeatQuickCombat() override { TheSettings.SetClamped(SettingQuickCombat, quickCombat); }
    // The armies set and the result dialog's answer queued, red is ready to walk into blue's hero.
    void ReadyToFight(CreatureStack redStack, CreatureStack blueStack)
    {
        World& world = TheGame.GetWorld();
        ASSERT_TRUE(world.MoveHero(defender->Position(), beside));
        attacker->GetArmy().Clear();
        attacker->GetArmy()[0] = redStack;
        defender->GetArmy().Clear();
        defender->GetArmy()[0] = blueStack;
        attacker->SetTravelPoints(200);
        everyFrame = [&](uint32_t) {
            battleScreenSeen = battleScreenSeen || TheGame.ViewAt(GameViewIndex::Battle) != nullptr;
        };
        ThenOn<CombatResultDialog>([&](CombatResultDialog& result) {
            title = result.Title().ToUtf8();
            message = result.Message().ToUtf8();
            redArmyAtResult = attacker->GetArmy()[0];
            PostTapOnChild(DialogOk);
        });
    }
    // Walks red into blue's hero and runs frames until the battle has been fought and its dialogs answered.
    void FightItOut()
    {
        World& world = TheGame.GetWorld();
        ASSERT_NO_FATAL_FAILURE(WalkTo(*attacker, beside));
        ASSERT_TRUE(h.StepUntil([&] { return (Answered() && HumansMap() && !attacker->IsMoving()) || stalled; }));
        ASSERT_FALSE(stalled);
        EXPECT_FALSE(battleScreenSeen);
        EXPECT_EQ(TheGame.BattleDriver(), nullptr);
        EXPECT_EQ(world.ObjectAt(beside.x, beside.y) == nullptr, blue->HeroCount() == 0);
    }

    int32_t quickCombat;
    bool battleScreenSeen = false;
    CreatureStack redArmyAtResult{};
};

TEST_F(HotSeatQuickCombat, TheWinnerLevelsUpAfterTheResultAndTheBeatenHeroLeavesTheMap)
{
    ASSERT_NO_FATAL_FAILURE(RedJustShortOfALevel());
    experiencePercent = attacker->GetStat(StatExperiencePercent);
    const int32_t blueLevel = defender->Level();
    ASSERT_NO_FATAL_FAILURE(ReadyToFight({Archer, 20}, {Peasant, 1}));
    bool levelUpAfterResult = false;
    ThenOn<LevelUpDialog>([&](LevelUpDialog& dialog) {
        levelUpAfterResult = !message.empty();
        levelDuringDialog = attacker->Level();
        ASSERT_NE(dialog.SecondOffer(), -1) << "a first level-up offers two skills";
        offered = dialog.SecondOffer();
        offeredLevel = attacker->Skills().LevelOf(offered);
        PostTapOnChild(LevelUpDialog::SecondChoiceId);
    });
    ASSERT_NO_FATAL_FAILURE(FightItOut());

    EXPECT_EQ(title, "A Glorious Victory!");
    // One peasant's hit points dealt, and 500 for each of the beaten hero's levels.
    const std::string prefix = "For valor in combat, " + attacker->GetName().ToUtf8() + " receives ";
    ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
    const int32_t earned = std::stoi(message.substr(prefix.size()));
    EXPECT_GT(earned, 500 * blueLevel * (100 + experiencePercent) / 100);
    EXPECT_TRUE(levelUpAfterResult);
    EXPECT_EQ(levelDuringDialog, level + 1);
    EXPECT_EQ(attacker->Level(), level + 1);
    EXPECT_EQ(attacker->Experience(), ExperienceForLevel(level + 1) - 1 + earned);
    ASSERT_NE(offered, -1);
    EXPECT_EQ(attacker->Skills().LevelOf(offered), offeredLevel + 1);
    // Blue's hero is gone; red's archers stand where they were.
    EXPECT_EQ(blue->HeroCount(), 0);
    EXPECT_EQ(attacker->Position(), start);
    EXPECT_EQ(attacker->GetArmy()[0].count, 20);
    EXPECT_EQ(redArmyAtResult.count, 20);
    ExpectRedPlaysOn(beside);
}

TEST_F(HotSeatQuickCombat, AHeroBeatenInsideItsOwnWalkLeavesTheMapAfterTheResultAndTheTurnPassesOn)
{
    World& world = TheGame.GetWorld();
    ASSERT_EQ(attacker->Artifacts().Count(), 0) << "nothing to capture: no dialog for blue";
    ASSERT_NO_FATAL_FAILURE(ReadyToFight({Peasant, 1}, {Archer, 20}));
    ASSERT_NO_FATAL_FAILURE(FightItOut());

    EXPECT_EQ(title, "");
    EXPECT_EQ(message,
              "Your forces suffer a bitter defeat, and " + attacker->GetName().ToUtf8() + " abandons your cause.");
    // The result came before the write-back: red's peasant was still in its army.
    EXPECT_EQ(redArmyAtResult.type, Peasant);
    EXPECT_EQ(redArmyAtResult.count, 1);
    EXPECT_EQ(red->HeroCount(), 0);
    EXPECT_EQ(world.ObjectAt(start.x, start.y), nullptr);
    EXPECT_EQ(defender->Position(), beside);
    EXPECT_EQ(defender->GetArmy()[0].count, 20);
    ASSERT_NO_FATAL_FAILURE(ExpectNoBattleLeft());
    EXPECT_EQ(world.ActiveHuman(), red);
    h.Tap(EndTurnAt.x, EndTurnAt.y);
    ASSERT_TRUE(h.StepUntil([&] { return (HumansMap() && world.ActiveHuman() == blue) || stalled; }));
    ASSERT_FALSE(stalled);
}

}  // namespace
