// High-score files from untrusted bytes: at most ten entries, names within their limit, and a table that
// writes back and reads again as the same entries.
#include "game/dialogs/files/HighScoreTable.h"

#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    MemoryStream input(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(input.MutableData(), data, size);
    input.SetSize(static_cast<uint32_t>(size));

    HighScoreTable table;
    // Damaged bytes keep the entries read before the damage; those are held to the limits below.
    std::ignore = table.Read(input);
    if (table.Entries().size() > HighScoreTable::MaxEntries)
        std::abort();
    for (const HighScoreEntry& entry : table.Entries())
        if (entry.landName.Length() > HighScoreTable::MaxNameLength)
            std::abort();
    MemoryStream written;
    if (!table.Write(written))
        std::abort();
    written.Rewind();
    HighScoreTable again;
    if (!again.Read(written) || again.Entries().size() != table.Entries().size())
        std::abort();
    for (size_t i = 0; i < table.Entries().size(); ++i)
        if (again.Entries()[i].landName != table.Entries()[i].landName ||
            again.Entries()[i].score != table.Entries()[i].score)
            std::abort();
    // An entry inserted into any table keeps it at ten at most.
    HighScoreEntry entry;
    entry.score = size > 0 ? data[0] : 0;
    table.Insert(entry);
    if (table.Entries().size() > HighScoreTable::MaxEntries)
        std::abort();
    return 0;
}
