// Maps and saved games: a saved game read back gives the same game; a map's open values are filled in as
// the reader rolls them; a damaged file is refused and leaves the running game exactly as it was.

#include "tests/support/ModelTestSupport.h"

#include "game/media/DataCipher.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/files/MapFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/heroes/HeroRecord.h"
#include "game/model/heroes/StartingResources.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Lets `save` write into a fresh stream and returns a copy of what it wrote, so that objects can
// be compared through their own records.
template <class SaveFn>
Bytes BytesOf(SaveFn save)
{
    MemoryStream stream;
    save(stream);
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// Everything a reload must give back, as the records' own bytes.
struct Snapshot {
    // Row by row, the x of a row running first.
    std::vector<uint32_t> cells;
    std::vector<std::pair<int32_t, Bytes>> players;  // colour: puzzle, fog, resources, keys
    // One byte string for each object. Ownables and castles hold the players' own first, in colour
    // order, and the unowned ones after them.
    std::vector<Bytes> visitables, ownables, castles, items, events, guards, heroes, pool;
    // The first number is the gate's index among `visitables`, the second the index it leads to.
    std::vector<std::pair<int32_t, int32_t>> gates;  // exit indices in list order
    bool operator==(const Snapshot&) const = default;
};

// Copies the game into a Snapshot through the objects' own Save methods. Two snapshots are equal
// only if their lists also agree in order, so the walk below must not depend on anything a reload
// may reorder.
Snapshot Take(World& world, GameObjectDatabase& database)
{
    Snapshot s;
    for (int32_t y = 0; y < world.Height(); ++y)
        for (int32_t x = 0; x < world.Width(); ++x)
            s.cells.push_back(world.CellAt(x, y));
    std::vector<Player*> players;
    for (int i = 0; i < world.PlayerCount(); ++i)
        players.push_back(world.PlayerAt(i));
    // A reload lists the human first whatever the colours, so list order is no basis for
    // comparing. Sorting by colour also fixes the order of the owned objects gathered below.
    std::sort(players.begin(), players.end(), [](Player* a, Player* b) { return a->Colour() < b->Colour(); });
    for (Player* player : players) {
        s.players.push_back({player->Colour(), BytesOf([&](MemoryStream& m) {
                                 SavePlayerMapState(*player, m);
                                 WriteResourceSet(m, player->Resources());
                                 m.WriteU8(player->KeyMask());
                                 m.WriteU8(static_cast<uint8_t>(player->Faction()));
                             })});
        for (int k = 0; k < player->OwnedCount(); ++k)
            s.ownables.push_back(BytesOf([&](MemoryStream& m) { player->OwnedAt(k)->Save(m); }));
        for (int k = 0; k < player->CastleCount(); ++k)
            s.castles.push_back(BytesOf([&](MemoryStream& m) { player->CastleAt(k)->Save(m); }));
        for (int k = 0; k < player->HeroCount(); ++k)
            s.heroes.push_back(BytesOf([&](MemoryStream& m) { player->HeroAt(k)->Save(m); }));
    }
    for (const auto& c : world.Constructions()) {
        s.visitables.push_back(BytesOf([&](MemoryStream& m) { c->Save(m); }));
        // The record of this gate was pushed just above, so its index is size() - 1.
        if (c->Template().kind == VisitableKind::TravelGate)
            s.gates.push_back({static_cast<int32_t>(s.visitables.size() - 1), static_cast<TravelGate&>(*c).Exit()});
    }
    for (const auto& c : world.UnownedOwnables())
        s.ownables.push_back(BytesOf([&](MemoryStream& m) { c->Save(m); }));
    for (const auto& c : world.UnownedCastles())
        s.castles.push_back(BytesOf([&](MemoryStream& m) { c->Save(m); }));
    for (const auto& o : world.MapItems())
        s.items.push_back(BytesOf([&](MemoryStream& m) { SaveMapItemRecord(m, *o); }));
    for (const auto& o : world.MapEvents())
        s.events.push_back(BytesOf([&](MemoryStream& m) { o->Save(m); }));
    for (const auto& o : world.MapGuards())
        s.guards.push_back(BytesOf([&](MemoryStream& m) { o->Save(m); }));
    // The pool belongs to the database, not the world, and a load that takes heroes out of it has
    // to be noticed too.
    for (int i = 0; i < database.heroPool.Count(); ++i)
        s.pool.push_back(BytesOf([&](MemoryStream& m) { database.heroPool.At(i)->Save(m); }));
    return s;
}

// In the body these are the bytes 33 33 FF FF: the terrain corners in the low half, the decoration
// in the high half. The damage test patches single bytes of the first cell by this order.
inline constexpr uint32_t GrassCorners = 0x3333u | (0xFFFFu << 16);

class MapFileTest : public ::testing::Test {
protected:
    // Fills the database with the few templates the tests pick by position: visitable 0 is a plain
    // site and 1 and 2 are travel gates, ownable 0 is a mine, and a castle's index equals its
    // race.
    MapFileTest() : m(24, 20, 777)
    {
        GameObjectDatabase& db = m.database;
        for (uint32_t kind : {0u, 12u, 12u}) {
            std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(kind);
            // Taken before the push, so the index is the place the template is about to get: 0, 1,
            // 2.
            t->templateIndex = static_cast<uint16_t>(db.visitableTemplates.size());
            t->footprint = {{0, 0}};
            // Both gate templates share the group, so gates made from either can be paired.
            t->fields.gateGroup = 3;
            t->fields.gateFlags = TravelGate::TwoWayFlag;
            db.visitableTemplates.push_back(std::move(t));
        }
        auto mine = std::make_unique<BonusOwnableTemplate>();
        mine->kind = 1;
        mine->footprint = {{0, 0}};
        mine->kingdomBonus[StatGoldIncome] = 1000;
        db.ownableTemplates.push_back(std::move(mine));
        // The end is included: the random castle is a template of its own at index
        // RandomCastleRace, which the map records name.
        for (uint32_t race = 0; race <= RandomCastleRace; ++race) {
            auto castle = std::make_unique<CastleTemplate>();
            castle->templateIndex = static_cast<uint16_t>(race);
            castle->race = race;
            // Sizes go 1, 2, 3, 1, 2, 3 with the race.
            castle->size = 1 + race % 3;
            castle->footprint = {{0, 0}};
            db.castleTemplates.push_back(std::move(castle));
        }
        // One artifact for each level from 1 to 3, at indices 0 to 2. The map test counts on this:
        // a roll over any level stays below 3, and a level-2 roll can only give index 1.
        for (uint32_t level = 1; level <= 3; ++level)
            m.AddBonusArtifact(0, level, StatAttack, 1);
        db.pathElementKinds.assign(2, PathElementKind{});
        // Sets the pools up once the templates are in; the destructor's ReleasePools is the other
        // half.
        db.ResetPools();
        ::mkdir(m_folder.c_str(), 0755);
    }
    ~MapFileTest() override
    {
        // A test makes only some of these files; unlink just fails for a name that is not there.
        for (const char* name : {"game.zvs", "again.zvs", "map.zvm"})
            ::unlink((m_folder + name).c_str());
        m.database.ReleasePools();
    }

    // Joins the two parts as they are, so m_folder has to end with a slash.
    String Path(const char* name) const { return String((m_folder + name).c_str()); }

    // Takes the hero of this template out of the database's pool and puts it on the map for the
    // player. The returned reference is to the hero the world now holds.
    Hero& AddHero(Player& player, uint16_t templateIndex, MapPoint cell)
    {
        std::unique_ptr<Hero> hero = m.database.heroPool.Take(templateIndex);
        // Bound before the call, because `hero` may no longer hold the pointer once the world has
        // it.
        Hero& placed = *hero;
        m.world.AddHero(hero, player, cell, 2, false);
        return placed;
    }

    // A game of two players listed against colour order, with an object of every list.
    void BuildGame()
    {
        World& w = m.world;
        w.SetDifficulty(2);
        w.SetGameMode(1);
        w.SetDay(9);
        w.name = u"Round trip";
        // Every fifth diagonal gets another value, such as (0, 0), (5, 0) and (4, 1), so cells
        // shifted by one along a row do not compare equal.
        for (int32_t y = 0; y < w.Height(); ++y)
            for (int32_t x = 0; x < w.Width(); ++x)
                w.SetCell(x, y, (x + y) % 5 == 0 ? 0x2222u | (0xFF01u << 16) : GrassCorners);
        // Colour 4 is created before colour 1. The reload must keep colour, faction and belongings
        // together even though the list and the colours run in opposite orders.
        Player& human = *w.CreatePlayer(0, 4, 3, Player::KindHuman);
        Player& computer = *w.CreatePlayer(1, 1, 5, Player::KindComputer);
        human.Resources()[0] = 1234;
        human.SetKeyMask(5);
        DrawPuzzleOrder(human, w.Random());
        DrawPuzzleOrder(computer, w.Random());
        // Only colour 1 visits one, so a count given to the wrong player shows after the reload.
        VisitObelisk(computer);
        human.Fog().ApplySpans(6, 6, 4, false);
        computer.Fog().ApplySpans(16, 12, 3, false);

        TimedEvent event;
        event.message = u"Taxes";
        // Bit 4, the human's colour.
        event.playerMask = 1u << 4;
        event.firstDay = 3;
        event.periodIndex = 7;
        // A negative amount, to show that the sign survives the file.
        event.amounts[0] = -300;
        w.timedEvents.push_back(event);

        for (int i = 0; i < 3; ++i) {
            // The sites stand at x = 2, 5 and 8; the first is no gate, so the two gates have
            // indices 1 and 2 in the list.
            std::unique_ptr<VisitableConstruction> site =
                m.database.visitableTemplates[static_cast<size_t>(i)]->CreateInstance({2 + 3 * i, 2});
            site->Guards().SetSlot(0, 4, 7);
            site->SetMessage(u"Site");
            site->AddVisitor(3);
            w.AddConstruction(std::move(site));
        }
        // Has to follow the loop: exits are indices into the world's list, so both gates must be
        // in it before they can be linked.
        PairTravelGates(w);
        std::unique_ptr<OwnableConstruction> owned = m.database.ownableTemplates[0]->CreateInstance({10, 10});
        owned->SetOwner(1);
        w.AddOwnableConstruction(std::move(owned), false);
        w.AddOwnableConstruction(m.database.ownableTemplates[0]->CreateInstance({12, 10}), false);
        auto castle = std::make_unique<Castle>(*m.database.castleTemplates[2], MapPoint{5, 14}, String(u"Keep"), false);
        // The owner is set before the castle is added, which is how it comes to be the human's
        // CastleAt(0) below.
        castle->SetOwner(4);
        w.AddCastle(std::move(castle), false);
        w.AddCastle(std::make_unique<Castle>(*m.database.castleTemplates[1], MapPoint{18, 15}, String(), false), false);
        // As a loaded game has them: set up, the unowned one with its garrison.
        human.CastleAt(0)->InitAfterLoad();
        w.UnownedCastles()[0]->InitAfterLoad();

        w.AddMapItem(std::make_unique<ResourcePile>(MapPoint{3, 8}, 0, 700));
        w.AddMapItem(std::make_unique<ArtifactItem>(MapPoint{4, 8}, 1, 0));
        // Creature 5, twelve of them, with a join value of 40. The values are fixed here, whereas
        // the map's guard leaves its count and join value open.
        auto monsters = std::make_unique<MapGuard>(MapPoint{9, 8}, 5, 12, 40, MapGuardDisposition::MayJoin, true);
        monsters->SetMessage(u"Grr");
        w.AddGuard(std::move(monsters));
        auto trap = std::make_unique<MapEvent>(MapPoint{11, 3});
        // 0x12 has bits 1 and 4 set, the colours of both players.
        trap->SetPlayerMask(0x12);
        trap->SetFlags(MapEvent::ForHumans | MapEvent::Stays);
        trap->SetMessage(u"A trap");
        trap->Guards().SetSlot(1, 2, 3);
        w.AddMapEvent(std::move(trap));
        w.ultimateCell = {7, 7};
        w.SetObeliskCount(0);

        // This hero carries something in many parts of its record: a worn and a carried artifact,
        // a skill, a modifier that ends with the week, experience, a recent spell and a name. A
        // part that is dropped on the way changes the record's bytes.
        Hero& knight = AddHero(human, 0, {6, 6});
        knight.Artifacts().PutInSlot(0, 0);
        knight.Artifacts().AddToBackpack(2);
        knight.Skills().Add(3, 1);
        knight.AddModifier({77, StatAttack, HeroModifier::UntilNewWeek, 2});
        knight.AddExperience(2000);
        knight.AddRecentSpell(4);
        knight.SetName(u"Sir Test");
        AddHero(computer, 3, {16, 12});
        // Added after the knight, so the human's HeroAt(0) stays the knight that the tests look
        // up.
        AddHero(human, 5, {7, 9});
    }

    // False if the file cannot be created or the world cannot be written. The file reference ends
    // with the call, so a caller can read the file back at once.
    bool Save(const String& path)
    {
        FileStreamRef file(FileStream::Create(path));
        return file && m.world.Save(*file);
    }

    // Saves the World into the file, reads its header back as the game does and reloads it.
    bool SaveAndReload(const String& path)
    {
        {
            // The inner block ends the writer before the file is read; with it still open, the
            // last bytes might not have reached the file.
            FileStreamRef file(FileStream::Create(path));
            if (!file || !m.world.Save(*file))
                return false;
        }
        MemoryStream image;
        return ReadWholeFile(path, image) && ReadScenario(m.world, image);
    }

    ModelWorld m;
    // The process id keeps test programs running at the same time out of each other's files.
    std::string m_folder = "/tmp/zv_mapfile_test_" + std::to_string(::getpid()) + "/";
};

TEST_F(MapFileTest, SavedGameReadsBackTheSameGame)
{
    BuildGame();
    const Snapshot before = Take(m.world, m.database);
    ASSERT_TRUE(SaveAndReload(Path("game.zvs")));
    const Snapshot after = Take(m.world, m.database);

    // Compared part by part and not as one Snapshot, because the hero pool may rightly differ
    // after a reload; it has its own check below.
    EXPECT_EQ(before.cells, after.cells);
    EXPECT_EQ(before.players, after.players);
    EXPECT_EQ(before.visitables, after.visitables);
    EXPECT_EQ(before.gates, after.gates);
    EXPECT_EQ(before.ownables, after.ownables);
    EXPECT_EQ(before.castles, after.castles);
    EXPECT_EQ(before.items, after.items);
    EXPECT_EQ(before.events, after.events);
    EXPECT_EQ(before.guards, after.guards);
    EXPECT_EQ(before.heroes, after.heroes);
    // Every pooled hero is back in the pool with the same record, unless a tavern has just hired it.
    std::vector<Bytes> pooledOrHired = after.pool;
    for (int i = 0; i < m.world.PlayerCount(); ++i)
        if (Hero* tavern = m.world.PlayerAt(i)->TavernHero())
            pooledOrHired.push_back(BytesOf([&](MemoryStream& s) { tavern->Save(s); }));
    // Looks one way only and ignores order: each earlier record must turn up in the pool or as a
    // tavern's hero.
    for (const Bytes& record : before.pool)
        EXPECT_NE(std::find(pooledOrHired.begin(), pooledOrHired.end(), record), pooledOrHired.end());

    ASSERT_EQ(m.world.timedEvents.size(), 1u);
    EXPECT_EQ(m.world.timedEvents[0].amounts[0], -300);
    EXPECT_EQ(m.world.timedEvents[0].periodIndex, 7u);
    EXPECT_EQ(m.world.Day(), 9);
    EXPECT_EQ(m.world.name.ToUtf8(), "Round trip");
    EXPECT_EQ(m.world.WeekNews().creature, -1);
    EXPECT_EQ(m.world.ultimateCell, (MapPoint{7, 7}));
    // The human comes first in the rebuilt list; the records still reached their own players.
    EXPECT_EQ(m.world.PlayerAt(0)->Colour(), 4);
    EXPECT_EQ(m.world.PlayerAt(0)->Faction(), 3);
    EXPECT_EQ(m.world.FindPlayer(4)->HeroAt(0)->GetName().ToUtf8(), "Sir Test");
    EXPECT_EQ(m.world.FindPlayer(4)->HeroAt(0)->RecentSpells(), std::vector<uint16_t>{4});
    EXPECT_EQ(m.world.FindPlayer(1)->ObelisksVisited(), 1);
}

TEST_F(MapFileTest, HeroMidWalkPlansAgainAfterTheMapIsSetUp)
{
    BuildGame();
    Hero& knight = *m.world.FindPlayer(4)->HeroAt(0);
    knight.SetTargetAndMove({9, 6});
    // Without a walk under way at the save, the checks after the reload would prove nothing.
    ASSERT_FALSE(knight.GetPath().IsEmpty());
    ASSERT_TRUE(SaveAndReload(Path("game.zvs")));
    Hero& reloaded = *m.world.FindPlayer(4)->HeroAt(0);
    ASSERT_FALSE(reloaded.GetPath().IsEmpty());
    // Only the end of the path is compared, since the route is planned anew: it must still lead to
    // the target (9, 6).
    EXPECT_EQ(reloaded.GetPath().LastStep().x, 9);
    EXPECT_EQ(reloaded.GetPath().LastStep().y, 6);
    // A hero that stood still is not given a walk.
    EXPECT_TRUE(m.world.FindPlayer(1)->HeroAt(0)->GetPath().IsEmpty());
}

// The map of the tests: two slots against colour order, gates of one group, random castles, random
// artifacts and a random wandering group, all values a map leaves open.
struct MapBody {
    // A map's body, standing at its start and ready for LoadBody. It holds no size of its own, so
    // `info` must name the width and height it was written with.
    MemoryStream body;
    ScenarioInfo info;
};

// Writes the body section by section in the order LoadBody reads it. The damage test works out
// byte offsets from this order and these counts, so a section added or resized here has to be
// carried over there.
MapBody MakeMap(GameObjectDatabase& db)
{
    MapBody map;
    map.info.kind = 0;
    map.info.isMap = 1;
    map.info.width = 16;
    map.info.height = 12;
    map.info.seed = 99;
    map.info.difficulty = 1;
    PlayerSlot human;
    human.colour = 4;
    // Race 2 becomes faction 3, one more than the race; the random castle of this owner is
    // expected to turn out as race 2.
    human.race = 2;
    human.control = PlayerSlot::ControlHuman;
    PlayerSlot computer;
    computer.colour = 1;
    computer.race = PlayerSlot::RandomRace;
    computer.control = PlayerSlot::ControlComputer;
    map.info.slots = {computer, human};
    ScenarioInfo::NormalizePlayers(map.info);

    MemoryStream& b = map.body;
    // No timed events, just their 16-bit count, so the cells start at offset 2.
    b.WriteU16(0);
    // 192 cells of four bytes fill offsets 2 to 769.
    for (int i = 0; i < 16 * 12; ++i)
        b.WriteU32(GrassCorners);
    WriteMapPlayerRecord(b);
    WriteMapPlayerRecord(b);
    // Three gates from one template at x = 1, 3 and 5, written without exits of their own
    // choosing; the reader pairs them.
    b.WriteU16(3);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<VisitableConstruction> gate = db.visitableTemplates[1]->CreateInstance({1 + 2 * i, 1});
        WriteMapVisitableRecord(b, *gate);
    }
    b.WriteU16(1);
    std::unique_ptr<OwnableConstruction> mine = db.ownableTemplates[0]->CreateInstance({9, 9});
    // A creature with a count of 0 leaves the number to be rolled on reading.
    mine->Guards().SetSlot(0, 7, 0);
    mine->Save(b);
    b.WriteU16(2);
    MapCastleRecord own;
    own.templateIndex = RandomCastleRace;
    own.owner = 4;
    own.position = {3, 6};
    // OwnerRaceFlag ties the random castle's race to its owner's instead of a free draw.
    own.flags = MapCastleRecord::OwnerRaceFlag | MapCastleRecord::PlaceHeroFlag;
    WriteMapCastleRecord(b, own);
    // Names no owner, so it ends up among the unowned castles with a race drawn for it.
    MapCastleRecord drawn;
    drawn.templateIndex = RandomCastleRace;
    drawn.position = {12, 6};
    drawn.buildingVersion = 1;
    drawn.builtIndices = {0};
    WriteMapCastleRecord(b, drawn);
    b.WriteU16(0);
    WritePoint(b, MapPoint{-1, -1});
    // Read back as ultimateSearchHalfSize.
    b.WriteU8(4);
    b.WriteU8(0);
    b.WriteU16(2);
    // RandomArtifactBase alone stands for any level; the base plus 2 asks for level 2.
    SaveMapItemRecord(b, ArtifactItem({5, 2}, RandomArtifactBase, 0));
    SaveMapItemRecord(b, ArtifactItem({6, 2}, RandomArtifactBase + 2, 0));
    b.WriteU16(0);
    b.WriteU16(1);
    // The join value of -1 is open. The stack given here is replaced just below by any creature of
    // level 2, with a count of 0 that is open too.
    MapGuard wanderers({8, 4}, 3, 5, -1, MapGuardDisposition::Hostile, false);
    wanderers.Stack() = {AnyCreatureSpec + 2, 0};
    wanderers.Save(b);
    b.WriteU16(0);
    b.WriteU16(0);
    // Writing left the position at the end; the reader has to start at the first byte.
    b.Rewind();
    return map;
}

TEST_F(MapFileTest, MapOpenValuesAreRolledOnReading)
{
    MapBody map = MakeMap(m.database);
    ASSERT_TRUE(m.world.LoadBody(map.info, map.body));
    World& w = m.world;
    ASSERT_EQ(w.PlayerCount(), 2);
    Player& human = *w.FindPlayer(4);
    // The slots name the computer first, yet the human must lead the player list.
    EXPECT_EQ(w.PlayerAt(0), &human);
    EXPECT_EQ(human.Faction(), 3);
    // The ladder's row for a human at difficulty 1, not the slot's stock.
    EXPECT_EQ(human.Resources(), StartingResources(1, false));
    for (Player* player : {&human, w.FindPlayer(1)}) {
        EXPECT_EQ(player->ObelisksVisited(), 0);
        EXPECT_EQ(player->PuzzleOrder()[PuzzlePieceCount - 1], PuzzleCentrePiece);
        // Sorted, the order must read 0, 1, 2 and so on, which holds only if no piece is missing
        // or doubled. The last place is checked apart, as it belongs to the centre piece.
        std::vector<uint8_t> order(player->PuzzleOrder().begin(), player->PuzzleOrder().end());
        std::sort(order.begin(), order.end());
        for (int i = 0; i < PuzzlePieceCount; ++i)
            EXPECT_EQ(order[static_cast<size_t>(i)], i);
    }
    // The owner-race castle took race 2 (faction 3 - 1); the other drew a race of its own.
    ASSERT_EQ(human.CastleCount(), 1);
    EXPECT_EQ(human.CastleAt(0)->Race(), 2);
    EXPECT_EQ(human.CastleAt(0)->Template().templateIndex, 2);
    ASSERT_EQ(w.UnownedCastles().size(), 1u);
    EXPECT_LT(w.UnownedCastles()[0]->Race(), 6);
    // The first gate points at the third, the third at the first, the second at the first.
    auto exitOf = [&](int i) { return static_cast<TravelGate&>(*w.Constructions()[static_cast<size_t>(i)]).Exit(); };
    EXPECT_EQ(exitOf(0), 2);
    EXPECT_EQ(exitOf(1), 0);
    EXPECT_EQ(exitOf(2), 0);
    // Random artifacts: any level, then one of level 2.
    ASSERT_EQ(w.MapItems().size(), 2u);
    const uint16_t any = QueryAs<ArtifactItem>(w.MapItems()[0].get())->artifact;
    EXPECT_LT(any, 3);
    EXPECT_EQ(QueryAs<ArtifactItem>(w.MapItems()[1].get())->artifact, 1);
    // The wandering group: a level-2 creature, a rolled count, a join value 0-99.
    const MapGuard& guard = *w.MapGuards()[0];
    EXPECT_GE(guard.Stack().type, 0);
    EXPECT_GT(guard.Stack().count, 0);
    EXPECT_GE(guard.JoinValue(), 0);
    EXPECT_LT(guard.JoinValue(), 100);
    // A mine guard of count 0 got a random count.
    EXPECT_GT(w.UnownedOwnables()[0]->Guards()[0].count, 0);
    EXPECT_EQ(w.ultimateSearchHalfSize, 4);
}

TEST_F(MapFileTest, DamagedBodiesLeaveTheRunningGameAsItWas)
{
    BuildGame();
    const Snapshot before = Take(m.world, m.database);
    MapBody map = MakeMap(m.database);
    // The sound body, kept as plain bytes; each damaged one is a changed copy of it.
    const Bytes good(map.body.Data(), map.body.Data() + map.body.Size());
    // Loads the bytes from a stream of their own, so that a reader's position never carries over
    // from one case to the next. The copy is skipped for an empty vector, whose data pointer may
    // be null.
    auto load = [&](const Bytes& bytes) {
        MemoryStream body(static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty())
            std::memcpy(body.MutableData(), bytes.data(), bytes.size());
        body.SetSize(static_cast<uint32_t>(bytes.size()));
        return m.world.LoadBody(map.info, body);
    };
    // Cut inside every section.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{100}, size_t{770}, size_t{790}, size_t{820}, size_t{850},
                       good.size() / 2, good.size() - 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        // Makes sure the cut really shortens the body; otherwise a refusal could not be expected.
        ASSERT_LT(cut, good.size());
        EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))));
        // The whole snapshot is compared, the pool included, so a half-done load that kept a
        // pooled hero would fail here.
        EXPECT_EQ(Take(m.world, m.database), before);
    }
    // Values out of range: a terrain past the table, a decoration past the avatars, an unknown visitable
    // template, a mine and a castle owned by a colour no player has.
    struct Patch {
        size_t at;
        uint8_t value;
    };
    // The offset of the visitables' count: 2 for the timed events, 768 for the cells and six for
    // each of two player records make 782. With three records of 55 bytes the ownables start at
    // 949, and the castles at 949 + 2 + 49 = 1000.
    const size_t visitables = 2 + 4 * 192 + 2 * 6;
    const size_t ownables = visitables + 2 + 3 * 55;
    const size_t castles = ownables + 2 + 49;
    // The patches hit, in turn, the first cell's low byte, the low byte of its decoration, the
    // first gate's template index (0x40 is 64, with three templates known), the mine's owner and
    // the first castle's owner.
    for (Patch patch : {Patch{2, 0x0C}, Patch{4, 0x05}, Patch{visitables + 2, 0x40}, Patch{ownables + 4, 3},
                        Patch{castles + 2 + 2 + 4, 3}}) {
        SCOPED_TRACE(patch.at);
        // Checks the offset sums themselves: if a record before this changes its length, the byte
        // is no longer the 4 written as owner.
        ASSERT_EQ(good[castles + 2 + 2 + 4], 4) << "the first castle's owner";
        Bytes bad = good;
        bad[patch.at] = patch.value;
        EXPECT_FALSE(load(bad));
        EXPECT_EQ(Take(m.world, m.database), before);
    }
    // Random bit flips: whatever the reader makes of them, a refusal changes nothing.
    std::mt19937 flips(15);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        Bytes bad = good;
        const size_t at = flips() % bad.size();
        // Flips exactly one of the byte's eight bits, so the byte always changes.
        bad[at] = static_cast<uint8_t>(bad[at] ^ (1u << (flips() % 8)));
        // Taken anew each round, because a flip that still reads as a map replaces the running
        // game.
        const Snapshot now = Take(m.world, m.database);
        if (!load(bad)) {
            ++refused;
            EXPECT_EQ(Take(m.world, m.database), now) << "flip at " << at;
        }
    }
    // If no flip were refused, the comparison in the loop would never have run.
    EXPECT_GT(refused, 0);
}

// A save writes into the buffers the last save or load left, so that a program's saves after the first
// take no fresh memory: the file comes out the same byte for byte, and its block is that of the body
// written into a fresh stream.
TEST_F(MapFileTest, SavingAgainWritesTheSameFileFromTheKeptBuffers)
{
    BuildGame();
    ASSERT_TRUE(Save(Path("game.zvs")));
    const WorldFileBuffers& kept = KeptWorldFileBuffers();
    // The addresses after the first save. If the second save took new memory for either buffer,
    // its address would be expected to differ.
    const uint8_t* body = kept.body.Data();
    const uint8_t* packed = kept.packed.Data();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(packed, nullptr);
    ASSERT_TRUE(Save(Path("again.zvs")));
    EXPECT_EQ(kept.body.Data(), body);
    EXPECT_EQ(kept.packed.Data(), packed);

    MemoryStream first;
    MemoryStream second;
    ASSERT_TRUE(ReadWholeFile(Path("game.zvs"), first) && ReadWholeFile(Path("again.zvs"), second));
    EXPECT_EQ(Bytes(first.Data(), first.Data() + first.Size()), Bytes(second.Data(), second.Data() + second.Size()));
    MemoryStream fresh(0, World::SaveBlockSize());
    ASSERT_TRUE(m.world.SaveBody(fresh));
    MemoryStream block;
    ASSERT_GT(PackDataBody(DataFileKind::SavedGame, fresh.Data(), fresh.Size(), block), 0u);
    // Must hold before the next line, which counts back from the file's end by the block's length;
    // what precedes the block is the file's header.
    ASSERT_GT(first.Size(), block.Size());
    EXPECT_EQ(0, std::memcmp(first.Data() + first.Size() - block.Size(), block.Data(), block.Size()));
}

// A body unpacked into the kept buffer after a larger one is read to its own end only: cut short, it is
// refused as it would be from a fresh buffer, and nothing the larger body left in the room is read.
TEST_F(MapFileTest, AShortBodyAfterALargerSaveIsStillRefused)
{
    BuildGame();
    ASSERT_TRUE(Save(Path("game.zvs")));
    const Snapshot before = Take(m.world, m.database);
    MapBody map = MakeMap(m.database);
    // The kept room must be larger than the map's body, so that there is room behind it where
    // bytes of the saved game can remain.
    ASSERT_LT(map.body.Size(), KeptWorldFileBuffers().body.Capacity());
    DataFileKind kind;
    ASSERT_TRUE(DataFileKindForScenario(map.info.kind, kind));
    // Packs only the first `length` bytes. The packed block is sound in itself, so a refusal comes
    // from the body ending early and not from unpacking.
    auto load = [&](uint32_t length) {
        MemoryStream packed;
        return PackDataBody(kind, map.body.Data(), length, packed) != 0 &&
            m.world.LoadPacked(map.info, packed.MutableData(), packed.Size());
    };
    for (uint32_t cut : {map.body.Size() / 2, map.body.Size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(load(cut));
        EXPECT_EQ(Take(m.world, m.database), before);
    }
    // Comes last because it replaces the running game; it also shows that the cuts alone caused
    // the refusals.
    EXPECT_TRUE(load(map.body.Size()));
}

}  // namespace
