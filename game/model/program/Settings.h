#pragma once

// Settings: the player's options, read by index everywhere in the game.
//
// Words 0-14 are ranged integers (SettingsTable.h), words 15-19 key assignments (logical key numbers, -1
// none), and three flags come from the command line. Load fills them from the defaults, the command line
// and ZorVane.cfg in the program folder; Save writes ZorVane.cfg back, and the destructor saves when the
// settings were loaded, so changes made in the settings dialogs survive to the next start.
//
// ZorVane.cfg, little-endian, exactly 84 bytes: u32 magic 0xA173B7C3, 15 x i32 ranged words, 5 x i32 key
// assignments. A missing, short, long or foreign file leaves the defaults; ranged values read are clamped
// to their limits; a key assignment outside the logical keys keeps its default. The file is written to a
// temporary name and renamed over the old one, so an interrupted save never leaves half a file.

#include "game/model/program/SettingsTable.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>

enum SettingWord : int {
    SettingSoundVolume = 0,
    SettingDisplayGamma = 1,
    SettingMapScroll = 2,
    SettingHeroSpeed = 3,
    SettingCombatSpeed = 4,
    SettingQuickCombat = 5,
    SettingShowHeroReminder = 6,
    SettingLeftHandMode = 7,
    SettingShowMapGrid = 8,
    SettingShowCombatGrid = 9,
    SettingShowTravelPoints = 10,
    SettingSmoothSurveyMap = 11,
    SettingSurveyMapScale4x = 12,
    SettingMapListSortKey = 13,
    // No upper limit is stored: the scenario list clamps it to its rows where it uses it.
    SettingMapListLastEntry = 14,
    SettingKeyHelpMode = 15,
    SettingKeyHandMode = 16,
    SettingKeySurveyMap = 17,
    SettingKeyMinimize = 18,
    SettingKeyScreenshot = 19,
};

inline constexpr uint32_t SettingsFileMagic = 0xA173B7C3u;
inline constexpr uint32_t SettingsFileSize = 4 + 4 * SettingWordCount;

class Settings {
public:
    // All words 0 and the flags off until Load.
    Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
    // Saves ZorVane.cfg when the settings were loaded (an object that never got its values does not
    // overwrite the player's file).
    ~Settings();

    // The folder of ZorVane.cfg, ending in a backslash: the program folder.
    void SetFolder(const String& folder) { m_folder = folder; }
    const String& Folder() const { return m_folder; }
    String FilePath() const;

    // Defaults, then the command line's flags, then ZorVane.cfg. Always true.
    bool Load(const String& commandLine);
    bool Load(const String& commandLine, const String& folder);
    // Writes ZorVane.cfg; false when it could not be written (the file on disk is then unchanged).
    [[nodiscard]] bool Save() const;

    // Takes the values of a ZorVane.cfg image: true when it was one (exactly the file's size, the magic),
    // and then every ranged word clamped and every valid key assignment taken; false leaves all as it was.
    [[nodiscard]] bool ReadFileImage(const uint8_t* data, uint32_t size);

    // Word 0-14, clamped to its limits. Other words are ignored.
    void SetClamped(int word, int32_t value);
    // Word 15-19: a logical key or -1; false and unchanged for anything else.
    [[nodiscard]] bool SetKey(int word, int32_t key);
    static bool IsValidKey(int32_t key);

    // Words 0-19; 0 for any other index.
    int32_t Get(int word) const;
    int32_t operator[](int word) const { return Get(word); }

    bool ShowEnemyTurn() const { return m_showEnemyTurn; }
    bool MapSpriteFile() const { return m_mapSpriteFile; }
    bool NoSound() const { return m_noSound; }
    bool IsLoaded() const { return m_loaded; }

private:
    void SetDefaults();
    void ReadCommandLine(const String& commandLine);
    void ReadFile();

    std::array<int32_t, SettingWordCount> m_words{};
    bool m_showEnemyTurn = false;
    bool m_mapSpriteFile = false;
    bool m_noSound = false;
    bool m_loaded = false;
    String m_folder;
};

// The value clamped to a ranged word's limits (a maximum of -1 means none).
int32_t ClampSetting(int word, int32_t value);
