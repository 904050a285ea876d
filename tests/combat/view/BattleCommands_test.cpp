// The battle screen's commands behind the hero buttons and the spells: retreat refused while a hero
// wears the Shackles of War, a retreat to the castle chosen, a surrender refused for want of gold at the
// battle's price, a hero in his own castle offered neither; a spell's target bar, the choice between two
// stacks on one cell ("N/A" for a corpse the spell cannot restore), Cancel casting nothing, a cast that
// reaches nobody, and a release off the field casting nothing at all.
#include <algorithm>
#include <string>
#include <vector>

#include "device/Window.h"
#include "game/combat/view/BattleToolbar.h"
#include "game/combat/view/BattleView.h"
#include "game/combat/view/CaptionButton.h"
#include "game/combat/view/SpellTargetDialog.h"
#include "game/dialogs/armies/CastleSelectDialog.h"
#include "game/dialogs/armies/SurrenderDialog.h"
#include "game/dialogs/info/HeroInfoDialog.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "game/widgets/HeroButton.h"
#include "tests/combat/view/BattleViewTestDriver.h"
#include "tests/combat/view/BattleViewTestKit.h"
#include "tests/support/TestCreatures.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Lich: an undead shooter
constexpr int32_t AnimateDead = 30;
// Spell numbers serve both for teaching a hero and for looking the spell up, so they have to agree
// with the loaded spell table.
constexpr int32_t Fireball = 28;

// Joins the kit's battle to a real battle screen and drives it by taps. A test fills both sides,
// calls Start, queues callbacks with After and then taps. The callbacks have to be queued first:
// they act on the dialogs which the tap opens, and the tap returns when those are closed.
class BattleCommands : public BattleKit {
protected:
    // The host view takes over as main view before the battle view is destroyed, so the dispatcher
    // is not left pointing at a dead view.
    ~BattleCommands() override
    {
        h.Dispatcher().SetMainView(host.get());
        view.reset();
    }
    // A hero placed in the world for the human red kingdom, so he has an owner (the computer's heroes
    // fight unplaced: the kit's World makes no computer kingdom).
    Hero& PlacedHero(const char16_t* name, MapPoint at)
    {
        // MakeHero leaves the owning pointer at the back of the kit's list. It is moved out and
        // handed to the world, while the reference stays good because the hero object itself does
        // not move.
        Hero& hero = MakeHero(name);
        std::unique_ptr<Hero> owned = std::move(heroes.back());
        heroes.pop_back();
        EXPECT_TRUE(world.AddHero(owned, *world.FindPlayer(Red), at, 0, false));
        // Set after the hero is placed, so the name holds whatever AddHero does to it.
        hero.SetName(String(name));
        return hero;
    }
    // Call this once both sides are set. The armies are filled before SetupBattle builds the
    // battle from them, and the view is made after that. A stack's place in the list is its army
    // slot.
    void Start(std::vector<CreatureStack> attackers, std::vector<CreatureStack> defenders)
    {
        for (size_t i = 0; i < attackers.size(); ++i)
            AttackerArmy()[static_cast<int>(i)] = attackers[i];
        for (size_t i = 0; i < defenders.size(); ++i)
            DefenderArmy()[static_cast<int>(i)] = defenders[i];
        SetupBattle();
        view = std::make_unique<BattleView>(&h.Dispatcher());
        // The driver has to know the view before Bind and Drive, which connect the two and start
        // the play.
        driver.SetView(view.get());
        view->Bind(driver, 3, {});
        driver.Drive();
        // The view becomes the main one before the step, so that it is in place when the first tap
        // arrives.
        h.Dispatcher().SetMainView(view.get());
        h.Step(1);
    }
    // Aims at the middle of the button as it lies on the screen, so the test does not depend on
    // the toolbar's layout.
    void TapHeroButton(int32_t side)
    {
        const Rect r = view->Toolbar()->HeroButtonOf(side)->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // A null view fails the test and returns without a tap. ASSERT macros return from the function
    // they stand in, which is why the helper returns nothing.
    static void TapView(Harness& harness, const View* v)
    {
        ASSERT_NE(v, nullptr);
        const Rect r = v->AbsoluteRect();
        harness.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Null when the dialog on top is of another class, so a caller learns both that a dialog is
    // open and that it is the expected one.
    template <class D>
    D* Top()
    {
        return dynamic_cast<D*>(h.Dispatcher().TopModal());
    }
    // Turns an artifact's type into its index among the templates, the number EquipFree takes. The
    // first match counts, and NoArtifact means there is none.
    uint16_t ArtifactOfType(uint32_t type)
    {
        for (size_t i = 0; i < database.artifacts.templates.size(); ++i)
            if (database.artifacts.templates[i]->type == type)
                return static_cast<uint16_t>(i);
        return NoArtifact;
    }
    const CombatSpell& SpellOf(int32_t id)
    {
        const CombatSpell* spell = QueryAs<CombatSpell>(SpellObjects().At(id));
        EXPECT_NE(spell, nullptr);
        return *spell;
    }

    // Declared ahead of the view bound to it, so the view goes first when the members are
    // destroyed.
    TestBattleDriver driver{battle, sides};
    std::unique_ptr<BattleView> view;
};

// ---- Retreat and surrender.

TEST_F(BattleCommands, TheShacklesOfWarRefuseARetreat)
{
    Hero& attila = PlacedHero(u"Attila", MapPoint{2, 2});
    Hero& dorian = MakeHero(u"Dorian");
    const uint16_t shackles = ArtifactOfType(3);
    ASSERT_NE(shackles, NoArtifact) << "the sample objects have the Shackles of War";
    // The enemy wears them, not the hero who tries to leave: one wearer on the other side is
    // enough for the refusal.
    ASSERT_TRUE(dorian.Artifacts().EquipFree(shackles));
    sides.attacker = MakeSide(Plays::Hero, AttackerSide, Red, &attila);
    sides.defender = MakeSide(Plays::Hero, DefenderSide, Blue, &dorian);
    Start({{Archer, 10}}, {{Peasant, 10}});
    std::string message;
    // Two nested waits follow the two dialogs: the outer one finds the hero's dialog, the inner
    // one the message that its button opens.
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        // The button stays enabled despite the artifact; the refusal comes when it is pressed.
        EXPECT_TRUE(info->FindChild(HeroInfoDialog::RetreatId)->IsSelfEnabled());
        EXPECT_TRUE(info->FindChild(HeroInfoDialog::SurrenderId)->IsSelfEnabled()) << "the enemy is a hero";
        Snapshot("hero");
        // Queued before the button is tapped, since the tap leads straight into the message.
        h.After(3, [&] {
            auto* shown = Top<MessageDialog>();
            ASSERT_NE(shown, nullptr);
            // Copied out as text, because the message box is gone when the test compares it.
            message = shown->Text().ToUtf8();
            Snapshot();
            // Dismisses the message; until it closes, the tap that began the chain does not
            // return.
            h.PostTap(160, 120);
        });
        TapView(h, info->FindChild(HeroInfoDialog::RetreatId));
    });
    TapHeroButton(AttackerSide);
    EXPECT_EQ(message, "Dorian wields the Shackles of War. You can not retreat or surrender!");
    EXPECT_FALSE(driver.ended.has_value());
}

TEST_F(BattleCommands, ARetreatGoesToTheCastleChosen)
{
    Hero& attila = PlacedHero(u"Attila", MapPoint{2, 2});
    CastleTemplate keep;
    keep.race = 1;
    keep.size = 1;
    auto castle = std::make_unique<Castle>(keep, MapPoint{8, 8}, String(u"Highkeep"), false);
    // Kept before ownership passes to the player, to compare with the castle the battle's end
    // reports.
    Castle* highkeep = castle.get();
    world.FindPlayer(Red)->AddCastle(std::move(castle), false);
    sides.attacker = MakeSide(Plays::Hero, AttackerSide, Red, &attila);
    sides.defender = MakeSide(Plays::Guards, DefenderSide, -1);
    Start({{Archer, 10}}, {{Peasant, 10}});
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->FindChild(HeroInfoDialog::SurrenderId)->IsSelfEnabled()) << "guards take no gold";
        h.After(3, [&] {
            auto* select = Top<CastleSelectDialog>();
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->FrameColour(), Red);
            Snapshot();
            // Confirmed without tapping a castle, so the preselected one is taken: the single
            // castle given to Red above.
            TapView(h, select->ConfirmButton());
        });
        TapView(h, info->FindChild(HeroInfoDialog::RetreatId));
    });
    TapHeroButton(AttackerSide);
    ASSERT_TRUE(driver.ended.has_value());
    EXPECT_EQ(driver.ended->outcome, DefenderWon) << "the attacker leaves the field";
    // The outcome alone reads like a lost fight; the ending is what tells a retreat from it.
    EXPECT_EQ(driver.ended->ending, BattleEnding::Retreated);
    EXPECT_EQ(driver.ended->castle, highkeep);
    EXPECT_EQ(driver.ended->gold, 0);
}

TEST_F(BattleCommands, ASurrenderWantsTheGoldTheBattleAsks)
{
    Hero& attila = PlacedHero(u"Attila", MapPoint{2, 2});
    Hero& dorian = MakeHero(u"Dorian");
    sides.attacker = MakeSide(Plays::Hero, AttackerSide, Red, &attila);
    sides.defender = MakeSide(Plays::Hero, DefenderSide, Blue, &dorian);
    Start({{Archer, 10}}, {{Peasant, 10}});
    // Asked of the battle after Start, when the armies that the price is asked for are in the
    // field.
    const int32_t price = battle.SurrenderCost(*sides.attacker);
    ASSERT_GT(price, 0);
    // One coin short, the tightest case for a refusal: a price of 500 would leave the player 499.
    world.FindPlayer(Red)->Resources()[Gold] = price - 1;
    // A price is above 0, so -1 cannot pass for one if the offer does not appear.
    int32_t offered = -1;
    std::string message;
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        h.After(3, [&] {
            auto* offer = Top<SurrenderDialog>();
            ASSERT_NE(offer, nullptr);
            offered = offer->Price();
            Snapshot();
            h.After(3, [&] {
                auto* shown = Top<MessageDialog>();
                ASSERT_NE(shown, nullptr);
                message = shown->Text().ToUtf8();
                h.PostTap(160, 120);
            });
            // The offer can be accepted without enough gold; the purse is checked when OK is
            // pressed.
            TapView(h, offer->FindChild(DialogOk));
        });
        TapView(h, info->FindChild(HeroInfoDialog::SurrenderId));
    });
    TapHeroButton(AttackerSide);
    EXPECT_EQ(offered, price);
    EXPECT_EQ(message, "You don't have enough gold!");
    // The refused offer leaves the battle running.
    EXPECT_FALSE(driver.ended.has_value());
}

TEST_F(BattleCommands, AHeroInHisOwnCastleIsOfferedNeither)
{
    Hero& attila = MakeHero(u"Attila");
    Hero& garrison = PlacedHero(u"Gerold", MapPoint{6, 6});
    // This hero is not placed in the world. The one in the castle is, and belongs to the human
    // Red.
    sides.attacker = MakeSide(Plays::Hero, AttackerSide, Blue, &attila);
    sides.defender = MakeSide(Plays::Castle, DefenderSide, Red, &garrison);
    // The defender's archers act first.
    Start({{Peasant, 10}}, {{Archer, 10}});
    // The hero buttons are tapped on the human's turn, so the screen must be taking input.
    ASSERT_TRUE(view->InputEnabled());
    // A failed ASSERT inside a callback leaves just that callback. The flag shows that the dialog
    // came up and its checks were reached.
    bool seen = false;
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        seen = true;
        EXPECT_FALSE(info->FindChild(HeroInfoDialog::RetreatId)->IsSelfEnabled());
        EXPECT_FALSE(info->FindChild(HeroInfoDialog::SurrenderId)->IsSelfEnabled());
        TapView(h, info->FindChild(HeroInfoDialog::CloseId));
    });
    TapHeroButton(DefenderSide);
    EXPECT_TRUE(seen);
    // The other side's hero offers nothing either.
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->FindChild(HeroInfoDialog::RetreatId)->IsSelfEnabled());
        TapView(h, info->FindChild(HeroInfoDialog::CloseId));
    });
    TapHeroButton(AttackerSide);
    EXPECT_FALSE(driver.ended.has_value());
}

// ---- Spells.

class BattleSpells : public BattleCommands {
protected:
    // Builds one cell with two possible targets: the corpse of ten skeletons and seven living
    // liches on top of it. The base setup runs first, and the sides are set before Start needs
    // them.
    void SetUp() override
    {
        BattleCommands::SetUp();
        Hero& mage = PlacedHero(u"Mirela", MapPoint{2, 2});
        mage.LearnSpell(AnimateDead);
        mage.LearnSpell(Fireball);
        // Enough points that a cast is not turned down for want of them.
        mage.SetSpellPoints(100);
        sides.attacker = MakeSide(Plays::Hero, AttackerSide, Red, &mage);
        sides.defender = MakeSide(Plays::Guards, DefenderSide, -1);
        // The liches act; the skeletons fall and the wounded liches stand on their corpse.
        Start({{Skeleton, 10}, {Lich, 10}}, {{Peasant, 10}});
        BattleUnit& skeletons = battle.AttackerArmy()[0];
        BattleUnit& liches = battle.AttackerArmy()[1];
        // The mage's own side has to be at turn for her to cast.
        ASSERT_EQ(battle.ActingStack(), &liches);
        Kill(skeletons, 10);
        ASSERT_TRUE(skeletons.IsGone());
        // Ten less three leaves seven, the number later read on the choice button; the losses also
        // give the spell something to restore.
        Kill(liches, 3);
        // The stack is put on the cell directly, not by a move in play, so the cell maps are
        // rebuilt next, and the reach after them.
        liches.SetCell(skeletons.cell);
        battle.UpdateCellMaps();
        battle.ComputeReach();
        shared = skeletons.cell;
    }
    Point shared;
};

TEST_F(BattleSpells, TwoStacksOnACellAskWhichAndCancelCastsNothing)
{
    const CombatSpell& animate = SpellOf(AnimateDead);
    // Aiming swaps the toolbar for the spell bar and collects the cells that the spell may be
    // aimed at.
    ASSERT_TRUE(view->BeginSpellTarget(animate));
    ASSERT_NE(view->SpellBar(), nullptr);
    EXPECT_FALSE(view->Toolbar()->IsVisible());
    EXPECT_NE(std::find(view->SpellCells().begin(), view->SpellCells().end(), shared), view->SpellCells().end());
    const Point c = CellCentre(shared);
    // Pressing just aims and fills the hint. The choice between the stacks opens on release.
    h.PenDown(c.x, c.y);
    // The hint names the living stack, although a corpse shares the cell.
    EXPECT_EQ(view->Hint().ToUtf8(), "Cast Animate Dead to Liches.");
    Snapshot("bar");
    std::vector<std::string> captions;
    // Queued between press and release, because the release opens the dialog.
    h.After(2, [&] {
        auto* choice = Top<SpellTargetDialog>();
        ASSERT_NE(choice, nullptr);
        for (const CaptionButton* button : choice->Buttons())
            captions.push_back(button->Caption().ToUtf8());
        Snapshot("choice");
        TapView(h, choice->CancelButton());
    });
    h.PenUp(c.x, c.y);
    // Sorted so that the check does not depend on the order of the buttons; the digit sorts before
    // the letter.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"7", "N/A"})) << "a corpse under a spell other than 10 shows N/A";
    // Cancel gives back the state before aiming: no action, no event, the toolbar in place and the
    // target cells cleared.
    EXPECT_EQ(driver.actions, 0);
    EXPECT_FALSE(battle.EventsQueued());
    EXPECT_EQ(view->SpellBar(), nullptr);
    EXPECT_TRUE(view->Toolbar()->IsVisible());
    EXPECT_TRUE(view->SpellCells().empty());
}

TEST_F(BattleSpells, TheChosenStackIsCast)
{
    const CombatSpell& animate = SpellOf(AnimateDead);
    ASSERT_TRUE(view->BeginSpellTarget(animate));
    // Read before the cast, to show afterwards that it was paid for.
    const int32_t points = sides.attacker->GetHero()->SpellPoints();
    h.After(2, [&] {
        auto* choice = Top<SpellTargetDialog>();
        ASSERT_NE(choice, nullptr);
        for (CaptionButton* button : choice->Buttons())
            if (button->Caption().ToUtf8() != "N/A")
                TapView(h, button);
        // Tapping a stack just selects it; OK carries out the cast.
        TapView(h, choice->OkButton());
    });
    const Point c = CellCentre(shared);
    h.Tap(c.x, c.y);
    EXPECT_EQ(driver.actions, 1);
    EXPECT_TRUE(battle.EventsQueued() || battle.RunningEvent() != nullptr);
    // The cast is queued as events, and one event may bring further ones. Its effects are complete
    // when none is running and none is waiting.
    while (battle.RunningEvent() != nullptr || battle.EventsQueued())
        battle.PumpEvents();
    EXPECT_LT(sides.attacker->GetHero()->SpellPoints(), points);
    // Seven were left after the setup, so any higher count comes from the spell.
    EXPECT_GT(battle.AttackerArmy()[1].count, 7) << "the liches were restored";
}

TEST_F(BattleSpells, AnAreaCastOnNobodyIsRefusedAndOffTheFieldNothingHappens)
{
    const CombatSpell& fireball = SpellOf(Fireball);
    // A release in the hint band above the field: no cell, no cast, no message.
    ASSERT_TRUE(view->BeginSpellTarget(fireball));
    h.PenDown(160, 20);
    // Off the field the hint gives the spell without a target.
    EXPECT_EQ(view->Hint().ToUtf8(), "Cast Fireball.");
    // Counted before the release, so an unchanged number shows that no dialog opened.
    const size_t modalsBefore = h.Dispatcher().ModalCount();
    h.PenUp(160, 20);
    EXPECT_EQ(h.Dispatcher().ModalCount(), modalsBefore);
    EXPECT_EQ(driver.actions, 0);
    // Such a release ends the aiming as well, so the test has to begin it again for the next case.
    EXPECT_EQ(view->SpellBar(), nullptr);
    // On an empty corner of the field the ball reaches nobody.
    ASSERT_TRUE(view->BeginSpellTarget(fireball));
    std::string message;
    h.After(2, [&] {
        auto* shown = Top<MessageDialog>();
        ASSERT_NE(shown, nullptr);
        message = shown->Text().ToUtf8();
        h.PostTap(160, 120);
    });
    // Both armies stand far enough from this cell that the spell finds no target, which brings a
    // message instead of a cast.
    const Point corner = CellCentre({6, 0});
    h.Tap(corner.x, corner.y);
    EXPECT_EQ(message, "That spell will affect no one!");
    EXPECT_EQ(driver.actions, 0);
    EXPECT_FALSE(battle.EventsQueued());
}

}  // namespace

namespace {

// A quit that ends one of the dialogs on the way counts as Cancel: no retreat, no surrender, no cast.
// The quit ends the run, so each case has a battle of its own.
struct QuitOnTheWay {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int32_t button;  // on the hero dialog
    bool quitAtTheOffer;  // else at the castle choice
};

// Adds the parameter to the fixture, so these cases share its helpers and its teardown.
class BattleCommandsQuit : public BattleCommands, public ::testing::WithParamInterface<QuitOnTheWay> { };

TEST_P(BattleCommandsQuit, AQuitInAnyDialogOnTheWayIsCancel)
{
    const QuitOnTheWay& k = GetParam();
    Hero& attila = PlacedHero(u"Attila", MapPoint{2, 2});
    Hero& dorian = MakeHero(u"Dorian");
    CastleTemplate keep;
    keep.race = 1;
    keep.size = 1;
    // Without a castle there would be none to choose from, and two of the cases quit at that
    // choice.
    world.FindPlayer(Red)->AddCastle(std::make_unique<Castle>(keep, MapPoint{8, 8}, String(u"Highkeep"), false), false);
    // Enough to pass the price check that the surrender test fails, so that accepting the offer
    // leads on to the castle choice.
    world.FindPlayer(Red)->Resources()[Gold] = 100000;
    sides.attacker = MakeSide(Plays::Hero, AttackerSide, Red, &attila);
    sides.defender = MakeSide(Plays::Hero, DefenderSide, Blue, &dorian);
    Start({{Archer, 10}}, {{Peasant, 10}});
    bool quitSent = false;
    h.After(2, [&] {
        auto* info = Top<HeroInfoDialog>();
        ASSERT_NE(info, nullptr);
        h.After(3, [&] {
            // Three ways through: quit at the offer, accept the offer and quit at the castle
            // choice, or reach the castle choice straight from a retreat.
            if (k.quitAtTheOffer) {
                ASSERT_NE(Top<SurrenderDialog>(), nullptr);
                device::PostQuitMessage(0);
                quitSent = true;
                return;
            }
            // An offer on top means that the surrender button was pressed. Accepting it opens one
            // dialog more, hence one more wait.
            if (auto* offer = Top<SurrenderDialog>()) {
                h.After(3, [&] {
                    ASSERT_NE(Top<CastleSelectDialog>(), nullptr);
                    device::PostQuitMessage(0);
                    quitSent = true;
                });
                TapView(h, offer->FindChild(DialogOk));
                return;
            }
            ASSERT_NE(Top<CastleSelectDialog>(), nullptr);
            device::PostQuitMessage(0);
            quitSent = true;
        });
        TapView(h, info->FindChild(k.button));
    });
    TapHeroButton(AttackerSide);
    // An unfinished battle would also be the result if no dialog had opened. The flag shows that
    // the quit was sent from the dialog meant.
    EXPECT_TRUE(quitSent);
    EXPECT_FALSE(driver.ended.has_value());
    // Every dialog on the way is closed.
    EXPECT_FALSE(h.Dispatcher().HasModal());
}

// The last argument names the cases by their own text instead of by number, so a failure shows
// which dialog was quit.
INSTANTIATE_TEST_SUITE_P(
    BattleCommands, BattleCommandsQuit,
    ::testing::Values(QuitOnTheWay{"RetreatQuitAtTheCastleChoice", HeroInfoDialog::RetreatId, false},
                      QuitOnTheWay{"SurrenderQuitAtTheOffer", HeroInfoDialog::SurrenderId, true},
                      QuitOnTheWay{"SurrenderQuitAtTheCastleChoice", HeroInfoDialog::SurrenderId, false}),
    [](const ::testing::TestParamInfo<QuitOnTheWay>& info) { return std::string(info.param.name); });

}  // namespace
