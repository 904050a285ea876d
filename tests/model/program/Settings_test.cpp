/*
 * These tests pin down how a Settings object starts, loads, limits, saves and restores its words,
 * and how it reads its command line. Each test works in its own temporary folder, where the
 * fixture either plants a settings file byte by byte or reads back what Settings wrote. Expected
 * contents come from a table of defaults with single entries changed, compared as whole arrays so
 * that a stray change to another word also fails. A loaded Settings object saves itself when
 * destroyed, so the scopes in the tests decide when the file on disk is final.
 */
#include "game/model/program/Settings.h"

#include "device/FileSystem.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A scratch program folder of its own for every test, in the game's path form.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zv-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
        const std::u16string game = device::GamePath(m_host + "/");
        m_folder = String(game.c_str(), static_cast<uint32_t>(game.size()));
    }
    // Runs after the test body has ended, so Settings objects local to the body have already been
    // destroyed, and have done their saving, when the folder goes.
    void TearDown() override { std::filesystem::remove_all(m_host); }

    std::string HostFile() const { return m_host + "/ZorVane.cfg"; }

    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(HostFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A missing file gives an empty vector, so a comparison with expected bytes fails instead of
    // throwing.
    std::vector<uint8_t> ReadFile() const
    {
        std::ifstream in(HostFile(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Stores the value low byte first, whatever the host's byte order: 70000 (0x11170) becomes 70
    // 11 01 00. The vector must already reach past byte 4 * word + 3.
    static void PutWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[4 * word + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    // A well-formed file holding the given words.
    static std::vector<uint8_t> FileWith(const std::array<int32_t, SettingWordCount>& words)
    {
        // Word 0 is the magic and setting i sits in word 1 + i, so setting 14 starts at byte 60.
        std::vector<uint8_t> bytes(SettingsFileSize);
        PutWord(bytes, 0, SettingsFileMagic);
        for (size_t i = 0; i < words.size(); ++i)
            PutWord(bytes, 1 + i, static_cast<uint32_t>(words[i]));
        return bytes;
    }

    static std::array<int32_t, SettingWordCount> Defaults()
    {
        // Written out by hand so that a changed default in Settings fails the tests. A list
        // shorter than the array still compiles and fills the rest with zeros, so a new word needs
        // its value added here.
        return {5, 0, 2, 2, 2, 0, 1, 0, 0, 1, 1, 1, 0, 2, 0, 0, 5, 6, 7, -1};
    }

    static std::array<int32_t, SettingWordCount> Words(const Settings& settings)
    {
        std::array<int32_t, SettingWordCount> words{};
        for (int i = 0; i < SettingWordCount; ++i)
            words[static_cast<size_t>(i)] = settings[i];
        return words;
    }

    // The same folder twice: m_host for the standard library, m_folder in the game's path form for
    // Settings.
    std::string m_host;
    String m_folder;
};

String Line(const char* text)
{
    return String(text);
}

}  // namespace

TEST_F(SettingsTest, ANewObjectIsEmptyAndLoadGivesTheDefaults)
{
    Settings settings;
    // Before Load the words are all zero, which differs from the defaults: word 0 is 0 here and 5
    // after loading.
    EXPECT_EQ(Words(settings), (std::array<int32_t, SettingWordCount>{}));
    EXPECT_FALSE(settings.IsLoaded());

    // The folder holds no file yet, and Load still returns true.
    EXPECT_TRUE(settings.Load(String(), m_folder));
    EXPECT_EQ(Words(settings), Defaults());
    EXPECT_FALSE(settings.ShowEnemyTurn());
    EXPECT_FALSE(settings.NoSound());
    EXPECT_FALSE(settings.MapSpriteFile());
}

TEST_F(SettingsTest, CommandLineFlags)
{
    struct Case {
        const char* line;
        bool showEnemyTurn, noSound, mapSpriteFile;
    };
    // The rows show the line being cut at each "--" and a piece matching only as a whole, in lower
    // case. Blanks after an option are dropped, but a blank straight after the dashes spoils it,
    // as in "-- no_sound".
    const Case cases[] = {
        {"--show_enemy_turn", true, false, false},
        {"--no_sound", false, true, false},
        {"--map_sprite_file", false, false, true},
        {"--no_sound --show_enemy_turn", true, true, false},
        {"  --no_sound  ", false, true, false},
        {"\t--map_sprite_file\r\n", false, false, true},
        {"--no_sound--show_enemy_turn--map_sprite_file", true, true, true},
        {"--no_soundx", false, false, false},  // extra characters attached
        {"--NO_SOUND", false, false, false},  // capitals
        {"zorvane --no_sound", false, true, false},  // text before the first option is a piece of its own
        {"zorvane", false, false, false},
        {"no_sound", false, false, false},
        {"-- no_sound", false, false, false},
        {"--", false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so no flag carries over from the row before.
        Settings settings;
        settings.Load(Line(c.line), m_folder);
        EXPECT_EQ(settings.ShowEnemyTurn(), c.showEnemyTurn) << c.line;
        EXPECT_EQ(settings.NoSound(), c.noSound) << c.line;
        EXPECT_EQ(settings.MapSpriteFile(), c.mapSpriteFile) << c.line;
    }
}

TEST_F(SettingsTest, SetClampedKeepsEveryWordInItsLimits)
{
    Settings settings;
    settings.Load(String(), m_folder);
    struct Case {
        int word;
        int32_t value, stored;
    };
    // Values past a limit stop at it, so 11 in word 0 is stored as 10. Word 14 has only the lower
    // limit 0, hence INT32_MAX is kept.
    const Case cases[] = {
        {0, 11, 10},       {0, -1, 0}, {0, 7, 7},        {4, -3, 0},  {4, 5, 4},
        {5, 2, 1},         {13, 3, 2}, {14, 5000, 5000}, {14, -5, 0}, {14, INT32_MAX, INT32_MAX},
        {1, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        settings.SetClamped(c.word, c.value);
        EXPECT_EQ(settings[c.word], c.stored) << c.word << " " << c.value;
    }
    // Key words are not ranged settings.
    settings.SetClamped(15, 3);
    EXPECT_EQ(settings[15], 0);
    // Keys run from -1 to 17. A value outside that, or a word that holds no key such as 3, is
    // refused and the old key stays.
    EXPECT_FALSE(settings.SetKey(16, 18));
    EXPECT_FALSE(settings.SetKey(16, -2));
    EXPECT_FALSE(settings.SetKey(3, 1));
    EXPECT_EQ(settings[16], 5);
    EXPECT_TRUE(settings.SetKey(16, 17));
    EXPECT_TRUE(settings.SetKey(17, -1));
    EXPECT_EQ(settings[16], 17);
    EXPECT_EQ(settings[17], -1);
}

TEST_F(SettingsTest, SaveWritesTheExactLayoutAndLoadReadsItBack)
{
    {
        Settings settings;
        settings.Load(String(), m_folder);
        settings.SetClamped(SettingSoundVolume, 9);
        settings.SetClamped(SettingQuickCombat, 1);
        // Too large for 16 bits, so the value survives only if the full word is written and read.
        settings.SetClamped(SettingMapListLastEntry, 70000);
        ASSERT_TRUE(settings.SetKey(SettingKeyScreenshot, 12));
        ASSERT_TRUE(settings.Save());
    }
    std::array<int32_t, SettingWordCount> expected = Defaults();
    expected[0] = 9;
    expected[5] = 1;
    expected[14] = 70000;
    expected[19] = 12;
    const std::vector<uint8_t> bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes, FileWith(expected));
    // FileWith uses the same magic constant as the code under test, so these literal bytes are
    // what catches a change to its first or last byte.
    EXPECT_EQ(bytes[0], 0xC3);
    EXPECT_EQ(bytes[3], 0xA1);
    EXPECT_FALSE(std::filesystem::exists(m_host + "/ZorVane.cfg.tmp"));

    Settings again;
    again.Load(Line("--no_sound"), m_folder);
    EXPECT_EQ(Words(again), expected);
    EXPECT_TRUE(again.NoSound());  // flags come from the command line only
}

TEST_F(SettingsTest, TheDestructorSavesOnlyLoadedSettings)
{
    {
        Settings never;
        never.SetFolder(m_folder);
    }
    // Must be checked before the next block, whose object does create the file.
    EXPECT_FALSE(std::filesystem::exists(HostFile()));
    {
        Settings settings;
        settings.Load(String(), m_folder);
        settings.SetClamped(SettingHeroSpeed, 4);
    }
    std::array<int32_t, SettingWordCount> expected = Defaults();
    expected[3] = 4;
    EXPECT_EQ(ReadFile(), FileWith(expected));
}

TEST_F(SettingsTest, DamagedFilesGiveTheDefaults)
{
    std::array<int32_t, SettingWordCount> custom = Defaults();
    // Differs from the default 2, so a damaged file that was accepted by mistake would show.
    custom[2] = 4;
    const std::vector<uint8_t> good = FileWith(custom);

    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", std::vector<uint8_t>(good.begin(), good.begin() + 4)});
    cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"one byte long", longer});
    std::vector<uint8_t> foreign = good;
    foreign[0] ^= 1;
    cases.push_back({"wrong magic", foreign});

    for (const auto& [what, bytes] : cases) {
        // Rewritten on each pass, because the previous pass's object saved its defaults over the
        // file when it was destroyed.
        WriteFile(bytes);
        Settings settings;
        settings.Load(String(), m_folder);
        EXPECT_EQ(Words(settings), Defaults()) << what;
    }

    // The undamaged file must load, or a loader that always fell back to the defaults would pass
    // the loop above.
    WriteFile(good);
    Settings settings;
    settings.Load(String(), m_folder);
    EXPECT_EQ(Words(settings), custom);
}

TEST_F(SettingsTest, ValuesOutOfRangeAreClampedAndForeignKeysKeepTheirDefaults)
{
    std::array<int32_t, SettingWordCount> words = Defaults();
    words[0] = 99;  // loads as 10
    words[1] = -7;  // loads as 0
    words[13] = 3;  // loads as 2
    words[14] = 123456;  // no upper limit
    words[15] = 18;  // not a logical key: default 0
    words[16] = -2;  // not a logical key: default 5
    words[17] = -1;  // no key
    words[18] = 17;  // the last logical key
    WriteFile(FileWith(words));

    Settings settings;
    settings.Load(String(), m_folder);
    // Ranged words move to the nearest limit, while a bad key falls back to its own default: 18 in
    // word 15 gives 0, not 17.
    std::array<int32_t, SettingWordCount> expected = Defaults();
    expected[0] = 10;
    expected[1] = 0;
    expected[13] = 2;
    expected[14] = 123456;
    expected[15] = 0;
    expected[16] = 5;
    expected[17] = -1;
    expected[18] = 17;
    EXPECT_EQ(Words(settings), expected);
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::vector<uint8_t> old = FileWith(Defaults());
    WriteFile(old);
    // The temporary name is taken by a folder with something in it (an empty one is cleared), so nothing
    // can be written there.
    std::filesystem::create_directories(m_host + "/ZorVane.cfg.tmp/kept");

    Settings settings;
    settings.Load(String(), m_folder);
    // The default is 5, so a save that got through would change the file and fail the comparison
    // below.
    settings.SetClamped(SettingSoundVolume, 0);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(ReadFile(), old);

    std::filesystem::remove_all(m_host + "/ZorVane.cfg.tmp");
    // The failed save kept the changed volume in the object, so a second try with the name free
    // writes it.
    EXPECT_TRUE(settings.Save());
    // Byte 4 follows the four magic bytes and is the low byte of word 0, the volume: 5 in the old
    // file, 0 now.
    EXPECT_EQ(ReadFile()[4], 0);
}

TEST_F(SettingsTest, AMissingFolderLosesTheChangesSilently)
{
    Settings settings;
    const std::u16string missing = device::GamePath(m_host + "/no-such-folder/");
    settings.Load(String(), String(missing.c_str(), static_cast<uint32_t>(missing.size())));
    EXPECT_EQ(Words(settings), Defaults());
    // Loading gave the defaults just as an existing but empty folder does; the missing folder
    // shows only in this return value.
    EXPECT_FALSE(settings.Save());
}
