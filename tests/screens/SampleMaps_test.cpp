// The sample maps on the real program's pieces: the Duel started through the Game, its first lord's turn
// notice answered, the hero walking to a tapped cell, the pen held on its castle and hero, the survey map,
// the info bar's three states, the computer's turn under its banner; pictures of each and of the largest
// map's busiest area written as PNGs beside the test dumps (SampleMap-duel.png, SampleMap-largest.png, ...)
// for a person to look at, each holding the ground, castles, mines and heroes the scene promises.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "device/Window.h"
#include "game/ai/AiPlayer.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/adventure/InfoBar.h"
#include "game/screens/adventure/QuickInfoPopups.h"
#include "game/screens/map/MapView.h"
#include "game/widgets/GameDialogLook.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/SampleGameKit.h"
#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Both values are compared with the four-bit corner fields that Things() unpacks from a cell, so
// they must follow the terrain numbering used in World::CellAt. They are not Kind values, which
// number the pictures' own categories.
constexpr int WaterTerrain = 0;
constexpr int GrassKindOnMaps = 3;

// The sample maps in the real Game (tests/screens/SampleGameKit.h), with what a person should see in their
// pictures.
class SampleMap : public SampleGame {
protected:
    // Samples every second pixel of every second row between y 20 and y 214, 98 rows of 160
    // points, and counts the distinct values. A blank map area would give one colour, which is why
    // the tests ask for more than 8. Frames must have been stepped beforehand, as it reads what is
    // already drawn.
    size_t ColoursOnTheMap()
    {
        std::set<uint16_t> colours;
        for (int32_t y = 20; y < 215; y += 2)
            for (int32_t x = 0; x < 320; x += 2)
                colours.insert(h.Pixel(x, y));
        return colours.size();
    }
    // Holds the pen on the middle of the cell until its information shows (null when it never does).
    View* HoldPenOn(AdventureScreen& screen, MapPoint cell)
    {
        // The anchor depends on where the map is scrolled, so the map has to be centred before
        // this is called.
        const Point anchor = screen.Map().ScreenAnchor(cell);
        // The pen is left down on return. The caller lifts it with PenUp at the same offset once
        // it has looked at the popup.
        h.PenDown(anchor.x + 20, anchor.y + 9);
        // The result of the wait is dropped on purpose: the pointer returned below already tells
        // whether a popup came. The stalled flag, set by the fixture once its frames run out, ends
        // the wait too.
        h.StepUntil([&] { return screen.CellPopup() != nullptr || stalled; }, 60);
        return screen.CellPopup();
    }
    // The kinds of thing a person should tell apart in a picture of the map.
    enum Kind {
        // The values index the arrays of size KindCount in SeenOnTheMap and in the search for the
        // busiest block, so they must stay contiguous from 0.
        CastleKind,
        MineKind,
        SiteKind,
        HeroKind,
        GuardKind,
        WaterCell,
        GrassCell,
        // Must stay last: it is the number of kinds and sizes the arrays. A kind added before it
        // also needs a push in Things() and a word in Told().
        KindCount
    };
    // One entry stands for one object at its Position(), however many cells the object covers.
    // Ground is different: a cell gives an entry for water, one for grass, both or neither.
    struct Thing {
        Kind kind;
        MapPoint cell;
    };
    // Lists the whole map regardless of fog; SeenOnTheMap does the filtering. Castles and mines
    // are gathered twice over, from their owning players and from the world's unowned lists,
    // because either source alone would miss some.
    static std::vector<Thing> Things(const World& world)
    {
        std::vector<Thing> things;
        for (int i = 0; i < world.PlayerCount(); ++i) {
            const Player& player = *world.PlayerAt(i);
            for (int k = 0; k < player.CastleCount(); ++k)
                things.push_back({CastleKind, player.CastleAt(k)->Position()});
            for (int k = 0; k < player.OwnedCount(); ++k)
                things.push_back({MineKind, player.OwnedAt(k)->Position()});
            for (int k = 0; k < player.HeroCount(); ++k)
                things.push_back({HeroKind, player.HeroAt(k)->Position()});
        }
        for (const auto& castle : world.UnownedCastles())
            things.push_back({CastleKind, castle->Position()});
        for (const auto& mine : world.UnownedOwnables())
            things.push_back({MineKind, mine->Position()});
        for (const auto& site : world.Constructions())
            things.push_back({SiteKind, site->Position()});
        for (const auto& guard : world.MapGuards())
            things.push_back({GuardKind, guard->Position()});
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x) {
                // A cell with a corner of water or grass shows some.
                const uint32_t cell = world.CellAt(x, y);
                bool water = false, grass = false;
                // The low 16 bits of a cell hold four corners of four bits each, corner 0 lowest.
                // For example 0x3000 has corners 0, 0, 0 and 3, so it counts as both water and
                // grass, while 0x1311 has one corner of 3 and none of 0 and counts as grass alone.
                for (int corner = 0; corner < 4; ++corner) {
                    const int terrain = static_cast<int>((cell >> (4 * corner)) & 15);
                    water = water || terrain == WaterTerrain;
                    grass = grass || terrain == GrassKindOnMaps;
                }
                if (water)
                    things.push_back({WaterCell, {x, y}});
                if (grass)
                    things.push_back({GrassCell, {x, y}});
            }
        return things;
    }
    // How many things of each kind the human sees inside the map area.
    std::array<int, KindCount> SeenOnTheMap()
    {
        // The braces zero the counts. Without an active human the loop skips all things and the
        // zeros are returned.
        std::array<int, KindCount> seen{};
        const World& world = TheGame.GetWorld();
        const Player* human = world.ActiveHuman();
        const MapView& map = Screen()->Map();
        const Rect area = map.ViewRect();
        for (const Thing& thing : Things(world)) {
            if (human == nullptr || human->Fog().IsCellHidden(thing.cell.x, thing.cell.y))
                continue;
            const Point at = map.ScreenAnchor(thing.cell);
            // A thing counts when the middle of its cell lies in the map area, not its anchor.
            // With an anchor 15 pixels left of the area the middle is 5 pixels inside, so the
            // thing is seen. The right and bottom edges are exclusive.
            const Point middle{at.x + 20, at.y + 10};
            if (middle.x >= area.x && middle.x < area.x + area.w && middle.y >= area.y && middle.y < area.y + area.h)
                ++seen[thing.kind];
        }
        return seen;
    }
    // Spells the counts out for failure messages, so a failed expectation tells what the picture
    // did hold.
    static std::string Told(const std::array<int, KindCount>& seen)
    {
        return "castles " + std::to_string(seen[CastleKind]) + ", mines " + std::to_string(seen[MineKind]) +
            ", sites " + std::to_string(seen[SiteKind]) + ", heroes " + std::to_string(seen[HeroKind]) + ", guards " +
            std::to_string(seen[GuardKind]) + ", water " + std::to_string(seen[WaterCell]) + ", grass " +
            std::to_string(seen[GrassCell]);
    }
};

// Drives one walk from plan to arrival: it picks a reachable cell, taps it twice, and then checks
// position, travel points and fog against values taken before the hero set off.
TEST_F(SampleMap, TheDuelHeroWalksToATappedCellAndThePictureIsKept)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    Player* human = TheGame.GetWorld().ActiveHuman();
    Hero* hero = human->CurrentHero();
    ASSERT_NE(hero, nullptr);
    h.Step(3);
    EXPECT_GT(ColoursOnTheMap(), 8u);
    const std::array<int, KindCount> seen = SeenOnTheMap();
    EXPECT_GE(seen[CastleKind], 1) << Told(seen);
    EXPECT_GE(seen[HeroKind], 1) << Told(seen);
    EXPECT_FALSE(h.DumpPng("SampleMap-duel").empty());

    // A free cell two steps away: the first tap plans, the second walks.
    const MapPoint from = hero->Position();
    // Stays invalid when none of the four neighbours will do, and the assertion after the loop
    // then stops the test before anything is tapped.
    MapPoint target = InvalidMapPoint;
    for (const MapPoint cell : {MapPoint{from.x + 2, from.y}, MapPoint{from.x, from.y + 2},
                                MapPoint{from.x - 2, from.y}, MapPoint{from.x, from.y - 2}}) {
        // The trial route is planned into a local Path. The hero's own path is looked at later,
        // after the first tap. Requiring an empty cell means no object there can interfere with
        // the hero ending exactly on the target.
        Path path(Point{from.x, from.y});
        if (TheGame.GetWorld().ObjectAt(cell.x, cell.y) == nullptr && hero->PlanPathTo(path, cell.x, cell.y)) {
            target = cell;
            break;
        }
    }
    ASSERT_FALSE(target == InvalidMapPoint);
    const Point anchor = screen->Map().ScreenAnchor(target);
    const int32_t points = hero->TravelPoints();
    h.Tap(anchor.x + 20, anchor.y + 9);
    ASSERT_FALSE(hero->GetPath().IsEmpty());
    // The cost is read between the two taps, while the planned path is complete and the hero has
    // not started along it. With 30 points and a cost of 8, the hero must arrive with 22.
    const int64_t cost = hero->GetPath().TotalCost();
    h.Tap(anchor.x + 20, anchor.y + 9);
    EXPECT_TRUE(hero->IsMoving());
    // The hero's moving flag and the map's animation must both be over before the results are
    // checked. A stalled run also ends the wait and is told apart by the next assertion.
    ASSERT_TRUE(h.StepUntil([&] { return (!hero->IsMoving() && screen->Map().Animation() == nullptr) || stalled; }));
    ASSERT_FALSE(stalled);
    EXPECT_EQ(hero->Position(), target);
    EXPECT_EQ(hero->TravelPoints(), points - cost);
    EXPECT_FALSE(human->Fog().IsCellHidden(target.x, target.y));
}

// Sorts all things into 16 x 16 blocks, picks the richest block, lifts the fog there and checks
// that the drawn area shows a mix of ground, buildings and figures.
TEST_F(SampleMap, TheLargestMapsBusiestAreaIsDrawn)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"endless.zvm");
    ASSERT_NE(screen, nullptr);
    World& world = TheGame.GetWorld();
    // The busiest area: the 16 x 16 block holding the most kinds of thing, then the most things (ground
    // cells included).
    const std::vector<Thing> things = Things(world);
    // Rounds up so that a partial block at the edge has its own entry: a width of 32 gives 2
    // blocks and a width of 40 gives 3.
    const int32_t blocksWide = (world.Width() + 15) / 16;
    std::vector<std::array<int, KindCount>> blocks(size_t(blocksWide) * size_t((world.Height() + 15) / 16));
    for (const Thing& thing : things)
        ++blocks[size_t(thing.cell.y / 16) * size_t(blocksWide) + size_t(thing.cell.x / 16)][thing.kind];
    // The counters start at -1 so that the first block replaces this default even if it is empty.
    MapPoint best{8, 8};
    int32_t mostKinds = -1, mostThings = -1;
    for (size_t b = 0; b < blocks.size(); ++b) {
        int32_t kinds = 0, count = 0;
        for (int k = 0; k < KindCount; ++k) {
            kinds += blocks[b][k] > 0 ? 1 : 0;
            count += blocks[b][k];
        }
        // Variety comes before quantity: a block with 5 kinds and 40 things beats one with 4 kinds
        // and 200. On a full tie the earlier block stays, so the choice is the same on each run.
        if (kinds > mostKinds || (kinds == mostKinds && count > mostThings)) {
            mostKinds = kinds;
            mostThings = count;
            // Turns the block's index back into its centre cell. With 4 blocks across, cell (37,
            // 20) was counted in block 1 * 4 + 2 = 6, which gives column 2, row 1 and the centre
            // (40, 24).
            best = MapPoint{int32_t(b % size_t(blocksWide)) * 16 + 8, int32_t(b / size_t(blocksWide)) * 16 + 8};
        }
    }
    // Seen whole by the human, so that the picture shows what stands there.
    world.ActiveHuman()->Fog().ApplySpans(best.x, best.y, 14, false);
    screen->CenterMapOn(best, {0, 0});
    h.Step(3);
    EXPECT_GT(ColoursOnTheMap(), 8u);
    // Counts cells the human can see, so it depends on the fog having been opened and the map
    // centred above.
    const std::array<int, KindCount> seen = SeenOnTheMap();
    int kinds = 0;
    for (int count : seen)
        kinds += count > 0 ? 1 : 0;
    // Water and grass supply at most two kinds, so three kinds prove that at least one sort of
    // object is in view as well.
    EXPECT_GE(kinds, 3) << Told(seen);
    EXPECT_GE(seen[CastleKind] + seen[MineKind] + seen[SiteKind], 1) << Told(seen);
    EXPECT_GE(seen[HeroKind] + seen[GuardKind], 1) << Told(seen);
    std::printf("the largest map's busiest area around (%d, %d): %s\n", best.x, best.y, Told(seen).c_str());
    EXPECT_FALSE(h.DumpPng("SampleMap-largest").empty());
}

// Holds the pen on the castle and then on the hero, checking for each that the right sort of popup
// appears inside its allotted area and goes away when the pen is lifted.
TEST_F(SampleMap, HoldingThePenOnTheDuelsCastleAndHeroShowsWhatTheyHold)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    World& world = TheGame.GetWorld();
    Hero* hero = world.ActiveHuman()->CurrentHero();
    MapConstruction* castle = world.ActiveHuman()->CurrentCastle();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(castle, nullptr);
    // A cell of the castle's own that the hero does not stand on.
    MapPoint castleCell = InvalidMapPoint;
    // Searches from two rows above the castle's position down to its own row, two columns to
    // either side. Both loop conditions test castleCell, so the first match ends the whole search.
    for (int32_t dy = -2; dy <= 0 && castleCell == InvalidMapPoint; ++dy)
        for (int32_t dx = -2; dx <= 2 && castleCell == InvalidMapPoint; ++dx) {
            const MapPoint cell{castle->Position().x + dx, castle->Position().y + dy};
            if (!(cell == hero->Position()) && world.Contains(cell.x, cell.y) &&
                world.ObjectAt(cell.x, cell.y) == castle)
                castleCell = cell;
        }
    ASSERT_FALSE(castleCell == InvalidMapPoint);

    struct Held {
        MapPoint cell;
        const char* dump;
        // A plain function pointer is enough because the lambdas below capture nothing; each tests
        // the popup's dynamic type.
        bool (*isItsPopup)(View*);
    };
    for (const Held& held :
         {Held{castleCell, "SampleMap-castle-info", [](View* v) { return dynamic_cast<CastlePopup*>(v) != nullptr; }},
          Held{hero->Position(), "SampleMap-hero-info",
               [](View* v) { return dynamic_cast<HeroPopup*>(v) != nullptr; }}}) {
        SCOPED_TRACE(held.dump);
        View* popup = HoldPenOn(*screen, held.cell);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(held.isItsPopup(popup));
        h.Step();
        const Rect r = popup->AbsoluteRect();
        const Rect area = AdventureScreen::CellInfoArea;
        EXPECT_TRUE(r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h);
        EXPECT_FALSE(h.DumpPng(held.dump).empty());
        const Point anchor = screen->Map().ScreenAnchor(held.cell);
        h.PenUp(anchor.x + 20, anchor.y + 9);
        // No frame is stepped after PenUp, so the popup must be gone as soon as the pen is lifted.
        EXPECT_EQ(screen->CellPopup(), nullptr);
    }
    EXPECT_TRUE(hero->GetPath().IsEmpty()) << "a held pen shows, it does not walk";
}

// A cell of the object's own (the one a held pen describes), nearest its anchor.
MapPoint CellOfObject(const World& world, const MapEntity* object, MapPoint anchor)
{
    // Tries the anchor's row first, then the two above it. Within a row dx runs 0, 1, -1, 2, -2;
    // the next value, 3, ends the loop. Cells off the map are skipped before ObjectAt is asked
    // about them.
    for (int32_t dy = 0; dy >= -2; --dy)
        for (int32_t dx = 0; dx <= 2; dx = dx > 0 ? -dx : 1 - dx)
            if (world.Contains(anchor.x + dx, anchor.y + dy) && world.ObjectAt(anchor.x + dx, anchor.y + dy) == object)
                return MapPoint{anchor.x + dx, anchor.y + dy};
    // Callers must check for this value: it means none of the 15 cells tried belongs to the
    // object.
    return InvalidMapPoint;
}

// What the pen held on a guarded mine and on the enemy's hero tells, seen from afar: the mine's guards as
// lines of the small face, the hero's stacks as words in the army grid's cells, each word in its cell.
TEST_F(SampleMap, HoldingThePenOnAGuardedMineAndTheEnemysHeroTellsTheirCreaturesInWords)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    World& world = TheGame.GetWorld();
    Player* human = world.ActiveHuman();
    // Ends up as the first unowned mine with at least one guard stack, since the null test keeps
    // later ones from replacing it. The world still owns the mine.
    OwnableConstruction* site = nullptr;
    for (const auto& mine : world.UnownedOwnables())
        if (site == nullptr && mine->Guards().StackCount() > 0)
            site = mine.get();
    ASSERT_NE(site, nullptr) << "the Duel has a guarded mine";
    Hero* enemy = nullptr;
    for (int i = 0; i < world.PlayerCount() && enemy == nullptr; ++i)
        if (world.PlayerAt(i) != human && world.PlayerAt(i)->HeroCount() > 0)
            enemy = world.PlayerAt(i)->HeroAt(0);
    ASSERT_NE(enemy, nullptr);
    // Stacks whose words are the widest, side by side.
    const int32_t counts[] = {5, 5, 100, 12, 60};
    // Overwrites the enemy's five slots in the running game, the slot number doubling as the
    // creature's id: slot 2 holds 100 of creature 2.
    for (int slot = 0; slot < 5; ++slot)
        enemy->GetArmy().SetSlot(slot, static_cast<CreatureId>(slot), counts[slot]);

    struct Held {
        MapEntity* object;
        const char* dump;
        bool (*isItsPopup)(View*);
    };
    for (const Held& held :
         {Held{site, "SampleMap-guarded-site-info",
               [](View* v) { return dynamic_cast<OwnedObjectPopup*>(v) != nullptr; }},
          Held{enemy, "SampleMap-enemy-hero-info", [](View* v) { return dynamic_cast<HeroPopup*>(v) != nullptr; }}}) {
        SCOPED_TRACE(held.dump);
        // The hero is held at its own position. The mine needs a cell the world assigns to it,
        // which CellOfObject looks for outwards from its position.
        const MapPoint cell =
            held.object == enemy ? enemy->Position() : CellOfObject(world, held.object, held.object->Position());
        ASSERT_FALSE(cell == InvalidMapPoint);
        // Fog, scrolling and stepping come before the pen goes down, because HoldPenOn takes its
        // screen point from the map as it is scrolled then.
        human->Fog().ApplySpans(cell.x, cell.y, 4, false);
        screen->CenterMapOn(cell, {0, 0});
        h.Step(2);
        View* popup = HoldPenOn(*screen, cell);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(held.isItsPopup(popup));
        h.Step();
        EXPECT_FALSE(h.DumpPng(held.dump).empty());
        const Point anchor = screen->Map().ScreenAnchor(cell);
        h.PenUp(anchor.x + 20, anchor.y + 9);
        EXPECT_EQ(screen->CellPopup(), nullptr);
    }
}

// Compares the screen with the survey's own surface and with the map as it was before the key went
// down, then checks that releasing the key restores the screen's controls.
TEST_F(SampleMap, TheSurveyKeyShowsTheShrunkenMapUnderTheInfoBarWhileItIsHeld)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    // Settings are shared by the process, so the key found here is put back at the end.
    const int32_t oldKey = TheSettings.Get(SettingKeySurveyMap);
    ASSERT_TRUE(TheSettings.SetKey(SettingKeySurveyMap, KeyF4));
    h.Step(2);
    // Holds screen rows 14 to 219, which is 206 rows of 320 pixels, the size expected of the
    // survey. Screen pixel (x, 14 + y) is therefore at index y * 320 + x, as used in the
    // comparison below.
    std::vector<uint16_t> map;
    for (int32_t y = 14; y < 220; ++y)
        for (int32_t x = 0; x < 320; ++x)
            map.push_back(h.Pixel(x, y));

    h.KeyDown(KeyF4);
    h.Step();
    EXPECT_TRUE(screen->SurveyShown());
    EXPECT_FALSE(screen->IsSelfEnabled()) << "no taps reach the map while the survey is shown";
    const Surface& survey = screen->SurveyPicture();
    ASSERT_EQ(survey.Width(), 320);
    ASSERT_EQ(survey.Height(), 206);
    // The bars keep their first and last rows.
    int32_t unlike = 0, changed = 0;
    for (int32_t y = 1; y < 205; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            unlike += h.Pixel(x, 14 + y) != survey.At(x, y) ? 1 : 0;
            changed += map[size_t(y) * 320 + size_t(x)] != survey.At(x, y) ? 1 : 0;
        }
    EXPECT_EQ(unlike, 0) << "the survey fills the map's place between the bars";
    // Rows 1 to 204 are compared, 65280 pixels in all, so more than 16320 of them must differ. A
    // quarter leaves room for pixels that happen to share a colour.
    EXPECT_GT(changed, 320 * 204 / 4) << "the survey is not the map as it was";
    EXPECT_FALSE(h.DumpPng("SampleMap-survey").empty());

    h.KeyUp(KeyF4);
    h.Step();
    EXPECT_FALSE(screen->SurveyShown());
    EXPECT_TRUE(screen->IsSelfEnabled());
    EXPECT_TRUE(TheSettings.SetKey(SettingKeySurveyMap, oldKey));
}

// Follows the side panel, banner and controls through one round: the human's turn, the computer's,
// and the human's again.
TEST_F(SampleMap, TheComputersTurnShowsItsBannerInThePlaceOfTheSidePanelUntilTheHumansTurnComesBack)
{
    // The second argument makes the players after the first computers, whatever the map says, so
    // ending the human's turn hands over to a computer.
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm", true);
    ASSERT_NE(screen, nullptr);
    World& world = TheGame.GetWorld();
    Player* human = world.ActiveHuman();
    ASSERT_NE(human, nullptr);
    ASSERT_EQ(world.PlayerCount(), 2);
    EXPECT_TRUE(screen->Side()->IsVisible());
    EXPECT_FALSE(screen->Banner()->IsVisible());
    // Switches the reminder off so that ending the turn with travel points left does not wait on a
    // question.
    TheSettings.SetClamped(SettingShowHeroReminder, 0);
    screen->EndTurn();
    // Stops as soon as the current player changes, so the checks below look at the computer's turn
    // while it is still going on.
    ASSERT_TRUE(h.StepUntil([&] { return world.CurrentPlayer() != human || stalled; }));
    ASSERT_FALSE(stalled);
    h.Step();
    EXPECT_FALSE(screen->Side()->IsVisible());
    EXPECT_TRUE(screen->Banner()->IsVisible());
    EXPECT_FALSE(screen->ControlsEnabled());
    EXPECT_FALSE(h.DumpPng("SampleMap-banner").empty());

    // The computer ends its turn on its own and the human's controls come back.
    ASSERT_TRUE(h.StepUntil([&] { return HumansMap() || stalled; }, 500));
    ASSERT_FALSE(stalled);
    h.Step();
    EXPECT_TRUE(screen->Side()->IsVisible());
    EXPECT_FALSE(screen->Banner()->IsVisible());
    EXPECT_TRUE(screen->ControlsEnabled());
    // With two players, one turn each completes the round and brings the game to day 2.
    EXPECT_EQ(world.Day(), 2);
}

// Taps one spot on the bar three times and checks that it steps through army and date and back to
// resources, with a different picture for each state.
TEST_F(SampleMap, TheInfoBarShowsTheHerosArmyThenTheDateAndClockThenTheResourcesAgain)
{
    AdventureScreen* screen = StartOnTheHumansMap(u"duel.zvm");
    ASSERT_NE(screen, nullptr);
    InfoBar& bar = *screen->TopBar();
    // The bar's picture left of its menu button.
    auto barPicture = [&] {
        // Copies 15 rows of 300 pixels. The button's columns from x 300 on are left out, so they
        // cannot affect the comparisons.
        std::vector<uint16_t> picture;
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < 300; ++x)
                picture.push_back(h.Pixel(x, y));
        return picture;
    };
    h.Step();
    const std::vector<uint16_t> resources = barPicture();
    struct Shown {
        InfoBar::Display state;
        const char* dump;
    };
    // Grows with each state, so a new picture is compared with all earlier ones: the army with the
    // resources, then the date with both.
    std::vector<std::vector<uint16_t>> pictures{resources};
    for (const Shown& shown :
         {Shown{InfoBar::Army, "SampleMap-bar-army"}, Shown{InfoBar::Date, "SampleMap-bar-date"}}) {
        SCOPED_TRACE(shown.dump);
        h.Tap(100, 7);
        h.Step();
        EXPECT_EQ(bar.Shown(), shown.state);
        const std::vector<uint16_t> picture = barPicture();
        for (const std::vector<uint16_t>& before : pictures)
            EXPECT_NE(picture, before) << "each state draws a bar of its own";
        pictures.push_back(picture);
        EXPECT_FALSE(h.DumpPng(shown.dump).empty());
    }
    h.Tap(100, 7);
    h.Step();
    EXPECT_EQ(bar.Shown(), InfoBar::Resources);
    // An exact match is possible because no turn passes and nothing is spent between the two
    // pictures.
    EXPECT_EQ(barPicture(), resources);
}

}  // namespace
