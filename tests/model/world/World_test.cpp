#include "tests/support/ModelTestSupport.h"

#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Terrain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returned through the base type so that the result can be moved straight into AddMapItem, which
// then owns it.
std::unique_ptr<MapItem> AnItem(MapPoint at)
{
    return std::make_unique<ResourcePile>(at, 0, 5);
}

std::unique_ptr<MapGuard> AGuard(MapPoint at)
{
    return std::make_unique<MapGuard>(at, 0, 10, 0, MapGuardDisposition::MayJoin, false);
}

TEST(World, ResetGivesEmptyCellsAndRefusesBadSizes)
{
    ModelWorld m(20, 10);
    EXPECT_EQ(m.world.Width(), 20);
    EXPECT_EQ(m.world.Height(), 10);
    // (19, 9) is the last cell of a 20 x 10 map, so the cells are cleared right up to the end.
    EXPECT_EQ(m.world.CellAt(19, 9), 0u);
    EXPECT_TRUE(m.world.SetCell(3, 4, 0xFFFF1234u));
    EXPECT_EQ(m.world.CellAt(3, 4), 0xFFFF1234u);
    // The points just past each edge catch an off-by-one, and the INT32 extremes would overflow a
    // cell index worked out before the range check. A read outside gives 0 and nullptr, the same
    // answers as an empty cell, so only SetCell's result tells the two apart.
    for (MapPoint outside :
         {MapPoint{-1, 0}, MapPoint{20, 0}, MapPoint{0, 10}, MapPoint{0, -1}, MapPoint{INT32_MIN, INT32_MAX}}) {
        EXPECT_FALSE(m.world.SetCell(outside.x, outside.y, 7));
        EXPECT_EQ(m.world.CellAt(outside.x, outside.y), 0u);
        EXPECT_EQ(m.world.ObjectAt(outside.x, outside.y), nullptr);
    }
    EXPECT_EQ(m.world.ObjectAt(0, 0), nullptr);
    // A refused size does not keep the 20 x 10 map made above: the world is left with width 0 and
    // no cell to look up. 100000 x 100000 is ten thousand million cells, more than a 32-bit
    // product can hold.
    for (auto size : {std::pair{0, 5}, std::pair{5, -1}, std::pair{100000, 100000}}) {
        EXPECT_FALSE(m.world.Reset(size.first, size.second));
        EXPECT_EQ(m.world.Width(), 0);
        EXPECT_EQ(m.world.ObjectAt(0, 0), nullptr);
    }
}

// The cell block of a file: width x height little-endian words.
std::vector<uint8_t> CellBytes(const std::vector<uint32_t>& cells)
{
    std::vector<uint8_t> bytes;
    // Shifting puts the low byte first whatever the byte order of the host: 0xFFFF000C becomes 0C
    // 00 FF FF.
    for (uint32_t cell : cells)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(cell >> shift));
    return bytes;
}

TEST(World, CellsReadFromABlockAreKeptAsTheyStandOrRefusedWhole)
{
    // 9 x 7: 63 cells, one whole block of those checked together and a tail checked one by one.
    constexpr int32_t Width = 9;
    constexpr int32_t Height = 7;
    constexpr uint32_t Avatars = 40;
    constexpr uint32_t PathKinds = 3;
    std::vector<uint32_t> good(Width * Height);
    for (size_t i = 0; i < good.size(); ++i) {
        // The mask clears bit 2 of each 4-bit corner, leaving 0-3 or 8-11, so no corner reaches
        // 12, the first kind refused below. For i = 1, 0x3571 & 0xBBBB is 0x3131.
        const uint32_t corners = static_cast<uint32_t>((i * 0x3571u) % 0x10000u) & 0xBBBBu;  // kinds 0-11
        // The first and last accepted value of both ranges, avatars and roads, plus no decoration
        // at all. Cell 1 takes avatar 39 (0x27) and becomes 0x00273131.
        const uint32_t decorations[] = {NoDecoration, Avatars - 1, 0, PathElementDecoration + PathKinds - 1,
                                        PathElementDecoration};
        good[i] = corners | (decorations[i % 5] << 16);
    }
    // Starts at another size, so the width of 9 checked below can only come from the cells that
    // were read.
    ModelWorld m(4, 4);
    const std::vector<uint8_t> bytes = CellBytes(good);
    std::vector<uint32_t> decorated;
    ASSERT_TRUE(m.world.ResetWithCells(Width, Height, bytes.data(), Avatars, PathKinds, &decorated));
    ASSERT_EQ(m.world.Width(), Width);
    // Each cell as read, its ground laid in the passability, and a decorated cell noted by its bit.
    ASSERT_EQ(decorated.size(), 2u);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const size_t i = static_cast<size_t>(y * Width + x);
            EXPECT_EQ(m.world.CellAt(x, y), good[i]) << x << "," << y;
            EXPECT_EQ(m.world.Passability().At(x, y), TerrainStepCost(LowestCornerKind(good[i]))) << x << "," << y;
            // Only every fifth cell is undecorated. Avatar index 0 counts as a decoration, so cell
            // 2 has its bit set although its upper half is zero. Cell 33 is bit 1 of word 1.
            EXPECT_EQ((decorated[i / 32] >> (i % 32)) & 1u, i % 5 != 0 ? 1u : 0u) << x << "," << y;
        }
    EXPECT_EQ(m.world.ObjectAt(Width - 1, Height - 1), nullptr);

    // The index counts row by row, so 17 is the cell (8, 1) of the 9-wide map. The text is printed
    // when a check fails, to tell which row it was.
    struct Damage {
        size_t at;
        uint32_t cell;
        const char* what;
    };
    // Each row breaks one cell with a value just past a limit or close to it. The indexes fall on
    // both sides of the border between the 32 cells checked together and the 31 checked singly,
    // and on the first and last cell, so a fault missed by either path shows up.
    const Damage damages[] = {
        {0, 0xFFFF000Cu, "corner kind 12, first cell"},
        {17, 0xFFFF00F0u, "corner kind 15 in the second corner, inside the block"},
        {31, 0xFFFF0D00u, "kind 13 in the third corner, end of the block"},
        {32, 0xFFFFE000u, "kind 14 in the fourth corner, first cell of the tail"},
        {62, (Avatars << 16) | 0x3333u, "avatar past the list, last cell"},
        {40, ((PathElementDecoration + PathKinds) << 16) | 0x3333u, "road kind past the list"},
        {50, 0xFEFF3333u, "avatar index just below the road values"},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each row, so a refusal is due to that one cell and not to damage left
        // from an earlier row.
        std::vector<uint32_t> cells = good;
        cells[damage.at] = damage.cell;
        const std::vector<uint8_t> damaged = CellBytes(cells);
        // Gives the world a real size again. Without this the width of 0 checked below could be
        // left over from the previous refusal.
        ASSERT_TRUE(m.world.Reset(4, 4));
        EXPECT_FALSE(m.world.ResetWithCells(Width, Height, damaged.data(), Avatars, PathKinds, &decorated))
            << damage.what;
        // A refusal must also empty the caller's list; on the first pass it still holds the two
        // words of the successful read.
        EXPECT_TRUE(decorated.empty()) << damage.what;
        EXPECT_EQ(m.world.Width(), 0) << damage.what;
        EXPECT_EQ(m.world.CellAt(0, 0), 0u) << damage.what;
    }
    // An avatar count past the road values cannot make a road value an avatar.
    std::vector<uint32_t> cells = good;
    cells[3] = ((PathElementDecoration + PathKinds) << 16) | 0x3333u;
    const std::vector<uint8_t> road = CellBytes(cells);
    // The list of decorated cells is left out here and in the next two calls, so it is optional.
    EXPECT_FALSE(m.world.ResetWithCells(Width, Height, road.data(), 0xFFFFFFFFu, PathKinds));
    EXPECT_FALSE(m.world.ResetWithCells(0, Height, bytes.data(), Avatars, PathKinds));
    EXPECT_FALSE(m.world.ResetWithCells(Width, Height, nullptr, Avatars, PathKinds));
}

TEST(World, PlayersAreCreatedByKindAndFoundByColour)
{
    ModelWorld m;
    // The second argument is the colour and the third the faction, as the checks below show.
    Player* human = m.world.CreatePlayer(0, 2, 3, Player::KindHuman);
    Player* computer = m.world.CreatePlayer(1, 4, 1, Player::KindComputer);
    ASSERT_TRUE(human && computer);
    EXPECT_EQ(human->Kind(), Player::KindHuman);
    EXPECT_EQ(computer->Kind(), Player::KindComputer);
    EXPECT_EQ(human->Faction(), 3);
    EXPECT_EQ(m.world.FindPlayer(4), computer);
    // 0 was passed as the human's first argument, not as its colour, so a lookup by 0 finds
    // nobody.
    EXPECT_EQ(m.world.FindPlayer(0), nullptr);
    EXPECT_EQ(m.world.CreatePlayer(0, 5, 1, 3), nullptr);  // no such kind
    EXPECT_EQ(m.world.CreatePlayer(0, 2, 1, 1), nullptr);  // colour taken
    EXPECT_EQ(m.world.CreatePlayer(0, 6, 1, 1), nullptr);  // no such colour
    // The three refused calls have added nobody to the list.
    EXPECT_EQ(m.world.PlayerCount(), 2);
    EXPECT_EQ(human->Fog().Points().Width(), 16 + 32);
}

TEST(World, FootprintsMarkCellsInsideTheMapAndTheLastAddedWins)
{
    ModelWorld m(8, 8);
    VisitableTemplate site;
    // Offsets from the site's position. At (0, 0) two of them fall off the map and are skipped, so
    // the first site marks only (0, 0) and (1, 1).
    site.footprint = {{0, 0}, {-1, 0}, {0, -1}, {1, 1}};
    auto first = CreateVisitableInstance(site, {0, 0});
    VisitableConstruction* firstSite = first.get();
    m.world.AddConstruction(std::move(first));
    EXPECT_EQ(m.world.ObjectAt(0, 0), firstSite);
    EXPECT_EQ(m.world.ObjectAt(1, 1), firstSite);
    auto second = CreateVisitableInstance(site, {2, 2});
    VisitableConstruction* secondSite = second.get();
    m.world.AddConstruction(std::move(second));
    EXPECT_EQ(m.world.ObjectAt(1, 1), firstSite);  // (2,2)+(-1,0) = (1,2); (1,1) is not the second's
    EXPECT_EQ(m.world.ObjectAt(2, 1), secondSite);
    auto third = CreateVisitableInstance(site, {0, 1});
    m.world.AddConstruction(std::move(third));
    EXPECT_NE(m.world.ObjectAt(0, 0), firstSite);  // (0,1)+(0,-1) overwrote it
    // Losing a grid cell to a later site does not remove the earlier one from the list; all three
    // are still owned by the world.
    EXPECT_EQ(m.world.Constructions().size(), 3u);
}

TEST(World, OwnedConstructionsAndCastlesGoToTheirOwners)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    auto mine = std::make_unique<TestOwnable>(MapPoint{3, 3}, 0);
    auto free = std::make_unique<TestOwnable>(MapPoint{5, 5}, NoOwner);
    auto orphan = std::make_unique<TestOwnable>(MapPoint{6, 6}, 4);  // a colour no player has
    TestOwnable* minePtr = mine.get();
    TestOwnable* orphanPtr = orphan.get();
    m.world.AddOwnableConstruction(std::move(mine), false);
    m.world.AddOwnableConstruction(std::move(free), false);
    m.world.AddOwnableConstruction(std::move(orphan), false);
    EXPECT_TRUE(red.HasOwnedObject(minePtr));
    // The free one and the orphan. An owner colour without a player is reset to NoOwner instead of
    // being kept, so no construction points at a missing player.
    EXPECT_EQ(m.world.UnownedOwnables().size(), 2u);
    EXPECT_EQ(orphanPtr->owner, NoOwner);
    EXPECT_EQ(m.world.ObjectAt(3, 3), minePtr);

    auto castle = std::make_unique<TestCastle>(MapPoint{8, 8}, 0, std::vector<std::pair<int, int>>{{0, 0}, {1, 0}});
    TestCastle* castlePtr = castle.get();
    m.world.AddCastle(std::move(castle), true);
    EXPECT_TRUE(red.HasCastle(castlePtr));
    EXPECT_EQ(red.CurrentCastle(), castlePtr);
    // (8, 8) plus the footprint offset (1, 0).
    EXPECT_EQ(m.world.ObjectAt(9, 8), castlePtr);
    EXPECT_FALSE(red.Fog().IsCellHidden(8, 8));  // recomputed: the castle's sight is revealed
}

TEST(World, HeroOnAConstructionRemembersItAndGivesItBack)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    auto mine = std::make_unique<TestOwnable>(MapPoint{4, 4});
    TestOwnable* minePtr = mine.get();
    m.world.AddOwnableConstruction(std::move(mine), false);
    Hero& hero = m.PlaceHero(red, {3, 4});
    EXPECT_EQ(m.world.ObjectAt(3, 4), &hero);
    EXPECT_EQ(hero.ObjectUnder(), nullptr);

    // A grid cell holds one object, so the hero replaces the construction there and keeps it as
    // the object under it. Entering is reported to the construction once.
    ASSERT_TRUE(m.world.MoveHero({3, 4}, {4, 4}));
    EXPECT_EQ(m.world.ObjectAt(4, 4), &hero);
    EXPECT_EQ(m.world.ObjectAt(3, 4), nullptr);
    EXPECT_EQ(hero.ObjectUnder(), minePtr);
    EXPECT_EQ(minePtr->entered, 1);
    EXPECT_EQ(hero.Position(), (MapPoint{4, 4}));

    ASSERT_TRUE(m.world.MoveHero({4, 4}, {5, 4}));
    // Leaving puts the remembered object back into the grid. Without that the cell would read as
    // empty although the construction still exists.
    EXPECT_EQ(m.world.ObjectAt(4, 4), minePtr);
    EXPECT_EQ(hero.ObjectUnder(), nullptr);
    EXPECT_EQ(minePtr->left, 1);
}

TEST(World, MovesAndPlacementsOutsideTheMapOrFromEmptyCellsAreRefused)
{
    ModelWorld m(8, 8);
    Player& red = m.AddPlayer(0);
    Hero& hero = m.PlaceHero(red, {2, 2});
    EXPECT_FALSE(m.world.MoveHero({3, 3}, {4, 4}));  // nobody there
    EXPECT_FALSE(m.world.MoveHero({-1, 2}, {4, 4}));
    EXPECT_FALSE(m.world.MoveHero({2, 2}, {8, 2}));  // the hero stays where it was
    EXPECT_EQ(m.world.ObjectAt(2, 2), &hero);
    EXPECT_FALSE(m.world.PlaceHero(hero, {-5, 100}));
    // A refused placement changes neither the grid cell nor the hero's own position, so the two
    // stay in agreement.
    EXPECT_EQ(hero.Position(), (MapPoint{2, 2}));

    m.world.AddMapItem(AnItem({5, 5}));
    // The target (6, 6) is free and on the map, so the refusal comes from what stands in the
    // source cell.
    EXPECT_FALSE(m.world.MoveHero({5, 5}, {6, 6}));  // an item is not a hero

    std::unique_ptr<Hero> outside = m.MakeHero();
    // The unique_ptr is passed without a move, so after a refusal the caller still owns the hero.
    // The player's hero count must not change either.
    EXPECT_FALSE(m.world.AddHero(outside, red, {8, 0}, 0, false));
    ASSERT_TRUE(outside);  // handed back
    EXPECT_EQ(red.HeroCount(), 1);
}

TEST(World, ItemsGuardsAndEventsAreListedAndRemoved)
{
    ModelWorld m;
    auto item = AnItem({1, 1});
    auto guard = AGuard({2, 1});
    auto event = std::make_unique<MapEvent>(MapPoint{3, 1});
    MapItem* itemPtr = item.get();
    MapGuard* guardPtr = guard.get();
    MapEvent* eventPtr = event.get();
    m.world.AddMapItem(std::move(item));
    m.world.AddGuard(std::move(guard));
    m.world.AddMapEvent(std::move(event));
    EXPECT_EQ(m.world.ObjectAt(1, 1), itemPtr);
    EXPECT_EQ(m.world.ObjectAt(2, 1), guardPtr);
    EXPECT_EQ(m.world.ObjectAt(3, 1), nullptr);  // events stay out of the grid
    m.world.RemoveMapItem(itemPtr);
    m.world.RemoveGuard(guardPtr);
    m.world.RemoveMapEvent(eventPtr);
    // A null pointer is accepted and removes nothing.
    m.world.RemoveMapEvent(nullptr);
    EXPECT_EQ(m.world.ObjectAt(1, 1), nullptr);
    EXPECT_EQ(m.world.ObjectAt(2, 1), nullptr);
    EXPECT_TRUE(m.world.MapItems().empty());
    EXPECT_TRUE(m.world.MapGuards().empty());
    EXPECT_TRUE(m.world.MapEvents().empty());
}

TEST(World, RemovingTheOnlyHumansLastHeroEndsTheGameAndKeepsThePlayer)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    // Blue needs a hero on the map so that only red runs out of them.
    m.PlaceHero(blue, {9, 9});
    Hero& hero = m.PlaceHero(red, {2, 2});
    ASSERT_TRUE(m.world.Begin(0, true));
    EXPECT_EQ(m.world.ActiveHuman(), &red);
    m.world.RemoveHero(&hero, false);
    EXPECT_EQ(m.game.vanquished, std::vector<int32_t>{0});
    EXPECT_EQ(m.game.defeats, std::vector<bool>{true});
    EXPECT_EQ(m.game.victories, 0);
    EXPECT_EQ(m.world.PlayerCount(), 2);
    EXPECT_EQ(m.world.ObjectAt(2, 2), nullptr);
    EXPECT_EQ(m.database.heroPool.Count(), 1);  // back in the pool, not deleted
    // The pool now owns the hero, so the reference is still valid and can be read after the
    // removal.
    EXPECT_TRUE(hero.IsOffMap());
    EXPECT_EQ(hero.Owner(), nullptr);
}

TEST(World, VanquishingAComputerEndsTheGameOnlyWithTwoPlayers)
{
    // With two players, removing blue leaves red alone and counts as a victory; with three, two
    // are left and the game goes on.
    for (int players : {2, 3}) {
        ModelWorld m;
        Player& red = m.AddPlayer(0);
        m.PlaceHero(red, {1, 1});
        Player& blue = m.AddPlayer(1, Player::KindComputer);
        if (players == 3)
            m.PlaceHero(m.AddPlayer(2, Player::KindComputer), {12, 12});
        Hero& blueHero = m.PlaceHero(blue, {9, 9});
        // Blue already exists at this point, so the construction really becomes blue's. Added
        // earlier, it would have been unowned from the start and the last checks would prove
        // nothing.
        auto mine = std::make_unique<TestOwnable>(MapPoint{5, 5}, 1);
        TestOwnable* minePtr = mine.get();
        m.world.AddOwnableConstruction(std::move(mine), false);
        ASSERT_TRUE(m.world.Begin(0, true));
        m.world.RemoveHero(&blueHero, false);
        EXPECT_EQ(m.world.FindPlayer(1), nullptr);
        EXPECT_EQ(m.world.PlayerCount(), players - 1);
        EXPECT_EQ(m.game.victories, players == 2 ? 1 : 0);
        EXPECT_TRUE(m.game.defeats.empty());
        // Owned constructions alone do not keep a player; they go back to the World.
        ASSERT_EQ(m.world.UnownedOwnables().size(), 1u);
        EXPECT_EQ(m.world.UnownedOwnables()[0].get(), minePtr);
        EXPECT_EQ(minePtr->owner, NoOwner);
    }
}

TEST(World, RemovingTheCurrentPlayerPassesTheTurn)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1, Player::KindComputer);
    Player& green = m.AddPlayer(2, Player::KindComputer);
    m.PlaceHero(red, {1, 1});
    Hero& blueHero = m.PlaceHero(blue, {3, 3});
    m.PlaceHero(green, {5, 5});
    ASSERT_TRUE(m.world.Begin(1, false));
    EXPECT_EQ(m.world.CurrentPlayer(), &blue);
    m.world.RemoveHero(&blueHero, true);
    // The turn goes on to green, the player after blue, and not back to red at the head of the
    // list.
    EXPECT_EQ(m.world.CurrentPlayer(), &green);
    EXPECT_EQ(m.world.PlayerCount(), 2);
}

TEST(World, BeginIsGuarded)
{
    ModelWorld m;
    EXPECT_FALSE(m.world.Begin(0, false));  // no players
    EXPECT_EQ(m.world.CurrentPlayer(), nullptr);
    Player& red = m.AddPlayer(3);
    EXPECT_TRUE(m.world.Begin(5, false));  // an unknown colour starts with the first player
    EXPECT_EQ(m.world.CurrentPlayer(), &red);
    EXPECT_EQ(m.game.timedEvents, 1);
    // The refused first call left no trace: both counts come to one after two calls.
    EXPECT_EQ(m.game.mapMessages.size(), 1u);
}

TEST(World, NextPlayerRunsTheDayAfterTheLastPlayerAndTheWeekOnDayEight)
{
    ModelWorld m;
    Player& red = m.AddPlayer(0);
    m.AddPlayer(1, Player::KindComputer);
    red.KingdomBonus()[StatGoldIncome] = 100;
    // Colour -1 belongs to nobody, so play starts with the first player, red, on day 1.
    ASSERT_TRUE(m.world.Begin(-1, true));
    // With two players every second call starts a new day. Twelve calls reach day 7 with red to
    // move, and the thirteenth passes the turn to blue within that day.
    for (int turn = 0; turn < 13; ++turn)
        m.world.NextPlayer();
    EXPECT_EQ(m.world.Day(), 7);
    // Six day changes at 100 each; starting the game on day 1 pays nothing.
    EXPECT_EQ(red.GetResource(Gold), 600);
    EXPECT_EQ(m.dialogs.newWeekShown, 0);
    // The first of these two calls opens day 8, and the second only hands the turn to blue. The
    // week dialog must therefore be shown once, not once per player.
    m.world.NextPlayer();
    m.world.NextPlayer();
    EXPECT_EQ(m.world.Day(), 8);
    EXPECT_EQ(m.dialogs.newWeekShown, 1);
    // Day 8 is shown as day 1 of week 2, since weeks have seven days and all three numbers count
    // from 1.
    EXPECT_EQ(m.game.mapMessages.back(), "#F4B4Month: #F9F91  #F4B4Week: #F9F92  #F4B4Day: #F9F91");
}

TEST(World, HidingArtifactCoversTheCarrierFromOtherPlayers)
{
    ModelWorld m;
    const uint16_t cloak = m.AddBonusArtifact(0, 1, StatAttack, 0, 4);
    Player& red = m.AddPlayer(0);
    Player& blue = m.AddPlayer(1);
    // Both players see the area beforehand, so a cell blue finds unexplored later was covered by
    // the carrier and not simply never seen.
    blue.Fog().ApplySpans(8, 8, 6, false);
    red.Fog().ApplySpans(8, 8, 6, false);
    Hero& hero = m.PlaceHero(red, {8, 8});
    ASSERT_TRUE(hero.Artifacts().EquipFree(cloak));
    // The artifact is equipped before the move, and the cover is checked around the cell the hero
    // arrives at.
    ASSERT_TRUE(m.world.MoveHero({8, 8}, {9, 8}));
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(9, 8));
    EXPECT_TRUE(blue.Fog().IsCellUnexplored(11, 8));
    // Four cells from the hero, this one stays explored, while (11, 8) at two cells is covered.
    // The cover has a limited reach.
    EXPECT_FALSE(blue.Fog().IsCellUnexplored(13, 8));
    EXPECT_FALSE(red.Fog().IsCellUnexplored(9, 8));
}

}  // namespace

#include "game/model/mapobjects/MapEvent.h"

namespace {

TEST(World, FindMapEventAtConsidersOnlyTheFirstEventOfACell)
{
    ModelWorld m;
    auto first = std::make_unique<MapEvent>(MapPoint{4, 4});
    // Bit n of the mask stands for colour n, so 0x02 is bit 1.
    first->SetPlayerMask(0x02);  // colour 1 only
    auto second = std::make_unique<MapEvent>(MapPoint{4, 4});
    // Bits 0 to 5 are set, so this event would accept colour 0. The nullptr for colour 0 below
    // therefore shows that it was not considered.
    second->SetPlayerMask(0x3F);
    auto elsewhere = std::make_unique<MapEvent>(MapPoint{5, 4});
    elsewhere->SetPlayerMask(0xFFFFFFFFu);
    MapEvent* firstPtr = first.get();
    MapEvent* elsewherePtr = elsewhere.get();
    m.world.AddMapEvent(std::move(first));
    m.world.AddMapEvent(std::move(second));
    m.world.AddMapEvent(std::move(elsewhere));
    EXPECT_EQ(m.world.FindMapEventAt({4, 4}, 1), firstPtr);
    EXPECT_EQ(m.world.FindMapEventAt({4, 4}, 0), nullptr);  // never the second one
    EXPECT_EQ(m.world.FindMapEventAt({5, 4}, 31), elsewherePtr);
    // The mask has all 32 bits set, so only a range check on the colour can refuse 32 and -1.
    // Shifting a 32-bit value by either is undefined in C++.
    EXPECT_EQ(m.world.FindMapEventAt({5, 4}, 32), nullptr);
    EXPECT_EQ(m.world.FindMapEventAt({5, 4}, -1), nullptr);
    EXPECT_EQ(m.world.FindMapEventAt({6, 4}, 1), nullptr);
    EXPECT_EQ(m.world.ObjectAt(4, 4), nullptr);
}

}  // namespace

namespace {

TEST(World, ObjectsAFilePlacesOutsideTheMapNeverTouchTheGrid)
{
    ModelWorld m(6, 6);
    m.world.AddMapItem(AnItem({-1, -1}));
    m.world.AddGuard(AGuard({6, 0}));
    m.world.AddMapItem(AnItem({INT32_MAX, INT32_MIN}));
    VisitableTemplate site;
    site.footprint = {{0, 0}, {1, 0}, {-1, 1}};
    // Adding the offset 1 to INT32_MAX overflows a signed 32-bit value, and the sum must not wrap
    // round to a cell of the map.
    m.world.AddConstruction(CreateVisitableInstance(site, {INT32_MAX, INT32_MAX}));
    m.world.AddConstruction(CreateVisitableInstance(site, {-1, 5}));  // only (0, 5) is on the map
    m.world.AddOwnableConstruction(std::make_unique<TestOwnable>(MapPoint{INT32_MIN, 3}), false);
    // Counts the whole grid, so a mark in any wrong cell is noticed, not just a missing one at (0,
    // 5).
    int occupied = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            occupied += m.world.ObjectAt(x, y) ? 1 : 0;
    EXPECT_EQ(occupied, 1);
    EXPECT_NE(m.world.ObjectAt(0, 5), nullptr);
    // Objects outside the map are still listed and owned by the world; they only have no grid
    // cell.
    EXPECT_EQ(m.world.MapItems().size(), 2u);
    EXPECT_EQ(m.world.MapGuards().size(), 1u);
    // Removing them is as safe as adding them.
    m.world.RemoveMapItem(m.world.MapItems()[0].get());
    m.world.RemoveGuard(m.world.MapGuards()[0].get());
    EXPECT_EQ(m.world.MapItems().size(), 1u);
    EXPECT_TRUE(m.world.MapGuards().empty());
}

}  // namespace
