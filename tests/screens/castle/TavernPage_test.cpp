// The castle screen's tavern page: hiring the week's hero puts it at the gate and closes the Recruit
// button, the no-hero text, a hire refused once the castle's gate is taken; the rankings' values and
// order, tied players sharing a column, and rows revealed by the kingdom's built taverns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/screens/castle/KingdomRankings.h"
#include "game/screens/castle/TavernPage.h"
#include "game/widgets/TextButton.h"
#include "tests/programharness/SpriteSearch.h"
#include "tests/screens/castle/CastleTestWorld.h"

namespace {

// The cell tapped to open the tavern, the next one after the marketplace: 33 + 128 + 16 = 177.
constexpr Point TavernCell{33 + 128 + 16, 230};
constexpr int32_t HirePrice = 2500;

class TavernPageTest : public CastleScreenTest {
protected:
    // Gives every hero template the same gold price before a test makes its heroes, so the gold
    // taken by a hire is known whichever template is used.
    TavernPageTest()
    {
        for (HeroTemplate& hero : world.database.heroTemplates)
            hero.recruitCost[Gold] = HirePrice;
    }
    // Valid only after Open(), as it reads the page from the open screen.
    TavernPage& Page() { return *static_cast<TavernPage*>(screen->Page(CastleScreen::PageTavern)); }
    void ShowTavern()
    {
        h.Tap(TavernCell.x, TavernCell.y);
        ASSERT_EQ(screen->CurrentPage(), CastleScreen::PageTavern);
    }
    // The flag's top-left in a row band of the rankings for a group of `count` in column `column`.
    static Point FlagAt(const Rect& band, int32_t players, int32_t column, int32_t count, int32_t place)
    {
        // Three players share the band's 159 pixels as columns of 53, so column 1 has its middle
        // at 161 + 53 + 26 = 240. The group is centred there and each later flag of a tie stands 3
        // pixels further right. The halves are rounded down separately, which matters for an exact
        // pixel match.
        const int32_t d = band.w / players;
        return Point{band.x + column * d + d / 2 - RankingsPanel::GroupWidth(count) / 2 + 3 * place, band.y + 1};
    }
    // Rows are 26 pixels apart from y 37, and the flags start 14 below a row's top, under its
    // title. Row 2 has its flags from 37 + 52 + 14 = 103.
    static Rect Band(int32_t row) { return Rect{161, 37 + 26 * row + 14, 159, 11}; }
    // True when the flag is drawn at `at` with no differing pixel. A smaller `width` compares only
    // the left part, for a flag partly covered by the next one of its group.
    bool FlagStands(int32_t colour, Point at, int32_t width = 12)
    {
        return SpriteMismatches(h.BackBuffer(), UiSprite::Flag + static_cast<uint32_t>(colour), at,
                                Rect{at.x, at.y, width, 10}) == 0;
    }
};

// Follows one hire from the offer to the empty tavern, checking the model (visitor, owner, gold)
// and then the pixels.
TEST_F(TavernPageTest, HiringPutsTheHeroAtTheGateAndClosesTheButton)
{
    Castle& keep = AddRedCastle({TavernBuildingId});
    red.PickTavernHero(world.MakeHero(Wizard));
    Hero* forHire = red.TavernHero();
    ASSERT_NE(forHire, nullptr);
    forHire->SetName(String(u"Tessa"));
    Open();
    ShowTavern();
    TavernPage& page = Page();
    ASSERT_EQ(page.Tavern(), keep.GetTavern(true));
    EXPECT_EQ(page.Tavern()->HeroForHire(), forHire);
    EXPECT_EQ(page.RecruitButton()->AbsoluteRect(), (Rect{100, 98, 55, 19}));
    ASSERT_TRUE(page.RecruitButton()->IsEnabled());
    // The hero's name in its colour, and the portrait's frame.
    EXPECT_GT(CountColourIn(h, Rect{55, 44, 105, 15}, 0xA79E), 10);
    EXPECT_GT(CountColourIn(h, Rect{55, 59, 105, 15}, 0xE71C), 10);
    SnapshotTest(h, "-hero");

    // Read just before the tap, so the check depends on the difference and not on the size of the
    // rich treasury.
    const int32_t gold = red.GetResource(Gold);
    TapChild(page, TavernPage::RecruitId);
    EXPECT_EQ(keep.VisitingHero(), forHire);
    EXPECT_EQ(forHire->Owner(), &red);
    EXPECT_EQ(red.GetResource(Gold), gold - HirePrice);
    EXPECT_FALSE(page.RecruitButton()->IsEnabled());
    EXPECT_EQ(page.Tavern()->HeroForHire(), nullptr);
    // The model has changed already, but the pixels below need one more frame to be drawn.
    h.Step(1);
    // "There are no heroes in this Tavern ..." where the hero stood.
    EXPECT_EQ(CountColourIn(h, Rect{55, 44, 105, 15}, 0xA79E), 0);
    EXPECT_GT(CountColourIn(h, Rect{0, 57, 160, 85}, 0xE71C), 30);
    SnapshotTest(h, "-hired");
}

// The page was opened with the gate free. The hire must look at the gate again when the button is
// tapped, and a refusal must cost nothing.
TEST_F(TavernPageTest, AHireIsRefusedOnceTheGateIsTaken)
{
    Castle& keep = AddRedCastle({TavernBuildingId});
    red.PickTavernHero(world.MakeHero(Knight));
    Open();
    ShowTavern();
    ASSERT_TRUE(Page().RecruitButton()->IsEnabled());
    // A hero walked in while the page was shown.
    Hero& walker = world.PlaceHero(red, keep.Position());
    const int32_t gold = red.GetResource(Gold);
    // Counted after the walker was placed, so an unchanged count means that the tavern's hero did
    // not join.
    const int heroes = red.HeroCount();
    TapChild(Page(), TavernPage::RecruitId);
    EXPECT_EQ(keep.VisitingHero(), &walker);
    EXPECT_EQ(red.HeroCount(), heroes);
    EXPECT_EQ(red.GetResource(Gold), gold);
    // The refused hero stays on offer.
    EXPECT_NE(red.TavernHero(), nullptr);
    EXPECT_FALSE(Page().RecruitButton()->IsEnabled());
}

TEST(SortedPairs, KeepsAscendingKeysAndTiesInTheirOrder)
{
    SortedPairs pairs;
    const std::vector<std::pair<int32_t, int32_t>> inserted = {{-3, 0}, {-5, 1}, {-3, 2}, {-1, 3}, {-5, 4}, {-4, 5}};
    // Equal keys keep the order they came in: -5 arrives with 1 and later with 4, and comes out as
    // 1, 4. The rankings rely on this to keep tied players in a steady order.
    for (const auto& [key, colour] : inserted)
        pairs.Insert(key, colour);
    EXPECT_EQ(pairs.Entries(), (std::vector<SortedPairs::Entry>{{-5, 1}, {-5, 4}, {-4, 5}, {-3, 0}, {-3, 2}, {-1, 3}}));
}

// Asks RankingValue directly, without opening the screen, with amounts chosen so that each part of
// a sum can be told apart.
TEST_F(TavernPageTest, EachCategoryCountsWhatItSays)
{
    AddRedCastle({TavernBuildingId});
    AddRedCastle({});
    Hero& first = world.PlaceHero(red, {20, 20});
    Hero& second = world.PlaceHero(red, {21, 20});
    red.Resources() = ResourceSet{{2500, 5, 3, 1, 2, 0, 4}};
    first.GetArmy().Clear();
    first.GetArmy().SetSlot(0, 1, 10);
    second.GetArmy().Clear();
    red.KingdomBonus()[StatGoldIncome] = 1000;
    first.BaseStats()[StatGoldIncome] = 30;
    first.OwnBonuses()[StatGoldIncome] = 7;
    second.OwnBonuses()[StatGoldIncome] = 100;
    // Summed in 64 bits, and the garrisons are added as they stand, so the test doesn't depend on
    // what a new castle is given.
    int64_t strength = int64_t{first.GetArmy().Strength()} + second.GetArmy().Strength();
    for (int i = 0; i < red.CastleCount(); ++i)
        strength += red.CastleAt(i)->Garrison().Strength();
    EXPECT_EQ(RankingValue(red, RankTowns), 2);
    EXPECT_EQ(RankingValue(red, RankHeroes), 2);
    // Gold counts by the thousand and ore and wood by twos, each rounded down: 2500 gives 2, 5
    // gives 2, 3 gives 1. The rest count singly, for a total of 12.
    EXPECT_EQ(RankingValue(red, RankResources), 2 + 2 + 1 + 1 + 2 + 0 + 4);
    EXPECT_EQ(RankingValue(red, RankObelisks), 0);
    EXPECT_EQ(RankingValue(red, RankArtifacts), first.Artifacts().Count() + second.Artifacts().Count());
    EXPECT_EQ(RankingValue(red, RankArmyStrength), strength);
    // The kingdom's own bonus plus what both heroes bring, from base stats and from own bonuses
    // alike: 1137.
    EXPECT_EQ(RankingValue(red, RankIncome), 1000 + 30 + 7 + 100);
    // Blue owns no castle here, so red's two must not be counted for it.
    EXPECT_EQ(RankingValue(blue, RankTowns), 0);
}

TEST_F(TavernPageTest, TiedPlayersShareAColumnAndTheNextValueTakesTheNext)
{
    // Red and blue hold one castle each, a third player none: two columns used of three.
    Castle& keep = AddRedCastle({TavernBuildingId});
    world.AddCastle(0, 2, blue.Colour(), {20, 4}, String(u"Blue"));
    Player& green = world.AddPlayer(1, Player::KindComputer);
    Open();
    ShowTavern();
    const SortedPairs& towns = Page().Rankings()->GetRankings().Category(RankTowns);
    // Keys are the values negated, so ascending order puts the highest first: one town is -1 and
    // stands before 0.
    EXPECT_EQ(towns.Entries(),
              (std::vector<SortedPairs::Entry>{{-1, red.Colour()}, {-1, blue.Colour()}, {0, green.Colour()}}));
    EXPECT_EQ(Page().Rankings()->GetCastle(), &keep);
    const Rect band = Band(RankTowns);
    // The pair in the first column, 3 pixels apart and centred as a pair; the third alone in the second.
    EXPECT_TRUE(FlagStands(red.Colour(), FlagAt(band, 3, 0, 2, 0), 3));
    EXPECT_TRUE(FlagStands(blue.Colour(), FlagAt(band, 3, 0, 2, 1)));
    EXPECT_TRUE(FlagStands(green.Colour(), FlagAt(band, 3, 1, 1, 0)));
    // The third column starts at 161 + 2 x 53 = 267 and must stay empty: a tie uses up one column,
    // not one for each player.
    const int32_t d = band.w / 3;
    for (int32_t colour : {red.Colour(), blue.Colour(), green.Colour()})
        EXPECT_EQ(CountSpriteIn(h, Rect{band.x + 2 * d, band.y, band.w - 2 * d, band.h},
                                UiSprite::Flag + static_cast<uint32_t>(colour)),
                  0);
    SnapshotTest(h);
}

// One built tavern reveals one row and seven reveal all seven. A hidden row keeps its title, in
// the body colour, but shows no flags.
TEST_F(TavernPageTest, RowsAreRevealedByTheKingdomsBuiltTaverns)
{
    AddRedCastle({TavernBuildingId});
    Open();
    ShowTavern();
    RankingsPanel& panel = *Page().Rankings();
    EXPECT_EQ(panel.AbsoluteRect(), (Rect{161, 37, 159, 182}));
    EXPECT_EQ(panel.RevealedCount(), 1);
    for (int32_t row = 0; row < RankingCategoryCount; ++row) {
        const Rect title{161, 37 + 26 * row, 159, 13};
        const bool revealed = row == 0;
        EXPECT_EQ(CountColourIn(h, title, TextStylePreset::Caption.draw.colour) > 10, revealed) << row;
        EXPECT_EQ(CountColourIn(h, title, TextStylePreset::Body.draw.colour) > 10, !revealed) << row;
        // In the towns row red leads alone with one castle to none, so its flag is uncovered and
        // found whole.
        EXPECT_EQ(CountSpriteIn(h, Band(row), UiSprite::Flag + static_cast<uint32_t>(red.Colour())), revealed ? 1 : 0)
            << row;
    }

    // Six more castles with taverns: every row.
    for (int i = 0; i < 6; ++i)
        AddRedCastle({TavernBuildingId}, u"More");
    // The castles were added while the page was open, so it is shown again by hand to count the
    // taverns anew.
    Page().OnShow();
    h.Step(1);
    EXPECT_EQ(panel.RevealedCount(), 7);
    for (int32_t row = 0; row < RankingCategoryCount; ++row) {
        EXPECT_GT(CountColourIn(h, Rect{161, 37 + 26 * row, 159, 13}, TextStylePreset::Caption.draw.colour), 10) << row;
        // Either flag will do: where red and blue tie, the upper flag covers part of the other,
        // and only one can be found whole.
        EXPECT_GE(CountSpriteIn(h, Band(row), UiSprite::Flag + static_cast<uint32_t>(blue.Colour())) +
                      CountSpriteIn(h, Band(row), UiSprite::Flag + static_cast<uint32_t>(red.Colour())),
                  1)
            << row;
    }
    SnapshotTest(h);
}

}  // namespace
