// The castle screen's marketplace page: the rates by marketplace count, trades taking pay x n and giving
// gain x n with both selections cleared, a stock below one price closing the slider and max, the same
// resource on both sides, and trades held to what the received stock can keep.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/media/TextStylePreset.h"
#include "game/screens/castle/MarketPage.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/TextButton.h"
#include "tests/screens/castle/CastleTestWorld.h"

namespace {

// The cell tapped to open the marketplace. The page cells lie 32 pixels apart from x 33 and the 16
// reaches a cell's middle, so this one is tapped at 33 + 96 + 16 = 145.
constexpr Point MarketCell{33 + 96 + 16, 230};
// 2147483647, the most an int32_t stock can hold and so the ceiling for what a trade may bring in.
constexpr int32_t Most = std::numeric_limits<int32_t>::max();

// One case of the rate table, giving `give` for `get` at a marketplace count of `level`. The rate
// is written gain first, then pay: {25, 1} is 25 received for 1 given, {1, 2500} is 1 received for
// 2500 given.
struct RateRow {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    int give;
    int get;
    int32_t level;
    MarketRate rate;
    const char* reads;  // the get button's value row
};

class MarketRates : public ::testing::TestWithParam<RateRow> { };

// Needs no world and no screen. The button is fed the expected rate, not the computed one, so a
// wrong rate and a wrong text fail separately.
TEST_P(MarketRates, FollowTheResourceValuesAndTheMarketplaceCount)
{
    const RateRow& row = GetParam();
    EXPECT_EQ(MarketTradeRate(row.give, row.get, row.level), row.rate);
    MarketResourceButton button(nullptr, nullptr, Rect{0, 0, 44, 40}, row.get, 0);
    button.SetValues(row.rate.gain, row.rate.pay);
    // A pay of 1 is left out of the text: {50, 1} reads "50" and {1, 1} reads "1", while {1, 10}
    // reads "1 : 10".
    EXPECT_EQ(button.ValueText().ToUtf8(), row.reads);
}

// Gold for wood falls from 2500 at one marketplace to 500 at nine. The row at 15 still asks 500,
// which pins the count being capped at nine.
INSTANTIATE_TEST_SUITE_P(Table, MarketRates,
                         ::testing::Values(RateRow{"WoodForGold", Wood, Gold, 1, {25, 1}, "25"},
                                           RateRow{"GoldForWood", Gold, Wood, 1, {1, 2500}, "1 : 2500"},
                                           RateRow{"WoodForOre", Wood, Ore, 1, {1, 10}, "1 : 10"},
                                           RateRow{"MercuryForGold", Mercury, Gold, 1, {50, 1}, "50"},
                                           RateRow{"GemsForCrystal", Gems, Crystal, 1, {1, 10}, "1 : 10"},
                                           RateRow{"WoodForOreAtNine", Wood, Ore, 9, {1, 2}, "1 : 2"},
                                           RateRow{"GoldForWoodAtNine", Gold, Wood, 9, {1, 500}, "1 : 500"},
                                           RateRow{"NineAtMost", Gold, Wood, 15, {1, 500}, "1 : 500"},
                                           RateRow{"OreForWoodAtNineteen", Ore, Wood, 19, {1, 2}, "1 : 2"},
                                           RateRow{"MercuryForOreAtNine", Mercury, Ore, 9, {1, 1}, "1"}),
                         [](const ::testing::TestParamInfo<RateRow>& info) { return std::string(info.param.name); });

class MarketPageTest : public CastleScreenTest {
protected:
    // Hides the base Open, hence the qualified call below. Each marketplace stands in a castle of
    // its own, because the rate level counts them across red's castles.
    MarketPanel& Open(const ResourceSet& stock, int marketplaces = 1)
    {
        for (int i = 0; i < marketplaces; ++i)
            AddRedCastle({TavernBuildingId, MarketplaceBuilding});
        // Replaces the rich treasury of the base fixture before the page is first shown, so the
        // panel starts from exactly this stock.
        red.Resources() = stock;
        CastleScreenTest::Open();
        h.Tap(MarketCell.x, MarketCell.y);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_EQ(screen->CurrentPage(), CastleScreen::PageMarket);
        return *static_cast<MarketPage*>(screen->Page(CastleScreen::PageMarket))->Panel();
    }
    void TapView(View& view)
    {
        const Point p = CentreOf(view);
        h.Tap(p.x, p.y);
    }
    // Puts the amounts in the order ResourceSet keeps them: gold, ore, wood, mercury, then three
    // kinds left at 0.
    ResourceSet Stock(int32_t gold, int32_t ore, int32_t wood, int32_t mercury = 0)
    {
        return ResourceSet{{gold, ore, wood, mercury, 0, 0, 0}};
    }
};

TEST_F(MarketPageTest, ButtonsStandInTheirBlocksAndGiveButtonsShowTheStock)
{
    // Seven different amounts, so a give button showing another resource's stock can't pass by
    // chance.
    MarketPanel& panel = Open(ResourceSet{{7000, 11, 12, 13, 14, 15, 16}});
    EXPECT_EQ(panel.AbsoluteRect(), (Rect{5, 42, 310, 200}));
    EXPECT_EQ(panel.RateLevel(), 1);
    // Places are relative to the panel. Columns are 45 pixels apart and rows 41, and the get block
    // repeats the give block 155 to the right (11 becomes 166). Gold breaks the pattern: it stands
    // at the far left of one block and the far right of the other.
    struct Place {
        int resource;
        Point give;
        Point get;
    } places[] = {{Wood, {11, 14}, {166, 14}},   {Mercury, {56, 14}, {211, 14}}, {Ore, {101, 14}, {256, 14}},
                  {Sulfur, {11, 55}, {166, 55}}, {Crystal, {56, 55}, {211, 55}}, {Gems, {101, 55}, {256, 55}},
                  {Gold, {11, 96}, {256, 96}}};
    for (const Place& place : places) {
        EXPECT_EQ(panel.GiveButton(place.resource)->GetRect(), (Rect{place.give.x, place.give.y, 44, 40}));
        EXPECT_EQ(panel.GetButton(place.resource)->GetRect(), (Rect{place.get.x, place.get.y, 44, 40}));
        EXPECT_EQ(panel.GiveButton(place.resource)->First(), red.GetResource(place.resource));
        // With no give resource chosen there is no rate to quote, so every get button reads the
        // same.
        EXPECT_EQ(panel.GetButton(place.resource)->ValueText().ToUtf8(), "n/a");
    }
    EXPECT_EQ(panel.Slider()->GetRect(), (Rect{67, 134, 176, 15}));
    EXPECT_EQ(panel.MaxButton()->GetRect(), (Rect{100, 154, 50, 19}));
    EXPECT_EQ(panel.TradeButton()->GetRect(), (Rect{160, 154, 50, 19}));
    EXPECT_FALSE(panel.Slider()->IsEnabled());
    EXPECT_FALSE(panel.MaxButton()->IsEnabled());
    EXPECT_FALSE(panel.TradeButton()->IsEnabled());
    // The neutral words in the offer box, and no offer.
    const Rect offer{5 + 67, 42 + 100, 176, 32};
    EXPECT_GT(CountColourIn(h, offer, TextStylePreset::SmallBody.draw.colour), 20);
    EXPECT_EQ(CountColourIn(h, offer, TextStylePreset::Caption.draw.colour), 0);
    SnapshotTest(h);
}

// One trade played through the page. `n` is both the slider position expected before trading and
// the number of times the rate is applied.
struct TradeRow {
    const char* name;
    int give;
    int get;
    ResourceSet stock;
    int marketplaces;
    int32_t steps;  // forward-arrow taps; -1 the max button
    int32_t n;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class MarketTrades : public MarketPageTest, public ::testing::WithParamInterface<TradeRow> { };

TEST_P(MarketTrades, TakePayTimesNGiveGainTimesNAndClearBothSides)
{
    const TradeRow& row = GetParam();
    MarketPanel& panel = Open(row.stock, row.marketplaces);
    // Uses the level the panel itself counted, so the row needs no rate of its own; the rates are
    // pinned by the MarketRates table.
    const MarketRate rate = MarketTradeRate(row.give, row.get, panel.RateLevel());
    TapView(*panel.GiveButton(row.give));
    TapView(*panel.GetButton(row.get));
    EXPECT_TRUE(panel.GiveButton(row.give)->IsSelected());
    EXPECT_TRUE(panel.GetButton(row.get)->IsSelected());
    EXPECT_EQ(panel.GetButton(row.get)->First(), rate.gain);
    EXPECT_EQ(panel.GetButton(row.get)->Second(), rate.pay);
    // The given resource can't be bought with itself, even while the other get buttons quote a
    // rate.
    EXPECT_EQ(panel.GetButton(row.give)->ValueText().ToUtf8(), "n/a");
    EXPECT_TRUE(panel.Slider()->IsEnabled());
    EXPECT_TRUE(panel.MaxButton()->IsEnabled());
    // Both sides are chosen but the slider is still at 0, so there is nothing to trade yet.
    EXPECT_FALSE(panel.TradeButton()->IsEnabled());
    if (row.steps < 0) {
        TapView(*panel.MaxButton());
    } else {
        for (int32_t i = 0; i < row.steps; ++i) {
            TapView(*panel.Slider()->ForwardArrow());
            h.Step(12);  // past the double-tap time
        }
    }
    // Fatal on purpose: the amounts checked after the trade mean nothing if the slider stopped
    // elsewhere.
    ASSERT_EQ(panel.Slider()->Position(), row.n);
    ASSERT_TRUE(panel.TradeButton()->IsEnabled());
    // The offer in the caption style.
    EXPECT_GT(CountColourIn(h, Rect{72, 142, 176, 32}, TextStylePreset::Caption.draw.colour), 10);
    SnapshotTest(h);
    TapView(*panel.TradeButton());
    // Compared with the row's untouched stock. For GoldForWoodTwoOfThem that is 5001 - 2500 x 2 =
    // 1 gold left and 0 + 1 x 2 = 2 wood.
    EXPECT_EQ(red.GetResource(row.give), row.stock[row.give] - rate.pay * row.n);
    EXPECT_EQ(red.GetResource(row.get), row.stock[row.get] + rate.gain * row.n);
    for (int kind = 0; kind < ResourceKindCount; ++kind) {
        if (kind != row.give && kind != row.get) {
            EXPECT_EQ(red.GetResource(kind), row.stock[kind]) << kind;
        }
        EXPECT_FALSE(panel.GiveButton(kind)->IsSelected()) << kind;
        EXPECT_FALSE(panel.GetButton(kind)->IsSelected()) << kind;
        // The give buttons must follow the new stock at once, without the page being shown again.
        EXPECT_EQ(panel.GiveButton(kind)->First(), red.GetResource(kind)) << kind;
    }
    EXPECT_EQ(panel.SelectedGive(), -1);
    EXPECT_EQ(panel.SelectedGet(), -1);
    EXPECT_FALSE(panel.TradeButton()->IsEnabled());
}

// The max rows round down to whole trades: 5001 gold at 2500 a wood gives 2. The arrow rows stop
// below the maximum: 35 wood at 10 an ore would allow 3, but one tap trades 1. GoldForWoodAtThree
// gets 2 wood from 3000 gold, which one marketplace's price would not allow.
INSTANTIATE_TEST_SUITE_P(
    Table, MarketTrades,
    ::testing::Values(TradeRow{"WoodForGoldAll", Wood, Gold, {{100, 0, 10, 0, 0, 0, 0}}, 1, -1, 10},
                      TradeRow{"GoldForWoodTwoOfThem", Gold, Wood, {{5001, 0, 0, 0, 0, 0, 0}}, 1, -1, 2},
                      TradeRow{"WoodForOreOne", Wood, Ore, {{0, 3, 35, 0, 0, 0, 0}}, 1, 1, 1},
                      TradeRow{"MercuryForGoldTwo", Mercury, Gold, {{0, 0, 0, 9, 0, 0, 0}}, 1, 2, 2},
                      TradeRow{"GoldForWoodAtThree", Gold, Wood, {{3000, 0, 0, 0, 0, 0, 0}}, 3, -1, 2}),
    [](const ::testing::TestParamInfo<TradeRow>& info) { return std::string(info.param.name); });

// One gold short of the price of 2500. The rate is still quoted, and tapping the closed buttons
// must leave both stocks as they were.
TEST_F(MarketPageTest, AStockBelowOnePriceClosesTheSliderAndMax)
{
    MarketPanel& panel = Open(Stock(2499, 0, 0));
    TapView(*panel.GiveButton(Gold));
    TapView(*panel.GetButton(Wood));
    EXPECT_EQ(panel.GetButton(Wood)->ValueText().ToUtf8(), "1 : 2500");
    EXPECT_FALSE(panel.Slider()->IsEnabled());
    EXPECT_FALSE(panel.MaxButton()->IsEnabled());
    EXPECT_FALSE(panel.TradeButton()->IsEnabled());
    TapView(*panel.MaxButton());
    TapView(*panel.TradeButton());
    EXPECT_EQ(red.GetResource(Gold), 2499);
    EXPECT_EQ(red.GetResource(Wood), 0);
}

TEST_F(MarketPageTest, TheSameResourceOnBothSidesOffersNoTrade)
{
    MarketPanel& panel = Open(Stock(5000, 50, 50));
    TapView(*panel.GiveButton(Ore));
    TapView(*panel.GetButton(Ore));
    EXPECT_EQ(panel.GetButton(Ore)->ValueText().ToUtf8(), "n/a");
    // The give side alone sets the rates, so wood is quoted for ore although ore is also the
    // chosen get resource.
    EXPECT_EQ(panel.GetButton(Wood)->ValueText().ToUtf8(), "1 : 10");
    EXPECT_FALSE(panel.Slider()->IsEnabled());
    EXPECT_FALSE(panel.MaxButton()->IsEnabled());
    // Another give resource moves the selection and the rates.
    TapView(*panel.GiveButton(Wood));
    EXPECT_FALSE(panel.GiveButton(Ore)->IsSelected());
    EXPECT_TRUE(panel.GiveButton(Wood)->IsSelected());
    EXPECT_EQ(panel.GetButton(Ore)->ValueText().ToUtf8(), "1 : 10");
    // Ore is still chosen on the get side without a second tap, so the pair is valid at once: 50
    // wood at 10 an ore allows a trade.
    EXPECT_TRUE(panel.MaxButton()->IsEnabled());
}

TEST_F(MarketPageTest, ATradeGivesNoMoreThanTheReceivedStockCanHold)
{
    // Room for 100 more gold against 1000 wood, so the limit comes from the receiving side and not
    // from what red can pay.
    MarketPanel& panel = Open(Stock(Most - 100, 0, 1000));
    TapView(*panel.GiveButton(Wood));
    TapView(*panel.GetButton(Gold));
    // 25 gold a wood: four woods fill the treasury, a fifth would be paid and lost.
    EXPECT_EQ(panel.MaxTrade(), 4);
    TapView(*panel.MaxButton());
    EXPECT_EQ(panel.Slider()->Position(), 4);
    TapView(*panel.TradeButton());
    EXPECT_EQ(red.GetResource(Wood), 996);
    EXPECT_EQ(red.GetResource(Gold), Most);
    // A full treasury offers nothing more.
    TapView(*panel.GiveButton(Wood));
    TapView(*panel.GetButton(Gold));
    EXPECT_FALSE(panel.MaxButton()->IsEnabled());
}

// The slider's position was worked out from an older stock, so the trade must look at the stock
// again when it is made.
TEST_F(MarketPageTest, AStockSpentMeanwhileIsNotTradedAgain)
{
    MarketPanel& panel = Open(Stock(0, 0, 40));
    TapView(*panel.GiveButton(Wood));
    TapView(*panel.GetButton(Gold));
    TapView(*panel.MaxButton());
    ASSERT_EQ(panel.Slider()->Position(), 40);
    // Changed behind the panel's back: the slider was set for 40 wood and now only 10 are there.
    red.Resources()[Wood] = 10;
    TapView(*panel.TradeButton());
    // The whole trade is refused, not cut down to the 10 wood that remain.
    EXPECT_EQ(red.GetResource(Wood), 10);
    EXPECT_EQ(red.GetResource(Gold), 0);
}

}  // namespace
