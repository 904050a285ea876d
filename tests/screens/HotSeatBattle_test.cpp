// A battle between two players at one device (the hot-seat Three Crowns): red's hero attacks blue's, both
// sides are fought by taps, and blue surrenders from its hero button. The end of that battle runs dialogs
// of its own after the battle screen has been left: the result, then red's level-up, which runs frames
// while the retired battle view still waits to be freed under the tap that ended the battle. The game
// must come back to red's map with the level and the skill taken, the surrender paid, blue's hero at its
// castle and the battle view gone.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "game/combat/Battle.h"
#include "game/combat/BattleToolbar.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/BattleView.h"
#include "game/combat/BattleViewGeometry.h"
#include "game/combat/CombatResultDialog.h"
#include "game/dialogs/CastleSelectDialog.h"
#include "game/dialogs/HeroInfoDialog.h"
#include "game/dialogs/LevelUpDialog.h"
#include "game/dialogs/SurrenderDialog.h"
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

class HotSeatBattle : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallDialogs();
        InstallBattles();
        ASSERT_NE(StartOnTheHumansMap(u"threecrowns.zvm"), nullptr);
        World& world = TheGame.GetWorld();
        red = world.ActiveHuman();
        blue = world.FindPlayer(1);
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        ASSERT_EQ(red->Colour(), 0);
        ASSERT_EQ(blue->Kind(), Player::KindHuman);
        ASSERT_EQ(blue->HeroCount(), 1);
        ASSERT_EQ(blue->CastleCount(), 1);
        attacker = red->CurrentHero();
        defender = blue->HeroAt(0);
        ASSERT_NE(attacker, nullptr);
        ASSERT_NE(defender, nullptr);
    }
    BattleView* Battle() const { return dynamic_cast<BattleView*>(TheGame.ViewAt(GameViewIndex::Battle)); }
    void TapOn(const View& control)
    {
        const Rect r = control.AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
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

    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* attacker = nullptr;
    Hero* defender = nullptr;
};

TEST_F(HotSeatBattle, ASurrenderWhoseWinnerLevelsUpReturnsToTheMapWithTheLevelThePriceAndNoBattleLeft)
{
    World& world = TheGame.GetWorld();
    // Blue's hero waits beside red's, away from its castle; red's archers outpace blue's peasants.
    const MapPoint beside{attacker->Position().x + 1, attacker->Position().y};
    ASSERT_TRUE(world.MoveHero(defender->Position(), beside));
    ASSERT_EQ(defender->Position(), beside);
    attacker->GetArmy().Clear();
    attacker->GetArmy()[0].Set(Archer, 10);
    defender->GetArmy().Clear();
    defender->GetArmy()[0].Set(Peasant, 40);
    attacker->SetTravelPoints(200);
    // One hit point of damage short of the next level: the damage dealt is all a surrender gives.
    const int32_t level = attacker->Level();
    attacker->AddExperience(ExperienceForLevel(level + 1) - attacker->Experience() - 1);
    ASSERT_EQ(attacker->Level(), level);
    const int32_t primaries = PrimarySum(*attacker);
    const int32_t redGold = red->GetResource(Gold);
    const int32_t blueGold = blue->GetResource(Gold);
    Castle* refuge = blue->CastleAt(0);
    ASSERT_EQ(refuge->VisitingHero(), nullptr);

    // Red walks into blue's hero: the battle screen, red's archers first.
    ASSERT_NO_FATAL_FAILURE(WalkTo(*attacker, beside));
    ASSERT_TRUE(h.StepUntil([&] { return SideToTap() != nullptr || stalled; }));
    ASSERT_FALSE(stalled);
    BattleView* view = Battle();
    ASSERT_NE(view, nullptr);
    const CombatParticipant* redSide = view->GetBattle()->Attacker();
    const CombatParticipant* blueSide = view->GetBattle()->Defender();
    ASSERT_EQ(redSide->GetHero(), attacker);
    ASSERT_EQ(blueSide->GetHero(), defender);
    // Red shoots until blue's peasants are to be tapped.
    int32_t shots = 0;
    while (SideToTap() == redSide && shots < 5) {
        const BattleUnit* archers = view->GetBattle()->ActingStack();
        ASSERT_EQ(view->TapMode(), TapShoot);
        ASSERT_FALSE(archers->ShotTargets().empty());
        const Point cell = BattleCellPoint(archers->ShotTargets().front().cell);
        h.Tap(cell.x + BattleCellCentre.x, cell.y + BattleCellCentre.y);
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
    const int32_t experiencePercent = attacker->GetStat(StatExperiencePercent);
    const ViewWatch battleView(view);

    // Blue's hero button: "Surrender", the offer accepted, its castle chosen. Then the result over the
    // battle screen, and red's level-up once the screen has been left.
    int32_t price = -1;
    std::string title, message;
    bool resultOverBattle = false;
    bool levelUpOverBattle = true;
    bool viewAliveUnderLevelUp = false;
    int32_t levelDuringDialog = 0;
    int32_t offered = -1, offeredLevel = -2;
    ThenTap<HeroInfoDialog>(HeroInfoDialog::SurrenderId);
    ThenOn<SurrenderDialog>([&](SurrenderDialog& offer) {
        price = offer.Price();
        PostTapOnChild(DialogOk);
    });
    ThenOn<CastleSelectDialog>([&](CastleSelectDialog& select) {
        EXPECT_EQ(select.List()->CastleAt(0), refuge);
        PostTapOnChild(DialogOk);
    });
    ThenOn<CombatResultDialog>([&](CombatResultDialog& result) {
        title = result.Title().ToUtf8();
        message = result.Message().ToUtf8();
        resultOverBattle = TheGame.CurrentView() == GameViewIndex::Battle;
        PostTapOnChild(DialogOk);
    });
    ThenOn<LevelUpDialog>([&](LevelUpDialog& dialog) {
        levelUpOverBattle = TheGame.ViewAt(GameViewIndex::Battle) != nullptr;
        viewAliveUnderLevelUp = battleView.IsAlive();
        levelDuringDialog = attacker->Level();
        ASSERT_NE(dialog.SecondOffer(), -1) << "a first level-up offers two skills";
        offered = dialog.SecondOffer();
        offeredLevel = attacker->Skills().LevelOf(offered);
        PostTapOnChild(LevelUpDialog::SecondChoiceId);
    });
    TapOn(*view->Toolbar()->FindChild(BattleDefenderHero));
    EXPECT_TRUE(Answered()) << answers.size() << " dialogs did not come";
    ASSERT_FALSE(stalled);

    // The battle ended by the surrender: its result shown over the battle screen, the level-up after it.
    EXPECT_TRUE(resultOverBattle);
    EXPECT_EQ(title, "The Enemy has Surrendered!");
    // A surrender earns the damage dealt and nothing for the beaten hero's level.
    const int32_t earned = damage + damage * experiencePercent / 100;
    EXPECT_EQ(message, "For valor in combat, " + attacker->GetName().ToUtf8() + " receives " + std::to_string(earned) +
                           " experience.");
    // The level-up ran over the map, under the tap that ended the battle: the retired view still alive.
    EXPECT_FALSE(levelUpOverBattle);
    EXPECT_TRUE(viewAliveUnderLevelUp);
    EXPECT_EQ(levelDuringDialog, level + 1);

    // Red has its new level, one primary skill more and the skill it tapped.
    EXPECT_EQ(attacker->Level(), level + 1);
    EXPECT_EQ(PrimarySum(*attacker), primaries + 1);
    ASSERT_NE(offered, -1);
    EXPECT_EQ(attacker->Skills().LevelOf(offered), offeredLevel + 1);
    EXPECT_EQ(attacker->Experience(), ExperienceForLevel(level + 1) - 1 + earned);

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

    // No battle is left behind: its screen and driver are freed once the tap has returned.
    h.Step(2);
    EXPECT_FALSE(battleView.IsAlive());
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Battle), nullptr);
    EXPECT_EQ(TheGame.BattleDriver(), nullptr);
    EXPECT_EQ(h.Dispatcher().MainView(), Screen());
    EXPECT_EQ(h.Dispatcher().CapturedView(), nullptr);

    // And the game goes on: red's map, red to play, its hero walking on into the cell blue left.
    ASSERT_TRUE(HumansMap());
    EXPECT_EQ(world.ActiveHuman(), red);
    EXPECT_GT(attacker->GetArmy()[0].count, 0);
    WalkAllTheWay(*attacker, beside);
    EXPECT_EQ(attacker->Position(), beside);
    EXPECT_FALSE(h.DumpPng("HotSeatBattle-after").empty());
}

}  // namespace
