// zv_saved_game_facts PROGRAM_FOLDER SAVED_GAME: reads a saved game with the game's own loader and prints
// what a scripted game's checks ask of it, one fact a line:
//   day D                     the day the game was saved on
//   hero X Y P                the first human hero's cell and travel points
//   stack CREATURE COUNT      each stack of that hero's army, in slot order
//   keys MASK                 the human kingdom's key mask
//   guard X Y CREATURE COUNT  every wandering group left on the map
//   keyguard X Y COLOUR       every border guard left on the map
//   dwelling X Y CREATURE N   every map dwelling and the creatures it still offers
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/world/World.h"
#include "tests/program/ProgramFolderObjects.h"
#include "vuvoz/io/FileStream.h"

#include <cstdio>
#include <string>

namespace {

String FilePath(const std::string& path)
{
    return String(path.c_str());
}

Player* FirstHuman(const World& world)
{
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (world.PlayerAt(i)->Kind() == Player::KindHuman)
            return world.PlayerAt(i);
    return nullptr;
}

void PrintFacts(const World& world)
{
    std::printf("day %d\n", static_cast<int>(world.Day()));
    if (const Player* human = FirstHuman(world)) {
        if (human->HeroCount() > 0) {
            const Hero& hero = *human->HeroAt(0);
            std::printf("hero %d %d %d\n", static_cast<int>(hero.Position().x), static_cast<int>(hero.Position().y),
                        static_cast<int>(hero.TravelPoints()));
            for (const CreatureStack& stack : hero.GetArmy().slots)
                if (!stack.IsEmpty())
                    std::printf("stack %d %d\n", static_cast<int>(stack.type), static_cast<int>(stack.count));
        }
        std::printf("keys %u\n", static_cast<unsigned>(human->KeyMask()));
    }
    for (const auto& guard : world.MapGuards())
        std::printf("guard %d %d %d %d\n", static_cast<int>(guard->Position().x), static_cast<int>(guard->Position().y),
                    static_cast<int>(guard->Stack().type), static_cast<int>(guard->Stack().count));
    for (const auto& item : world.MapItems())
        if (const KeyGuard* border = QueryAs<KeyGuard>(item.get()))
            std::printf("keyguard %d %d %u\n", static_cast<int>(border->Position().x),
                        static_cast<int>(border->Position().y), static_cast<unsigned>(border->keyColour));
    for (const auto& construction : world.Constructions())
        if (QueryAs<DwellingTemplate>(&construction->Template())) {
            const auto* dwelling = static_cast<const Dwelling*>(construction.get());
            std::printf("dwelling %d %d %d %d\n", static_cast<int>(dwelling->Position().x),
                        static_cast<int>(dwelling->Position().y), static_cast<int>(dwelling->Creature()),
                        static_cast<int>(dwelling->Available()));
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER SAVED_GAME\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    GameObjectDatabase database;
    if (!ReadProgramObjects(program, database)) {
        std::fprintf(stderr, "%s: cannot read %s/Data/objects.dat\n", argv[0], program.c_str());
        return 1;
    }
    World world;
    WorldServices services(world, database);

    database.ResetPools();
    MemoryStream image;
    if (!ReadWholeFile(FilePath(argv[2]), image) || !ReadScenario(world, image)) {
        std::fprintf(stderr, "%s: cannot read the saved game %s\n", argv[0], argv[2]);
        return 1;
    }
    PrintFacts(world);
    world.Clear();
    database.ReleasePools();
    return 0;
}
