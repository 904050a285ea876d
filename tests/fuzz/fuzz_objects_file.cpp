// objects.dat from untrusted bytes. Even first bytes feed a whole file image (header, enciphered LZ block);
// odd ones feed the unpacked body straight to the section readers, which is where the records are parsed.
// A failed read must leave the database exactly as it was.
#include "game/model/files/ObjectsFile.h"
#include "tests/fuzz/LargestInput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ObjectsFileLargestSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > LargestInput())
        return 0;
    const bool wholeFile = (data[0] & 1) == 0;
    MemoryStream input(static_cast<uint32_t>(size - 1));
    if (size > 1)
        std::memcpy(input.MutableData(), data + 1, size - 1);
    input.SetSize(static_cast<uint32_t>(size - 1));

    GameObjectDatabase db;
    db.strings.push_back(String(u"kept"));
    if (wholeFile) {
        if (ReadGameObjects(input, db) != ObjectsLoadResult::Ok &&
            (db.strings.size() != 1 || !db.avatars.avatars.empty()))
            std::abort();
    } else if (ReadAvatars(input, db.avatars)) {
        ReadGameObjectTemplates(input, db);
    }
    // Every sprite part a template kept names an avatar that exists.
    for (const auto& t : db.visitableTemplates)
        for (const SpritePart& part : t->spriteParts)
            if (part.avatarIndex >= db.avatars.avatars.size())
                std::abort();
    return 0;
}
