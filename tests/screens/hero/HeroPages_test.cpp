// The hero screen's pages on Twin Rivers: the skill tiles in the order learnt (empty ones dark and
// silent, never more than eight), the level tile's experience, morale and luck below zero, the doll's slots
// where the table puts them, dragging between doll and backpack, and the spell page's two kinds of spell.
#include <gtest/gtest.h>

#include <functional>

#include "game/dialogs/armies/SpellBookPanel.h"
#include "game/dialogs/info/LuckMoraleDialog.h"
#include "game/dialogs/info/SkillInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/UiText.h"
#include "game/model/heroes/ArtifactSet.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/Player.h"
#include "game/screens/hero/DollSlotLayout.h"
#include "game/screens/hero/HeroEquipmentPage.h"
#include "game/screens/hero/HeroScreen.h"
#include "game/screens/hero/HeroSkillsPage.h"
#include "game/screens/hero/HeroSpellPage.h"
#include "game/widgets/ArtifactCell.h"
#include "game/widgets/SpellList.h"
#include "tests/screens/hero/HeroScreensKit.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Drives the hero screen in a started Twin Rivers game with taps and pen drags, and compares its
// views, their rectangles and the drawn pixels with what the hero in the model holds. SetUp makes
// Aldric current and opens the screen, so the tests begin on it. A test that changes the hero
// directly in the model has to call Rebind before it looks at the screen. Dialogs are examined
// through TapForDialog, which queues the look before making the tap and closes the dialog
// afterwards.
class HeroPages : public TwinRiversGame {
protected:
    void SetUp() override
    {
        TwinRiversGame::SetUp();
        ASSERT_TRUE(StartTwinRivers());
        aldric = RedHero(u"Aldric");
        ASSERT_NE(aldric, nullptr);
        // The current hero is chosen before the switch, because the screen opens on whichever hero
        // is current.
        Red().SetCurrentHero(aldric);
        TheGame.SwitchView(GameViewIndex::Hero);
        h.Step(2);
        screen = Current<HeroScreen>();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use aldric
        // and screen without checking them again.
        ASSERT_NE(screen, nullptr);
    }
    // The screen shows the hero again, as the Game has it do after a change.
    void Rebind()
    {
        screen->SetHero(aldric);
        // The step gives the screen a chance to draw the new state, since several tests read the
        // back buffer straight after this.
        h.Step(1);
    }
    // Taps the view; whatever dialog that opens is handed to the check and then closed by a tap.
    // False when no dialog opened.
    bool TapForDialog(const View& view, const std::function<void(View&)>& check)
    {
        bool opened = false;
        // Queued before the tap, so the look is already waiting when the dialog opens. The
        // callback holds references to opened and check, so it has to run before this function
        // returns.
        h.After(3, [&] {
            View* dialog = h.Dispatcher().TopModal();
            if (dialog == nullptr)
                return;
            opened = true;
            check(*dialog);
            // The middle of the 320 by 240 screen.
            h.PostTap(160, 120);
        });
        TapView(view);
        h.Step(4);
        // (Taps on one tile less than 500 ms apart would be a double tap.)
        h.Step(20);
        return opened;
    }
    // Sets the stat's base so that the hero's value (with its own and its kingdom's bonuses) is the value.
    void SetStat(int stat, int32_t value)
    {
        aldric->BaseStats()[static_cast<size_t>(stat)] += value - aldric->GetStat(stat);
        ASSERT_EQ(aldric->GetStat(stat), value);
    }
    Hero* aldric = nullptr;
    HeroScreen* screen = nullptr;
};

TEST_F(HeroPages, SkillTilesFollowTheSkillListAndEmptyOnesAreDarkAndSilent)
{
    aldric->Skills().Clear();
    // The ids 5, 1, 9 are neither rising nor falling, so a page that sorted its skills would fail.
    ASSERT_TRUE(aldric->Skills().Add(5, 2));
    ASSERT_TRUE(aldric->Skills().Add(1, 0));
    ASSERT_TRUE(aldric->Skills().Add(9, 1));
    Rebind();
    HeroSkillsPage& page = *screen->SkillsPage();
    const SkillEntry expected[3] = {{5, 2}, {1, 0}, {9, 1}};
    for (int32_t tile = 0; tile < HeroSkillsPage::SkillTileCount; ++tile) {
        const SecondarySkillTile& t = *page.SkillTile(tile);
        // Two columns 132 pixels apart and rows of 30. Tile 3 is in the right column of the second
        // row: x is 57 + 132 = 189 and y is 22 + 37 + 30 = 89.
        EXPECT_EQ(t.AbsoluteRect(), (Rect{57 + (tile % 2 == 0 ? 0 : 132), 22 + 37 + 30 * (tile / 2), 131, 30}));
        EXPECT_EQ(t.HasSkill(), tile < 3) << "tile " << tile;
        if (tile < 3) {
            EXPECT_EQ(t.Skill(), expected[tile]) << "tile " << tile;
        }
    }
    // Each filled tile shows its skill's icon.
    for (int32_t tile = 0; tile < 3; ++tile)
        EXPECT_EQ(CountWholeSprite(h.BackBuffer(), page.SkillTile(tile)->AbsoluteRect(),
                                   UiSprite::SkillIcon + expected[tile].skill),
                  1)
            << "tile " << tile;
    Snapshot("-three");

    // An empty tile is its filled look's background darkened by black at alpha 32, where nothing is drawn.
    const Rect fourth = page.SkillTile(3)->AbsoluteRect();
    // Four pixels in from the tile's lower right corner, here (316, 115).
    const Point spot{fourth.x + fourth.w - 4, fourth.y + fourth.h - 4};
    // Read before the fourth skill is added, since the same spot is then read again with the tile
    // filled.
    const uint16_t emptyPixel = h.Pixel(spot.x, spot.y);
    ASSERT_TRUE(aldric->Skills().Add(2, 0));
    Rebind();
    const uint16_t filledPixel = h.Pixel(spot.x, spot.y);
    Surface darkened(Size{1, 1});
    darkened.At(0, 0) = filledPixel;
    // The expected colour comes from FillRect itself on a single pixel, so the test needs no copy
    // of its blending and rounding.
    FillRect(darkened, Rect{0, 0, 1, 1}, 0x0000, 32);
    EXPECT_EQ(emptyPixel, darkened.At(0, 0));
    // Without this a background too dark to be darkened further would let the comparison above
    // pass for nothing.
    EXPECT_NE(emptyPixel, filledPixel);

    // A tap on an empty tile opens nothing; one on a filled tile explains that skill at its level.
    EXPECT_FALSE(TapForDialog(*page.SkillTile(5), [](View&) {}));
    // An ASSERT inside the lambda leaves only the lambda, so the flag shows that the check ran to
    // its end.
    bool explained = false;
    EXPECT_TRUE(TapForDialog(*page.SkillTile(0), [&](View& dialog) {
        auto* info = dynamic_cast<SkillInfoDialog*>(&dialog);
        ASSERT_NE(info, nullptr);
        // The descriptions stand three to a skill, one for each level: skill 5 at level 2 is entry
        // 3 * 5 + 2 = 17.
        EXPECT_EQ(info->Description(), UiTextString(UiTextId::SkillDescriptions + 3 * 5 + 2));
        explained = true;
    }));
    EXPECT_TRUE(explained);
}

TEST_F(HeroPages, ASavedListOfMoreThanEightSkillsFillsTheEightTiles)
{
    aldric->Skills().Clear();
    // The list itself accepts all eleven skills, so the limit belongs to the page. Tile 7 ends
    // with skill 7 at level 1, while skills 8, 9 and 10 get no tile.
    for (int skill = 0; skill < 11; ++skill)
        ASSERT_TRUE(aldric->Skills().Add(skill, skill % 3));
    Rebind();
    for (int32_t tile = 0; tile < HeroSkillsPage::SkillTileCount; ++tile) {
        ASSERT_TRUE(screen->SkillsPage()->SkillTile(tile)->HasSkill());
        EXPECT_EQ(screen->SkillsPage()->SkillTile(tile)->Skill(),
                  (SkillEntry{static_cast<uint8_t>(tile), static_cast<uint8_t>(tile % 3)}));
    }
}

TEST_F(HeroPages, TheLevelTileTellsTheExperienceStillNeeded)
{
    aldric->AddExperience(120);
    // The hero must still be at level 1, or both the expected title and the threshold of level 2
    // would be the wrong ones.
    ASSERT_EQ(aldric->Level(), 1);
    Rebind();
    ASSERT_GE(aldric->Experience(), 120);
    // Worked out from the hero's real total rather than from the 120 just added, as he may have
    // had experience before.
    const int32_t needed = ExperienceForLevel(2) - aldric->Experience();
    EXPECT_TRUE(TapForDialog(*screen->SkillsPage()->FindChild(HeroSkillsPage::LevelTileId), [&](View& dialog) {
        auto* message = dynamic_cast<SpriteMessageDialog*>(&dialog);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Title(), String(u"Level 1"));
        String text = UiTextString(190);
        text.Append(u"\n\n#FEE8");
        text.AppendFormat(u"You need %d experience points to reach the next level.", needed);
        EXPECT_EQ(message->Text(), text);
        Snapshot("-level");
    }));
}

// One run of the test below: the stat to change, the tile that shows it, the icons for either
// sign, and the dialog's expected title and text.
struct MoodRow {
    const char* name;
    bool luck;
    int stat;
    int32_t tileId;
    uint32_t badIcon;
    uint32_t goodIcon;
    int32_t titleText;
    // The rows give this as the index of the good text plus 2.
    int32_t badText;
};

// Each row runs as a test of its own and so gets a fresh game and a newly opened screen from
// SetUp.
class MoodTiles : public HeroPages, public ::testing::WithParamInterface<MoodRow> { };

TEST_P(MoodTiles, BelowZeroShowTheBadIconsAndTheirExplanation)
{
    const MoodRow& row = GetParam();
    SetStat(row.stat, -2);
    Rebind();
    // This reference is used again after the second Rebind, so showing a hero again has to keep
    // the existing tile views.
    const View& tile = *screen->SkillsPage()->FindChild(row.tileId);
    // At least one, because the test does not fix how many icons a value of -2 draws; the opposite
    // icon must be missing altogether.
    EXPECT_GE(CountWholeSprite(h.BackBuffer(), tile.AbsoluteRect(), row.badIcon), 1);
    EXPECT_EQ(CountWholeSprite(h.BackBuffer(), tile.AbsoluteRect(), row.goodIcon), 0);
    Snapshot("-bad");
    // The tap has to come while the stat is still -2, as the explanation depends on its sign.
    EXPECT_TRUE(TapForDialog(tile, [&](View& dialog) {
        auto* explanation = dynamic_cast<LuckMoraleDialog*>(&dialog);
        ASSERT_NE(explanation, nullptr);
        EXPECT_EQ(explanation->Title(), UiTextString(row.titleText));
        EXPECT_EQ(explanation->Text(), UiTextString(row.badText));
    }));
    // Above zero the good icons take their place.
    SetStat(row.stat, 2);
    Rebind();
    EXPECT_GE(CountWholeSprite(h.BackBuffer(), tile.AbsoluteRect(), row.goodIcon), 1);
    EXPECT_EQ(CountWholeSprite(h.BackBuffer(), tile.AbsoluteRect(), row.badIcon), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoodTiles,
    ::testing::Values(MoodRow{"Morale", false, StatMorale, HeroSkillsPage::MoraleTileId, UiSprite::MoraleMinus,
                              UiSprite::MoralePlus, UiTextId::Morale, LuckMoraleDialog::GoodMoraleText + 2},
                      MoodRow{"Luck", true, StatLuck, HeroSkillsPage::LuckTileId, UiSprite::LuckMinus,
                              UiSprite::LuckPlus, UiTextId::Luck, LuckMoraleDialog::GoodLuckText + 2}),
    [](const ::testing::TestParamInfo<MoodRow>& info) { return std::string(info.param.name); });

TEST_F(HeroPages, TheDollsSlotsStandWhereTheTablePutsThem)
{
    screen->ShowPage(HeroScreen::EquipmentPageIndex);
    h.Step(1);
    HeroEquipmentPage& page = *screen->EquipmentPage();
    for (int32_t slot = 0; slot < ArtifactSlotCount; ++slot) {
        // The doll's origin is (57 + 65, 22 + 5) = (122, 27), and the table's offsets count from
        // there.
        const Rect expected{57 + 65 + DollSlotOffsets[slot].x, 22 + 5 + DollSlotOffsets[slot].y, 30, 28};
        ArtifactDollSlot* cell = page.DollSlot(slot);
        EXPECT_EQ(cell->AbsoluteRect(), expected) << "slot " << slot;
        EXPECT_EQ(cell->Id(), HeroEquipmentPage::DollSlotIds + slot);
        EXPECT_EQ(cell->Slot(), slot);
        EXPECT_EQ(cell->GetHero(), aldric);
        // A tap at the middle of the table's place reaches that slot.
        EXPECT_EQ(ViewAt(*screen, Point{expected.x + 15, expected.y + 14}), cell) << "slot " << slot;
    }
    EXPECT_EQ(page.Backpack()->AbsoluteOrigin(), (Point{57 + 10, 22 + 10}));
    EXPECT_EQ(page.Backpack()->GetHero(), aldric);
}

TEST_F(HeroPages, ADragBetweenDollAndBackpackTakesTheEffectOffAndPutsItBack)
{
    const uint16_t worn = aldric->Artifacts().SlotArtifact(0);
    // With nothing worn in slot 0 there would be nothing to drag.
    ASSERT_NE(worn, NoArtifact);
    StatTable wearing{};
    aldric->GetAllStats(wearing);
    screen->ShowPage(HeroScreen::EquipmentPageIndex);
    h.Step(1);
    HeroEquipmentPage& page = *screen->EquipmentPage();
    const Rect first = page.Backpack()->Layout().CellRect(0);
    const Point pack = page.Backpack()->AbsoluteOrigin();
    // The cell's rectangle is relative to the backpack, so the backpack's origin is added before
    // taking the centre.
    const Point backpackCell{pack.x + first.x + first.w / 2, pack.y + first.y + first.h / 2};
    const Point dollSlot = CentreOf(*page.DollSlot(0));
    auto drag = [&](Point from, Point to) {
        h.PenDown(from.x, from.y);
        // A short move of 8 pixels comes first, so the pen does not jump straight from the press
        // to the target.
        h.PenMove(from.x + 8, from.y);
        h.PenMove(to.x, to.y);
        h.PenUp(to.x, to.y);
    };

    drag(dollSlot, backpackCell);
    EXPECT_EQ(aldric->Artifacts().SlotArtifact(0), NoArtifact);
    // Comparing the whole backpack also shows that it held nothing else.
    ASSERT_EQ(aldric->Artifacts().Backpack(), std::vector<uint16_t>{worn});
    StatTable carried{};
    aldric->GetAllStats(carried);
    // Were the stats equal here, finding them restored after the second drag would prove nothing.
    EXPECT_NE(carried, wearing) << "taking the artifact off removed nothing";

    drag(backpackCell, dollSlot);
    EXPECT_EQ(aldric->Artifacts().SlotArtifact(0), worn);
    EXPECT_TRUE(aldric->Artifacts().Backpack().empty());
    StatTable again{};
    aldric->GetAllStats(again);
    EXPECT_EQ(again, wearing);
    h.Step(1);
    Snapshot("-worn");
}

TEST_F(HeroPages, TheSpellPageListsAdventureAndCombatSpells)
{
    ASSERT_TRUE(aldric->LearnSpell(13));  // Slow, a combat spell
    ASSERT_TRUE(aldric->LearnSpell(15));  // Visions, an adventure spell
    Rebind();
    screen->ShowPage(HeroScreen::SpellPageIndex);
    h.Step(1);
    SpellBookPanel& panel = *screen->SpellPage()->Panel();
    EXPECT_EQ(panel.GetHero(), aldric);
    EXPECT_EQ(panel.KindMask(), HeroSpellPage::AllSpellKinds);
    const std::vector<uint16_t>& listed = panel.List()->Spells();
    // Only these two are looked for, since the hero may know other spells as well.
    EXPECT_NE(std::find(listed.begin(), listed.end(), 13), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), 15), listed.end());
    // The page spans 263 by 197 pixels from (57, 22), up to the right edge at 320 and down to 219.
    // The panel keeps 5 pixels free on either side and 8 above and below.
    EXPECT_EQ(panel.AbsoluteRect(), (Rect{57 + 5, 22 + 8, 263 - 10, 197 - 16}));
}

}  // namespace
