// The Game starting and loading games, resuming the last session at start-up, choosing and freeing battle
// drivers, the hot-seat turn notice, the deferred end of a game, and the map feedback it passes on, all
// on the real frame loop with fake views, drivers and hall of fame.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "game/model/castles/CastleServices.h"
#include "game/model/files/MapFile.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameView.h"
#include "game/model/program/GameViewFactory.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/Passability.h"
#include "game/model/world/ScenarioInfo.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/PeakMemory.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The value BuildWorld puts in each cell of its map. The road laid by the feedback tests,
// 0xFF013333, differs from it in a single byte, 01 in place of FF.
constexpr uint32_t GrassCell = 0xFFFF3333u;

// A view of the tests; the adventure screen records what the Game asks of it.
class RecordingView : public GameView, public AdventureScreenHooks {
public:
    // The parameters hide the members of the same names, so the base class is given the parameter
    // `index`; the member is not yet set when the base is built.
    RecordingView(ViewDispatcher* owner, GameViewIndex index, GameViewIndex returnTo, std::vector<std::string>& log)
        : GameView(owner, returnTo, index == GameViewIndex::Adventure), index(index), log(log)
    { }
    const GameViewIndex index;
    // Owned by the RecordingViews that made this view and shared by all its views, so calls to
    // different views stand in one order. The factory must outlive the views.
    std::vector<std::string>& log;
    // When false, a step is still logged but refused, which is how a test plays a map that cannot
    // animate.
    bool animates = true;
    // Heroes whose announced step is waiting for its animation to end. No timer ends it: a test
    // takes the hero from here and calls his Step itself. The pointers are not owned.
    std::vector<Hero*> animated;

    // Only the adventure view offers its hooks; the others answer null, so whatever reaches the
    // log through the hooks came by way of the map.
    AdventureScreenHooks* AdventureHooks() override { return index == GameViewIndex::Adventure ? this : nullptr; }
    void AddMessage(const String& text) override { log.push_back("message " + text.ToUtf8()); }
    MapPoint MapCenterCell() const override { return {0, 0}; }
    void CenterMapOn(MapPoint cell, Point) override
    {
        log.push_back("centre " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    }
    void AddMapText(const String& text, MapPoint cell) override
    {
        log.push_back("text " + text.ToUtf8() + " at " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    }
    void EnableSidePanel(bool enabled) override { log.push_back(enabled ? "panel on" : "panel off"); }
    void EnableControls(Player& player, bool active) override
    {
        log.push_back("controls " + std::to_string(player.Colour()) + (active ? " active" : " waiting"));
    }
    // The answer tells the caller who takes the step: true leaves it to the end of the animation,
    // false leaves nothing waiting, and the walk then has to go on without the map.
    bool AnimateHeroStep(Hero& hero) override
    {
        log.push_back("animate step");
        if (animates)
            animated.push_back(&hero);
        return animates;
    }
    void StartCrossFade() override { log.push_back("cross-fade"); }
    void StartFade(uint32_t sprite, MapPoint) override { log.push_back("fade " + std::to_string(sprite)); }
    // These calls leave no entry in the log. Tests that compare the whole log would otherwise
    // break with each extra refresh of a button or of the terrain.
    void UpdateHeroButton() override { }
    void UpdateCastleButton() override { }
    void InvalidateTerrain() override { }
    void OnWorldReplaced() override { }
};

// Builds a RecordingView for every index, which is what lets GameSessionTest::Map cast without a
// check.
class RecordingViews : public GameViewFactory {
public:
    std::vector<std::string> log;
    std::unique_ptr<GameView> CreateView(GameViewIndex index, ViewDispatcher& owner, GameViewIndex returnTo) override
    {
        // Where each view returns to, indexed by GameViewSlot. The list must grow with
        // GameViewCount: slots without an entry would silently become zero, not fail to compile.
        static constexpr GameViewIndex back[GameViewCount] = {
            GameViewIndex::None, GameViewIndex::MainMenu,  GameViewIndex::Adventure, GameViewIndex::Adventure,
            GameViewIndex{-2},   GameViewIndex::Adventure, GameViewIndex::Adventure};
        // The Hero view alone takes the return view passed in; for the others the argument is
        // ignored and the table decides.
        return std::make_unique<RecordingView>(
            &owner, index, index == GameViewIndex::Hero ? returnTo : back[GameViewSlot(index)], log);
    }
};

// A scripted driver: its Begin ends the battle at once (as an automatic one does) unless told to wait,
// and goes on using itself after Game::EndBattle, as a real driver's call returns through its own frames.
struct DriverLog {
    // One entry for each driver made, naming the kind asked for. Both kinds are the same
    // ScriptedDriver, so this list is the only sign of which one the Game chose.
    std::vector<std::string> made;
    // Raised by the driver's constructor and lowered by its destructor. It lives outside the
    // driver so that a test can still read it once the driver is gone.
    int alive = 0;
    int begun = 0;
    int withdrawn = 0;
    // Set to false before StartBattle to keep the battle open after Begin returns; the test then
    // ends it with Game::EndBattle or EndGame.
    bool endAtOnce = true;
};

class ScriptedDriver : public BattleController {
public:
    ScriptedDriver(Game& game, DriverLog& log) : m_game(game), m_log(log) { ++m_log.alive; }
    ~ScriptedDriver() override { --m_log.alive; }
    void Begin(BattleParticipant&, BattleParticipant&) override
    {
        ++m_log.begun;
        if (m_log.endAtOnce) {
            // Ends the battle from inside the driver's own call. The next line writes to a member,
            // so a Game that deleted the driver within EndBattle would turn it into a use of freed
            // memory.
            m_game.EndBattle();
            m_afterEnd = m_log.alive;  // still here: freed only after this call returns
        }
    }
    void Withdraw() override { ++m_log.withdrawn; }
    int m_afterEnd = 0;

private:
    Game& m_game;
    DriverLog& m_log;
};

// Notes the kind asked for before making the driver. It keeps references to the Game and the log,
// which is why the fixture declares it after both.
class ScriptedDrivers : public BattleDrivers {
public:
    ScriptedDrivers(Game& game, DriverLog& log) : m_game(game), m_log(log) { }
    std::unique_ptr<BattleController> CreateAutomatic(bool showResult) override
    {
        m_log.made.push_back(showResult ? "automatic with result" : "automatic");
        return std::make_unique<ScriptedDriver>(m_game, m_log);
    }
    std::unique_ptr<BattleController> CreateInteractive() override
    {
        m_log.made.push_back("interactive");
        return std::make_unique<ScriptedDriver>(m_game, m_log);
    }

private:
    Game& m_game;
    DriverLog& m_log;
};

// A side of a battle reduced to the one answer these tests need, the id of its owner: a player's
// colour, or -1 for neutral.
class Side : public BattleParticipant {
public:
    explicit Side(int32_t owner) : m_owner(owner) { }
    int32_t OwnerPlayerId() const override { return m_owner; }

private:
    int32_t m_owner;
};

class FakeHallOfFame : public HallOfFame {
public:
    std::vector<std::pair<std::string, HighScoreEntry>> entries;
    void EnterFinishedGame(const String& path, const HighScoreEntry& entry) override
    {
        entries.push_back({path.ToUtf8(), entry});
    }
};

// A file that cannot be opened gives an empty vector, not an error, so a caller that needs
// contents must know the file is there.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Truncates first, so the file ends up exactly as long as `bytes`. The tests that shorten a save
// depend on this: without it the old tail would remain behind the new bytes.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With `folder` set, a slash is added before the conversion, so that a file name can be appended
// directly, as in ProgramFolder + u"ZorVane.hsc".
String GamePathOf(const std::filesystem::path& path, bool folder)
{
    return String(device::GamePath(path.string() + (folder ? "/" : "")).c_str());
}

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest()
    {
        // Each test works in a folder named after it. Names of parameterised tests contain a
        // slash, as in "LeavesTheRunningGamePlayable/Missing", which would make a nested folder,
        // so it becomes an underscore. The suite's name is not part of it, so test names should
        // differ between suites too.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            ch = ch == '/' ? '_' : ch;
        folder = std::filesystem::temp_directory_path() / ("zv-session-" + name);
        // Removes what an interrupted run may have left. A session file from an earlier run would
        // otherwise be resumed by a test that expects none.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Save");
        std::filesystem::create_directories(folder / "Data");
        TheSettings.Load(String(u""), GamePathOf(folder, true));
        ProgramFolder = GamePathOf(folder, true);
        SaveFolder = GamePathOf(folder / "Save", true);
        DataFolder = GamePathOf(folder / "Data", true);
        game.SetViewFactory(&views);
        game.SetBattleDrivers(&drivers);
        game.SetHallOfFame(&hallOfFame);
        game.SetLoadingProgress([this](uint32_t percent, bool quiet) {
            progress.push_back(percent);
            // Once true it stays true, so a single check at the end of a test covers every
            // progress call before it.
            quietProgress = quietProgress || quiet;
        });
        game.InstallServices();
        // Put in after InstallServices, so that nothing that call installs can replace the fake.
        Services().computers = &computers;
    }
    ~GameSessionTest() override
    {
        // The body runs before any member is destroyed, so the views go while the harness, and the
        // dispatcher they were created with, still exist.
        game.DestroyViews();
        game.GetWorld().Clear();
        ProgramFolder.Clear();
        SaveFolder.Clear();
        DataFolder.Clear();
        std::filesystem::remove_all(folder);
    }

    // A running game of two players (colour 1 human, colour 3 as given) on a grass map.
    void BuildWorld(int32_t day, int secondKind = Player::KindComputer, int32_t gameMode = 1)
    {
        // The map is 12 wide and 10 high, so (11, 9) is its last cell, the far corner the feedback
        // tests use as a place out of sight. An ASSERT that fails in this helper leaves only the
        // helper; the calling test goes on.
        World& w = game.GetWorld();
        ASSERT_TRUE(w.Reset(12, 10));
        for (int32_t y = 0; y < w.Height(); ++y)
            for (int32_t x = 0; x < w.Width(); ++x)
                w.SetCell(x, y, GrassCell);
        w.SetSeed(99);
        w.SetDay(day);
        w.SetGameMode(gameMode);
        w.name = u"Greenvale";
        ASSERT_NE(w.CreatePlayer(0, 1, 1, Player::KindHuman), nullptr);
        ASSERT_NE(w.CreatePlayer(0, 3, 2, secondKind), nullptr);
    }
    std::vector<uint8_t> Body()
    {
        // The saved form of the World serves as its fingerprint: two equal bodies mean that
        // nothing a save holds has changed. State that is not saved has to be checked separately,
        // as the tests do with the current player and the view.
        MemoryStream body;
        EXPECT_TRUE(game.GetWorld().SaveBody(body));
        return std::vector<uint8_t>(body.Data(), body.Data() + body.Size());
    }
    // Writes the running World as a saved game and answers the info the load lists give for it.
    ScenarioInfo SaveTo(const std::filesystem::path& path)
    {
        {
            // The inner block lets go of the file before it is read back below. The checks are
            // EXPECTs because googletest allows ASSERT only in functions that return void.
            FileStreamRef file(FileStream::Create(GamePathOf(path, false)));
            EXPECT_NE(file.Get(), nullptr);
            if (file.Get() != nullptr) {
                EXPECT_TRUE(game.GetWorld().Save(*file));
            }
        }
        ScenarioInfo info;
        EXPECT_TRUE(ReadScenarioFile(GamePathOf(path, false), info));
        // LoadGame is given no other path, so the info must carry it. It is set after the read,
        // which fills in the same object.
        info.filePath = GamePathOf(path, false);
        ScenarioInfo::NormalizePlayers(info);
        return info;
    }
    // The cast holds because the factory makes nothing but RecordingView; a view that is not there
    // stays null.
    RecordingView* Map() const { return static_cast<RecordingView*>(game.ViewAt(GameViewIndex::Adventure)); }
    // Closes the next modal dialog a few frames after it opens, noting its text.
    void CloseNextDialog(std::vector<std::string>& texts, std::vector<bool>& curtained)
    {
        // Notices run frames inside their own call, so the dialog has to be closed from a frame
        // callback or the call would not return. The callback keeps references to the caller's two
        // vectors: the test must remove it with OnEveryFrame(nullptr) before frames run without
        // them.
        h.OnEveryFrame([&, this](uint32_t) {
            ViewDispatcher& d = h.Dispatcher();
            if (auto* dialog = dynamic_cast<MessageDialog*>(d.TopModal())) {
                // The callback sees the same dialog on several frames, and comparing with the last
                // entry makes it count and tap just once. Two equal dialogs in a row would
                // therefore pass as one, with the second left open, unless the test clears `texts`
                // between them.
                if (texts.empty() || texts.back() != dialog->Text().ToUtf8() + "|" + dialog->Title().ToUtf8()) {
                    texts.push_back(dialog->Text().ToUtf8() + "|" + dialog->Title().ToUtf8());
                    // True when the dispatcher's main view is something other than the Game's
                    // current view, that is, when the map was covered while the dialog showed.
                    curtained.push_back(d.MainView() != nullptr && d.MainView() != game.CurrentGameView());
                    h.PostTap(160, 120);
                }
            }
        });
    }

    std::filesystem::path folder;
    // Built from the Services as they stand before the constructor's body installs the Game's own.
    // As an earlier member than the Game, it is destroyed after it.
    ScopedServices savedServices{Services()};
    FakeComputers computers;
    RecordingViews views;
    Game game;
    DriverLog driverLog;
    // Must follow `game` and `driverLog`: members are built in the order of declaration, and this
    // one binds references to both.
    ScriptedDrivers drivers{game, driverLog};
    FakeHallOfFame hallOfFame;
    std::vector<uint32_t> progress;
    bool quietProgress = false;
    // Declared last, so it is built on a complete Game and destroyed before it.
    ProgramHarness h{&game};
};

// The steps reported by a load that succeeds. A failed one stops at a prefix that shows how far it
// got: {0} means the header was not reached, {0, 10} that the header was refused, {0, 10, 25, 30}
// that the body was.
const std::vector<uint32_t> FullProgress{0, 10, 25, 30, 50, 60, 75, 85, 100};

// ---- Loading.

TEST_F(GameSessionTest, SavedGameLoadsWithTheProgressBoxAndResumesItsTurn)
{
    BuildWorld(12);
    // The turn is given to colour 3, not to the first player, so a load that simply started with
    // the first player would fail the check on the current player.
    ASSERT_TRUE(game.GetWorld().Begin(3, true));
    const ScenarioInfo info = SaveTo(folder / "Save" / "save01.zvs");
    const std::vector<uint8_t> saved = Body();
    game.GetWorld().Clear();
    // Day 1 differs from the saved 12, so the day checked below can have come only from the file.
    game.GetWorld().SetDay(1);

    ASSERT_TRUE(game.LoadGame(info, false));
    EXPECT_EQ(progress, FullProgress);
    EXPECT_FALSE(quietProgress);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    EXPECT_EQ(h.Dispatcher().MainView(), game.ViewAt(GameViewIndex::Adventure));
    World& w = game.GetWorld();
    EXPECT_EQ(w.Day(), 12);
    EXPECT_EQ(w.PlayerCount(), 2);
    EXPECT_EQ(w.name.ToUtf8(), "Greenvale");
    ASSERT_NE(w.CurrentPlayer(), nullptr);
    EXPECT_EQ(w.CurrentPlayer()->Colour(), 3);  // the saved turn
    EXPECT_EQ(Body(), saved);
    // The model reaches this game's World, and the Game hears of its play.
    EXPECT_EQ(Services().world, &w);
    EXPECT_EQ(Services().game, &game);
    EXPECT_EQ(Services().feedback, &game);
}

// Cuts a file's bytes to its first `size`; erasing the tail (rather than resizing) never writes a byte.
void CutTo(std::vector<uint8_t>& bytes, size_t size)
{
    // A size at or beyond the end changes nothing. A row must ask for less than the save holds, or
    // it would test an undamaged file.
    if (size < bytes.size())
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end());
}

struct FailedLoadRow {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;  // null: no file at all
    // The percentages expected before the load gives up. They pin down the stage that refused the
    // file, not just the fact that it was refused.
    std::vector<uint32_t> progress;
};

class GameFailedLoad : public GameSessionTest, public ::testing::WithParamInterface<FailedLoadRow> { };

TEST_P(GameFailedLoad, LeavesTheRunningGamePlayable)
{
    const FailedLoadRow& row = GetParam();
    // The game to load, damaged as the row says.
    BuildWorld(5);
    const std::filesystem::path path = folder / "Save" / "other.zvs";
    // The info is read while the file is still good, and the damage follows. LoadGame thus
    // receives a plausible header, as from a list read earlier, and has to find the fault in the
    // file itself.
    ScenarioInfo info = SaveTo(path);
    if (row.damage) {
        std::vector<uint8_t> bytes = ReadBytes(path);
        row.damage(bytes);
        WriteBytes(path, bytes);
    } else {
        std::filesystem::remove(path);
    }
    game.GetWorld().Clear();

    // The running game, on the map.
    BuildWorld(30, Player::KindComputer);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    game.SwitchView(GameViewIndex::Adventure);
    h.Step(1);
    GameView* map = game.ViewAt(GameViewIndex::Adventure);
    // Taken after the switch to the map and one frame, so that whatever those two change in the
    // World belongs to the baseline and is not blamed on the load.
    const std::vector<uint8_t> before = Body();
    Player* current = game.GetWorld().CurrentPlayer();

    EXPECT_FALSE(game.LoadGame(info, false));
    EXPECT_EQ(progress, row.progress);
    EXPECT_EQ(Body(), before);
    // Compares pointers, not values: the running World must keep its very Player objects. A load
    // that rebuilt an equal game from a copy would fail here, as it would leave other holders of
    // the pointer behind.
    EXPECT_EQ(game.GetWorld().CurrentPlayer(), current);
    EXPECT_EQ(game.ViewAt(GameViewIndex::Adventure), map);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    // Still playable: the turn passes on.
    h.Step(2);
    EXPECT_NE(game.GetWorld().NextPlayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameFailedLoad,
    ::testing::Values(FailedLoadRow{"Missing", nullptr, {0}},
                      FailedLoadRow{"NotAGame", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, {0, 10}},
                      FailedLoadRow{"WrongVersion", [](std::vector<uint8_t>& b) { b[4] ^= 0x40; }, {0, 10}},
                      FailedLoadRow{"CutInTheHeader", [](std::vector<uint8_t>& b) { CutTo(b, 20); }, {0, 10}},
                      FailedLoadRow{
                          "CutInTheBody", [](std::vector<uint8_t>& b) { CutTo(b, b.size() - 9); }, {0, 10, 25, 30}},
                      FailedLoadRow{"DamagedBody",
                                    [](std::vector<uint8_t>& b) {
                                        // Changes the last 40 bytes but not the length, so the
                                        // body is refused for its contents. XOR with a nonzero
                                        // value alters every byte it touches. The save must be at
                                        // least 40 bytes long: below that the unsigned subtraction
                                        // wraps and the loop does nothing.
                                        for (size_t i = b.size() - 40; i < b.size(); ++i)
                                            b[i] ^= 0x5A;
                                    },
                                    {0, 10, 25, 30}},
                      FailedLoadRow{"NoBody",
                                    [](std::vector<uint8_t>& b) {
                                        // Finds the end of the header by reading it. The copy is
                                        // read from position 4, past the leading bytes that stand
                                        // before the header, and the stream's position afterwards
                                        // is the length to keep. The header is then whole and
                                        // nothing follows it, so the load gets as far as 30
                                        // percent.
                                        ScenarioInfo header;
                                        MemoryStream m(static_cast<uint32_t>(b.size()));
                                        std::copy(b.begin(), b.end(), m.MutableData());
                                        m.SetSize(static_cast<uint32_t>(b.size()));
                                        m.SetPosition(4);
                                        ASSERT_TRUE(ScenarioInfo::Read(header, m));
                                        CutTo(b, m.Position());
                                    },
                                    {0, 10, 25, 30}}),
    [](const ::testing::TestParamInfo<FailedLoadRow>& info) { return std::string(info.param.name); });

struct OversizedSaveRow {
    const char* name;
    // The length the good save is stretched to. Two rows are awkward in 32 bits: 4 << 30 is 2^32,
    // which narrows to 0, and 7 << 29 is 3,758,096,384, which would be negative as a signed value.
    // A size check made after narrowing would let such files through.
    uint64_t size;
    std::vector<uint32_t> progress;  // {0}: refused before the header was read
};

class GameOversizedSave : public GameSessionTest, public ::testing::WithParamInterface<OversizedSaveRow> { };

// A saved game with a good header, made larger than the format can hold by a sparse tail: the load refuses
// it before reading a byte, taking no more memory than a legal save does.
TEST_P(GameOversizedSave, IsRefusedBeforeItIsRead)
{
    const OversizedSaveRow& row = GetParam();
    BuildWorld(5);
    const std::filesystem::path path = folder / "Save" / "save01.zvs";
    const ScenarioInfo info = SaveTo(path);
    game.GetWorld().Clear();
    BuildWorld(30);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    const std::vector<uint8_t> before = Body();
    // Comes after SaveTo, so the info is that of the good save. The added bytes read as zeros and
    // normally take no disk space.
    std::filesystem::resize_file(path, row.size);

    // The peak never falls, so it is noted just before the load and only growth beyond it counts.
    // The allowance of twice the largest legal file leaves room for a normal load but not for a
    // buffer of gigabytes.
    const uint64_t peak = PeakResidentBytes();
    EXPECT_FALSE(game.LoadGame(info, false));
    EXPECT_LT(PeakResidentBytes(), peak + 2 * uint64_t{ScenarioFileLargestSize});
    EXPECT_EQ(progress, row.progress);
    EXPECT_EQ(Body(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameOversizedSave,
    ::testing::Values(OversizedSaveRow{"FourGigabytes", uint64_t{4} << 30, {0}},
                      OversizedSaveRow{"ThreeAndAHalfGigabytes", uint64_t{7} << 29, {0}},
                      OversizedSaveRow{"OneByteTooMany", uint64_t{ScenarioFileLargestSize} + 1, {0}},
                      // The largest the format holds is read: its header, then the body refused.
                      OversizedSaveRow{"TheLargestSize", ScenarioFileLargestSize, {0, 10, 25, 30}}),
    [](const ::testing::TestParamInfo<OversizedSaveRow>& info) { return std::string(info.param.name); });

TEST_F(GameSessionTest, NewGameRunsTheFirstDaysTimedEventsAndALoadedOneDoesNot)
{
    BuildWorld(4, Player::KindComputer);
    TimedEvent event;
    event.message = u"Tithe";
    // Bit 1 selects the player of colour 1, the human of BuildWorld.
    event.playerMask = 1u << 1;
    // The same day as the World's, so the event is due on the day the game opens.
    event.firstDay = 4;
    event.periodIndex = 0;
    event.amounts[0] = 500;
    game.GetWorld().timedEvents.push_back(event);
    // The event is in the World before the save, so both loads below receive it from the same file
    // and differ only in the second argument of LoadGame.
    ScenarioInfo info = SaveTo(folder / "Save" / "day4.zvs");
    game.GetWorld().Clear();
    ASSERT_TRUE(game.LoadGame(info, false));
    const int32_t goldLoaded = game.GetWorld().FindPlayer(1)->Resources()[0];
    game.GetWorld().Clear();
    ASSERT_TRUE(game.LoadGame(info, true));
    // The resumed game must not pay the event again, since its day had already begun when it was
    // saved. Started as new, the same file gives the player exactly 500 more of resource 0.
    EXPECT_EQ(game.GetWorld().FindPlayer(1)->Resources()[0], goldLoaded + 500);
}

TEST_F(GameSessionTest, MapLeavingTheDifficultyOpenIsPlayedAndSavedAtNormal)
{
    // A map that lets the player choose the difficulty, started without the settings dialog.
    BuildWorld(1);
    const ScenarioInfo saved = SaveTo(folder / "Save" / "template.zvs");
    ScenarioInfo header = saved;
    // The header is altered and joined to the body of the same World, so the file is consistent
    // apart from the difficulty left open.
    header.kind = 0;
    header.difficulty = ScenarioInfo::DifficultyOpen;
    MemoryStream body;
    ASSERT_TRUE(game.GetWorld().SaveBody(body));
    MemoryStream map;
    ASSERT_TRUE(WriteScenarioFile(map, header, body));
    const std::filesystem::path mapPath = folder / "open.zvm";
    WriteBytes(mapPath, std::vector<uint8_t>(map.Data(), map.Data() + map.Size()));
    game.GetWorld().Clear();

    ScenarioInfo chosen;
    ASSERT_TRUE(ReadScenarioFile(GamePathOf(mapPath, false), chosen));
    ASSERT_EQ(chosen.difficulty, ScenarioInfo::DifficultyOpen);
    // The read gives the header as stored; the test adds by hand what LoadGame needs to know about
    // where it came from.
    chosen.isMap = 1;
    chosen.filePath = GamePathOf(mapPath, false);
    ASSERT_TRUE(game.LoadGame(chosen, true));
    // The open difficulty is settled by the load itself. If it stayed open in the World, the save
    // below would carry it on.
    EXPECT_EQ(game.GetWorld().Difficulty(), ScenarioInfo::DifficultyNormal);

    // Its save names the difficulty played, so it loads again.
    const ScenarioInfo again = SaveTo(folder / "Save" / "open.zvs");
    EXPECT_EQ(again.difficulty, ScenarioInfo::DifficultyNormal);
    game.GetWorld().Clear();
    ASSERT_TRUE(game.LoadGame(again, false));
    EXPECT_EQ(game.GetWorld().Difficulty(), ScenarioInfo::DifficultyNormal);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 2);
}

TEST_F(GameSessionTest, GameWithoutPlayersIsNotLeftOnTheMap)
{
    World& w = game.GetWorld();
    ASSERT_TRUE(w.Reset(8, 8));
    for (int32_t y = 0; y < w.Height(); ++y)
        for (int32_t x = 0; x < w.Width(); ++x)
            w.SetCell(x, y, GrassCell);
    // The file is a proper save of a World in which no player was ever created, so it is not
    // damage that makes the load fail.
    const std::filesystem::path path = folder / "Save" / "empty.zvs";
    {
        FileStreamRef file(FileStream::Create(GamePathOf(path, false)));
        ASSERT_NE(file.Get(), nullptr);
        ASSERT_TRUE(w.Save(*file));
    }
    ScenarioInfo info;
    // Only the path is filled in. The load has to learn from the file, not from this info, that
    // there are no players.
    info.filePath = GamePathOf(path, false);
    w.Clear();
    // The main menu is in front before the load, so the check below shows that a refused game does
    // not leave the map there in its place.
    game.SwitchView(GameViewIndex::MainMenu);
    EXPECT_FALSE(game.LoadGame(info, false));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 0);
}

// ---- Resuming the last session at start-up.

class GameResume : public GameSessionTest {
protected:
    void WriteObjects()
    {
        // A database with a single string is enough for Init to succeed. Each test here that calls
        // Init writes it first.
        GameObjectDatabase database;
        database.strings = {String(u"Credits")};
        MemoryStream file;
        ASSERT_TRUE(WriteGameObjects(database, file));
        WriteBytes(folder / "Data" / "objects.dat", std::vector<uint8_t>(file.Data(), file.Data() + file.Size()));
    }
    // The name Init looks for by itself. The tests pass it no path, so the two must agree.
    std::filesystem::path ResumeFile() const { return folder / "Save" / "lastses.zvs"; }
};

TEST_F(GameResume, GoodSessionResumesOnTheMapAndIsDeleted)
{
    WriteObjects();
    BuildWorld(17);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    // The returned info is not needed: Init has to find the file and read its header on its own.
    SaveTo(ResumeFile());
    const std::vector<uint8_t> saved = Body();
    game.GetWorld().Clear();
    ASSERT_TRUE(game.Init(String()));
    // The file goes even after a good resume, so one session is resumed once and not again at the
    // next start.
    EXPECT_FALSE(std::filesystem::exists(ResumeFile()));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    EXPECT_EQ(game.GetWorld().Day(), 17);
    EXPECT_EQ(Body(), saved);
    EXPECT_EQ(progress, FullProgress);
    // Two more frames give anything put off by Init its chance to change the view.
    h.Step(2);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
}

struct DamagedResumeRow {
    const char* name;
    // Works on the bytes of a good session file. Rows that use resize rely on the file being
    // longer than the new size, as a shorter one would be padded with zeros. BodyCut keeps half
    // plus 40 bytes, which shortens only files of more than 80: 200 bytes become 140.
    std::function<void(std::vector<uint8_t>&)> damage;
};

class GameDamagedResume : public GameResume, public ::testing::WithParamInterface<DamagedResumeRow> { };

TEST_P(GameDamagedResume, ShowsTheMainMenuAndDeletesTheFile)
{
    WriteObjects();
    BuildWorld(17);
    SaveTo(ResumeFile());
    game.GetWorld().Clear();
    std::vector<uint8_t> bytes = ReadBytes(ResumeFile());
    // The damage is done before Init runs, so a session is refused with no game in the World to
    // fall back on: the expected outcome is the menu with an empty World.
    GetParam().damage(bytes);
    WriteBytes(ResumeFile(), bytes);

    ASSERT_TRUE(game.Init(String()));
    EXPECT_FALSE(std::filesystem::exists(ResumeFile()));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 0);  // nothing half-loaded
    h.Step(2);
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameDamagedResume,
    ::testing::Values(DamagedResumeRow{"Empty", [](std::vector<uint8_t>& b) { b.clear(); }},
                      DamagedResumeRow{"MagicOnly", [](std::vector<uint8_t>& b) { b.resize(4); }},
                      DamagedResumeRow{"WrongMagic", [](std::vector<uint8_t>& b) { b[1] = 'X'; }},
                      DamagedResumeRow{"HeaderCut", [](std::vector<uint8_t>& b) { b.resize(30); }},
                      DamagedResumeRow{"BodyCut", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2 + 40); }},
                      DamagedResumeRow{"BodyFlipped",
                                       [](std::vector<uint8_t>& b) {
                                           // Inverting all bits is sure to change each of the last
                                           // 24 bytes while the length stays right.
                                           for (size_t i = b.size() - 24; i < b.size(); ++i)
                                               b[i] = static_cast<uint8_t>(~b[i]);
                                       }},
                      DamagedResumeRow{"Garbage",
                                       [](std::vector<uint8_t>& b) {
                                           // Fills the file with a fixed pattern, kept to 8 bits:
                                           // 0, 37, 74 and so on, with index 7 giving 259 - 256 =
                                           // 3. Being the same on every run, a failure can be
                                           // repeated.
                                           for (size_t i = 0; i < b.size(); ++i)
                                               b[i] = static_cast<uint8_t>(i * 37);
                                       }}),
    [](const ::testing::TestParamInfo<DamagedResumeRow>& info) { return std::string(info.param.name); });

TEST_F(GameResume, FourGigabyteSessionIsRefusedUnreadAndDeleted)
{
    WriteObjects();
    BuildWorld(17);
    SaveTo(ResumeFile());
    game.GetWorld().Clear();
    // Stretches a good session, so its header alone would pass; the refusal has to come from the
    // size.
    std::filesystem::resize_file(ResumeFile(), uint64_t{4} << 30);

    const uint64_t peak = PeakResidentBytes();
    ASSERT_TRUE(game.Init(String()));
    EXPECT_LT(PeakResidentBytes(), peak + 2 * uint64_t{ScenarioFileLargestSize});
    EXPECT_FALSE(std::filesystem::exists(ResumeFile()));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 0);
}

// A pipe in place of the session file opens no game and does not hold the start waiting for a writer:
// the main menu shows, and the pipe, which was never opened, is left where it is.
TEST_F(GameResume, APipeInPlaceOfTheSessionShowsTheMainMenu)
{
    WriteObjects();
    std::filesystem::create_directories(ResumeFile().parent_path());
    // Nothing ever opens the writing end. On POSIX systems a plain open for reading waits for a
    // writer, so a start that opened the pipe would hang here and not merely fail a check.
    ASSERT_EQ(::mkfifo(ResumeFile().c_str(), 0644), 0);
    ASSERT_TRUE(game.Init(String()));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(ResumeFile()));
}

TEST_F(GameResume, NoSessionShowsTheMainMenu)
{
    WriteObjects();
    ASSERT_TRUE(game.Init(String()));
    EXPECT_EQ(game.CurrentView(), GameViewIndex::MainMenu);
    // Without a session no load is even begun, so not even the 0 percent step is reported.
    EXPECT_TRUE(progress.empty());
}

// ---- Battles.

struct BattleRow {
    const char* name;
    int secondKind;  // the kind of the player of colour 3
    int32_t attacker;  // colours; -1 neutral
    int32_t defender;
    bool quickCombat;
    // The drivers expected, empty when no battle may start. In these rows a human's battle is
    // interactive, or automatic with its result shown under quick combat; a computer against
    // guards is automatic without a result, and the setting makes no difference.
    std::vector<std::string> made;
};

class GameBattle : public GameSessionTest, public ::testing::WithParamInterface<BattleRow> { };

TEST_P(GameBattle, PicksTheDriverAndFreesItAfterItsCall)
{
    const BattleRow& row = GetParam();
    BuildWorld(3, row.secondKind);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    TheSettings.SetClamped(SettingQuickCombat, row.quickCombat ? 1 : 0);
    // Confirms that the setting took the value, so a wrong driver below cannot be blamed on it.
    ASSERT_EQ(TheSettings.Get(SettingQuickCombat), row.quickCombat ? 1 : 0);
    Side attacker(row.attacker);
    Side defender(row.defender);
    // The scripted driver ends the battle inside Begin, so the whole life of the battle lies
    // within this call and no frame is needed before the checks.
    game.StartBattle(BattleSides{&attacker, &defender});
    EXPECT_EQ(driverLog.made, row.made);
    EXPECT_EQ(driverLog.begun, static_cast<int>(row.made.size()));
    EXPECT_EQ(driverLog.alive, 0);  // the ended battle's driver is gone once its call returned
    EXPECT_EQ(game.BattleDriver(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameBattle,
    ::testing::Values(
        BattleRow{"HumanAgainstGuards", Player::KindComputer, 1, -1, false, {"interactive"}},
        BattleRow{"HumanAgainstGuardsQuickCombat", Player::KindComputer, 1, -1, true, {"automatic with result"}},
        BattleRow{"ComputerAgainstHuman", Player::KindComputer, 3, 1, false, {"interactive"}},
        BattleRow{"ComputerAgainstGuards", Player::KindComputer, 3, -1, false, {"automatic"}},
        BattleRow{"ComputerAgainstGuardsQuickCombat", Player::KindComputer, 3, -1, true, {"automatic"}},
        // A side whose player is not in the game: no battle at all.
        BattleRow{"AttackerGone", Player::KindComputer, 4, 1, false, {}},
        BattleRow{"NeutralAttacker", Player::KindComputer, -1, 1, false, {}}),
    [](const ::testing::TestParamInfo<BattleRow>& info) { return std::string(info.param.name); });

TEST_F(GameSessionTest, TwoComputerPlayersFightWithoutNoticeOrResult)
{
    BuildWorld(3, Player::KindComputer);
    // The third player is needed because BuildWorld makes only one computer, and this battle must
    // have no human on either side.
    ASSERT_NE(game.GetWorld().CreatePlayer(0, 5, 2, Player::KindComputer), nullptr);
    ASSERT_TRUE(game.GetWorld().Begin(3, true));
    Side attacker(3);
    Side defender(5);
    game.StartBattle(BattleSides{&attacker, &defender});
    EXPECT_EQ(driverLog.made, (std::vector<std::string>{"automatic"}));
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

TEST_F(GameSessionTest, InteractiveBattleDriverLivesUntilItsEndThenGoes)
{
    BuildWorld(3);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    // Begin now returns with the battle open, as when a player still has to make his moves.
    driverLog.endAtOnce = false;
    Side attacker(1);
    Side defender(-1);
    game.StartBattle(BattleSides{&attacker, &defender});
    ASSERT_NE(game.BattleDriver(), nullptr);
    h.Step(3);
    EXPECT_EQ(driverLog.alive, 1);
    // A second battle cannot start over the running one.
    game.StartBattle(BattleSides{&attacker, &defender});
    // The second start must not even ask for a driver. Making one would replace the running
    // battle's driver while its view may still be using it.
    EXPECT_EQ(driverLog.made.size(), 1u);
    // The battle view's update ends it: the driver goes at the next frame, not inside that call.
    h.After(0, [&] {
        game.EndBattle();
        EXPECT_EQ(driverLog.alive, 1);
    });
    // The first step runs the callback posted above, where the driver must survive EndBattle. By
    // the end of the second it must have been freed.
    h.Step(1);
    h.Step(1);
    EXPECT_EQ(driverLog.alive, 0);
    EXPECT_EQ(game.BattleDriver(), nullptr);
}

TEST_F(GameSessionTest, EndingTheGameTakesALeftoverDriver)
{
    BuildWorld(3);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    driverLog.endAtOnce = false;
    Side attacker(1);
    Side defender(-1);
    game.StartBattle(BattleSides{&attacker, &defender});
    // Unlike EndBattle, this frees the driver before it returns: no frame runs between the call
    // and the checks.
    game.EndGame(false);
    EXPECT_EQ(driverLog.alive, 0);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 0);
}

// ---- Turn notices, victory and defeat.

TEST_F(GameSessionTest, ComputerAttackingAnotherHumanCallsTheDefenderToTheDeviceFirst)
{
    // Hot seat: humans 1 and 3, and a computer of colour 5 attacking human 3 while 1 is at the device.
    BuildWorld(3, Player::KindHuman, 2);
    ASSERT_NE(game.GetWorld().CreatePlayer(0, 5, 2, Player::KindComputer), nullptr);
    std::vector<std::string> texts;
    std::vector<bool> curtained;
    // Installed before Begin so that any notice shown from there on is closed. The lists are then
    // cleared, leaving only what StartBattle shows to be compared.
    CloseNextDialog(texts, curtained);
    game.SwitchView(GameViewIndex::Adventure);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    ASSERT_EQ(game.GetWorld().ActiveHuman()->Colour(), 1);
    texts.clear();
    curtained.clear();
    Side attacker(5);
    Side defender(3);
    game.StartBattle(BattleSides{&attacker, &defender});
    // Entries are text, a bar and title; nothing after the bar means that the dialog has no title.
    EXPECT_EQ(texts, (std::vector<std::string>{"Cyan player is under attack!|"}));
    EXPECT_EQ(curtained, (std::vector<bool>{true}));
    // The device has passed from human 1 to the defender, so the interactive battle is played by
    // the side that has a human.
    EXPECT_EQ(game.GetWorld().ActiveHuman()->Colour(), 3);
    EXPECT_EQ(driverLog.made, (std::vector<std::string>{"interactive"}));
    // The map is back in front afterwards.
    EXPECT_EQ(h.Dispatcher().MainView(), game.ViewAt(GameViewIndex::Adventure));
    EXPECT_TRUE(game.ViewAt(GameViewIndex::Adventure)->IsVisible());
    h.OnEveryFrame(nullptr);
}

TEST_F(GameSessionTest, TurnNoticeHidesTheMapBehindTheCurtain)
{
    BuildWorld(3, Player::KindHuman, 2);
    game.SwitchView(GameViewIndex::Adventure);
    std::vector<std::string> texts;
    std::vector<bool> curtained;
    CloseNextDialog(texts, curtained);
    // The player named in the notice is the one passed in, not the current one: no turn has been
    // started in this test.
    game.ShowTurnNotice(*game.GetWorld().FindPlayer(3), false);
    EXPECT_EQ(texts, (std::vector<std::string>{"Cyan player's turn.|"}));
    EXPECT_EQ(curtained, (std::vector<bool>{true}));
    EXPECT_EQ(h.Dispatcher().MainView(), game.ViewAt(GameViewIndex::Adventure));
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
    h.OnEveryFrame(nullptr);
}

struct EndingRow {
    const char* name;
    // Calls the Game as the model would. It returns only after the dialog has been closed by the
    // frame callback.
    std::function<void(Game&)> announce;
    // The dialog's text and title with a bar between them, in the form CloseNextDialog records.
    std::string text;
    bool ends;
    bool highScore;
};

class GameEnding : public GameSessionTest, public ::testing::WithParamInterface<EndingRow> { };

TEST_P(GameEnding, AnnouncesAndEndsOnTheNextTick)
{
    const EndingRow& row = GetParam();
    BuildWorld(8);
    ASSERT_TRUE(game.GetWorld().Begin(1, true));
    game.SwitchView(GameViewIndex::Adventure);
    std::vector<std::string> texts;
    std::vector<bool> curtained;
    CloseNextDialog(texts, curtained);
    row.announce(game);
    EXPECT_EQ(texts, (std::vector<std::string>{row.text}));
    // Nothing is torn down inside the announcement.
    EXPECT_EQ(game.CurrentView(), GameViewIndex::Adventure);
    EXPECT_EQ(game.GetWorld().PlayerCount(), 2);
    // The end is only marked here. The caller may be deep inside the World's own code, so tearing
    // the World down before it returns would pull the ground from under it.
    EXPECT_EQ(game.EndGamePending(), row.ends);
    EXPECT_EQ(hallOfFame.entries.size(), row.highScore ? 1u : 0u);
    if (row.highScore) {
        const HighScoreEntry& entry = hallOfFame.entries[0].second;
        EXPECT_EQ(hallOfFame.entries[0].first, (ProgramFolder + u"ZorVane.hsc").ToUtf8());
        EXPECT_EQ(entry.landName.ToUtf8(), "Greenvale");
        EXPECT_EQ(entry.days, 8);
        // Can be compared only before the step below, while the World still holds the finished
        // game.
        EXPECT_EQ(entry.score, game.GetWorld().Score());
        EXPECT_GT(entry.date, 0u);
    }
    h.OnEveryFrame(nullptr);
    // The frame that carries out a pending end. Rows that do not end must come through it with
    // both players and the map in place.
    h.Step(1);
    EXPECT_EQ(game.CurrentView(), row.ends ? GameViewIndex::MainMenu : GameViewIndex::Adventure);
    EXPECT_EQ(game.GetWorld().PlayerCount(), row.ends ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameEnding,
    ::testing::Values(
        EndingRow{"Victory", [](Game& g) { g.OnVictory(); },
                  "Congratulations! All your enemies have been defeated! Victory is yours!|Victory", true, true},
        EndingRow{"FinalDefeat", [](Game& g) { g.OnDefeat(true); },
                  "All your forces have been defeated, and you are banished from this land!|Defeat", true, false},
        // Another human is left in a hot-seat game: play goes on.
        EndingRow{"DefeatWithAHumanLeft", [](Game& g) { g.OnDefeat(false); },
                  "All your forces have been defeated, and you are banished from this land!|Defeat", false, false},
        EndingRow{"Vanquished", [](Game& g) { g.ShowVanquished(2); }, "Blue Player has been Vanquished!|", false,
                  false}),
    [](const ::testing::TestParamInfo<EndingRow>& info) { return std::string(info.param.name); });

// ---- Map feedback.

class GameFeedbackTest : public GameSessionTest {
protected:
    GameFeedbackTest()
    {
        BuildWorld(2);
        for (int heroClass = 0; heroClass < HeroClassCount; ++heroClass) {
            HeroTemplate hero;
            // Template number and class are the same, so Place can use a class directly as the
            // index into the list.
            hero.templateIndex = static_cast<uint16_t>(heroClass);
            hero.heroClass = static_cast<uint32_t>(heroClass);
            game.Database().heroTemplates.push_back(hero);
        }
        World& w = game.GetWorld();
        // A road across row 5 from column 6 on.
        for (int32_t x = 6; x < w.Width(); ++x)
            w.SetCell(x, 5, 0xFF01'3333u);
        human = w.FindPlayer(1);
        computer = w.FindPlayer(3);
        humanHero = &Place(*human, {2, 5});
        computerHero = &Place(*computer, {2, 1});
        // Runs once the road and both heroes are in place, since it works from the World as it
        // stands.
        ComputePassability(w);
        game.SwitchView(GameViewIndex::Adventure);
        EXPECT_TRUE(w.Begin(1, true));
        // Drops what the switch to the map and the start of the turn have logged, so each test
        // compares only its own entries.
        views.log.clear();
    }
    ~GameFeedbackTest() override { game.Database().heroTemplates.clear(); }
    Hero& Place(Player& player, MapPoint at, int heroClass = 0)
    {
        std::unique_ptr<Hero> hero = std::make_unique<Hero>(game.Database().heroTemplates[size_t(heroClass)]);
        // Taken before AddHero, which receives the owning pointer itself and may leave it empty.
        // The hero does not move in memory, so the reference stays good while the World keeps him.
        Hero& placed = *hero;
        EXPECT_TRUE(game.GetWorld().AddHero(hero, player, at, 0, false));
        // Enough for the longest walk of these tests, so a hero never stops short for want of
        // points.
        placed.SetTravelPoints(5000);
        return placed;
    }
    void Reveal(MapPoint at, int radius, Player* player = nullptr)
    {
        Player& who = player != nullptr ? *player : *human;
        // The last argument gives the direction: false lifts the fog, true lays it back, as the
        // test of unseen steps does. The list of visible objects is refreshed afterwards, and the
        // recorded changes are dropped so that they do not show up later in a test.
        who.Fog().ApplySpans(at.x, at.y, radius, false);
        who.UpdateVisibleObjects();
        who.ClearVisibilityChanges();
    }
    // Plans and starts the walk; the first step has been announced when this returns.
    void StartWalk(Hero& hero, MapPoint to)
    {
        // The first call plans the path, and repeating it with the same target sets the hero
        // walking. The check between them matters because without a path the second call has
        // nothing to start.
        hero.SetTargetAndMove(to);
        ASSERT_FALSE(hero.GetPath().IsEmpty());
        hero.SetTargetAndMove(to);
    }
    int Count(const std::string& entry) const
    {
        int n = 0;
        // Counts entries that match in full, so "fade 705" does not count a fade of any other
        // picture.
        for (const std::string& e : views.log)
            n += e == entry ? 1 : 0;
        return n;
    }
    RecordingView& MapView() { return *Map(); }

    Player* human = nullptr;
    Player* computer = nullptr;
    Hero* humanHero = nullptr;
    Hero* computerHero = nullptr;
};

TEST_F(GameFeedbackTest, VisibleWalkAnimatesEachStepWithThePanelOffUntilItEnds)
{
    Reveal({6, 5}, 12);
    StartWalk(*humanHero, {8, 5});
    // Each step waits for its animation; its end takes the step and announces the next.
    int steps = 0;
    while (!MapView().animated.empty() && steps < 20) {
        Hero* hero = MapView().animated.back();
        // Cleared before Step, because Step announces the next step and puts the hero in this list
        // again. Clearing afterwards would lose that entry and end the loop after one step.
        MapView().animated.clear();
        hero->Step();
        ++steps;
    }
    // From column 2 to column 8 along row 5 is six steps. The limit of 20 in the loop only keeps a
    // walk that never ends from hanging the test.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(humanHero->Position(), (MapPoint{8, 5}));
    EXPECT_EQ(Count("animate step"), 6);
    ASSERT_FALSE(views.log.empty());
    EXPECT_EQ(views.log.front(), "panel off");
    EXPECT_EQ(views.log.back(), "panel on");
    // The last steps were on the road: its walking sound is the one chosen.
    EXPECT_EQ(game.StepSoundId(), 20);
}

TEST_F(GameFeedbackTest, WalkingSoundFollowsTheGround)
{
    Reveal({4, 5}, 12);
    StartWalk(*humanHero, {4, 5});
    EXPECT_EQ(game.StepSoundId(), 15);  // grass
    MapView().animates = false;  // the map cannot animate: the rest is taken at once
    // Ends the one animation that was accepted. The next step is announced inside this call and
    // refused by the map, so the rest of the walk is done by the time it returns.
    MapView().animated.back()->Step();
    EXPECT_EQ(humanHero->Position(), (MapPoint{4, 5}));
    EXPECT_EQ(views.log.back(), "panel on");
}

TEST_F(GameFeedbackTest, StepsTheActiveHumanCannotSeeAreTakenAtOnce)
{
    // The computer's hero walks where the human has never looked: the whole walk happens at once,
    // silently and without touching the panel.
    Reveal({6, 1}, 14, computer);
    // The computer's own fog is open and the human's closed, so the outcome can depend only on
    // what the human sees.
    human->Fog().ApplySpans(6, 1, 6, true);
    ASSERT_TRUE(human->Fog().IsCellHidden(2, 1));
    StartWalk(*computerHero, {9, 1});
    EXPECT_EQ(computerHero->Position(), (MapPoint{9, 1}));
    EXPECT_FALSE(computerHero->IsMoving());
    EXPECT_EQ(Count("animate step"), 0);
    EXPECT_EQ(Count("panel off"), 0);
    // No walking sound has been chosen; the same value is expected for a computer's hero even when
    // his steps are seen.
    EXPECT_EQ(game.StepSoundId(), -1);
}

TEST_F(GameFeedbackTest, VisibleComputerStepsAreAnimatedWithoutSound)
{
    Reveal({5, 1}, 12);
    Reveal({5, 1}, 12, computer);
    StartWalk(*computerHero, {4, 1});
    // One step of two: the test never ends the animation, so the walk waits after its first
    // announcement.
    EXPECT_EQ(Count("animate step"), 1);
    EXPECT_EQ(Count("panel off"), 0);
    EXPECT_EQ(game.StepSoundId(), -1);
}

TEST_F(GameFeedbackTest, TextsMessagesCentringAndAnimationsReachTheMapInOrder)
{
    // Opens only the surroundings of the human's hero, leaving the far corner at (11, 9) hidden
    // for the calls below that must do nothing.
    Reveal({2, 5}, 2);
    game.ShowFloatingText(u"+50", 3, 4);
    game.ShowMapMessage(u"Day 2");
    game.CenterOnHero(*humanHero);  // seen, and the current player's: centred
    game.CenterOnHero(*computerHero);  // not the current player's
    game.PlayMapAnimation(77, {2, 5});
    game.PlayMapAnimation(78, {11, 9});  // hidden: nothing
    game.ShowTeleport(*computerHero, {11, 9}, {10, 9});  // a computer's, out of sight: nothing
    game.ShowTeleport(*humanHero, {2, 5}, {3, 5});
    // Seven calls were made and one centring, one animation and one teleport were dropped, so
    // five... entries remain, in the order of the calls.
    EXPECT_EQ(views.log,
              (std::vector<std::string>{"text +50 at 3,4", "message Day 2", "centre 2,5", "fade 77", "cross-fade"}));
}

TEST_F(GameFeedbackTest, ARemovedHeroFadesOutOnlyWhereTheMapShowsHim)
{
    // A hero of class 5 facing 6 stands in picture 291 + 9 (6 + 8 x 5) = 705.
    struct Row {
        const char* name;
        MapPoint at;
        bool seen;
        GameViewIndex view;
        int fades;
    };
    const Row rows[] = {
        {"seen on the map", {4, 5}, true, GameViewIndex::Adventure, 1},
        {"out of sight", {11, 9}, false, GameViewIndex::Adventure, 0},
        {"seen, with the castle screen shown", {4, 5}, true, GameViewIndex::Castle, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new hero for each row, removed again at its end. The third row can therefore use the
        // cell of the first.
        Hero& hero = Place(*computer, row.at, 5);
        hero.SetFacing(6);
        if (row.seen)
            Reveal(row.at, 1);
        // Guards the row itself: a cell in the wrong state of fog would let the fade check pass or
        // fail for another reason.
        ASSERT_EQ(human->Fog().IsCellHidden(row.at.x, row.at.y), !row.seen);
        game.SwitchView(row.view);
        views.log.clear();
        game.GetWorld().RemoveHero(&hero, false);
        // Checked together with the count of all fades below, so a fade with a wrong picture, or a
        // second one, fails as well.
        EXPECT_EQ(Count("fade 705"), row.fades);
        int anyFade = 0;
        for (const std::string& entry : views.log)
            anyFade += entry.rfind("fade ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(anyFade, row.fades);
        // The next hero is placed with the map in front again, whatever view this row used.
        game.SwitchView(GameViewIndex::Adventure);
    }
}

TEST_F(GameFeedbackTest, TurnChangesTellTheMapWhoseTurnItIs)
{
    // From human 1 to computer 3 and back to 1. The day was 2 and moves on only when the round is
    // complete, so the first banner says day 2 and the second day 3.
    game.GetWorld().NextPlayer();
    game.GetWorld().NextPlayer();
    // Each turn start: the map's controls, the date banner, the map centred on the player's hero where
    // the human can see it.
    EXPECT_EQ(
        views.log,
        (std::vector<std::string>{
            "controls 3 waiting", "message #F4B4Month: #F9F91  #F4B4Week: #F9F91  #F4B4Day: #F9F92", "centre 2,1",
            "controls 1 active", "message #F4B4Month: #F9F91  #F4B4Week: #F9F91  #F4B4Day: #F9F93", "centre 2,5"}));
}

}  // namespace
