/*
 * Exercises the spell model from its static tables up to adventure spells being cast on a small
 * map. The table, formula and spell book tests call the model directly and steer results through a
 * hero's own bonuses, where a school stat sets the mastery level. The random pick tests pin down
 * both the chosen ids and how far the generator advances. The Town Portal tests swap recording
 * objects into the shared services before casting, then compare what those recorded with the
 * hero's place on the map.
 */
#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/program/HeadlessServices.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"
#include "game/model/spells/SpellBook.h"
#include "game/model/spells/SpellServices.h"
#include "game/model/world/GameRandom.h"

#include "tests/support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(SpellTable, RowsAndObjects)
{
    ASSERT_EQ(SpellObjects().Count(), SpellTableSize);
    for (int32_t id = 0; id < SpellTableSize; ++id) {
        Spell* spell = SpellObjects().At(id);
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->Id(), static_cast<uint32_t>(id));
        // Ids 15 and 19 are the only adventure rows. The three checks below tie the object list,
        // the object's type and the row's use together, so a row changed alone fails here.
        const bool adventure = id == 15 || id == 19;
        EXPECT_EQ(SpellObjects().AdventureAt(id) != nullptr, adventure) << id;
        EXPECT_EQ(QueryAs<CombatSpell>(spell) != nullptr, !adventure) << id;
        EXPECT_EQ(SpellInfoOf(id).use == AdventureUse, adventure) << id;
        // Rows for none and basic are the same.
        const SpellMastery& none = SpellInfoOf(id).mastery[0];
        const SpellMastery& basic = SpellInfoOf(id).mastery[1];
        EXPECT_TRUE(none.targetFlags == basic.targetFlags && none.targetMode == basic.targetMode &&
                    none.valueA == basic.valueA && none.valueB == basic.valueB);
        const SpellEffectInfo* effect = SpellEffectOf(id);
        EXPECT_EQ(effect != nullptr, SpellInfoOf(id).effect != NoSpellEffect);
    }
    // Lookups outside the table give null instead of failing. 46 is the first id refused here, for
    // the shared objects as well as for creating a new one.
    EXPECT_EQ(SpellObjects().At(-1), nullptr);
    EXPECT_EQ(SpellObjects().At(46), nullptr);
    EXPECT_EQ(CreateSpell(46), nullptr);
    EXPECT_EQ(SpellEffectOf(13)->polarity, Harmful);  // Slow
    EXPECT_EQ(SpellEffectOf(2)->polarity, Beneficial);  // Haste
    EXPECT_EQ(SpellEffectOf(4)->nameTextId, 1317);  // Disrupting Ray
    // Spell 3 at level 2 gives 1359 + 12 + 2 = 1373; the 12 fits four texts for each of the three
    // spells before it.
    EXPECT_EQ(SpellDescriptionText(3, 2), 1359 + 12 + 2);
}

TEST(SpellTable, ManaCostAndSchoolLevel)
{
    TerrainWorld terrain(8, 8);
    Player& player = terrain.AddPlayer(0);
    Hero& hero = terrain.PlaceHero(player, {1, 1}, Wizard);
    EXPECT_EQ(GetSpellManaCost(32, nullptr), 30);
    EXPECT_EQ(GetSpellManaCost(32, &hero), 30);
    // The discount comes with the first school level and does not grow: 30 drops to 25 at level 1
    // and stays there at 2 and 3.
    for (int level = 1; level <= 3; ++level) {
        hero.OwnBonuses()[StatFireSchool] = level;
        EXPECT_EQ(GetSpellManaCost(32, &hero), 25);
        EXPECT_EQ(GetSpellSchoolLevel(32, &hero), level);
    }
    EXPECT_EQ(GetSpellManaCost(0, &hero), 5);  // air, not fire
    hero.OwnBonuses()[StatFireSchool] = 9;
    // A bonus of 9 is capped to 3, the highest mastery level. No hero, or an id outside the table,
    // counts as level 0.
    EXPECT_EQ(GetSpellSchoolLevel(32, &hero), 3);
    EXPECT_EQ(GetSpellSchoolLevel(32, nullptr), 0);
    EXPECT_EQ(GetSpellSchoolLevel(99, &hero), 0);
}

TEST(SpellTable, StrengthFormulas)
{
    TerrainWorld terrain(8, 8);
    Player& player = terrain.AddPlayer(0);
    Hero& hero = terrain.PlaceHero(player, {1, 1}, Wizard);
    const Spell& resurrect = *SpellObjects().At(10);
    // Sets the bonus to the gap, so the total power is exactly 3 whatever the hero starts with.
    // With the base value of 40, A and C then come to 3 * 40 = 120.
    hero.OwnBonuses()[StatSpellPower] = 3 - hero.GetStat(StatSpellPower);
    hero.OwnBonuses()[StatAirSchool] = 1;
    EXPECT_EQ(resurrect.EffectValueA(hero), 120);
    EXPECT_EQ(resurrect.EffectValueC(hero), 120);
    EXPECT_EQ(resurrect.EffectValueB(hero), 3);
    EXPECT_EQ(resurrect.BaseValue(), 40);
    hero.OwnBonuses()[StatSpellEffectPercent] = 50;
    // The 50 percent bonus adds 60 to 120. It is reset afterwards so that the artifact's effect is
    // measured alone.
    EXPECT_EQ(resurrect.EffectValueA(hero), 180);
    hero.OwnBonuses()[StatSpellEffectPercent] = 0;

    // The ultimate artifact gives a Wizard its power of kind 1: half again on A and B, not on C.
    hero.Artifacts().PutInSlot(0xF00, 0);
    ASSERT_TRUE(hero.HasUltimatePower(1));
    // Power is read again with the artifact in place, so the expected values follow any change to
    // the stat itself. At power 3, v is 120 and A is 180.
    const int32_t v = hero.GetStat(StatSpellPower) * 40;
    EXPECT_EQ(resurrect.EffectValueA(hero), v + v / 2);
    EXPECT_EQ(resurrect.EffectValueC(hero), v);
}

TEST(SpellBook, KnownAndRecentLists)
{
    SpellBook book;
    EXPECT_TRUE(book.AddSpell(5));
    EXPECT_TRUE(book.AddSpell(2));
    EXPECT_FALSE(book.AddSpell(5));
    EXPECT_FALSE(book.AddSpell(46));
    EXPECT_FALSE(book.AddSpell(-1));
    // Of these, 2 is already known, the second 7 is a repeat and 300 is no spell. Only 7 and 9 are
    // appended, behind 5 and 2, in the order given.
    book.Merge({7, 2, 9, 7, 300});
    EXPECT_EQ(book.Known(), (std::vector<uint16_t>{5, 2, 7, 9}));
    EXPECT_TRUE(book.Knows(9));
    EXPECT_FALSE(book.Knows(3));
    ASSERT_NE(book.SpellAt(2), nullptr);
    // SpellAt takes a position in the list, not a spell id: position 2 holds spell 7. With four
    // spells known, position 4 is the first one past the end.
    EXPECT_EQ(book.SpellAt(2)->Id(), 7u);
    EXPECT_EQ(book.SpellAt(4), nullptr);
    EXPECT_EQ(book.SpellAt(-1), nullptr);

    // Spell 28 was never learned, yet the recent list takes it: the two lists are independent,
    // though both refuse duplicates.
    EXPECT_TRUE(book.AddRecentSpell(28));
    EXPECT_FALSE(book.AddRecentSpell(28));
    EXPECT_EQ(book.RecentCount(), 1);
    EXPECT_EQ(book.RecentSpellAt(0)->Id(), 28u);
    book.Clear();
    EXPECT_EQ(book.Count(), 0);
    EXPECT_EQ(book.RecentCount(), 1);  // the cast list stays
}

TEST(PickRandomEntries, KeepIsAlwaysInAndEntriesAreDistinct)
{
    // The masks select use, level and school. Bit 0x02 of the first is combat, the second has one
    // bit per level from 0x01 for level 1, and 0x04 in the third is fire.
    const uint32_t combatAll = SpellPickMask(0x02, 0x1F, 0x0F);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        GameRandom random(seed);
        std::vector<uint16_t> out;
        // The kept spell counts towards the three asked for, so two others are picked beside 28.
        ASSERT_EQ(PickRandomEntries(random, out, combatAll, 3, 28), 3);
        EXPECT_NE(std::find(out.begin(), out.end(), 28), out.end());
        EXPECT_EQ(std::set<uint16_t>(out.begin(), out.end()).size(), 3u);
        for (uint16_t id : out)
            EXPECT_EQ(SpellInfoOf(id).use, CombatUse);
    }
}

TEST(PickRandomEntries, MasksAndRunningOut)
{
    // Level-1 fire combat spells: Bloodlust, Protection from Water and Curse.
    GameRandom random(7);
    std::vector<uint16_t> out;
    // Ten are asked for but only three pass the masks; the count is a ceiling, and running out
    // ends the picking.
    EXPECT_EQ(PickRandomEntries(random, out, SpellPickMask(0x02, 0x01, 0x04), 10, -1), 3);
    EXPECT_EQ(std::set<uint16_t>(out.begin(), out.end()), (std::set<uint16_t>{22, 23, 24}));

    // Every candidate plus the kept spell, even when keep fails the masks.
    std::vector<uint16_t> kept;
    EXPECT_EQ(PickRandomEntries(random, kept, SpellPickMask(0x02, 0x01, 0x04), 10, 19), 4);
    EXPECT_EQ(std::set<uint16_t>(kept.begin(), kept.end()), (std::set<uint16_t>{19, 22, 23, 24}));

    // Adventure spells of level 2 and 5: Visions and Town Portal. The list is appended to.
    std::vector<uint16_t> appended{40};
    // The result is the length of the whole list, not the number added: 40 was there already and
    // two spells join it. Level mask 0x12 is bits 0x02 and 0x10, levels 2 and 5.
    EXPECT_EQ(PickRandomEntries(random, appended, SpellPickMask(0x01, 0x12, 0x0F), 2, -1), 3);
    EXPECT_EQ(appended[0], 40);
    EXPECT_EQ(std::set<uint16_t>(appended.begin() + 1, appended.end()), (std::set<uint16_t>{15, 19}));

    // Nothing passes: only keep; an id outside the table is no keep at all.
    std::vector<uint16_t> none;
    EXPECT_EQ(PickRandomEntries(random, none, 0, 3, -1), 0);
    EXPECT_EQ(PickRandomEntries(random, none, 0, 3, 77), 0);
    EXPECT_EQ(PickRandomEntries(random, none, 0, 3, 5), 1);
    EXPECT_EQ(none, (std::vector<uint16_t>{5}));
}

TEST(PickRandomEntries, DrawsInTheGivenOrder)
{
    // Same seed, same picks: the draws are the game's and in a fixed order.
    GameRandom a(1234);
    GameRandom b(1234);
    std::vector<uint16_t> first;
    std::vector<uint16_t> second;
    PickRandomEntries(a, first, SpellPickMask(0x03, 0x1F, 0x0F), 5, 3);
    PickRandomEntries(b, second, SpellPickMask(0x03, 0x1F, 0x0F), 5, 3);
    EXPECT_EQ(first, second);
    // Equal seeds show that both runs used up the same number of draws, which equal lists alone
    // would not prove.
    EXPECT_EQ(a.Seed(), b.Seed());
    // Four picks and the kept spell's place: five draws.
    GameRandom c(1234);
    for (int i = 0; i < 5; ++i)
        c.Next();
    // One draw more or less would leave the pick list plausible but shift the numbers for whatever
    // uses the generator next.
    EXPECT_EQ(a.Seed(), c.Seed());
}

class RecordingSpellServices : public NullSpellDialogs, public NullSpellFeedback {
public:
    // Index into the offered castles that the dialog will return; -1 stands for closing it without
    // a choice.
    int answer = -1;
    int selections = 0;
    size_t offered = 0;
    std::string title;
    int teleports = 0;
    MapPoint from{};
    MapPoint to{};

    int SelectCastle(const std::vector<Castle*>& castles, const String& t, const String&) override
    {
        ++selections;
        offered = castles.size();
        title = t.ToUtf8();
        return answer;
    }
    void ShowTeleport(Hero&, MapPoint f, MapPoint t) override
    {
        ++teleports;
        from = f;
        to = t;
    }
};

class SoundLog : public NullModelGame {
public:
    std::vector<int32_t> sounds;
    int centred = 0;
    void PlaySound(int32_t id) override { sounds.push_back(id); }
    void CenterOnHero(Hero&) override { ++centred; }
};

class TownPortalTest : public ::testing::Test {
protected:
    TownPortalTest()
    {
        // Starts from a copy of the current services, so only the game is replaced. The two spell
        // services are set once the scope is in place, because values set on the shared services
        // between the copy and the scope would be overwritten by the copy.
        ModelServices services = Services();
        services.game = &sounds;
        m_scoped = std::make_unique<ScopedServices>(services);
        Services().spellDialogs = &recorder;
        Services().spellFeedback = &recorder;
        castleTemplate.race = 0;
        castleTemplate.size = 1;
    }

    Castle& AddCastle(Player& player, MapPoint at)
    {
        auto castle = std::make_unique<Castle>(castleTemplate, at, String(u"Keep"), false);
        // The reference is taken before ownership moves to the world; moving the pointer does not
        // move the castle, so it stays valid.
        Castle& added = *castle;
        castle->SetOwner(player.Colour());
        terrain.world.AddCastle(std::move(castle), false);
        return added;
    }

    TerrainWorld terrain{40, 40};
    SoundLog sounds;
    RecordingSpellServices recorder;
    CastleTemplate castleTemplate;
    TownPortalSpell portal{19};
    // Declared last and so destroyed first, while the sound log and the recorder that the services
    // point to still exist.
    std::unique_ptr<ScopedServices> m_scoped;
};

TEST_F(TownPortalTest, BasicGoesToTheNearestCastle)
{
    Player& player = terrain.AddPlayer(0);
    // The distant castle is added first, so picking the first in the list would fail. From (10,
    // 10) the other is only 5 columns and 2 rows away.
    AddCastle(player, {30, 30});
    Castle& near = AddCastle(player, {5, 8});
    Hero& hero = terrain.PlaceHero(player, {10, 10});
    hero.OwnBonuses()[StatEarthSchool] = 1;
    ASSERT_TRUE(portal.Cast(hero));
    EXPECT_EQ(hero.Position(), near.Position());
    // The move has to update the map cell left, the cell entered and the castle's visitor
    // together, or the three would disagree about where the hero is.
    EXPECT_EQ(terrain.world.ObjectAt(5, 8), &hero);
    EXPECT_EQ(terrain.world.ObjectAt(10, 10), nullptr);
    EXPECT_EQ(near.VisitingHero(), &hero);
    EXPECT_EQ(recorder.selections, 0);
    EXPECT_EQ(recorder.teleports, 1);
    EXPECT_EQ(recorder.from, (MapPoint{10, 10}));
    EXPECT_EQ(recorder.to, (MapPoint{5, 8}));
    EXPECT_EQ(sounds.sounds, (std::vector<int32_t>{14}));
    EXPECT_EQ(sounds.centred, 1);
}

TEST_F(TownPortalTest, BasicRefusesAnOccupiedNearestCastleEvenWithAnotherFree)
{
    Player& player = terrain.AddPlayer(0);
    AddCastle(player, {30, 30});
    AddCastle(player, {5, 8});
    terrain.PlaceHero(player, {5, 8});
    Hero& hero = terrain.PlaceHero(player, {10, 10});
    // The nearest castle is settled first and its occupant checked afterwards, so the cast does
    // not fall back to the free one at (30, 30). A refusal leaves no teleport and no sound behind.
    EXPECT_FALSE(portal.Cast(hero));
    EXPECT_EQ(hero.Position(), (MapPoint{10, 10}));
    EXPECT_EQ(recorder.teleports, 0);
    EXPECT_TRUE(sounds.sounds.empty());
}

TEST_F(TownPortalTest, AdvancedLetsThePlayerChoose)
{
    Player& player = terrain.AddPlayer(0);
    AddCastle(player, {5, 8});
    Castle& far = AddCastle(player, {30, 30});
    Hero& hero = terrain.PlaceHero(player, {10, 10});
    hero.OwnBonuses()[StatEarthSchool] = 2;
    recorder.answer = -1;
    // Closing the dialog counts as a failed cast: the dialog was shown once with both castles, and
    // the hero stays put.
    EXPECT_FALSE(portal.Cast(hero));
    EXPECT_EQ(recorder.selections, 1);
    EXPECT_EQ(recorder.offered, 2u);
    EXPECT_EQ(recorder.title, "Select a Destination");
    EXPECT_EQ(hero.Position(), (MapPoint{10, 10}));

    recorder.answer = 1;
    ASSERT_TRUE(portal.Cast(hero));
    EXPECT_EQ(hero.Position(), far.Position());

    // A chosen castle someone stands in is refused, not doubly occupied.
    Hero& other = terrain.PlaceHero(player, {20, 20});
    // The recorder still answers 1, which again names the castle at (30, 30), where the first hero
    // now stands.
    other.OwnBonuses()[StatEarthSchool] = 3;
    EXPECT_FALSE(portal.Cast(other));
    EXPECT_EQ(terrain.world.ObjectAt(30, 30), &hero);
}

TEST_F(TownPortalTest, OnlyForHumansWithCastles)
{
    Player& human = terrain.AddPlayer(0);
    Hero& homeless = terrain.PlaceHero(human, {10, 10});
    EXPECT_FALSE(portal.Cast(homeless));

    Player& computer = *terrain.world.CreatePlayer(0, 1, 1, Player::KindHuman);
    (void)computer;
    // A computer player's hero: the player kind decides.
    class ComputerPlayer : public Player {
    public:
        using Player::Player;
        int Kind() const override { return KindComputer; }
    };
    class Computers : public ComputerPlayers {
    public:
        std::unique_ptr<Player> Create(int32_t t, int32_t c, int32_t f, int32_t w, int32_t h) override
        {
            return std::make_unique<ComputerPlayer>(t, c, f, w, h);
        }
        int JoinGuard(Player&, Army&, const CreatureStack&) override { return 0; }
    } computers;
    ModelServices services = Services();
    services.computers = &computers;
    // Has to be in place before the computer player is created, since creation goes through this
    // factory. The factory is declared earlier and so outlives the scope.
    ScopedServices scoped(services);
    Player& ai = *terrain.world.CreatePlayer(0, 2, 1, Player::KindComputer);
    // This castle is free and owned by the hero's player, so the player's kind is the one thing
    // left to refuse the cast.
    AddCastle(ai, {5, 5});
    Hero& aiHero = terrain.PlaceHero(ai, {12, 12});
    EXPECT_FALSE(portal.Cast(aiHero));
    EXPECT_EQ(aiHero.Position(), (MapPoint{12, 12}));
}

TEST(VisionsSpell, LeavesATimedEffectOfItsStrength)
{
    TerrainWorld terrain(8, 8);
    Player& player = terrain.AddPlayer(0);
    Hero& hero = terrain.PlaceHero(player, {1, 1});
    VisionsSpell visions(15);
    ASSERT_TRUE(visions.Cast(hero));
    int32_t value = 0;
    ASSERT_TRUE(hero.TimedSpellValue(15, value));
    EXPECT_EQ(value, 5);
    Hero& expert = terrain.PlaceHero(player, {3, 3});
    expert.OwnBonuses()[StatEarthSchool] = 3;
    // The same spell object serves both heroes, so the strength must come from the caster: 5
    // without a school bonus, 15 at earth level 3.
    ASSERT_TRUE(visions.Cast(expert));
    ASSERT_TRUE(expert.TimedSpellValue(15, value));
    EXPECT_EQ(value, 15);
}

}  // namespace
