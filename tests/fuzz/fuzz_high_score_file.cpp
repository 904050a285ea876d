// The hall of fame's file as the game opens it (HighScoreTable::Load, by its name): at most ten entries,
// names within their limit, the entries the file's bytes give; a file larger than ten entries can make is
// refused with nothing taken; what loads saves through the table's own writer and loads back the same.
#include "game/dialogs/files/HighScoreTable.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/ScratchFolder.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The count and ten entries (a name's length, the date, the days and the score, then the name) with names
// at their limit.
constexpr size_t LargestTableBytes = 4 + HighScoreTable::MaxEntries * (16 + 2 * HighScoreTable::MaxNameLength);

ScratchFolder& Folder()
{
    static ScratchFolder folder;
    return folder;
}

bool SameEntries(const HighScoreTable& a, const HighScoreTable& b)
{
    if (a.Entries().size() != b.Entries().size())
        return false;
    for (size_t i = 0; i < a.Entries().size(); ++i) {
        const HighScoreEntry& x = a.Entries()[i];
        const HighScoreEntry& y = b.Entries()[i];
        if (x.landName != y.landName || x.score != y.score || x.date != y.date || x.days != y.days)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    Folder().Put("ZorVane.hsc", data, size);
    const String path = Folder().Path("ZorVane.hsc");

    HighScoreTable loaded;
    const bool whole = loaded.Load(path);
    if (loaded.Entries().size() > HighScoreTable::MaxEntries)
        std::abort();
    for (const HighScoreEntry& entry : loaded.Entries())
        if (entry.landName.Length() > HighScoreTable::MaxNameLength)
            std::abort();

    // The file's bytes read in memory give the same table, unless the file is too large to be one.
    MemoryStream bytes(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(bytes.MutableData(), data, size);
    bytes.SetSize(static_cast<uint32_t>(size));
    HighScoreTable read;
    const bool readWhole = read.Read(bytes);
    if (size <= LargestTableBytes && (whole != readWhole || !SameEntries(loaded, read)))
        std::abort();
    if (size > LargestTableBytes && (whole || !loaded.Entries().empty()))
        std::abort();

    // What loaded saves and loads back the same, through the file.
    if (!loaded.Save(path))
        std::abort();
    HighScoreTable again;
    if (!again.Load(path) || !SameEntries(loaded, again))
        std::abort();
    return 0;
}
