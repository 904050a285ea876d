// The interactive battle on the battle screen: a player's archers against a computer's guard, fought by
// taps whenever the screen takes input and ticks of the frame's length, through to the result; the same
// play at other frame periods and combat speeds; a frozen stack; a computer stack that waits handing
// over within the same turn, and one that defends doing the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ai/CombatDrivers.h"
#include "game/combat/drivers/CombatSession.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/GameRandom.h"
#include "tests/combat/view/BattleViewTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The World's own generator, as the game draws; the kit scripts the battle's draws otherwise.
class WorldDice final : public BattleRandom {
public:
    explicit WorldDice(World& world) : m_world(world) { }
    int Random(int n) override
    {
        GameRandom random(m_world.Seed());
        const int value = random.Random(n);
        m_world.SetSeed(random.Seed());
        return value;
    }

private:
    World& m_world;
};

struct Played {
    std::vector<std::string> log;
    int32_t outcome = 0;
    int32_t experience = 0;
    int32_t loserLosses = 0;
    uint32_t seed = 0;
    int frames = 0;
};

class InteractiveBattle : public BattleKit {
protected:
    ~InteractiveBattle() override
    {
        h.Dispatcher().SetMainView(host.get());
        TheSettings.SetClamped(SettingCombatSpeed, savedSpeed);
    }
    // The session with its screen, the red player's archers against the guard's pikemen.
    void Begin(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders)
    {
        MakeSides(Plays::Hero, Red, Plays::Guards, -1);
        for (size_t i = 0; i < attackers.size(); ++i)
            AttackerArmy()[static_cast<int>(i)] = attackers[i];
        for (size_t i = 0; i < defenders.size(); ++i)
            DefenderArmy()[static_cast<int>(i)] = defenders[i];
        view = std::make_unique<BattleView>(&h.Dispatcher());
        h.Dispatcher().SetMainView(view.get());
        session = std::make_unique<CombatSession>(nullptr, chooser);
        session->UseView(view.get());
        session->Begin(std::move(sides));
    }
    bool Ended() const { return session->View() == nullptr; }
    // Taps whenever input is taken: a shot at the first target, else the defence; then a tick of the
    // period, until the battle ends.
    Played Play(int32_t periodMs)
    {
        Played played;
        const int32_t elapsed = periodMs * 65536 / 1000;
        for (; !Ended() && played.frames < 20000; ++played.frames) {
            if (view->InputEnabled()) {
                BattleUnit* acting = session->GetBattle().ActingStack();
                if (view->TapMode() == TapShoot && acting != nullptr && !acting->ShotTargets().empty()) {
                    const Point p = CellCentre(acting->ShotTargets().front().cell);
                    h.Tap(p.x, p.y);
                } else {
                    const Rect r = view->Toolbar()->FindChild(BattleDefend)->AbsoluteRect();
                    h.Tap(r.x + r.w / 2, r.y + r.h / 2);
                }
                if (Ended())
                    break;
            }
            view->Update(elapsed);  // the Game's tick
        }
        played.log.assign(view->Log().size(), std::string());
        for (size_t i = 0; i < view->Log().size(); ++i)
            played.log[i] = Narrow(view->Log()[i]);
        played.outcome = session->Result().outcome;
        played.experience = session->Result().experience;
        played.loserLosses = session->Result().loserLosses;
        played.seed = world.Seed();
        return played;
    }

    int32_t savedSpeed = TheSettings.Get(SettingCombatSpeed);
    WorldDice worldDice{world};
    ScopedBattleRandom drawsFromTheWorld{worldDice};
    CombatAiChooser chooser;
    std::unique_ptr<BattleView> view;
    std::unique_ptr<CombatSession> session;
};

TEST_F(InteractiveBattle, ArchersShootTheGuardDownByTapsThroughToTheResult)
{
    Begin({{Archer, 30}}, {{Pikeman, 6}});
    ASSERT_NE(session->View(), nullptr);
    EXPECT_EQ(view->Terrain(), session->Terrain());
    const Played played = Play(30);
    ASSERT_TRUE(Ended()) << "after " << played.frames << " frames";
    EXPECT_EQ(played.outcome, AttackerWon);
    EXPECT_EQ(played.loserLosses, 6);
    ASSERT_FALSE(played.log.empty());
    EXPECT_EQ(played.log.front(), "#S1#FFFFRound 1");
}

TEST_F(InteractiveBattle, TheSamePlayAtOtherFramePeriodsAndSpeedsEndsAlike)
{
    struct Run {
        int32_t periodMs;
        int32_t speed;
    } runs[] = {{10, 0}, {100, 0}, {10, 4}, {100, 4}};
    std::vector<Played> results;
    for (const Run& run : runs) {
        TheSettings.SetClamped(SettingCombatSpeed, run.speed);
        world.SetSeed(4242);
        heroes.clear();
        Begin({{Archer, 12}, {Pikeman, 5}}, {{Pikeman, 6}, {Archer, 4}});
        results.push_back(Play(run.periodMs));
        ASSERT_TRUE(Ended()) << run.periodMs << " ms, speed " << run.speed;
        h.Dispatcher().SetMainView(host.get());
        view.reset();
        session.reset();
    }
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].log, results[0].log) << "run " << i;
        EXPECT_EQ(results[i].outcome, results[0].outcome) << "run " << i;
        EXPECT_EQ(results[i].experience, results[0].experience) << "run " << i;
        EXPECT_EQ(results[i].seed, results[0].seed) << "run " << i;
    }
    EXPECT_GT(results[1].frames, 0);
    EXPECT_LT(results[1].frames, results[0].frames) << "longer frames play the same events in fewer of them";
}

TEST_F(InteractiveBattle, AFrozenStackPlaysItsLowMoraleAndLosesItsTurn)
{
    Begin({{Archer, 5}}, {{Pikeman, 6}});
    Battle& battle = session->GetBattle();
    BattleUnit* acting = battle.ActingStack();
    ASSERT_NE(acting, nullptr);
    ASSERT_TRUE(view->InputEnabled()) << "the archers are faster and the player's";
    acting->SetMoraleResult(MoraleResult::Frozen);
    ASSERT_TRUE(session->DriveTurn());
    EXPECT_FALSE(view->InputEnabled());
    EXPECT_EQ(view->Toolbar()->State(), ToolbarEventsRun);
    ASSERT_TRUE(battle.RunningEvent() != nullptr);
    EXPECT_NE(QueryAs<LowMoraleEvent>(battle.RunningEvent()), nullptr);
    const int32_t shots = acting->Shots();
    view->Update(10 << 16);
    ASSERT_FALSE(Ended());
    EXPECT_NE(battle.ActingStack(), acting) << "the turn went on to the guard";
    EXPECT_EQ(acting->Shots(), shots);
}

TEST_F(InteractiveBattle, AComputerStackThatWaitsHandsOverWithinTheSameCall)
{
    // The guard's rogues are faster, but far: they wait, and the player's archers take the turn at once.
    Begin({{Archer, 5}}, {{Rogue, 2}});
    Battle& battle = session->GetBattle();
    ASSERT_NE(battle.ActingStack(), nullptr);
    EXPECT_EQ(battle.ActingStack()->creature, Archer);
    EXPECT_TRUE(battle.DefenderArmy()[0].Waited());
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_TRUE(view->InputEnabled());
    EXPECT_EQ(view->TapMode(), TapShoot);
    EXPECT_EQ(view->Toolbar()->State() & ToolbarShootMode, ToolbarShootMode);
}

TEST_F(InteractiveBattle, AComputerStackThatDefendsHandsOverWithinTheSameCall)
{
    // The player's archers are faster than the guard's peasants and wait. Walled in where they stand,
    // the archers leave the peasants nothing to strike or walk to: the peasants wait, then, the slower
    // of the two waiting, defend; and the archers take their waited turn at once, in the same round.
    Begin({{Archer, 5}}, {{Peasant, 10}});
    Battle& battle = session->GetBattle();
    BattleUnit& archers = battle.AttackerArmy()[0];
    BattleUnit& peasants = battle.DefenderArmy()[0];
    ASSERT_EQ(battle.ActingStack(), &archers);
    for (int d = 0; d < 6; ++d) {
        const Point at = Neighbour(archers.cell, d);
        if (InBattleField(at))
            battle.Grid().At(at.x, at.y) = CellBlocked;
    }
    const int32_t round = battle.Round();
    const Point peasantsAt = peasants.cell;
    const Rect r = view->Toolbar()->FindChild(BattleWait)->AbsoluteRect();
    h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(battle.ActingStack(), &archers);
    EXPECT_TRUE(archers.Waited());
    EXPECT_TRUE(peasants.Waited());
    EXPECT_GT(peasants.DefendBonus(), 0) << "the peasants defended";
    EXPECT_EQ(peasants.cell, peasantsAt);
    EXPECT_EQ(battle.Round(), round);
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_TRUE(view->InputEnabled());
    EXPECT_EQ(view->Toolbar()->State() & ToolbarWait, 0u) << "a waited stack does not wait again";
}

// The player's peasants and the guard's, a wall down the middle of the field, the battle at the round
// given; the first turn of that round is driven.
class LongBattle : public InteractiveBattle {
protected:
    void BeginWalledAt(int32_t round)
    {
        Begin({{Peasant, 5}}, {{Peasant, 5}});
        Battle& battle = session->GetBattle();
        for (int32_t y = 0; y < BattleFieldHeight; ++y)
            battle.Grid().At(6, y) = CellBlocked;
        while (battle.Round() < round)
            battle.NewRound();
        battle.ComputeReach();
        ASSERT_TRUE(session->DriveTurn());
    }
    void TapDefend()
    {
        const Rect r = view->Toolbar()->FindChild(BattleDefend)->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
};

TEST_F(LongBattle, APlayersBattleGoesOnPastTheRoundCap)
{
    BeginWalledAt(BattleRoundCap - 1);
    Battle& battle = session->GetBattle();
    for (int frame = 0; frame < 2000 && !Ended() && battle.Round() < BattleRoundCap + 3; ++frame) {
        if (view->InputEnabled())
            TapDefend();
        else
            view->Update(100 * 65536 / 1000);
    }
    ASSERT_FALSE(Ended()) << "round " << battle.Round();
    EXPECT_EQ(battle.Round(), BattleRoundCap + 3);
    EXPECT_NE(battle.Turns().Current(), nullptr);
}

TEST_F(LongBattle, ARoundInWhichNobodyCanActFromTheRoundCapOnEndsIt)
{
    // The guard's peasants cannot act this round; the player's, blinded as they defend, nor in the next.
    BeginWalledAt(BattleRoundCap - 1);
    Battle& battle = session->GetBattle();
    battle.DefenderArmy()[0].disabled = 1;
    battle.NewRound();
    battle.ComputeReach();
    ASSERT_TRUE(session->DriveTurn());
    ASSERT_EQ(battle.Round(), BattleRoundCap);
    ASSERT_TRUE(view->InputEnabled()) << "the player's peasants act alone";
    battle.AttackerArmy()[0].disabled = 1;
    TapDefend();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(session->Result().outcome, DefenderWon);
    EXPECT_EQ(session->Result().ending, BattleEnding::FoughtOut);
}

TEST_F(InteractiveBattle, ABattleFoughtWithNoViewStillEndsAtTheRoundCap)
{
    // Two trolls, each healing more each round than the other can strike off.
    MakeSides(Plays::Hero, Red, Plays::Guards, -1);
    AttackerArmy()[0] = {Troll, 1};
    DefenderArmy()[0] = {Troll, 1};
    session = std::make_unique<CombatSession>(nullptr, chooser);
    session->Begin(std::move(sides));
    EXPECT_EQ(session->Result().outcome, DefenderWon);
    EXPECT_EQ(session->Result().ending, BattleEnding::FoughtOut);
    EXPECT_EQ(session->GetBattle().Round(), BattleRoundCap);
}

}  // namespace
