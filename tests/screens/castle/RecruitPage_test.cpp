// The castle screen's recruit and mage guild pages: built dwellings first in list order and the rest
// dark, buying through the recruit dialog and cancelling it, stacks dragged between the garrison and
// the visiting hero, the portrait opening the hero screen that returns to the same page; the guild's
// pyramid with missing and unbuilt levels closed, a guild offering more than its row holds, and a tap
// showing the spell.
#include <gtest/gtest.h>

#include <vector>

#include "game/dialogs/armies/RecruitDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/Markup.h"
#include "game/media/SpriteManager.h"
#include "game/media/UiText.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/spells/Spell.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/castle/MageGuildPage.h"
#include "game/screens/castle/RecruitPage.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/SpellButton.h"
#include "tests/programharness/SpriteSearch.h"
#include "tests/screens/castle/CastleTestWorld.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr Point RecruitCell{33 + 32 + 16, 230};
constexpr Point GuildCell{33 + 64 + 16, 230};

class RecruitPageTest : public CastleScreenTest {
protected:
    RecruitPage& Page() { return *static_cast<RecruitPage*>(screen->Page(CastleScreen::PageRecruit)); }
    MageGuildPage& Guild() { return *static_cast<MageGuildPage*>(screen->Page(CastleScreen::PageMageGuild)); }
    DwellingBuilding& Dwelling(Castle& castle, BuildingId id)
    {
        return *QueryAs<DwellingBuilding>(castle.Buildings().FindById(id));
    }
    // Runs the recruit dialog opened by the tap: the action inside it, once it has been painted.
    void InRecruitDialog(Point tap, const std::function<void(RecruitDialog&)>& inside)
    {
        bool ran = false;
        h.OnEveryFrame([&](uint32_t) {
            auto* dialog = dynamic_cast<RecruitDialog*>(h.Dispatcher().TopModal());
            if (dialog == nullptr || ran || !dialog->IsVisible())
                return;
            ran = true;
            h.After(2, [&, dialog] { inside(*dialog); });
        });
        h.Tap(tap.x, tap.y);
        h.OnEveryFrame([this](uint32_t) { screen->Update(1966); });
        EXPECT_TRUE(ran) << "the recruit dialog opened";
    }
    void PostTapChild(View& parent, int32_t id)
    {
        View* child = parent.FindChild(id);
        ASSERT_NE(child, nullptr);
        const Point p = CentreOf(*child);
        h.PostTap(p.x, p.y);
    }
};

TEST_F(RecruitPageTest, BuiltDwellingsComeFirstInListOrderAndTheRestAreDark)
{
    // Race 0, size 3: dwellings 0-5 for creatures 0-5; the third and first built, with stock 0 in one.
    Castle& keep = AddRedCastle({0, 2, 42}, u"Keep", 0, 3);
    Dwelling(keep, 0).SetStock(12);
    Dwelling(keep, 2).SetStock(0);
    Open();
    h.Tap(RecruitCell.x, RecruitCell.y);
    ASSERT_EQ(screen->CurrentPage(), CastleScreen::PageRecruit);
    DwellingGrid& grid = *Page().Grid();
    EXPECT_EQ(grid.ButtonAt(0)->Dwelling(), &Dwelling(keep, 0));
    EXPECT_EQ(grid.ButtonAt(1)->Dwelling(), &Dwelling(keep, 2));
    for (int32_t k = 0; k < DwellingGrid::ButtonCount; ++k) {
        const Rect r = grid.ButtonAt(k)->AbsoluteRect();
        EXPECT_EQ(r, (Rect{107 * (k % 3), 37 + 54 * (k / 3), 106, 53})) << k;
        EXPECT_EQ(grid.ButtonAt(k)->IsEnabled(), k < 2) << k;
        if (k >= 2) {
            EXPECT_EQ(grid.ButtonAt(k)->Dwelling(), nullptr) << k;
        }
        // The creature's figure centred in the box left of the texts, below its name.
        if (const DwellingBuilding* shown = grid.ButtonAt(k)->Dwelling()) {
            const uint32_t figure = UiSprite::CreaturePortrait + static_cast<uint32_t>(shown->Creature());
            const Size size = TheSpriteManager.GetSize(figure);
            // Centred as the screens centre a box: half the room less half the size, each halved apart.
            const Point topLeft{r.x + 1 + 40 / 2 - size.w / 2, r.y + 11 + 38 / 2 - size.h / 2};
            EXPECT_EQ(SpriteMismatches(h.BackBuffer(), figure, topLeft, Rect{r.x + 1, r.y + 14, 40, r.h - 14}), 0) << k;
        }
    }
    // "Available": a stock above 0 in "#FFF0", an empty one in "#FCA6".
    const auto availableLine = [&](int32_t k) {
        const Rect r = grid.ButtonAt(k)->AbsoluteRect();
        return Rect{r.x + 41, r.y + 13, r.w - 41, 11};
    };
    EXPECT_GT(CountColourIn(h, availableLine(0), MarkupColour(15, 15, 0)), 5);
    EXPECT_EQ(CountColourIn(h, availableLine(0), MarkupColour(12, 10, 6)), 0);
    EXPECT_EQ(CountColourIn(h, availableLine(1), MarkupColour(15, 15, 0)), 0);
    EXPECT_GT(CountColourIn(h, availableLine(1), MarkupColour(12, 10, 6)), 5);
    SnapshotTest(h);
}

TEST_F(RecruitPageTest, BuyingTakesTheStockAndThePriceAndCancelTakesNothing)
{
    Castle& keep = AddRedCastle({0, 42}, u"Keep", 0, 3);
    DwellingBuilding& dwelling = Dwelling(keep, 0);
    dwelling.SetStock(10);
    keep.Garrison().Clear();
    red.Resources() = ResourceSet{{CreatureOf(dwelling.Creature()).cost[Gold] * 4, 0, 0, 0, 0, 0, 0}};
    Open();
    h.Tap(RecruitCell.x, RecruitCell.y);
    const Point button = CentreOf(*Page().Grid()->ButtonAt(0));

    InRecruitDialog(button, [&](RecruitDialog& dialog) {
        EXPECT_EQ(dialog.Available(), 10);
        EXPECT_EQ(dialog.Max(), 4);
        EXPECT_EQ(dialog.FrameColour(), red.Colour());
        PostTapChild(dialog, DialogCancel);
    });
    EXPECT_EQ(dwelling.Stock(), 10);
    EXPECT_EQ(keep.Garrison().CountOf(dwelling.Creature()), 0);
    EXPECT_EQ(red.GetResource(Gold), CreatureOf(dwelling.Creature()).cost[Gold] * 4);

    InRecruitDialog(button, [&](RecruitDialog& dialog) {
        PostTapChild(dialog, RecruitDialog::MaxId);
        h.After(2, [&] { PostTapChild(dialog, DialogOk); });
    });
    EXPECT_EQ(dwelling.Stock(), 6);
    EXPECT_EQ(keep.Garrison().CountOf(dwelling.Creature()), 4);
    EXPECT_EQ(red.GetResource(Gold), 0);
    // The page shows the new stock at once.
    h.Step(1);
    const Rect r = Page().Grid()->ButtonAt(0)->AbsoluteRect();
    EXPECT_GT(CountColourIn(h, Rect{r.x + 41, r.y + 13, r.w - 41, 11}, MarkupColour(15, 15, 0)), 5);
}

TEST_F(RecruitPageTest, StacksDragBetweenTheGarrisonAndTheVisitingHero)
{
    Castle& keep = AddRedCastle({42});
    keep.Garrison().Clear();
    keep.Garrison().SetSlot(0, 3, 7);
    Hero& visitor = world.PlaceHero(red, keep.Position());
    visitor.GetArmy().Clear();
    visitor.GetArmy().SetSlot(0, 1, 5);
    Open();
    h.Tap(RecruitCell.x, RecruitCell.y);
    RecruitPage& page = Page();
    ASSERT_EQ(keep.VisitingHero(), &visitor);
    EXPECT_EQ(page.GarrisonStrip()->GetArmy(), &keep.Garrison());
    EXPECT_TRUE(page.GarrisonStrip()->MayBeEmptied());
    EXPECT_EQ(page.HeroStrip()->GetArmy(), &visitor.GetArmy());
    EXPECT_FALSE(page.HeroStrip()->MayBeEmptied());
    EXPECT_EQ(page.Portrait()->GetHero(), &visitor);
    EXPECT_TRUE(page.Portrait()->IsEnabled());
    EXPECT_EQ(page.GarrisonStrip()->AbsoluteRect().Origin(), (Point{33, 145}));
    EXPECT_EQ(page.HeroStrip()->AbsoluteRect().Origin(), (Point{33, 183}));

    // The garrison's stack into the hero's second cell.
    const Rect from = page.GarrisonStrip()->CellRect(0);
    const Rect to = page.HeroStrip()->CellRect(1);
    h.PenDown(from.x + 20, from.y + 18);
    h.PenMove(from.x + 30, from.y + 30);
    h.PenMove(to.x + 20, to.y + 18);
    h.PenUp(to.x + 20, to.y + 18);
    EXPECT_TRUE(keep.Garrison()[0].IsEmpty());
    EXPECT_EQ(visitor.GetArmy()[1], (CreatureStack{3, 7}));
    EXPECT_EQ(visitor.GetArmy()[0], (CreatureStack{1, 5}));
}

TEST_F(RecruitPageTest, WithoutAVisitingHeroThePortraitIsOffAndTheLowerStripEmpty)
{
    Castle& keep = AddRedCastle({42});
    keep.Garrison().Clear();
    keep.Garrison().SetSlot(0, 3, 7);
    Open();
    h.Tap(RecruitCell.x, RecruitCell.y);
    EXPECT_EQ(Page().Portrait()->GetHero(), nullptr);
    EXPECT_FALSE(Page().Portrait()->IsEnabled());
    EXPECT_EQ(Page().HeroStrip()->GetArmy(), nullptr);
    // Still arranged within the garrison.
    const Rect from = Page().GarrisonStrip()->CellRect(0);
    const Rect to = Page().GarrisonStrip()->CellRect(4);
    h.PenDown(from.x + 20, from.y + 18);
    h.PenMove(from.x + 30, from.y + 18);
    h.PenMove(to.x + 20, to.y + 18);
    h.PenUp(to.x + 20, to.y + 18);
    EXPECT_TRUE(keep.Garrison()[0].IsEmpty());
    EXPECT_EQ(keep.Garrison()[4], (CreatureStack{3, 7}));
}

// Every place of a guild without a spell, whether its level is missing or offers fewer spells than its
// row holds, shows the empty-place picture whole in its button, and that picture is no invisible one: it
// covers most of the button.
TEST_F(RecruitPageTest, EmptyGuildPlacesShowAsEmpty)
{
    Castle& tower = AddRedCastle({42}, u"Tower", 2, 3);
    tower.Buildings().FindById(36)->MarkBuilt();
    tower.RefreshBuildStates();
    Open();
    h.Tap(GuildCell.x, GuildCell.y);
    ASSERT_EQ(screen->CurrentPage(), CastleScreen::PageMageGuild);
    h.Step(1);
    MageGuildPage& guild = Guild();
    int32_t empty = 0;
    for (int32_t level = 1; level <= 5; ++level)
        for (int32_t i = 0; i < MageGuildPage::RowSize(level); ++i) {
            const SpellButton* button = guild.ButtonAt(level, i);
            if (button->GetSpell() != nullptr)
                continue;
            ++empty;
            EXPECT_EQ(CountSpriteIn(h, button->AbsoluteRect(), UiSprite::NoSpell), 1)
                << "level " << level << ", place " << i;
        }
    EXPECT_GE(empty, 10) << "levels 2 to 5 are not built";
    // The picture's opaque pixels: those that come out the same on black and on white.
    Surface dark(Size{61, 36}), light(Size{61, 36});
    Fill(dark, 0x0000, 255);
    Fill(light, 0xFFFF, 255);
    TheSpriteManager.Draw(UiSprite::NoSpell, dark, 0, 0);
    TheSpriteManager.Draw(UiSprite::NoSpell, light, 0, 0);
    int32_t opaque = 0;
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 61; ++x)
            opaque += dark.At(x, y) == light.At(x, y) ? 1 : 0;
    EXPECT_GE(opaque, 61 * 36 * 3 / 4);
    SnapshotTest(h);
}

TEST_F(RecruitPageTest, GuildRowsOpenOnlyForBuiltLevelsAndShowWhatFits)
{
    // Race 2 of size 3 may build all five levels; levels 1 and 2 built, level 4 built from a saved
    // record that offers four spells (its row holds two), level 3 missing.
    Castle& tower = AddRedCastle({42}, u"Tower", 2, 3);
    tower.Buildings().FindById(36)->MarkBuilt();
    tower.Buildings().FindById(37)->MarkBuilt();
    auto* fourth = QueryAs<MageGuildBuilding>(tower.Buildings().FindById(39));
    ASSERT_NE(fourth, nullptr);
    MemoryStream record;
    record.WriteU16(4);
    for (uint16_t spell : {1, 2, 3, 4})
        record.WriteU16(spell);
    record.WriteU16(0);
    record.Rewind();
    ASSERT_TRUE(fourth->Load(record));
    fourth->SetState(BuildingBuilt);
    tower.RefreshBuildStates();
    Open();
    h.Tap(GuildCell.x, GuildCell.y);
    ASSERT_EQ(screen->CurrentPage(), CastleScreen::PageMageGuild);
    MageGuildPage& guild = Guild();

    const int32_t rowX[5][5] = {{2, 66, 130, 194, 258}, {34, 98, 162, 226}, {66, 130, 194}, {98, 162}, {130}};
    for (int32_t level = 1; level <= 5; ++level) {
        const auto* built = QueryAs<MageGuildBuilding>(tower.Buildings().FindById(35 + level));
        const bool open = built != nullptr && built->IsBuilt();
        for (int32_t i = 0; i < MageGuildPage::RowSize(level); ++i) {
            SpellButton* button = guild.ButtonAt(level, i);
            EXPECT_EQ(button->AbsoluteRect(), (Rect{rowX[level - 1][i], 37 + 145 - 36 * (level - 1), 61, 36}));
            const bool offered = open && static_cast<size_t>(i) < built->OfferedSpells().size();
            EXPECT_EQ(button->IsEnabled(), offered) << "level " << level << ", button " << i;
            EXPECT_EQ(button->GetSpell(),
                      offered ? SpellObjects().At(built->OfferedSpells()[static_cast<size_t>(i)]) : nullptr)
                << "level " << level << ", button " << i;
        }
    }
    EXPECT_FALSE(QueryAs<MageGuildBuilding>(tower.Buildings().FindById(36))->OfferedSpells().empty());
    EXPECT_EQ(guild.ButtonAt(4, 1)->GetSpell(), SpellObjects().At(2));
    SnapshotTest(h);
}

TEST_F(RecruitPageTest, ATappedSpellIsShownInTheCastleOwnersFrame)
{
    Castle& keep = AddRedCastle({42});
    keep.Buildings().FindById(36)->MarkBuilt();
    Open();
    h.Tap(GuildCell.x, GuildCell.y);
    SpellButton* button = Guild().ButtonAt(1, 0);
    ASSERT_NE(button->GetSpell(), nullptr);
    const int32_t spell = static_cast<int32_t>(button->GetSpell()->Id());
    bool shown = false;
    h.OnEveryFrame([&](uint32_t) {
        auto* dialog = dynamic_cast<SpriteMessageDialog*>(h.Dispatcher().TopModal());
        if (dialog == nullptr || shown)
            return;
        shown = true;
        EXPECT_EQ(dialog->Title(), UiTextString(SpellNameText(spell)));
        EXPECT_EQ(dialog->Text(), UiTextString(SpellDescriptionText(spell, 0)));
        EXPECT_EQ(dialog->FrameColour(), red.Colour());
        h.After(2, [&, dialog] {
            EXPECT_EQ(CountSpriteIn(h, dialog->AbsoluteRect(), UiSprite::SpellIcon + static_cast<uint32_t>(spell)), 1);
            SnapshotTest(h, "-spell");
            h.PostTap(160, 120);
        });
    });
    const Point p = CentreOf(*button);
    h.Tap(p.x, p.y);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

// The portrait through the real Game: the castle screen waits for the hero screen and comes back on the
// same page.
class RecruitPortrait : public RecruitPageTest {
protected:
    RecruitPortrait() { TheGame.SetViewFactory(&factory); }
    ~RecruitPortrait() override
    {
        TheGame.DestroyViews();
        TheGame.SetViewFactory(nullptr);
    }
    ScreenFactory factory;
};

TEST_F(RecruitPortrait, OpensTheHeroScreenThatReturnsToTheSamePage)
{
    Castle& keep = AddRedCastle({42});
    Hero& other = world.PlaceHero(red, {12, 12});
    Hero& visitor = world.PlaceHero(red, keep.Position());
    red.SetCurrentHero(&other);
    world.world.Begin(red.Colour(), true);
    red.SetCurrentHero(&other);
    TheGame.SwitchView(GameViewIndex::Castle);
    auto* castleScreen = dynamic_cast<CastleScreen*>(TheGame.CurrentGameView());
    ASSERT_NE(castleScreen, nullptr);
    h.Step(1);
    h.Tap(RecruitCell.x, RecruitCell.y);
    ASSERT_EQ(castleScreen->CurrentPage(), CastleScreen::PageRecruit);
    auto& page = *static_cast<RecruitPage*>(castleScreen->Page(CastleScreen::PageRecruit));
    const Point portrait = CentreOf(*page.Portrait());
    EXPECT_EQ(portrait, (Point{16, 37 + 162 + 10}));
    h.Tap(portrait.x, portrait.y);
    EXPECT_EQ(TheGame.CurrentView(), GameViewIndex::Hero);
    EXPECT_EQ(red.CurrentHero(), &visitor);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Castle), castleScreen);
    ASSERT_NE(TheGame.ViewAt(GameViewIndex::Hero), nullptr);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Hero)->ReturnTo(), GameViewIndex::Castle);

    // Meanwhile the hero left the castle (the hero screen may dismiss a hero): the page lets go of it.
    ASSERT_TRUE(world.world.MoveHero(keep.Position(), {13, 13}));
    TheGame.ReturnToView(GameViewIndex::Hero);
    h.Step(1);
    EXPECT_EQ(TheGame.CurrentGameView(), castleScreen);
    EXPECT_EQ(castleScreen->CurrentPage(), CastleScreen::PageRecruit);
    EXPECT_EQ(castleScreen->ShownCastle(), &keep);
    EXPECT_EQ(page.Portrait()->GetHero(), nullptr);
    EXPECT_EQ(page.HeroStrip()->GetArmy(), nullptr);
    EXPECT_EQ(h.Dispatcher().MainView(), castleScreen);
}

}  // namespace
