// zv_ai_soak [--kingdoms] MAP DAYS SEED [OUT]: plays a scenario map with every slot a computer player, battles fought
// by the installed drivers, for DAYS days, printing one line a day with a hash of the saved game's body,
// and saves the game to OUT at the end, then opens OUT again: the game read back must be one that can be saved.
// The run fails (exit 1, with the last 200 decision texts) when a hero reaches the decision limit of a
// turn, a turn lasts 100,000 ticks or the game cannot be saved. Equal arguments print equal lines on every
// run and in every build. With --kingdoms, a line for each kingdom follows the days: its last day of
// building, what it built by day 30 and in all, its castles and stock at the end, the unbuilt buildings
// that stock would pay for, the day it was vanquished and the strength it started with, then the day
// heroes of two kingdoms first fought and the winner (see KingdomWatch.h).

#include "tools/soak/KingdomWatch.h"

#include "game/ai/AiLog.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/CombatDrivers.h"
#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

inline constexpr int TickLimit = 100000;
inline constexpr size_t KeptTexts = 200;

// The body is written into the buffer the game's own saves keep, as an autosave writes it: a day's hash
// takes no fresh megabytes that the game itself would not. False when the game cannot be saved: a value
// does not fit its field, or the body is larger than its packed block can declare.
bool BodyHash(const World& world, uint64_t& hash)
{
    WorldFileBuffers& kept = KeptWorldFileBuffers();
    const bool saved = world.SaveKeptBody() && kept.BodyLength() <= LzBlockMaxUnpackedSize;
    hash = 1469598103934665603ull;
    for (uint32_t i = 0; saved && i < kept.BodyLength(); ++i) {
        hash ^= kept.BodyBytes()[i];
        hash *= 1099511628211ull;
    }
    kept.body.Empty();
    return saved;
}

// The day's line; false (and a message) when the game cannot be saved that day.
bool PrintDay(const World& world, int32_t day)
{
    uint64_t hash = 0;
    if (!BodyHash(world, hash)) {
        std::fprintf(stderr, "zv_ai_soak: the game cannot be saved on day %d\n", day);
        return false;
    }
    std::printf("day %d %016llx\n", day, static_cast<unsigned long long>(hash));
    return true;
}

// Opens the map as a new game (a saved game as a load, going on with its own seed) with every slot a
// computer player.
bool LoadMap(World& world, const std::string& path, uint32_t seed)
{
    MemoryStream image;
    if (!ReadWholeFile(String(path.c_str()), image))
        return false;
    return OpenScenario(world, image, [seed](ScenarioInfo& chosen) {
        for (PlayerSlot& slot : chosen.slots)
            slot.control = PlayerSlot::ControlComputer;
        chosen.seed = seed == 0 ? 1 : seed;
    });
}

uint64_t LimitHits(const World& world)
{
    uint64_t hits = 0;
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (const AiPlayer* ai = QueryAs<AiPlayer>(world.PlayerAt(i)))
            hits += ai->DecisionLimitHits();
    return hits;
}

void PrintLastTexts(const std::deque<std::string>& texts)
{
    std::fprintf(stderr, "-- the last %zu decision texts:\n", texts.size());
    for (const std::string& text : texts)
        std::fputs(text.c_str(), stderr);
}

// Saves the game to the file and opens it again: the game read back is on the same day and can be saved
// in its turn.
bool SaveAndReadBack(World& world, const char* path, uint32_t seed)
{
    {
        FileStreamRef out(FileStream::Create(String(path)));
        if (!out || !world.Save(*out)) {
            std::fprintf(stderr, "zv_ai_soak: cannot save %s\n", path);
            return false;
        }
    }
    const int32_t day = world.Day();
    uint64_t hash = 0;
    if (!LoadMap(world, path, seed) || world.Day() != day || !BodyHash(world, hash)) {
        std::fprintf(stderr, "zv_ai_soak: %s does not open again as a game that can be saved\n", path);
        return false;
    }
    return true;
}

// The installed battles, told on to the watch when two heroes fight.
class WatchedBattles final : public BattleStarter {
public:
    WatchedBattles(BattleStarter& battles, KingdomWatch& watch, const World& world)
        : m_battles(battles), m_watch(watch), m_world(world)
    { }
    void HeroVsHero(Hero& attacker, Hero& defender) override
    {
        m_watch.HeroesFight(m_world.Day());
        m_battles.HeroVsHero(attacker, defender);
    }
    void HeroVsCastle(Hero& attacker, MapConstruction& castle) override { m_battles.HeroVsCastle(attacker, castle); }
    void HeroVsOwnable(Hero& hero, OwnableConstruction& site) override { m_battles.HeroVsOwnable(hero, site); }
    void HeroVsMapItem(Hero& hero, MapItem& item) override { m_battles.HeroVsMapItem(hero, item); }
    void HeroVsMapGuard(Hero& hero, MapGuard& guard) override { m_battles.HeroVsMapGuard(hero, guard); }
    void HeroVsMapEvent(Hero& hero, MapEvent& event) override { m_battles.HeroVsMapEvent(hero, event); }
    void HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site) override
    {
        m_battles.HeroVsVisitableConstruction(hero, site);
    }

private:
    BattleStarter& m_battles;
    KingdomWatch& m_watch;
    const World& m_world;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool kingdoms = argc > 1 && std::string(argv[1]) == "--kingdoms";
    if (kingdoms) {
        --argc;
        ++argv;
    }
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: zv_ai_soak [--kingdoms] MAP DAYS SEED [OUT]\n");
        return 2;
    }
    const std::string map = argv[1];
    const int32_t days = std::atoi(argv[2]);
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    // objects.dat lies in Data beside the Maps folder of the map.
    const size_t slash = map.find_last_of('/');
    const std::string mapsDir = slash == std::string::npos ? std::string(".") : map.substr(0, slash);
    const std::string objects = mapsDir + "/../Data/objects.dat";

    static Game game;
    game.InstallServices();
    InstallComputerPlayers();
    InstallCombat(game);
    MemoryStream objectsFile;
    if (!ReadWholeFile(String(objects.c_str()), objectsFile) ||
        ReadGameObjects(objectsFile, game.Database()) != ObjectsLoadResult::Ok) {
        std::fprintf(stderr, "zv_ai_soak: cannot read %s\n", objects.c_str());
        return 2;
    }
    World& world = game.GetWorld();
    if (!LoadMap(world, map, seed)) {
        std::fprintf(stderr, "zv_ai_soak: cannot load %s\n", map.c_str());
        return 2;
    }

    std::deque<std::string> texts;
    ScopedAiLogListener listen([&texts](const std::string& text) {
        texts.push_back(text);
        if (texts.size() > KeptTexts)
            texts.pop_front();
    });

    int failures = 0;
    int32_t day = world.Day();
    Player* playing = world.CurrentPlayer();
    int ticks = 0;
    KingdomWatch watch;
    watch.Observe(world);
    WatchedBattles battles(*Services().battles, watch, world);
    Services().battles = &battles;
    if (!PrintDay(world, day))
        failures = 1;
    while (!failures && world.Day() < days && world.CurrentPlayer()) {
        world.Tick(0x10000);
        if (LimitHits(world) > 0) {
            std::fprintf(stderr, "zv_ai_soak: a hero reached %u decisions in one turn on day %d\n",
                         AiPlayer::DecisionLimit, world.Day());
            failures = 1;
            break;
        }
        if (world.CurrentPlayer() != playing) {
            playing = world.CurrentPlayer();
            watch.Observe(world);
            ticks = 0;
        } else if (++ticks >= TickLimit) {
            std::fprintf(stderr, "zv_ai_soak: a turn lasted %d ticks on day %d\n", TickLimit, world.Day());
            failures = 1;
            break;
        }
        if (world.Day() != day) {
            day = world.Day();
            watch.Observe(world);
            if (!PrintDay(world, day)) {
                failures = 1;
                break;
            }
        }
    }
    watch.Observe(world);
    if (kingdoms)
        watch.Print();
    if (failures)
        PrintLastTexts(texts);
    else if (!world.CurrentPlayer())
        std::printf("no player left on day %d\n", world.Day());
    if (argc == 5 && !SaveAndReadBack(world, argv[4], seed))
        failures = 1;
    world.Clear();
    game.Database().ReleasePools();
    return failures;
}
