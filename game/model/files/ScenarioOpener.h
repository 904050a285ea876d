#pragma once

// Opening a scenario map or a saved game, the one way the Game's start and load, the tools and the
// benchmarks all do it: the magic and the header; the player's choices laid over the file's own header;
// the body deciphered, unpacked and read into the World (which keeps the running game when any of it is
// refused), its passability laid on the way; the ultimate artifact's place; the first turn.
//
// The Game runs the steps one at a time, showing its progress and replacing its views between them;
// OpenScenario runs them all for a caller that at most edits the choices.

#include "game/media/LzBlock.h"
#include "game/model/world/ScenarioInfo.h"

#include <cstdint>
#include <functional>

class MemoryStream;
class World;

// The largest map or saved game: the magic, the largest header the reader takes and the longest body.
inline constexpr uint32_t ScenarioFileLargestSize =
    sizeof ScenarioMagic + ScenarioInfo::MaxHeaderBytes + LzBlockLargestSize;

class ScenarioOpener {
public:
    explicit ScenarioOpener(World& world) : m_world(world) { }

    // Reads the magic and the header from the image's position. False, with the header unread, when the
    // magic is wrong or the header is refused; on success the image stands at the start of the body.
    bool ReadHeader(MemoryStream& image);
    // The file's own header, once read.
    const ScenarioInfo& Header() const { return m_header; }

    // The settings the body is read with: the chosen controls, races and difficulty over the header's
    // size, kind and texts. A saved game keeps its own day and seed, and its turn unless one was chosen.
    // Choices made for a file with another player list do not apply: the file's own slots are used.
    void Choose(const ScenarioInfo& chosen, bool newGame);
    const ScenarioInfo& Chosen() const { return m_info; }

    // Deciphers and unpacks the rest of the image and reads it into the World as chosen. False, with the
    // World's running game untouched, for a missing or damaged body. An image of its own is deciphered in
    // place; a borrowed one is copied first.
    bool ReadBody(MemoryStream& image);

    // The ultimate artifact's cell, worked out over the passability ReadBody laid.
    void Place();

    // The first turn: the chosen player's, or the first. A loaded game does not replay the timed events of
    // the day it was saved on. False for a game without a single player.
    [[nodiscard]] bool Begin();

private:
    World& m_world;
    ScenarioInfo m_header;
    ScenarioInfo m_info;
    bool m_newGame = true;
};

// The header and the body of the image, with the file's header as the choices after `choose` (when given)
// has edited them and the players put in order: the game as the file holds it, with no artifact placed and
// no turn begun. A map (isMap set) is read as a new game, a saved game as a load. False at the first step
// refused; `chosen`, when given, receives the settings the body was read with.
bool ReadScenario(World& world, MemoryStream& image, const std::function<void(ScenarioInfo&)>& choose = {},
                  ScenarioInfo* chosen = nullptr);
// ReadScenario, then every later step: the artifact placed and the first turn begun.
bool OpenScenario(World& world, MemoryStream& image, const std::function<void(ScenarioInfo&)>& choose = {});
