// A computer kingdom's whole turn on generated maps of side 64, 256 and 768 with 1, 4 and 8 heroes (grass,
// resource heaps on a lattice, the sample objects.dat's heroes), beside the floods that turn asked for
// replayed alone on the map as it was: the turn's own decisions, walks and bookkeeping are the difference,
// and the growth over the sides shows what the floods cost. Counters: floods and decisions of a turn.
// Last, the same on the largest sample map, one computer kingdom given 8 heroes by its castle, its turn
// timed from its start (the danger map and the first floods of the game included); and the first End
// Turn of a game there as the player meets it: the program's own frame that ends the turn (the autosave
// written for its writer, every computer kingdom's first turn as far as it runs in that frame), from the
// program's frame log, beside the outside reference of the same autosave's bytes in a fresh process.
//
// A game keeps its kingdoms' maps from turn to turn (the pass map, the places to explore, the flood's
// own map), so an iteration is the next turn of one game, and every fourth iteration a new game begins:
// the first turn's fills from nothing are paid once a game, as in play. The baseline plays a second game
// of the same seed beside it, one turn ahead, to record the floods of each turn; they are replayed on the
// first game as it stood when the turn began, and that game then plays the turn (untimed) to keep up.
// The computer players' one flood map is kept by the program from game to game, as in play.
//
// A running program plays one game for hours, its grids made once; here a game ends every fourth turn.
// Whether the next game's grids come fresh from the system (and fault their pages in during its first
// turn) or from the memory the last game freed depends on the allocator's history, not on the code
// timed, and moved single figures by 10x. The allocator is therefore told to keep freed memory and to
// take blocks up to 32 MB from it, as a long-lived program's heap holds them: a new game's first turn
// still fills its grids from nothing, timed, over memory already mapped. The setting holds for those
// benchmarks alone, and is put back when each ends. The first End Turn in this process (BM_FirstEndTurnWarm,
// for a profile) is the one exception: its memory is given back to the system before each iteration, with
// the program's own fresh pages of the same wait beside its own.
#include "bench/BenchGoal.h"
#include "bench/FreshMemory.h"
#include "bench/FreshStep.h"
#include "bench/LargestMap.h"
#include "bench/ProgramRun.h"
#include "bench/SaveBaseline.h"
#include "game/ai/AiPathMap.h"
#include "game/ai/AiPlayer.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t Grass = 3;
constexpr int TurnTickLimit = 100000;

// One game: its world, with the computer players' own services, and the kingdom whose turns are timed.
// Two games live side by side in the baseline, each with its own object database (hero pools), and
// each is installed before it is used.
struct Kingdom {
    World world;
    LargestMap& data;
    ModelServices services;
    AiPlayer* ai = nullptr;
    // On the sample map, the human whose end of turn begins the kingdom's.
    Player* predecessor = nullptr;

    explicit Kingdom(LargestMap& source) : data(source)
    {
        services.world = &world;
        services.database = &data.database;
        services.computers = &AiComputerPlayersService();
        services.computerHooks = &AiHeroHooksService();
        Use();
    }
    ~Kingdom()
    {
        Use();
        world.Clear();
        data.database.ReleasePools();
    }
    void Use() { Services() = services; }

    // A hero of the sample database's template, with an army and a day's travel points.
    bool AddHero(Player& player, int index, MapPoint at)
    {
        const std::vector<HeroTemplate>& templates = data.database.heroTemplates;
        if (templates.empty())
            return false;
        auto hero = std::make_unique<Hero>(templates[static_cast<size_t>(index) % templates.size()]);
        Hero& placed = *hero;
        if (!world.AddHero(hero, player, at, 0, false))
            return false;
        placed.GetArmy().Clear();
        placed.GetArmy().SetSlot(0, 0, 20 + 5 * index);
        placed.SetTravelPoints(placed.TravelPointsPerDay());
        return true;
    }

    // Grass with a heap of some resource every 8 cells, and the heroes spread along the diagonal.
    bool Generate(int32_t side, int heroes)
    {
        data.database.ResetPools();
        world.Reset(side, side);
        world.SetSeed(77);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                world.SetCell(x, y, UniformCell(Grass));
        world.Passability().Fill(6);
        for (int32_t y = 4; y < side; y += 8)
            for (int32_t x = 4; x < side; x += 8)
                world.AddMapItem(std::make_unique<ResourcePile>(MapPoint{x, y}, (x + y) % 7, 5 + (x * y) % 10));
        Player* player = world.CreatePlayer(0, 0, 1, Player::KindComputer);
        ai = QueryAs<AiPlayer>(player);
        if (ai == nullptr)
            return false;
        for (int h = 0; h < heroes; ++h) {
            const int32_t at = 2 + (side - 4) * h / heroes;
            if (!AddHero(*ai, h, MapPoint{at, at + 1}))
                return false;
        }
        return world.Begin(0, false);
    }

    // The largest sample map with one computer kingdom, last in the turn order, and every other slot a
    // human's, who passes the turn at once; the kingdom holding `heroes` heroes on free cells by its first
    // castle. The turn stands with the human before the kingdom, so that the kingdom's turn is timed from
    // its start (the danger map, the first floods of the game). The kingdom is the last slot that holds a
    // castle.
    bool LoadSample(int heroes)
    {
        for (size_t computer = data.info.slots.size(); computer-- > 1 && ai == nullptr;) {
            data.database.ResetPools();
            const auto choose = [computer](ScenarioInfo& chosen) {
                for (size_t i = 0; i < chosen.slots.size(); ++i)
                    chosen.slots[i].control = i == computer ? PlayerSlot::ControlComputer : PlayerSlot::ControlHuman;
            };
            if (!LoadSampleInto(world, data, choose))
                return false;
            for (int i = 0; i < world.PlayerCount() && ai == nullptr; ++i)
                ai = QueryAs<AiPlayer>(world.PlayerAt(i));
            if (ai != nullptr && ai->CastleCount() == 0)
                ai = nullptr;
        }
        if (ai == nullptr)
            return false;
        const MapPoint castle = ai->CastleAt(0)->Position();
        for (int32_t r = 2; ai->HeroCount() < heroes && r < 12; ++r)
            for (int32_t dx = -r; dx <= r && ai->HeroCount() < heroes; dx += 2) {
                const MapPoint at{castle.x + dx, castle.y + r};
                if (world.Contains(at.x, at.y) && world.ObjectAt(at.x, at.y) == nullptr &&
                    world.Passability().Get(at.x, at.y, -1) > 0)
                    AddHero(*ai, ai->HeroCount() + 3, at);
            }
        const int index = world.PlayerIndex(ai);
        if (index < 1)
            return false;
        predecessor = world.PlayerAt(index - 1);
        for (int guard = 0; guard < world.PlayerCount() && world.CurrentPlayer() != predecessor; ++guard)
            world.NextPlayer();
        return world.CurrentPlayer() == predecessor && ai->HeroCount() == heroes;
    }

    // A game of one human against the computer players, on its first day, the human to play.
    bool LoadAgainstComputers()
    {
        data.database.ResetPools();
        if (!LoadSampleInto(world, data, OneHumanAgainstComputers))
            return false;
        const Player* first = world.CurrentPlayer();
        return first != nullptr && first->Kind() == Player::KindHuman;
    }

    // The human ends the turn; every computer kingdom plays until the human's turn comes round again.
    // `played` counts the kingdoms whose turn it was.
    bool EndHumanTurn(int* played = nullptr)
    {
        Player* human = world.CurrentPlayer();
        world.NextPlayer();
        Player* playing = nullptr;
        for (int tick = 0; tick < TurnTickLimit; ++tick) {
            if (world.CurrentPlayer() == human || world.CurrentPlayer() == nullptr)
                return true;
            if (played != nullptr && world.CurrentPlayer() != playing) {
                playing = world.CurrentPlayer();
                ++*played;
            }
            world.Tick(0x10000);
        }
        return false;
    }

    // The human before the kingdom passes the turn, which begins the kingdom's (on a generated map the
    // kingdom's turn has begun already).
    void BeginTurn()
    {
        if (predecessor != nullptr && world.CurrentPlayer() == predecessor)
            world.NextPlayer();
    }

    // Ticks until the turn leaves the kingdom (with one kingdom: until the next day begins).
    bool PlayTurn()
    {
        Player* playing = world.CurrentPlayer();
        const int32_t day = world.Day();
        for (int tick = 0; tick < TurnTickLimit; ++tick) {
            world.Tick(0x10000);
            if (world.CurrentPlayer() != playing || world.Day() != day)
                return true;
        }
        return false;
    }
    // The other kingdoms' turns, until the timed kingdom's comes round again, or on the sample map until
    // the human before it is to play (a human's turn is passed on at once); false when the kingdom has
    // left the game or a turn does not end.
    bool PlayOthers()
    {
        for (int turns = 0; turns < 64; ++turns) {
            if (world.PlayerIndex(ai) < 0)
                return false;
            Player* current = world.CurrentPlayer();
            if (current == (predecessor != nullptr ? predecessor : ai))
                return true;
            if (current != nullptr && current->Kind() != Player::KindComputer)
                world.NextPlayer();
            else if (!PlayTurn())
                return false;
        }
        return false;
    }
};

// A kingdom made ready for its turn: generated of the side, or the sample map's when the side is 0.
bool Prepare(Kingdom& kingdom, int32_t side, int heroes)
{
    kingdom.Use();
    return side > 0 ? kingdom.Generate(side, heroes) : kingdom.LoadSample(heroes);
}

constexpr int TurnsPerGame = 4;

// The second object database, for the baseline's recording game.
LargestMap& RecordingData()
{
    static LargestMap data;
    static const bool read = (ReadLargestMap(data), true);
    (void)read;
    return data;
}

void ComputerTurn(benchmark::State& state, int32_t side, int heroes, bool floodsAlone)
{
    if (!MapOrSkip(state))
        return;
    // Kept for this benchmark only (see the top).
    const ScopedKeptFreedMemory keep;
    const ScopedServices restore([](ModelServices&) {});
    std::optional<Kingdom> kingdom;
    std::optional<Kingdom> recording;
    std::vector<FloodRequest> requests;
    uint64_t floods = 0, decisions = 0, turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (turns % TurnsPerGame == 0) {
            kingdom.reset();
            recording.reset();
            kingdom.emplace(TheMap());
            if (floodsAlone)
                recording.emplace(RecordingData());
            if (!Prepare(*kingdom, side, heroes) || (recording && !Prepare(*recording, side, heroes))) {
                state.SkipWithError("the map does not start");
                break;
            }
        }
        if (recording) {
            // The turn the timed game is about to play, played first by its twin.
            recording->Use();
            requests.clear();
            recording->ai->Paths().RecordFloods(&requests);
            recording->BeginTurn();
            const bool ended = recording->PlayTurn();
            recording->ai->Paths().RecordFloods(nullptr);
            if (!ended || !recording->PlayOthers()) {
                state.SkipWithError("the recorded turn does not end");
                break;
            }
        }
        kingdom->Use();
        PathMap& paths = kingdom->ai->Paths();
        const uint64_t floodsBefore = paths.FloodCount();
        const uint64_t decisionsBefore = kingdom->ai->TotalDecisions();
        state.ResumeTiming();
        if (floodsAlone) {
            for (const FloodRequest& r : requests)
                paths.Flood(r.start, r.strength, r.pathfindingPercent, r.playerId, r.budget, r.listing);
        } else {
            kingdom->BeginTurn();
            if (!kingdom->PlayTurn()) {
                state.SkipWithError("the turn never ended");
                break;
            }
        }
        benchmark::DoNotOptimize(paths.ReachedCells().size());
        state.PauseTiming();
        floods += paths.FloodCount() - floodsBefore;
        if (floodsAlone) {
            // The timed game plays the turn itself, untimed; it must ask for the floods its twin did.
            const uint64_t replayed = paths.FloodCount();
            kingdom->BeginTurn();
            if (!kingdom->PlayTurn() || paths.FloodCount() - replayed != requests.size()) {
                state.SkipWithError("the twin games went apart");
                break;
            }
        } else {
            decisions += kingdom->ai->TotalDecisions() - decisionsBefore;
        }
        if (!kingdom->PlayOthers()) {
            state.SkipWithError("the other kingdoms' turns do not end");
            break;
        }
        ++turns;
        state.ResumeTiming();
    }
    const double played = static_cast<double>(std::max<uint64_t>(turns, 1));
    state.counters["floods"] = static_cast<double>(floods) / played;
    state.counters["decisions"] = static_cast<double>(decisions) / played;
}

void BM_ComputerTurn(benchmark::State& state)
{
    ComputerTurn(state, static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)), false);
}

void BM_ComputerTurnBaseline(benchmark::State& state)
{
    ComputerTurn(state, static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)), true);
}

// Each pair runs side by side, the turn and then its baseline, so that a change in the machine's load
// over the run falls on both figures of a pair alike.
const bool registered = [] {
    for (int64_t side : {64, 256, 768})
        for (int64_t heroes : {1, 4, 8})
            for (auto* pair : {&BM_ComputerTurn, &BM_ComputerTurnBaseline})
                benchmark::RegisterBenchmark(pair == &BM_ComputerTurn ? "BM_ComputerTurn" : "BM_ComputerTurnBaseline",
                                             pair)
                    ->ArgNames({"side", "heroes"})
                    ->Args({side, heroes})
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

// The first End Turn of a game on the largest map, one human against the computer players, as a player
// meets it in a fresh program: the map opened as a new game, the memory freed so far given back to the
// system and the computer players' flood map not made yet (untimed); then what the End Turn button does,
// the autosave into its slot in a save folder and the turn passed on, and every computer kingdom's first
// turn (its danger map and first floods included), until the human's turn comes round again. The
// baseline saves the same autosave's body by the outside reference (bench/SaveBaseline.h) on memory as
// fresh.
const BenchGoal FirstEndTurnGoal("BM_FirstEndTurn", 1.5, 150, "the first End Turn within 10 ms");

// The program's own first End Turn, the frame it names end-turn, timed by its frame log.
void BM_FirstEndTurn(benchmark::State& state)
{
    TimeRunsOfTheirOwn(
        state, [] { return PlayedFrameNamed("end-turn", 1); }, "the program did not end the turn");
    FirstEndTurnGoal.Report(state);
}
BENCHMARK(BM_FirstEndTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The autosave's body of a new game, one human against the computer players; empty without it.
std::vector<uint8_t> FirstAutosaveBody()
{
    const ScopedServices restore([](ModelServices&) {});
    Kingdom game(TheMap());
    return game.LoadAgainstComputers() ? SavedBody(game.world) : std::vector<uint8_t>();
}

// What of the autosave a frame waits for (the disk's steps are the writer's), by the outside reference,
// in a fresh process of its own on fresh memory.
const FreshStep FirstEndTurnBaselineStep("first-end-turn-baseline", [](FreshClock& clock) {
    if (!TheMap().ready)
        return false;
    const ScratchFolder folder;
    std::vector<uint8_t> body = FirstAutosaveBody();
    if (body.empty() || folder.Path().empty())
        return false;
    SaveBaseline save(std::move(body), folder.Path(), true, false);
    GiveBackFreedMemory();
    clock.Start();
    const bool saved = save.Save();
    clock.Stop();
    return saved;
});

void BM_FirstEndTurnBaseline(benchmark::State& state)
{
    state.SetLabel("memcpy, liblzo2 and the file written over the autosave's body, in a fresh process");
    TimeRunsOfTheirOwn(
        state, [] { return RunFreshStep("first-end-turn-baseline"); }, "the baseline does not save");
}
BENCHMARK(BM_FirstEndTurnBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same End Turn in this process, for a profile; its code and data warm, its autosave written through
// to storage in the frame, so its time is not the player's wait.
void BM_FirstEndTurnWarm(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    const ScopedServices restore([](ModelServices&) {});
    const ScratchFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const String saveFolder((folder.Path() + "/").c_str());
    const String slot = SaveSlotPath(saveFolder, AutosaveSlot);
    PageFaultCounter faults;
    int kingdoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The game's kept file buffers and whatever the last iteration freed go back to the system first:
        // the load takes its room fresh, as a program's first open does.
        FreeWorldFileBuffers();
        GiveBackFreedMemory();
        std::optional<Kingdom> game;
        game.emplace(TheMap());
        if (!game->LoadAgainstComputers()) {
            state.SkipWithError("the map does not start");
            break;
        }
        // A map of one cell in the place of the last game's: this game's floods make theirs anew.
        SharedPathMap(1, 1);
        GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        // The autosave of End Turn, whose failure the turn does not wait for.
        std::ignore = SaveGame(game->world, saveFolder, slot);
        const bool ended = game->EndHumanTurn(&kingdoms);
        state.PauseTiming();
        faults.Stop();
        if (!ended) {
            state.SkipWithError("the End Turn never ended");
            break;
        }
        game.reset();
        state.ResumeTiming();
    }
    faults.Report(state);
    state.counters["program_faults"] = static_cast<double>(ProgramWaitsOnTheLargestMap().firstEndTurn.faults);
    state.counters["kingdoms"] = state.iterations() > 0 ? kingdoms / static_cast<double>(state.iterations()) : 0;
    state.SetLabel("the End Turn in a warm process: not the player's wait (BM_FirstEndTurn is)");
}

void BM_FirstEndTurnWarmBaseline(benchmark::State& state)
{
    if (!MapOrSkip(state))
        return;
    const ScratchFolder folder;
    std::vector<uint8_t> body = FirstAutosaveBody();
    if (body.empty() || folder.Path().empty()) {
        state.SkipWithError("the map does not start");
        return;
    }
    SaveBaseline save(std::move(body), folder.Path(), true);
    RunSaveBaseline(state, save, true);
    state.SetLabel("memcpy, liblzo2 and the file over the autosave's body");
}
BENCHMARK(BM_FirstEndTurnWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstEndTurnWarmBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_CAPTURE(ComputerTurn, endless_8, 0, 8, false)
    ->Name("BM_ComputerTurnSample/endless/8")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComputerTurn, endless_8, 0, 8, true)
    ->Name("BM_ComputerTurnSampleBaseline/endless/8")
    ->Unit(benchmark::kMillisecond);

}  // namespace
