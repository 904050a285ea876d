/*
 * Turns the map into a grid of sound ids and keeps a list of looping channels in step with the
 * listening point. Start binds the world and takes the constructions' sounding cells, and BuildBox
 * later writes a region of the grid from them and from the map's cells. Update has the blocks in
 * range built, gathers the ids they hold, stops what is no longer wanted, then starts or re-levels
 * the rest. The flags in m_blocksBuilt decide whether a cell may be read, so each path that reads
 * the grid builds or checks blocks first.
 */
#include "game/model/world/AmbientSounds.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/media/SoundBank.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Globals.h"
#include "game/model/world/Terrain.h"
#include "game/model/world/World.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"

namespace {

// By distance 0-4, on the mixer's scale where 256 is unity.
constexpr std::array<int32_t, 5> DistanceVolumes = {100, 75, 50, 25, 12};

// Channel numbers come from the sound bank but are used on the application's device, so both must
// mean the same mixer.
class BankOutput final : public AmbientOutput {
public:
    bool IsOpen() const override { return TheApplication.Sound().IsOpen(); }
    int Play(uint16_t soundId) override { return TheSoundBank.Play(soundId, true); }
    void SetVolume(int channel, int32_t volume) override { TheApplication.Sound().SetChannelVolume(channel, volume); }
    void Stop(int channel) override { TheApplication.Sound().StopChannel(channel); }
};

// A construction of neither kind has no template here, and MarkConstruction then leaves it silent.
const ObjectTemplate* TemplateOf(const MapConstruction& construction)
{
    if (const VisitableConstruction* visitable = QueryAs<VisitableConstruction>(&construction))
        return &visitable->Template();
    if (const OwnableConstruction* ownable = QueryAs<OwnableConstruction>(&construction))
        return &ownable->Template();
    return nullptr;
}

}  // namespace

AmbientOutput& GameAmbientOutput()
{
    static BankOutput output;
    return output;
}

// The output is called here, so it must outlive the controller.
AmbientSounds::~AmbientSounds()
{
    StopAll();
}

int32_t AmbientSounds::VolumeFor(int32_t distance)
{
    // The clamp keeps the index inside the five entries: distance 2 gives 50, and 6 is read as 4
    // and gives 12.
    return DistanceVolumes[static_cast<size_t>(std::clamp<int32_t>(distance, 0, HearingRange))];
}

bool AmbientSounds::Start(const World& world, const GameObjectDatabase& database)
{
    // The old map's channels are stopped first, so they fall silent even when the new grid cannot
    // be made.
    StopAll();
    // Only pointers are kept, and blocks are built through them long after this call: both objects
    // must live until Clear or the next Start.
    m_world = &world;
    m_database = &database;
    m_grid.Free();
    m_blocksBuilt.clear();
    m_blocksAcross = 0;
    m_constructionMarks.clear();
    // The cells are written block by block as they are first heard; a grid that cannot be made leaves
    // the map silent.
    if (!m_grid.Init(world.Width(), world.Height()))
        return true;
    // Rounded up so a partial block at the edge has its own flag: a width of 40 gives 55 / 16 = 3
    // blocks, the last 8 cells wide.
    m_blocksAcross = (world.Width() + BlockSize - 1) / BlockSize;
    const int32_t blocksDown = (world.Height() + BlockSize - 1) / BlockSize;
    m_blocksBuilt.assign(static_cast<size_t>(m_blocksAcross) * static_cast<size_t>(blocksDown), 0);
    TakeDecorationReach(database);
    TakeConstructions(world, database);
    // A block reads the cells around it as far as a decoration's sound reaches; a database whose
    // footprints reach far, or whose holes would sound where a hero digs later, has it all worked out now.
    constexpr int32_t FarReach = 4 * BlockSize;
    if (m_decorationReach.right - m_decorationReach.left > FarReach ||
        m_decorationReach.bottom - m_decorationReach.top > FarReach || !HolesAreSilent(database)) {
        BuildBox(CellBox{0, 0, world.Width() - 1, world.Height() - 1});
        // With every flag set, BuildBlock returns at once and never reads the world's cells again
        // after they may have changed.
        std::fill(m_blocksBuilt.begin(), m_blocksBuilt.end(), uint8_t{1});
    }
    return true;
}

void AmbientSounds::TakeDecorationReach(const GameObjectDatabase& database)
{
    // The box starts at the decoration's own cell, so left and top are never above 0, nor right
    // and bottom below it. Every sounding avatar in the database widens it, whether or not the map
    // uses it.
    CellBox reach{0, 0, 0, 0};
    for (const Avatar& avatar : database.avatars.avatars) {
        if (avatar.ambientSoundId == Avatar::NoSound)
            continue;
        for (const FootprintCell& cell : avatar.footprint) {
            reach.left = std::min<int32_t>(reach.left, cell.dx);
            reach.right = std::max<int32_t>(reach.right, cell.dx);
            reach.top = std::min<int32_t>(reach.top, cell.dy);
            reach.bottom = std::max<int32_t>(reach.bottom, cell.dy);
        }
    }
    m_decorationReach = reach;
}

bool AmbientSounds::HolesAreSilent(const GameObjectDatabase& database) const
{
    for (int kind = 0; kind < TerrainKindCount; ++kind) {
        const uint16_t sprite = TerrainHoleSprite(kind);
        if (sprite == NoHoleSprite)
            continue;
        // A hole sprite without an avatar counts as silent.
        const Avatar* hole = database.avatars.At(database.avatars.FindBySprite(sprite));
        if (hole != nullptr && hole->ambientSoundId != Avatar::NoSound)
            return false;
    }
    return true;
}

// The order matters: where two constructions share a cell, BuildBox lets the later mark win, so
// owned ones override unowned ones and those override visitables.
void AmbientSounds::TakeConstructions(const World& world, const GameObjectDatabase& database)
{
    for (const auto& visitable : world.Constructions())
        MarkConstruction(database, *visitable);
    for (const auto& ownable : world.UnownedOwnables())
        MarkConstruction(database, *ownable);
    for (int p = 0; p < world.PlayerCount(); ++p) {
        const Player& player = *world.PlayerAt(p);
        for (int i = 0; i < player.OwnedCount(); ++i)
            MarkConstruction(database, *player.OwnedAt(i));
    }
}

void AmbientSounds::MarkConstruction(const GameObjectDatabase& database, const MapConstruction& construction)
{
    const ObjectTemplate* shape = TemplateOf(construction);
    if (shape == nullptr)
        return;
    const MapPoint at = construction.Position();
    for (const SpritePart& part : shape->spriteParts) {
        const Avatar* avatar = database.avatars.At(part.avatarIndex);
        if (avatar == nullptr || avatar->ambientSoundId == Avatar::NoSound)
            continue;
        for (const FootprintCell& cell : avatar->footprint) {
            // Summed in 64 bits so a position near the 32-bit limits cannot wrap into the map; the
            // casts below follow the bounds check. A construction at x 10 with part offset -1 and
            // cell offset -2 marks x 7.
            const int64_t x = int64_t{at.x} + part.dx + cell.dx;
            const int64_t y = int64_t{at.y} + part.dy + cell.dy;
            if (x >= 0 && y >= 0 && x < m_grid.Width() && y < m_grid.Height())
                m_constructionMarks.push_back(
                    ConstructionMark{static_cast<int32_t>(x), static_cast<int32_t>(y), avatar->ambientSoundId});
        }
    }
}

// The box must lie inside the grid, as its rows are filled without a check.
void AmbientSounds::BuildBox(const CellBox& box)
{
    const World& world = *m_world;
    const GameObjectDatabase& database = *m_database;
    auto inside = [&box](int32_t x, int32_t y) {
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    };
    // Cells that nothing below writes must read as NoSound.
    for (int32_t y = box.top; y <= box.bottom; ++y)
        std::fill_n(&m_grid.At(box.left, y), box.right - box.left + 1, NoSound);
    // Row by row over every cell whose writes can land in the box, later writes over earlier ones, as
    // over the whole map: the sea on a cell of its own, a decoration's sound over its footprint.
    const int32_t top = std::max(0, box.top - m_decorationReach.bottom);
    const int32_t bottom = std::min(world.Height() - 1, box.bottom - m_decorationReach.top);
    // The reach is applied the opposite way round: a decoration writes at x + dx, so one reaching
    // 2 to the right can enter a box starting at 16 from x 14, and one reaching 3 to the left can
    // enter a box ending at 31 from x 34.
    const int32_t left = std::max(0, box.left - m_decorationReach.right);
    const int32_t right = std::min(world.Width() - 1, box.right - m_decorationReach.left);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const uint32_t value = world.CellAt(x, y);
            const uint16_t decoration = CellDecorationOf(value);
            // A cell with any decoration, even a silent one or a road, gets no sea sound of its
            // own.
            if (decoration == NoDecoration) {
                if (inside(x, y) && LowestCornerKind(value) == WaterTerrain)
                    m_grid.At(x, y) = SeaSound;
                continue;
            }
            const Avatar* avatar = decoration < PathElementDecoration ? database.avatars.At(decoration) : nullptr;
            if (avatar == nullptr || avatar->ambientSoundId == Avatar::NoSound)
                continue;
            // Footprint cells outside the box are dropped; the block that holds them scans this
            // decoration again when it is built.
            for (const FootprintCell& cell : avatar->footprint)
                if (inside(x + cell.dx, y + cell.dy))
                    m_grid.At(x + cell.dx, y + cell.dy) = avatar->ambientSoundId;
        }
    }
    // Then the constructions, in the order taken at the start.
    for (const ConstructionMark& mark : m_constructionMarks)
        if (inside(mark.x, mark.y))
            m_grid.At(mark.x, mark.y) = mark.soundId;
}

void AmbientSounds::BuildBlock(int32_t bx, int32_t by)
{
    // Row-major: with 3 blocks across, block (2, 1) is entry 5.
    uint8_t& built =
        m_blocksBuilt[static_cast<size_t>(by) * static_cast<size_t>(m_blocksAcross) + static_cast<size_t>(bx)];
    if (built != 0)
        return;
    const int32_t x = bx * BlockSize;
    const int32_t y = by * BlockSize;
    // The last block is cut at the map's edge: for a width of 40, block 2 covers columns 32 to 39.
    BuildBox(CellBox{x, y, std::min(x + BlockSize, m_grid.Width()) - 1, std::min(y + BlockSize, m_grid.Height()) - 1});
    built = 1;
}

void AmbientSounds::BuildBlocksAround(MapPoint cell)
{
    // The range is clipped in 64 bits. On a map 40 wide, a cell at x 50 gives 46 to 39, an empty
    // range that builds nothing.
    const int64_t left = std::max<int64_t>(0, int64_t{cell.x} - HearingRange);
    const int64_t right = std::min<int64_t>(m_grid.Width() - 1, int64_t{cell.x} + HearingRange);
    const int64_t top = std::max<int64_t>(0, int64_t{cell.y} - HearingRange);
    const int64_t bottom = std::min<int64_t>(m_grid.Height() - 1, int64_t{cell.y} + HearingRange);
    if (left > right || top > bottom)
        return;
    // Nine cells across touch at most two blocks each way: x 18 hears 14 to 22, which is blocks 0
    // and 1.
    for (int64_t by = top / BlockSize; by <= bottom / BlockSize; ++by)
        for (int64_t bx = left / BlockSize; bx <= right / BlockSize; ++bx)
            BuildBlock(static_cast<int32_t>(bx), static_cast<int32_t>(by));
}

uint16_t AmbientSounds::SoundAt(int32_t x, int32_t y)
{
    if (!m_grid.Contains(x, y))
        return NoSound;
    const int32_t bx = x / BlockSize;
    const int32_t by = y / BlockSize;
    if (m_output->IsOpen())
        BuildBlock(bx, by);
    // With the output closed the block may be unbuilt, and its cells hold nothing meaningful yet,
    // so the flag is checked before the grid is read.
    if (m_blocksBuilt[static_cast<size_t>(by) * static_cast<size_t>(m_blocksAcross) + static_cast<size_t>(bx)] == 0)
        return NoSound;
    return m_grid.At(x, y);
}

// An id is in the list at most once, since Update adds it only when this finds none.
int AmbientSounds::FindPlaying(uint16_t soundId) const
{
    for (size_t i = 0; i < m_playing.size(); ++i)
        if (m_playing[i].soundId == soundId)
            return static_cast<int>(i);
    return -1;
}

void AmbientSounds::Update(MapPoint cell)
{
    if (!m_output->IsOpen() || !m_grid.HasCells())
        return;
    // This must come before the scan below, which reads the grid without looking at the flags.
    BuildBlocksAround(cell);
    // The wanted sounds, in the order first met (rows top to bottom), each at its nearest distance.
    std::vector<Playing> wanted;
    for (int32_t y = cell.y - HearingRange; y <= cell.y + HearingRange; ++y) {
        for (int32_t x = cell.x - HearingRange; x <= cell.x + HearingRange; ++x) {
            const uint16_t id = m_grid.Get(x, y, NoSound);
            if (id == NoSound)
                continue;
            // The larger of the two offsets: a cell 3 across and 1 down is at distance 3, volume
            // 25.
            const uint16_t distance = static_cast<uint16_t>(std::max(std::abs(x - cell.x), std::abs(y - cell.y)));
            auto known = std::find_if(wanted.begin(), wanted.end(), [id](const Playing& p) { return p.soundId == id; });
            if (known == wanted.end())
                wanted.push_back(Playing{id, distance, -1});
            else
                known->distance = std::min(known->distance, distance);
        }
    }
    // The predicate also stops the channel, which works because it is asked exactly once for each
    // entry.
    std::erase_if(m_playing, [&](const Playing& playing) {
        const bool stillWanted =
            std::any_of(wanted.begin(), wanted.end(), [&](const Playing& w) { return w.soundId == playing.soundId; });
        if (!stillWanted && playing.channel != -1)
            m_output->Stop(playing.channel);
        return !stillWanted;
    });
    for (const Playing& want : wanted) {
        const int index = FindPlaying(want.soundId);
        if (index == -1) {
            const int channel = m_output->Play(want.soundId);
            // A refused sound is listed too, so the next Update finds it and does not ask again.
            m_playing.push_back(Playing{want.soundId, want.distance, channel});
            if (channel != -1)
                m_output->SetVolume(channel, VolumeFor(want.distance));
        } else if (m_playing[static_cast<size_t>(index)].distance != want.distance) {
            Playing& playing = m_playing[static_cast<size_t>(index)];
            // The distance is recorded even without a channel; the volume is sent only when the
            // distance changes.
            playing.distance = want.distance;
            if (playing.channel != -1)
                m_output->SetVolume(playing.channel, VolumeFor(want.distance));
        }
    }
}

void AmbientSounds::StopAll()
{
    // A closed mixer has nothing to stop, but the list is forgotten all the same: its channels would name
    // other sounds once the mixer opens again, and the sounds would never be started anew.
    if (m_output->IsOpen())
        for (const Playing& playing : m_playing)
            if (playing.channel != -1)
                m_output->Stop(playing.channel);
    m_playing.clear();
}

void AmbientSounds::Clear()
{
    // Must come before the unbinding is complete for the caller: it alone still knows which
    // channels are playing.
    StopAll();
    m_world = nullptr;
    m_database = nullptr;
    // Without cells, Update and SoundAt both return before they could reach the null world.
    m_grid.Free();
    m_blocksBuilt.clear();
    m_blocksAcross = 0;
    m_constructionMarks.clear();
}
