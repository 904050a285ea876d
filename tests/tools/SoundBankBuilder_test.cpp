// The generated game.sfx: every sound the game plays is there, the same on every build, never clipped,
// loops join without a click, and the game's bank reads the written file back exactly.

#include "tools/builder/SoundBankBuilder.h"

#include "device/FileSystem.h"
#include "game/media/SoundBank.h"
#include "game/media/SoundIds.h"
#include "vuvoz/base/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

TEST(SoundBankBuilder, EverySoundTheGamePlaysIsInTheBank)
{
    // Ids come from the game's own choosers as well as by name, so a sound they start to return is
    // checked here too. Repeats in the list do no harm.
    std::vector<SoundId> played = {SoundBattleStart, SoundLevelUp, SoundCapture, SoundDig,
                                   SoundSea,         SoundVanish,  SoundTeleport};
    for (uint32_t x = 0; x < SoundPickUpCount; ++x)
        played.push_back(PickUpSoundFor(x, 0));
    // A terrain and road pair may have no step sound. SoundNone is skipped because it is no index
    // into the bank.
    for (int terrain = 0; terrain < 12; ++terrain)
        for (bool road : {false, true})
            if (StepSoundFor(terrain, road) != SoundNone)
                played.push_back(StepSoundFor(terrain, road));
    for (SoundId id : AmbientSoundIds)
        played.push_back(id);

    const std::vector<std::vector<int8_t>> sounds = SynthesiseSounds();
    ASSERT_EQ(sounds.size(), SoundCount);
    for (SoundId id : played) {
        // This stops the test, since the next line indexes the vector with the id.
        ASSERT_LT(id, sounds.size());
        EXPECT_GT(sounds[id].size(), 1000u) << "sound " << id;
    }
    // Ids that nothing above collected must still hold samples, though here a single one is
    // enough.
    for (SoundId id = 0; id < SoundCount; ++id)
        EXPECT_FALSE(sounds[id].empty()) << "gap at sound " << id;
    EXPECT_TRUE(SynthesiseSound(SoundCount).empty());
    EXPECT_TRUE(SynthesiseSound(SoundNone).empty());
}

TEST(SoundBankBuilder, OutputIsTheSameOnEveryBuild)
{
    // Two builds in one run catch state carried over from the first; the recorded size and hash
    // below catch what differs between compilers or changes over time.
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(BuildSoundBankImage(first));
    ASSERT_TRUE(BuildSoundBankImage(second));
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 4u + 8u * SoundCount);
    // Recorded once: every compiler must make these bytes, so nothing may hang on what a compiler
    // chooses (the order it evaluates a call's arguments in, say).
    uint32_t hash = 2166136261u;
    // 32-bit FNV-1a: the unsigned product wraps by design, and the result depends on byte order as
    // well as values. A deliberate change to any sound needs both recorded figures renewed.
    for (uint8_t byte : first)
        hash = (hash ^ byte) * 16777619u;
    EXPECT_EQ(first.size(), 169688u);
    EXPECT_EQ(hash, 0xC76D1C7Fu);
}

TEST(SoundBankBuilder, SoundsAreNeitherClippedNorSilent)
{
    for (SoundId id = 0; id < SoundCount; ++id) {
        const std::vector<int8_t> s = SynthesiseSound(id);
        int peak = 0;
        // Widened to int, -128 gives a peak of 128 and fails the upper limit.
        for (int8_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GE(peak, 30) << "sound " << id << " is nearly silent";
        EXPECT_LE(peak, 100) << "sound " << id << " is too loud to mix with others";
    }
}

TEST(SoundBankBuilder, LoopsJoinWithoutAClick)
{
    std::vector<SoundId> loops(std::begin(AmbientSoundIds), std::end(AmbientSoundIds));
    for (SoundId id : {SoundStepGrass, SoundStepSand, SoundStepLava, SoundStepSnow, SoundStepRoad})
        loops.push_back(id);
    for (SoundId id : loops) {
        const std::vector<int8_t> s = SynthesiseSound(id);
        ASSERT_GE(s.size(), 2u);
        // The step from the last sample back to the first is no larger than the steps inside.
        int largest = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        // The two limits work together: with inner steps up to 5 the join may be 8, with 12 it may
        // be 12, and with 40 the next line still holds it to 16.
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(largest, 8)) << "sound " << id;
        EXPECT_LE(std::abs(s.front() - s.back()), 16) << "sound " << id;
    }
}

TEST(SoundBankBuilder, WrittenFileReadsBackExactly)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("zv-sfx-" + std::to_string(std::random_device{}()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(BuildSoundBankFile(folder.string() + "/"));

    SoundBank bank;
    const std::u16string path = device::GamePath((folder / "game.sfx").string());
    ASSERT_TRUE(bank.Open(String(path.c_str())));
    ASSERT_EQ(bank.EntryCount(), SoundCount);
    for (SoundId id = 0; id < SoundCount; ++id) {
        const std::vector<int8_t> expected = SynthesiseSound(id);
        // The length must match first, because the comparison below reads that many samples from
        // the bank's buffer.
        ASSERT_EQ(bank.Decode(id), static_cast<int32_t>(expected.size())) << id;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bank.Samples())) << id;
    }
    EXPECT_EQ(bank.Decode(SoundNone), -1);
    // Closed before the folder goes, as some platforms refuse to delete an open file.
    bank.Close();
    std::filesystem::remove_all(folder);
}

}  // namespace
