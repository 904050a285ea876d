// A whole scenario map or saved game as the game opens it, through the game's own opener: the magic and
// the header, the player's choices (taken from the input) laid over it, the enciphered and packed body
// read into the kept buffers with the room the header asks for, against the generated objects.dat, with
// the passability the read lays (checked against the whole computation), then the ultimate artifact and
// the first turn. A refused file leaves the running game byte for byte; an accepted one is a game that saves
// again. Maps of every size are read, the largest sample map's
// 768 x 768 among them: scripts/run-fuzzers.sh seeds the target with the generated sample maps too.
#include "game/model/files/ScenarioOpener.h"
#include "game/model/world/Passability.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/LoadFixture.h"
#include "tests/fuzz/PreferQuickInputs.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

struct Fixture : LoadFixture {
    CharGrid laid;  // the read's passability, kept from one input to the next
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// The choices a player makes in the scenario settings, taken from the input bytes. An input that starts
// with the magic is the file alone, opened as the lists open it: its own header, a map as a new game and a
// saved game as a load. Any other input starts with ChoiceBytes of choices, and the file follows:
//   byte 0: bit 0 a new game, bits 1-3 the difficulty (5 to 7 leave it to the map);
//   byte 1: the player whose turn comes first (0xFF: the file's own);
//   bytes 2-7: each slot's control (bits 0-1) and race (bits 2-4).
constexpr size_t ChoiceBytes = 8;

struct Choices {
    bool given = false;
    uint8_t bytes[ChoiceBytes] = {};
};

Choices TakeChoices(const uint8_t*& data, size_t& size)
{
    Choices choices;
    if (size >= sizeof ScenarioMagic && std::memcmp(data, ScenarioMagic, sizeof ScenarioMagic) == 0)
        return choices;
    if (size < ChoiceBytes)
        return choices;
    choices.given = true;
    std::memcpy(choices.bytes, data, ChoiceBytes);
    data += ChoiceBytes;
    size -= ChoiceBytes;
    return choices;
}

// The header's settings with the choices laid over them, as the scenario settings hand them to the load.
ScenarioInfo Chosen(const ScenarioInfo& header, const Choices& choices, bool& newGame)
{
    ScenarioInfo chosen = header;
    newGame = chosen.isMap != 0;
    if (choices.given) {
        newGame = (choices.bytes[0] & 1) != 0;
        const int difficulty = (choices.bytes[0] >> 1) & 7;
        chosen.difficulty = difficulty <= 4 ? difficulty : ScenarioInfo::DifficultyOpen;
        chosen.currentPlayer = choices.bytes[1] == 0xFF ? -1 : choices.bytes[1];
        for (size_t i = 0; i < chosen.slots.size() && i + 2 < ChoiceBytes; ++i) {
            chosen.slots[i].control = choices.bytes[i + 2] & 3;
            chosen.slots[i].race = (choices.bytes[i + 2] >> 2) & 7;
        }
    }
    ScenarioInfo::NormalizePlayers(chosen);
    return chosen;
}

// The passability the read laid must be the one the whole computation gives.
void CheckPassability(World& world, CharGrid& laid)
{
    if (!laid.CopyFrom(world.Passability()))
        std::abort();
    ComputePassability(world);
    const CharGrid& computed = world.Passability();
    if (laid.CellCount() != computed.CellCount() ||
        (laid.CellCount() > 0 &&
         std::memcmp(laid.Cells(), computed.Cells(), static_cast<size_t>(laid.CellCount())) != 0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ScenarioFileLargestSize + ChoiceBytes);
    PreferQuickInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    Fixture& fixture = TheFixture();
    const Choices choices = TakeChoices(data, size);
    MemoryStream image(static_cast<uint32_t>(size));
    if (size > 0)
        std::memcpy(image.MutableData(), data, size);
    image.SetSize(static_cast<uint32_t>(size));

    World& world = fixture.world;
    ScenarioOpener opener(world);
    if (!opener.ReadHeader(image))
        return 0;
    bool newGame = true;
    opener.Choose(Chosen(opener.Header(), choices, newGame), newGame);
    if (!opener.ReadBody(image)) {
        if (!fixture.saved.Unchanged(world))
            std::abort();
        return 0;
    }
    if (world.Width() != opener.Header().width || world.Height() != opener.Header().height)
        std::abort();
    CheckPassability(world, fixture.laid);
    opener.Place();
    std::ignore = opener.Begin();  // a game without a player is refused; asked only to stay in bounds
    KeepSmall(fixture);
    return 0;
}
