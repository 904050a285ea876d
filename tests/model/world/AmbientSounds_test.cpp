// The ambient map sounds against a recording output: who is heard at which volume, what fades out, what a
// full mixer refuses, and that a closed device hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/world/AmbientSounds.h"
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

}  // namespace
