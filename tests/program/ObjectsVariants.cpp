// zv_objects_variants FOLDER: writes objects.dat images that start-up must refuse, each with the loader's
// own message: a header of another version, a body without avatars, and templates with a value out of
// range. The valid parts are written by the game's own writer.
#include "game/model/files/ObjectsFile.h"
#include "vuvoz/io/FileStream.h"

#include <cstdio>
#include <string>

namespace {

bool Write(const std::string& folder, const char* name, const MemoryStream& image)
{
    const std::string path = folder + "/" + name;
    return ReplaceWholeFile(String(path.c_str()), image.Data(), image.Size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    GameObjectDatabase valid;
    valid.avatars.avatars.resize(1);
    MemoryStream good;
    if (!WriteGameObjects(valid, good))
        return 1;

    MemoryStream otherVersion;
    otherVersion.WriteU32(ObjectsFileMagic);
    otherVersion.WriteU16(ObjectsFileVersion + 1);
    otherVersion.Write(good.Data() + ObjectsFileHeaderSize, good.Size() - ObjectsFileHeaderSize, 1);

    MemoryStream headerOnly;
    headerOnly.WriteU32(ObjectsFileMagic);
    headerOnly.WriteU16(ObjectsFileVersion);

    // The writer keeps any hero class; the reader knows there are six.
    GameObjectDatabase badHero = GameObjectDatabase{};
    badHero.avatars.avatars.resize(1);
    HeroTemplate hero;
    hero.heroClass = 9;
    badHero.heroTemplates.push_back(hero);
    MemoryStream badTemplates;
    if (!WriteGameObjects(badHero, badTemplates))
        return 1;

    const bool written = Write(folder, "objects_other_version.dat", otherVersion) &&
        Write(folder, "objects_header_only.dat", headerOnly) &&
        Write(folder, "objects_bad_templates.dat", badTemplates);
    return written ? 0 : 1;
}
