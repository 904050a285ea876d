/*
 * Turns an image in memory into a running game by steps that must go in order: header, choices,
 * body, artifact, first turn. ReadHeader keeps the file's own header, and Choose merges it with
 * the caller's settings into the one ScenarioInfo that ReadBody and Begin then use. ReadWith
 * chains the first three steps for both free functions, of which OpenScenario alone goes on to
 * place the artifact and begin the turn.
 */
#include "game/model/files/ScenarioOpener.h"

#include "device/Session.h"
#include "game/model/world/UltimateArtifact.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <vector>

bool ScenarioOpener::ReadHeader(MemoryStream& image)
{
    const uint32_t start = image.Position();
    if (!ScenarioInfo::ReadMagic(image))
        return false;
    ScenarioInfo header;
    if (!ScenarioInfo::Read(header, image)) {
        // Back to before the magic, so a refused header leaves both the image's position and
        // m_header as they were.
        image.SetPosition(start);
        return false;
    }
    header.isMap = header.kind != ScenarioInfo::KindSavedGame ? 1 : 0;
    m_header = std::move(header);
    m_info = m_header;
    return true;
}

void ScenarioOpener::Choose(const ScenarioInfo& chosen, bool newGame)
{
    m_newGame = newGame;
    m_info = chosen;
    m_info.kind = m_header.kind;
    m_info.width = m_header.width;
    m_info.height = m_header.height;
    m_info.mapSizeClass = m_header.mapSizeClass;
    m_info.name = m_header.name;
    m_info.description = m_header.description;
    m_info.thirdText = m_header.thirdText;
    m_info.author = m_header.author;
    if (!newGame) {
        m_info.day = m_header.day;
        m_info.seed = m_header.seed;
        // -1 means no player was chosen, so the turn stays with the player the save names.
        if (m_info.currentPlayer == -1)
            m_info.currentPlayer = m_header.currentPlayer;
    }
    // The file's own player list decides the body's layout.
    if (m_info.slots.size() != m_header.slots.size()) {
        // The body holds one puzzle and fog record per player, and loading creates one player per
        // slot: three chosen slots for a two-player file would shift every later section.
        m_info.slots = m_header.slots;
        ScenarioInfo::NormalizePlayers(m_info);
    }
}

bool ScenarioOpener::ReadBody(MemoryStream& image)
{
    device::NoteFrameWork("open");
    const uint32_t start = image.Position();
    // Also keeps the unsigned subtraction below from wrapping.
    if (image.Size() <= start)
        return false;
    const uint32_t length = image.Size() - start;
    if (image.MutableData() != nullptr)
        return m_world.LoadPacked(m_info, image.MutableData() + start, length);
    std::vector<uint8_t> packed(image.Data() + start, image.Data() + image.Size());
    return m_world.LoadPacked(m_info, packed.data(), length);
}

void ScenarioOpener::Place()
{
    // The passability is the read's own: it laid the ground while it copied the cells and stamped every
    // decoration and construction once all were read, and nothing between the read and here moves them.
    PlaceUltimateArtifact(m_world);
}

bool ScenarioOpener::Begin()
{
    return m_world.Begin(m_info.currentPlayer, !m_newGame);
}

namespace {

bool ReadWith(ScenarioOpener& opener, MemoryStream& image, const std::function<void(ScenarioInfo&)>& choose)
{
    if (!opener.ReadHeader(image))
        return false;
    ScenarioInfo chosen = opener.Header();
    if (choose)
        choose(chosen);
    // After the edits, since choose may have changed the slots.
    ScenarioInfo::NormalizePlayers(chosen);
    opener.Choose(chosen, chosen.isMap != 0);
    return opener.ReadBody(image);
}

}  // namespace

bool ReadScenario(World& world, MemoryStream& image, const std::function<void(ScenarioInfo&)>& choose,
                  ScenarioInfo* chosen)
{
    ScenarioOpener opener(world);
    if (!ReadWith(opener, image, choose))
        return false;
    if (chosen)
        *chosen = opener.Chosen();
    return true;
}

bool OpenScenario(World& world, MemoryStream& image, const std::function<void(ScenarioInfo&)>& choose)
{
    ScenarioOpener opener(world);
    if (!ReadWith(opener, image, choose))
        return false;
    opener.Place();
    // False here comes after the World has already taken the new game.
    return opener.Begin();
}
