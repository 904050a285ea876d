/*
 * Converts the game object database to and from the packed image in objects.dat. Loading runs from
 * LoadGameObjects through ReadGameObjects, which checks the header, unpacks the body, parses the
 * avatars and then the templates into a fresh database, and hands that over at the end. Avatars
 * must come first, because the sprite parts of later templates index them and take their footprint
 * cells. The body's sections carry no tags or lengths, so ReadGameObjectTemplates and
 * WriteGameObjects must keep the same order. Most layouts are shared Transfer functions;
 * visitable, ownable, castle and artifact templates have separate read and write loops that must
 * be changed together.
 */
#include "game/model/files/ObjectsFile.h"

#include "device/MessageBox.h"
#include "game/media/LzBlock.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/ArtifactSet.h"
#include "vuvoz/io/FileStream.h"

#include <cstring>
#include <type_traits>

namespace {

// Each Transfer lists a record's fields once in file order; RecordReader checks them, RecordWriter
// writes them.

template <typename Archive>
void TransferResources(Archive& a, RecordRef<Archive, ResourceSet> r)
{
    for (int k = 0; k < ResourceKindCount; ++k)
        a.template As<uint32_t>(r[k]);
}

// An avatar's part lists are runs of fixed-size records: layers of 7 bytes, footprint cells of 5, second
// cells of 4.
template <typename Archive>
void TransferAvatar(Archive& a, RecordRef<Archive, Avatar> avatar)
{
    a.template As<uint16_t>(avatar.nameTextId);
    a.template As<uint16_t>(avatar.ambientSoundId);
    // The record size given to Records must equal the sum of the fields listed in the lambda, here
    // 2 + 1 + 2 + 2 = 7. The reader sets aside count * 7 bytes and fails unless the fields use
    // them up exactly, so a new field means a new size. The u8 count limits each of these lists to
    // 255 entries.
    a.template Records<uint8_t>(avatar.layers, 7, [](auto& r, auto& layer) {
        r.template As<uint16_t>(layer.spriteId);
        r.template As<uint8_t>(layer.drawFlags);
        r.template As<int16_t>(layer.dx);
        r.template As<int16_t>(layer.dy);
    });
    a.template Records<uint8_t>(avatar.footprint, 5, [](auto& r, auto& cell) {
        r.template As<int8_t>(cell.passability);
        r.template As<int16_t>(cell.dx);
        r.template As<int16_t>(cell.dy);
    });
    a.template Records<uint8_t>(avatar.secondCells, 4, [](auto& r, auto& cell) {
        r.template As<int16_t>(cell.dx);
        r.template As<int16_t>(cell.dy);
    });
}

// Skills and spells treat bad ids differently: an unknown skill or level fails the whole record,
// while an unknown spell is skipped. That is why the spell list has separate branches for reading
// and writing, and the other fields do not.
template <typename Archive>
void TransferHero(Archive& a, RecordRef<Archive, HeroTemplate> hero)
{
    a.template As<uint8_t>(hero.heroClass);
    a.template As<uint16_t>(hero.pictureSpriteId);
    a.template As<uint16_t>(hero.portraitSpriteId);
    a.template As<uint16_t>(hero.nameTextId);
    TransferStatTable(a, hero.bonus);
    // Two bytes an entry. When reading, Count has already sized the list, so the loop fills
    // existing entries; when writing, it has put out the count and the loop stores them.
    if (a.template Count<uint8_t>(hero.skills, 2))
        for (auto& entry : hero.skills) {
            a.template As<uint8_t>(entry.skill);
            a.template As<uint8_t>(entry.level);
            if constexpr (Archive::Reading)
                a.Require(entry.skill < SecondarySkillCount && entry.level < SkillLevelCount);
        }
    if constexpr (Archive::Reading) {
        // Spell ids past the spell table are dropped, keeping the others in file order.
        hero.spells.clear();
        size_t listed = 0;
        // CountOnly leaves the list alone, since the number of ids kept is not known until each
        // has been tested.
        if (a.template CountOnly<uint16_t>(listed, 2)) {
            hero.spells.reserve(listed);
            for (size_t i = 0; i < listed && a.Ok(); ++i) {
                uint16_t id = 0;
                a.template As<uint16_t>(id);
                // A failed read leaves id at 0, so Ok is asked first to keep an id that was never
                // in the file out of the list.
                if (a.Ok() && id < SpellCount)
                    hero.spells.push_back(id);
            }
        }
        a.Require(hero.heroClass < HeroClassCount);
    } else {
        // The count is that of the ids kept: a hero read with three ids, one of them past the
        // table, is written back with a count of 2.
        a.template Count<uint16_t>(hero.spells, 2);
        for (auto& id : hero.spells)
            a.template As<uint16_t>(id);
    }
    TransferResources(a, hero.recruitCost);
}

template <typename Archive>
void TransferPathElement(Archive& a, RecordRef<Archive, PathElementKind> kind)
{
    a.template As<uint8_t>(kind.elementClass);
    a.template As<uint16_t>(kind.nameTextId);
    a.template As<uint16_t>(kind.baseSpriteId);
    a.template As<uint8_t>(kind.drawFlags);
    a.template As<int8_t>(kind.passabilityOverride);
}

template <typename Archive>
void TransferTreasury(Archive& a, RecordRef<Archive, TreasuryRecordList> records)
{
    // The smallest record is 1 + 42 + 2 = 45 bytes: the chance, the army and an item list with no
    // items. A count that could not fit even at that size is refused before the list is resized.
    if (!a.template Count<uint16_t>(records, 1 + 7 * 6 + 2))
        return;
    for (auto& record : records) {
        a.template As<uint8_t>(record.chance);
        TransferArmy(a, record.guards);
        TransferItemList(a, record.items);
    }
}

// The kind alone tells which fields are present, as nothing in the file marks their length. Each
// case must therefore take the same bytes in both directions, or everything after it is read from
// the wrong place. The kind has to be known before the call.
template <typename Archive>
void TransferKindFields(Archive& a, VisitableKind kind, RecordRef<Archive, VisitableKindFields> f)
{
    switch (kind) {
    case VisitableKind::Stables:
        a.template As<int16_t>(f.travelPointBonus);
        break;
    case VisitableKind::ManaSource:
        a.template As<int16_t>(f.spellPointMultiplier);
        break;
    case VisitableKind::LuckMoraleSite:
        a.template As<int8_t>(f.moraleBonus);
        a.template As<int8_t>(f.luckBonus);
        break;
    case VisitableKind::PrimarySkillSite:
        for (auto& gain : f.primarySkillGains)
            a.template As<uint32_t>(gain);
        break;
    case VisitableKind::Dwelling: {
        // The id goes through a u16 local because f is const for a writer. When reading, even a
        // refused id is stored, but the failure is sticky and makes the section reader answer
        // false.
        uint16_t creature = static_cast<uint16_t>(f.creature);
        a.template As<uint16_t>(creature);
        if constexpr (Archive::Reading) {
            a.Require(creature < CreatureCount);
            f.creature = creature;
        }
        break;
    }
    case VisitableKind::Shrine:
        a.template As<uint8_t>(f.spellLevel);
        // Tested in both directions, unlike the creature above: a level over 4 also stops the file
        // from being written.
        a.Require(f.spellLevel <= 4);
        break;
    case VisitableKind::Treasury:
        TransferTreasury(a, f.treasury);
        break;
    case VisitableKind::TravelGate:
        a.template As<uint8_t>(f.gateFlags);
        a.template As<uint8_t>(f.gateGroup);
        break;
    case VisitableKind::KeymasterTent:
        a.template As<uint8_t>(f.keyColour);
        break;
    case VisitableKind::ResourceCache:
        TransferResources(a, f.resources);
        break;
    // Other kinds store no fields of their own; their sprite parts follow directly.
    default:
        break;
    }
}

// Sprite parts (6 bytes each) follow every construction template; each names an avatar, which must exist.
template <typename Archive>
void TransferSpriteParts(Archive& a, RecordRef<Archive, ObjectTemplate> t, const AvatarList& avatars)
{
    const size_t avatarCount = avatars.avatars.size();
    // The result matters to a reader only, which must not build a footprint from indices that were
    // refused.
    [[maybe_unused]] const bool read =
        a.template Records<uint16_t>(t.spriteParts, 6, [avatarCount](auto& r, auto& part) {
            r.template As<uint16_t>(part.avatarIndex);
            r.template As<int16_t>(part.dx);
            r.template As<int16_t>(part.dy);
            // During a read, r is the block reader that Records makes, not the archive itself. Its
            // failure reaches the archive when Records finishes the run.
            if constexpr (std::remove_reference_t<decltype(r)>::Reading)
                r.Require(part.avatarIndex < avatarCount);
        });
    if constexpr (Archive::Reading) {
        // A refused run leaves no parts, so that none names a missing avatar.
        if (!read) {
            t.spriteParts.clear();
            return;
        }
        // The footprint: each part's avatar cells moved by the part's offset, as
        // ObjectTemplate::AddSpriteCells adds them, the list given its room once.
        size_t cells = 0;
        // The cells are counted before any is added because the load's part store is a monotonic
        // buffer, which does not reuse the blocks a growing list leaves behind. Each index has
        // passed the check above, so it can be used directly.
        for (const SpritePart& part : t.spriteParts)
            cells += avatars.avatars[part.avatarIndex].footprint.size();
        t.footprint.clear();
        t.footprint.reserve(cells);
        for (const SpritePart& part : t.spriteParts)
            for (const FootprintCell& cell : avatars.avatars[part.avatarIndex].footprint)
                t.footprint.push_back(
                    {static_cast<int16_t>(cell.dx + part.dx), static_cast<int16_t>(cell.dy + part.dy)});
    }
}

template <typename Archive>
void TransferObstacle(Archive& a, RecordRef<Archive, BattleObstacleKind> o)
{
    a.template As<uint16_t>(o.terrainMask);
    a.template As<uint16_t>(o.spriteId);
    a.template As<int16_t>(o.dx);
    a.template As<int16_t>(o.dy);
    a.template As<uint8_t>(o.width);
    // Kept as read, so that writing the database again gives back the same byte.
    a.template As<uint8_t>(o.reserved);
    // The record size of 10 used by both callers is the sum of the fields above: four of 2 bytes
    // and two of 1.
    if constexpr (Archive::Reading)
        a.Require(o.width == 1 || o.width == 2);
}

// The shared fields of an artifact record; the bonus table of type 1 follows.
template <typename Archive>
void TransferArtifactFields(Archive& a, RecordRef<Archive, ArtifactTemplate> t)
{
    a.template As<uint16_t>(t.nameTextId);
    a.template As<uint16_t>(t.descriptionTextId);
    a.template As<uint16_t>(t.spriteId);
    // The type is not judged here. Each caller tests it, because it decides whether a bonus table
    // follows.
    a.template As<uint16_t>(t.type);
    a.template As<uint8_t>(t.level);
    a.template As<uint8_t>(t.bodySlotKind);
    a.template As<uint16_t>(t.minimumHeroLevel);
    // Stored signed: the byte 0xFF reads as -1, the lowest value the check below accepts.
    a.template As<int8_t>(t.requiredSkill);
    if constexpr (Archive::Reading)
        a.Require(t.bodySlotKind <= MaxBodySlotKind && t.requiredSkill >= -1 && t.requiredSkill < SecondarySkillCount);
}

// ---- reading ----

bool ReadVisitableTemplates(RecordReader& r, GameObjectDatabase& db)
{
    size_t count = 0;
    // A record has at least four u16 fields and the u16 count of its sprite parts, 10 bytes in
    // all, so 20 templates need 200 bytes left. Kinds with fields of their own take more.
    if (!r.CountOnly<uint16_t>(count, 8 + 2))
        return false;
    for (size_t i = 0; i < count && r.Ok(); ++i) {
        uint16_t kind = 0;
        r.As<uint16_t>(kind);
        // The kind stands first in the record because it chooses the object to create. A kind for
        // which no template is made ends the load.
        std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(kind, db.PartStore());
        if (!r.Ok() || !t)
            return false;
        // The index is the position in the file and is not stored there, so reordering the records
        // renumbers the templates.
        t->templateIndex = static_cast<uint16_t>(i);
        r.As<uint16_t>(t->nameTextId);
        r.As<uint16_t>(t->firstVisitTextId);
        r.As<uint16_t>(t->alreadyVisitedTextId);
        TransferKindFields(r, t->kind, t->fields);
        TransferSpriteParts(r, *t, db.avatars);
        db.visitableTemplates.push_back(std::move(t));
    }
    return r.Ok();
}

bool ReadOwnableTemplates(RecordReader& r, GameObjectDatabase& db)
{
    size_t count = 0;
    // The fixed fields take 2 + 1 + 2 + 2 + 2 = 9 bytes and the sprite part count 2. The bonus
    // table of kind 1 comes on top and is checked as it is read.
    if (!r.CountOnly<uint16_t>(count, 9 + 2))
        return false;
    for (size_t i = 0; i < count && r.Ok(); ++i) {
        uint16_t kind = 0;
        r.As<uint16_t>(kind);
        // Tested before the object is made, as any value but 1 would otherwise become a plain
        // template.
        if (!r.Ok() || kind > 1)
            return false;
        std::unique_ptr<OwnableTemplate> t;
        if (kind == 1)
            t = std::make_unique<BonusOwnableTemplate>(db.PartStore());
        else
            t = std::make_unique<OwnableTemplate>(db.PartStore());
        t->kind = kind;
        t->templateIndex = static_cast<uint16_t>(i);
        r.As<uint8_t>(t->sightRadius);
        r.As<uint16_t>(t->nameTextId);
        r.As<uint16_t>(t->captureTextId);
        r.As<uint16_t>(t->captureSpriteId);
        // The table lies between the capture sprite and the sprite parts, and is there for kind 1
        // alone.
        if (auto* bonus = QueryAs<BonusOwnableTemplate>(t.get()))
            TransferStatTable(r, bonus->kingdomBonus);
        TransferSpriteParts(r, *t, db.avatars);
        db.ownableTemplates.push_back(std::move(t));
    }
    return r.Ok();
}

bool ReadCastleTemplates(RecordReader& r, GameObjectDatabase& db)
{
    size_t count = 0;
    // Three single bytes and the u16 layout group make 5, the sprite part count 2 more.
    if (!r.CountOnly<uint16_t>(count, 5 + 2))
        return false;
    for (size_t i = 0; i < count && r.Ok(); ++i) {
        auto t = std::make_unique<CastleTemplate>(db.PartStore());
        t->templateIndex = static_cast<uint16_t>(i);
        r.As<uint8_t>(t->race);
        r.As<uint8_t>(t->size);
        r.As<uint8_t>(t->gateOrientation);
        r.As<uint16_t>(t->layoutGroup);
        // RandomCastleRace itself is accepted, as the highest race value. A failed check lets the
        // rest of this pass run, but later reads do nothing and the loop then stops.
        r.Require(t->race <= RandomCastleRace && t->size >= 1 && t->size <= 3 && t->gateOrientation <= 1);
        // The name is worked out from the race and has no field in the file, so the writer leaves
        // it out.
        t->nameTextId = static_cast<uint16_t>(UiTextId::CastleTypeNames + t->race);
        TransferSpriteParts(r, *t, db.avatars);
        db.castleTemplates.push_back(std::move(t));
    }
    return r.Ok();
}

bool ReadArtifactTemplates(RecordReader& r, GameObjectDatabase& db)
{
    size_t count = 0;
    // The fields common to all artifacts add up to 13 bytes: five u16 and three single bytes.
    if (!r.CountOnly<uint16_t>(count, 13))
        return false;
    // Artifact ids from 0xF00 up mean the ultimate artifact and random artifacts: no template may take one.
    if (count >= UltimateArtifactId)
        return false;
    for (size_t i = 0; i < count && r.Ok(); ++i) {
        // The type is the fourth field, so the class to create is not known until the shared
        // fields have been read. They go into a plain record first and are copied from there.
        ArtifactTemplate fields;
        TransferArtifactFields(r, fields);
        if (!r.Ok() || fields.type < 1 || fields.type > 4)
            return false;
        std::unique_ptr<ArtifactTemplate> t;
        if (fields.type == 1) {
            auto bonus = std::make_unique<BonusArtifactTemplate>();
            // Assigning through the base type fills in the shared part and leaves the bonus table
            // for the next step.
            static_cast<ArtifactTemplate&>(*bonus) = fields;
            TransferStatTable(r, bonus->bonus);
            t = std::move(bonus);
        } else {
            t = std::make_unique<ArtifactTemplate>(fields);
        }
        db.artifacts.templates.push_back(std::move(t));
    }
    return r.Ok();
}

// Handles lists whose elements vary in length, which Records cannot take. For a reader, Count
// resizes the list and the loop fills it; for a writer, Count puts out the size and the loop
// stores each element. It stops at the first failure, so a damaged list does not run to its end.
template <typename Archive, typename Vector, typename Transfer>
bool TransferList(Archive& a, Vector& items, uint32_t minElementSize, Transfer transfer)
{
    if (!a.template Count<uint16_t>(items, minElementSize))
        return false;
    for (auto& item : items) {
        transfer(a, item);
        if (!a.Ok())
            return false;
    }
    return a.Ok();
}

// ---- writing ----

void WriteVisitableTemplates(RecordWriter& w, const GameObjectDatabase& db)
{
    // The writer makes no use of the minimum element size, so 0 is passed here and in the other
    // write loops.
    w.Count<uint16_t>(db.visitableTemplates, 0);
    for (const auto& t : db.visitableTemplates) {
        uint32_t kind = static_cast<uint32_t>(t->kind);
        w.As<uint16_t>(kind);
        w.As<uint16_t>(t->nameTextId);
        w.As<uint16_t>(t->firstVisitTextId);
        w.As<uint16_t>(t->alreadyVisitedTextId);
        TransferKindFields(w, t->kind, t->fields);
        TransferSpriteParts(w, *t, db.avatars);
    }
}

void WriteOwnableTemplates(RecordWriter& w, const GameObjectDatabase& db)
{
    w.Count<uint16_t>(db.ownableTemplates, 0);
    for (const auto& t : db.ownableTemplates) {
        const auto* bonus = QueryAs<BonusOwnableTemplate>(t.get());
        // The kind comes from the object's class and not from its kind field, so the number
        // written agrees with whether a table follows.
        uint32_t kind = bonus ? 1 : 0;
        w.As<uint16_t>(kind);
        const OwnableTemplate& o = *t;
        w.As<uint8_t>(o.sightRadius);
        w.As<uint16_t>(o.nameTextId);
        w.As<uint16_t>(o.captureTextId);
        w.As<uint16_t>(o.captureSpriteId);
        if (bonus)
            TransferStatTable(w, bonus->kingdomBonus);
        TransferSpriteParts(w, o, db.avatars);
    }
}

void WriteCastleTemplates(RecordWriter& w, const GameObjectDatabase& db)
{
    // templateIndex and nameTextId are not written: the reader gets them from the position and the
    // race.
    w.Count<uint16_t>(db.castleTemplates, 0);
    for (const auto& t : db.castleTemplates) {
        w.As<uint8_t>(t->race);
        w.As<uint8_t>(t->size);
        w.As<uint8_t>(t->gateOrientation);
        w.As<uint16_t>(t->layoutGroup);
        TransferSpriteParts(w, *t, db.avatars);
    }
}

void WriteArtifactTemplates(RecordWriter& w, const GameObjectDatabase& db)
{
    w.Count<uint16_t>(db.artifacts.templates, 0);
    for (const auto& t : db.artifacts.templates) {
        TransferArtifactFields(w, *t);
        // Type 1 must have a bonus table and types 2 to 4 must have none. The reader goes by the
        // type alone, so a mismatch would shift each byte after this record. The failure is
        // sticky, and WriteGameObjects then drops the body.
        w.Require(t->type >= 1 && t->type <= 4 && (t->type == 1) == (t->BonusTable() != nullptr));
        if (const auto* bonus = t->BonusTable())
            TransferStatTable(w, *bonus);
    }
}

}  // namespace

const char16_t* ObjectsLoadMessage(ObjectsLoadResult result)
{
    switch (result) {
    case ObjectsLoadResult::Ok:
        return nullptr;
    case ObjectsLoadResult::CannotOpen:
        return u"Unable to open game objects file!";
    case ObjectsLoadResult::Corrupted:
        return u"Game objects file is corrupted!";
    case ObjectsLoadResult::BadAvatars:
        return u"Unable to load game avatars!";
    case ObjectsLoadResult::BadTemplates:
        return u"Unable to load game object templates!";
    }
    return nullptr;
}

bool ReadAvatars(MemoryStream& body, AvatarList& avatars, std::pmr::memory_resource* store)
{
    RecordReader r(body);
    size_t count = 0;
    // An avatar with empty part lists takes 7 bytes: two u16 ids and three u8 counts.
    if (!r.CountOnly<uint16_t>(count, 7))
        return false;
    avatars.avatars.clear();
    avatars.avatars.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The avatar is built in place with the store, so its part lists take their memory from
        // there.
        TransferAvatar(r, avatars.avatars.emplace_back(store));
        if (!r.Ok())
            return false;
    }
    // A cell's decoration values from 0xFF00 up name roads, rivers and nothing: avatars stay below them.
    return avatars.avatars.size() < PathElementDecoration;
}

// The avatars must already be in the database, as sprite parts are checked against them. The hero,
// path element, obstacle and string lists are replaced, but the four template readers in between
// append, so their lists should be empty at the start for index and position to agree.
bool ReadGameObjectTemplates(MemoryStream& body, GameObjectDatabase& db)
{
    RecordReader r(body);
    size_t heroes = 0;
    // The smallest hero takes 40 bytes; the terms follow the fields, with empty lists counted as
    // just their counts and 28 bytes for the recruit cost.
    if (!r.CountOnly<uint16_t>(heroes, 1 + 6 + 2 + 1 + 2 + 28))
        return false;
    db.heroTemplates.clear();
    db.heroTemplates.reserve(heroes);
    for (size_t i = 0; i < heroes; ++i) {
        HeroTemplate& hero = db.heroTemplates.emplace_back(db.PartStore());
        TransferHero(r, hero);
        if (!r.Ok())
            return false;
        hero.templateIndex = static_cast<uint16_t>(i);
    }
    if (!r.Records<uint16_t>(db.pathElementKinds, 7, [](auto& a, PathElementKind& k) { TransferPathElement(a, k); }))
        return false;
    if (!ReadVisitableTemplates(r, db) || !ReadOwnableTemplates(r, db) || !ReadCastleTemplates(r, db) ||
        !ReadArtifactTemplates(r, db))
        return false;
    if (!r.Records<uint16_t>(db.obstacleKinds, 10, [](auto& a, BattleObstacleKind& o) { TransferObstacle(a, o); }))
        return false;
    return TransferList(r, db.strings, 4, [](RecordReader& a, String& s) { TransferString(a, s); });
}

ObjectsLoadResult ReadGameObjects(MemoryStream& file, GameObjectDatabase& database)
{
    // Also keeps the body length below from wrapping round, since it is an unsigned size less the
    // header's 6 bytes.
    if (file.Size() < ObjectsFileHeaderSize)
        return ObjectsLoadResult::Corrupted;
    file.Rewind();
    uint32_t magic = 0;
    uint16_t version = 0;
    if (!file.ReadU32(magic) || !file.ReadU16(version) || magic != ObjectsFileMagic || version != ObjectsFileVersion)
        return ObjectsLoadResult::Corrupted;

    MemoryStream body;
    uint8_t* bodyBytes = file.MutableData() ? file.MutableData() + ObjectsFileHeaderSize : nullptr;
    const uint32_t bodyLength = file.Size() - ObjectsFileHeaderSize;
    // An empty body is read as one and fails at the avatars; a body that is there but does not unpack is
    // the file's own damage, told at once rather than at whatever records its garbage would give.
    if (bodyBytes && bodyLength != 0 && UnpackDataBody(DataFileKind::Objects, bodyBytes, bodyLength, body) == 0)
        return ObjectsLoadResult::Corrupted;
    // The section readers start at the stream's current position, so it has to be back at 0 after
    // unpacking.
    body.Rewind();

    // Everything is read into a fresh database first, so a bad file leaves no half-built lists behind.
    GameObjectDatabase fresh{GameObjectDatabase::ForRead{}};
    // The part lists take about as many bytes as the body gives them; the store grows past that when
    // the templates' footprints, which repeat their avatars' cells, need more.
    fresh.partStore = std::make_unique<std::pmr::monotonic_buffer_resource>(body.Size());
    if (!ReadAvatars(body, fresh.avatars, fresh.PartStore()))
        return ObjectsLoadResult::BadAvatars;
    if (!ReadGameObjectTemplates(body, fresh))
        return ObjectsLoadResult::BadTemplates;
    // Reached only when both parses succeeded; the caller's database is not touched before this.
    database.TakeTemplatesFrom(fresh);
    return ObjectsLoadResult::Ok;
}

bool LoadGameObjects(GameObjectDatabase& database, const String& dataFolder)
{
    MemoryStream file;
    // The starting value serves as the answer when ReadWholeFile fails, so a file refused there is
    // reported as one that cannot be opened.
    ObjectsLoadResult result = ObjectsLoadResult::CannotOpen;
    if (ReadWholeFile(String::ConcatLiteral(dataFolder, u"objects.dat"), file, ObjectsFileLargestSize))
        result = ReadGameObjects(file, database);
    if (result != ObjectsLoadResult::Ok)
        device::ShowMessageBox(nullptr, ObjectsLoadMessage(result), nullptr, device::MessageBoxOk);
    return result == ObjectsLoadResult::Ok;
}

bool WriteGameObjects(const GameObjectDatabase& database, MemoryStream& file)
{
    // The writer walks the same field lists as the reader.
    const GameObjectDatabase& db = database;
    // The body is built in memory first. A value that does not fit its field is then found before
    // anything reaches the file.
    MemoryStream body;
    RecordWriter w(body);
    // This order is the format: the reader expects the avatars, the heroes and each later section
    // exactly in this sequence.
    TransferList(w, db.avatars.avatars, 0, [](RecordWriter& a, const Avatar& avatar) { TransferAvatar(a, avatar); });
    TransferList(w, db.heroTemplates, 0, [](RecordWriter& a, const HeroTemplate& hero) { TransferHero(a, hero); });
    w.Records<uint16_t>(db.pathElementKinds, 7,
                        [](RecordWriter& a, const PathElementKind& k) { TransferPathElement(a, k); });
    WriteVisitableTemplates(w, db);
    WriteOwnableTemplates(w, db);
    WriteCastleTemplates(w, db);
    WriteArtifactTemplates(w, db);
    w.Records<uint16_t>(db.obstacleKinds, 10,
                        [](RecordWriter& a, const BattleObstacleKind& o) { TransferObstacle(a, o); });
    TransferList(w, db.strings, 0, [](RecordWriter& a, const String& s) { TransferString(a, s); });
    if (!w.Ok())
        return false;

    // The image goes after whatever the stream already holds. With an empty stream it begins at 0,
    // where ReadGameObjects looks for the header.
    const uint32_t start = file.Size();
    file.SetPosition(start);
    if (!file.WriteU32(ObjectsFileMagic) || !file.WriteU16(ObjectsFileVersion))
        return false;
    return PackDataBody(DataFileKind::Objects, body.Data(), body.Size(), file) != 0;
}
