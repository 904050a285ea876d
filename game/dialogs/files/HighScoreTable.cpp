/*
 * Converts the high score table to and from its file's bytes and ranks new results by score. Load
 * brings the file into memory and passes it to Read, while Save lets Write build the bytes in
 * memory and replaces the file only if that succeeded. Read appends to the entries already held,
 * so call Clear first when the table should mirror the file. Insert searches from the top and
 * relies on the rows being in falling order of score.
 */
#include "game/dialogs/files/HighScoreTable.h"

#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

namespace {

// The bytes of an entry beside its name: the name's length, the date, the days and the score.
constexpr uint32_t EntryFixedBytes = 16;
// The largest file worth reading: the count and ten entries with names as long as a map's.
constexpr uint32_t MaxFileBytes =
    4 + HighScoreTable::MaxEntries * (EntryFixedBytes + 2 * HighScoreTable::MaxFileNameLength);

}  // namespace

bool HighScoreTable::Load(const String& path)
{
    // A file larger than ten entries can make is refused unread.
    MemoryStream bytes;
    return ReadWholeFile(path, bytes, MaxFileBytes) && Read(bytes);
}

bool HighScoreTable::Read(MemoryStream& stream)
{
    uint32_t count = 0;
    if (!stream.ReadU32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Tested per entry, not on count up front, so a count of 12 on an empty table still keeps
        // ten entries before failing.
        if (m_entries.size() >= MaxEntries)
            return false;
        uint32_t length = 0;
        // The length field is already consumed, so 12 fixed bytes remain: a name of 5 units needs
        // 10 + 12 = 22 bytes. The 64-bit product cannot wrap.
        if (!stream.ReadU32(length) || length > MaxFileNameLength ||
            uint64_t{length} * 2 + (EntryFixedBytes - 4) > stream.Remaining())
            return false;
        const uint32_t kept = length < MaxNameLength ? length : MaxNameLength;
        std::vector<char16_t> units(kept);
        HighScoreEntry entry;
        uint32_t date = 0;
        uint32_t days = 0;
        uint32_t score = 0;
        // Skipping the units beyond kept puts the stream at the date.
        if ((kept > 0 && stream.Read(units.data(), kept, 2) != kept) || !stream.Skip(2 * (length - kept)) ||
            !stream.ReadU32(date) || !stream.ReadU32(days) || !stream.ReadU32(score))
            return false;
        entry.landName = kept > 0 ? String(units.data(), kept) : String();
        entry.date = date;
        entry.days = static_cast<int32_t>(days);
        entry.score = static_cast<int32_t>(score);
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool HighScoreTable::Write(MemoryStream& stream) const
{
    bool ok = stream.WriteU32(static_cast<uint32_t>(m_entries.size()));
    for (const HighScoreEntry& entry : m_entries) {
        const uint32_t length = entry.landName.Length();
        // The write stands left of && so that it still runs after an earlier failure, while ok
        // stays false.
        ok = stream.WriteU32(length) && ok;
        if (length > 0)
            ok = stream.Write(entry.landName.Chars(), length, 2) == length && ok;
        ok = stream.WriteU32(entry.date) && ok;
        ok = stream.WriteU32(static_cast<uint32_t>(entry.days)) && ok;
        ok = stream.WriteU32(static_cast<uint32_t>(entry.score)) && ok;
    }
    return ok && !stream.Failed();
}

bool HighScoreTable::Save(const String& path) const
{
    MemoryStream bytes;
    if (!Write(bytes))
        return false;
    return ReplaceWholeFile(path, bytes.Data(), bytes.Size());
}

int32_t HighScoreTable::Insert(const HighScoreEntry& given)
{
    HighScoreEntry entry = given;
    if (entry.landName.Length() > MaxNameLength)
        entry.landName = entry.landName.Left(MaxNameLength);
    for (size_t row = 0; row < m_entries.size(); ++row) {
        // With scores 90, 70, 50, a new 70 passes both upper rows and lands in row 2.
        if (m_entries[row].score < entry.score) {
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(row), entry);
            if (m_entries.size() > MaxEntries)
                m_entries.resize(MaxEntries);
            return static_cast<int32_t>(row);
        }
    }
    if (m_entries.size() >= MaxEntries)
        return -1;
    m_entries.push_back(entry);
    return static_cast<int32_t>(m_entries.size() - 1);
}
