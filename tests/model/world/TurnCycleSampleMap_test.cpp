// The sample main map played by the model alone: every player ends its turn (the computers through the
// stand-in) for a hundred days. The weeks, months and the map's timed events come on their days, income
// arrives, and the same seed gives the same game, also across a save and reload on the same day.

#include "game/ai/AiPlayer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/HeadlessServices.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string ProgramDir = ZV_TEST_PROGRAM_DIR;

class WatchingDialogs : public NullModelDialogs {
public:
    std::vector<WeekInfo> news;
    std::vector<std::pair<int32_t, std::string>> messages;  // day, text
    void ShowNewWeek(int32_t, const WeekInfo& week) override { news.push_back(week); }
    void ShowMessage(int32_t, const String&, const String& text) override
    {
        World* world = Services().world;
        messages.push_back({world ? world->Day() : 0, text.ToUtf8()});
    }
};

class StandIns : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<AiPlayer>(typeByte, colour, faction, width, height);
    }
    int JoinGuard(Player&, Army& army, const CreatureStack& group) override { return AiPlayer::JoinGuard(army, group); }
};

GameObjectDatabase* SampleObjects()
{
    static GameObjectDatabase database;
    static bool read = [] {
        MemoryStream file;
        return ReadWholeFile(String((ProgramDir + "/Data/objects.dat").c_str()), file) &&
            ReadGameObjects(file, database) == ObjectsLoadResult::Ok;
    }();
    return read ? &database : nullptr;
}

class SampleGame {
public:
    explicit SampleGame(GameObjectDatabase& database) : m_database(database), m_scope(Make()) { }
    ~SampleGame()
    {
        world.Clear();
        m_database.ReleasePools();
    }

    // Reads a map or saved-game image as a new game or a load does; seed 0 keeps the file's.
    bool Load(const std::vector<uint8_t>& image, bool isMap, uint32_t seed = 0)
    {
        MemoryStream file;
        file.Attach(image.data(), static_cast<uint32_t>(image.size()));
        return OpenScenario(world, file, [&](ScenarioInfo& chosen) {
            chosen.isMap = isMap ? 1 : 0;
            if (seed != 0)
                chosen.seed = seed;
        });
    }

    // Every player ends its turn until the day has come.
    void PlayUntil(int32_t day, const std::function<void()>& eachDay = {})
    {
        int32_t seen = world.Day();
        for (int steps = 0; world.Day() < day && world.CurrentPlayer() && steps < 100000; ++steps) {
            if (world.CurrentPlayer()->Kind() == Player::KindHuman)
                world.NextPlayer();
            else
                world.Tick(0x10000);
            if (world.Day() != seen && eachDay) {
                seen = world.Day();
                eachDay();
            }
        }
    }

    std::vector<uint8_t> SavedBody() const
    {
        MemoryStream body;
        EXPECT_TRUE(world.SaveBody(body));
        return std::vector<uint8_t>(body.Data(), body.Data() + body.Size());
    }

    // The running game saved as a file and read back as a load does.
    bool SaveAndReload(const std::string& path)
    {
        {
            FileStreamRef file(FileStream::Create(String(path.c_str())));
            if (!file || !world.Save(*file))
                return false;
        }
        MemoryStream image;
        if (!ReadWholeFile(String(path.c_str()), image))
            return false;
        ::unlink(path.c_str());
        return Load(std::vector<uint8_t>(image.Data(), image.Data() + image.Size()), false);
    }

    World world;
    WatchingDialogs dialogs;
    NullModelGame game;
    StandIns computers;

private:
    ModelServices Make()
    {
        ModelServices services;
        services.world = &world;
        services.database = &m_database;
        services.dialogs = &dialogs;
        services.game = &game;
        services.computers = &computers;
        return services;
    }
    GameObjectDatabase& m_database;
    ScopedServices m_scope;
};

std::vector<uint8_t> FileBytes(const std::string& path)
{
    MemoryStream image;
    if (!ReadWholeFile(String(path.c_str()), image))
        return {};
    return std::vector<uint8_t>(image.Data(), image.Data() + image.Size());
}

std::vector<uint8_t> MainMap()
{
    return FileBytes(ProgramDir + "/Maps/twinrivers.zvm");
}

class TurnCycleSampleMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = SampleObjects();
        map = MainMap();
        if (!database || map.empty())
            GTEST_SKIP() << "the sample data is not built";
    }
    GameObjectDatabase* database = nullptr;
    std::vector<uint8_t> map;
};

TEST_F(TurnCycleSampleMap, AHundredDaysBringTheirWeeksMonthsEventsAndIncome)
{
    SampleGame game(*database);
    ASSERT_TRUE(game.Load(map, true, 20261215));
    Player* human = game.world.ActiveHuman();
    ASSERT_NE(human, nullptr);
    ASSERT_EQ(human->Colour(), 0);
    ASSERT_GE(game.world.PlayerCount(), 2);
    const int32_t income = human->KingdomBonus()[StatGoldIncome];
    EXPECT_GT(income, 0);  // its castle pays every day

    // The wandering groups of the map (the months may add others; no one fights them here).
    std::vector<const MapGuard*> groups;
    for (const auto& guard : game.world.MapGuards())
        if (!guard->NoGrowth())
            groups.push_back(guard.get());
    auto wanderers = [&] {
        int64_t total = 0;
        for (const MapGuard* guard : groups)
            total += guard->Stack().count;
        return total;
    };
    const int64_t wanderersAtStart = wanderers();
    int32_t gold = human->GetResource(Gold);
    std::vector<int32_t> shortfalls;
    int checks = 0;
    game.PlayUntil(101, [&] {
        // Checked at the human's turn start: the day's income has come; a day of a timed event for the
        // human also has that event's amount.
        if (game.world.CurrentPlayer() != human)
            return;
        ++checks;
        int32_t expected = gold + income;
        for (const TimedEvent& event : game.world.timedEvents)
            if (event.IsDue(0, static_cast<uint32_t>(game.world.Day())))
                expected = std::max(0, expected + event.amounts[Gold]);
        if (human->GetResource(Gold) < expected)
            shortfalls.push_back(game.world.Day());
        gold = human->GetResource(Gold);
    });
    EXPECT_EQ(game.world.Day(), 101);
    EXPECT_EQ(checks, 100);
    EXPECT_TRUE(shortfalls.empty()) << "first short on day " << (shortfalls.empty() ? 0 : shortfalls[0]);

    // Fourteen new weeks (days 8 to 99), every fourth a new month.
    ASSERT_EQ(game.dialogs.news.size(), 14u);
    for (size_t i = 0; i < game.dialogs.news.size(); ++i)
        EXPECT_EQ(game.dialogs.news[i].newMonth, (i + 1) % 4 == 0 ? 1 : 0) << i;

    // The wandering groups have grown with the weeks.
    EXPECT_GT(wanderersAtStart, 0);
    EXPECT_GT(wanderers(), wanderersAtStart);

    // The caravan on day 2, the tax every seventh day from day 7.
    std::vector<std::pair<int32_t, std::string>> expected = {{2, "A merchant caravan arrives.\n\n#FFF0#I05531000  "}};
    for (int32_t day = 7; day <= 100; day += 7)
        expected.push_back({day, "The crown collects its tax.\n\n#FFF0#I0553-250  #I0554-2  "});
    EXPECT_EQ(game.dialogs.messages, expected);
}

TEST_F(TurnCycleSampleMap, TheSameSeedGivesTheSameGameAlsoAcrossASaveAndReload)
{
    auto play = [&](uint32_t seed, bool reload) {
        SampleGame game(*database);
        EXPECT_TRUE(game.Load(map, true, seed));
        if (reload) {
            game.PlayUntil(50);
            EXPECT_TRUE(game.SaveAndReload("/tmp/zv_turncycle_" + std::to_string(::getpid()) + ".zvs"));
            EXPECT_EQ(game.world.Day(), 50);
        }
        game.PlayUntil(101);
        EXPECT_EQ(game.world.Day(), 101);
        return game.SavedBody();
    };
    const std::vector<uint8_t> first = play(77, false);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, play(77, false));
    EXPECT_NE(first, play(78, false));
    const std::vector<uint8_t> reloaded = play(77, true);
    EXPECT_EQ(reloaded, play(77, true));
}

// The body's measure, which a month start takes before its new groups, is the length a save writes: on
// every sample map as it starts and as it is played (groups, heroes and fog grow the body), and on the
// saved games the program is resumed from.
TEST_F(TurnCycleSampleMap, TheMeasuredBodyIsTheLengthASaveWrites)
{
    auto measuredIsWritten = [](const World& world) {
        uint64_t measured = 0;
        const bool counted = world.MeasureBody(measured);
        MemoryStream written;
        const bool saved = world.SaveBody(written);
        EXPECT_TRUE(counted && saved);
        EXPECT_EQ(measured, written.Size());
        return counted && saved && measured == written.Size();
    };
    struct Case {
        const char* file;
        bool isMap;
        int32_t untilDay;  // played to the day, measured each day
    };
    const Case cases[] = {
        {"/Maps/duel.zvm", true, 40},
        {"/Maps/twinrivers.zvm", true, 40},
        {"/Maps/threecrowns.zvm", true, 40},
        {"/Maps/endless.zvm", true, 10},
        {"/../saved-game-variants/lastses_good.zvs", false, 10},
        {"/../saved-game-variants/lastses_endless_guard.zvs", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> image = FileBytes(ProgramDir + c.file);
        ASSERT_FALSE(image.empty());
        SampleGame game(*database);
        ASSERT_TRUE(game.Load(image, c.isMap, 4242));
        ASSERT_TRUE(measuredIsWritten(game.world));
        int days = 0;
        game.PlayUntil(c.untilDay, [&] {
            ++days;
            measuredIsWritten(game.world);
        });
        EXPECT_GT(days, 0);
    }
}

}  // namespace
