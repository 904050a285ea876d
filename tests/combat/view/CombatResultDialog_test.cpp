// The combat result told from the human side: the title and message for each way a battle ends, the
// casualties merged by creature kind, "None" for a side that lost nothing, the width six kinds need,
// and the dialog ending with 0 on Ok or a tap anywhere.
#include <string>
#include <vector>

#include "game/combat/view/CombatResultDialog.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "tests/combat/view/BattleViewTestKit.h"
#include "tests/support/TestCreatures.h"

namespace {

// Checks what the combat result dialog says and shows, without playing a battle out. Each test
// sets up two sides, writes a BattleResult by hand and builds the dialog from the battle and that
// result. The text test is driven by a table of these cases and reads the dialog without opening
// it. The casualty tests fill the armies, kill creatures directly, and then run the dialog modally
// with a scheduled callback that inspects it and taps to end it.
struct ResultCase {
    const char* name;
    Plays attackerPlays;
    int32_t attackerOwner;
    Plays defenderPlays;
    int32_t defenderOwner;
    int32_t outcome;
    BattleEnding ending;
    int32_t colour;
    std::string title;
    std::string message;
};

class CombatResultTest : public BattleKit {
protected:
    // List position i becomes army slot i, so the slot numbers the tests later pass to Kill follow
    // the order written here. The sides must already exist, so both callers run MakeSides first.
    void Fill(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders)
    {
        for (size_t i = 0; i < attackers.size(); ++i)
            AttackerArmy()[static_cast<int>(i)] = attackers[i];
        for (size_t i = 0; i < defenders.size(); ++i)
            DefenderArmy()[static_cast<int>(i)] = defenders[i];
        SetupBattle();
    }
};

TEST_F(CombatResultTest, TextsFollowTheHumanSide)
{
    // The outcome names the winner and the ending tells how the loser left, so AttackerWon with
    // Retreated means the defender fled. Blue stands for the computer and -1 for guards without an
    // owner. A told side that lost expects an empty title, and a garrison's victory expects an
    // empty message, as it has no hero to receive experience.
    const ResultCase cases[] = {
        {"defender hero beaten by a computer attacker", Plays::Hero, Blue, Plays::Hero, Red, AttackerWon,
         BattleEnding::FoughtOut, Red, "", "Your forces suffer a bitter defeat, and Dorian abandons your cause."},
        {"garrison alone losing", Plays::Hero, Blue, Plays::Castle, Red, AttackerWon, BattleEnding::FoughtOut, Red, "",
         "Your forces suffer a bitter defeat."},
        {"enemy fled", Plays::Hero, Red, Plays::Hero, Blue, AttackerWon, BattleEnding::Retreated, Red,
         "The Enemy has Fled!", "For valor in combat, Attila receives 321 experience."},
        {"enemy surrendered", Plays::Hero, Red, Plays::Hero, Blue, AttackerWon, BattleEnding::Surrendered, Red,
         "The Enemy has Surrendered!", "For valor in combat, Attila receives 321 experience."},
        {"guards beaten", Plays::Hero, Red, Plays::Guards, -1, AttackerWon, BattleEnding::FoughtOut, Red,
         "A Glorious Victory!", "For valor in combat, Attila receives 321 experience."},
        {"computer attacker beaten by a garrison", Plays::Hero, Blue, Plays::Castle, Red, DefenderWon,
         BattleEnding::FoughtOut, Red, "A Glorious Victory!", ""},
        {"own hero fled", Plays::Hero, Red, Plays::Guards, -1, DefenderWon, BattleEnding::Retreated, Red, "",
         "The cowardly Attila flees from battle."},
        {"own hero surrendered", Plays::Hero, Red, Plays::Hero, Blue, DefenderWon, BattleEnding::Surrendered, Red, "",
         "Attila surrenders to the enemy and departs in shame."},
        {"two humans: the attacker's side is told", Plays::Hero, Green, Plays::Hero, Red, DefenderWon,
         BattleEnding::FoughtOut, Green, "", "Your forces suffer a bitter defeat, and Attila abandons your cause."},
    };
    for (const ResultCase& c : cases) {
        // All cases share the same expectations below, so the case name in the failure output is
        // what tells them apart.
        SCOPED_TRACE(c.name);
        MakeSides(c.attackerPlays, c.attackerOwner, c.defenderPlays, c.defenderOwner);
        BattleResult result;
        result.outcome = c.outcome;
        result.ending = c.ending;
        // Set for losing cases too, which shows that the number is told only when a winning side
        // has a hero.
        result.experience = 321;
        battle.Setup(*sides.attacker, *sides.defender, nullptr);
        EXPECT_EQ(BattleSideColour(battle), c.colour);
        CombatResultDialog dialog(&h.Dispatcher(), battle, result);
        EXPECT_EQ(dialog.Title().ToUtf8(), c.title);
        EXPECT_EQ(dialog.Message().ToUtf8(), c.message);
        EXPECT_EQ(dialog.FrameColour(), c.colour);
    }
}

TEST_F(CombatResultTest, CasualtiesMergeByKindAndSizeTheDialog)
{
    MakeSides(Plays::Hero, Red, Plays::Guards, -1);
    // Two Peasant stacks and an Archer stack lose creatures; the defender loses nothing.
    Fill({{Peasant, 20}, {Archer, 10}, {Peasant, 15}}, {{Archer, 5}});
    // Slots 0 and 2 are both Peasants, so their losses of 3 and 4 must appear as one entry of 7,
    // ahead of the Archers' 2.
    Kill(battle.AttackerArmy()[0], 3);
    Kill(battle.AttackerArmy()[1], 2);
    Kill(battle.AttackerArmy()[2], 4);
    BattleResult result;
    result.outcome = DefenderWon;
    CombatResultDialog dialog(&h.Dispatcher(), battle, result);
    const std::vector<CasualtyList::Entry> expected = {{Peasant, 7}, {Archer, 2}};
    EXPECT_EQ(dialog.AttackerCasualties().Entries(), expected);
    EXPECT_EQ(dialog.DefenderCasualties().Size(), 0u);
    const Size size = dialog.GetContentSize();
    EXPECT_EQ(size.w, 150) << "two kinds keep the least width";
    // DoModal does not return until the dialog ends, so the checks and the closing tap have to be
    // scheduled before it. The captured locals stay alive until then.
    h.After(2, [&] {
        const Rect r = dialog.AbsoluteRect();
        Snapshot();
        // Body: message (one line), casualties heading 18, "Attacker" 14, then the two cells side by side.
        const Rect client = dialog.GetClientRect();
        // Measured instead of fixed, because everything below the message shifts with its wrapped
        // height.
        const int32_t message =
            TheTextComposer.MeasureWrapped(dialog.Message(), client.w, TextStylePreset::SmallBody).h;
        const int32_t top = r.y + client.y + message + 18 + 14;
        // Two cells of 30 make a row of 60, so it starts 30 left of the client area's centre.
        const int32_t left = r.x + client.x + client.w / 2 - 30;
        EXPECT_TRUE(PortraitInCell(Rect{left, top, 30, 35}, Peasant));
        EXPECT_TRUE(PortraitInCell(Rect{left + 30, top, 30, 35}, Archer));
        h.Tap(r.x + 8, r.y + 8);  // a tap on the frame, off the button
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

TEST_F(CombatResultTest, SixKindsWidenTheDialog)
{
    MakeSides(Plays::Hero, Red, Plays::Guards, -1);
    // Six different kinds, so nothing merges; each stack must lose a creature to be listed.
    Fill({{Peasant, 10}}, {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}});
    for (size_t i = 0; i < 6; ++i)
        Kill(battle.DefenderArmy()[i], 1);
    BattleResult result;
    result.outcome = AttackerWon;
    CombatResultDialog dialog(&h.Dispatcher(), battle, result);
    EXPECT_EQ(dialog.DefenderCasualties().Size(), 6u);
    // Six cells of 30 need 180, more than the least width of 150; five would still fit.
    EXPECT_EQ(dialog.GetContentSize().w, 180);
    h.After(2, [&] {
        Snapshot();
        ASSERT_NE(dialog.FindChild(DialogOk), nullptr);
        const Rect ok = dialog.FindChild(DialogOk)->AbsoluteRect();
        // The offset from the button's corner lands on the button itself, unlike the frame tap in
        // the previous test.
        h.Tap(ok.x + 20, ok.y + 9);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

}  // namespace
