// The meeting screen on Twin Rivers: Aldric walks onto Elowen at the castle gate and the meeting opens;
// stacks and artifacts change sides without any being made or lost, the split toggles keep in step, a
// portrait opens the hero screen that returns to the meeting, and the meeting's exit returns to the map.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/dialogs/armies/SplitStackDialog.h"
#include "game/model/heroes/ArtifactSet.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/world/Path.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/hero/HeroEquipmentPage.h"
#include "game/screens/hero/HeroMeetingScreen.h"
#include "game/screens/hero/HeroScreen.h"
#include "game/screens/hero/HeroScreenBars.h"
#include "game/screens/map/MapView.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/ArtifactCell.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/ToggleButton.h"
#include "tests/screens/hero/HeroScreensKit.h"
#include "vuvoz/ui/Dialog.h"

namespace {

// Every creature of both armies by kind.
std::map<int32_t, int64_t> Creatures(const Hero& a, const Hero& b)
{
    std::map<int32_t, int64_t> tally;
    for (const Hero* hero : {&a, &b})
        for (int slot = 0; slot < ArmySlotCount; ++slot)
            if (!hero->GetArmy()[slot].IsEmpty())
                tally[hero->GetArmy()[slot].type] += hero->GetArmy()[slot].count;
    return tally;
}

// Every artifact both heroes carry, worn or in the backpack, sorted.
std::vector<uint16_t> Artifacts(const Hero& a, const Hero& b)
{
    std::vector<uint16_t> all;
    for (const Hero* hero : {&a, &b}) {
        std::vector<uint16_t> own;
        hero->Artifacts().ListAll(own);
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    return all;
}

class MeetingOnTwinRivers : public TwinRiversGame {
protected:
    // Walks red's current hero onto the cell through the map: a tap to plan, a second to go.
    void WalkTo(MapPoint cell)
    {
        auto* map = Current<AdventureScreen>();
        ASSERT_NE(map, nullptr);
        map->CenterMapOn(cell, Point{0, 0});
        h.Step(1);
        const Point anchor = map->Map().ScreenAnchor(cell);
        h.Tap(anchor.x + 20, anchor.y + 9);
        h.Tap(anchor.x + 20, anchor.y + 9);
    }
    Point CellCentre(const ArmyStrip& strip, int32_t cell)
    {
        const Rect r = strip.CellRect(cell);
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
    void Drag(Point from, Point to)
    {
        h.PenDown(from.x, from.y);
        h.PenMove(from.x + 8, from.y);
        h.PenMove(to.x, to.y);
        h.PenUp(to.x, to.y);
    }
    // The meeting of Aldric and Elowen, opened by the walk.
    HeroMeetingScreen* Meet()
    {
        aldric = RedHero(u"Aldric");
        elowen = RedHero(u"Elowen");
        if (aldric == nullptr || elowen == nullptr)
            return nullptr;
        Red().SetCurrentHero(aldric);
        WalkTo(elowen->Position());
        h.StepUntil([&] { return Current<HeroMeetingScreen>() != nullptr; }, 600);
        h.Step(2);
        return Current<HeroMeetingScreen>();
    }
    Hero* aldric = nullptr;
    Hero* elowen = nullptr;
};

TEST_F(MeetingOnTwinRivers, AldricWalksOntoElowenAndTheyTrade)
{
    ASSERT_TRUE(StartTwinRivers());
    HeroMeetingScreen* meeting = Meet();
    ASSERT_NE(meeting, nullptr) << "the walk did not open the meeting";
    // The walker above, the hero met below, both portraits enabled.
    EXPECT_EQ(meeting->FirstHero(), aldric);
    EXPECT_EQ(meeting->OtherHero(), elowen);
    EXPECT_TRUE(meeting->Upper()->Portrait()->IsEnabled());
    EXPECT_TRUE(meeting->Lower()->Portrait()->IsEnabled());
    EXPECT_EQ(meeting->Upper()->Strip()->GetArmy(), &aldric->GetArmy());
    EXPECT_EQ(meeting->Lower()->Strip()->GetArmy(), &elowen->GetArmy());
    Snapshot("-met");

    // A stack of Aldric's goes into a free cell of Elowen's army.
    const auto creaturesBefore = Creatures(*aldric, *elowen);
    const int aldricStacks = aldric->GetArmy().StackCount();
    const int elowenStacks = elowen->GetArmy().StackCount();
    int32_t freeCell = -1;
    for (int slot = ArmySlotCount - 1; slot >= 0 && freeCell < 0; --slot)
        if (elowen->GetArmy()[slot].IsEmpty())
            freeCell = slot;
    ASSERT_GE(freeCell, 0);
    ASSERT_GE(aldricStacks, 1);
    int32_t fromCell = 0;
    while (aldric->GetArmy()[fromCell].IsEmpty())
        ++fromCell;
    const CreatureStack moved = aldric->GetArmy()[fromCell];
    if (aldricStacks == 1) {
        // A hero's last stack stays: it can only change places with another creature.
        Drag(CellCentre(*meeting->Lower()->Strip(), freeCell), CellCentre(*meeting->Upper()->Strip(), fromCell + 1));
        ASSERT_EQ(aldric->GetArmy().StackCount(), 2) << "a stack of Elowen's crossed first";
    }
    Drag(CellCentre(*meeting->Upper()->Strip(), fromCell), CellCentre(*meeting->Lower()->Strip(), freeCell));
    EXPECT_EQ(elowen->GetArmy()[freeCell], moved);
    EXPECT_TRUE(aldric->GetArmy()[fromCell].IsEmpty());
    EXPECT_GE(aldric->GetArmy().StackCount(), 1);
    EXPECT_EQ(aldric->GetArmy().StackCount() + elowen->GetArmy().StackCount(), aldricStacks + elowenStacks);
    EXPECT_EQ(Creatures(*aldric, *elowen), creaturesBefore);

    // Neither army may be emptied: Aldric's last stack does not go into a free cell of Elowen's.
    ASSERT_EQ(aldric->GetArmy().StackCount(), 1) << "Aldric set out with two stacks";
    {
        int32_t last = 0;
        while (aldric->GetArmy()[last].IsEmpty())
            ++last;
        int32_t free = 0;
        while (!elowen->GetArmy()[free].IsEmpty())
            ++free;
        const CreatureStack kept = aldric->GetArmy()[last];
        Drag(CellCentre(*meeting->Upper()->Strip(), last), CellCentre(*meeting->Lower()->Strip(), free));
        EXPECT_EQ(aldric->GetArmy()[last], kept);
        EXPECT_TRUE(elowen->GetArmy()[free].IsEmpty());
    }

    // One tap on the upper split toggle turns both on.
    ToggleButton& upperSplit = *meeting->Upper()->SplitToggle();
    ToggleButton& lowerSplit = *meeting->Lower()->SplitToggle();
    TapView(upperSplit);
    EXPECT_TRUE(upperSplit.IsOn());
    EXPECT_TRUE(lowerSplit.IsOn());
    h.Step(2);
    Snapshot("-split");
    // With the toggles on, a drag between the halves goes through the split dialog.
    int32_t splitFrom = -1;
    for (int slot = 0; slot < ArmySlotCount && splitFrom < 0; ++slot)
        if (!elowen->GetArmy()[slot].IsEmpty() && elowen->GetArmy()[slot].count >= 2)
            splitFrom = slot;
    int32_t splitTo = -1;
    for (int slot = ArmySlotCount - 1; slot >= 0 && splitTo < 0; --slot)
        if (aldric->GetArmy()[slot].IsEmpty())
            splitTo = slot;
    ASSERT_GE(splitFrom, 0);
    ASSERT_GE(splitTo, 0);
    const CreatureStack whole = elowen->GetArmy()[splitFrom];
    bool splitAsked = false;
    h.After(3, [&] {
        View* dialog = h.Dispatcher().TopModal();
        splitAsked = dynamic_cast<SplitStackDialog*>(dialog) != nullptr;
        ASSERT_TRUE(splitAsked);
        // The slider's forward arrow moves one creature across.
        const Rect slider = dialog->FindChild(SplitStackDialog::SliderId)->AbsoluteRect();
        h.PostTap(slider.x + slider.w - 4, slider.y + slider.h / 2);
    });
    h.After(6, [&] {
        Snapshot("-splitting");
        View* dialog = h.Dispatcher().TopModal();
        ASSERT_NE(dialog, nullptr);
        const Point p = CentreOf(*dialog->FindChild(DialogOk));
        h.PostTap(p.x, p.y);
    });
    Drag(CellCentre(*meeting->Lower()->Strip(), splitFrom), CellCentre(*meeting->Upper()->Strip(), splitTo));
    h.Step(2);
    EXPECT_TRUE(splitAsked);
    EXPECT_EQ(aldric->GetArmy()[splitTo].type, whole.type);
    EXPECT_EQ(elowen->GetArmy()[splitFrom].type, whole.type);
    EXPECT_EQ(aldric->GetArmy()[splitTo].count, 1);
    EXPECT_EQ(aldric->GetArmy()[splitTo].count + elowen->GetArmy()[splitFrom].count, whole.count);
    EXPECT_EQ(Creatures(*aldric, *elowen), creaturesBefore);
    // The toggle is one-shot: the drag switched the upper one off, and the lower one followed.
    EXPECT_FALSE(upperSplit.IsOn());
    EXPECT_FALSE(lowerSplit.IsOn());
    // The lower toggle leads the upper one the same way, on and (past a double tap's 500 ms) off.
    TapView(lowerSplit);
    EXPECT_TRUE(upperSplit.IsOn());
    EXPECT_TRUE(lowerSplit.IsOn());
    h.Step(20);
    TapView(lowerSplit);
    EXPECT_FALSE(upperSplit.IsOn());
    EXPECT_FALSE(lowerSplit.IsOn());

    // Aldric's portrait opens his hero screen; there his worn artifact goes into his backpack.
    const auto artifactsBefore = Artifacts(*aldric, *elowen);
    const uint16_t worn = aldric->Artifacts().SlotArtifact(0);
    ASSERT_NE(worn, NoArtifact) << "Aldric starts with an artifact worn";
    Red().SetCurrentHero(elowen);
    TapView(*meeting->Upper()->Portrait());
    auto* heroScreen = Current<HeroScreen>();
    ASSERT_NE(heroScreen, nullptr);
    EXPECT_EQ(Red().CurrentHero(), aldric) << "the portrait's hero became current";
    EXPECT_EQ(heroScreen->ShownHero(), aldric);
    EXPECT_EQ(heroScreen->ReturnTo(), GameViewIndex::HeroMeeting);
    EXPECT_FALSE(heroScreen->Toolbar()->DismissButton()->IsEnabled()) << "no dismissal away from the map";
    h.Press(KeyArrowRight);
    ASSERT_EQ(heroScreen->CurrentPage(), HeroScreen::EquipmentPageIndex);
    h.Step(1);
    HeroEquipmentPage& equipment = *heroScreen->EquipmentPage();
    const Rect backpackCell = equipment.Backpack()->Layout().CellRect(0);
    const Point backpack = equipment.Backpack()->AbsoluteOrigin();
    Drag(CentreOf(*equipment.DollSlot(0)),
         Point{backpack.x + backpackCell.x + backpackCell.w / 2, backpack.y + backpackCell.y + backpackCell.h / 2});
    EXPECT_EQ(aldric->Artifacts().SlotArtifact(0), NoArtifact);
    ASSERT_EQ(aldric->Artifacts().Backpack().size(), 1u);
    EXPECT_EQ(aldric->Artifacts().Backpack()[0], worn);
    Snapshot("-hero");

    // The hero screen's exit returns to the same meeting.
    TapView(*heroScreen->Toolbar()->FindChild(HeroScreenToolbar::ExitId));
    h.Step(2);
    ASSERT_EQ(Current<HeroMeetingScreen>(), meeting);

    // The artifact crosses from Aldric's backpack to Elowen's.
    const ArtifactList& upperPack = *meeting->Upper()->Backpack();
    const ArtifactList& lowerPack = *meeting->Lower()->Backpack();
    const Rect cell = upperPack.Layout().CellRect(0);
    const Point up = upperPack.AbsoluteOrigin();
    const Point down = lowerPack.AbsoluteOrigin();
    Drag(Point{up.x + cell.x + cell.w / 2, up.y + cell.y + cell.h / 2},
         Point{down.x + cell.x + cell.w / 2, down.y + cell.y + cell.h / 2});
    EXPECT_TRUE(aldric->Artifacts().Backpack().empty());
    ASSERT_EQ(elowen->Artifacts().Backpack().size(), 1u);
    EXPECT_EQ(elowen->Artifacts().Backpack()[0], worn);
    EXPECT_EQ(Artifacts(*aldric, *elowen), artifactsBefore);
    EXPECT_EQ(Creatures(*aldric, *elowen), creaturesBefore);
    h.Step(1);
    Snapshot("-traded");

    // The meeting's exit returns to the map, and the meeting goes.
    TapView(*meeting->FindChild(65586)->FindChild(MeetingBottomBar::ExitId));
    h.Step(2);
    EXPECT_NE(Current<AdventureScreen>(), nullptr);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::HeroMeeting), nullptr);
    EXPECT_EQ(TheGame.ViewAt(GameViewIndex::Hero), nullptr);

    // Elowen, still at the castle gate, can plan a walk away from it.
    Path away;
    EXPECT_TRUE(elowen->PlanPathTo(away, elowen->Position().x + 3, elowen->Position().y + 2));
    EXPECT_FALSE(away.IsEmpty());
}

}  // namespace
