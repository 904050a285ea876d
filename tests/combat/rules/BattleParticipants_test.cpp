// The seven kinds of battle side, built by their encounters and fought to a planned end: what the
// map looks like afterwards for each kind winning and losing, a retreat, a surrender, a castle's
// meeting and capture, and the split of a wandering group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/combat/drivers/CombatController.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/TurnEntry.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapEvent.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/TestCreatures.h"
#include "tests/support/VisitTestSupport.h"

namespace {

// Ends the battle the way it was planned: a side that fights to the end loses every stack, the winner
// being credited with their hit points; a retreat or a surrender leaves both armies standing.
class PlannedBattle final : public CombatController {
public:
    // The plan states outcome, ending, castle and price. The second argument is the number of
    // creatures the winner loses from its first stack, for tests that check survivors.
    explicit PlannedBattle(BattleResult plan, int32_t winnerDeaths = 0)
        : CombatController(nullptr), m_plan(plan), m_winnerDeaths(winnerDeaths)
    { }
    void AddLogLine(const String&) override { }
    void ShowFloatingText(const String&, Point) override { }
    void OnBegin() override { }
    void OnEnd() override { }
    // Settles the whole battle as soon as it has started, so the result is ready when Begin
    // returns. The order matters: losses and damage are dealt first, because ComputeResult counts
    // them, and End comes last with the completed result.
    void OnStarted() override
    {
        Battle& battle = GetBattle();
        // Any outcome other than AttackerWon makes the attacker the loser.
        const int32_t loserSide = m_plan.outcome == AttackerWon ? DefenderSide : AttackerSide;
        BattleArmy& loser = battle.ArmyOf(loserSide);
        // Relies on the two side numbers being 0 and 1.
        BattleArmy& winner = battle.ArmyOf(1 - loserSide);
        if (m_plan.ending == BattleEnding::FoughtOut)
            for (const auto& stack : loser.Stacks()) {
                int32_t damage = stack->TotalHitPoints();
                stack->TakeDamage(damage);
                // Experience is counted from the damage credited to the winner, so without this
                // line a won fight would give nothing for the creatures killed.
                winner.Participant()->AddDamage(damage);
            }
        if (m_winnerDeaths > 0 && winner.Size() > 0) {
            // Whole creatures' worth of damage, so exactly this many die: three deaths take three
            // times one creature's full hit points. The size check above keeps an empty army from
            // being indexed.
            int32_t damage = m_winnerDeaths * winner[0].FullHitPoints();
            winner[0].TakeDamage(damage);
        }
        // Starts from the plan so that its ending, castle and price reach End; ComputeResult then
        // adds what follows from the battle.
        result = m_plan;
        battle.ComputeResult(result);
        End(result);
    }
    BattleResult result;

private:
    BattleResult m_plan;
    int32_t m_winnerDeaths;
};

// A retreat or a surrender also needs the castle the loser goes to, and a surrender its price. The
// defaults describe a fight to the end.
BattleResult Plan(int32_t outcome, BattleEnding ending = BattleEnding::FoughtOut, Castle* castle = nullptr,
                  int32_t gold = 0)
{
    BattleResult plan;
    plan.outcome = outcome;
    plan.ending = ending;
    plan.castle = castle;
    plan.surrenderGold = gold;
    return plan;
}

// Red, the human, and blue, a computer player, each with a hero; each also keeps a castle so that a
// lost hero vanquishes nobody.
class ParticipantTest : public ::testing::Test {
protected:
    // The world begins last, when the players, heroes and castles are all in place. Red's army of
    // twenty paladins is far stronger than blue's ten peasants, which the wandering group test
    // depends on.
    ParticipantTest()
    {
        red = &w.AddPlayer(0);
        blue = &w.AddPlayer(1, Player::KindComputer);
        redHero = &w.PlaceArmedHero(*red, {2, 2}, Knight, Paladin, 20);
        blueHero = &w.PlaceArmedHero(*blue, {12, 12}, Knight, Peasant, 10);
        redCastle = &w.AddCastle(0, 1, 0, {4, 8});
        blueCastle = &w.AddCastle(0, 2, 1, {10, 3});
        w.world.Begin(0, true);
    }
    // Takes the sides over and hands them to the battle, which has finished by the time Begin
    // returns. The result is copied out before the battle is destroyed.
    BattleResult Fight(CombatSides sides, BattleResult plan, int32_t winnerDeaths = 0)
    {
        PlannedBattle battle(plan, winnerDeaths);
        battle.Begin(std::move(sides));
        return battle.result;
    }
    std::vector<uint16_t> ArtifactsOf(const Hero& hero) const
    {
        std::vector<uint16_t> all;
        hero.Artifacts().ListAll(all);
        return all;
    }
    // Compares identity, not kind: true only if this very object is what the world reports at the
    // cell. A hero standing on a castle is reported in the castle's place.
    bool OnMap(const MapEntity* object, MapPoint at) const { return w.world.ObjectAt(at.x, at.y) == object; }

    // The members are built in this order, so the scripted dice are installed before the world is
    // made and outlive it.
    ScriptedRandom dice{};
    ScopedBattleRandom installed{dice};
    VisitWorld w{16, 16};
    // Filled by the constructor with addresses of what the world made. A hero's pointer is still
    // used after its defeat, to check that the hero is no longer on the map.
    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* redHero = nullptr;
    Hero* blueHero = nullptr;
    Castle* redCastle = nullptr;
    Castle* blueCastle = nullptr;
};

TEST_F(ParticipantTest, AHeroBeatenInAFightLeavesTheMapAndItsArtifactsGoToTheWinner)
{
    const uint16_t sword = w.AddBonusArtifact(0, 1, StatAttack, 1);
    blueHero->Artifacts().AddToBackpack(sword);
    // Read before the fight, because the fight itself pays the experience to the hero and the
    // check is on the gain.
    const int32_t before = redHero->Experience();
    const BattleResult result = Fight(CombatSides::HeroVsHero(*redHero, *blueHero), Plan(AttackerWon));
    // Ten peasants at 2 hit points make 20, plus 500 for each of the beaten hero's levels.
    EXPECT_EQ(result.experience, 10 * 2 + 500 * blueHero->Level()) << "the peasants' hit points and the level";
    EXPECT_EQ(redHero->Experience(), before + result.experience);
    EXPECT_EQ(result.loserLosses, 10);
    EXPECT_EQ(blue->HeroCount(), 0);
    EXPECT_FALSE(OnMap(blueHero, {12, 12}));
    EXPECT_EQ(ArtifactsOf(*redHero), std::vector<uint16_t>{sword});
    // No winner deaths were planned, so the army must return from the battle whole.
    EXPECT_EQ(redHero->GetArmy().CountOf(Paladin), 20);
}

// The mirror case: the side that started the battle loses, and the defender both stays where it
// was and receives the experience.
TEST_F(ParticipantTest, AnAttackerBeatenByTheDefenderLeavesTheMap)
{
    const int32_t before = blueHero->Experience();
    const BattleResult result = Fight(CombatSides::HeroVsHero(*redHero, *blueHero), Plan(DefenderWon));
    EXPECT_EQ(red->HeroCount(), 0);
    EXPECT_FALSE(OnMap(redHero, {2, 2}));
    EXPECT_EQ(blueHero->Experience(), before + result.experience);
    EXPECT_TRUE(OnMap(blueHero, {12, 12}));
}

TEST_F(ParticipantTest, ARetreatKeepsTheArtifactsAndOneCreatureAtTheChosenCastle)
{
    const uint16_t sword = w.AddBonusArtifact(0, 1, StatAttack, 1);
    redHero->Artifacts().AddToBackpack(sword);
    // A second kind in the army shows that the retreat drops every stack, not just the first; the
    // peasant that remains was in neither.
    redHero->GetArmy().SetSlot(1, Archer, 5);
    const BattleResult result =
        Fight(CombatSides::HeroVsHero(*redHero, *blueHero), Plan(DefenderWon, BattleEnding::Retreated, redCastle));
    // Half of the 500 per level. The plan kills nobody on a retreat, so no hit points are added.
    EXPECT_EQ(result.experience, 250 * redHero->Level());
    EXPECT_EQ(red->HeroCount(), 1);
    EXPECT_EQ(ArtifactsOf(*redHero), std::vector<uint16_t>{sword});
    EXPECT_EQ(redHero->GetArmy().StackCount(), 1);
    EXPECT_EQ(redHero->GetArmy().CountOf(Peasant), 1) << "a knight keeps one of its race's first creature";
    EXPECT_EQ(redHero->Position(), (MapPoint{4, 8}));
    EXPECT_TRUE(OnMap(redHero, {4, 8}));
    EXPECT_FALSE(OnMap(redHero, {2, 2}));
    // The hero now occupies the castle's cell on the map, and the castle is remembered as the
    // object beneath it.
    EXPECT_EQ(redHero->ObjectUnder(), redCastle);
    EXPECT_EQ(redHero->Facing(), redCastle->GateFacing());
    // A path laid from the old position would make no sense from the castle.
    EXPECT_TRUE(redHero->GetPath().IsEmpty());
    // The arrival must also uncover the castle's surroundings, at least its own cell, for the
    // owner.
    EXPECT_FALSE(red->Fog().IsCellHidden(4, 8));
}

// With 300 gold and a price of 700, the loser pays 300 and the winner receives the same 300, so
// gold is moved and neither created nor left as a debt.
TEST_F(ParticipantTest, ASurrenderMovesThePriceButNeverMoreThanTheLoserHas)
{
    struct Row {
        int32_t gold;  // the loser's
        int32_t price;
        int32_t paid;
    } rows[] = {{5000, 700, 700}, {300, 700, 300}, {0, 700, 0}};
    for (const Row& row : rows) {
        // Both treasuries are set anew in every round, since the previous round moved gold. The
        // hero is not reset: from the second round on it already stands at the castle with its
        // army.
        red->Resources()[Gold] = row.gold;
        blue->Resources()[Gold] = 1000;
        Fight(CombatSides::HeroVsHero(*redHero, *blueHero),
              Plan(DefenderWon, BattleEnding::Surrendered, redCastle, row.price));
        EXPECT_EQ(red->Resources()[Gold], row.gold - row.paid) << row.gold;
        EXPECT_EQ(blue->Resources()[Gold], 1000 + row.paid) << row.gold;
        EXPECT_EQ(red->HeroCount(), 1);
        EXPECT_EQ(redHero->Position(), (MapPoint{4, 8}));
        EXPECT_GT(redHero->GetArmy().CountOf(Paladin), 0) << "a surrender keeps the army";
    }
}

// Building the sides is enough to rearrange the two armies; no battle is begun here. The 10
// visiting and 5 garrison peasants become 15, and the garrison ends up empty because everything
// fits into the hero's army.
TEST_F(ParticipantTest, ACastleMeetingTossesTheVisitingHeroAndTheGarrison)
{
    Hero& keeper = w.PlaceArmedHero(*blue, blueCastle->Position(), Knight, Peasant, 10);
    ASSERT_EQ(blueCastle->VisitingHero(), &keeper);
    blueCastle->Garrison().SetSlot(0, Pikeman, 4);
    blueCastle->Garrison().SetSlot(1, Peasant, 5);
    CombatSides sides = CombatSides::HeroVsCastle(*redHero, *blueCastle);
    // The pikemen weigh most; the peasants merged into one stack.
    EXPECT_EQ(keeper.GetArmy()[0], (CreatureStack{Pikeman, 4}));
    EXPECT_EQ(keeper.GetArmy().CountOf(Peasant), 15);
    EXPECT_EQ(blueCastle->Garrison().StackCount(), 0);
    // The castle's side fights with the hero's own army, not a copy, so losses in battle fall
    // directly on the hero.
    EXPECT_EQ(&sides.defender->GetArmy(), &keeper.GetArmy());
    EXPECT_EQ(sides.defender->GetHero(), &keeper);

    // An empty garrison: nothing is tossed.
    Hero& other = w.PlaceArmedHero(*red, redCastle->Position(), Knight, Archer, 3);
    // The gap between slot 0 and slot 3 is deliberate: any regrouping would close it and fail the
    // comparison with the copy taken below.
    other.GetArmy().SetSlot(3, Peasant, 2);
    const Army before = other.GetArmy();
    CombatSides second = CombatSides::HeroVsCastle(*blueHero, *redCastle);
    EXPECT_EQ(other.GetArmy(), before);
}

TEST_F(ParticipantTest, ABeatenCastleLosesItsHeroAndGarrisonAndIsCaptured)
{
    Hero& keeper = w.PlaceArmedHero(*blue, blueCastle->Position(), Knight, Peasant, 10);
    // With the seven kinds set below, which fill the hero's army and replace its peasants, this
    // makes eight kinds for seven slots, so one has to stay behind.
    blueCastle->Garrison().SetSlot(0, Goblin, 3);
    for (int kind = 0; kind < 7; ++kind)
        keeper.GetArmy().SetSlot(kind, static_cast<CreatureId>(12 + kind), 1);
    const BattleResult result = Fight(CombatSides::HeroVsCastle(*redHero, *blueCastle), Plan(AttackerWon));
    // Eight kinds tossed: the young mage, lightest, stays in the garrison and the three goblins fight.
    // Their hit points, a castle of size 2 and the hero's level.
    EXPECT_EQ(result.experience, 3 * 3 + 15 + 35 + 40 + 35 + 300 + 5 + 1000 * 2 + 500 * keeper.Level());
    // The one left is the hero at {12, 12}, who took no part.
    EXPECT_EQ(blue->HeroCount(), 1) << "the visiting hero is gone";
    // The stack that stayed in the garrison did not fight, yet it is lost with the castle.
    EXPECT_EQ(blueCastle->Garrison().StackCount(), 0);
    EXPECT_EQ(blueCastle->Owner(), 0) << "captured by red";
}

// Without a visiting hero the garrison forms the defending army itself, and the castle changes
// hands or not by the result alone.
TEST_F(ParticipantTest, AGarrisonAloneFightsAndTheCastleIsCaptured)
{
    blueCastle->Garrison().SetSlot(0, Goblin, 3);
    Fight(CombatSides::HeroVsCastle(*redHero, *blueCastle), Plan(AttackerWon));
    EXPECT_EQ(blueCastle->Owner(), 0);

    // A garrison that holds keeps its castle; the attacker is gone.
    Castle& other = w.AddCastle(0, 1, 1, {13, 6});
    other.Garrison().SetSlot(0, Troll, 5);
    Hero& attacker = w.PlaceArmedHero(*red, {1, 13}, Knight, Peasant, 1);
    Fight(CombatSides::HeroVsCastle(attacker, other), Plan(DefenderWon));
    EXPECT_EQ(other.Owner(), 1);
    // The plan gives the winner no deaths, so the garrison must come back at its full count.
    EXPECT_EQ(other.Garrison().CountOf(Troll), 5);
    EXPECT_FALSE(OnMap(&attacker, {1, 13}));
}

// One hero beats four kinds of guards in turn. Its army takes no losses in these plans, so each
// fight starts with the same strength, and what is checked is the step that follows the victory.
TEST_F(ParticipantTest, BeatenGuardsLetTheWinnerTakeWhatTheyGuarded)
{
    // A mine is captured.
    OwnableConstruction& mine = w.AddMine({5, 5}, 1, 2);
    mine.Guards().SetSlot(0, Goblin, 4);
    Fight(CombatSides::HeroVsOwnableConstruction(*redHero, mine), Plan(AttackerWon));
    // Player 0 is red; the mine had no owner before.
    EXPECT_EQ(mine.Owner(), 0);
    EXPECT_EQ(mine.Guards().StackCount(), 0);

    // A site is visited.
    VisitableConstruction& site = w.AddSite(VisitableKind::PlainSite, {6, 5});
    site.Guards().SetSlot(0, Goblin, 4);
    Fight(CombatSides::HeroVsVisitableConstruction(*redHero, site), Plan(AttackerWon));
    EXPECT_TRUE(site.IsVisited(*redHero));

    // An item is taken off the map.
    TreasureChest& chest = w.AddItem<TreasureChest>(MapPoint{7, 5}, 1000);
    chest.Guards().SetSlot(0, Goblin, 4);
    // Read right before the chest's fight, so that nothing gained from the earlier places is
    // counted.
    const int32_t gold = red->Resources()[Gold];
    Fight(CombatSides::HeroVsMapItem(*redHero, chest), Plan(AttackerWon));
    EXPECT_TRUE(w.world.MapItems().empty());
    EXPECT_GT(red->Resources()[Gold], gold);

    // An event is triggered and, not staying, removed.
    auto made = std::make_unique<MapEvent>(MapPoint{8, 5});
    // The reference is taken before ownership moves to the world; moving the pointer leaves the
    // object where it is. After the fight the event has been removed, so the reference must not be
    // used again.
    MapEvent& event = *made;
    event.SetFlags(MapEvent::ForHumans);
    event.SetPlayerMask(0x3F);
    event.Guards().SetSlot(0, Goblin, 4);
    event.Rewards().push_back(RewardItem{RewardKind::Resource, Gold, 250});
    w.world.AddMapEvent(std::move(made));
    const int32_t beforeEvent = red->Resources()[Gold];
    Fight(CombatSides::HeroVsMapEvent(*redHero, event), Plan(AttackerWon));
    EXPECT_TRUE(w.world.MapEvents().empty());
    // The exact reward is checked, so an event triggered twice would fail as well.
    EXPECT_EQ(red->Resources()[Gold], beforeEvent + 250);
}

TEST_F(ParticipantTest, GuardsThatWinKeepWhatTheyGuardAndTheHeroIsGone)
{
    OwnableConstruction& mine = w.AddMine({5, 5}, 1, 2);
    mine.Guards().SetSlot(0, Troll, 4);
    // The hero is the attacker and loses, so the mine keeps both its lack of an owner and its full
    // guard.
    Fight(CombatSides::HeroVsOwnableConstruction(*redHero, mine), Plan(DefenderWon));
    EXPECT_EQ(mine.Owner(), NoOwner);
    EXPECT_EQ(mine.Guards().CountOf(Troll), 4);
    EXPECT_EQ(red->HeroCount(), 0);
}

TEST_F(ParticipantTest, AWanderingGroupSplitsAgainstTheHeroAndCountsItsSurvivors)
{
    MapGuard& group = w.AddGuard({5, 5}, Skeleton, 30);
    // The split is done while the sides are built, against this hero's strength, so the stacks can
    // be counted before the battle begins.
    CombatSides sides = CombatSides::HeroVsMapGuard(*redHero, group);
    int stacks = 0;
    for (const CreatureStack& stack : sides.defender->GetArmy().slots)
        stacks += stack.IsEmpty() ? 0 : 1;
    EXPECT_EQ(stacks, 1) << "30 skeletons weigh little against twenty paladins";
    // The group holds and loses three skeletons: 27 stay on the map.
    Fight(std::move(sides), Plan(DefenderWon), 3);
    // The survivors are counted back into the one stack on the map: 30 - 3 = 27.
    EXPECT_EQ(group.Stack().count, 27);
    EXPECT_TRUE(OnMap(&group, {5, 5}));

    // Blue's hero fights this one because red's was lost in the battle above.
    MapGuard& beaten = w.AddGuard({6, 6}, Skeleton, 30);
    Fight(CombatSides::HeroVsMapGuard(*blueHero, beaten), Plan(AttackerWon));
    EXPECT_FALSE(OnMap(&beaten, {6, 6}));
}

// Each kind of side answers the type query with its own tag and null for every other kind's, the family's
// and the spell caster's; a side of no kind of its own answers the family's. The battle tells the kinds
// apart by these answers alone.
TEST_F(ParticipantTest, EachKindOfSideAnswersItsOwnTagAndNoOther)
{
    OwnableConstruction& mine = w.AddMine({5, 5}, 1, 2);
    VisitableConstruction& site = w.AddSite(VisitableKind::PlainSite, {6, 5});
    TreasureChest& chest = w.AddItem<TreasureChest>(MapPoint{7, 5}, 1000);
    // Stays a local object that the world knows nothing of; the side is only asked for its type
    // and is not fought.
    MapEvent event(MapPoint{8, 5});
    MapGuard& group = w.AddGuard({9, 5}, Skeleton, 30);

    HeroParticipant hero(*redHero, AttackerSide);
    CastleParticipant castle(*blueCastle);
    OwnableConstructionParticipant guardedMine(mine);
    VisitableConstructionParticipant guardedSite(site);
    MapItemParticipant guardedItem(chest);
    MapEventParticipant guardedEvent(event);
    MapGuardParticipant wandering(group);
    TestSide standIn(DefenderSide);
    NullSpellBattle spells;
    // Built on the hero's side but not a side itself: it must answer its own tag and return null
    // for the hero's.
    SpellCasterTurn caster(hero, spells);

    struct Row {
        const char* name;
        TypedObject* object;
        // The object's own address, taken from its concrete type. A query for the matching tag has
        // to return exactly this pointer.
        const void* self;
        TypeTag own;
    };
    const Row rows[] = {
        {"hero", &hero, &hero, HeroParticipant::Tag},
        {"castle", &castle, &castle, CastleParticipant::Tag},
        {"mine's guards", &guardedMine, &guardedMine, OwnableConstructionParticipant::Tag},
        {"site's guards", &guardedSite, &guardedSite, VisitableConstructionParticipant::Tag},
        {"item's guards", &guardedItem, &guardedItem, MapItemParticipant::Tag},
        {"event's guards", &guardedEvent, &guardedEvent, MapEventParticipant::Tag},
        {"wandering group", &wandering, &wandering, MapGuardParticipant::Tag},
        {"stand-in side", &standIn, &standIn, BattleParticipant::Tag},
        {"spell caster", &caster, &caster, SpellCasterTurn::Tag},
    };
    // Covers the tag of every row plus three that none of them owns: the turn entry's, the map
    // hero's and null. Those three must give null for all objects.
    const TypeTag asked[] = {BattleParticipant::Tag,
                             HeroParticipant::Tag,
                             CastleParticipant::Tag,
                             OwnableConstructionParticipant::Tag,
                             VisitableConstructionParticipant::Tag,
                             MapItemParticipant::Tag,
                             MapEventParticipant::Tag,
                             MapGuardParticipant::Tag,
                             SpellCasterTurn::Tag,
                             TurnEntry::Tag,
                             Hero::Tag,
                             nullptr};
    for (const Row& row : rows) {
        for (size_t i = 0; i < std::size(asked); ++i) {
            // Exactly one tag per row may give a pointer. A hero's side asked for the family's tag
            // answers null although it derives from that family, so that tag cannot be used to ask
            // whether something is a side.
            EXPECT_EQ(row.object->QueryType(asked[i]), asked[i] == row.own ? row.self : nullptr)
                << row.name << " asked for tag " << i;
        }
    }
    // The same answers through the typed helper, starting from a base pointer as code that holds
    // only a side would do.
    EXPECT_EQ(QueryAs<HeroParticipant>(static_cast<BattleParticipant*>(&hero)), &hero);
    EXPECT_EQ(QueryAs<CastleParticipant>(static_cast<BattleParticipant*>(&hero)), nullptr);
}

// The strength is the opponent's, and the stacks are the expected counts in slot order with empty
// slots left out.
struct SplitCase {
    CreatureId creature;
    int32_t count;
    uint32_t strength;
    std::vector<int32_t> stacks;
};

TEST(SplitWanderingGroup, StacksByTheOpponentsStrength)
{
    // Taken from the creature table, so the first case still works out to k = 12 if the troll's
    // value is changed.
    const int32_t troll = CreatureOf(Troll).value;
    // The number of stacks k falls as the opponent grows stronger, and is held to between 1 and 6
    // and to no more than the creatures there are. What does not divide evenly goes to the first
    // stacks, one each: 7 in 6 stacks is 2, 1, 1, 1, 1, 1, and 2000000000 leaves a remainder of 2,
    // so the first two get one more.
    const std::vector<SplitCase> cases = {
        {Troll, 30, 30u * troll * 4 / 12, {5, 5, 5, 5, 5, 5}},  // k = 12, held to 6
        {Troll, 7, 1000000, {7}},  // k = 0, raised to 1
        {Troll, 7, 1, {2, 1, 1, 1, 1, 1}},  // k held to 6
        {Troll, 3, 1, {1, 1, 1}},  // and to at most n
        {Troll, 0, 1, {}},  // an empty group stays empty
        {Troll, 2000000000, 1, {333333334, 333333334, 333333333, 333333333, 333333333, 333333333}},
    };
    for (const SplitCase& c : cases) {
        Army army;
        SplitWanderingGroup(army, c.creature, c.count, c.strength);
        std::vector<int32_t> counts;
        for (const CreatureStack& stack : army.slots)
            if (!stack.IsEmpty()) {
                EXPECT_EQ(stack.type, c.creature);
                // Collected in slot order, so the check also covers which stacks receive the
                // remainder.
                counts.push_back(stack.count);
            }
        EXPECT_EQ(counts, c.stacks) << c.count << " against " << c.strength;
    }
}

}  // namespace
