// The record's part that every kind shares is described once (TransferHead, below). Each kind's own part
// stays hand-paired, written by its SaveKindPart and read by the reader of its kind: a reader rolls what a
// map leaves open and makes the item of what it drew (a random artifact's picture), which is no walk over
// the fields the writer wrote.

#include "game/model/mapobjects/MapItem.h"

#include "game/media/SoundIds.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <iterator>

namespace {

// This is the small icon placed inside text, a different sprite from UiSprite::ResourceIcon, which
// the pile's constructor takes for the map picture. Adding a resource index gives that resource's
// icon.
inline constexpr int32_t ResourceIcon = static_cast<int32_t>(UiSprite::ResourceInline);
inline constexpr int32_t SpellPointIcon = static_cast<int32_t>(UiSprite::SpellPointsMark);
inline constexpr uint32_t RolledByMap = 0xFFFFFFFFu;  // -1 in a u32 field: the map leaves it open

// One stack that is not empty is enough, so an item whose slots are all empty can be taken at
// once.
bool IsGuarded(const Army& army)
{
    for (const CreatureStack& stack : army.slots)
        if (!stack.IsEmpty())
            return true;
    return false;
}

// The sound is picked from the item's cell, so the item must still hold its map position when this
// runs.
void PlayPickUpSound(const MapItem& item)
{
    const MapPoint at = item.Position();
    Installed<ModelGame>().PlaySound(PickUpSoundFor(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)));
}

void Float(const MapItem& item, const String& text)
{
    Installed<ModelGame>().ShowFloatingText(text, item.Position().x, item.Position().y);
}

// Offers are summed in 64 bits and pinned here, because a bonus on a large value can pass the i32
// range: 2,000,000,000 plus a quarter is 2,500,000,000 and comes out as 2,147,483,647.
int32_t ClampTo32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- The base.

bool MapItem::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    // Anyone but the active human passes straight through: no message, no question about guards.
    // The overrides call this first and give nothing when it returns false.
    if (!isActiveHuman)
        return true;
    if (showMessage && !m_message.IsEmpty())
        Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), String(), m_message);
    // The item's message comes before the guard question, and an item without guards skips to the
    // pick-up.
    if (IsGuarded(m_guards)) {
        if (Installed<ModelDialogs>().AskGuards(UiTextString(NameTextId()), m_guards, -1, 2) == DialogYes)
            Installed<BattleStarter>().HeroVsMapItem(hero, *this);
        // Both answers end here. Even when the battle was started, this call reports the item as
        // not taken, so the override hands out nothing.
        return false;
    }
    return true;
}

// Since a class answers its own tag and not its base's, a new kind needs its own query here, or
// callers will treat its objects as no item at all.
MapItem* AsMapItem(TypedObject* object)
{
    if (!object)
        return nullptr;
    if (MapItem* item = QueryAs<ResourcePile>(object))
        return item;
    if (MapItem* item = QueryAs<ManaCrystal>(object))
        return item;
    if (MapItem* item = QueryAs<Campfire>(object))
        return item;
    if (MapItem* item = QueryAs<TreasureChest>(object))
        return item;
    if (MapItem* item = QueryAs<ArtifactItem>(object))
        return item;
    if (MapItem* item = QueryAs<SpellScrollItem>(object))
        return item;
    if (MapItem* item = QueryAs<Lamp>(object))
        return item;
    return QueryAs<KeyGuard>(object);
}

// ---- Resource pile.

ResourcePile::ResourcePile(MapPoint at, int32_t resource, int32_t amount)
    : MapItem(at, MapItemKind::ResourcePile,
              UiSprite::ResourceIcon + static_cast<uint32_t>(std::clamp(resource, 0, 6))),
      resource(resource),
      amount(amount)
{ }

// The amount goes to the owning player, not the hero, so a hero without an owner takes the pile
// and nobody is credited.
bool ResourcePile::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    if (Player* owner = hero.Owner())
        owner->AddResource(resource, amount);
    if (isActiveHuman) {
        PlayPickUpSound(*this);
        // The %04X writes the icon's sprite number in hex after #I, the inline picture mark in the
        // text.
        Float(*this, String::Format(u"+%d#I%04X", static_cast<int>(amount), ResourceIcon + resource));
    }
    return true;
}

// The order and widths must match ReadResourcePile: one byte of resource, then four of amount.
void ResourcePile::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU8(static_cast<uint8_t>(resource));
    stream.WriteU32(static_cast<uint32_t>(amount));
}

// The clamp keeps the text id among the seven pile names even if the public resource field holds
// something else; the constructor does the same for the sprite.
uint16_t ResourcePile::NameTextId() const
{
    return static_cast<uint16_t>(UiTextId::ResourcePileNames + std::clamp(resource, 0, 6));
}

// ---- Mana crystal.

bool ManaCrystal::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // A saturating sum keeps a large crystal from wrapping the hero's points round to a negative
    // number.
    hero.SetSpellPoints(SaturatingAdd(hero.SpellPoints(), amount));
    if (isActiveHuman) {
        Float(*this, String::Format(u"+%d#I%04X", static_cast<int>(amount), SpellPointIcon));
        PlayPickUpSound(*this);
    }
    return true;
}

void ManaCrystal::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(amount));
}
uint16_t ManaCrystal::NameTextId() const
{
    return UiTextId::ManaCrystal;
}

// ---- Campfire.

bool Campfire::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // Both credits go to the owner, as two separate resources.
    if (Player* owner = hero.Owner()) {
        owner->AddResource(Gold, gold);
        owner->AddResource(resource, amount);
    }
    if (isActiveHuman) {
        // ResourceIcon without an offset is the gold icon; the second icon is moved on by the
        // resource index.
        Float(*this,
              String::Format(u"+%d#I%04X +%d#I%04X", static_cast<int>(gold), ResourceIcon, static_cast<int>(amount),
                             ResourceIcon + resource));
        PlayPickUpSound(*this);
    }
    return true;
}

void Campfire::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(gold));
    stream.WriteU8(static_cast<uint8_t>(resource));
    stream.WriteU32(static_cast<uint32_t>(amount));
}

uint16_t Campfire::NameTextId() const
{
    return UiTextId::Campfire;
}

// ---- Treasure chest.

int32_t TreasureChest::GoldOffer() const
{
    // The offer is the value and a quarter more, the quarter rounded down: 1000 gives 1250, and
    // 510 gives 510 + 127 = 637.
    return ClampTo32(int64_t{value} + value / 4);
}

int32_t TreasureChest::ExperienceOffer(const Hero& hero) const
{
    // The hero's experience percentage is added on top. A value of 1000 with a stat of 15 gives
    // 1150. The product is formed in 64 bits before the division, so it cannot overflow on the
    // way.
    return ClampTo32(int64_t{value} + int64_t{value} * hero.GetStat(StatExperiencePercent) / 100);
}

bool TreasureChest::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // The computer's choice between gold and experience is left to its hook, which gets the chest
    // itself and so can call GiveGold or GiveExperience. Without an owner the hook is not asked
    // and the chest is still taken.
    if (!isActiveHuman) {
        if (Player* owner = hero.Owner())
            Installed<ComputerHeroHooks>().ProcessChest(*owner, hero, *this);
        return true;
    }
    // GiveGold works the offer out again from the same value, so the figure shown in the dialog,
    // the sum credited and the floating text agree.
    const int32_t goldOffer = GoldOffer();
    const int choice = Installed<VisitDialogs>().ChooseChest(hero, goldOffer, ExperienceOffer(hero));
    // Any answer other than experience counts as gold, so the chest is never left behind once the
    // dialog has been shown.
    if (choice == VisitDialogs::ChestExperience) {
        GiveExperience(hero);
    } else {
        GiveGold(hero);
        Float(*this, String::Format(u"+%d#I%04X", static_cast<int>(goldOffer), ResourceIcon));
    }
    PlayPickUpSound(*this);
    return true;
}

void TreasureChest::GiveGold(Hero& hero) const
{
    if (Player* owner = hero.Owner())
        owner->AddResource(Gold, GoldOffer());
}

void TreasureChest::GiveExperience(Hero& hero) const
{
    hero.AddExperience(ExperienceOffer(hero));
}

void TreasureChest::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(value));
}
uint16_t TreasureChest::NameTextId() const
{
    return UiTextId::TreasureChest;
}

// ---- Artifact.

bool ArtifactItem::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // The active human sees the artifact's window before the hero receives it; other heroes get it
    // through AutoEquip with no window or sound.
    if (isActiveHuman) {
        Installed<VisitDialogs>().ShowArtifactInfo(artifact, hero);
        PlayPickUpSound(*this);
        hero.Artifacts().EquipFree(artifact);
    } else {
        hero.Artifacts().AutoEquip(artifact);
    }
    return true;
}

void ArtifactItem::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU16(artifact);
}
uint16_t ArtifactItem::NameTextId() const
{
    return UiTextId::Artifact;
}

// ---- Spell scroll.

bool SpellScrollItem::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // The spell number is an offset into both the spell names and the spell icons, which is why
    // the reader refuses a number of SpellCount or more.
    if (isActiveHuman) {
        Installed<VisitDialogs>().ShowSpriteMessage(
            hero.OwnerColour(), UiTextString(UiTextId::SpellScroll),
            String::Format(UiText(UiTextId::SpellScrollFound), UiText(UiTextId::SpellNames + spell)),
            UiSprite::SpellIcon + spell);
        PlayPickUpSound(*this);
    }
    // This stands outside the human branch so that a computer player's hero learns the spell too.
    hero.LearnSpell(spell);
    return true;
}

void SpellScrollItem::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU16(spell);
}
uint16_t SpellScrollItem::NameTextId() const
{
    return UiTextId::SpellScroll;
}

// ---- Lamp.

bool Lamp::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    // The recruiting code works on a temporary stack, so the lamp's own count changes only from
    // what is read back below.
    CreatureStack stack{Genie, count};
    if (isActiveHuman) {
        if (Installed<VisitDialogs>().Recruit(stack, hero.GetArmy(), hero.OwnerColour()) == DialogOk) {
            // Here the stack holds what is left after the dialog, the opposite of the computer's
            // branch. With 5 genies and 3 hired it comes back as 2, and count becomes 2. The clamp
            // keeps the count from rising or going below 0.
            count = std::clamp(stack.count, 0, count);
            if (count == 0)
                PlayPickUpSound(*this);
        }
    } else if (Player* owner = hero.Owner()) {
        // Only a purchase lowers the count: the stack holds the number bought only then.
        if (Installed<ComputerHeroHooks>().RecruitFromDwelling(*owner, hero.GetArmy(), stack))
            count -= std::clamp(stack.count, 0, count);
    }
    // The lamp is taken once it is empty. A partly emptied one stays on the map with its lowered
    // count, ready for another visit.
    return count == 0;
}

void Lamp::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(count));
}
uint16_t Lamp::NameTextId() const
{
    return UiTextId::Lamp;
}

// ---- Key guard.

bool KeyGuard::Activate(Hero& hero, bool isActiveHuman, bool showMessage)
{
    if (!MapItem::Activate(hero, isActiveHuman, showMessage))
        return false;
    const Player* owner = hero.Owner();
    // Bit keyColour of the player's mask stands for the key: colour 3 tests the mask against 8.
    // The range test comes before the shift, since shifting by the type's width or more is
    // undefined.
    const bool hasKey = owner && keyColour < 8 && (owner->KeyMask() & (1u << keyColour)) != 0;
    // A computer player's hero is neither told nor asked; having the key is enough to pass.
    if (!isActiveHuman)
        return hasKey;
    if (!hasKey) {
        Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), UiTextString(UiTextId::BorderGuard),
                                              UiTextString(UiTextId::BorderGuardBars));
        return false;
    }
    // Holding the key does not open the way by itself: the human must also agree, and any other
    // answer leaves the guard standing.
    if (Installed<VisitDialogs>().Ask(hero.OwnerColour(), UiTextString(UiTextId::BorderGuard),
                                      UiTextString(UiTextId::BorderGuardLetsPass)) != DialogYes)
        return false;
    Installed<ModelGame>().PlaySound(SoundVanish);
    return true;
}

void KeyGuard::SaveKindPart(MemoryStream& stream) const
{
    stream.WriteU8(keyColour);
}
uint16_t KeyGuard::NameTextId() const
{
    return UiTextId::BorderGuard;
}

// ---- Records.

namespace {

// The fields that come before the kind's own part in a record, gathered so that one function can
// both write and read them.
struct MapItemRecordHead {
    uint8_t kind = 0;
    MapPoint position;
    Army guards;
    String message;
};

// The same calls serve both directions, so their order is the byte layout, and changing it breaks
// existing records. The kind is checked only when reading, as a written kind comes from a live
// item.
template <typename Archive>
void TransferHead(Archive& a, RecordRef<Archive, MapItemRecordHead> head)
{
    a.template As<uint8_t>(head.kind);
    TransferPoint(a, head.position);
    TransferArmy(a, head.guards);
    TransferString(a, head.message);
    if constexpr (Archive::Reading)
        a.Require(head.kind < MapItemKindCount);
}

}  // namespace

bool SaveMapItemRecord(MemoryStream& stream, const MapItem& item)
{
    const MapItemRecordHead head{static_cast<uint8_t>(item.Kind()), item.Position(), item.Guards(), item.Message()};
    RecordWriter w(stream);
    TransferHead(w, head);
    // If the head did not go in whole, the kind's part is not written after it.
    if (!RecordDone(w))
        return false;
    item.SaveKindPart(stream);
    return stream.Ok();
}

namespace {

// A u32 amount: RolledByMap or 0 (as the kind says) asks for a roll; anything above the i32 range is no
// amount the game writes.
bool ReadAmount(MemoryStream& stream, int32_t& amount)
{
    uint32_t raw = 0;
    if (!stream.ReadU32(raw))
        return false;
    // This must come before the range test, which would otherwise refuse the mark as too large.
    // The caller sees -1 and decides whether its kind accepts it.
    if (raw == RolledByMap) {
        amount = -1;
        return true;
    }
    if (raw > static_cast<uint32_t>(INT32_MAX)) {
        stream.MarkFailed();
        return false;
    }
    amount = static_cast<int32_t>(raw);
    return true;
}

bool ReadResourceKind(MemoryStream& stream, int32_t& kind)
{
    // Read as signed, so a byte of 0xFF becomes -1, the mark for a resource left open.
    int8_t raw = 0;
    if (!stream.ReadI8(raw))
        return false;
    if (raw < -1 || raw >= ResourceKindCount) {
        stream.MarkFailed();
        return false;
    }
    kind = raw;
    return true;
}

// One reader a kind, each the mirror of its SaveKindPart: null (the stream failed) for a part that does
// not read; what the map leaves open is rolled here.

std::unique_ptr<MapItem> ReadResourcePile(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    int32_t resource = 0;
    int32_t amount = 0;
    // For a pile the open amount is 0, so -1 is refused here. The stream need not be marked, since
    // ReadKindPart does that for any null.
    if (!ReadResourceKind(stream, resource) || !ReadAmount(stream, amount) || amount < 0)
        return nullptr;
    // The resource has to be settled first because the range of the amount depends on it. For gold
    // a draw of 250 gives 750; for wood a draw of 3 gives 8.
    if (resource == -1)
        resource = dice.Random(7);
    if (amount == 0) {
        if (resource == Gold)
            amount = 500 + dice.Random(501);
        else if (resource == Ore || resource == Wood)
            amount = 5 + dice.Random(6);
        else
            amount = 3 + dice.Random(4);
    }
    return std::make_unique<ResourcePile>(at, resource, amount);
}

std::unique_ptr<MapItem> ReadManaCrystal(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    int32_t amount = 0;
    if (!ReadAmount(stream, amount) || amount < 0)
        return nullptr;
    // As with a pile, 0 means open: a draw of 7 gives 12 points.
    if (amount == 0)
        amount = 5 + dice.Random(20);
    return std::make_unique<ManaCrystal>(at, amount);
}

std::unique_ptr<MapItem> ReadCampfire(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    int32_t gold = 0;
    int32_t resource = 0;
    int32_t amount = 0;
    if (!ReadAmount(stream, gold) || !ReadResourceKind(stream, resource) || !ReadAmount(stream, amount))
        return nullptr;
    // The three fields are open independently, marked by -1, and a written 0 stays 0. A gold draw
    // of 2 gives 600.
    if (gold == -1)
        gold = 400 + 100 * dice.Random(3);
    // Starting at 1 leaves out index 0, so the draw cannot name the first resource.
    if (resource == -1)
        resource = 1 + dice.Random(6);
    if (amount == -1)
        amount = 4 + dice.Random(3);
    return std::make_unique<Campfire>(at, gold, resource, amount);
}

std::unique_ptr<MapItem> ReadTreasureChest(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    int32_t value = 0;
    if (!ReadAmount(stream, value))
        return nullptr;
    // Values are rolled in whole hundreds: a draw of 4 gives 900, which GoldOffer turns into 1125.
    if (value == -1)
        value = 500 + 100 * dice.Random(10);
    return std::make_unique<TreasureChest>(at, value);
}

std::unique_ptr<MapItem> ReadArtifactItem(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    uint16_t id = 0;
    if (!stream.ReadU16(id))
        return nullptr;
    const GameObjectDatabase* database = Services().database;
    // Five ids in a row stand for random artifacts, and the distance from the base, 0 to 4, tells
    // DrawRandom which sort to draw. The item keeps the drawn id, so saving it writes a settled
    // artifact and a later load does not draw again.
    if (id >= RandomArtifactBase && id <= RandomArtifactBase + 4) {
        id = database ? database->artifacts.DrawRandom(dice, id - RandomArtifactBase) : NoArtifact;
    }
    const ArtifactTemplate* record = database ? database->artifacts.Find(id) : nullptr;
    // An artifact the database does not define would fit no slot and show no picture.
    if (!record)
        return nullptr;
    return std::make_unique<ArtifactItem>(at, id, record->spriteId);
}

std::unique_ptr<MapItem> ReadSpellScrollItem(MemoryStream& stream, MapPoint at, GameRandom&)
{
    uint16_t spell = 0;
    if (!stream.ReadU16(spell) || spell >= SpellCount)
        return nullptr;
    return std::make_unique<SpellScrollItem>(at, spell);
}

std::unique_ptr<MapItem> ReadLamp(MemoryStream& stream, MapPoint at, GameRandom& dice)
{
    int32_t count = 0;
    if (!ReadAmount(stream, count))
        return nullptr;
    // An explicit 0 is kept, unlike in a pile; only -1 is rolled.
    if (count == -1)
        count = 2 + dice.Random(4);
    return std::make_unique<Lamp>(at, count);
}

std::unique_ptr<MapItem> ReadKeyGuard(MemoryStream& stream, MapPoint at, GameRandom&)
{
    uint8_t colour = 0;
    if (!stream.ReadU8(colour) || colour >= 8)
        return nullptr;
    return std::make_unique<KeyGuard>(at, colour);
}

using KindPartReader = std::unique_ptr<MapItem> (*)(MemoryStream&, MapPoint, GameRandom&);

// By MapItemKind.
constexpr KindPartReader KindPartReaders[] = {
    ReadResourcePile, ReadManaCrystal,     ReadCampfire, ReadTreasureChest,
    ReadArtifactItem, ReadSpellScrollItem, ReadLamp,     ReadKeyGuard,
};
// This catches a missing or extra reader but not a wrong order: the table is indexed by the kind,
// so its entries must follow MapItemKind.
static_assert(std::size(KindPartReaders) == MapItemKindCount);

std::unique_ptr<MapItem> ReadKindPart(MemoryStream& stream, uint8_t kind, MapPoint at)
{
    std::unique_ptr<MapItem> item = kind < MapItemKindCount ? KindPartReaders[kind](stream, at, Dice()) : nullptr;
    // Several readers return null for a bad value without marking the stream, so the failure is
    // recorded here for all of them.
    if (!item)
        stream.MarkFailed();
    return item;
}

}  // namespace

std::unique_ptr<MapItem> ReadMapItemRecord(MemoryStream& stream)
{
    MapItemRecordHead head;
    if (!ReadRecord(stream, head, [](auto& a, auto& fields) { TransferHead(a, fields); }))
        return nullptr;
    std::unique_ptr<MapItem> item = ReadKindPart(stream, head.kind, head.position);
    if (!item || !stream.Ok())
        return nullptr;
    // The guards are rolled after the kind's part from the same dice. Swapping the two would
    // change what a given dice state produces.
    RandomizeEmptyCounts(Dice(), head.guards);
    item->Guards() = head.guards;
    item->SetMessage(head.message);
    return item;
}
