// The adventure menu on the Duel, as the program runs it: the menu button drops the menu, whose rows open
// the kingdom overview, the puzzle map and the game settings (whose grid box redraws the map's ground),
// and the system menu's load: the question, a slot, the saved game's settings, then the saved game plays
// (its day, its hero's cell); a damaged slot leaves the running game as it was, playable, with a
// message, and the bar's hero and castle pages as they were drawn before the load; Cancel or No at any step changes
// nothing; a tap on the top two lines of a row opens the row above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/dialogs/info/KingdomOverviewDialog.h"
#include "game/dialogs/info/PuzzleMapDialog.h"
#include "game/dialogs/menus/GameMenuCommands.h"
#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/dialogs/menus/GameSettingsDialog.h"
#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/media/LzBlock.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "game/widgets/CheckBox.h"
#include "tests/screens/SampleGameKit.h"
#include "vuvoz/io/MemoryStream.h"

namespace {

class AdventureMenu : public SampleGame {
protected:
    ~AdventureMenu() override { SetAdventureMenuCommands(nullptr); }
    void SetUp() override
    {
        SampleGame::SetUp();
        InstallDialogs();
        SetAdventureMenuCommands(&commands);
        ASSERT_NE(StartOnTheHumansMap(u"duel.zvm"), nullptr);
        hero = TheGame.GetWorld().ActiveHuman()->CurrentHero();
        ASSERT_NE(hero, nullptr);
        home = hero->Position();
    }
    // The menu button at the info bar's right end drops the menu; a tap on a row runs it (and the
    // dialogs it opens, answered as scripted).
    void ChooseMenuRow(int32_t row)
    {
        h.Tap(311, 7);
        ASSERT_NE(dynamic_cast<MainMenuPopup*>(h.Dispatcher().Popup()), nullptr);
        h.Tap(320 - MainMenuPopup::RowSize.w / 2, 15 + 1 + MainMenuPopup::RowSize.h * row + 9);
        // Past the double-click time before the next tap on the button.
        h.Step(20);
    }
    // The system menu's load with its question answered Yes.
    void ThenLoad()
    {
        ThenTap<GameMenuDialog>(GameMenuLoad);
        ThenTap<QuestionDialog>(DialogYes);
    }
    // A free cell next to home the hero walks to, so the running game differs from the one saved.
    void WalkAway()
    {
        const MapPoint next{home.x + 1, home.y + 1};
        WalkAllTheWay(*hero, next);
        ASSERT_EQ(hero->Position(), next);
    }

    GameMenuCommands commands{h.Dispatcher(), TheGame};
    Hero* hero = nullptr;
    MapPoint home;
};

TEST_F(AdventureMenu, ASlotLoadedFromTheSystemMenuPlaysTheSavedGame)
{
    World& world = TheGame.GetWorld();
    world.SetDay(3);
    ASSERT_TRUE(SaveIntoSlot(0));
    world.SetDay(1);
    WalkAway();

    std::string question;
    ThenOn<GameMenuDialog>([&](GameMenuDialog&) {
        h.DumpPng("AdventureMenu-system-menu");
        PostTapOnChild(GameMenuLoad);
    });
    ThenOn<QuestionDialog>([&](QuestionDialog& dialog) {
        question = dialog.Text().ToUtf8();
        PostTapOnChild(DialogYes);
    });
    ThenLoadSlot(0);
    ChooseMenuRow(3);
    EXPECT_TRUE(Answered());
    EXPECT_EQ(question, "Your current game will be lost. Are you sure you want to load another game?");
    ASSERT_TRUE(h.StepUntil([&] { return HumansMap() || stalled; }));
    ASSERT_FALSE(stalled);
    EXPECT_EQ(world.Day(), 3);
    hero = world.ActiveHuman()->CurrentHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Position(), home);
    // The loaded game plays on.
    WalkAway();
}

TEST_F(AdventureMenu, ADamagedSlotLeavesTheRunningGamePlayableAndSaysSo)
{
    ASSERT_TRUE(SaveIntoSlot(1));
    DamageSlot(1);
    WalkAway();
    World& world = TheGame.GetWorld();
    world.SetDay(5);
    std::string title, text;
    ThenLoad();
    ThenLoadSlot(1);
    ThenOn<MessageDialog>([&](MessageDialog& failure) {
        title = failure.Title().ToUtf8();
        text = failure.Text().ToUtf8();
        h.PostTap(160, 120);
    });
    ChooseMenuRow(3);
    EXPECT_TRUE(Answered());
    EXPECT_EQ(title, "Failure");
    EXPECT_EQ(text, "Unable to load game!");
    EXPECT_TRUE(HumansMap());
    EXPECT_EQ(world.Day(), 5);
    EXPECT_EQ(world.ActiveHuman()->CurrentHero(), hero);
    EXPECT_EQ(hero->Position(), (MapPoint{home.x + 1, home.y + 1}));
    // Still playable: the hero walks home.
    hero->SetTravelPoints(60);
    WalkAllTheWay(*hero, home);
    EXPECT_EQ(hero->Position(), home);
}

// A saved game taken apart: the header's bytes as written and the body unpacked, with where the first
// castle's and the first hero's records lie in it; put back together, packed again, over the slot.
struct OpenedSave {
    std::vector<uint8_t> header;
    std::vector<uint8_t> body;
    size_t castleAt = 0, castleEnd = 0;
    size_t heroAt = 0, heroEnd = 0;
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a record, saved again from the running game, lies in the body; the body's size when it is not there.
size_t FindRecord(const std::vector<uint8_t>& body, const MemoryStream& record)
{
    const uint8_t* const start = body.data();
    const uint8_t* at = std::search(start, start + body.size(), record.Data(), record.Data() + record.Size());
    return static_cast<size_t>(at - start);
}

void WriteSlot(const std::filesystem::path& path, const OpenedSave& save, const std::vector<uint8_t>& body)
{
    MemoryStream packed;
    ASSERT_GT(PackDataBody(DataFileKind::SavedGame, body.data(), static_cast<uint32_t>(body.size()), packed), 0u);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(save.header.data()), static_cast<std::streamsize>(save.header.size()));
    out.write(reinterpret_cast<const char*>(packed.Data()), static_cast<std::streamsize>(packed.Size()));
    ASSERT_TRUE(out.good());
}

struct DamagedRecordRow {
    const char* name;
    void (*damage)(const OpenedSave& save, std::vector<uint8_t>& body);
};

// Each refused after the read has taken in the castles and (but for the first) the human's hero.
const DamagedRecordRow DamagedRecordRows[] = {
    {"cut after the first castle",
     [](const OpenedSave& save, std::vector<uint8_t>& body) { body.resize(save.castleEnd); }},
    {"cut after the first hero", [](const OpenedSave& save, std::vector<uint8_t>& body) { body.resize(save.heroEnd); }},
    {"cut inside the first hero",
     [](const OpenedSave& save, std::vector<uint8_t>& body) { body.resize((save.heroAt + save.heroEnd) / 2); }},
    {"the first hero's record zeroed",
     [](const OpenedSave& save, std::vector<uint8_t>& body) {
         std::fill(body.begin() + std::ptrdiff_t(save.heroAt), body.begin() + std::ptrdiff_t(save.heroEnd), 0);
     }},
    {"the first hero's record flipped",
     [](const OpenedSave& save, std::vector<uint8_t>& body) {
         for (size_t i = save.heroAt; i < save.heroEnd; ++i)
             body[i] ^= 0xFF;
     }},
};

TEST_F(AdventureMenu, ASlotRefusedInItsRecordsLeavesTheBarAsItWas)
{
    World& world = TheGame.GetWorld();
    const Player& human = *world.ActiveHuman();
    ASSERT_NE(human.CurrentCastle(), nullptr);
    ASSERT_TRUE(SaveIntoSlot(1));
    const std::filesystem::path slot = SaveFile("save02.zvs");

    OpenedSave save;
    {
        std::vector<uint8_t> file = FileBytes(slot);
        MemoryStream image;
        ASSERT_EQ(image.Write(file.data(), static_cast<uint32_t>(file.size()), 1), file.size());
        image.Rewind();
        ScenarioInfo info;
        ASSERT_TRUE(ScenarioInfo::ReadMagic(image));
        ASSERT_TRUE(ScenarioInfo::Read(info, image));
        save.header.assign(file.begin(), file.begin() + image.Position());
        MemoryStream body;
        ASSERT_GT(UnpackDataBody(DataFileKind::SavedGame, file.data() + image.Position(),
                                 static_cast<uint32_t>(file.size()) - image.Position(), body),
                  0u);
        save.body.assign(body.Data(), body.Data() + body.Size());
    }
    MemoryStream castle, heroRecord;
    ASSERT_TRUE(human.CastleAt(0)->Save(castle));
    ASSERT_TRUE(world.PlayerAt(0)->HeroAt(0)->Save(heroRecord));
    save.castleAt = FindRecord(save.body, castle);
    save.castleEnd = save.castleAt + castle.Size();
    save.heroAt = FindRecord(save.body, heroRecord);
    save.heroEnd = save.heroAt + heroRecord.Size();
    ASSERT_LT(save.castleEnd, save.heroAt) << "the castles come before the heroes";
    ASSERT_LT(save.heroEnd, save.body.size());

    // The walk leaves the hero with fewer movement points than the saved one: the bar shows the game
    // under way, not the one in the slot.
    WalkAway();
    h.Step(4);
    const Rect bar = Screen()->Side()->AbsoluteRect();
    ASSERT_GT(bar.w * bar.h, 0);
    auto barPixels = [&] {
        std::vector<uint16_t> pixels;
        for (int32_t y = bar.y; y < bar.y + bar.h; ++y)
            for (int32_t x = bar.x; x < bar.x + bar.w; ++x)
                pixels.push_back(h.Pixel(x, y));
        return pixels;
    };
    const std::vector<uint16_t> before = barPixels();

    for (const DamagedRecordRow& row : DamagedRecordRows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> body = save.body;
        row.damage(save, body);
        WriteSlot(slot, save, body);
        std::string text;
        ThenLoad();
        ThenLoadSlot(1);
        ThenOn<MessageDialog>([&](MessageDialog& failure) {
            text = failure.Text().ToUtf8();
            h.PostTap(160, 120);
        });
        ChooseMenuRow(3);
        EXPECT_TRUE(Answered());
        answers.clear();
        ASSERT_FALSE(stalled);
        EXPECT_EQ(text, "Unable to load game!");
        ASSERT_TRUE(HumansMap());
        h.Step(4);
        EXPECT_TRUE(Screen()->Side()->HeroPage()->IsEnabled());
        EXPECT_TRUE(Screen()->Side()->CastlePage()->IsEnabled());
        const std::vector<uint16_t> after = barPixels();
        EXPECT_EQ(std::mismatch(after.begin(), after.end(), before.begin()).first - after.begin(),
                  static_cast<std::ptrdiff_t>(before.size()))
            << "the bar is drawn as before the load";
        EXPECT_FALSE(
            h.DumpPng(std::string("AdventureMenu-refused-") + std::to_string(&row - DamagedRecordRows)).empty());
    }
    EXPECT_EQ(world.ActiveHuman()->CurrentHero(), hero);
}

TEST_F(AdventureMenu, NoOrCancelAtAnyStepOfTheLoadChangesNothing)
{
    ASSERT_TRUE(SaveIntoSlot(0));
    WalkAway();
    World& world = TheGame.GetWorld();
    world.SetDay(4);
    struct Row {
        const char* name;
        std::function<void()> script;
    };
    const std::vector<Row> rows = {
        {"the system menu left", [&] { ThenTap<GameMenuDialog>(GameMenuReturnToGame); }},
        {"the question answered No",
         [&] {
             ThenTap<GameMenuDialog>(GameMenuLoad);
             ThenTap<QuestionDialog>(DialogNo);
         }},
        {"the slots cancelled",
         [&] {
             ThenLoad();
             ThenTap<SaveLoadDialog>(DialogCancel);
         }},
        {"the saved game's settings cancelled",
         [&] {
             ThenLoad();
             ThenChooseSlot(0);
             ThenTap<ScenarioSettingsDialog>(DialogCancel);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.script();
        ChooseMenuRow(3);
        EXPECT_TRUE(Answered()) << "a dialog the row expects did not come";
        answers.clear();
        ASSERT_FALSE(stalled);
        EXPECT_TRUE(HumansMap());
        EXPECT_EQ(world.Day(), 4);
        EXPECT_EQ(world.ActiveHuman()->CurrentHero(), hero);
        EXPECT_EQ(hero->Position(), (MapPoint{home.x + 1, home.y + 1}));
    }
}

TEST_F(AdventureMenu, TheFirstRowsOpenTheOverviewThePuzzleAndTheSettings)
{
    bool overview = false, puzzle = false;
    ThenOn<KingdomOverviewDialog>([&](KingdomOverviewDialog&) {
        overview = true;
        h.PostTap(160, 120);
    });
    ChooseMenuRow(0);
    ThenOn<PuzzleMapDialog>([&](PuzzleMapDialog&) {
        puzzle = true;
        h.PostTap(160, 120);
    });
    ChooseMenuRow(1);
    EXPECT_TRUE(overview);
    EXPECT_TRUE(puzzle);
    EXPECT_TRUE(Answered());
    EXPECT_TRUE(HumansMap());
}

// The menu reads a tap three pixels below where it lands: the top two lines of a row open the row above.
TEST_F(AdventureMenu, TheTopLinesOfARowOpenTheRowAbove)
{
    bool overview = false, puzzle = false;
    ThenOn<KingdomOverviewDialog>([&](KingdomOverviewDialog&) {
        overview = true;
        h.PostTap(160, 120);
    });
    ThenOn<PuzzleMapDialog>([&](PuzzleMapDialog&) {
        puzzle = true;
        h.PostTap(160, 120);
    });
    const int32_t rowTop = 15 + 1;  // rows are drawn from one pixel under the menu's top at y 15
    for (int32_t row : {1, 2}) {
        h.Tap(311, 7);
        ASSERT_NE(dynamic_cast<MainMenuPopup*>(h.Dispatcher().Popup()), nullptr);
        // The second line of "Puzzle Map", then of "Game Settings".
        h.Tap(320 - MainMenuPopup::RowSize.w / 2, rowTop + MainMenuPopup::RowSize.h * row + 1);
        h.Step(20);
    }
    EXPECT_FALSE(stalled);
    EXPECT_TRUE(overview) << "the top of \"Puzzle Map\" opens the kingdom overview";
    EXPECT_TRUE(puzzle) << "the top of \"Game Settings\" opens the puzzle map";
    EXPECT_TRUE(Answered());
    EXPECT_TRUE(HumansMap());
}

TEST_F(AdventureMenu, TheGridBoxOfTheSettingsRedrawsTheMapsGround)
{
    TheSettings.SetClamped(SettingShowMapGrid, 0);
    Screen()->Map().InvalidateTerrain();
    h.Step(2);
    std::vector<uint16_t> before;
    for (int32_t y = 20; y < 210; ++y)
        for (int32_t x = 0; x < 320; ++x)
            before.push_back(h.Pixel(x, y));

    bool fromBattle = true, systemMenu = true;
    Point keyAfterTheBox = Point{0, 0};
    ThenOn<GameSettingsDialog>([&](GameSettingsDialog& settings) {
        fromBattle = settings.FromBattle();
        systemMenu = ButtonOf(settings, GameSettingsDialog::SystemMenuId) != nullptr;
        const Rect box = settings.Box(GameSettingsDialog::MapGridBoxId)->AbsoluteRect();
        h.Tap(box.x + 6, box.y + box.h / 2);
        keyAfterTheBox = Screen()->Map().CachedTerrainKey();
        PostTapOnChild(DialogOk);
    });
    ChooseMenuRow(2);
    EXPECT_TRUE(Answered());
    EXPECT_FALSE(fromBattle);
    EXPECT_FALSE(systemMenu) << "from the map the settings have no system menu";
    EXPECT_EQ(TheSettings.Get(SettingShowMapGrid), 1);
    EXPECT_EQ(keyAfterTheBox, (Point{32767, 32767})) << "the ground is drawn again at once";
    h.Step(2);
    int32_t changed = 0;
    for (int32_t y = 20; y < 210; ++y)
        for (int32_t x = 0; x < 320; ++x)
            changed += h.Pixel(x, y) != before[size_t(y - 20) * 320 + size_t(x)] ? 1 : 0;
    EXPECT_GT(changed, 320) << "the grid is drawn over the ground";
    EXPECT_FALSE(h.DumpPng("AdventureMenu-grid").empty());
    TheSettings.SetClamped(SettingShowMapGrid, 0);
}

}  // namespace
