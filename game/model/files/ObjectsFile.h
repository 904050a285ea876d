#pragma once
// objects.dat: "GOBJ", u16 version 7, then an enciphered LZ block holding the sections in order: avatars,
// hero templates, road and river kinds, visitable, ownable and castle templates, artifacts, battlefield
// obstacles and a string list. The game reads it; the sample-data builder writes it with the same layout.

#include "game/media/LzBlock.h"
#include "game/model/files/GameObjectDatabase.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <memory_resource>

inline constexpr uint32_t ObjectsFileMagic = 0x4A424F47;  // "GOBJ"
inline constexpr uint16_t ObjectsFileVersion = 7;
inline constexpr uint32_t ObjectsFileHeaderSize = 6;
// The largest objects.dat: the header and the longest body.
inline constexpr uint32_t ObjectsFileLargestSize = ObjectsFileHeaderSize + LzBlockLargestSize;

enum class ObjectsLoadResult {
    Ok,
    CannotOpen,
    Corrupted,
    BadAvatars,
    BadTemplates,
};

// The message shown for a failed load; null for Ok.
const char16_t* ObjectsLoadMessage(ObjectsLoadResult result);

// Parses a whole objects.dat image (header and body; the body is deciphered in place). On success the
// database's lists are replaced by the file's; on any failure the database is left exactly as it was.
ObjectsLoadResult ReadGameObjects(MemoryStream& file, GameObjectDatabase& database);

// Reads "objects.dat" from the data folder into the database, showing the failure's message box. True on
// success. Called once, at start-up.
[[nodiscard]] bool LoadGameObjects(GameObjectDatabase& database, const String& dataFolder);

// The section readers over an unpacked body; each fails on short data or a value out of range. The
// avatars' lists take their room from the store; the templates' from the database's PartStore().
bool ReadAvatars(MemoryStream& body, AvatarList& avatars,
                 std::pmr::memory_resource* store = std::pmr::get_default_resource());
bool ReadGameObjectTemplates(MemoryStream& body, GameObjectDatabase& database);

// The whole file (header and packed, enciphered body) for the database's lists. False when a list does
// not fit the format (a count or value too large for its field).
bool WriteGameObjects(const GameObjectDatabase& database, MemoryStream& file);
