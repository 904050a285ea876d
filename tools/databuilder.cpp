// zv_databuilder PROGRAM_FOLDER: writes the generated sample data (Data/, Maps/) into a program folder.
// zv_databuilder --sheets FOLDER: writes contact sheets of the sample game.gfx into a folder instead.
#include <cstdio>
#include <string>

#include "tools/builder/ContactSheets.h"
#include "tools/builder/FontBuilder.h"
#include "tools/builder/ObjectsBuilder.h"
#include "tools/builder/SampleMaps.h"
#include "tools/builder/SoundBankBuilder.h"
#include "tools/builder/SpriteBankBuilder.h"
#include "tools/builder/TitleImageBuilder.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--sheets")
        return WriteContactSheets(BuildSampleSpriteBank().Build(), std::string(argv[2]) + "/") ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER | --sheets FOLDER\n", argv[0]);
        return 2;
    }
    if (!BuildSoundBankFile(std::string(argv[1]) + "/Data/"))
        return 1;
    if (!BuildSpriteBankFile(std::string(argv[1]) + "/Data/"))
        return 1;
    if (!BuildFontsFile(std::string(argv[1]) + "/Data/"))
        return 1;
    if (!BuildTitleImageFile(std::string(argv[1]) + "/Data/"))
        return 1;
    if (!BuildObjectsFile(std::string(argv[1]) + "/Data/"))
        return 1;
    if (!BuildSampleMapFiles(std::string(argv[1]) + "/Maps/"))
        return 1;
    return 0;
}
