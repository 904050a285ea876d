// The generated sample maps: each reads through the game's loader into a game holding what the maps
// promise, survives a save and reload unchanged, and a cut or damaged copy is refused without touching
// the running game.

#include "tools/builder/SampleMaps.h"

#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PathFinder.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "tools/builder/ObjectsBuilder.h"
#include "tools/soak/KingdomWatch.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

class ComputerKingdom : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class Computers : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<ComputerKingdom>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army& army, const CreatureStack& group) override
    {
        return army.AddCreatures(group.type, group.count) ? 1 : 0;
    }
};

struct Samples {
    GameObjectDatabase database;
    std::vector<SampleMapFile> maps;
    bool built = false;
};

Samples& TheSamples()
{
    static Samples samples;
    if (!samples.built) {
        BuildSampleObjects(samples.database);
        samples.built = BuildSampleMaps(samples.database, samples.maps);
    }
    return samples;
}

class SampleMapsTest : public ::testing::Test {
protected:
    SampleMapsTest() : m_samples(TheSamples())
    {
        ModelServices services;
        services.world = &world;
        services.database = &m_samples.database;
        services.computers = &m_computers;
        m_installed = std::make_unique<ScopedServices>(services);
    }
    ~SampleMapsTest() override
    {
        world.Clear();
        m_samples.database.ReleasePools();
    }

    const SampleMapFile* Map(const std::string& name) const
    {
        for (const SampleMapFile& map : m_samples.maps)
            if (map.fileName == name)
                return &map;
        return nullptr;
    }

    // Reads the map through the game's opener as a new game does, up to the body.
    bool Load(const std::vector<uint8_t>& image, ScenarioInfo* infoOut = nullptr)
    {
        MemoryStream file;
        file.Attach(image.data(), static_cast<uint32_t>(image.size()));
        return ReadScenario(
            world, file, [](ScenarioInfo& chosen) { chosen.isMap = 1; }, infoOut);
    }

    std::vector<uint8_t> Fingerprint()
    {
        MemoryStream body;
        world.SaveBody(body);
        return std::vector<uint8_t>(body.Data(), body.Data() + body.Size());
    }

    World world;
    Samples& m_samples;
    Computers m_computers;
    std::unique_ptr<ScopedServices> m_installed;
};

TEST_F(SampleMapsTest, EveryMapIsBuiltAndReads)
{
    ASSERT_TRUE(m_samples.built);
    const std::map<std::string, int32_t> sides = {
        {"twinrivers.zvm", 48}, {"duel.zvm", 36}, {"threecrowns.zvm", 40}, {"endless.zvm", LargestSampleMapSide}};
    ASSERT_EQ(m_samples.maps.size(), sides.size());
    for (const SampleMapFile& map : m_samples.maps) {
        SCOPED_TRACE(map.fileName);
        ScenarioInfo info;
        ASSERT_TRUE(Load(map.image, &info));
        EXPECT_EQ(world.Width(), sides.at(map.fileName));
        EXPECT_NE(info.seed, 0u);
        EXPECT_FALSE(info.name.IsEmpty());
        for (int i = 0; i < world.PlayerCount(); ++i) {
            EXPECT_GE(world.PlayerAt(i)->Faction(), 1);
            EXPECT_LE(world.PlayerAt(i)->Faction(), 6);
        }
    }
    // The hot-seat map has three humans in front of one device.
    ASSERT_TRUE(Load(Map("threecrowns.zvm")->image));
    EXPECT_EQ(world.GameMode(), 2);
    for (int i = 0; i < world.PlayerCount(); ++i)
        EXPECT_EQ(world.PlayerAt(i)->Kind(), Player::KindHuman);
}

// The read lays the map's passability as it goes (the open computes it nowhere else): on every map it is
// what a whole computation from the cells and the objects read makes.
TEST_F(SampleMapsTest, EveryMapIsReadWithItsWholePassability)
{
    for (const SampleMapFile& map : m_samples.maps) {
        SCOPED_TRACE(map.fileName);
        ASSERT_TRUE(Load(map.image));
        const CharGrid& read = world.Passability();
        ASSERT_EQ(read.CellCount(), int64_t{world.Width()} * world.Height());
        const std::vector<int8_t> asRead(read.Cells(), read.Cells() + read.CellCount());
        ComputePassability(world);
        EXPECT_TRUE(std::equal(asRead.begin(), asRead.end(), world.Passability().Cells()));
        EXPECT_TRUE(std::any_of(asRead.begin(), asRead.end(), [](int8_t cost) { return cost <= 0; }));
    }
}

// The two-player maps pit one human against the computer: the scenario settings offer the computer's
// slot to nobody else, so a new game started with their defaults has one human in it.
TEST_F(SampleMapsTest, TwoPlayerMapsSeatOneHumanAgainstTheComputer)
{
    for (const char* name : {"duel.zvm", "endless.zvm"}) {
        SCOPED_TRACE(name);
        ScenarioInfo info;
        ASSERT_TRUE(Load(Map(name)->image, &info));
        ASSERT_EQ(info.slots.size(), 2u);
        EXPECT_EQ(info.CountPlayerSlots(), 1);
        EXPECT_EQ(info.slots[0].typeByte, PlayerSlot::AllowedHuman);
        EXPECT_EQ(info.slots[1].typeByte, PlayerSlot::AllowedComputer);
        EXPECT_EQ(world.GameMode(), 1);
        ASSERT_EQ(world.PlayerCount(), 2);
        EXPECT_EQ(world.PlayerAt(0)->Kind(), Player::KindHuman);
        EXPECT_EQ(world.PlayerAt(1)->Kind(), Player::KindComputer);
    }
}

TEST_F(SampleMapsTest, MainMapHoldsEveryKindOfThing)
{
    ScenarioInfo info;
    ASSERT_TRUE(Load(Map("twinrivers.zvm")->image, &info));
    // Slots in ascending colour in the file, one named hero selected.
    for (size_t i = 1; i < info.slots.size(); ++i)
        EXPECT_NE(info.slots[i].colour, info.slots[i - 1].colour);
    Player& human = *world.FindPlayer(0);
    EXPECT_EQ(human.Kind(), Player::KindHuman);
    ASSERT_NE(human.CurrentHero(), nullptr);
    EXPECT_EQ(human.CurrentHero()->GetName().ToUtf8(), "Aldric");
    EXPECT_NE(human.CurrentHero()->Artifacts().SlotArtifact(0), NoArtifact);

    // Terrain: every kind, coasts, roads, rivers, decorations.
    std::set<int> kinds;
    int coasts = 0, roads = 0, rivers = 0, decorations = 0;
    for (int32_t y = 0; y < world.Height(); ++y)
        for (int32_t x = 0; x < world.Width(); ++x) {
            const uint32_t cell = world.CellAt(x, y);
            for (int corner = 0; corner < 4; ++corner)
                kinds.insert(CornerKind(cell, corner));
            coasts += LowestCornerKind(cell) == WaterTerrain && HighestCornerKind(cell) != WaterTerrain;
            roads += (cell >> 16) == 0xFF00;
            rivers += (cell >> 16) == 0xFF01;
            decorations += (cell >> 16) < 0xFF00;
        }
    EXPECT_EQ(kinds.size(), static_cast<size_t>(TerrainKindCount));
    EXPECT_GT(coasts, 0);
    EXPECT_GT(roads, 0);
    EXPECT_GT(rivers, 0);
    EXPECT_GT(decorations, 0);

    // Castles of every race in every size, the random ones resolved.
    std::set<std::pair<int32_t, int32_t>> castles;
    std::vector<const Castle*> all;
    for (const auto& c : world.UnownedCastles())
        all.push_back(c.get());
    for (int i = 0; i < world.PlayerCount(); ++i)
        for (int k = 0; k < world.PlayerAt(i)->CastleCount(); ++k)
            all.push_back(world.PlayerAt(i)->CastleAt(k));
    for (const Castle* castle : all) {
        ASSERT_NE(castle, nullptr);
        EXPECT_LT(castle->Race(), 6);
        castles.insert({castle->Race(), castle->Size()});
    }
    EXPECT_EQ(castles.size(), 18u);
    // The owner-race castle of colour 1 follows its owner.
    Player& second = *world.FindPlayer(1);
    bool followsOwner = false;
    for (int k = 0; k < second.CastleCount(); ++k)
        followsOwner = followsOwner || second.CastleAt(k)->Race() == second.Faction() - 1;
    EXPECT_TRUE(followsOwner);

    // Every visitable kind; the obelisk count matches; the three gates are paired.
    std::set<VisitableKind> visitable;
    int obelisks = 0;
    std::vector<int32_t> exits;
    for (const auto& c : world.Constructions()) {
        visitable.insert(c->Template().kind);
        obelisks += c->Template().kind == VisitableKind::Obelisk;
        if (c->Template().kind == VisitableKind::TravelGate)
            exits.push_back(static_cast<TravelGate&>(*c).Exit());
    }
    EXPECT_EQ(visitable.size(), VisitableKindCount);
    EXPECT_EQ(world.ObeliskCount(), obelisks);
    EXPECT_EQ(exits.size(), 3u);
    for (int32_t exit : exits)
        EXPECT_GE(exit, 0);

    // Mines owned and free; items of every kind; events; groups; timed events.
    EXPECT_GT(world.UnownedOwnables().size(), 0u);
    EXPECT_GT(human.OwnedCount() + second.OwnedCount(), 0);
    std::set<MapItemKind> items;
    for (const auto& o : world.MapItems())
        items.insert(o->Kind());
    EXPECT_EQ(items.size(), static_cast<size_t>(MapItemKindCount));
    EXPECT_GE(world.MapEvents().size(), 4u);
    EXPECT_GE(world.MapGuards().size(), 7u);
    for (const auto& o : world.MapGuards()) {
        const MapGuard& g = *o;
        EXPECT_GT(g.Stack().count, 0);
        EXPECT_LT(g.JoinValue(), 100);
    }
    ASSERT_EQ(world.timedEvents.size(), 2u);
    EXPECT_LT(world.timedEvents[1].amounts[0], 0);
}

// What each kingdom finds around its castle on a map where computer kingdoms grow: the walk from its
// gate to the nearest mine of every resource, and that mine's guard.
struct HomeMines {
    std::array<int64_t, ResourceKindCount> walk{};
    std::array<uint32_t, ResourceKindCount> guard{};
    std::set<int> terrains;  // the ground kinds within ten cells of the gate
};

HomeMines SurveyHome(const World& world, const Castle& castle)
{
    HomeMines home;
    home.walk.fill(-1);
    const MapPoint gate = castle.Position();
    PathFinder finder(world.Width(), world.Height(), reinterpret_cast<const uint8_t*>(world.Passability().Cells()));
    // A mine is entered from the cells to its right and below: moving west, north-west or north.
    constexpr uint8_t mineEntry = 1u << 7 | 1u << 0 | 1u << 1;
    for (const auto& mine : world.UnownedOwnables()) {
        const size_t resource = mine->Template().templateIndex;
        if (resource >= static_cast<size_t>(ResourceKindCount))
            continue;
        Path path(Point{gate.x, gate.y});
        if (finder.FindPath({gate.x, gate.y}, {mine->Position().x, mine->Position().y}, path, PathFinder::CastleExits,
                            mineEntry) != 1)
            continue;
        const int64_t walk = path.TotalCost();
        if (home.walk[resource] < 0 || walk < home.walk[resource]) {
            home.walk[resource] = walk;
            home.guard[resource] = mine->Guards().Strength();
        }
    }
    for (int32_t dy = -10; dy <= 10; ++dy)
        for (int32_t dx = -10; dx <= 10; ++dx)
            if (gate.x + dx >= 0 && gate.y + dy >= 0 && gate.x + dx < world.Width() && gate.y + dy < world.Height())
                home.terrains.insert(LowestCornerKind(world.CellAt(gate.x + dx, gate.y + dy)));
    return home;
}

// Near every castle of the maps whose kingdoms play to an end lie a sawmill and an ore pit within the first
// days' ride, lightly guarded; the mines of the rarer resources and of gold lie further out behind
// stronger guards; the land around the gate is of several kinds; and each kingdom of a map finds every
// mine as far from its gate as the others do.
TEST_F(SampleMapsTest, EveryKingdomFindsWoodAndOreNearItsCastleAndTheRareMinesFurther)
{
    // A day's travel of the slowest army there is (speed 1).
    constexpr int64_t day = 2 * (1 + 30);
    for (const char* name : {"duel.zvm", "twinrivers.zvm", "threecrowns.zvm", "endless.zvm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Load(Map(name)->image));
        std::vector<HomeMines> homes;
        for (int i = 0; i < world.PlayerCount(); ++i) {
            const Player& player = *world.PlayerAt(i);
            ASSERT_GE(player.CastleCount(), 1);
            SCOPED_TRACE(player.Colour());
            const HomeMines home = SurveyHome(world, *player.CastleAt(0));
            for (int k = 0; k < ResourceKindCount; ++k)
                ASSERT_GE(home.walk[static_cast<size_t>(k)], 0) << "no mine of resource " << k << " is reached";
            for (ResourceKind near : {Wood, Ore}) {
                EXPECT_LE(home.walk[near], 2 * day) << near;
                EXPECT_LE(home.guard[near], 500u) << near;
                for (ResourceKind rare : {Gold, Mercury, Gems, Crystal, Sulfur}) {
                    EXPECT_GT(home.walk[rare], home.walk[near]) << rare;
                    EXPECT_GT(home.guard[rare], 3 * home.guard[near]) << rare;
                }
            }
            EXPECT_GE(home.terrains.size(), 4u);
            homes.push_back(home);
        }
        // Equal worth: the walks differ by no more than the way round a castle.
        for (size_t k = 0; k < static_cast<size_t>(ResourceKindCount); ++k)
            for (const HomeMines& home : homes) {
                EXPECT_LE(std::abs(home.walk[k] - homes[0].walk[k]), 4 * 9) << k;
                EXPECT_EQ(home.guard[k], homes[0].guard[k]) << k;
            }
    }
}

// On the maps that place the kingdoms' heroes, no kingdom of a chosen race starts stronger than another:
// the heroes lead armies of one worth, of their own race's creatures. (A castle's starting hero, as on
// the Duel and for a kingdom whose race is drawn, brings an army drawn when the game starts.)
TEST_F(SampleMapsTest, KingdomsOfAChosenRaceStartWithArmiesOfEqualWorth)
{
    const struct {
        const char* name;
        int kingdoms;  // of a chosen race
    } maps[] = {{"threecrowns.zvm", 3}, {"twinrivers.zvm", 3}, {"endless.zvm", 2}};
    for (const auto& map : maps) {
        SCOPED_TRACE(map.name);
        ScenarioInfo info;
        ASSERT_TRUE(Load(Map(map.name)->image, &info));
        ASSERT_EQ(info.slots.size(), static_cast<size_t>(world.PlayerCount()));
        uint32_t weakest = 0xFFFFFFFF;
        uint32_t strongest = 0;
        std::string figures;
        int chosen = 0;
        for (int i = 0; i < world.PlayerCount(); ++i) {
            if (info.slots[static_cast<size_t>(i)].race == PlayerSlot::RandomRace)
                continue;
            ++chosen;
            const Player& player = *world.FindPlayer(info.slots[static_cast<size_t>(i)].colour);
            for (int h = 0; h < player.HeroCount(); ++h)
                for (const CreatureStack& stack : player.HeroAt(h)->GetArmy().slots)
                    EXPECT_TRUE(stack.IsEmpty() || CreatureOf(stack.type).faction == player.Faction())
                        << "colour " << player.Colour() << " hero " << h << " creature " << stack.type;
            const uint32_t strength = KingdomWatch::Strength(player);
            figures += " " + std::to_string(player.Colour()) + ":" + std::to_string(strength);
            weakest = std::min(weakest, strength);
            strongest = std::max(strongest, strength);
        }
        // Within a tenth of each other.
        EXPECT_EQ(chosen, map.kingdoms);
        EXPECT_GT(weakest, 0u) << figures;
        EXPECT_LE(uint64_t{strongest} * 10, uint64_t{weakest} * 11) << figures;
        world.Clear();
        m_samples.database.ReleasePools();
    }
}

// On Twin Rivers the four kingdoms start alike, each in its own quarter of the map, and each quarter holds
// the same castles nobody owns and the same mines and lookouts behind the same guards; only what there is
// one of stands in the middle, as far from every kingdom.
TEST_F(SampleMapsTest, TwinRiversKingdomsStartAlikeAndFindTheSameAroundThem)
{
    ScenarioInfo info;
    ASSERT_TRUE(Load(Map("twinrivers.zvm")->image, &info));
    ASSERT_EQ(world.PlayerCount(), 4);
    const int32_t w = world.Width();
    const int32_t h = world.Height();
    auto quarter = [&](MapPoint at) { return (at.x >= w / 2 ? 1 : 0) | (at.y >= h / 2 ? 2 : 0); };
    auto middle = [&](MapPoint at) { return std::abs(2 * at.x + 1 - w) < 8 && std::abs(2 * at.y + 1 - h) < 8; };
    const Player& first = *world.PlayerAt(0);
    ASSERT_EQ(first.CastleCount(), 1);
    ASSERT_EQ(first.OwnedCount(), 1);
    ASSERT_GE(first.HeroCount(), 1);
    std::set<int> quarters;
    for (int i = 0; i < world.PlayerCount(); ++i) {
        const Player& player = *world.PlayerAt(i);
        SCOPED_TRACE(player.Colour());
        // A kingdom of a chosen race has the map's two heroes; one whose race is drawn, the one hero its
        // castle receives, and the leader's artifact on the ground by its gate.
        ASSERT_EQ(info.slots.size(), 4u);
        const bool drawn = info.slots[static_cast<size_t>(i)].race == PlayerSlot::RandomRace;
        EXPECT_EQ(player.HeroCount(), drawn ? 1 : 2);
        for (int k = 0; k < player.HeroCount(); ++k)
            EXPECT_EQ(player.HeroAt(k)->GetType(), player.Faction() - 1) << "hero " << k;
        ASSERT_EQ(player.CastleCount(), 1);
        EXPECT_EQ(player.CastleAt(0)->Size(), first.CastleAt(0)->Size());
        EXPECT_EQ(player.CastleAt(0)->Race(), player.Faction() - 1);
        quarters.insert(quarter(player.CastleAt(0)->Position()));
        ASSERT_EQ(player.OwnedCount(), 1);
        EXPECT_EQ(player.OwnedAt(0)->Template().templateIndex, first.OwnedAt(0)->Template().templateIndex);
        EXPECT_EQ(quarter(player.OwnedAt(0)->Position()), quarter(player.CastleAt(0)->Position()));
        ASSERT_GE(player.HeroCount(), 1);
        const uint16_t artifact = first.HeroAt(0)->Artifacts().SlotArtifact(0);
        if (!drawn) {
            EXPECT_EQ(player.HeroAt(0)->Artifacts().SlotArtifact(0), artifact);
            continue;
        }
        const MapPoint gate = player.CastleAt(0)->Position();
        int lying = 0;
        for (const auto& item : world.MapItems())
            if (const auto* found = QueryAs<ArtifactItem>(item.get()))
                lying += found->artifact == artifact && std::abs(found->Position().x - gate.x) <= 2 &&
                    std::abs(found->Position().y - gate.y) <= 2;
        EXPECT_EQ(lying, 1) << "the leader's artifact by the gate";
    }
    EXPECT_EQ(quarters.size(), 4u);

    // By quarter: the garrisons of the free castles, the free constructions' templates and guards.
    std::array<std::multiset<uint32_t>, 4> garrisons;
    std::array<std::multiset<std::pair<size_t, uint32_t>>, 4> guarded;
    int inMiddle = 0;
    for (const auto& castle : world.UnownedCastles()) {
        if (middle(castle->Position())) {
            ++inMiddle;
            continue;
        }
        garrisons[static_cast<size_t>(quarter(castle->Position()))].insert(castle->Garrison().Strength());
    }
    for (const auto& site : world.UnownedOwnables())
        guarded[static_cast<size_t>(quarter(site->Position()))].insert(
            {site->Template().templateIndex, site->Guards().Strength()});
    EXPECT_LE(inMiddle, 1);
    EXPECT_GE(garrisons[0].size(), 4u);
    EXPECT_GE(guarded[0].size(), 7u);
    for (size_t k = 1; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(garrisons[k], garrisons[0]);
        EXPECT_EQ(guarded[k], guarded[0]);
    }
}

TEST_F(SampleMapsTest, SavedAndReloadedGameIsTheSame)
{
    const std::string path = "/tmp/zv_samplemaps_" + std::to_string(::getpid()) + ".zvs";
    for (const char* name : {"twinrivers.zvm", "duel.zvm", "threecrowns.zvm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Load(Map(name)->image));
        {
            FileStreamRef file(FileStream::Create(String(path.c_str())));
            ASSERT_TRUE(file && world.Save(*file));
        }
        // Per part, so that a difference names the part.
        std::set<std::pair<int32_t, int32_t>> raising;
        auto records = [&]() {
            std::map<std::string, std::vector<uint8_t>> parts;
            auto into = [&](const char* part, auto write) {
                MemoryStream out;
                write(out);
                std::vector<uint8_t>& bytes = parts[part];
                bytes.insert(bytes.end(), out.Data(), out.Data() + out.Size());
            };
            for (int32_t y = 0; y < world.Height(); ++y)
                for (int32_t x = 0; x < world.Width(); ++x)
                    into("cells", [&](MemoryStream& out) { out.WriteU32(world.CellAt(x, y)); });
            for (const auto& c : world.Constructions())
                into("visitables", [&](MemoryStream& out) { c->Save(out); });
            // A free castle left without a garrison raises a new one whenever a game is read: that is the
            // castle's rule, not the file's.
            for (const auto& c : world.UnownedCastles()) {
                const std::pair<int32_t, int32_t> at{c->Position().x, c->Position().y};
                if (c->Garrison().StackCount() == 0)
                    raising.insert(at);
                if (!raising.count(at))
                    into("castles", [&](MemoryStream& out) { c->Save(out); });
            }
            for (const auto& o : world.MapItems())
                into("items", [&](MemoryStream& out) { SaveMapItemRecord(out, *o); });
            for (const auto& o : world.MapGuards())
                into("guards", [&](MemoryStream& out) { o->Save(out); });
            for (int c = 0; c < 6; ++c)
                if (Player* p = world.FindPlayer(c)) {
                    into("fog", [&](MemoryStream& out) { p->Fog().Save(out); });
                    for (int k = 0; k < p->HeroCount(); ++k)
                        into("heroes", [&](MemoryStream& out) { p->HeroAt(k)->Save(out); });
                    for (int k = 0; k < p->CastleCount(); ++k)
                        into("castles", [&](MemoryStream& out) { p->CastleAt(k)->Save(out); });
                }
            return parts;
        };
        const auto before = records();
        MemoryStream image;
        ASSERT_TRUE(ReadWholeFile(String(path.c_str()), image));
        ASSERT_TRUE(ReadScenario(world, image));
        const auto after = records();
        for (const auto& [part, bytes] : before)
            EXPECT_TRUE(after.at(part) == bytes) << part;
    }
    ::unlink(path.c_str());
}

// The header of every map, read and written again, is the file's own first bytes: the one description of
// the header's fields reads and writes the same layout.
TEST_F(SampleMapsTest, EveryMapHeaderWritesBackToItsOwnBytes)
{
    ASSERT_EQ(m_samples.maps.size(), 4u);
    for (const SampleMapFile& map : m_samples.maps) {
        SCOPED_TRACE(map.fileName);
        MemoryStream file;
        file.Attach(map.image.data(), static_cast<uint32_t>(map.image.size()));
        ScenarioInfo info;
        ASSERT_TRUE(ScenarioInfo::ReadMagic(file));
        ASSERT_TRUE(ScenarioInfo::Read(info, file));
        // A slot the map leaves open is decided by the read: it is written back open.
        const uint32_t firstSlot =
            file.Position() - 6 - static_cast<uint32_t>(info.slots.size()) * ScenarioInfo::SlotBytes;
        for (size_t i = 0; i < info.slots.size(); ++i) {
            const uint32_t control = firstSlot + static_cast<uint32_t>(i) * ScenarioInfo::SlotBytes + 3;
            if (map.image[control] == PlayerSlot::ControlOpen)
                info.slots[i].control = PlayerSlot::ControlOpen;
        }
        MemoryStream written;
        ASSERT_TRUE(info.Write(written));
        ASSERT_EQ(written.Size(), file.Position());
        EXPECT_EQ(std::vector<uint8_t>(written.Data(), written.Data() + written.Size()),
                  std::vector<uint8_t>(map.image.begin(), map.image.begin() + file.Position()));
    }
}

// A saved game of every map, read and saved again, comes back to the same file to the byte but for the
// minute it was saved at. Each read draws from the game's random numbers (what a map left open, the
// taverns' heroes), so every save is made with one seed; the taverns draw again at each read from a pool
// in the order the last draw left it, so a file comes back after two reads.
TEST_F(SampleMapsTest, ASavedGameReadAndSavedAgainComesBackToTheSameFile)
{
    constexpr size_t SaveTimeAt = 8;  // after the magic, the version and the kind
    constexpr uint32_t Seed = 0x5EED;
    const std::string path = "/tmp/zv_samplemaps_again_" + std::to_string(::getpid()) + ".zvs";
    auto saved = [&]() {
        world.SetSeed(Seed);
        {
            FileStreamRef file(FileStream::Create(String(path.c_str())));
            EXPECT_TRUE(file && world.Save(*file));
        }
        MemoryStream image;
        EXPECT_TRUE(ReadWholeFile(String(path.c_str()), image));
        std::vector<uint8_t> bytes(image.Data(), image.Data() + image.Size());
        if (bytes.size() > SaveTimeAt + 4)
            std::fill_n(bytes.begin() + SaveTimeAt, 4, uint8_t{0});
        return bytes;
    };
    auto reload = [&](const std::vector<uint8_t>& bytes) {
        MemoryStream image;
        image.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return ReadScenario(world, image);
    };
    for (const SampleMapFile& map : m_samples.maps) {
        SCOPED_TRACE(map.fileName);
        ASSERT_TRUE(Load(map.image));
        std::vector<uint8_t> files[4];
        files[0] = saved();
        for (int i = 1; i < 4; ++i) {
            ASSERT_TRUE(reload(files[i - 1]));
            files[i] = saved();
        }
        ASSERT_GT(files[1].size(), 100u);
        EXPECT_TRUE(files[3] == files[1]) << "sizes " << files[1].size() << " and " << files[3].size();
    }
    ::unlink(path.c_str());
}

TEST_F(SampleMapsTest, CutAndDamagedCopiesAreRefusedCleanly)
{
    ASSERT_TRUE(Load(Map("duel.zvm")->image));
    ASSERT_FALSE(Fingerprint().empty());
    std::mt19937 random(2026);
    for (const char* name : {"twinrivers.zvm", "duel.zvm", "threecrowns.zvm"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t>& good = Map(name)->image;
        for (size_t cut : {size_t{3}, size_t{20}, size_t{60}, size_t{200}, good.size() / 2, good.size() - 1}) {
            const std::vector<uint8_t> now = Fingerprint();
            EXPECT_FALSE(Load(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))));
            EXPECT_EQ(Fingerprint(), now);
        }
        // A flip may still leave a readable game (a resource count, a literal of the packed body); one that
        // is refused changes nothing. More than half of 160 flips are refused.
        int refused = 0;
        for (int round = 0; round < 160; ++round) {
            std::vector<uint8_t> bad = good;
            const size_t at = random() % bad.size();
            bad[at] = static_cast<uint8_t>(bad[at] ^ (1u << (random() % 8)));
            const std::vector<uint8_t> now = Fingerprint();
            if (!Load(bad)) {
                ++refused;
                EXPECT_EQ(Fingerprint(), now) << at;
            }
        }
        EXPECT_GT(refused, 80) << "refused " << refused;
    }
}

}  // namespace
