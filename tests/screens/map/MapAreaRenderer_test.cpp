// Still pictures of the map read back with flat-colour sprites: the puzzle's bare land, the survey's guard
// markers, the depth of a mine's flags and the survey's lower hero flags.
#include <gtest/gtest.h>

#include <memory>

#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Terrain.h"
#include "game/screens/map/HeroFlagOffsets.h"
#include "game/screens/map/MapView.h"
#include "game/screens/map/PuzzlePicture.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/map/MapTestSprites.h"
#include "tests/support/VisitTestSupport.h"
#include "vuvoz/gfx/Surface.h"

namespace {

using namespace map_sprites;

constexpr int Grass = 3;

class AreaScene : public ::testing::Test {
protected:
    AreaScene()
    {
        EXPECT_TRUE(Load());
        for (int32_t y = 0; y < duel.world.Height(); ++y)
            for (int32_t x = 0; x < duel.world.Width(); ++x)
                duel.world.SetCell(x, y, UniformCell(Grass));
        // Avatar 0: a small block on its cell with a flag point over it.
        Avatar avatar;
        avatar.layers.push_back(AvatarLayer{static_cast<uint16_t>(DecorationSprite), 2, 0, 0});
        avatar.footprint.push_back(FootprintCell{0, 0, 0});
        avatar.secondCells.push_back(AvatarCell{18, -2});
        duel.database.avatars.avatars.push_back(avatar);
        PathElementKind road;
        road.elementClass = 1;
        road.baseSpriteId = RoadSprite;
        road.drawFlags = 0;
        duel.database.pathElementKinds.push_back(road);
        visitableTemplate.spriteParts.push_back(SpritePart{0, 0, 0});
        ownableTemplate.spriteParts.push_back(SpritePart{0, 0, 0});
        picture.Create(Size{320, 206});
    }
    ~AreaScene() override { TheSpriteManager.FreeBank(0); }

    // The picture's anchor of a cell for the origin that centres (5, 5).
    Point Anchor(MapPoint cell) const
    {
        const Point o = PuzzlePicture::OriginFor({5, 5}, picture.GetSize());
        return Point{20 * duel.world.Width() + 20 - o.x + 20 * (cell.x - cell.y), 40 - o.y + 10 * (cell.x + cell.y)};
    }
    uint16_t At(MapPoint cell, int32_t dx, int32_t dy) const
    {
        const Point a = Anchor(cell);
        return picture.At(a.x + dx, a.y + dy);
    }
    void Draw(bool puzzle, MapPoint mark = InvalidMapPoint)
    {
        MapView::DrawArea(picture, PuzzlePicture::OriginFor({5, 5}, picture.GetSize()), puzzle, mark);
    }
    VisitableConstruction& AddSite(MapPoint at)
    {
        auto site = std::make_unique<VisitableConstruction>(visitableTemplate, at, false);
        VisitableConstruction& placed = *site;
        duel.world.AddConstruction(std::move(site));
        return placed;
    }
    OwnableConstruction& AddMine(MapPoint at, int32_t owner)
    {
        auto mine = std::make_unique<OwnableConstruction>(ownableTemplate, at);
        OwnableConstruction& placed = *mine;
        mine->SetOwner(owner);
        duel.world.AddOwnableConstruction(std::move(mine), false);
        return placed;
    }

    DuelWorld duel;
    ProgramHarness h;
    VisitableTemplate visitableTemplate;
    OwnableTemplate ownableTemplate;
    Surface picture;
};

TEST_F(AreaScene, ThePuzzleShowsBareLandAndDecorationsUnderFogAndMarksItsCell)
{
    // Nothing explored; a decoration, a road, a group and a hero around (5, 5).
    duel.world.SetCell(4, 5, WithDecoration(UniformCell(Grass), 0));
    duel.world.SetCell(6, 5, WithDecoration(UniformCell(Grass), PathElementDecoration));
    duel.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 7}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    duel.world.MoveHero(duel.redHero->Position(), {7, 7});
    Draw(true, {5, 5});
    EXPECT_EQ(At({4, 5}, 20, -5), DecorationColour);
    EXPECT_EQ(At({6, 5}, 20, 0), TileColour(Grass));  // no road
    EXPECT_EQ(At({5, 7}, 0, -5), TileColour(Grass));  // no group
    EXPECT_EQ(At({7, 7}, 20, -5), TileColour(Grass));  // no hero
    EXPECT_EQ(At({3, 3}, 20, 0), TileColour(Grass));  // no fog
    EXPECT_EQ(At({5, 5}, 20, 0), MarkColour(735));
    // The survey of the same land shows the road.
    duel.RevealAll();
    Draw(false);
    EXPECT_EQ(At({6, 5}, 20, 0), RoadColour);
}

TEST_F(AreaScene, TheSurveyHidesWhatTheFogHides)
{
    duel.world.AddGuard(std::make_unique<MapGuard>(MapPoint{5, 7}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    duel.red->Fog().ApplySpans(5, 5, 2, true);
    Draw(false);
    EXPECT_EQ(At({5, 5}, 20, 0), FogColour);
    duel.RevealAll();
    Draw(false);
    EXPECT_EQ(At({5, 7}, 0, -5), CreatureColour(0));
}

TEST_F(AreaScene, OnlyAGuardedSiteShowsItsStrongestGuardOnTheSurvey)
{
    duel.RevealAll();
    VisitableConstruction& guarded = AddSite({4, 6});
    guarded.Guards().SetSlot(0, 3, 10);
    AddSite({6, 4});
    Draw(false);
    EXPECT_EQ(At({4, 6}, 0, -5), CreatureColour(3));
    EXPECT_EQ(At({6, 4}, 0, -5), TileColour(Grass));
    EXPECT_EQ(At({6, 4}, 20, -5), DecorationColour);
}

TEST_F(AreaScene, AMinesFlagsStandAfterItsLowerNeighboursOnTheSurvey)
{
    duel.RevealAll();
    AddMine({5, 5}, 0);
    const Point flagPoint{18, -2};
    // A group to the right of the mine (depth between the mine's cell and its lower-right one) is
    // covered by the flag, which takes the depth of (x + 1, y + 1).
    duel.world.AddGuard(std::make_unique<MapGuard>(MapPoint{6, 5}, 0, 50, 30, MapGuardDisposition::MayJoin, false));
    Draw(false);
    EXPECT_EQ(At({5, 5}, flagPoint.x + 1, flagPoint.y + 1), FlagColour(156));
}

TEST_F(AreaScene, AHeroBelowRightOfAMineSharesItsFlagsDepthAndIsQueuedAfterIt)
{
    duel.RevealAll();
    AddMine({5, 5}, 0);
    duel.world.MoveHero(duel.redHero->Position(), {6, 6});
    Draw(false);
    // The flag at (18, -2) of the mine lies inside the hero's body.
    EXPECT_EQ(At({5, 5}, 19, -1), HeroColour(Knight, 0));
}

TEST_F(AreaScene, HeroFlagsOnTheSurveyStandOnePixelLowerThanOnTheMap)
{
    duel.RevealAll();
    duel.world.MoveHero(duel.redHero->Position(), {5, 5});
    Draw(false);
    const int32_t facing = duel.redHero->Facing() & 7;
    const Point offset = HeroFlagOffsets[static_cast<size_t>(facing)][0];
    const uint16_t flag = FlagColour(facing > 3 ? 162u : 156u);
    const int32_t x = offset.x - 5 + 1;
    EXPECT_EQ(At({5, 5}, x, offset.y - 40), flag);
    EXPECT_NE(At({5, 5}, x, offset.y - 41), flag);
}

}  // namespace
