// The recruit dialog: the slider's range by stock and money, the max button, Ok enabled only for a count
// above 0, a purchase lowering the stock and the buyer's resources by exactly the count and its price, an
// army without room refusing with a message, a buyer that does not exist affording nothing, and Cancel.
#include <string>

#include "game/dialogs/armies/RecruitDialog.h"
#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "game/widgets/GameScrollBar.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Archer: 200 gold each
// Genie: 750 gold and a gem each

class RecruitTest : public DialogFixture {
protected:
    RecruitTest() : services(ModelServices{&world})
    {
        EXPECT_TRUE(world.Reset(8, 8));
        // The 2 is the colour that the tests pass to the dialog as its last argument to name this
        // buyer.
        buyer = world.CreatePlayer(0, 2, 1, Player::KindHuman);
        // Slot 0 of the resources is gold and slot 4 is gems.
        buyer->Resources()[0] = 800;  // four archers
        buyer->Resources()[4] = 3;
    }
    ~RecruitTest() override { world.Clear(); }

    // Taps the middle of the view whether it is enabled or not, so the tests can also show that a
    // dead button ignores the tap.
    void Tap(const View* view)
    {
        const Rect r = view->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    bool Enabled(RecruitDialog& dialog, int32_t id) { return dialog.FindChild(id)->IsSelfEnabled(); }

    World world;
    // Built with the address of world, so it has to be declared after it.
    ScopedServices services;
    Player* buyer = nullptr;
};

TEST_F(RecruitTest, TenAvailableMoneyForFourBuysExactlyWhatWasChosen)
{
    CreatureStack stock{Archer, 10};
    Army army;
    // Two archers are already there, so the purchase must add to the stack instead of replacing
    // it: 2 + 4 = 6.
    army.SetSlot(0, Archer, 2);
    RecruitDialog dialog(&h.Dispatcher(), stock, army, 2);
    h.After(3, [&] {
        EXPECT_EQ(dialog.Available(), 10);
        EXPECT_EQ(dialog.Max(), 4);
        // The slider's Total includes one page, so the highest position is Total minus Page, here
        // the 4 archers that 800 gold pays for.
        EXPECT_EQ(dialog.Slider()->Total() - dialog.Slider()->Page(), 4);
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        EXPECT_TRUE(Enabled(dialog, RecruitDialog::MaxId));
        // The slider's right arrow once: one archer; back to 0: Ok is dead again.
        const Rect bar = dialog.Slider()->AbsoluteRect();
        h.Tap(bar.x + bar.w - 5, bar.y + 7);
        EXPECT_EQ(dialog.Count(), 1);
        EXPECT_TRUE(Enabled(dialog, DialogOk));
        h.Tap(bar.x + 5, bar.y + 7);
        EXPECT_EQ(dialog.Count(), 0);
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        // Ok is disabled at a count of 0, so this tap must leave the dialog running.
        Tap(dialog.FindChild(DialogOk));
        EXPECT_EQ(dialog.Result(), DialogRunning);
        Tap(dialog.FindChild(RecruitDialog::MaxId));
        EXPECT_EQ(dialog.Count(), 4);
        EXPECT_EQ(dialog.Slider()->Position(), 4);
        h.Step(1);
        Snapshot();
        Tap(dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    // The stock falls from 10 to 6 and the gold from 800 to 0, while the gems stay at 3 because
    // archers cost none.
    EXPECT_EQ(stock, (CreatureStack{Archer, 6}));
    EXPECT_EQ(army[0], (CreatureStack{Archer, 6}));
    EXPECT_EQ(buyer->Resources()[0], 0);
    EXPECT_EQ(buyer->Resources()[4], 3);
}

TEST_F(RecruitTest, GeniesCostGoldAndGems)
{
    buyer->Resources()[0] = 5000;
    // The scarcest limit wins: 5000 gold would pay for six genies and the stock holds five, but
    // two gems allow only two.
    buyer->Resources()[4] = 2;  // gems allow two
    CreatureStack stock{Genie, 5};
    Army army;
    RecruitDialog dialog(&h.Dispatcher(), stock, army, 2);
    h.After(3, [&] {
        EXPECT_EQ(dialog.Max(), 2);
        Tap(dialog.FindChild(RecruitDialog::MaxId));
        Tap(dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(stock.count, 3);
    EXPECT_EQ(army[0], (CreatureStack{Genie, 2}));
    EXPECT_EQ(buyer->Resources()[0], 5000 - 2 * 750);
    EXPECT_EQ(buyer->Resources()[4], 0);
}

TEST_F(RecruitTest, FullArmyOfOthersRefusesWithTheNoRoomMessage)
{
    CreatureStack stock{Archer, 10};
    Army army;
    // Fills all seven slots with creatures 10 to 16, one of each, so there is neither a free slot
    // nor an archer stack to join.
    for (int slot = 0; slot < 7; ++slot)
        army.SetSlot(slot, 10 + slot, 1);
    const Army before = army;
    RecruitDialog dialog(&h.Dispatcher(), stock, army, 2);
    bool refused = false;
    h.After(3, [&] {
        // The watcher must be in place before Ok is tapped, because that tap brings up the
        // message. It runs on every frame, so refused makes it check the message and schedule the
        // closing tap only once.
        h.OnEveryFrame([&](uint32_t) {
            auto* message = dynamic_cast<MessageDialog*>(h.Dispatcher().TopModal());
            if (message == nullptr || refused)
                return;
            refused = true;
            EXPECT_EQ(message->Text().ToUtf8(), "There is no room in the garrison for this troop.");
            EXPECT_EQ(message->FrameColour(), 2);
            h.After(2, [&] { h.PostTap(5, 5); });
        });
        Tap(dialog.FindChild(RecruitDialog::MaxId));
        Tap(dialog.FindChild(DialogOk));
        // Leaves enough frames for the message to be noticed and for the tap posted two frames
        // later to close it.
        h.Step(6);
        // The watcher refers to the local refused, so it is removed before the test returns.
        h.OnEveryFrame(nullptr);
        // A refusal ends only the message; the recruit dialog stays open and still needs Cancel.
        EXPECT_EQ(dialog.Result(), DialogRunning);
        Tap(dialog.FindChild(DialogCancel));
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_TRUE(refused);
    EXPECT_EQ(army, before);
    EXPECT_EQ(stock.count, 10);
    EXPECT_EQ(buyer->Resources()[0], 800);
}

// A full army that already holds the creature takes more of it.
TEST_F(RecruitTest, FullArmyHoldingTheCreatureAccepts)
{
    CreatureStack stock{Archer, 10};
    Army army;
    // Slot 5 holds one archer and the other slots hold other creatures, so the four bought can
    // only go there, which gives 5.
    for (int slot = 0; slot < 7; ++slot)
        army.SetSlot(slot, slot == 5 ? Archer : 10 + slot, 1);
    RecruitDialog dialog(&h.Dispatcher(), stock, army, 2);
    h.After(3, [&] {
        Tap(dialog.FindChild(RecruitDialog::MaxId));
        Tap(dialog.FindChild(DialogOk));
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
    EXPECT_EQ(army[5], (CreatureStack{Archer, 5}));
}

// colour is what the dialog is told, while gold always goes to the fixture's buyer of colour 2.
struct NothingRow {
    const char* name;
    int32_t colour;
    int32_t gold;
    int32_t available;
};

class RecruitNothing : public RecruitTest, public ::testing::WithParamInterface<NothingRow> { };

// No buyer (a colour naming no player), no money or no stock: max 0, only Cancel, nothing changes.
TEST_P(RecruitNothing, AffordsNothingAndCancelChangesNothing)
{
    const NothingRow& row = GetParam();
    // In the rows with colour 4 or -1 this gold belongs to a player the dialog was not given, so
    // it must neither raise the maximum nor be spent.
    buyer->Resources()[0] = row.gold;
    CreatureStack stock{Archer, row.available};
    Army army;
    RecruitDialog dialog(&h.Dispatcher(), stock, army, row.colour);
    h.After(3, [&] {
        EXPECT_EQ(dialog.Max(), 0);
        EXPECT_FALSE(Enabled(dialog, RecruitDialog::MaxId));
        EXPECT_FALSE(Enabled(dialog, DialogOk));
        Tap(dialog.FindChild(RecruitDialog::MaxId));
        Tap(dialog.FindChild(DialogOk));
        EXPECT_EQ(dialog.Result(), DialogRunning);
        Tap(dialog.FindChild(DialogCancel));
    });
    EXPECT_EQ(dialog.DoModal(), DialogCancel);
    EXPECT_EQ(stock.count, row.available);
    EXPECT_EQ(army, Army{});
    EXPECT_EQ(buyer->Resources()[0], row.gold);
}

// NoMoney has 100 gold against a price of 200, so not even one archer is affordable. NoStock could
// pay for 25 but has none to sell.
INSTANTIATE_TEST_SUITE_P(Recruit, RecruitNothing,
                         ::testing::Values(NothingRow{"NoSuchBuyer", 4, 5000, 10},
                                           NothingRow{"NoBuyerAtAll", -1, 5000, 10}, NothingRow{"NoMoney", 2, 100, 10},
                                           NothingRow{"NoStock", 2, 5000, 0}),
                         [](const ::testing::TestParamInfo<NothingRow>& info) { return std::string(info.param.name); });

}  // namespace
