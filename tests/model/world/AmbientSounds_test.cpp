// The ambient map sounds against a recording output: who is heard at which volume, what fades out, what a
// full mixer refuses, and that a closed device hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/AmbientSounds.h"
#include "game/model/world/Passability.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "tests/support/ModelTestSupport.h"

namespace {

class RecordingOutput : public AmbientOutput {
public:
    bool open = true;
    int freeChannels = 8;
    std::vector<std::string> log;
    std::vector<int32_t> volumes = std::vector<int32_t>(8, 0);
    std::vector<int> playing = std::vector<int>(8, -1);  // sound id by channel

    bool IsOpen() const override { return open; }
    int Play(uint16_t soundId) override
    {
        log.push_back("play " + std::to_string(soundId));
        for (int channel = 0; channel < freeChannels; ++channel)
            if (playing[static_cast<size_t>(channel)] == -1) {
                playing[static_cast<size_t>(channel)] = soundId;
                volumes[static_cast<size_t>(channel)] = 256;
                return channel;
            }
        return -1;
    }
    void SetVolume(int channel, int32_t volume) override { volumes[static_cast<size_t>(channel)] = volume; }
    void Stop(int channel) override
    {
        log.push_back("stop " + std::to_string(playing[static_cast<size_t>(channel)]));
        playing[static_cast<size_t>(channel)] = -1;
    }
    // The volume the sound plays at, or -1 when it does not play.
    int32_t VolumeOf(int soundId) const
    {
        for (size_t channel = 0; channel < playing.size(); ++channel)
            if (playing[channel] == soundId)
                return volumes[channel];
        return -1;
    }
    int Channels() const
    {
        int n = 0;
        for (int id : playing)
            n += id != -1 ? 1 : 0;
        return n;
    }
};

constexpr int Grass = 3;

// A 20 x 20 grass map; sea along the left edge (column 0 water, column 1 a coast).
class AmbientWorld : public ModelWorld {
public:
    AmbientWorld() : ModelWorld(20, 20)
    {
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x)
                world.SetCell(x, y, UniformCell(x == 0 ? 0 : Grass));
        for (int32_t y = 0; y < 20; ++y)
            world.SetCell(1, y, 0xFFFF0000u | (Grass << 12) | (Grass << 8) | (Grass << 4) | 0);  // left corner water
    }
    // A one-cell decoration with the sound.
    void Decorate(MapPoint at, uint16_t sound)
    {
        Avatar avatar;
        avatar.ambientSoundId = sound;
        avatar.footprint.push_back(FootprintCell{0, 0, 0});
        database.avatars.avatars.push_back(avatar);
        world.SetCell(at.x, at.y,
                      WithDecoration(UniformCell(Grass), static_cast<uint16_t>(database.avatars.Count() - 1)));
    }
    RecordingOutput output;
    AmbientSounds sounds{output};
    void Start() { ASSERT_TRUE(sounds.Start(world, database)); }
};

TEST(AmbientSounds, TheCoastIsHeardLoudestOnItAndLessOneStepInland)
{
    AmbientWorld a;
    a.Start();
    EXPECT_EQ(a.sounds.SoundAt(1, 5), AmbientSounds::SeaSound);
    EXPECT_EQ(a.sounds.SoundAt(2, 5), AmbientSounds::NoSound);
    a.sounds.Update({1, 5});
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 100);
    a.sounds.Update({2, 5});
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 75);
    EXPECT_EQ(a.output.log, (std::vector<std::string>{"play 7"}));  // re-levelled, not restarted
}

TEST(AmbientSounds, VolumesFallWithDistanceAndASoundFiveCellsAwayFadesOut)
{
    AmbientWorld a;
    a.Decorate({10, 10}, 3);
    a.Start();
    for (int32_t distance = 0; distance <= 4; ++distance) {
        a.sounds.Update({10 + distance, 10 - distance / 2});
        EXPECT_EQ(a.output.VolumeOf(3), AmbientSounds::VolumeFor(distance)) << distance;
    }
    EXPECT_EQ(a.output.VolumeOf(3), 12);
    a.sounds.Update({15, 10});
    EXPECT_EQ(a.output.VolumeOf(3), -1);
    EXPECT_EQ(a.output.Channels(), 0);
    EXPECT_EQ(a.sounds.FindPlaying(3), -1);
    EXPECT_EQ(a.output.log.back(), "stop 3");
}

TEST(AmbientSounds, OneSoundOfTwoDecorationsPlaysOnceAtTheNearestDistance)
{
    AmbientWorld a;
    a.Decorate({10, 12}, 5);
    a.Decorate({14, 10}, 5);
    a.Start();
    a.sounds.Update({10, 10});
    EXPECT_EQ(a.output.Channels(), 1);
    EXPECT_EQ(a.output.VolumeOf(5), 50);
}

TEST(AmbientSounds, AtAMapCornerOnlyTheCellsOnTheMapAreHeard)
{
    AmbientWorld a;
    a.Decorate({4, 4}, 9);
    a.Decorate({19, 19}, 11);
    a.Start();
    a.sounds.Update({19, 19});
    EXPECT_EQ(a.output.VolumeOf(11), 100);
    EXPECT_EQ(a.output.VolumeOf(9), -1);
    a.sounds.Update({0, 0});
    EXPECT_EQ(a.output.VolumeOf(9), 12);
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 100);
    EXPECT_EQ(a.output.VolumeOf(11), -1);
}

TEST(AmbientSounds, StopAllThenUpdateAtTheSameCellStartsEverySoundAgain)
{
    AmbientWorld a;
    a.Decorate({3, 3}, 2);
    a.Start();
    a.sounds.Update({2, 3});
    ASSERT_EQ(a.output.Channels(), 2);
    a.sounds.StopAll();
    EXPECT_EQ(a.output.Channels(), 0);
    EXPECT_TRUE(a.sounds.PlayingList().empty());
    a.sounds.Update({2, 3});
    EXPECT_EQ(a.output.Channels(), 2);
    EXPECT_EQ(a.output.VolumeOf(2), 75);
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 75);
}

TEST(AmbientSounds, SoundsStoppedWhileTheMixerWasClosedStartAgainOnceItOpens)
{
    AmbientWorld a;
    a.Decorate({3, 3}, 2);
    a.Start();
    a.sounds.Update({2, 3});
    ASSERT_EQ(a.output.Channels(), 2);
    // The mixer closes (its channels are gone with it) and the map stops its sounds meanwhile.
    a.output.open = false;
    a.output.playing.assign(8, -1);
    a.sounds.StopAll();
    EXPECT_TRUE(a.sounds.PlayingList().empty());
    a.output.open = true;
    a.sounds.Update({2, 3});
    EXPECT_EQ(a.output.VolumeOf(2), 75);
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 75);
}

TEST(AmbientSounds, ASoundTheMixerRefusesIsKeptAndNotAskedAgain)
{
    AmbientWorld a;
    a.Decorate({10, 10}, 4);
    a.Start();
    a.output.freeChannels = 0;
    a.sounds.Update({10, 10});
    ASSERT_EQ(a.sounds.FindPlaying(4), 0);
    EXPECT_EQ(a.sounds.PlayingList()[0].channel, -1);
    a.output.freeChannels = 8;
    a.sounds.Update({11, 10});
    EXPECT_EQ(a.output.Channels(), 0);
    EXPECT_EQ(a.output.log, (std::vector<std::string>{"play 4"}));
    // Once out of hearing it is forgotten, and heard again when wanted again.
    a.sounds.Update({16, 16});
    EXPECT_EQ(a.sounds.FindPlaying(4), -1);
    a.sounds.Update({10, 10});
    EXPECT_EQ(a.output.VolumeOf(4), 100);
}

TEST(AmbientSounds, AClosedDevicePlaysAndRecordsNothing)
{
    AmbientWorld a;
    a.Start();
    a.output.open = false;
    a.sounds.Update({1, 1});
    EXPECT_TRUE(a.output.log.empty());
    EXPECT_TRUE(a.sounds.PlayingList().empty());
}

TEST(AmbientSounds, ClearUnbindsAndForgetsTheGrid)
{
    AmbientWorld a;
    a.Start();
    a.sounds.Update({1, 1});
    EXPECT_TRUE(a.sounds.IsBound());
    a.sounds.Clear();
    EXPECT_FALSE(a.sounds.IsBound());
    EXPECT_EQ(a.output.Channels(), 0);
    EXPECT_EQ(a.sounds.SoundAt(1, 1), AmbientSounds::NoSound);
    a.sounds.Update({1, 1});
    EXPECT_EQ(a.output.Channels(), 0);
}

// A map whose sound grid cannot be made (here one with no cells) is bound all the same: what the last map
// played fades out, and no listening point, on the map or off it, plays anything or reads a cell.
TEST(AmbientSounds, AMapWhoseGridCannotBeMadeIsBoundAndSilent)
{
    AmbientWorld a;
    a.Start();
    a.sounds.Update({1, 5});
    ASSERT_EQ(a.output.Channels(), 1);

    World empty;
    EXPECT_TRUE(a.sounds.Start(empty, a.database));
    EXPECT_TRUE(a.sounds.IsBound());
    EXPECT_EQ(a.output.Channels(), 0) << "the old map's sea fades out";
    a.output.log.clear();
    for (MapPoint cell : {MapPoint{0, 0}, MapPoint{1, 5}, MapPoint{-3, -3}, MapPoint{25, 25}}) {
        a.sounds.Update(cell);
        EXPECT_EQ(a.sounds.SoundAt(cell.x, cell.y), AmbientSounds::NoSound);
    }
    EXPECT_TRUE(a.output.log.empty());
    EXPECT_TRUE(a.sounds.PlayingList().empty());
    a.sounds.Clear();
    EXPECT_FALSE(a.sounds.IsBound());
}

// With sound off the map's sounds are not worked out at the start; the first update that finds the
// mixer open works them out from the map and plays what is heard there.
TEST(AmbientSounds, WithTheMixerClosedTheGridWaitsForTheFirstUpdateWithItOpen)
{
    AmbientWorld a;
    a.Decorate({10, 10}, 3);
    a.output.open = false;
    a.Start();
    EXPECT_TRUE(a.sounds.IsBound());
    EXPECT_EQ(a.sounds.SoundAt(1, 5), AmbientSounds::NoSound) << "no grid while the mixer is closed";
    EXPECT_EQ(a.sounds.SoundAt(10, 10), AmbientSounds::NoSound);
    a.sounds.Update({1, 5});
    EXPECT_TRUE(a.output.log.empty());
    a.output.open = true;
    a.sounds.Update({1, 5});
    EXPECT_EQ(a.sounds.SoundAt(1, 5), AmbientSounds::SeaSound);
    EXPECT_EQ(a.sounds.SoundAt(10, 10), 3);
    EXPECT_EQ(a.output.VolumeOf(AmbientSounds::SeaSound), 100);
    a.sounds.Clear();
    a.sounds.Update({1, 5});
    EXPECT_EQ(a.sounds.SoundAt(1, 5), AmbientSounds::NoSound) << "an unbound sound map builds nothing";
}

// The whole grid as one pass over the map lays it, in cell order: the sea and the decorations row by row,
// then the visitable sites, the unowned ownables and each player's, later writes over earlier ones.
std::vector<uint16_t> WholeGrid(const World& world, const GameObjectDatabase& database)
{
    const int32_t w = world.Width();
    const int32_t h = world.Height();
    std::vector<uint16_t> grid(static_cast<size_t>(w) * static_cast<size_t>(h), AmbientSounds::NoSound);
    auto put = [&](int64_t x, int64_t y, uint16_t id) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            grid[static_cast<size_t>(y * w + x)] = id;
    };
    auto stamp = [&](const Avatar* avatar, int64_t x, int64_t y) {
        if (avatar != nullptr && avatar->ambientSoundId != Avatar::NoSound)
            for (const FootprintCell& cell : avatar->footprint)
                put(x + cell.dx, y + cell.dy, avatar->ambientSoundId);
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t value = world.CellAt(x, y);
            const uint16_t decoration = CellDecorationOf(value);
            if (decoration == NoDecoration && LowestCornerKind(value) == WaterTerrain)
                put(x, y, AmbientSounds::SeaSound);
            else if (decoration < PathElementDecoration)
                stamp(database.avatars.At(decoration), x, y);
        }
    auto construction = [&](const MapConstruction& c, const ObjectTemplate& shape) {
        for (const SpritePart& part : shape.spriteParts)
            stamp(database.avatars.At(part.avatarIndex), int64_t{c.Position().x} + part.dx,
                  int64_t{c.Position().y} + part.dy);
    };
    for (const auto& site : world.Constructions())
        construction(*site, site->Template());
    for (const auto& ownable : world.UnownedOwnables())
        construction(*ownable, ownable->Template());
    for (int p = 0; p < world.PlayerCount(); ++p)
        for (int i = 0; i < world.PlayerAt(p)->OwnedCount(); ++i)
            construction(*world.PlayerAt(p)->OwnedAt(i), world.PlayerAt(p)->OwnedAt(i)->Template());
    return grid;
}

// A 53 x 37 map (blocks cut at its right and bottom edges) strewn with water corners, roads and
// decorations whose footprints reach up, left, down and right of their cells and overlap, with sites and
// mines laid over them, two of the mines overlapping each other.
class ScatteredWorld : public ModelWorld {
public:
    ScatteredWorld() : ModelWorld(53, 37)
    {
        const std::vector<std::vector<FootprintCell>> footprints = {
            {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {{0, -2, -1}, {0, 0, 0}},
            {{0, 0, 0}, {0, 3, 2}, {0, -1, 3}},
            {{0, 0, 0}},
        };
        for (size_t i = 0; i < 8; ++i) {
            Avatar avatar;
            avatar.ambientSoundId = i == 7 ? Avatar::NoSound : static_cast<uint16_t>(20 + i);
            const auto& footprint = footprints[i % footprints.size()];
            avatar.footprint.assign(footprint.begin(), footprint.end());
            database.avatars.avatars.push_back(avatar);
        }
        uint32_t seed = 99;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFF;
        };
        for (int32_t y = 0; y < world.Height(); ++y)
            for (int32_t x = 0; x < world.Width(); ++x) {
                uint32_t cell = UniformCell(Grass);
                if (next() % 5 == 0)
                    cell = (cell & 0xFFFFFFF0u) | WaterTerrain;  // a coast
                const uint32_t roll = next() % 10;
                if (roll < 3)
                    cell = WithDecoration(cell, static_cast<uint16_t>(next() % 8));
                else if (roll == 3)
                    cell = WithDecoration(cell, static_cast<uint16_t>(PathElementDecoration + next() % 3));
                world.SetCell(x, y, cell);
            }
        for (int i = 0; i < 6; ++i) {
            VisitableTemplate& site = sites[static_cast<size_t>(i)];
            site.AddSpriteCells(database.avatars, static_cast<uint16_t>(i), 1, 0);
            site.AddSpriteCells(database.avatars, static_cast<uint16_t>(7 - i), 0, 1);
            world.AddConstruction(std::make_unique<VisitableConstruction>(
                site, MapPoint{static_cast<int32_t>(next() % 53), static_cast<int32_t>(next() % 37)}, false));
        }
        mines[0].AddSpriteCells(database.avatars, 0, 0, 0);
        mines[1].AddSpriteCells(database.avatars, 3, 0, 0);
        for (size_t i = 0; i < mines.size(); ++i) {
            auto mine = std::make_unique<OwnableConstruction>(mines[i], MapPoint{16, 15});
            mineAt[i] = mine.get();
            world.AddOwnableConstruction(std::move(mine), false);
        }
    }
    std::array<VisitableTemplate, 6> sites;
    std::array<OwnableTemplate, 2> mines;
    std::array<OwnableConstruction*, 2> mineAt{};
    RecordingOutput output;
    AmbientSounds sounds{output};
};

// Only the blocks near a listening point are worked out, each when first heard; whatever the order, every
// cell ends as the whole grid's pass over the map lays it.
TEST(AmbientSounds, BlocksWorkedOutWhenHeardMatchTheWholeGrid)
{
    ScatteredWorld a;
    const std::vector<uint16_t> whole = WholeGrid(a.world, a.database);
    ASSERT_TRUE(a.sounds.Start(a.world, a.database));
    for (MapPoint cell : {MapPoint{52, 36}, MapPoint{16, 15}, MapPoint{0, 20}, MapPoint{31, 0}})
        a.sounds.Update(cell);
    for (int32_t y = 0; y < a.world.Height(); ++y)
        for (int32_t x = 0; x < a.world.Width(); ++x)
            ASSERT_EQ(a.sounds.SoundAt(x, y), whole[static_cast<size_t>(y * a.world.Width() + x)]) << x << "," << y;
}

// The grid is the map's as it stood at the start: a mine that changes hands afterwards is laid in the
// order it had then, however late its block is first heard.
TEST(AmbientSounds, AConstructionChangingHandsKeepsTheSoundTheMapStartedWith)
{
    ScatteredWorld a;
    Player& player = a.AddPlayer(0);
    const std::vector<uint16_t> whole = WholeGrid(a.world, a.database);
    const uint16_t atStart = whole[static_cast<size_t>(15 * a.world.Width() + 16)];
    ASSERT_EQ(atStart, 23) << "the second mine is laid over the first";
    ASSERT_TRUE(a.sounds.Start(a.world, a.database));
    std::unique_ptr<OwnableConstruction> first = a.world.ReleaseUnownedOwnable(a.mineAt[0]);
    ASSERT_NE(first, nullptr);
    first->SetOwner(player.Colour());
    player.AddOwnedObject(std::move(first), false);
    ASSERT_EQ(WholeGrid(a.world, a.database)[static_cast<size_t>(15 * a.world.Width() + 16)], 20)
        << "laid anew, the first mine would now be on top";
    a.sounds.Update({16, 15});
    EXPECT_EQ(a.sounds.SoundAt(16, 15), atStart);
    EXPECT_EQ(a.output.VolumeOf(atStart), 100);
}

// A dig after the start changes a cell; where the hole it leaves would sound, the whole grid is worked
// out at the start, so the hole is not heard, as on a map whose grid was laid before the dig.
TEST(AmbientSounds, AHoleDugAfterTheStartIsNotHeard)
{
    for (const uint16_t holeSound : {Avatar::NoSound, uint16_t{31}}) {
        ScatteredWorld a;
        Avatar hole;
        hole.ambientSoundId = holeSound;
        hole.layers.push_back(AvatarLayer{TerrainHoleSprite(Grass), 0, 0, 0});
        hole.footprint.push_back(FootprintCell{0, 0, 0});
        a.database.avatars.avatars.push_back(hole);
        const MapPoint dug{40, 30};
        a.world.SetCell(dug.x, dug.y, UniformCell(Grass));
        ComputePassability(a.world);
        ASSERT_TRUE(IsClearGround(a.world, dug));
        const std::vector<uint16_t> whole = WholeGrid(a.world, a.database);
        a.output.open = false;
        ASSERT_TRUE(a.sounds.Start(a.world, a.database));
        DigAt(a.world, dug);
        ASSERT_NE(CellDecorationOf(a.world.CellAt(dug.x, dug.y)), NoDecoration);
        a.output.open = true;
        a.sounds.Update(dug);
        for (int32_t y = dug.y - 4; y <= dug.y + 4; ++y)
            for (int32_t x = dug.x - 4; x <= dug.x + 4; ++x)
                ASSERT_EQ(a.sounds.SoundAt(x, y), whole[static_cast<size_t>(y * a.world.Width() + x)])
                    << "hole sound " << holeSound << " at " << x << "," << y;
        EXPECT_EQ(a.output.VolumeOf(31), -1);
    }
}

}  // namespace
