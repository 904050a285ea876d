/*
 * Checks constructions that a kingdom can own: capture, guards, weekly growth and records.
 * MineWorld puts two templates into the database, and instances made from them are handed to the
 * world, which files them under their owner or in its unowned list. A visit by a hero then has to
 * keep three things in step: the construction's owner field, the list that holds it, and the bonus
 * table of the kingdom concerned. Guarded visits may nest, as the scripted battle result visits
 * again before the first visit returns.
 */
#include "tests/support/VisitTestSupport.h"

#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MineWorld : DuelWorld {
    MineWorld()
    {
        auto plain = std::make_unique<OwnableTemplate>();
        plain->nameTextId = 349;
        plain->captureTextId = 350;
        plain->footprint = {{0, 0}};
        plain->sightRadius = 2;
        // Position in the list is the template's number for Add and for records: the plain one is
        // 0 and the mine is 1, which has to agree with the mine's templateIndex.
        database.ownableTemplates.push_back(std::move(plain));
        auto mine = std::make_unique<BonusOwnableTemplate>();
        mine->kind = 1;
        mine->nameTextId = 349;
        mine->captureTextId = 351;
        mine->captureSpriteId = 900;
        mine->templateIndex = 1;
        mine->footprint = {{0, 0}};
        // Incomes lie one after another from StatGoldIncome, offset by the resource, so this mine
        // gives 2 ore and 100 gold.
        mine->kingdomBonus[StatGoldIncome + static_cast<int>(Ore)] = 2;
        mine->kingdomBonus[StatGoldIncome] = 100;
        database.ownableTemplates.push_back(std::move(mine));
    }
    OwnableConstruction& Add(int templateIndex, MapPoint at, int32_t owner = NoOwner)
    {
        auto made = database.ownableTemplates[static_cast<size_t>(templateIndex)]->CreateInstance(at);
        OwnableConstruction& added = *made;
        // The owner is set before the world gets the construction, because adding is what files it
        // under a kingdom and grants the bonus.
        made->SetOwner(owner);
        world.AddOwnableConstruction(std::move(made), false);
        return added;
    }
};

MemoryStream ConstructionRecord(uint16_t index, uint8_t owner, MapPoint at, const Army& guards)
{
    MemoryStream stream;
    stream.WriteU16(index);
    stream.WriteU8(owner);
    WritePoint(stream, at);
    for (const CreatureStack& stack : guards.slots)
        WriteCreatureStack(stream, stack);
    // The bytes are copied in through MutableData, so the size has to be set by hand afterwards.
    MemoryStream exact(stream.Size());
    std::memcpy(exact.MutableData(), stream.Data(), stream.Size());
    exact.SetSize(stream.Size());
    return exact;
}

TEST(OwnableConstruction, HeroWalksOntoAMineAndCapturesItWithItsIncome)
{
    MineWorld w;
    OwnableConstruction& mine = w.Add(1, {6, 6});
    ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
    // Unlike a map item, which is taken from the cell in front, a mine is entered.
    EXPECT_EQ(w.redHero->Position(), (MapPoint{6, 6}));
    EXPECT_EQ(mine.Owner(), 0);
    EXPECT_TRUE(w.red->HasOwnedObject(&mine));
    EXPECT_TRUE(w.world.UnownedOwnables().empty());
    EXPECT_EQ(w.red->KingdomBonus()[StatGoldIncome + static_cast<int>(Ore)], 2);
    ASSERT_EQ(w.visitDialogs.sprites, std::vector<uint32_t>{900});
    EXPECT_EQ(w.game.sounds.back(), 4);

    // The next day pays the owner.
    const int32_t ore = w.red->GetResource(Ore);
    w.red->NewDay();
    EXPECT_EQ(w.red->GetResource(Ore), ore + 2);
}

TEST(OwnableConstruction, CaptureFromAnotherPlayerMovesTheBonusTableInOneStep)
{
    MineWorld w;
    OwnableConstruction& mine = w.Add(1, {6, 6}, 1);
    EXPECT_EQ(w.blue->KingdomBonus()[StatGoldIncome], 100);
    EXPECT_TRUE(w.blue->HasOwnedObject(&mine));
    EXPECT_TRUE(mine.Visit(*w.redHero, true));
    // The loser's share must drop back to 0 as the winner gains 100; otherwise both kingdoms would
    // be paid for one mine.
    EXPECT_EQ(w.blue->KingdomBonus()[StatGoldIncome], 0);
    EXPECT_EQ(w.red->KingdomBonus()[StatGoldIncome], 100);
    EXPECT_FALSE(w.blue->HasOwnedObject(&mine));
    EXPECT_TRUE(w.red->HasOwnedObject(&mine));
}

TEST(OwnableConstruction, OwnersHeroNeverFightsAndGuardsAreAskedAboutFirst)
{
    MineWorld w;
    OwnableConstruction& own = w.Add(0, {6, 6}, 0);
    own.Guards().SetSlot(0, 3, 10);  // a garrison left there
    EXPECT_TRUE(own.Visit(*w.redHero, true));
    EXPECT_EQ(w.visitDialogs.leaveGuards, 1);
    EXPECT_TRUE(w.battles.started.empty());

    OwnableConstruction& guarded = w.Add(0, {8, 8});
    guarded.Guards().SetSlot(0, 3, 10);
    // The human is asked and no answer is scripted, so nothing is fought and nothing changes
    // hands.
    EXPECT_FALSE(guarded.Visit(*w.redHero, true));
    EXPECT_EQ(w.dialogs.guardQuestions, 1);
    EXPECT_TRUE(w.battles.started.empty());
    EXPECT_EQ(guarded.Owner(), NoOwner);

    // A computer hero fights at once; the win visits again and captures.
    w.battles.result = [&] {
        guarded.Guards().Clear();
        w.blueHero->ActivateObject(guarded);
    };
    // False is the answer of the outer visit, which only started the battle. The capture happened
    // in the nested visit, after the guards were cleared.
    EXPECT_FALSE(guarded.Visit(*w.blueHero, false));
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"ownable"});
    EXPECT_EQ(guarded.Owner(), 1);
    EXPECT_EQ(w.dialogs.guardQuestions, 1);
}

TEST(OwnableConstruction, OnlyUnownedGuardsGrowEachWeek)
{
    MineWorld w;
    OwnableConstruction& unowned = w.Add(0, {6, 6});
    unowned.Guards().SetSlot(0, 0, 20);
    OwnableConstruction& owned = w.Add(0, {8, 8}, 0);
    owned.Guards().SetSlot(0, 0, 20);
    unowned.NewWeek(WeekInfo{}, 0);
    owned.NewWeek(WeekInfo{}, 0);
    // Only growth as such is checked, not its size. The same 20 creatures under an owner must stay
    // 20.
    EXPECT_GT(unowned.Guards()[0].count, 20);
    EXPECT_EQ(owned.Guards()[0].count, 20);
}

TEST(OwnableConstruction, AnOwnerColourNotInTheGameCountsAsNoOwner)
{
    MineWorld w;
    OwnableConstruction& orphan = w.Add(1, {6, 6}, 4);
    EXPECT_EQ(orphan.Owner(), NoOwner);
    // The duel has colours 0 and 1 only, so the construction given colour 4 must land in the
    // unowned list.
    EXPECT_EQ(w.world.UnownedOwnables().size(), 1u);
    // Even when the colour is set behind the World's back, a capture takes it from the World's list.
    orphan.SetOwner(5);
    EXPECT_TRUE(orphan.Visit(*w.redHero, true));
    EXPECT_EQ(orphan.Owner(), 0);
    EXPECT_TRUE(w.red->HasOwnedObject(&orphan));
    EXPECT_EQ(w.red->KingdomBonus()[StatGoldIncome], 100);
}

TEST(OwnableConstruction, RecordsRoundTripRollEmptyCountsAndRefuseDamage)
{
    MineWorld w;
    Army guards;
    // A count of 0 is left open by the map and rolled on reading.
    guards.SetSlot(1, 0, 0);
    MemoryStream stream = ConstructionRecord(1, 1, {7, 3}, guards);
    std::unique_ptr<OwnableConstruction> read = ReadOwnableRecord(stream, w.database.ownableTemplates);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Owner(), 1);
    EXPECT_EQ(w.blue->KingdomBonus()[StatGoldIncome], 100);  // given at load time
    EXPECT_EQ(read->Position(), (MapPoint{7, 3}));
    EXPECT_GT(read->Guards()[1].count, 0);
    MemoryStream written;
    ASSERT_TRUE(read->Save(written));
    EXPECT_EQ(written.Size(), stream.Size());
    // Only the template index, the owner and the start of the position are compared: the rolled
    // guard count makes later bytes differ from the source.
    EXPECT_EQ(std::memcmp(written.Data(), stream.Data(), 5), 0);
    read->SetOwner(NoOwner);

    MemoryStream unowned = ConstructionRecord(0, 0xFF, {1, 1}, Army{});
    std::unique_ptr<OwnableConstruction> none = ReadOwnableRecord(unowned, w.database.ownableTemplates);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Owner(), NoOwner);

    Army badCreature;
    badCreature.SetSlot(0, 45, 3);
    struct Case {
        const char* what;
        MemoryStream stream;
    };
    std::vector<Case> cases;
    // The list holds templates 0 and 1, so 2 is the first index past it.
    cases.push_back({"template past the list", ConstructionRecord(2, 0xFF, {1, 1}, Army{})});
    // Colour 6 makes the whole record fail, unlike colour 4 above, which merely counts as no
    // owner.
    cases.push_back({"owner colour 6", ConstructionRecord(0, 6, {1, 1}, Army{})});
    cases.push_back({"unknown creature", ConstructionRecord(0, 0xFF, {1, 1}, badCreature)});
    MemoryStream full = ConstructionRecord(0, 0xFF, {1, 1}, Army{});
    // One byte less than a full record ends inside the last guard slot.
    MemoryStream cut(full.Size() - 1);
    std::memcpy(cut.MutableData(), full.Data(), full.Size() - 1);
    cut.SetSize(full.Size() - 1);
    cases.push_back({"cut short", std::move(cut)});
    for (Case& c : cases) {
        EXPECT_EQ(ReadOwnableRecord(c.stream, w.database.ownableTemplates), nullptr) << c.what;
        EXPECT_TRUE(c.stream.Failed()) << c.what;
    }
}

}  // namespace
