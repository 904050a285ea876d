#pragma once
// Map decorations and the footprints of constructions: an avatar is a stack of sprite layers drawn at a
// cell with the cells it covers; constructions are assembled from avatars placed at cell offsets.

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

struct AvatarLayer {
    uint16_t spriteId = 0;
    uint8_t drawFlags = 0;  // the sprite-type bits the map view hands to the sprite drawer
    int16_t dx = 0;  // pixel offset from the cell anchor
    int16_t dy = 0;
    bool operator==(const AvatarLayer&) const = default;
};

struct FootprintCell {
    int8_t passability = 0;
    int16_t dx = 0;  // cell offset from the object's cell
    int16_t dy = 0;
    bool operator==(const FootprintCell&) const = default;
};

struct AvatarCell {
    int16_t dx = 0;
    int16_t dy = 0;
    bool operator==(const AvatarCell&) const = default;
};

// The part lists of avatars read from objects.dat take their room from the database's part store, one
// block for all of them; an avatar made in code, or copied, has lists of its own.
struct Avatar {
    static constexpr uint16_t NoSound = 0xFFFF;

    Avatar() = default;
    explicit Avatar(std::pmr::memory_resource* store) : layers(store), footprint(store), secondCells(store) { }

    uint16_t nameTextId = 0;
    uint16_t ambientSoundId = NoSound;
    std::pmr::vector<AvatarLayer> layers;
    std::pmr::vector<FootprintCell> footprint;
    std::pmr::vector<AvatarCell> secondCells;  // read and kept with the avatar; nothing asks for them
    bool operator==(const Avatar&) const = default;
};

class AvatarList {
public:
    std::vector<Avatar> avatars;

    int Count() const { return static_cast<int>(avatars.size()); }
    const Avatar* At(int index) const
    {
        return index >= 0 && index < Count() ? &avatars[static_cast<std::size_t>(index)] : nullptr;
    }
    // The first avatar made of exactly one layer of this sprite; -1 when none. Digging finds the hole
    // decoration of a terrain this way.
    int FindBySprite(uint16_t spriteId) const;
};

// A cell's decoration value: below 0xFF00 an avatar index, 0xFF00 + n road or river kind n, 0xFFFF nothing.
inline constexpr uint16_t PathElementDecoration = 0xFF00;
inline constexpr uint16_t NoDecoration = 0xFFFF;

// A road or river kind: the map view draws base sprite + the cell's neighbour mask of the same element.
struct PathElementKind {
    uint8_t elementClass = 0;  // 1 marks a road
    uint16_t nameTextId = 0;
    uint16_t baseSpriteId = 0;
    uint8_t drawFlags = 0;
    int8_t passabilityOverride = 0;  // 0 keeps the terrain's value
    bool operator==(const PathElementKind&) const = default;

    bool IsRoad() const { return elementClass == 1; }
};

// A battlefield obstacle and the battlefield terrains it may appear on.
struct BattleObstacleKind {
    uint16_t terrainMask = 0;
    uint16_t spriteId = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    uint8_t width = 1;  // battlefield cells, 1 or 2
    uint8_t reserved = 0;
    bool operator==(const BattleObstacleKind&) const = default;
};
