#pragma once

// The plain header at the start of every scenario map and saved game: enough to list, describe and set
// up a game without reading the rest of the file. The map and save lists read only this; the scenario
// settings edit a copy of it, and the World's loader receives the edited copy.
//
// The header's fields are described once (TransferHeader in ScenarioInfo.cpp) for the reader and the
// writer; a map's open controls are decided after the read.
//
// Headers come from files the player can replace, so the reader trusts nothing: every value that later
// indexes a table or sizes an allocation is checked, strings and counts are checked against the bytes
// left, and a header that fails any check is refused whole, leaving the caller's record untouched.

#include "game/model/armies/ResourceSet.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <vector>

class FileStream;
class MemoryStream;

inline constexpr char ScenarioMagic[4] = {'G', 'M', 'A', 'P'};
inline constexpr uint16_t ScenarioVersion = 57;

struct PlayerSlot {
    static constexpr uint16_t NoHero = 0xFFFF;
    static constexpr int32_t ControlOpen = 0;  // only in maps: the reader decides
    static constexpr int32_t ControlHuman = 1;
    static constexpr int32_t ControlComputer = 2;
    static constexpr int32_t RandomRace = 6;
    // Who may play the slot (typeByte).
    static constexpr int32_t AllowedHuman = 0;
    static constexpr int32_t AllowedComputer = 1;
    static constexpr int32_t AllowedEither = 2;

    ResourceSet resources;
    int32_t colour = 0;  // PlayerColour 0-5
    int32_t typeByte = 0;  // who may play it: AllowedHuman, AllowedComputer or AllowedEither
    int32_t control = ControlOpen;
    int32_t race = 0;  // 0-5, 6 random
    uint16_t heroId = NoHero;
    uint16_t reserved = 0xFFFF;
    uint8_t keys = 0;

    bool operator==(const PlayerSlot&) const = default;
};

struct ScenarioInfo {
    static constexpr uint16_t KindSavedGame = 2;
    static constexpr int32_t DifficultyOpen = -1;  // a map that lets the player choose
    static constexpr int32_t DifficultyNormal = 1;  // what an open difficulty is played at unless chosen
    static constexpr int MaxSlots = 6;
    static constexpr int32_t MaxMapSide = 1024;  // far above any map the game draws
    static constexpr uint32_t MaxTextLength = 8192;  // UTF-16 units per text
    static constexpr uint32_t SlotBytes = 37;
    // The largest header the reader looks at: the fixed fields, four texts at their limit and six slots.
    static constexpr uint32_t MaxHeaderBytes = 64 + 4 * (4 + 2 * MaxTextLength) + MaxSlots * SlotBytes;

    uint16_t kind = 0;  // 0 or 1 a scenario map, 2 a saved game
    uint8_t isMap = 0;  // set by the lists, not stored
    uint32_t saveTime = 0;  // minutes since 1 January 1601, local time
    int32_t gameMode = 1;  // 1 one human, 2 several
    String filePath;  // set by the lists, not stored
    int32_t difficulty = 0;  // 0-4; DifficultyOpen in a map
    std::vector<PlayerSlot> slots;
    int32_t mapSizeClass = 0;  // 0-3
    String name;
    String description;
    String thirdText;  // carried along unchanged
    String author;
    int32_t day = 1;
    int32_t currentPlayer = -1;  // colour, -1 none
    uint32_t seed = 0;  // 0: the loader seeds from the clock
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const ScenarioInfo&) const = default;

    // Steps over the four magic bytes at the stream's position: the one test of a scenario file's magic.
    // False, with the stream where it was, when they are not there.
    [[nodiscard]] static bool ReadMagic(MemoryStream& stream);
    // The same at an open file's position.
    [[nodiscard]] static bool ReadMagic(FileStream& file);
    // Reads the header from the stream's position, just after the four magic bytes. False, with info left
    // as it was, for a wrong version, a value out of range or a stream that ends early; on success the
    // stream stands at the start of the body.
    [[nodiscard]] static bool Read(ScenarioInfo& info, MemoryStream& stream);
    // The same from an open file the caller has just read the magic from; on success the file stands at
    // the start of the body.
    [[nodiscard]] static bool Read(ScenarioInfo& info, FileStream& file);
    // u32 count, then count UTF-16 units; false (string unchanged) when the count is over the limit or
    // beyond the bytes left.
    static bool ReadString(MemoryStream& stream, String& out);

    // Writes the magic and the header as the reader expects it; false when a value does not fit.
    bool Write(MemoryStream& stream) const;

    // The slots a human may take (allowed human or either).
    int CountPlayerSlots() const;

    // Humans first, then computers, each in their order; game mode 1 with exactly one human, else 2.
    static void NormalizePlayers(ScenarioInfo& info);
};

// Every "*.zvm" of the folder (which ends with a backslash) whose magic and header read, with the is-map
// flag set and its path; folders and bad files are skipped. Appends to out and answers how many it added.
int ScanScenarioMaps(const String& folder, std::vector<ScenarioInfo>& out);
// Reads the magic and the header of one file; false when it cannot be opened or the header is refused.
[[nodiscard]] bool ReadScenarioFile(const String& path, ScenarioInfo& info);
