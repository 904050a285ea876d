#pragma once

// HighScoreTable: the ten best won games, highest score first, as ZorVane.hsc keeps them.
//
// The file (little-endian, no header): u32 count, then per entry u32 name length n, n UTF-16 units of the
// land's name, u32 date, u32 days, u32 score. The player can replace it, so the reader trusts nothing: it
// reads at most ten entries, each name within the bytes left and no longer than a map's name can be, and
// keeps the whole entries read before any damage. A name longer than an entry keeps (a table written before
// victories cut the map's name) is read cut to that length, so the entries after it are not lost. The figures of an
// entry are kept as the file holds them, whatever they are: the dialog fits each to its column when it draws it. The
// writer writes a temporary file and replaces the old one with it, so a failed write leaves the old table in place.

#include <cstdint>
#include <vector>

#include "game/model/program/GameBattles.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/base/String.h"

class MemoryStream;

class HighScoreTable {
public:
    static constexpr size_t MaxEntries = 10;
    static constexpr uint32_t MaxNameLength = HighScoreEntry::MaxLandNameLength;
    // The longest name the reader steps over: a map's name at its limit.
    static constexpr uint32_t MaxFileNameLength = ScenarioInfo::MaxTextLength;

    // Appends the file's entries in file order; nothing when it cannot be opened. False when the file
    // was missing or damaged (the whole entries before the damage are kept).
    [[nodiscard]] bool Load(const String& path);
    // Writes every entry; false, and the file as it was, when it cannot be written.
    [[nodiscard]] bool Save(const String& path) const;
    // The same on the file's bytes.
    [[nodiscard]] bool Read(MemoryStream& stream);
    [[nodiscard]] bool Write(MemoryStream& stream) const;

    // Puts the entry (its name cut to MaxNameLength) above the first entry with a strictly lower score (so below equal
    // scores) and drops an eleventh; appends it to a table of fewer than ten when no entry is lower. Its row, or -1
    // when it does not qualify.
    int32_t Insert(const HighScoreEntry& entry);
    void Clear() { m_entries.clear(); }

    const std::vector<HighScoreEntry>& Entries() const { return m_entries; }

private:
    std::vector<HighScoreEntry> m_entries;
};
