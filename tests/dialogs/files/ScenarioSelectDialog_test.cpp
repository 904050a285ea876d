// The scenario selection dialog over a scratch maps folder: the sort keys (stable among equals, the name
// key unsigned over the first two units), the sort key and row kept in the settings and clamped to the
// list, maps no human may play, and the Info text.
#include "game/dialogs/files/ScenarioSelectDialog.h"

#include "game/dialogs/files/ScenarioRows.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/FogMap.h"
#include "tests/dialogs/files/ScenarioFiles.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// One comparison of the whole list checks both the order and the number of maps, and a failure
// prints readable names.
std::vector<std::string> Names(const std::vector<ScenarioInfo>& maps)
{
    std::vector<std::string> names;
    for (const ScenarioInfo& info : maps)
        names.push_back(info.name.ToUtf8());
    return names;
}

// The first unit fills the upper 16 bits and the second the lower, with zero for a missing one.
// "AB" gives 0x0041 and 0x0042, so 0x00410042, and "ABZ" gives the same because its third unit is
// not read.
TEST(MapSorting, NameKeyTakesTheFirstTwoUnitsUnsigned)
{
    struct Case {
        std::u16string name;
        uint32_t key;
    };
    const Case cases[] = {
        {u"", 0},
        {u"A", 0x00410000},
        {u"AB", 0x00410042},
        {u"ABZ", 0x00410042},
        {u"\x8000", 0x80000000},
        {u"\xFFFF\xFFFF", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        ScenarioInfo info;
        info.name = String(c.name.c_str(), static_cast<uint32_t>(c.name.size()));
        EXPECT_EQ(MapSortValue(info, MapSortKey::Name), c.key) << info.name.ToUtf8();
    }
    // Above 0x7FFF a first unit still sorts after the letters.
    std::vector<ScenarioInfo> maps(3);
    // The escape ends at the x, which is no hex digit, so the name is the two units 0x8000 and x.
    // Compared as a signed number its key would be negative and would put this map first.
    maps[0].name = String(u"\x8000x");
    maps[1].name = String(u"Zed");
    maps[2].name = String(u"Ab");
    SortMaps(maps, MapSortKey::Name);
    EXPECT_EQ(maps[0].name, String(u"Ab"));
    EXPECT_EQ(maps[2].name, String(u"\x8000x"));
}

// The three sorts run on one list in turn, so each leaves ties in the order the sort before it
// made. That is how maps of equal size or equal player count come out by name.
TEST(MapSorting, EqualKeysKeepTheirOrder)
{
    std::vector<ScenarioInfo> maps;
    for (auto [name, size, slots] : {std::tuple{u"Delta", 1, 2},
                                     {u"Bravo", 0, 4},
                                     {u"Echo", 1, 4},
                                     {u"Alpha", 0, 2},
                                     {u"Abacus", 1, 3},
                                     {u"Aberdeen", 1, 3}}) {
        maps.push_back(MakeScenario(name, size, std::vector<int32_t>(size_t(slots), 2)));
    }
    SortMaps(maps, MapSortKey::Name);
    // "Abacus" and "Aberdeen" agree in "Ab": the scan's order stays.
    EXPECT_EQ(Names(maps), (std::vector<std::string>{"Abacus", "Aberdeen", "Alpha", "Bravo", "Delta", "Echo"}));
    // Alpha and Bravo have size 0 and the other four size 1; within each group the order of the
    // name sort remains.
    SortMaps(maps, MapSortKey::Size);
    EXPECT_EQ(Names(maps), (std::vector<std::string>{"Alpha", "Bravo", "Abacus", "Aberdeen", "Delta", "Echo"}));
    // Two slots for Alpha and Delta, three for Abacus and Aberdeen, four for Bravo and Echo.
    SortMaps(maps, MapSortKey::Players);
    EXPECT_EQ(Names(maps), (std::vector<std::string>{"Alpha", "Delta", "Abacus", "Aberdeen", "Bravo", "Echo"}));
}

TEST(MapInfoText, AddsTheAuthorLineOnlyWhenThereIsOne)
{
    ScenarioInfo info = MakeScenario(u"Map", 0, {0});
    EXPECT_EQ(ScenarioInfoText(info), String(u"A land of rivers."));
    // The author follows the description after one blank line; with no author neither the blank
    // line nor the label appears.
    info.author = String(u"Mapmaker");
    EXPECT_EQ(ScenarioInfoText(info), String(u"A land of rivers.\n\nAuthor: Mapmaker"));
}

// Four readable maps and a broken one that no list may show. In Aardvark each slot has allowed
// control 1, which leaves no place for a human; the other three have at least one slot a human can
// take. The tests lean on these sizes, slot counts and names for their expected orders, so a
// changed map changes several of them.
class ScenarioSelectTest : public DialogFixture {
protected:
    ScenarioSelectTest()
    {
        maps.Write("beta.zvm", MakeScenario(u"Beta", 1, {0, 1}));
        maps.Write("alpha.zvm", MakeScenario(u"Alpha", 2, {2, 2, 1}));
        maps.Write("aardvark.zvm", MakeScenario(u"Aardvark", 1, {1, 1}));
        maps.Write("gamma.zvm", MakeScenario(u"Gamma", 0, {0}));
        maps.WriteBytes("broken.zvm", {'G', 'M', 'A', 'P', 56, 0});
        // The dialog writes its sort key and row into the global settings. The values found here
        // are put back by the destructor, so that no test leaves its choice to the next.
        m_sortKey = TheSettings.Get(SettingMapListSortKey);
        m_lastRow = TheSettings.Get(SettingMapListLastEntry);
    }
    ~ScenarioSelectTest() override
    {
        TheSettings.SetClamped(SettingMapListSortKey, m_sortKey);
        TheSettings.SetClamped(SettingMapListLastEntry, m_lastRow);
    }

    // The same row height of 15 as in the save list, tapped at its middle; row 2 is hit 37 below
    // the list's top.
    Point Row(ScenarioSelectDialog& dialog, int32_t row)
    {
        const Rect list = dialog.FindChild(ScenarioSelectDialog::ListId)->AbsoluteRect();
        return Point{list.x + 100, list.y + 15 * row + 7};
    }
    void Tap(ScenarioSelectDialog& dialog, int32_t id)
    {
        const Rect r = dialog.FindChild(id)->AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    bool Enabled(ScenarioSelectDialog& dialog, int32_t id) { return dialog.FindChild(id)->IsSelfEnabled(); }

    // Swaps MapsFolder before the constructor's body writes the maps, and restores it when the
    // fixture goes.
    ScratchFolder maps{MapsFolder};
    int32_t m_sortKey;
    int32_t m_lastRow;
};

TEST_F(ScenarioSelectTest, OpensWithTheStoredKeyAndRowClampedToTheList)
{
    // The stored keys are 0 for size, 1 for players and 2 for name.
    TheSettings.SetClamped(SettingMapListSortKey, 0);
    // Row 9 is past the end of four maps, so the dialog must open on row 3. In this order that is
    // Alpha, which a human may play, and so Ok and Info start enabled.
    TheSettings.SetClamped(SettingMapListLastEntry, 9);
    ScenarioSelectDialog dialog(&h.Dispatcher());
    h.After(2, [&] {
        // By size; equal sizes in name order.
        EXPECT_EQ(Names(dialog.Maps()), (std::vector<std::string>{"Gamma", "Aardvark", "Beta", "Alpha"}));
        EXPECT_EQ(dialog.SelectedIndex(), 3) << "row 9 clamped to the last row";
        EXPECT_TRUE(Enabled(dialog, DialogOk));
        EXPECT_TRUE(Enabled(dialog, ScenarioSelectDialog::InfoId));
        Snapshot();
        // A map no human may play disables Ok and Info...
        h.PostTap(Row(dialog, 1).x, Row(dialog, 1).y);
    });
    h.After(3, [&] {
        EXPECT_EQ(dialog.SelectedIndex(), 1);
        // The row is stored as soon as it is selected, not when the dialog closes.
        EXPECT_EQ(TheSettings.Get(SettingMapListLastEntry), 1);
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        EXPECT_FALSE(Enabled(dialog, ScenarioSelectDialog::InfoId));
        // ...yet a double tap still chooses it.
        h.PostTap(Row(dialog, 1).x, Row(dialog, 1).y);
    });
    // The result is Ok although the Ok button is disabled: the double tap does not go through the
    // button.
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    ASSERT_NE(dialog.SelectedScenario(), nullptr);
    EXPECT_EQ(dialog.SelectedScenario()->name, String(u"Aardvark"));
    EXPECT_EQ(dialog.SelectedScenario()->isMap, 1);

    // Reopened: the same key and row.
    ScenarioSelectDialog again(&h.Dispatcher());
    // The wait counts from this call, not from the start of the test. Nothing is tapped before the
    // checks, so the selection can only come from the settings.
    h.After(2, [&] {
        EXPECT_EQ(again.SelectedIndex(), 1);
        EXPECT_EQ(again.SelectedScenario()->name, String(u"Aardvark"));
        Tap(again, DialogCancel);
    });
    EXPECT_EQ(again.DoModal(), DialogCancel);
}

// The selection is a row number, not a map. Sorting by players moves Gamma, with its single slot,
// into row 0 where Aardvark was, and the selected scenario changes with it.
TEST_F(ScenarioSelectTest, SortButtonsStoreTheirKeyAndKeepTheRowAndButtons)
{
    TheSettings.SetClamped(SettingMapListSortKey, 2);
    TheSettings.SetClamped(SettingMapListLastEntry, 0);
    ScenarioSelectDialog dialog(&h.Dispatcher());
    h.After(2, [&] {
        EXPECT_EQ(Names(dialog.Maps()), (std::vector<std::string>{"Aardvark", "Alpha", "Beta", "Gamma"}));
        EXPECT_FALSE(Enabled(dialog, DialogOk)) << "Aardvark has no human slot";
        Tap(dialog, ScenarioSelectDialog::SortByPlayersId);
    });
    h.After(4, [&] {
        EXPECT_EQ(TheSettings.Get(SettingMapListSortKey), 1);
        EXPECT_EQ(Names(dialog.Maps()), (std::vector<std::string>{"Gamma", "Aardvark", "Beta", "Alpha"}));
        // The row stays; the buttons keep their state until the selection changes.
        EXPECT_EQ(dialog.SelectedIndex(), 0);
        EXPECT_EQ(dialog.SelectedScenario()->name, String(u"Gamma"));
        // Gamma could be played, yet Ok is still disabled as it was for Aardvark, since sorting
        // does not count as a new selection.
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        Tap(dialog, ScenarioSelectDialog::SortBySizeId);
    });
    h.After(6, [&] {
        EXPECT_EQ(TheSettings.Get(SettingMapListSortKey), 0);
        Tap(dialog, ScenarioSelectDialog::SortByNameId);
    });
    h.After(8, [&] {
        EXPECT_EQ(TheSettings.Get(SettingMapListSortKey), 2);
        Tap(dialog, DialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
}

TEST_F(ScenarioSelectTest, InfoShowsTheMapAndKeepsTheSelection)
{
    TheSettings.SetClamped(SettingMapListSortKey, 2);
    // In name order row 2 is Beta, after Aardvark and Alpha.
    TheSettings.SetClamped(SettingMapListLastEntry, 2);
    ScenarioSelectDialog dialog(&h.Dispatcher());
    h.After(2, [&] { Tap(dialog, ScenarioSelectDialog::InfoId); });
    h.After(5, [&] {
        // The cast gives null if the dialog itself is still on top, so the check below also proves
        // that the box has opened.
        auto* info = dynamic_cast<MessageDialog*>(h.Dispatcher().TopModal());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Title(), String(u"Beta"));
        EXPECT_EQ(info->Text(), String(u"A land of rivers."));
        Snapshot();
        // A tap near the screen's corner is enough to close the box; no button of it is needed.
        h.PostTap(5, 5);
    });
    h.After(8, [&] {
        EXPECT_EQ(h.Dispatcher().TopModal(), &dialog);
        EXPECT_EQ(dialog.SelectedIndex(), 2);
        Tap(dialog, DialogOk);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(dialog.SelectedScenario()->name, String(u"Beta"));
}

TEST_F(ScenarioSelectTest, AnEmptyFolderLeavesOnlyCancel)
{
    // Takes over MapsFolder from the fixture's own scratch folder. Each object restores the string
    // it found, so they must go in reverse order, which holds because this local is destroyed
    // before the fixture's member.
    ScratchFolder empty{MapsFolder};
    ScenarioSelectDialog dialog(&h.Dispatcher());
    h.After(2, [&] {
        EXPECT_TRUE(dialog.Maps().empty());
        // With no rows the stored row is not clamped to 0: the selection is -1, meaning none.
        EXPECT_EQ(dialog.SelectedIndex(), -1);
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        EXPECT_FALSE(Enabled(dialog, ScenarioSelectDialog::InfoId));
        Tap(dialog, DialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
}

}  // namespace

// The map chosen is the one about to be loaded: its cells and its players' fog, which the load and the
// saves of its game write, are expected in the kept body (and faulted in ahead by the frames that follow);
// a map no human may play expects nothing new.
TEST_F(ScenarioSelectTest, ChoosingAPlayableMapExpectsTheRoomItsGameWrites)
{
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    // The kept buffers are shared beyond this test, so the expectation is cleared here and again
    // at the end.
    kept.Expect(0, 0);
    TheSettings.SetClamped(SettingMapListSortKey, 0);
    // Row 3 by size is Alpha, so the first figures must be there from opening the dialog, before
    // any tap.
    TheSettings.SetClamped(SettingMapListLastEntry, 3);
    // Four for each map cell, plus one for each fog cell of each slot, the fog having a border on
    // both sides. Alpha's cells come to 36 * 36 * 4 = 5184, and its fog is counted three times for
    // its three slots.
    const auto grids = [](const ScenarioInfo& info) {
        // Widened before multiplying, so the products are 64-bit like the buffer's own counts.
        const uint64_t w = static_cast<uint64_t>(info.width);
        const uint64_t h = static_cast<uint64_t>(info.height);
        return w * h * 4 + info.slots.size() * (w + 2 * FogMap::Border) * (h + 2 * FogMap::Border);
    };
    ScenarioSelectDialog dialog(&h.Dispatcher());
    // Kept outside the steps, because the next one compares against the value that the first has
    // stored.
    uint64_t alpha = 0;
    h.After(2, [&] {
        ASSERT_NE(dialog.SelectedScenario(), nullptr);
        EXPECT_EQ(dialog.SelectedScenario()->name, String(u"Alpha"));
        alpha = grids(*dialog.SelectedScenario());
        EXPECT_GT(alpha, 0u);
        EXPECT_EQ(kept.ExpectedWritten(), alpha);
        EXPECT_GT(kept.Expected(), kept.ExpectedWritten()) << "room for the records besides";
        h.PostTap(Row(dialog, 1).x, Row(dialog, 1).y);  // Aardvark, which no human may play
    });
    h.After(3, [&] {
        EXPECT_EQ(dialog.SelectedIndex(), 1);
        // Still Alpha's figure: selecting a map that cannot be played neither clears nor replaces
        // it.
        EXPECT_EQ(kept.ExpectedWritten(), alpha);
        h.PostTap(Row(dialog, 2).x, Row(dialog, 2).y);  // Beta
    });
    h.After(4, [&] {
        ASSERT_NE(dialog.SelectedScenario(), nullptr);
        EXPECT_EQ(dialog.SelectedScenario()->name, String(u"Beta"));
        // Beta has two slots to Alpha's three at the same map size, so its figure is smaller. A
        // new choice therefore replaces the expectation and does not merely raise it.
        EXPECT_EQ(kept.ExpectedWritten(), grids(*dialog.SelectedScenario()));
        Tap(dialog, DialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    kept.Expect(0, 0);
}
