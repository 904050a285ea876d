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

class BankOutput final : public AmbientOutput {
public:
    bool IsOpen() const override { return TheApplication.Sound().IsOpen(); }
    int Play(uint16_t soundId) override { return TheSoundBank.Play(soundId, true); }
    void SetVolume(int channel, int32_t volume) override { TheApplication.Sound().SetChannelVolume(channel, volume); }
    void Stop(int channel) override { TheApplication.Sound().StopChannel(channel); }
};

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

AmbientSounds::~AmbientSounds()
{
    StopAll();
}

int32_t AmbientSounds::VolumeFor(int32_t distance)
{
    return DistanceVolumes[static_cast<size_t>(std::clamp<int32_t>(distance, 0, HearingRange))];
}

bool AmbientSounds::Start(const World& world, const GameObjectDatabase& database)
{
    StopAll();
    m_world = &world;
    m_database = &database;
    m_grid.Free();
    m_gridBuilt = false;
    if (m_output->IsOpen())
        BuildGrid(world, database);
    return true;
}

void AmbientSounds::BuildGrid(const World& world, const GameObjectDatabase& database)
{
    m_gridBuilt = true;
    if (!m_grid.Init(world.Width(), world.Height())) {
        m_grid.Free();
        return;
    }
    m_grid.Fill(NoSound);
    auto markAvatar = [&](const Avatar& avatar, int32_t x, int32_t y) {
        if (avatar.ambientSoundId == Avatar::NoSound)
            return;
        for (const FootprintCell& cell : avatar.footprint)
            if (m_grid.Contains(x + cell.dx, y + cell.dy))
                m_grid.At(x + cell.dx, y + cell.dy) = avatar.ambientSoundId;
    };
    for (int32_t y = 0; y < world.Height(); ++y) {
        for (int32_t x = 0; x < world.Width(); ++x) {
            const uint32_t value = world.CellAt(x, y);
            const uint16_t decoration = CellDecorationOf(value);
            if (decoration == NoDecoration) {
                if (LowestCornerKind(value) == WaterTerrain)
                    m_grid.At(x, y) = SeaSound;
            } else if (decoration < PathElementDecoration) {
                if (const Avatar* avatar = database.avatars.At(decoration))
                    markAvatar(*avatar, x, y);
            }
        }
    }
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
            const int32_t x = at.x + part.dx + cell.dx;
            const int32_t y = at.y + part.dy + cell.dy;
            if (m_grid.Contains(x, y))
                m_grid.At(x, y) = avatar->ambientSoundId;
        }
    }
}

int AmbientSounds::FindPlaying(uint16_t soundId) const
{
    for (size_t i = 0; i < m_playing.size(); ++i)
        if (m_playing[i].soundId == soundId)
            return static_cast<int>(i);
    return -1;
}

void AmbientSounds::Update(MapPoint cell)
{
    if (!m_output->IsOpen())
        return;
    if (!m_gridBuilt && m_world && m_database)
        BuildGrid(*m_world, *m_database);
    if (!m_grid.HasCells())
        return;
    // The wanted sounds, in the order first met (rows top to bottom), each at its nearest distance.
    std::vector<Playing> wanted;
    for (int32_t y = cell.y - HearingRange; y <= cell.y + HearingRange; ++y) {
        for (int32_t x = cell.x - HearingRange; x <= cell.x + HearingRange; ++x) {
            const uint16_t id = m_grid.Get(x, y, NoSound);
            if (id == NoSound)
                continue;
            const uint16_t distance = static_cast<uint16_t>(std::max(std::abs(x - cell.x), std::abs(y - cell.y)));
            auto known = std::find_if(wanted.begin(), wanted.end(), [id](const Playing& p) { return p.soundId == id; });
            if (known == wanted.end())
                wanted.push_back(Playing{id, distance, -1});
            else
                known->distance = std::min(known->distance, distance);
        }
    }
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
            m_playing.push_back(Playing{want.soundId, want.distance, channel});
            if (channel != -1)
                m_output->SetVolume(channel, VolumeFor(want.distance));
        } else if (m_playing[static_cast<size_t>(index)].distance != want.distance) {
            Playing& playing = m_playing[static_cast<size_t>(index)];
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
    StopAll();
    m_world = nullptr;
    m_database = nullptr;
    m_gridBuilt = false;
    m_grid.Free();
}
