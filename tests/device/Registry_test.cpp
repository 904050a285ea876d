/*
 * The tests here check a registry held in memory and kept as a text file, one line for each value.
 * Values go in and out through key handles, and the file is then read directly, or loaded again
 * with Reset or SetStateFolder, to see what was really stored. When a write reaches the file
 * depends on the presented frames: before the first it is held, afterwards it is saved at once.
 * The registry file is shared state on disk, so tests that need a certain starting point remove or
 * write it first and then reset. The last test runs the text parser and formatter without a
 * device.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/Registry.h"
#include "device/RegistryStore.h"
#include "device/Session.h"
#include "tests/device/DeviceTestSupport.h"

#include <sys/stat.h>

namespace {

// The running program's registry, past the first frame: every write that changes a value is saved.
class RegistryTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Without a presented frame the writes would be held, and a test that reads the file
        // straight after a write would not find them.
        device::NotePresentedFrame();
    }
};

// A file that cannot be opened gives an empty string, so a later search in it fails with the text
// printed as empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text is complete on disk
    // before a following Reset reads it.
    std::ofstream(path) << text;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. If the read fails, the
// checks report it and the test goes on with whatever value holds, which starts as 0.
uint32_t ReadDWord(const char16_t* key, const char16_t* name, uint32_t& type)
{
    device::RegistryKey handle = device::OpenRegistryKey(key);
    EXPECT_NE(handle, nullptr);
    uint32_t value = 0;
    // Goes in as the room in the buffer and comes back as the size of the value.
    uint32_t size = sizeof(value);
    EXPECT_TRUE(device::ReadRegistryValue(handle, name, type, &value, size));
    EXPECT_EQ(size, 4u);
    device::CloseRegistryKey(handle);
    return value;
}

TEST_F(RegistryTest, AFreshDeviceHasItsBacklightTimeouts)
{
    // Removing the file before the reset is what brings the factory values back, since an existing
    // file would be loaded instead.
    std::remove(device::headless::RegistryFilePath().c_str());
    device::headless::Reset();
    uint32_t type = 0;
    EXPECT_EQ(ReadDWord(u"ControlPanel\\Backlight", u"BatteryTimeout", type), 30u);
    EXPECT_EQ(type, device::RegistryDWord);
    // The key is spelled in another case on purpose: lookups ignore case.
    EXPECT_EQ(ReadDWord(u"controlpanel\\BACKLIGHT", u"ACTimeout", type), 60u);
    EXPECT_EQ(device::OpenRegistryKey(u"ControlPanel\\Nothing"), nullptr);
    EXPECT_EQ(device::OpenRegistryKey(u"ControlPanel\\Back"), nullptr);  // a prefix of a key is no key
}

TEST_F(RegistryTest, WritesSurviveInTheFile)
{
    device::RegistryKey key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
    ASSERT_NE(key, nullptr);
    const uint32_t forever = 0x7FFFFFFF;
    ASSERT_TRUE(device::WriteRegistryValue(key, u"BatteryTimeout", device::RegistryDWord, &forever, 4));
    // The file shows these as 0102ab, two digits a byte, with the value's type number in the
    // brackets after hex.
    const uint8_t bytes[3] = {1, 2, 0xAB};
    ASSERT_TRUE(device::WriteRegistryValue(key, u"Blob", device::RegistryBinary, bytes, 3));
    device::CloseRegistryKey(key);
    const std::string text = ReadFile(device::headless::RegistryFilePath());
    EXPECT_NE(text.find("ControlPanel\\Backlight\\BatteryTimeout=dword:2147483647\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ControlPanel\\Backlight\\Blob=hex(3):0102ab\n"), std::string::npos) << text;

    device::headless::Reset();  // re-reads the file, as the next start would
    uint32_t type = 0;
    EXPECT_EQ(ReadDWord(u"ControlPanel\\Backlight", u"BatteryTimeout", type), 0x7FFFFFFFu);
    // This value was not written above, so finding it after the reload shows that a save stores
    // the whole registry and not just the changed values.
    EXPECT_EQ(ReadDWord(u"ControlPanel\\Backlight", u"ACTimeout", type), 60u);
    key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
    uint8_t read[3] = {};
    // One byte too few: the call must fail and raise size from 2 to 3.
    uint32_t size = 2;
    EXPECT_FALSE(device::ReadRegistryValue(key, u"Blob", type, read, size));
    EXPECT_EQ(size, 3u) << "a short buffer learns the size it needs";
    size = 3;
    EXPECT_TRUE(device::ReadRegistryValue(key, u"Blob", type, read, size));
    EXPECT_EQ(type, device::RegistryBinary);
    EXPECT_EQ(read[2], 0xAB);
    EXPECT_FALSE(device::ReadRegistryValue(key, u"Missing", type, read, size));
    // The backslash separates keys from value names in the file, so this name would read back as a
    // value Name under a deeper key Bad.
    EXPECT_FALSE(device::WriteRegistryValue(key, u"Bad\\Name", device::RegistryDWord, &forever, 4));
    EXPECT_FALSE(device::WriteRegistryValue(nullptr, u"X", device::RegistryDWord, &forever, 4));
    device::CloseRegistryKey(key);
}

TEST_F(RegistryTest, AKeyWithoutValuesCannotBeOpened)
{
    // A file that exists replaces the factory values rather than adding to them, which is why the
    // backlight key is gone after the reset.
    WriteFile(device::headless::RegistryFilePath(), "Other\\Key\\Value=dword:1\n");
    device::headless::Reset();
    EXPECT_EQ(device::OpenRegistryKey(u"ControlPanel\\Backlight"), nullptr);
    device::RegistryKey key = device::OpenRegistryKey(u"Other\\Key");
    EXPECT_NE(key, nullptr);
    device::CloseRegistryKey(key);
    // Other holds no value itself, but the path Other\Key\Value runs through it. A match must end
    // at a separator, unlike the Back prefix refused in the first test.
    device::RegistryKey above = device::OpenRegistryKey(u"Other");
    EXPECT_NE(above, nullptr) << "a key above a value exists";
    device::CloseRegistryKey(above);
    // Left in place, this file would be loaded by a later reset in the same state folder.
    std::remove(device::headless::RegistryFilePath().c_str());
}

// Start-up's writes wait for the first frame and are then saved together beside the frames (a reload, as
// the next write, waits for that save); after it a write is saved at once, and only when it changes a
// value (each save puts a new file in place, so the file's identity tells whether one happened).
TEST_F(RegistryTest, StartUpWritesAreSavedAfterTheFirstFrameAndOnlyChangesAreSaved)
{
    const std::string path = device::headless::RegistryFilePath();
    // Gives the file's inode number, with 0 standing for no file, so one comparison covers both a
    // missing file and a replaced one.
    const auto identity = [&path] {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    std::remove(path.c_str());
    device::headless::Reset();  // a fresh start: no frame shown yet
    device::RegistryKey key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
    ASSERT_NE(key, nullptr);
    const uint32_t longest = 0x7FFFFFFF;
    EXPECT_TRUE(device::WriteRegistryValue(key, u"BatteryTimeout", device::RegistryDWord, &longest, 4));
    EXPECT_TRUE(device::WriteRegistryValue(key, u"ACTimeout", device::RegistryDWord, &longest, 4));
    EXPECT_EQ(identity(), ino_t{0}) << "saved before the first frame";
    // No temporary either, so a save has not even been started.
    EXPECT_FALSE(std::filesystem::exists(device::headless::RegistryTemporaryPath()));
    uint32_t type = 0;
    // Held writes are already visible to readers, because reads are answered from memory and not
    // from the file.
    EXPECT_EQ(ReadDWord(u"ControlPanel\\Backlight", u"ACTimeout", type), longest);

    device::CloseRegistryKey(key);
    device::NotePresentedFrame();
    device::NotePresentedFrame();
    // Naming the same folder again is enough to force the reload. Reading the file directly here
    // could come before the save has finished.
    device::headless::SetStateFolder(device::headless::StateFolder());  // re-reads the file, after the save
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("ControlPanel\\Backlight\\BatteryTimeout=dword:2147483647\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ControlPanel\\Backlight\\ACTimeout=dword:2147483647\n"), std::string::npos) << text;
    EXPECT_EQ(ReadDWord(u"ControlPanel\\Backlight", u"BatteryTimeout", type), longest);
    // Taken once the held save is known to be done, as the base for the comparisons that follow.
    const ino_t first = identity();
    ASSERT_NE(first, ino_t{0});
    device::NotePresentedFrame();
    EXPECT_EQ(identity(), first) << "the held save was made twice";
    key = device::OpenRegistryKey(u"ControlPanel\\Backlight");

    // ACTimeout already holds this value, so the write reports success but must leave the same
    // file in place.
    EXPECT_TRUE(device::WriteRegistryValue(key, u"ACTimeout", device::RegistryDWord, &longest, 4));
    EXPECT_EQ(identity(), first) << "a write that changes nothing was saved";
    const uint32_t minute = 60;
    // Goes from 0x7FFFFFFF to 60, a real change, so a new file must be there as soon as the call
    // returns.
    EXPECT_TRUE(device::WriteRegistryValue(key, u"ACTimeout", device::RegistryDWord, &minute, 4));
    EXPECT_NE(identity(), first);
    EXPECT_NE(ReadFile(path).find("ControlPanel\\Backlight\\ACTimeout=dword:60\n"), std::string::npos);
    device::CloseRegistryKey(key);
    std::remove(path.c_str());
}

TEST(RegistryText, BadLinesAreSkippedAndGoodOnesKept)
{
    // Only the lines for B and G survive. The others fail on a missing equals sign, a name without
    // a key, a number above 32 bits or below zero, a digit that is not hexadecimal, an odd count
    // of digits, an unknown form, a leading # or a type that is not a number. The carriage return
    // after the first value does no harm.
    const device::RegistryStore store = device::ParseRegistryText("A\\B=dword:5\r\n"
                                                                  "no equals sign\n"
                                                                  "NoKey=dword:1\n"
                                                                  "A\\C=dword:99999999999\n"
                                                                  "A\\D=dword:-1\n"
                                                                  "A\\E=hex(3):0g\n"
                                                                  "A\\F=hex(3):abc\n"
                                                                  "A\\G=hex(1):4869\n"
                                                                  "A\\H=text\n"
                                                                  "# A\\I=dword:1\n"
                                                                  "A\\J=hex(x):00\n");
    ASSERT_EQ(store.size(), 2u);
    // A dword is kept as four bytes with the lowest first, so 5 becomes 5, 0, 0, 0. The lower-case
    // path finds the entry written as A\B.
    EXPECT_EQ(store.at("a\\b").data, (std::vector<uint8_t>{5, 0, 0, 0}));
    EXPECT_EQ(store.at("A\\G").type, 1u);
    // Formatting and parsing again must keep both entries, the dword and the hex one.
    EXPECT_EQ(device::ParseRegistryText(device::FormatRegistryText(store)).size(), 2u);
}

}  // namespace
