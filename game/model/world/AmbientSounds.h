#pragma once
// The ambient map sounds: the sea, decorations and constructions near the listening point (the human's
// hero) loop on mixer channels, louder when nearer, and fade out when the point moves away. Each cell may
// carry one sound id; the grid of them is built once per map. A sound is heard within four cells (the
// Chebyshev distance to its nearest cell), at most once however many cells carry it.
//
// Unbound (no world, no grid) -> bound after Start -> playing while Update is called -> silent after
// StopAll (still bound: the next Update starts the wanted sounds again) -> unbound after Clear.

#include <cstdint>
#include <vector>

#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/Grid.h"

class GameObjectDatabase;
class MapConstruction;
class World;

// What the controller plays through: the game's sound bank on the application's mixer, or a test's
// recorder.
class AmbientOutput {
public:
    virtual ~AmbientOutput() = default;
    // Whether anything can be heard (the mixer is open).
    virtual bool IsOpen() const = 0;
    // Starts the sound looping: its channel, or -1 when it is refused.
    virtual int Play(uint16_t soundId) = 0;
    virtual void SetVolume(int channel, int32_t volume) = 0;
    // Fades the channel out.
    virtual void Stop(int channel) = 0;
};

// The game's own output: TheSoundBank on the application's sound device.
AmbientOutput& GameAmbientOutput();

class AmbientSounds {
public:
    static constexpr uint16_t NoSound = 0xFFFF;
    static constexpr uint16_t SeaSound = 7;
    static constexpr int32_t HearingRange = 4;

    struct Playing {
        uint16_t soundId = 0;
        uint16_t distance = 0;
        int32_t channel = -1;  // -1: the mixer refused it; it is not asked again while still wanted
    };

    explicit AmbientSounds(AmbientOutput& output = GameAmbientOutput()) : m_output(&output) { }
    ~AmbientSounds();
    AmbientSounds(const AmbientSounds&) = delete;
    AmbientSounds& operator=(const AmbientSounds&) = delete;

    // Binds to the world and builds its grid from the database's avatars; true. A map whose grid cannot be
    // made is bound all the same and stays silent: nothing reads a grid that has no cells. With the output
    // closed (sound off) the grid is built by the first Update that finds it open.
    bool Start(const World& world, const GameObjectDatabase& database);
    // The listening point moves to the cell.
    void Update(MapPoint cell);
    // Every playing channel fades out; the world stays bound.
    void StopAll();
    // StopAll, then unbinds and frees the grid.
    void Clear();
    // The index in the playing list, or -1.
    int FindPlaying(uint16_t soundId) const;

    const std::vector<Playing>& PlayingList() const { return m_playing; }
    bool IsBound() const { return m_world != nullptr; }
    uint16_t SoundAt(int32_t x, int32_t y) const { return m_grid.Get(x, y, NoSound); }
    // The channel volume of a sound at that distance (0-4), on the mixer's scale (256 unity).
    static int32_t VolumeFor(int32_t distance);

private:
    void BuildGrid(const World& world, const GameObjectDatabase& database);
    void MarkConstruction(const GameObjectDatabase& database, const MapConstruction& construction);

    AmbientOutput* m_output;
    std::vector<Playing> m_playing;
    const World* m_world = nullptr;
    const GameObjectDatabase* m_database = nullptr;
    bool m_gridBuilt = false;
    Grid<uint16_t> m_grid;
};
