#pragma once

// The things a hero picks up by stepping onto them: resource piles, mana crystals, campfires, treasure
// chests, artifacts, spell scrolls, lamps with genies, and the border guards that let a hero pass only
// when its player holds their key. Each kind answers its own type tag and none the MapItem one, so code
// that must know whether an object is an item asks AsMapItem. An item may carry guards and a message
// of its own; contents a scenario map leaves open are rolled when the map is read.

#include "game/media/MapSprite.h"
#include "game/model/armies/Army.h"
#include "game/model/mapobjects/MapObject.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>

class Hero;
class MemoryStream;

enum class MapItemKind : int32_t {
    ResourcePile = 0,
    ManaCrystal = 1,
    Campfire = 2,
    TreasureChest = 3,
    ArtifactItem = 4,
    SpellScrollItem = 5,
    Lamp = 6,
    KeyGuard = 7,
};
inline constexpr int32_t MapItemKindCount = 8;

class MapItem : public MapObject {
    ZV_TYPED_OBJECT(MapItem)
public:
    MapItem(MapPoint position, MapItemKind kind, uint32_t sprite)
        : MapObject(position, true), m_sprite(sprite), m_kind(kind)
    { }

    // The pick-up; true when the item is taken (the hero's visit then removes it). The base asks the
    // active human about the guards (and shows the item's message first unless showMessage is false);
    // a computer player's hero takes a guarded item without a fight.
    virtual bool Activate(Hero& hero, bool isActiveHuman, bool showMessage);
    // The kind's part of the record.
    virtual void SaveKindPart(MemoryStream& stream) const = 0;
    virtual uint16_t NameTextId() const = 0;

    MapItemKind Kind() const { return m_kind; }
    uint32_t Sprite() const { return m_sprite; }
    Army& Guards() { return m_guards; }
    const Army& Guards() const { return m_guards; }
    const String& Message() const { return m_message; }
    void SetMessage(const String& message) { m_message = message; }

private:
    Army m_guards;
    String m_message;
    uint32_t m_sprite;
    MapItemKind m_kind;
};

#define ZV_MAP_ITEM_COMMON(Name)                                                                                       \
    ZV_TYPED_OBJECT(Name)                                                                                              \
public:                                                                                                                \
    bool Activate(Hero& hero, bool isActiveHuman, bool showMessage) override;                                          \
    void SaveKindPart(MemoryStream& stream) const override;                                                            \
    uint16_t NameTextId() const override;

class ResourcePile final : public MapItem {
    ZV_MAP_ITEM_COMMON(ResourcePile)
    ResourcePile(MapPoint at, int32_t resource, int32_t amount);
    int32_t resource;
    int32_t amount;
};

class ManaCrystal final : public MapItem {
    ZV_MAP_ITEM_COMMON(ManaCrystal)
    ManaCrystal(MapPoint at, int32_t amount)
        : MapItem(at, MapItemKind::ManaCrystal, MapSprite::ManaCrystal), amount(amount)
    { }
    int32_t amount;
};

class Campfire final : public MapItem {
    ZV_MAP_ITEM_COMMON(Campfire)
    Campfire(MapPoint at, int32_t gold, int32_t resource, int32_t amount)
        : MapItem(at, MapItemKind::Campfire, MapSprite::Campfire), gold(gold), resource(resource), amount(amount)
    { }
    int32_t gold;
    int32_t resource;
    int32_t amount;
};

class TreasureChest final : public MapItem {
    ZV_MAP_ITEM_COMMON(TreasureChest)
    TreasureChest(MapPoint at, int32_t value)
        : MapItem(at, MapItemKind::TreasureChest, MapSprite::TreasureChest), value(value)
    { }
    int32_t GoldOffer() const;
    int32_t ExperienceOffer(const Hero& hero) const;
    // The two ways of taking it: the gold offer to the hero's owner, or the experience offer to the hero.
    void GiveGold(Hero& hero) const;
    void GiveExperience(Hero& hero) const;
    int32_t value;
};

class ArtifactItem final : public MapItem {
    ZV_MAP_ITEM_COMMON(ArtifactItem)
    ArtifactItem(MapPoint at, uint16_t artifact, uint32_t sprite)
        : MapItem(at, MapItemKind::ArtifactItem, sprite), artifact(artifact)
    { }
    uint16_t artifact;
};

class SpellScrollItem final : public MapItem {
    ZV_MAP_ITEM_COMMON(SpellScrollItem)
    SpellScrollItem(MapPoint at, uint16_t spell)
        : MapItem(at, MapItemKind::SpellScrollItem, MapSprite::SpellScroll), spell(spell)
    { }
    uint16_t spell;
};

class Lamp final : public MapItem {
    ZV_MAP_ITEM_COMMON(Lamp)
    static constexpr CreatureId Genie = 39;
    Lamp(MapPoint at, int32_t count) : MapItem(at, MapItemKind::Lamp, MapSprite::Lamp), count(count) { }
    int32_t count;
};

class KeyGuard final : public MapItem {
    ZV_MAP_ITEM_COMMON(KeyGuard)
    KeyGuard(MapPoint at, uint8_t keyColour)
        : MapItem(at, MapItemKind::KeyGuard, MapSprite::KeyGuard + keyColour), keyColour(keyColour)
    { }
    uint8_t keyColour;
};
#undef ZV_MAP_ITEM_COMMON

// The item behind a map object, asking each kind's tag in turn; null for anything else.
MapItem* AsMapItem(TypedObject* object);

// The record of maps and saved games: u8 kind, position, seven guard stacks, the message, then the
// kind's part.
bool SaveMapItemRecord(MemoryStream& stream, const MapItem& item);
// Reads one record and rolls what it leaves open. Null, with the stream marked failed, for a short record,
// a kind outside 0-7, a resource, spell, key colour or artifact the game does not have, an amount that is
// negative where none can be, or a guard of no creature of the table. Adding it to the World is the
// caller's.
std::unique_ptr<MapItem> ReadMapItemRecord(MemoryStream& stream);
