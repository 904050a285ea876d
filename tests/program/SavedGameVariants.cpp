// zv_saved_game_variants PROGRAM_FOLDER OUT_FOLDER: turns the sample duel map into a saved game, as the
// quit command leaves one for the next start, and writes damaged copies of it: the resume tests put them
// into Save\ as lastses.zvs. The largest sample map becomes lastses_endless.zvs, and with a guard below
// the playing hero lastses_endless_guard.zvs, the game that the peak-memory measurement resumes.
#include "game/ai/AiPlayer.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "tests/program/ProgramFolderObjects.h"
#include "vuvoz/io/FileStream.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

String FilePath(const std::string& path)
{
    return String(path.c_str());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return ReplaceWholeFile(FilePath(path), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A hostile guard of one creature on the first free ground two or three cells below the playing hero,
// for a session that walks into a battle.
bool PlaceGuardBelowHero(World& world)
{
    Player* player = world.CurrentPlayer();
    Hero* hero = player && player->HeroCount() > 0 ? player->HeroAt(0) : nullptr;
    if (!hero)
        return false;
    const MapPoint at = hero->Position();
    for (int32_t dy = 2; dy <= 3; ++dy)
        for (int32_t dx = 0; dx <= 1; ++dx) {
            const MapPoint cell{at.x + dx, at.y + dy};
            if (world.Contains(cell.x, cell.y) && !world.ObjectAt(cell.x, cell.y) &&
                world.Passability().At(cell.x, cell.y) > 0) {
                world.AddGuard(std::make_unique<MapGuard>(cell, 0, 1, 0, MapGuardDisposition::Hostile, true));
                return true;
            }
        }
    return false;
}

// Reads the map into the installed World, begins its first turn (with `change` made to it, when given)
// and saves the game to the file.
bool SaveMapAsGame(World& world, GameObjectDatabase& database, const std::string& mapPath, const std::string& savePath,
                   bool (*change)(World&) = nullptr)
{
    database.ResetPools();
    MemoryStream map;
    ScenarioInfo info;
    if (!ReadWholeFile(FilePath(mapPath), map) || !ReadScenario(world, map, {}, &info) ||
        !world.Begin(info.currentPlayer, false) || (change && !change(world)))
        return false;
    bool saved = false;
    {
        FileStreamRef file(FileStream::Create(FilePath(savePath)));
        saved = file && world.Save(*file);
    }
    world.Clear();
    database.ReleasePools();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string out = argv[2];

    GameObjectDatabase database;
    if (!ReadProgramObjects(program, database))
        return 1;
    World world;
    WorldServices services(world, database);

    const std::string good = out + "/lastses_good.zvs";
    if (!SaveMapAsGame(world, database, program + "/Maps/duel.zvm", good) ||
        !SaveMapAsGame(world, database, program + "/Maps/endless.zvm", out + "/lastses_endless.zvs") ||
        !SaveMapAsGame(world, database, program + "/Maps/endless.zvm", out + "/lastses_endless_guard.zvs",
                       PlaceGuardBelowHero))
        return 1;

    MemoryStream image;
    if (!ReadWholeFile(FilePath(good), image))
        return 1;
    const std::vector<uint8_t> bytes(image.Data(), image.Data() + image.Size());
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<uint8_t> flipped = bytes;
    flipped[flipped.size() - 40] ^= 0x5A;
    std::vector<uint8_t> foreign = bytes;
    foreign[0] = 'X';
    return WriteBytes(out + "/lastses_cut.zvs", cut) && WriteBytes(out + "/lastses_flipped.zvs", flipped) &&
            WriteBytes(out + "/lastses_foreign.zvs", foreign)
        ? 0
        : 1;
}
