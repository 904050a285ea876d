// The castle screen's build page: each build state's colour and mark on its row, the information
// panel's lines (the missing prerequisites cut to three and "(...)", costs of five resources on two
// lines with what the kingdom lacks marked), an empty building list, and the Build button refusing a
// building whose state went stale while it was shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/media/UiText.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/screens/castle/BuildPage.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/TextButton.h"
#include "tests/screens/castle/CastleTestWorld.h"

namespace {

// The tests add a castle to the fixture's world, open the screen on it, then select rows or tap
// Build. What follows is compared on two levels: the panel's line records and button against the
// model's buildings, and the drawn picture by counting pixels and sprites. The helpers work on the
// screen, harness and player of the base fixture, so the castle comes first, then Open, and only
// then List, Panel or Select. Changes made straight to the model reach the page through SetCastle,
// and the stale button test leaves that call out on purpose.
std::string Text(int32_t id)
{
    return UiTextString(id).ToUtf8();
}

class BuildPageTest : public CastleScreenTest {
protected:
    // Race 0 of size 3: its sixth dwelling lacks five buildings, its fourth four, its first the Tavern.
    Castle& Keep(std::vector<BuildingId> built = {}) { return AddRedCastle(built, u"Keep", 0, 3); }
    BuildList& List() { return *screen->GetBuildPage()->List(); }
    BuildInfoPanel& Panel() { return *screen->GetBuildPage()->Panel(); }
    // Rows stand in the order of the castle's building collection, so the result serves as list
    // row and as BuildAt index alike. An unknown id fails the test but returns 0, letting it run
    // on with the first row.
    int RowOf(const Castle& castle, BuildingId id)
    {
        for (int i = 0; i < castle.Buildings().Count(); ++i)
            if (castle.Buildings().At(i)->Id() == id)
                return i;
        ADD_FAILURE() << "no building " << id;
        return 0;
    }
    void Select(const Castle& castle, BuildingId id)
    {
        List().Select(RowOf(castle, id), true);
        // The stepped frame draws the new selection, so pixel counts taken next see the right
        // panel.
        h.Step(1);
    }
    // Keeps the panel's order within one kind. Name, headings, prerequisites and costs are
    // Centred; the sentence telling the building's state is Wrapped.
    std::vector<std::string> Texts(BuildInfoLine::Kind kind = BuildInfoLine::Centred)
    {
        std::vector<std::string> texts;
        for (const BuildInfoLine& line : Panel().Lines())
            if (line.kind == kind)
                texts.push_back(line.text.ToUtf8());
        return texts;
    }
};

TEST_F(BuildPageTest, EachStateHasItsColourAndMarkOnItsRow)
{
    Castle& keep = Keep();
    Open();
    ASSERT_GE(keep.Buildings().Count(), 4);
    // The list shows what the states are when it is drawn.
    for (int32_t state = 0; state < 4; ++state)
        keep.Buildings().At(state)->SetState(state);
    // The selection is kept off rows 0 to 3, which are measured below.
    List().Select(5, false);
    h.Step(1);
    for (int32_t state = 0; state < 4; ++state) {
        // Row n holds state n from the loop above; state 2, for example, is sought from y = 72 to
        // 87.
        const Rect row{181, 40 + 16 * state, 120, 16};
        const BuildStateLook& look = BuildStateLooks[state];
        EXPECT_GT(CountColourIn(h, row, look.colour), 10) << "state " << state;
        // Each row must hold its own mark once and no other. A look with icon 0 has no mark to
        // seek, yet its row is still searched for the others'.
        for (const BuildStateLook& other : BuildStateLooks)
            if (other.icon != 0) {
                EXPECT_EQ(CountSpriteIn(h, row, other.icon), other.icon == look.icon ? 1 : 0)
                    << "state " << state << ", icon " << other.icon;
            }
    }
    SnapshotTest(h);
}

TEST_F(BuildPageTest, ThePanelShowsWhatIsMissingAtMostFourLinesOfIt)
{
    Castle& keep = Keep();
    Open();
    const std::string requiresText = Text(19);
    const std::string costText = Text(20);
    struct Case {
        BuildingId id;
        size_t missing;
        // Four missing names still fit, while five become three and the dots, so both take four
        // lines. Building 5 thus wants seven lines: name, heading, three names, dots and cost
        // heading.
        bool cut;
    } cases[] = {{5, 5, true}, {3, 4, false}, {0, 1, false}};
    for (const Case& c : cases) {
        Select(keep, c.id);
        std::vector<uint16_t> missing;
        keep.Buildings().CollectMissingPrerequisites(*keep.Buildings().FindById(c.id), missing);
        ASSERT_EQ(missing.size(), c.missing) << c.id;
        std::vector<std::string> want{GetBuildingName(c.id).ToUtf8(), requiresText};
        for (size_t i = 0; i < (c.cut ? 3 : missing.size()); ++i)
            want.push_back(GetBuildingName(missing[i]).ToUtf8());
        if (c.cut)
            want.push_back("(...)");
        want.push_back(costText);
        std::vector<std::string> got = Texts();
        // The amounts after the cost heading are left out of the comparison. The minimum keeps a
        // list that is too short from being padded with empty strings.
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want) << "building " << c.id;
        EXPECT_GT(CountColourIn(h, Panel().AbsoluteRect(), 0xFC00), 10);  // "Requires:"
        EXPECT_GT(CountColourIn(h, Panel().AbsoluteRect(), 0xC514), 10);  // the names
        EXPECT_FALSE(Panel().BuildButton()->IsEnabled());
        if (c.cut)
            SnapshotTest(h, "-cut");
    }
}

TEST_F(BuildPageTest, BuiltBuildableAndBuiltTodayReadDifferently)
{
    // Building 0 lacks only the Tavern, so having it built makes that dwelling buildable further
    // down.
    Castle& keep = Keep({TavernBuildingId});
    Open();
    Select(keep, TavernBuildingId);
    std::vector<std::string> wrapped = Texts(BuildInfoLine::Wrapped);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[1], Text(148));
    EXPECT_FALSE(Panel().BuildButton()->IsEnabled());

    Select(keep, 0);
    wrapped = Texts(BuildInfoLine::Wrapped);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[1], Text(147));
    EXPECT_TRUE(Panel().BuildButton()->IsEnabled());
    EXPECT_GT(CountColourIn(h, Panel().AbsoluteRect(), 0xA7F4), 10);

    // Once the castle has built today, every unbuilt building is unavailable with nothing missing.
    ASSERT_TRUE(keep.BuildAt(RowOf(keep, MarketplaceBuilding)));
    // BuildAt changed the model directly; showing the same castle again refreshes the page.
    screen->SetCastle(&keep);
    Select(keep, 0);
    EXPECT_EQ(keep.Buildings().FindById(0)->State(), BuildingUnavailable);
    // The last line is taken from the panel itself, so its wording goes unchecked. What counts is
    // that no name stands between the two headings and one cost line follows.
    EXPECT_EQ(Texts(), (std::vector<std::string>{GetBuildingName(0).ToUtf8(), Text(19), Text(20), Texts().back()}));
    EXPECT_EQ(CountColourIn(h, Panel().AbsoluteRect(), 0xC514), 0);
    EXPECT_FALSE(Panel().BuildButton()->IsEnabled());
}

TEST_F(BuildPageTest, FiveCostResourcesTakeTwoLinesAndWhatIsLackingIsRed)
{
    Castle& keep = Keep();
    red.Resources() = ResourceSet{{1000000, 0, 1000, 1000, 1000, 1000, 1000}};  // no ore at all
    Open();
    const Building& dwelling = *keep.Buildings().FindById(3);
    std::vector<int> kinds;
    for (int kind = 0; kind < ResourceKindCount; ++kind)
        if (dwelling.Cost()[kind] != 0)
            kinds.push_back(kind);
    // Asserted because kinds[0] to kinds[4] are read below.
    ASSERT_EQ(kinds.size(), 5u);
    Select(keep, 3);
    std::vector<std::string> lines = Texts();
    const auto cost = std::find(lines.begin(), lines.end(), Text(20));
    ASSERT_NE(cost, lines.end());
    ASSERT_EQ(lines.end() - cost, 3) << "\"Cost:\" and two lines";
    // Rebuilds one cost in the panel's markup: icon, colour, amount. Kind 0 gives 1363, written as
    // #I0553. A stock equal to the cost is enough; only a smaller one is lacking.
    auto item = [&](int kind) {
        const bool lacking = red.GetResource(kind) < dwelling.Cost()[kind];
        return String::Format(u"  #I%04X%s%d  ", 1363 + kind, lacking ? u"#FF44" : u"#FCCC", dwelling.Cost()[kind])
            .ToUtf8();
    };
    EXPECT_EQ(cost[1], item(kinds[0]) + item(kinds[1]) + item(kinds[2]) + item(kinds[3]));
    EXPECT_EQ(cost[2], item(kinds[4]));
    // Both colours must occur, so the lines above cannot match with everything affordable or
    // everything lacking.
    EXPECT_NE((cost[1] + cost[2]).find("#FF44"), std::string::npos) << "the ore is lacking";
    EXPECT_NE((cost[1] + cost[2]).find("#FCCC"), std::string::npos);
}

TEST_F(BuildPageTest, AnEmptyBuildingListSelectsNothingAndShowsNothing)
{
    // A castle of a template of no race and no size holds no buildings.
    CastleTemplate shapeless;
    shapeless.race = 9;
    shapeless.size = 0;
    Castle empty(shapeless, {2, 3}, String(u"Empty"), false);
    ASSERT_EQ(empty.Buildings().Count(), 0);
    Keep();
    Open();
    screen->SetCastle(&empty);
    h.Step(1);
    EXPECT_EQ(List().Selection(), -1);
    EXPECT_EQ(Panel().Selected(), -1);
    EXPECT_TRUE(Panel().Lines().empty());
    EXPECT_FALSE(Panel().BuildButton()->IsEnabled());
    EXPECT_EQ(CountColourIn(h, Panel().AbsoluteRect(), 0xFE00), 0);
    // Nothing is selected, so the tap has no building to act on; the test only has to survive it.
    TapChild(Panel(), BuildInfoPanel::BuildButtonId);
    // The empty castle is local to this test and dies before the fixture's screen, which must let
    // go of it first.
    screen->SetCastle(nullptr);
}

TEST_F(BuildPageTest, BuildingTheTavernOpensItsPageCellAtOnce)
{
    Castle& keep = Keep();
    Open();
    EXPECT_FALSE(screen->PageSelector()->IsCellEnabled(CastleScreen::PageTavern));
    Select(keep, TavernBuildingId);
    // Read before the tap, since building takes the cost from the stock.
    const int32_t gold = red.GetResource(Gold);
    TapChild(Panel(), BuildInfoPanel::BuildButtonId);
    EXPECT_TRUE(keep.HasBuilding(TavernBuildingId));
    EXPECT_EQ(red.GetResource(Gold), gold - keep.Buildings().FindById(TavernBuildingId)->Cost()[Gold]);
    EXPECT_TRUE(screen->PageSelector()->IsCellEnabled(CastleScreen::PageTavern));
    EXPECT_FALSE(Panel().BuildButton()->IsEnabled());
}

TEST_F(BuildPageTest, AStaleBuildButtonBuildsNothing)
{
    Castle& keep = Keep();
    Open();
    Select(keep, TavernBuildingId);
    // Without an enabled button the tap below would prove nothing.
    ASSERT_TRUE(Panel().BuildButton()->IsEnabled());
    // The treasury emptied behind the page's back: the castle would still build, paying what it can.
    red.Resources() = ResourceSet{};
    TapChild(Panel(), BuildInfoPanel::BuildButtonId);
    EXPECT_FALSE(keep.HasBuilding(TavernBuildingId));
    // The refused tap must not use up the day's build.
    EXPECT_TRUE(keep.CanBuildToday());
    EXPECT_FALSE(Panel().BuildButton()->IsEnabled());

    // Or another build came first today.
    red.Resources() = RichStock();
    screen->SetCastle(&keep);
    Select(keep, TavernBuildingId);
    ASSERT_TRUE(Panel().BuildButton()->IsEnabled());
    ASSERT_TRUE(keep.BuildAt(RowOf(keep, MoatBuildingId)));
    // Taken after the Moat is paid for, so any difference could only come from the tap.
    const ResourceSet before = red.Resources();
    TapChild(Panel(), BuildInfoPanel::BuildButtonId);
    EXPECT_FALSE(keep.HasBuilding(TavernBuildingId));
    EXPECT_EQ(red.Resources(), before);
}

}  // namespace
