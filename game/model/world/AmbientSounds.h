#pragma once
// The ambient map sounds: the sea, decorations and constructions near the listening point (the human's
// hero) loop on mixer channels, louder when nearer, and fade out when the point moves away. Each cell may
// carry one sound id; the grid of them is built once per map. A sound is heard within four cells (the
// Chebyshev distance to its nearest cell), at most once however many cells carry it.
//
// The grid is the map's as it stood at Start, but only the blocks of it that a listening point has come
// near are worked out, when first heard: a large map's grid is megabytes that a walk reads a few cells of,
// and the wait to open the map would be the clearing of them. What a block needs that could change after
// Start is taken then: the constructions' sounding cells, in the order they are laid. The cells of the map
// change only where a hero digs, on clear ground that carries no sound, and the hole it leaves is heard
// only when its avatar has a sound: a database whose holes sound has the whole grid worked out at Start.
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

    // Binds to the world and sizes its grid to the map, taking what the grid's blocks will need; true. A map
    // whose grid cannot be made is bound all the same and stays silent: nothing reads a grid that has no
    // cells. The blocks around a listening point are worked out by the Update that first hears them with
    // the output open, so with sound off nothing is.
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
    // The grid's id at the cell, its block worked out first when the output is open (as an Update near it
    // would); NoSound outside the grid, and where nothing is worked out yet while the output is closed.
    uint16_t SoundAt(int32_t x, int32_t y);
    // The channel volume of a sound at that distance (0-4), on the mixer's scale (256 unity).
    static int32_t VolumeFor(int32_t distance);

    // The side of a block of the grid worked out at once.
    static constexpr int32_t BlockSize = 16;

private:
    // One cell of a construction's sounding footprint, inside the map.
    struct ConstructionMark {
        int32_t x = 0;
        int32_t y = 0;
        uint16_t soundId = NoSound;
    };
    // A cell range, both ends included.
    struct CellBox {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = -1;
        int32_t bottom = -1;
    };

    void TakeConstructions(const World& world, const GameObjectDatabase& database);
    void MarkConstruction(const GameObjectDatabase& database, const MapConstruction& construction);
    void TakeDecorationReach(const GameObjectDatabase& database);
    bool HolesAreSilent(const GameObjectDatabase& database) const;
    // Works out the grid's cells inside the box as the whole grid's build leaves them.
    void BuildBox(const CellBox& box);
    void BuildBlock(int32_t bx, int32_t by);
    void BuildBlocksAround(MapPoint cell);

    AmbientOutput* m_output;
    std::vector<Playing> m_playing;
    const World* m_world = nullptr;
    const GameObjectDatabase* m_database = nullptr;
    Grid<uint16_t> m_grid;
    // By block, row-major: non-zero once worked out.
    std::vector<uint8_t> m_blocksBuilt;
    int32_t m_blocksAcross = 0;
    std::vector<ConstructionMark> m_constructionMarks;
    // How far a sounding decoration's footprint reaches from its own cell: the box of every offset.
    CellBox m_decorationReach;
};
