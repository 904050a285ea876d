// The spell book on the real frame loop: which spells each kind mask and tab lists and in what order,
// the remembered tab, the Cast button following the selection from the first notice on, unaffordable
// spells drawn half transparent and never cast, a double tap casting an affordable one, and the keys.
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/armies/SpellBookDialog.h"
#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/SpellButton.h"
#include "game/widgets/SpellList.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// In the order learnt: Town Portal (adventure, level 4), Fireball (2, fire), Lightning Bolt (1, air),
// Earthquake (2, earth), Visions (adventure, 1, earth), Magic Arrow (0, air), Cold Ray (1, water).
const std::vector<int> Known = {19, 28, 5, 16, 15, 0, 38};

class SpellBookTest : public DialogFixture {
protected:
    SpellBookTest() : services(ModelServices{nullptr, &database}), hero(heroTemplate)
    {
        for (int spell : Known)
            EXPECT_TRUE(hero.LearnSpell(spell));
        hero.AddRecentSpell(28);
        hero.AddRecentSpell(15);
        hero.AddRecentSpell(0);
        // Enough for Magic Arrow (5), Cold Ray (8) and Lightning Bolt (10), not for the 15s.
        hero.SetSpellPoints(12);
    }

    // Runs the book; the action runs a few frames in, with the dialog open.
    int32_t RunBook(int32_t context, const std::function<void(SpellBookDialog&)>& action)
    {
        SpellBookDialog book(&h.Dispatcher(), hero, context);
        h.After(3, [&] {
            action(book);
            book.EndDialog(DialogCancel);
        });
        const int32_t result = book.DoModal();
        selected = book.SelectedSpell();
        return result;
    }
    Point RowPoint(SpellBookDialog& book, int32_t row)
    {
        const Rect list = book.Panel()->List()->AbsoluteRect();
        return Point{list.x + 20, list.y + 15 * row + 7};
    }
    void TapRow(SpellBookDialog& book, int32_t row)
    {
        const Point p = RowPoint(book, row);
        h.Tap(p.x, p.y);
    }
    bool CastEnabled(SpellBookDialog& book) { return book.FindChild(SpellBookDialog::CastId)->IsSelfEnabled(); }

    GameObjectDatabase database;
    ScopedServices services;
    HeroTemplate heroTemplate;
    Hero hero;
    int32_t selected = -2;
};

std::vector<int> Listed(const SpellList& list)
{
    return std::vector<int>(list.Spells().begin(), list.Spells().end());
}

struct ListRow {
    const char* name;
    int32_t mask;
    int32_t tab;
    bool sixthTab;
    std::vector<int> spells;
};

class SpellBookLists : public SpellBookTest, public ::testing::WithParamInterface<ListRow> { };

TEST_P(SpellBookLists, ListTheSpellsOfTheMaskAndTabByLevel)
{
    const ListRow& row = GetParam();
    auto* panel =
        host->AddNewChild<SpellBookPanel>(&h.Dispatcher(), &listener, Rect{10, 40, 270, 140}, 500, &hero, row.sixthTab);
    hero.SetSpellBookTab(row.tab);
    panel->SetHero(&hero);
    panel->SetKindMask(row.mask);
    panel->RebuildList();
    EXPECT_EQ(Listed(*panel->List()), row.spells);
    // The first row is selected and told (code 9); none for an empty list.
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back(), (Heard{500, 9, row.spells.empty() ? -1 : 0}));
    EXPECT_EQ(panel->SelectedSpell(), row.spells.empty() ? -1 : row.spells.front());
    EXPECT_EQ(panel->Button()->IsSelfEnabled(), !row.spells.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SpellBook, SpellBookLists,
    ::testing::Values(ListRow{"AdventureMapAdventureSpellsOnly", 1, 0, false, {15, 19}},
                      // Two level-2 spells keep the book's order; level-1 spells learnt later come first.
                      ListRow{"BattleCombatSpellsOnly", 2, 0, true, {0, 5, 38, 28, 16}},
                      ListRow{"HeroScreenBoth", 3, 0, false, {0, 5, 15, 38, 28, 16, 19}},
                      ListRow{"AirTab", 2, 1, true, {0, 5}}, ListRow{"EarthTabBoth", 3, 2, false, {15, 16, 19}},
                      ListRow{"FireTab", 2, 3, true, {28}}, ListRow{"WaterTab", 2, 4, true, {38}},
                      ListRow{"WaterTabAdventure", 1, 4, false, {}}, ListRow{"RecentCombatSpells", 2, 5, true, {0, 28}},
                      ListRow{"RecentAnyKind", 3, 5, true, {0, 15, 28}},
                      // A five-tab book opened on the remembered recent tab shows tab 0.
                      ListRow{"RecentTabInAFiveTabBook", 2, 5, false, {0, 5, 38, 28, 16}}),
    [](const ::testing::TestParamInfo<ListRow>& info) { return std::string(info.param.name); });

TEST_F(SpellBookTest, RememberedRecentTabOpensTabZeroInFiveTabsAndTabFiveInSix)
{
    hero.SetSpellBookTab(5);
    RunBook(SpellBookDialog::FromAdventureMap, [&](SpellBookDialog& book) {
        EXPECT_EQ(book.Panel()->Tabs()->Count(), 5);
        EXPECT_EQ(book.Panel()->Tabs()->Selected(), 0);
    });
    EXPECT_EQ(hero.SpellBookTab(), 5);
    RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        EXPECT_EQ(book.Panel()->Tabs()->Count(), 6);
        EXPECT_EQ(book.Panel()->Tabs()->Selected(), 5);
        Snapshot();
    });
}

TEST_F(SpellBookTest, TabChoiceIsRememberedAndRebuildsTheList)
{
    RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        const Rect tabs = book.Panel()->Tabs()->AbsoluteRect();
        const int32_t cell = book.Panel()->Tabs()->CellWidth();
        h.Tap(tabs.x + 3 * cell + cell / 2, tabs.y + 7);
        EXPECT_EQ(hero.SpellBookTab(), 3);
        EXPECT_EQ(Listed(*book.Panel()->List()), (std::vector<int>{28}));
        EXPECT_EQ(book.SelectedSpell(), 28);
    });
}

// The list's first notice already finds the Cast button: a book opening on an affordable spell can cast.
TEST_F(SpellBookTest, OpensOnAnAffordableSpellWithCastEnabled)
{
    RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        EXPECT_EQ(book.SelectedSpell(), 0);
        EXPECT_TRUE(book.CanCastSelected());
        EXPECT_TRUE(CastEnabled(book));
        Snapshot();
    });
}

TEST_F(SpellBookTest, UnaffordableSpellIsFadedShowsTheWarningAndIsNeverCast)
{
    const int32_t result = RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        const Rect list = book.Panel()->List()->AbsoluteRect();
        // Fireball (row 3) is drawn half transparent: no pixel of its name has the fire colour itself;
        // Magic Arrow (row 0) in the air colour.
        EXPECT_EQ(CountColour(Rect{list.x + 14, list.y + 3 * 15, list.w - 14, 15}, SchoolColour(2)), 0);
        EXPECT_GT(CountColour(Rect{list.x + 14, list.y + 0 * 15, list.w - 14, 15}, SchoolColour(0)), 10);
        TapRow(book, 3);
        EXPECT_EQ(book.SelectedSpell(), 28);
        EXPECT_FALSE(CastEnabled(book));
        h.Step(1);
        const Rect panel = book.Panel()->AbsoluteRect();
        EXPECT_GT(CountColour(Rect{list.x + list.w, panel.y, panel.x + panel.w - list.x - list.w, panel.h}, 0xFB00), 10)
            << "Not enogh mana to cast the spell.";
        Snapshot();
        // A second tap on it within 500 ms does not cast.
        TapRow(book, 3);
        h.Step(1);
        EXPECT_EQ(book.Result(), DialogRunning);
        // Cast itself stays dead.
        const Rect cast = book.FindChild(SpellBookDialog::CastId)->AbsoluteRect();
        h.Tap(cast.x + 5, cast.y + 5);
        EXPECT_EQ(book.Result(), DialogRunning);
    });
    EXPECT_EQ(result, DialogCancel);
}

TEST_F(SpellBookTest, DoubleTapOnAnAffordableSpellCastsIt)
{
    const int32_t result = RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        TapRow(book, 1);
        TapRow(book, 1);
    });
    EXPECT_EQ(result, SpellBookDialog::CastId);
    EXPECT_EQ(selected, 5);
}

TEST_F(SpellBookTest, CastAndCancelButtonsEndTheBook)
{
    EXPECT_EQ(RunBook(SpellBookDialog::FromBattle,
                      [&](SpellBookDialog& book) {
                          TapRow(book, 2);
                          const Rect cast = book.FindChild(SpellBookDialog::CastId)->AbsoluteRect();
                          h.Tap(cast.x + 5, cast.y + 5);
                      }),
              SpellBookDialog::CastId);
    EXPECT_EQ(selected, 38);
    EXPECT_EQ(RunBook(SpellBookDialog::FromAdventureMap,
                      [&](SpellBookDialog& book) {
                          const Rect cancel = book.FindChild(SpellBookDialog::CancelId)->AbsoluteRect();
                          h.Tap(cancel.x + 5, cancel.y + 5);
                      }),
              SpellBookDialog::CancelId);
}

TEST_F(SpellBookTest, KeysMoveTheSelectionAndStopAtTheEnds)
{
    RunBook(SpellBookDialog::FromBattle, [&](SpellBookDialog& book) {
        h.Press(1);
        EXPECT_EQ(book.Panel()->List()->Selection(), 0);
        h.Press(2);
        h.Press(2);
        EXPECT_EQ(book.SelectedSpell(), 38);
        h.Press(1);
        EXPECT_EQ(book.SelectedSpell(), 5);
        // A tap on the dialog's empty part does nothing.
        const Rect rect = book.AbsoluteRect();
        h.Tap(rect.x + 20, rect.y + 20);
        EXPECT_EQ(book.Result(), DialogRunning);
    });
}

TEST_F(SpellBookTest, KeyUpOnTheFirstRowSendsNothing)
{
    auto* panel =
        host->AddNewChild<SpellBookPanel>(&h.Dispatcher(), &listener, Rect{10, 40, 270, 140}, 500, &hero, false);
    panel->SetKindMask(2);
    panel->RebuildList();
    listener.heard.clear();
    panel->SelectPrev();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(panel->SelectedSpell(), 0);
}

// Without a hero: empty rows, "No spell selected", a disabled spell button.
TEST_F(SpellBookTest, PanelWithoutAHeroShowsNoSpell)
{
    auto* panel =
        host->AddNewChild<SpellBookPanel>(&h.Dispatcher(), &listener, Rect{10, 40, 270, 140}, 500, nullptr, false);
    panel->SetKindMask(3);
    panel->RebuildList();
    host->Invalidate();
    h.Step(1);
    EXPECT_TRUE(panel->List()->Spells().empty());
    EXPECT_EQ(panel->SelectedSpell(), -1);
    EXPECT_FALSE(panel->Button()->IsSelfEnabled());
    EXPECT_GT(CountColour(Rect{150, 40, 130, 140}, 0xFB00), 10);
    Snapshot();
}

}  // namespace
