// The window's close keeps the game being played: on the Duel, a close on the map, in a visit's question
// and in the middle of a battle ends every loop, the program's close save writes the session, and the next
// start resumes the game where it was (for the battle, as it stood when the battle began). A close at the
// main menu, or once the game's end is pending, writes nothing; a session that cannot be written says so
// in the system's message box, and the program ends all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/combat/view/BattleView.h"
#include "game/dialogs/visits/GuardsDialog.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "tests/screens/SampleGameKit.h"
#include "tests/support/TestCreatures.h"

namespace {

// What a resumed game is compared by.
struct GameFacts {
    int32_t day = 0;
    int32_t currentColour = -1;
    MapPoint heroAt{};
    int32_t travelPoints = 0;
    int32_t spellPoints = 0;
    int32_t gold = 0;
    int32_t archers = 0;
    int32_t mineGuards = -1;

    bool operator==(const GameFacts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameFacts& f)
{
    return out << "day " << f.day << ", colour " << f.currentColour << ", hero at " << f.heroAt.x << "," << f.heroAt.y
               << ", travel " << f.travelPoints << ", spell " << f.spellPoints << ", gold " << f.gold << ", archers "
               << f.archers << ", mine guards " << f.mineGuards;
}

class WindowClose : public SampleGame {
protected:
    void TearDown() override { device::FileSystem::FailNthWrite(0); }

    void StartTheDuel()
    {
        InstallDialogs();
        InstallBattles();
        ASSERT_NE(StartOnTheHumansMap(u"duel.zvm"), nullptr);
        hero = TheGame.GetWorld().ActiveHuman()->CurrentHero();
        ASSERT_NE(hero, nullptr);
        World& world = TheGame.GetWorld();
        for (const auto& site : world.UnownedOwnables())
            if (site->Position() == MineCell)
                mine = site.get();
        ASSERT_NE(mine, nullptr);
        // A game that differs from the map's start in every fact compared.
        world.SetDay(4);
        world.ActiveHuman()->Resources()[0] = 12345;
        mine->Guards()[0].count = 4;
        hero->GetArmy()[1].Set(Archer, 30);
        hero->SetTravelPoints(200);
        hero->SetSpellPoints(17);
    }
    GameFacts Facts()
    {
        GameFacts f;
        World& world = TheGame.GetWorld();
        f.day = world.Day();
        const Player* human = world.ActiveHuman();
        if (world.CurrentPlayer() != nullptr)
            f.currentColour = world.CurrentPlayer()->Colour();
        if (human != nullptr)
            f.gold = human->GetResource(0);
        const Hero* first = human != nullptr && human->HeroCount() > 0 ? human->HeroAt(0) : nullptr;
        if (first != nullptr) {
            f.heroAt = first->Position();
            f.travelPoints = first->TravelPoints();
            f.spellPoints = first->SpellPoints();
            f.archers = first->GetArmy()[1].count;
        }
        for (const auto& site : world.UnownedOwnables())
            if (site->Position() == MineCell)
                f.mineGuards = site->Guards()[0].count;
        return f;
    }
    // The window's close, taken by whichever loop runs next; every loop then ends.
    void CloseTheWindow()
    {
        device::headless::CloseButton();
        EXPECT_FALSE(h.Step(1));
        EXPECT_TRUE(TheApplication.QuitMessageTaken());
    }
    // The next start of the program in the same folders: the objects read again, the session resumed.
    void StartAgain()
    {
        TheGame.EndGame(false);
        TheGame.DestroyViews();
        ASSERT_TRUE(TheGame.Init(String()));
    }
    bool SessionWritten() const
    {
        return std::filesystem::exists(SaveFile("lastses.zvs")) && !std::filesystem::exists(SaveFile("lastses.tmp"));
    }
    bool SaveFolderEmpty() const
    {
        const std::filesystem::path folder = folders.Scratch() / "Save";
        return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
    }
    BattleView* Battle() const { return dynamic_cast<BattleView*>(TheGame.ViewAt(GameViewIndex::Battle)); }

    static constexpr MapPoint MineCell{18, 10};
    Hero* hero = nullptr;
    OwnableConstruction* mine = nullptr;
};

TEST_F(WindowClose, OnTheMapTheNextStartResumesTheGameWhereItWas)
{
    StartTheDuel();
    const GameFacts before = Facts();
    CloseTheWindow();
    EXPECT_TRUE(TheGame.SaveSessionAtClose());
    EXPECT_TRUE(SessionWritten());

    StartAgain();
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Adventure);
    EXPECT_EQ(Facts(), before);
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.zvs"))) << "a resumed session is used once";
}

TEST_F(WindowClose, InAVisitsQuestionTheGameIsResumedWithTheQuestionUnanswered)
{
    StartTheDuel();
    // "Do you wish to fight the guards?": the window is closed instead of an answer.
    bool asked = false;
    ThenOn<GuardsDialog>([&](GuardsDialog&) {
        asked = true;
        device::headless::CloseButton();
    });
    WalkTo(*hero, MineCell);
    h.StepUntil([] { return TheApplication.QuitMessageTaken(); });
    ASSERT_TRUE(asked);
    ASSERT_TRUE(TheApplication.QuitMessageTaken());
    EXPECT_EQ(Battle(), nullptr) << "the closed question was taken for a Yes";
    // The hero stands at the mine's gate, where the question met him.
    const GameFacts before = Facts();
    EXPECT_EQ(before.heroAt, MineCell);
    EXPECT_TRUE(TheGame.SaveSessionAtClose());
    EXPECT_TRUE(SessionWritten());

    StartAgain();
    EXPECT_EQ(Facts(), before);
    EXPECT_EQ(Facts().mineGuards, 4);
}

TEST_F(WindowClose, InABattleTheGameIsResumedAsItStoodWhenTheBattleBegan)
{
    StartTheDuel();
    ThenTap<GuardsDialog>(DialogYes);
    WalkTo(*hero, MineCell);
    ASSERT_TRUE(h.StepUntil([&] { return (Battle() != nullptr && Battle()->InputEnabled()) || stalled; }));
    ASSERT_FALSE(stalled);
    // What the battle has taken from the hero so far: a spell cast, paid for.
    const GameFacts atTheBattle = Facts();
    hero->SetSpellPoints(atTheBattle.spellPoints - 5);
    CloseTheWindow();
    EXPECT_TRUE(TheGame.SaveSessionAtClose());
    EXPECT_TRUE(SessionWritten());

    StartAgain();
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Adventure);
    EXPECT_EQ(Battle(), nullptr);
    EXPECT_EQ(Facts(), atTheBattle);
    EXPECT_EQ(Facts().mineGuards, 4) << "the guards the battle did not finish stay";
}

TEST_F(WindowClose, AtTheMainMenuOrAtTheGamesEndNothingIsWritten)
{
    // At the main menu, where the program starts.
    ASSERT_EQ(TheGame.CurrentView(), GameViewIndex::MainMenu);
    EXPECT_TRUE(TheGame.SaveSessionAtClose());
    EXPECT_TRUE(SaveFolderEmpty());

    // A game that was left for the main menu (or won, or lost) before the close.
    StartTheDuel();
    TheGame.RequestEndGame();
    CloseTheWindow();
    EXPECT_TRUE(TheGame.SaveSessionAtClose());
    EXPECT_TRUE(SaveFolderEmpty());
}

TEST_F(WindowClose, ASessionThatCannotBeWrittenSaysSoInTheSystemsBox)
{
    StartTheDuel();
    CloseTheWindow();
    const size_t boxes = device::headless::MessageBoxLines().size();
    device::FileSystem::FailNthWrite(1);
    EXPECT_FALSE(TheGame.SaveSessionAtClose());
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.zvs")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("lastses.tmp")));
    const std::vector<std::string> lines = device::headless::MessageBoxLines();
    ASSERT_EQ(lines.size(), boxes + 1);
    EXPECT_EQ(lines.back(), "Failure: Unable to save game!");
}

}  // namespace
