/*
 * Keeps the options as one array of words, ranged values first and key assignments after them,
 * beside flags that come only from the command line and are not written to the file. Load applies
 * its sources in turn, the later over the earlier, and Save writes the array back in index order.
 * Ranged values pass through ClampSetting and keys through SetKey, whether they come from the file
 * or from a caller.
 */
#include "game/model/program/Settings.h"

#include <tuple>

#include "game/model/program/ProgramFolderNames.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/platform/InputEvent.h"

namespace {

bool IsRangedWord(int word)
{
    return word >= 0 && word < RangedSettingCount;
}

bool IsKeyWord(int word)
{
    return word >= RangedSettingCount && word < SettingWordCount;
}

}  // namespace

// A volume (word 0, limits 0 to 10) of 14 gives 10 and -3 gives 0; a key word comes back
// unchanged.
int32_t ClampSetting(int word, int32_t value)
{
    if (!IsRangedWord(word)) {
        return value;
    }
    const SettingRange& range = SettingRanges[static_cast<size_t>(word)];
    if (value < range.minimum) {
        return range.minimum;
    }
    // Must precede the comparison below, which would turn every value of word 14 into -1; with it,
    // 500 stays 500.
    if (range.maximum == -1) {
        return value;
    }
    return value < range.maximum ? value : range.maximum;
}

Settings::~Settings()
{
    // Only Load sets the flag, so an object filled through ReadFileImage or SetClamped alone is
    // not written.
    if (m_loaded) {
        // Nobody is left to hear of a failed write; the file on disk then stays as it was.
        std::ignore = Save();
    }
}

String Settings::FilePath() const
{
    // No separator is added, so the folder must already end in a backslash.
    return m_folder + SettingsFileName;
}

bool Settings::Load(const String& commandLine, const String& folder)
{
    // Set first, because ReadFile builds its path from it.
    m_folder = folder;
    return Load(commandLine);
}

bool Settings::Load(const String& commandLine)
{
    // Defaults come first because a missing or rejected file changes nothing; this also clears
    // flags left by an earlier Load.
    SetDefaults();
    ReadCommandLine(commandLine);
    ReadFile();
    m_loaded = true;
    return true;
}

void Settings::SetDefaults()
{
    m_showEnemyTurn = false;
    m_mapSpriteFile = false;
    m_noSound = false;
    for (int i = 0; i < RangedSettingCount; ++i) {
        m_words[static_cast<size_t>(i)] = SettingRanges[static_cast<size_t>(i)].defaultValue;
    }
    for (int i = 0; i < KeySettingCount; ++i) {
        m_words[static_cast<size_t>(RangedSettingCount + i)] = DefaultKeyAssignments[static_cast<size_t>(i)];
    }
}

void Settings::ReadCommandLine(const String& commandLine)
{
    // Pieces run from one "--" to the next; each is trimmed and must equal an option exactly.
    const uint32_t length = commandLine.Length();
    uint32_t c = 0;
    while (c < length) {
        // Searching from c + 1 skips the "--" that opens this piece; from c it would be found
        // again and the loop would never advance. In "--no_sound --show_enemy_turn" the first
        // piece is 0 to 11, and the second starts at 11.
        const int32_t next = String::FindFrom(commandLine, u"--", c + 1);
        const uint32_t b = next < 0 ? length : static_cast<uint32_t>(next);
        String piece = commandLine.Mid(c, b - c);
        piece.Trim();
        if (piece == u"--show_enemy_turn") {
            m_showEnemyTurn = true;
        } else if (piece == u"--no_sound") {
            m_noSound = true;
        } else if (piece == u"--map_sprite_file") {
            m_mapSpriteFile = true;
        }
        c = b;
    }
}

void Settings::ReadFile()
{
    MemoryStream file;
    if (ReadWholeFile(FilePath(), file, SettingsFileSize)) {
        // A file that is not a settings image leaves the values as they were.
        std::ignore = ReadFileImage(file.Data(), file.Size());
    }
}

bool Settings::ReadFileImage(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size != SettingsFileSize) {
        return false;
    }
    MemoryStream file;
    file.Attach(data, size);
    uint32_t magic = 0;
    if (!file.ReadU32(magic) || magic != SettingsFileMagic) {
        return false;
    }
    // Read into a local array first, so a failed read leaves the current settings untouched.
    std::array<int32_t, SettingWordCount> words{};
    for (int32_t& word : words) {
        file.ReadI32(word);
    }
    if (file.Failed()) {
        return false;
    }
    for (int i = 0; i < RangedSettingCount; ++i) {
        m_words[static_cast<size_t>(i)] = ClampSetting(i, words[static_cast<size_t>(i)]);
    }
    for (int i = RangedSettingCount; i < SettingWordCount; ++i) {
        std::ignore = SetKey(i, words[static_cast<size_t>(i)]);  // a word that is no key keeps the one it had
    }
    return true;
}

bool Settings::Save() const
{
    MemoryStream file(SettingsFileSize);
    file.WriteU32(SettingsFileMagic);
    // Same order as ReadFileImage reads: 4 bytes of magic and 20 words of 4 make the 84 it insists
    // on.
    for (int32_t word : m_words) {
        file.WriteI32(word);
    }
    if (file.Failed()) {
        return false;
    }
    return ReplaceWholeFile(FilePath(), file.Data(), file.Size());
}

void Settings::SetClamped(int word, int32_t value)
{
    if (IsRangedWord(word)) {
        m_words[static_cast<size_t>(word)] = ClampSetting(word, value);
    }
}

bool Settings::IsValidKey(int32_t key)
{
    return key == KeyNone || (key >= 0 && key < LogicalKeyCount);
}

// Ranged words are refused here, so a key number cannot bypass their clamping.
bool Settings::SetKey(int word, int32_t key)
{
    if (!IsKeyWord(word) || !IsValidKey(key)) {
        return false;
    }
    m_words[static_cast<size_t>(word)] = key;
    return true;
}

int32_t Settings::Get(int word) const
{
    // The 0 for a bad index looks the same as a stored 0, which is also a valid key.
    return word >= 0 && word < SettingWordCount ? m_words[static_cast<size_t>(word)] : 0;
}
