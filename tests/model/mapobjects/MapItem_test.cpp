/*
 * Checks how heroes take items lying on the map and how item records are read and written. Tests
 * build a fresh ItemWorld, put items into it and reach them by a full walk, through VisitMapItem,
 * or by calling Activate with a flag for whether the hero's kingdom is at the screen. Dialog
 * answers, purchases and battle results are scripted before the call, and what the world's helpers
 * recorded is compared afterwards. The record tests write bytes by hand or with SaveMapItemRecord
 * and pass them to ReadMapItemRecord, which draws open values from the living world's generator.
 */
#include "tests/support/VisitTestSupport.h"

#include "game/model/files/GameStreamRecords.h"
#include "game/model/mapobjects/MapItem.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

struct ItemWorld : DuelWorld {
    ItemWorld() { artifact = AddBonusArtifact(3, 1, StatAttack, 2); }
    template <class Item>
    Item& Add(std::unique_ptr<Item> item)
    {
        // The world takes ownership, so the reference is bound before the pointer is moved away.
        // Callers can count on it only while the world keeps the item, not after a pick-up has
        // removed it.
        Item& added = *item;
        world.AddMapItem(std::move(item));
        return added;
    }
    uint16_t artifact = 0;
};

// The record of an item of the kind with the given kind part.
MemoryStream Record(uint8_t kind, const std::function<void(MemoryStream&)>& part, const Army& guards = Army{})
{
    // The order is the reader's: kind byte, position, guard slots, message, then the part of that
    // kind. Each slot is written even when empty, so the kind part starts at the same offset
    // whatever the guards are. Nothing is validated here, which lets the damage cases write bad
    // values.
    MemoryStream stream;
    stream.WriteU8(kind);
    WritePoint(stream, MapPoint{4, 5});
    for (const CreatureStack& stack : guards.slots)
        WriteCreatureStack(stream, stack);
    WriteString(stream, String());
    part(stream);
    return Exact(stream);
}

struct ItemCase {
    const char* name;
    // Gets the world because an artifact item needs the id that ItemWorld's constructor
    // registered; the other kinds ignore it.
    std::function<std::unique_ptr<MapItem>(ItemWorld&)> make;
    std::function<void(ItemWorld&)> check;
};

TEST(MapItem, AHeroWalkingOntoEachItemTakesItAndStaysInFront)
{
    const std::vector<ItemCase> cases = {
        {"resource pile",
         [](ItemWorld&) {
             return std::make_unique<ResourcePile>(MapPoint{6, 6}, Wood, 7);
         },
         [](ItemWorld& w) {
             EXPECT_EQ(w.red->GetResource(Wood), 7);
             EXPECT_EQ(w.game.floatingTexts.back(), "+7#I0555");
         }},
        {"mana crystal",
         [](ItemWorld&) {
             return std::make_unique<ManaCrystal>(MapPoint{6, 6}, 500);
         },
         [](ItemWorld& w) { EXPECT_GE(w.redHero->SpellPoints(), 500); }},
        {"campfire",
         [](ItemWorld&) {
             return std::make_unique<Campfire>(MapPoint{6, 6}, 400, Gems, 5);
         },
         [](ItemWorld& w) {
             EXPECT_EQ(w.red->GetResource(Gold), 400);
             EXPECT_EQ(w.red->GetResource(Gems), 5);
         }},
        {"treasure chest as gold",
         [](ItemWorld&) {
             return std::make_unique<TreasureChest>(MapPoint{6, 6}, 1000);
         },
         [](ItemWorld& w) {
             EXPECT_EQ(w.red->GetResource(Gold), 1250);
             // An ASSERT inside a lambda leaves only the lambda, which is enough to protect the
             // index on the next line. The chest made with 1000 offers the pair 1250 and 1000, and
             // the gold received is the first of them.
             ASSERT_EQ(w.visitDialogs.chestOffers.size(), 1u);
             EXPECT_EQ(w.visitDialogs.chestOffers[0], (std::pair<int32_t, int32_t>{1250, 1000}));
         }},
        {"artifact",
         [](ItemWorld& w) {
             return std::make_unique<ArtifactItem>(MapPoint{6, 6}, w.artifact, 77);
         },
         [](ItemWorld& w) {
             EXPECT_EQ(w.redHero->Artifacts().SlotArtifact(7), w.artifact);
             EXPECT_EQ(w.visitDialogs.artifactInfos, std::vector<uint16_t>{w.artifact});
         }},
        {"spell scroll",
         [](ItemWorld&) {
             return std::make_unique<SpellScrollItem>(MapPoint{6, 6}, 14);
         },
         [](ItemWorld& w) {
             EXPECT_TRUE(w.redHero->KnowsSpell(14));  // no wisdom test
             EXPECT_EQ(w.visitDialogs.sprites.back(), 784u + 14);
         }},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gold, travel points and recorded dialogs must start afresh for each case, since the
        // checks compare absolute values.
        ItemWorld w;
        std::unique_ptr<MapItem> item = c.make(w);
        // Read now, because the pointer is null after the move and the item has left the map after
        // the walk.
        const uint32_t sprite = item->Sprite();
        w.world.AddMapItem(std::move(item));
        const int32_t before = w.redHero->TravelPoints();
        ASSERT_TRUE(w.Walk(*w.redHero, {6, 6}));
        EXPECT_EQ(w.world.ObjectAt(6, 6), nullptr);
        EXPECT_TRUE(w.world.MapItems().empty());
        EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
        // The last step is paid although the hero does not enter the cell: three diagonal steps of 9,
        // and 7 for the item's cell, which the search costs at 5.
        EXPECT_EQ(w.redHero->TravelPoints(), before - 34);
        EXPECT_EQ(w.feedback.animations, std::vector<uint32_t>{sprite});
        // The pick-up sound depends on the cell: (6 + 6) % 5 is 2, so sound 10 is expected out of
        // 8 to 12.
        EXPECT_EQ(w.game.sounds.back(), 8 + (6 + 6) % 5);
        c.check(w);
    }
}

TEST(MapItem, ComputerTakesAGuardedChestWithoutAFightAndTheHumanIsAskedFirst)
{
    ItemWorld w;
    TreasureChest& chest = w.Add(std::make_unique<TreasureChest>(MapPoint{6, 6}, 1000));
    chest.Guards().SetSlot(0, 2, 8);
    chest.SetMessage(String(u"A glint of gold."));
    // No guard answer is scripted, and the outcome is that of a refusal: message shown, question
    // asked once, no gold paid.
    EXPECT_FALSE(chest.Activate(*w.redHero, true, true));
    EXPECT_EQ(w.dialogs.messages.back().text, "A glint of gold.");
    EXPECT_EQ(w.dialogs.guardQuestions, 1);
    EXPECT_EQ(w.red->GetResource(Gold), 0);

    // The blue hero's kingdom is not at the screen: the computer players choose, without a question.
    EXPECT_TRUE(chest.Activate(*w.blueHero, false, true));
    EXPECT_EQ(w.computerHooks.chests, std::vector<const TreasureChest*>{&chest});
    EXPECT_EQ(w.visitDialogs.chestOffers.size(), 0u);
    EXPECT_TRUE(w.battles.started.empty());
}

TEST(MapItem, AfterAWonBattleTheItemIsTakenWithoutItsMessageAgain)
{
    ItemWorld w;
    ResourcePile& pile = w.Add(std::make_unique<ResourcePile>(MapPoint{3, 3}, Ore, 9));
    pile.Guards().SetSlot(0, 2, 8);
    pile.SetMessage(String(u"Guarded ore."));
    w.dialogs.guardAnswers = {DialogYes};
    // Must be set before the visit below, since it runs from within the battle. The guards are
    // left in their slots, so it is the true flag that tells the second visit the fight is already
    // won.
    w.battles.result = [&] { w.redHero->VisitMapItem(pile, true); };
    w.redHero->VisitMapItem(pile, false);
    // Comparing the whole list also proves that the nested visit started no second battle. From
    // here on the pile itself is not touched, as it has left the world's list.
    EXPECT_EQ(w.battles.started, std::vector<std::string>{"item"});
    EXPECT_EQ(w.dialogs.messages.size(), 1u);
    EXPECT_EQ(w.red->GetResource(Ore), 9);
    EXPECT_TRUE(w.world.MapItems().empty());
}

TEST(MapItem, LampStaysWithWhatIsLeftAndTheComputerPaysOnlyForWhatItBuys)
{
    ItemWorld w;
    Lamp& lamp = w.Add(std::make_unique<Lamp>(MapPoint{6, 6}, 5));
    w.visitDialogs.recruitBuys = 3;
    EXPECT_FALSE(lamp.Activate(*w.redHero, true, true));
    // 5 less the 3 bought leaves 2. Activate returned false because the lamp stays on the map; it
    // returns true below, when the last 2 are bought.
    EXPECT_EQ(lamp.count, 2);
    EXPECT_EQ(w.redHero->GetArmy().CountOf(Lamp::Genie), 3);
    w.computerHooks.buys = 0;
    EXPECT_FALSE(lamp.Activate(*w.blueHero, false, true));
    EXPECT_EQ(lamp.count, 2);
    w.computerHooks.buys = 2;
    EXPECT_TRUE(lamp.Activate(*w.blueHero, false, true));
    EXPECT_EQ(lamp.count, 0);
}

TEST(MapItem, BorderGuardLetsOnlyKeyHoldersPass)
{
    ItemWorld w;
    KeyGuard& guard = w.Add(std::make_unique<KeyGuard>(MapPoint{6, 6}, 3));
    EXPECT_FALSE(guard.Activate(*w.blueHero, false, true));
    EXPECT_FALSE(guard.Activate(*w.redHero, true, true));
    EXPECT_EQ(w.dialogs.messages.back().title, "Guard");
    EXPECT_TRUE(w.visitDialogs.questions.empty());
    // The mask has one bit per key colour, so the guard made with colour 3 looks for bit 3, value
    // 8. Before this neither hero passes, and the human gets a message instead of a question.
    w.red->SetKeyMask(1u << 3);
    w.blue->SetKeyMask(1u << 3);
    w.visitDialogs.answers = {DialogNo, DialogYes};
    EXPECT_FALSE(guard.Activate(*w.redHero, true, true));
    EXPECT_TRUE(guard.Activate(*w.redHero, true, true));
    EXPECT_EQ(w.game.sounds.back(), 13);
    EXPECT_TRUE(guard.Activate(*w.blueHero, false, true));
}

TEST(MapItem, RecordsRollWhatTheMapLeavesOpen)
{
    ItemWorld w;
    for (int i = 0; i < 60; ++i) {
        // 0xFF as the resource and 0 as the amount leave both open. The kind is random, so many
        // rounds are needed to reach the three amount ranges below.
        MemoryStream pile = Record(0, [](MemoryStream& s) {
            s.WriteU8(0xFF);
            s.WriteU32(0);
        });
        // The reader is handed nothing but the stream, yet it advances this world's seed. Saving
        // the seed first lets the replay below count the draws: one more or one fewer would shift
        // all later random results.
        const uint32_t seed = w.world.Seed();
        std::unique_ptr<MapItem> item = ReadMapItemRecord(pile);
        ASSERT_NE(item, nullptr);
        auto& read = static_cast<ResourcePile&>(*item);
        if (read.resource == Gold) {
            EXPECT_GE(read.amount, 500);
            EXPECT_LE(read.amount, 1000);
        } else if (read.resource == Ore || read.resource == Wood) {
            EXPECT_GE(read.amount, 5);
            EXPECT_LE(read.amount, 10);
        } else {
            EXPECT_GE(read.amount, 3);
            EXPECT_LE(read.amount, 6);
        }
        GameRandom replay(seed);
        replay.Next();
        replay.Next();
        EXPECT_EQ(replay.Seed(), w.world.Seed()) << "two draws";
        EXPECT_EQ(item->Position(), (MapPoint{4, 5}));
    }
    MemoryStream campfire = Record(2, [](MemoryStream& s) {
        // Here the open values are written as all ones in the three fields, unlike the zero amount
        // of the pile.
        s.WriteU32(0xFFFFFFFF);
        s.WriteU8(0xFF);
        s.WriteU32(0xFFFFFFFF);
    });
    std::unique_ptr<MapItem> fire = ReadMapItemRecord(campfire);
    ASSERT_NE(fire, nullptr);
    auto& readFire = static_cast<Campfire&>(*fire);
    EXPECT_EQ(readFire.gold % 100, 0);
    EXPECT_GE(readFire.resource, 1);
    EXPECT_GE(readFire.amount, 4);
    EXPECT_LE(readFire.amount, 6);

    MemoryStream randomArtifact = Record(4, [](MemoryStream& s) { s.WriteU16(0xFF00); });
    std::unique_ptr<MapItem> found = ReadMapItemRecord(randomArtifact);
    ASSERT_NE(found, nullptr);
    // An exact match works only while the draw can come to no other artifact; registering a second
    // one in ItemWorld could make this check random.
    EXPECT_EQ(static_cast<ArtifactItem&>(*found).artifact, w.artifact);

    Army guards;
    // A creature with count 0 is a guard whose number the map leaves open; the reader has to roll
    // it above zero.
    guards.SetSlot(2, 5, 0);
    MemoryStream lamp = Record(
        6, [](MemoryStream& s) { s.WriteU32(0xFFFFFFFF); }, guards);
    std::unique_ptr<MapItem> genies = ReadMapItemRecord(lamp);
    ASSERT_NE(genies, nullptr);
    EXPECT_GE(static_cast<Lamp&>(*genies).count, 2);
    EXPECT_LE(static_cast<Lamp&>(*genies).count, 5);
    EXPECT_GT(genies->Guards()[2].count, 0);
}

TEST(MapItem, RecordsRoundTripAndDamagedOnesAreRefused)
{
    ItemWorld w;
    std::vector<std::unique_ptr<MapItem>> items;
    items.push_back(std::make_unique<ResourcePile>(MapPoint{1, 2}, Crystal, 4));
    items.push_back(std::make_unique<ManaCrystal>(MapPoint{1, 2}, 9));
    items.push_back(std::make_unique<Campfire>(MapPoint{1, 2}, 500, Wood, 6));
    items.push_back(std::make_unique<TreasureChest>(MapPoint{1, 2}, 800));
    items.push_back(std::make_unique<ArtifactItem>(MapPoint{1, 2}, w.artifact, 0));
    items.push_back(std::make_unique<SpellScrollItem>(MapPoint{1, 2}, 45));
    items.push_back(std::make_unique<Lamp>(MapPoint{1, 2}, 3));
    items.push_back(std::make_unique<KeyGuard>(MapPoint{1, 2}, 7));
    for (const auto& item : items) {
        // The count must not be 0, or reading would roll a new one and the guards would no longer
        // match.
        item->Guards().SetSlot(0, 4, 2);
        item->SetMessage(String(u"note"));
        MemoryStream written;
        ASSERT_TRUE(SaveMapItemRecord(written, *item));
        MemoryStream stream = Exact(written);
        std::unique_ptr<MapItem> read = ReadMapItemRecord(stream);
        ASSERT_NE(read, nullptr) << static_cast<int>(item->Kind());
        EXPECT_EQ(read->Kind(), item->Kind());
        EXPECT_EQ(read->Guards(), item->Guards());
        EXPECT_EQ(read->Message(), item->Message());
        EXPECT_EQ(read->NameTextId(), item->NameTextId());
        MemoryStream again;
        SaveMapItemRecord(again, *read);
        // Equal sizes come first because memcmp reads written.Size() bytes from both. The byte
        // comparison covers the fields of each kind that the getters above do not.
        ASSERT_EQ(again.Size(), written.Size());
        EXPECT_EQ(std::memcmp(again.Data(), written.Data(), written.Size()), 0);
    }

    Army badGuard;
    badGuard.SetSlot(0, 99, 1);
    struct Case {
        const char* what;
        MemoryStream stream;
    };
    std::vector<Case> cases;
    // Kinds run from 0 to 7, so 8 is the first unknown one. Spell 46 and key colour 8 likewise sit
    // just past the 45 and 7 that round-trip above.
    cases.push_back({"kind 8", Record(8, [](MemoryStream& s) { s.WriteU32(1); })});
    cases.push_back({"resource 7", Record(0, [](MemoryStream& s) {
                         s.WriteU8(7);
                         s.WriteU32(5);
                     })});
    cases.push_back({"negative amount", Record(1, [](MemoryStream& s) { s.WriteU32(0x80000000u); })});
    cases.push_back({"spell 46", Record(5, [](MemoryStream& s) { s.WriteU16(46); })});
    cases.push_back({"key colour 8", Record(7, [](MemoryStream& s) { s.WriteU8(8); })});
    cases.push_back({"unknown artifact", Record(4, [](MemoryStream& s) { s.WriteU16(900); })});
    cases.push_back({"unknown guard",
                     Record(
                         3, [](MemoryStream& s) { s.WriteU32(5); }, badGuard)});
    // A campfire part holds gold, a resource byte and an amount; this one ends after the gold.
    cases.push_back({"cut in its part", Record(2, [](MemoryStream& s) { s.WriteU32(5); })});
    for (Case& c : cases) {
        EXPECT_EQ(ReadMapItemRecord(c.stream), nullptr) << c.what;
        EXPECT_TRUE(c.stream.Failed()) << c.what;
    }
}

}  // namespace
