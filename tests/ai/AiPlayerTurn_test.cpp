/*
 * Plays a computer kingdom through whole turns and through single decisions of AiPlayer, and
 * judges the outcome by the world's current player, the kingdom's getters and the captured
 * decision log. Kingdoms supplies the map and both players. For a whole turn the order is fixed:
 * place castles and heroes, call Start, hand the turn from red to the computer with NextPlayer,
 * then tick the world. Single decisions, such as choosing the main hero or the ultimate's search
 * cell, are called directly without beginning the world.
 */
#include "tests/ai/AiTestSupport.h"

#include "game/ai/AiPlayer.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/world/Passability.h"

#include <gtest/gtest.h>

namespace {

// Red, the human, and green (called blue here), a computer kingdom, on an explored map; red's turn.
struct Kingdoms {
    // Declaration order matters: the players are made inside w, and blue is taken from bluePlayer,
    // so each initializer needs the members above it.
    AiWorld w{20, 20};
    Player& red = w.AddPlayer(0);
    Player& bluePlayer = w.AddPlayer(1, Player::KindComputer);
    // The query result is dereferenced unchecked. It relies on the AiWorld constructor having
    // installed the computer players' factory before this player is added.
    AiPlayer& blue = *QueryAs<AiPlayer>(&bluePlayer);
    AiLogCapture log;

    void Start()
    {
        w.RevealAll();
        // A failed ASSERT leaves this void function but not the test that called it.
        ASSERT_TRUE(w.world.Begin(0, true));
    }
    // Ticks until the turn leaves the current player; false when it never does.
    bool PlayTurn(int limit = 5000)
    {
        // Kept for comparing addresses and not dereferenced, so a kingdom that is vanquished
        // during its own turn does no harm here.
        Player* playing = w.world.CurrentPlayer();
        for (int tick = 0; tick < limit; ++tick) {
            w.world.Tick(0x10000);
            if (w.world.CurrentPlayer() != playing)
                return true;
        }
        return false;
    }
};

TEST(AiPlayerTurn, AKingdomWithoutHeroesOrAnAffordableHireEndsItsTurnAtTheFirstTick)
{
    Kingdoms k;
    Castle& castle = k.w.AddCastle(0, 1, 1, {10, 10});
    // Marking the tavern as built rules out a missing building as the reason why nobody is hired.
    castle.Buildings().FindById(TavernBuildingId)->SetState(BuildingBuilt);
    k.Start();
    k.w.world.NextPlayer();
    ASSERT_EQ(k.w.world.CurrentPlayer(), &k.bluePlayer);
    k.w.world.Tick(0x10000);
    EXPECT_EQ(k.w.world.CurrentPlayer(), &k.red);
    EXPECT_TRUE(k.log.Contains("-- We have not enough heroes, so, try to recruit:\n\t\tNo heroes to recruit :(\n"))
        << k.log.Text();
    EXPECT_TRUE(k.log.Contains("* Green player\n")) << k.log.Text();
}

TEST(AiPlayerTurn, TheMainHeroStaysUntilAnotherIsStrictlyWorthMore)
{
    Kingdoms k;
    Hero& first = k.w.PlaceArmedHero(k.bluePlayer, {3, 3}, 0, 3, 5);
    // AiWorld copies the model's hero templates in a cycle, so template 6 repeats template 0 (6 %
    // 6 = 0) and the two heroes start level.
    Hero& second = k.w.PlaceArmedHero(k.bluePlayer, {6, 3}, 6, 3, 5);  // the same class: equal worth
    k.blue.SelectMainHero();
    EXPECT_EQ(k.blue.MainHero(), &first);
    second.BaseStats()[StatAttack] += 1;
    k.blue.SelectMainHero();
    EXPECT_EQ(k.blue.MainHero(), &second);
    // The worths are level again, but now second holds the post. Keeping it shows that a tie
    // favours the present main hero and not the first in the list.
    first.BaseStats()[StatAttack] += 1;
    k.blue.SelectMainHero();
    EXPECT_EQ(k.blue.MainHero(), &second);
    EXPECT_EQ(HeroWorth(second), HeroWorth(first));
}

TEST(AiPlayerTurn, TheMainHeroBeatenInAnotherKingdomsTurnIsReplacedAtTheNextTurnStart)
{
    Kingdoms k;
    Hero& main = k.w.PlaceArmedHero(k.bluePlayer, {3, 3}, 0, 3, 5);
    Hero& other = k.w.PlaceArmedHero(k.bluePlayer, {15, 15}, 6, 3, 5);
    main.BaseStats()[StatAttack] += 3;
    k.blue.SelectMainHero();
    ASSERT_EQ(k.blue.MainHeroId(), main.TemplateId());
    k.Start();
    k.w.world.RemoveHero(&main, false);  // in red's turn: nobody tells blue
    EXPECT_FALSE(k.log.Contains("vanquished!"));
    // The choice is kept by template id, so a hero that has left the map reads as null at once;
    // the next turn start then picks a new one.
    EXPECT_EQ(k.blue.MainHero(), nullptr);
    k.w.world.NextPlayer();
    EXPECT_EQ(k.blue.MainHero(), &other);
}

TEST(AiPlayerTurn, AHeroAndThenTheLastLostInTheirOwnStepsEndTheTurnAtOnce)
{
    Kingdoms k;
    // Twenty creatures against one make each attack attractive to the computer, although the faked
    // result below turns it into a defeat.
    Hero& first = k.w.PlaceArmedHero(k.bluePlayer, {3, 3}, 0, 3, 20);
    Hero& last = k.w.PlaceArmedHero(k.bluePlayer, {3, 12}, 6, 3, 20);
    k.w.PlaceArmedHero(k.red, {6, 3}, 1, 0, 1);
    k.w.PlaceArmedHero(k.red, {6, 12}, 7, 0, 1);
    // Each attack is lost: the attacker leaves the map and, with no pool to return to, is freed.
    Hero* attackers[] = {&first, &last};
    int lost = 0;
    std::function<void()> lose = [&] {
        // The battle's number picks the loser, so first has to attack before last.
        Hero* attacker = attackers[lost++];
        GameObjectDatabase* database = Services().database;
        // With the database withdrawn, RemoveHero finds no hero pool. It is put back at once
        // because the rest of the turn needs it.
        Services().database = nullptr;
        k.w.world.RemoveHero(attacker, false);
        Services().database = database;
        if (lost < 2)
            k.w.battles.result = lose;
    };
    k.w.battles.result = lose;
    k.Start();
    k.w.world.NextPlayer();
    ASSERT_EQ(k.w.world.CurrentPlayer(), &k.bluePlayer);
    ASSERT_TRUE(k.PlayTurn());
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(k.w.battles.started, (std::vector<std::string>{"hero", "hero"}));
    EXPECT_EQ(k.w.world.CurrentPlayer(), &k.red);
    // The kingdom is already out of the player count when its turn ends, one tick before its
    // object is freed.
    EXPECT_EQ(k.w.world.PlayerCount(), 1);
    EXPECT_EQ(k.log.Text().find("vanquished!") != std::string::npos, true);
    k.w.world.Tick(0x10000);  // frees the vanquished kingdom
}

TEST(AiPlayerTurn, TheWantedHeroCountGrowsWithCastlesUpToTheMapsSize)
{
    // The rows fit one hero more than there are castles, up to a limit set by the size class:
    // three castles want 4 on class 3 but 2 on class 0, and no castle still wants 1.
    struct Row {
        int32_t sizeClass;
        int castles;
        uint32_t wanted;
    } rows[] = {{0, 3, 2}, {3, 3, 4}, {3, 0, 1}, {1, 1, 2}};
    for (const Row& row : rows) {
        Kingdoms k;
        k.w.world.SetMapSizeClass(row.sizeClass);
        for (int c = 0; c < row.castles; ++c)
            k.w.AddCastle(0, 1, 1, {4 + 4 * c, 10});
        EXPECT_EQ(k.blue.WantedHeroCount(), row.wanted);
    }
}

TEST(AiPlayerTurn, TheUltimateSeekNarrowsWithThePiecesRevealed)
{
    // Percentages are rounded down: 41 * 100 / 45 gives 91 and 30 * 100 / 45 gives 66. Difficulty
    // decides how few pieces are enough: 41 will do at difficulty 1 but not at 0.
    struct Row {
        uint16_t visited;  // of 45 obelisks
        int32_t difficulty;
        int radius;  // -1: no target
        const char* line;
    } rows[] = {
        {45, 0, 0, "45 of 45 obelisks opened (100%). Search with 0 cells radius. Select cell at (10,10)\n"},
        {41, 1, 1, "41 of 45 obelisks opened (91%). Search with 1 cells radius. "},
        {41, 0, -1, "Not enough obelisks.\n"},
        {30, 4, 2, "30 of 45 obelisks opened (66%). Search with 2 cells radius. "},
        {0, 4, -1, "No obelisks opened or there is no ultimate.\n"},
    };
    for (const Row& row : rows) {
        Kingdoms k;
        k.w.PaintLand(3);
        k.w.world.ultimateCell = {10, 10};
        k.w.world.SetObeliskCount(45);
        k.w.world.SetDifficulty(row.difficulty);
        k.bluePlayer.SetObelisksVisited(row.visited);
        k.blue.SetupUltimateSeek();
        EXPECT_TRUE(k.log.Contains(row.line)) << k.log.Text();
        const MapPoint target = k.blue.UltimateTarget();
        if (row.radius < 0) {
            EXPECT_EQ(target, InvalidMapPoint);
            continue;
        }
        // The cell is drawn at random, so the test bounds each axis by the radius instead of
        // naming a cell.
        EXPECT_LE(std::abs(target.x - 10), row.radius);
        EXPECT_LE(std::abs(target.y - 10), row.radius);
        EXPECT_TRUE(IsClearGround(k.w.world, target));
    }
    // No clear ground around the artifact: the target stays its cell and nothing is drawn.
    Kingdoms k;
    k.w.world.ultimateCell = {10, 10};  // all water
    k.w.world.SetObeliskCount(45);
    k.bluePlayer.SetObelisksVisited(41);
    k.w.world.SetDifficulty(1);
    // An unchanged seed proves that no random number was used up.
    const uint32_t seed = k.w.world.Seed();
    k.blue.SetupUltimateSeek();
    EXPECT_EQ(k.blue.UltimateTarget(), (MapPoint{10, 10}));
    EXPECT_EQ(k.w.world.Seed(), seed);
}

TEST(AiPlayerTurn, ACastleGainedWhenItMayNoLongerBuildGetsNoPlanUntilTheNextTurn)
{
    for (bool mayBuild : {true, false}) {
        Kingdoms k;
        Castle& castle = k.w.AddCastle(0, 1, NoOwner, {10, 10});
        if (!mayBuild) {
            // Building the tavern uses up the castle's building right for now. It is owned by 1
            // just for that, then made ownerless again so that the world will release it.
            castle.SetOwner(1);
            castle.Build(*castle.Buildings().FindById(TavernBuildingId));
            castle.SetOwner(NoOwner);
        }
        // Ownership passes from the world to held and on to the player. The object itself stays
        // where it is, so the castle reference remains valid throughout.
        std::unique_ptr<Castle> held = k.w.world.ReleaseUnownedCastle(&castle);
        ASSERT_TRUE(held);
        castle.SetOwner(1);
        k.bluePlayer.AddCastle(std::move(held), false);
        k.blue.SelectCastle(&castle);
        EXPECT_TRUE(k.log.Contains("New castle captured! So, add it to list.\n"));
        EXPECT_EQ(k.blue.Plans().size(), mayBuild ? 1u : 0u);
    }
}

}  // namespace
