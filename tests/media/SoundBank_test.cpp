// The sound bank: the layout of game.sfx, lookups by id, playing through the device, and files that
// are cut, damaged or change under the open bank.

#include "game/media/SoundBank.h"

#include "device/FileSystem.h"
#include "game/media/SoundIds.h"
#include "vuvoz/base/String.h"
#include "vuvoz/platform/SoundDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<int8_t>> SampleSounds()
{
    std::vector<std::vector<int8_t>> sounds;
    std::vector<int8_t> a(3000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<int8_t>((i * 7) % 200 - 100);
    sounds.push_back(a);
    sounds.push_back({});  // an empty entry
    sounds.push_back(std::vector<int8_t>(40000, 12));
    sounds.push_back({-128});
    return sounds;
}

std::vector<uint8_t> SampleImage()
{
    std::vector<uint8_t> image;
    EXPECT_TRUE(SoundBank::BuildImage(SampleSounds(), image));
    return image;
}

void PutWord(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const std::vector<uint8_t>& image, size_t at)
{
    return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
        uint32_t(image[at + 3]) << 24;
}

class TempFile {
public:
    explicit TempFile(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("zv-soundbank-" + std::to_string(std::random_device{}()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name))
    { }
    ~TempFile() { std::filesystem::remove(m_path); }
    void Write(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    String GamePath() const
    {
        std::u16string path = device::GamePath(m_path.string());
        return String(path.c_str());
    }

private:
    std::filesystem::path m_path;
};

TEST(SoundBank, LayoutIsCountThenSizedEntries)
{
    std::vector<std::vector<int8_t>> sounds = SampleSounds();
    std::vector<uint8_t> image = SampleImage();
    ASSERT_GE(image.size(), 4u);
    EXPECT_EQ(GetWord(image, 0), sounds.size());
    size_t at = 4;
    for (const std::vector<int8_t>& sound : sounds) {
        ASSERT_LE(at + 8, image.size());
        EXPECT_EQ(GetWord(image, at), sound.size());
        at += 8 + GetWord(image, at + 4);
    }
    EXPECT_EQ(at, image.size());
}

TEST(SoundBank, DecodesEveryEntryAndRefusesIdsBeyondTheCount)
{
    std::vector<std::vector<int8_t>> sounds = SampleSounds();
    std::vector<uint8_t> image = SampleImage();
    SoundBank bank;
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_EQ(bank.Decode(0), -1);
    ASSERT_TRUE(bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_EQ(bank.EntryCount(), sounds.size());
    for (uint16_t id = 0; id < sounds.size(); ++id) {
        ASSERT_EQ(bank.Decode(id), static_cast<int32_t>(sounds[id].size())) << id;
        EXPECT_EQ(std::vector<int8_t>(bank.Samples(), bank.Samples() + sounds[id].size()), sounds[id]) << id;
    }
    EXPECT_EQ(bank.Decode(static_cast<uint16_t>(sounds.size())), -1);
    EXPECT_EQ(bank.Decode(SoundNone), -1);  // water's step sound: beyond every bank

    // The codec keeps nothing between calls: the same entry twice gives the same samples.
    ASSERT_EQ(bank.Decode(0), 3000);
    std::vector<int8_t> first(bank.Samples(), bank.Samples() + 3000);
    bank.Decode(2);
    ASSERT_EQ(bank.Decode(0), 3000);
    EXPECT_EQ(std::vector<int8_t>(bank.Samples(), bank.Samples() + 3000), first);
}

TEST(SoundBank, OpensTheFileAndReadsEntriesFromIt)
{
    TempFile file("game.sfx");
    file.Write(SampleImage());
    SoundBank bank;
    ASSERT_TRUE(bank.Open(file.GamePath()));
    EXPECT_EQ(bank.EntryCount(), 4u);
    EXPECT_EQ(bank.Decode(2), 40000);
    EXPECT_EQ(bank.Samples()[39999], 12);
    EXPECT_EQ(bank.Decode(3), 1);
    EXPECT_EQ(bank.Samples()[0], -128);

    // The file is read at each decode: cut it under the open bank and the cut entries fail cleanly.
    std::vector<uint8_t> image = SampleImage();
    image.resize(image.size() / 2);
    file.Write(image);
    EXPECT_EQ(bank.Decode(2), -1);
    EXPECT_EQ(bank.Decode(3), -1);
    bank.Close();
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_EQ(bank.EntryCount(), 0u);
    EXPECT_EQ(bank.Decode(0), -1);
}

TEST(SoundBank, FailedOpenKeepsTheBankThatWasOpen)
{
    std::vector<uint8_t> image = SampleImage();
    SoundBank bank;
    ASSERT_TRUE(bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())));
    TempFile missing("missing.sfx");
    EXPECT_FALSE(bank.Open(missing.GamePath()));
    const uint8_t junk[3] = {1, 2, 3};
    EXPECT_FALSE(bank.OpenImage(junk, 3));
    EXPECT_TRUE(bank.IsOpen());
    EXPECT_EQ(bank.EntryCount(), 4u);
    EXPECT_EQ(bank.Decode(0), 3000);
}

TEST(SoundBank, EveryCutOfTheFileIsRefused)
{
    std::vector<uint8_t> image = SampleImage();
    for (size_t size = 0; size < image.size(); ++size) {
        SoundBank bank;
        EXPECT_FALSE(bank.OpenImage(image.data(), static_cast<uint32_t>(size))) << size;
        EXPECT_EQ(bank.EntryCount(), 0u);
    }
}

TEST(SoundBank, ImplausibleTablesAreRefused)
{
    const std::vector<uint8_t> good = SampleImage();
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const size_t second = 4 + 8 + GetWord(good, 8);  // the second entry's D field
    const Case cases[] = {
        {"count beyond the file", 0, 1000000},
        {"count of all ones", 0, 0xFFFFFFFF},
        {"encoded size past the end", 8, 0x7FFFFFFF},
        {"encoded size of all ones", 8, 0xFFFFFFFF},
        {"more samples than bits", 4, GetWord(good, 8) * 8 + 1},
        {"a sound longer than any the game has", second, SoundBank::MaxSampleCount + 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = good;
        PutWord(image, c.at, c.value);
        SoundBank bank;
        EXPECT_FALSE(bank.OpenImage(image.data(), static_cast<uint32_t>(image.size()))) << c.what;
    }
    // A count smaller than the entries present is a bank of fewer sounds, with bytes to spare.
    std::vector<uint8_t> fewer = good;
    PutWord(fewer, 0, 1);
    SoundBank bank;
    ASSERT_TRUE(bank.OpenImage(fewer.data(), static_cast<uint32_t>(fewer.size())));
    EXPECT_EQ(bank.EntryCount(), 1u);
    EXPECT_EQ(bank.Decode(1), -1);
}

TEST(SoundBank, FlippedBitsNeverReadOutOfBounds)
{
    const std::vector<uint8_t> good = SampleImage();
    // Where each entry starts (its D field) in the undamaged image, and the entry count.
    std::vector<size_t> starts;
    {
        SoundBank bank;
        ASSERT_TRUE(bank.OpenImage(good.data(), static_cast<uint32_t>(good.size())));
        size_t at = 4;
        for (uint16_t id = 0; id < bank.EntryCount(); ++id) {
            EXPECT_GE(bank.Decode(id), 0) << id;
            starts.push_back(at);
            at += 8 + GetWord(good, at + 4);
        }
        ASSERT_EQ(at, good.size());
    }
    // An entry decodes from its own header and codes only, and it starts where the sizes before it put
    // it: a flip in the count can move every entry, one in an entry's header that entry and those after
    // it, one in its codes that entry alone. The entries a flip cannot reach read exactly the bytes of
    // the undamaged image, which decode whole above.
    auto reachable = [&](size_t byte, uint16_t id) {
        if (byte < 4)
            return true;
        size_t owner = starts.size() - 1;
        while (starts[owner] > byte)
            --owner;
        return id == owner || (byte < starts[owner] + 8 && id > owner);
    };
    // Every bit of the table and of the first entry's codes, and a stride through the rest.
    for (size_t bit = 0; bit < good.size() * 8; bit += (bit < 800 ? 1 : 97)) {
        std::vector<uint8_t> image = good;
        image[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        SoundBank bank;
        if (!bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())))
            continue;
        for (uint16_t id = 0; id < bank.EntryCount(); ++id) {
            if (!reachable(bit / 8, id))
                continue;
            int32_t length = bank.Decode(id);
            EXPECT_GE(length, -1);
            EXPECT_LE(length, static_cast<int32_t>(SoundBank::MaxSampleCount));
        }
    }
}

TEST(SoundBank, DamagedCodesPlayNothing)
{
    // An entry that lies within the file but whose codes give out before its samples (all 0 bits:
    // the first unary run meets the end of the entry) decodes to nothing.
    std::vector<uint8_t> image;
    ASSERT_TRUE(SoundBank::BuildImage({std::vector<int8_t>(100, 1), std::vector<int8_t>(10, 2)}, image));
    const uint32_t codes = GetWord(image, 8);
    for (size_t i = 12; i < 12 + codes; ++i)
        image[i] = 0;
    SoundBank bank;
    ASSERT_TRUE(bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(bank.Decode(0), -1);
    EXPECT_EQ(bank.Decode(1), 10);  // the entry after it is whole
}

// ---- Playing through the device.

class SilentOutput : public device::WaveOut {
public:
    bool Write(int, const int16_t*, uint32_t) override { return true; }
    void Reset() override { }
    bool IsSilent() const override { return true; }
};

bool OpenQuietDevice(SoundDevice& device)
{
    return device.Open([](device::WaveOutListener&) { return std::make_unique<SilentOutput>(); });
}

TEST(SoundBank, PlaysOnlyWithAnOpenDeviceAndSoundOn)
{
    std::vector<uint8_t> image = SampleImage();
    SoundBank bank;
    ASSERT_TRUE(bank.OpenImage(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(bank.Play(0, false), -1);  // no device

    SoundDevice device;
    bank.SetDevice(&device);
    EXPECT_EQ(bank.Play(0, false), -1);  // device closed
    ASSERT_TRUE(OpenQuietDevice(device));
    EXPECT_EQ(bank.Play(0, false), 0);
    EXPECT_EQ(bank.Play(2, true), 1);
    EXPECT_EQ(bank.Play(1, false), -1);  // an empty sound has nothing to play
    EXPECT_EQ(bank.Play(4, false), -1);  // beyond the bank
    EXPECT_EQ(bank.Play(SoundNone, false), -1);
    EXPECT_EQ(bank.PlayOnChannel(1, 3), 1);
    EXPECT_EQ(bank.PlayOnChannel(9, 3), -1);
    EXPECT_EQ(bank.PlayOnChannel(5, 99), -1);

    bank.SetNoSound(true);
    EXPECT_EQ(bank.Play(0, false), -1);
    EXPECT_EQ(bank.PlayOnChannel(2, 0), -1);
    bank.SetNoSound(false);
    // The channels no sound was started on are still free: 0 and 1 play, so 2 is next.
    EXPECT_EQ(bank.Play(0, false), 2);

    // Eight busy channels refuse the ninth sound.
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(bank.Play(2, true), i);
    EXPECT_EQ(bank.Play(2, true), -1);
    device.Close();
    EXPECT_EQ(bank.Play(0, false), -1);
}

TEST(SoundIds, StepSoundByTerrain)
{
    const SoundId expected[12] = {SoundNone, 17, 20, 15, 15, 18, 17, 19, 19, 19, 17, 17};
    for (int terrain = 0; terrain < 12; ++terrain) {
        EXPECT_EQ(StepSoundFor(terrain, false), expected[terrain]) << terrain;
        EXPECT_EQ(StepSoundFor(terrain, true), 20) << terrain;
    }
    EXPECT_EQ(StepSoundFor(12, false), SoundNone);
    EXPECT_EQ(StepSoundFor(-1, false), SoundNone);
    EXPECT_EQ(PickUpSoundFor(0, 0), 8);
    EXPECT_EQ(PickUpSoundFor(3, 1), 12);
    EXPECT_EQ(PickUpSoundFor(7, 9), 9);
}

}  // namespace
